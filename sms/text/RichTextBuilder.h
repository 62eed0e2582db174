#pragma once

#include "framework/foundation/fonts/Font.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/tree/Color.h"
#include "sms/PellowNamespace.h"

namespace skin {
class RichText;
class RichTextListener;
}  // namespace skin

namespace pellow {

class SmileyTable;

// Appends a message text to rich (which the caller clears first): plain
// text in font and colour; links in link_font and link_colour, handed to
// listener (which may be null) when clicked; smileys as small movies of
// their bitmap's square frames, each shown for 0.2 s and the last for 1 s,
// in a loop. A smiley without a bitmap is left out, alias and all.
void build_rich_text(RichText& rich, WStringView text, SmileyTable& table, const Font& font,
                     const Font& link_font, Color colour, Color link_colour,
                     RichTextListener* listener);

}  // namespace pellow
