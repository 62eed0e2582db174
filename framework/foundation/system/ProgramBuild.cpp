/*
 * Keeps the process's program choice in one atomic, Panemo until set_program_build changes it, and
 * names each choice; a value outside the enum also names Panemo.
 */
#include "framework/foundation/system/ProgramBuild.h"

#include <atomic>

namespace {
std::atomic<ProgramBuild> g_build{ProgramBuild::Panemo};
}

ProgramBuild program_build() {
    return g_build.load();
}

void set_program_build(ProgramBuild build) {
    g_build.store(build);
}

const WChar* program_build_name(ProgramBuild build) {
    switch (build) {
        case ProgramBuild::Pellow:
            return u"Pellow";
        case ProgramBuild::Magniva:
            return u"Magniva";
        case ProgramBuild::Panemo:
            break;
    }
    return u"Panemo";
}
