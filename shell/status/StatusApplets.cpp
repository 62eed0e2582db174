/*
 * Maps a device model and a control-panel applet key to a status kind by scanning a fixed table in
 * order. Each row holds up to three models, up to eight keys and a kind.
 */
#include "shell/status/StatusApplets.h"

namespace panemo {

namespace {

struct Row {
    // No model named: every model. Unused places stay empty.
    WStringView models[3];
    WStringView keys[8];
    WStringView kind;
};

// The first row that matches wins: a model's own battery applet comes before
// the ones every model shares.
constexpr Row kRows[] = {
    {{u"P3050", u"WIZA200"}, {u"mycpl.cpl,7"}, u"battery"},
    {{u"Palm Treo 850", u"HERM100"}, {u"mycpl.cpl,1"}, u"battery"},
    {{u"HTC Touch Diamond P3700", u"S21HT", u"HTC Touch HD T8282"}, {u"mycpl.cpl,6"}, u"battery"},
    {{u"SGH-i900"}, {u"seccplmain.cpl,2"}, u"battery"},
    {{u"QUALCOMM"}, {u"mypower.cpl,0"}, u"battery"},
    {{u"PHAR10000"}, {u"htccpl.cpl,6"}, u"battery"},
    {{},
     {u"cplmain.cpl,3", u"powerg.cpl,0", u"powerapplet.cpl,0", u"htccpl.cpl,7", u"power.cpl,0",
      u"asus.cpl,11", u"powersetting.cpl,0", u"powerext.cpl,0"},
     u"battery"},
    {{u"Palm Treo 800w"}, {u"plmocpl.cpl,0"}, u"operator"},
    {{}, {u"cplmain.cpl,20"}, u"operator"},
    {{}, {u"cplmain.cpl,23"}, u"bluetooth"},
    {{}, {u"cplmain.cpl,4"}, u"memory"},
    {{}, {u"cplmain.cpl,16"}, u"clock"},
    {{}, {u"cplmain.cpl,17", u"wifisettings.cpl,0"}, u"wifi"},
};

// Empty slots never match, so an empty text is never found.
template <size_t N>
bool contains(const WStringView (&list)[N], WStringView text) {
    for (const WStringView entry : list) {
        if (!entry.empty() && entry == text) {
            return true;
        }
    }
    return false;
}

}  // namespace

WString applet_status_kind(WStringView device_model, WStringView applet_key) {
    for (const Row& row : kRows) {
        // A row whose first model is empty counts for any device; otherwise the model must equal
        // one listed. Model QUALCOMM with key mypower.cpl,0 gives battery; the same key on another
        // model gives an empty result, since no shared row lists it.
        if ((row.models[0].empty() || contains(row.models, device_model)) &&
            contains(row.keys, applet_key)) {
            return WString(row.kind);
        }
    }
    return WString();
}

}  // namespace panemo
