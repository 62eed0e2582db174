#pragma once

#include <utility>

#include "framework/foundation/program/ProgramProfile.h"

// Runs a test under a program profile and puts the previous one back.
class ProfileScope {
public:
    explicit ProfileScope(ProgramProfile profile) : saved_(program_profile()) {
        set_program_profile(std::move(profile));
    }
    ~ProfileScope() { set_program_profile(saved_); }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    ProgramProfile saved_;
};
