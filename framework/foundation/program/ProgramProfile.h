#pragma once

#include <cstdint>
#include <vector>

#include "framework/platform/text/WString.h"

namespace foundation {

// The few ways in which the programs differ in their use of the framework,
// as named traits. A program's start sets its profile once, before anything
// else runs; code below the programs reads traits and never asks which
// program it serves. A default profile is the framework's plain behaviour.
struct ProgramProfile {
    // The id of the main window's frame timer.
    uint32_t frame_timer_id{2};
    // In windowed mode every timer of the main window ticks a frame, not the
    // frame timer alone.
    bool ticks_on_every_timer{false};
    // The numbers typed before the call key are checked against the device's
    // emergency numbers, and a match is dialled whatever has the focus.
    bool dials_emergency_numbers{true};
    // A kinetic list takes rows inserted in the middle (VList::insert_item).
    bool list_inserts_rows{false};
    // Rich text keeps a run's fragments from one layout to the next and
    // changes only those whose text changed, and lays out without fitting:
    // for lists that lay out many rows every frame.
    bool rich_text_keeps_fragments{false};
    // The path macros the program does not know: they stay in a path as it
    // was written.
    std::vector<WString> unknown_path_macros;
    // The skin folder's "today" skins (the home screen's today pages) are
    // offered as a look for the whole program.
    bool lists_today_skins{false};
    // A row of the skin choice shows the language's text for the skin's
    // command name instead of the file title.
    bool translates_skin_names{false};

    bool operator==(const ProgramProfile&) const = default;
};

const ProgramProfile& program_profile();
// Called once by the program's start (and by tests) before the traits are
// read; not safe against readers on other threads.
void set_program_profile(ProgramProfile profile);

}  // namespace foundation
