#pragma once

#include "framework/skin/tree/Form.h"

class ChatStore;
class MainScreen;

// The templates screen: managing the templates (mode 0) or picking one for
// the open conversation (mode 1).
class FormTemplates : public Form {
public:
    FormTemplates(Properties& properties, ChatStore& store, MainScreen& main);

    void set_mode(int mode);
    void reload_skin(Properties& properties) override;

private:
    [[maybe_unused]] ChatStore& store_;
    [[maybe_unused]] MainScreen& main_;
    int mode_ = 0;
};
