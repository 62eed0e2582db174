#include "shell/calendar/CalendarCaption.h"

#include "framework/foundation/strings/Numbers.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"

namespace panemo {

CalendarCaption::CalendarCaption(Properties& properties, int day) {
    load_from_skin_or_throw(properties, u"CalendarCaption");
    bind_child_or_throw(subject_, *this, u"subject", nullptr);
    show(properties, day);
    // A caption heads the rows below it; there is nothing to open on it.
    selectable = false;
}

void CalendarCaption::show(Properties& properties, int day) {
    subject_->set_text(properties.translate(u"CALENDAR_DAY_" + format_int(day).wide()));
}

}  // namespace panemo
