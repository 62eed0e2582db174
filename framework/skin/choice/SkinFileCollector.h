#pragma once

#include "framework/foundation/io/FileSearch.h"
#include "framework/foundation/program/ProgramProfile.h"
#include "framework/skin/SkinNamespace.h"

namespace skin {

// Collects the skin files a user may choose from. The skin folder also holds
// skins that are not a look for the whole program, such as the splash
// screen's: a file whose title, lower-cased, begins with "splash" is left
// out, and one that begins with "today" unless the program's profile lists
// the today skins.
class SkinFileCollector : public FileSearchResult {
public:
    explicit SkinFileCollector(bool lists_today_skins = program_profile().lists_today_skins);

    bool on_file(const WString& path) override;

    // Whether the skin file at path is one the user may choose.
    static bool is_choosable(WStringView path, bool lists_today_skins);

private:
    bool lists_today_skins_{false};
};

}  // namespace skin
