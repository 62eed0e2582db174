#pragma once

#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"

namespace pellow {

// Whether text[start, start + length) is a web or e-mail address worth a
// link: it starts with "http://" or "www.", or ends with one of the known
// domain suffixes (".com", ".ru", ".info", ...). Spans shorter than three
// characters never are. The comparison is exact: ".COM" is no suffix.
bool is_link(WStringView text, int start, int length);

}  // namespace pellow
