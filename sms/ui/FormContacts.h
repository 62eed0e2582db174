#pragma once

#include "framework/skin/tree/Form.h"

class ChatStore;
class MainScreen;

// The recipients screen: the parties of the contacts index to choose from.
class FormContacts : public Form {
public:
    FormContacts(Properties& properties, ChatStore& store, MainScreen& main);

    void set_mode(bool multiple);
    void reload_skin(Properties& properties) override;

private:
    [[maybe_unused]] ChatStore& store_;
    [[maybe_unused]] MainScreen& main_;
    bool multiple_ = false;
};
