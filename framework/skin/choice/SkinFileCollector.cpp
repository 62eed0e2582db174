#include "framework/skin/choice/SkinFileCollector.h"

#include "framework/foundation/strings/Strings.h"
#include "framework/foundation/system/Paths.h"

SkinFileCollector::SkinFileCollector(ProgramBuild build) : build_(build) {}

bool SkinFileCollector::on_file(const WString& path) {
    if (is_choosable(path, build_)) {
        files.push_back(path);
    }
    return true;
}

bool SkinFileCollector::is_choosable(WStringView path, ProgramBuild build) {
    const WString title = to_lower(file_title(path));
    const WStringView view = title;
    if (view.starts_with(u"splash")) {
        return false;
    }
    return build == ProgramBuild::Pellow || !view.starts_with(u"today");
}
