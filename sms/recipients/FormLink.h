#pragma once

#include "sms/PellowNamespace.h"
#include "sms/app/MessageDialog.h"

namespace pellow {

// The offer of the contacts program Lumadex, shown for a party that belongs
// to no contact while Lumadex is not installed: a message dialog on the
// section "FormLink" with two more buttons, "btnInstall" and "btnAbout"
// (kelmon::NodeNotFound when missing). Its owner opens the links.
class FormLink : public MessageDialog {
public:
    FormLink(Properties& properties, ButtonListener* listener);

    Button* install_button() const { return install_; }
    Button* about_button() const { return about_; }

    void reload_skin(Properties& properties) override;

private:
    void bind_links();

    Button* install_{nullptr};
    Button* about_{nullptr};
};

}  // namespace pellow
