#include "sms/templates/TemplateItem.h"

#include "framework/skin/elements/richtext/RichText.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "sms/store/ChatStore.h"
#include "sms/templates/FormTemplates.h"
#include "sms/text/RichTextBuilder.h"

namespace pellow {

namespace {

constexpr WStringView kSection = u"TemplateItem";

}  // namespace

TemplateItem::TemplateItem(FormTemplates& form) : form_(form) {}

void TemplateItem::bind(VList*, const int& index, bool fresh) {
    if (fresh) {
        load_from_skin_or_throw(form_.skin_properties(), kSection);
        bind_child_or_throw(rich_, *this, u"text", nullptr);
    }
    const std::vector<WString>& templates = form_.templates();
    if (index < 0 || static_cast<size_t>(index) >= templates.size()) {
        return;
    }
    // Rows are bound again as rows above them come and go.
    if (!fresh && text_ == templates[static_cast<size_t>(index)]) {
        return;
    }
    text_ = templates[static_cast<size_t>(index)];
    rich_->clear();
    // Templates are texts to send: no link in them does anything here.
    build_rich_text(*rich_, text_, form_.store().smileys(), rich_->font(), rich_->font(),
                    rich_->colour(), rich_->colour(), nullptr);
}

}  // namespace pellow
