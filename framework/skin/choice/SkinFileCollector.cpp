/*
 * Narrows the file search's reports to skins the user may choose. Each reported path is judged by
 * its file title alone, and kept paths stay in the order the search reports them.
 */
#include "framework/skin/choice/SkinFileCollector.h"

#include "framework/foundation/io/Paths.h"
#include "framework/foundation/strings/Strings.h"

namespace skin {

SkinFileCollector::SkinFileCollector(bool lists_today_skins)
    : lists_today_skins_(lists_today_skins) {}

bool SkinFileCollector::on_file(const WString& path) {
    if (is_choosable(path, lists_today_skins_)) {
        files.push_back(path);
    }
    return true;
}

bool SkinFileCollector::is_choosable(WStringView path, bool lists_today_skins) {
    // Lower-cased first, so "Splash1.skin" and "TODAY.skin" are caught as well.
    const WString title = to_lower(file_title(path));
    const WStringView view = title;
    if (view.starts_with(u"splash")) {
        return false;
    }
    return lists_today_skins || !view.starts_with(u"today");
}

}  // namespace skin
