#pragma once

#include "framework/platform/text/WString.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "sms/PellowNamespace.h"

namespace skin {
class RichText;
}

namespace pellow {

class FormTemplates;

// A row of the templates screen (skin section "TemplateItem"): the
// template's text in the rich text "text", smileys shown as their pictures.
class TemplateItem : public ListItem {
public:
    explicit TemplateItem(FormTemplates& form);

    // Loads the section on first binding (kelmon::NodeNotFoundInSkin, and
    // kelmon::NodeNotFound without "text"), then shows template index.
    void bind(VList* list, const int& index, bool fresh) override;

    const WString& text() const { return text_; }

private:
    FormTemplates& form_;
    WString text_;
    RichText* rich_{nullptr};
};

}  // namespace pellow
