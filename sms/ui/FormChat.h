#pragma once

#include "framework/skin/tree/Form.h"

class Chat;
class ChatStore;
class MainScreen;

// The conversation screen: the messages of one conversation and the entry
// of a new one.
class FormChat : public Form {
public:
    FormChat(Properties& properties, ChatStore& store, MainScreen& main);

    void set_chat(Chat* chat);
    void refresh();
    void load_entry();
    void close();
    void reload_skin(Properties& properties) override;

private:
    [[maybe_unused]] ChatStore& store_;
    [[maybe_unused]] MainScreen& main_;
    Chat* chat_ = nullptr;
};
