/*
 * Checks applet_status_kind, which maps a device model and an applet key to the status icon kind
 * that applet stands for, or to an empty string.
 */
#include "shell/status/StatusApplets.h"

#include <gtest/gtest.h>

#include "framework/platform/text/Unicode.h"

namespace panemo {

// Models and keys both match exactly, case included. 'sgh-i900' gets nothing where 'SGH-i900' gets
// battery, and 'CPLMAIN.CPL,4' gets nothing. A model's own applet gives nothing on other models.
TEST(StatusAppletsTest, TheModelAndTheAppletKeyGiveTheStatusKind) {
    const struct {
        const char16_t* model;
        const char16_t* key;
        const char16_t* kind;
    } cases[] = {
        // The models' own battery applets, only on their models.
        {u"WIZA200", u"mycpl.cpl,7", u"battery"},
        {u"P3050", u"mycpl.cpl,7", u"battery"},
        {u"HERM100", u"mycpl.cpl,7", u""},
        {u"Palm Treo 850", u"mycpl.cpl,1", u"battery"},
        {u"HTC Touch HD T8282", u"mycpl.cpl,6", u"battery"},
        {u"SGH-i900", u"seccplmain.cpl,2", u"battery"},
        {u"sgh-i900", u"seccplmain.cpl,2", u""},
        {u"QUALCOMM", u"mypower.cpl,0", u"battery"},
        {u"PHAR10000", u"htccpl.cpl,6", u"battery"},
        {u"WIZA200", u"htccpl.cpl,6", u""},
        {u"Palm Treo 800w", u"plmocpl.cpl,0", u"operator"},
        {u"WIZA200", u"plmocpl.cpl,0", u""},
        // The applets every model numbers alike.
        {u"PHAR10000", u"htccpl.cpl,7", u"battery"},
        {u"Ostrel Virtual Phone", u"asus.cpl,11", u"battery"},
        {u"", u"cplmain.cpl,3", u"battery"},
        {u"WIZA200", u"cplmain.cpl,20", u"operator"},
        {u"WIZA200", u"cplmain.cpl,23", u"bluetooth"},
        {u"WIZA200", u"cplmain.cpl,4", u"memory"},
        {u"WIZA200", u"cplmain.cpl,16", u"clock"},
        {u"WIZA200", u"cplmain.cpl,17", u"wifi"},
        {u"WIZA200", u"wifisettings.cpl,0", u"wifi"},
        // Keys compare exactly, and other applets stand for nothing.
        {u"WIZA200", u"CPLMAIN.CPL,4", u""},
        {u"WIZA200", u"cplmain.cpl,40", u""},
        {u"WIZA200", u"cplmain.cpl,12", u""},
        {u"WIZA200", u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(applet_status_kind(c.model, c.key), c.kind)
            << platform::utf16_to_utf8(c.model) << " " << platform::utf16_to_utf8(c.key);
    }
    // powerext.cpl,0 gives battery for every model tried, including an empty or unknown one.
    for (const char16_t* model : {u"WIZA200", u"QUALCOMM", u"Palm Treo 800w", u"", u"any"}) {
        EXPECT_EQ(applet_status_kind(model, u"powerext.cpl,0"), u"battery")
            << platform::utf16_to_utf8(model);
    }
}

}  // namespace panemo
