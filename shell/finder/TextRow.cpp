/*
 * Loads a list row's skin section, binds its required "text" child, and keeps the pointer so
 * set_line can relabel a recycled row.
 */
#include "shell/finder/TextRow.h"

#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"

namespace panemo {

TextRow::TextRow(Properties& properties, WStringView section, const WString& line) {
    load_from_skin_or_throw(properties, section);
    bind_child_or_throw(text_, *this, u"text", nullptr);
    text_->set_text(line);
}

void TextRow::set_line(const WString& line) {
    text_->set_text(line);
}

}  // namespace panemo
