#pragma once

#include "framework/foundation/io/FileSearch.h"
#include "framework/foundation/system/ProgramBuild.h"

// Collects the skin files a user may choose from. The skin folder also holds
// skins that are not a look for the whole program, such as the splash
// screen's: a file whose title, lower-cased, begins with "splash" is left
// out, and outside Pellow also one that begins with "today". Pellow keeps
// the latter in its list.
class SkinFileCollector : public FileSearchResult {
public:
    explicit SkinFileCollector(ProgramBuild build = program_build());

    bool on_file(const WString& path) override;

    // Whether the skin file at path is one the user may choose.
    static bool is_choosable(WStringView path, ProgramBuild build);

private:
    ProgramBuild build_{ProgramBuild::Panemo};
};
