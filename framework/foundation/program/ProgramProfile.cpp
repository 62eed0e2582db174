/*
 * Keeps one process-wide profile in a function-local static, default until set_program_profile
 * moves a new one over it.
 */
#include "framework/foundation/program/ProgramProfile.h"

#include <utility>

namespace foundation {

namespace {

ProgramProfile& current() {
    static ProgramProfile profile;
    return profile;
}

}  // namespace

const ProgramProfile& program_profile() {
    return current();
}

void set_program_profile(ProgramProfile profile) {
    current() = std::move(profile);
}

}  // namespace foundation
