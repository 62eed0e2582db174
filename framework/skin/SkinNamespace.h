#pragma once

// The toolkit is built on the foundation: inside the toolkit's namespace the
// foundation's names are used unqualified, as the toolkit's own.
namespace foundation {}

namespace skin {
using namespace foundation;
}  // namespace skin
