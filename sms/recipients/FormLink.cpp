#include "sms/recipients/FormLink.h"

namespace pellow {

FormLink::FormLink(Properties& properties, ButtonListener* listener)
    : MessageDialog(properties, listener, u"FormLink") {
    // The base's constructor loaded the section without the link buttons.
    bind_links();
}

void FormLink::reload_skin(Properties& properties) {
    MessageDialog::reload_skin(properties);
    bind_links();
}

void FormLink::bind_links() {
    install_ = bind_button(u"btnInstall");
    about_ = bind_button(u"btnAbout");
}

}  // namespace pellow
