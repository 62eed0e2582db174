#pragma once

#include "framework/foundation/core/Document.h"
#include "shell/PanemoNamespace.h"
#include "shell/icons/Icon.h"
#include "shell/store/ShellEvent.h"

namespace skin {
class Properties;
}

namespace panemo {

// An icon that shows live device state: it listens to the item store from
// its construction to its destruction, reads its state again on every
// status tick, and acts when its own button is clicked.
class StatusIcon : public Icon, public DocumentListener<ShellEvent> {
public:
    // Re-reads the state on a status tick; every other event is ignored.
    void on_document_refresh(const ShellEvent& event) override;
    void on_click(Button* button, const ClickEvent& event) override;

    // Reads the state and shows it.
    virtual void refresh() = 0;

protected:
    StatusIcon(WString kind, WString parameter);

    // Loads the section and binds the common children (the skin's
    // exceptions when either is missing), then shows the label.
    void build(Properties& properties, WStringView section, const WString& label);
    // The click on the icon's own button.
    virtual void click() = 0;
    // Opens the control-panel applet the item store names for this kind;
    // nothing when it names none.
    void open_status_applet();
};

}  // namespace panemo
