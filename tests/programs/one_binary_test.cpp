#include <gtest/gtest.h>

#include <typeinfo>

#include "keyboard_settings/app/MainForm.h"
#include "shell/contacts/ContactItem.h"
#include "shell/home/FormMain.h"
#include "sms/conversations/FormMain.h"
#include "sms/recipients/ContactItem.h"

namespace {

// A class's type information is emitted with its first virtual function's
// definition, so naming it pulls that class's object file into the link: two
// programs' classes that shared a name would then be one symbol defined twice
// and the binary would not link.
TEST(ProgramsInOneBinary, ClassesOfOneNameAreDistinct) {
    EXPECT_NE(typeid(panemo::FormMain), typeid(pellow::FormMain));
    EXPECT_NE(typeid(panemo::ContactItem), typeid(pellow::ContactItem));
    EXPECT_STRNE(typeid(magniva::MainForm).name(), typeid(pellow::FormMain).name());
}

}  // namespace
