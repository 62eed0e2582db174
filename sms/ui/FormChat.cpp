/*
 * Loads skin section "FormChat" on construction and on each skin reload. set_chat only stores the
 * chat pointer.
 */
#include "sms/ui/FormChat.h"

#include "framework/foundation/app/Application.h"

FormChat::FormChat(Properties& properties, ChatStore& store, MainScreen& main)
    : Form(properties), store_(store), main_(main) {
    reload_skin(properties);
}

void FormChat::set_chat(Chat* chat) {
    chat_ = chat;
}

void FormChat::refresh() {}

void FormChat::load_entry() {}

// Removes this form from the application's modal forms; without an application instance nothing
// happens.
void FormChat::close() {
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, true);
    }
}

void FormChat::reload_skin(Properties& properties) {
    load_from_skin(properties, u"FormChat");
}
