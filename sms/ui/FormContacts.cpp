/*
 * Loads skin section "FormContacts" on construction and on each reload. set_mode only records its
 * flag in multiple_.
 */
#include "sms/ui/FormContacts.h"

FormContacts::FormContacts(Properties& properties, ChatStore& store, MainScreen& main)
    : Form(properties), store_(store), main_(main) {
    reload_skin(properties);
}

void FormContacts::set_mode(bool multiple) {
    multiple_ = multiple;
}

void FormContacts::reload_skin(Properties& properties) {
    load_from_skin(properties, u"FormContacts");
}
