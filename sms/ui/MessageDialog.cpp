/*
 * Loads the dialog from the skin section given at construction, which is kept so that reload_skin
 * reads that same section again; set_text only stores the text.
 */
#include "sms/ui/MessageDialog.h"

MessageDialog::MessageDialog(Properties& properties, ButtonListener* listener,
                             const WString& section)
    : Form(properties), listener_(listener), section_(section) {
    reload_skin(properties);
}

void MessageDialog::set_text(const WString& text) {
    text_ = text;
}

void MessageDialog::reload_skin(Properties& properties) {
    load_from_skin(properties, section_);
}
