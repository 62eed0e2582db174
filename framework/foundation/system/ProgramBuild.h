#pragma once

#include "framework/platform/text/WString.h"

// The program the framework is linked into. The three programs share one
// framework whose few differences (the path macros each knows, timer ids and
// so on) are chosen at start-up from this, not at compile time.
enum class ProgramBuild { Panemo, Pellow, Magniva };

ProgramBuild program_build();
void set_program_build(ProgramBuild build);
// "Panemo", "Pellow" or "Magniva".
const WChar* program_build_name(ProgramBuild build);
