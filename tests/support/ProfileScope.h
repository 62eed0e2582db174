#pragma once

#include <utility>

#include "framework/foundation/program/ProgramProfile.h"

// Runs a test under a program profile and puts the previous one back.
class ProfileScope {
public:
    explicit ProfileScope(foundation::ProgramProfile profile)
        : saved_(foundation::program_profile()) {
        foundation::set_program_profile(std::move(profile));
    }
    ~ProfileScope() { foundation::set_program_profile(saved_); }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    foundation::ProgramProfile saved_;
};
