/*
 * Loads the templates form from the skin's "FormTemplates" section, both when it is built and on
 * each reload; set_mode only stores the mode.
 */
#include "sms/ui/FormTemplates.h"

FormTemplates::FormTemplates(Properties& properties, ChatStore& store, MainScreen& main)
    : Form(properties), store_(store), main_(main) {
    reload_skin(properties);
}

void FormTemplates::set_mode(int mode) {
    mode_ = mode;
}

void FormTemplates::reload_skin(Properties& properties) {
    load_from_skin(properties, u"FormTemplates");
}
