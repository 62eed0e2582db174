#pragma once

#include "framework/platform/text/WString.h"
#include "framework/skin/tree/Form.h"

class ButtonListener;

// A popup with a text and buttons, loaded from its own skin section.
class MessageDialog : public Form {
public:
    MessageDialog(Properties& properties, ButtonListener* listener, const WString& section);

    void set_text(const WString& text);
    void reload_skin(Properties& properties) override;

private:
    [[maybe_unused]] ButtonListener* listener_ = nullptr;
    WString section_;
    WString text_;
};
