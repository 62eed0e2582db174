#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/foundation/program/ProgramProfile.h"
#include "framework/platform/text/Unicode.h"

// What each program's profile must say, one row a trait. Each program's
// tests hold its own start-up profile against its column, so a trait that a
// program forgets to set (or sets for the wrong program) fails there.
enum class Program { magniva, pellow, panemo };

namespace program_traits {

template <typename T>
T pick(Program program, T magniva, T pellow, T panemo) {
    switch (program) {
        case Program::magniva:
            return magniva;
        case Program::pellow:
            return pellow;
        case Program::panemo:
            break;
    }
    return panemo;
}

}  // namespace program_traits

inline foundation::ProgramProfile expected_profile(Program p) {
    using program_traits::pick;
    using Macros = std::vector<WString>;
    foundation::ProgramProfile want;
    // clang-format off
    //                                     Magniva          Pellow           Panemo
    want.frame_timer_id =            pick(p, 2u,             1u,              2u);
    want.ticks_on_every_timer =      pick(p, false,          true,            false);
    want.dials_emergency_numbers =   pick(p, true,           false,           true);
    want.list_inserts_rows =         pick(p, false,          true,            false);
    want.rich_text_keeps_fragments = pick(p, false,          true,            false);
    want.unknown_path_macros =       pick(p, Macros{u"%appdata%"},
                                                             Macros{u"%favorites%", u"%appdata%"},
                                                                              Macros{});
    want.lists_today_skins =         pick(p, false,          true,            false);
    want.translates_skin_names =     pick(p, false,          false,           true);
    // clang-format on
    return want;
}

// Each trait named on its own, then the whole record, so that a trait added
// to the profile without a row here is caught too.
inline void expect_program_profile(const foundation::ProgramProfile& got, Program program) {
    const foundation::ProgramProfile want = expected_profile(program);
    EXPECT_EQ(got.frame_timer_id, want.frame_timer_id) << "frame_timer_id";
    EXPECT_EQ(got.ticks_on_every_timer, want.ticks_on_every_timer) << "ticks_on_every_timer";
    EXPECT_EQ(got.dials_emergency_numbers, want.dials_emergency_numbers)
        << "dials_emergency_numbers";
    EXPECT_EQ(got.list_inserts_rows, want.list_inserts_rows) << "list_inserts_rows";
    EXPECT_EQ(got.rich_text_keeps_fragments, want.rich_text_keeps_fragments)
        << "rich_text_keeps_fragments";
    EXPECT_EQ(got.unknown_path_macros, want.unknown_path_macros) << "unknown_path_macros";
    EXPECT_EQ(got.lists_today_skins, want.lists_today_skins) << "lists_today_skins";
    EXPECT_EQ(got.translates_skin_names, want.translates_skin_names) << "translates_skin_names";
    EXPECT_TRUE(got == want) << "a trait without a row in the table differs";
}
