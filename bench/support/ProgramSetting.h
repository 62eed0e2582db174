/*
 * Sets the global program profile and installs a virtual clock, started at 1000, for this object's
 * lifetime; the destructor removes the clock and restores a default profile.
 */
#pragma once

#include <memory>

#include "framework/foundation/program/ProgramProfile.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"

// A program's profile and a virtual clock for as long as a screen lives.
struct ProgramSetting {
    explicit ProgramSetting(const foundation::ProgramProfile& profile) {
        foundation::set_program_profile(profile);
        // The clock already exists here, because default member initializers run before the
        // constructor body.
        platform::set_clock(clock);
    }
    ~ProgramSetting() {
        platform::set_clock(nullptr);
        foundation::set_program_profile(foundation::ProgramProfile());
    }
    // Copies are deleted because each copy's destructor would reset the globals while another
    // instance still depends on them.
    ProgramSetting(const ProgramSetting&) = delete;
    ProgramSetting& operator=(const ProgramSetting&) = delete;

    std::shared_ptr<platform::VirtualClock> clock = std::make_shared<platform::VirtualClock>(1000);
};
