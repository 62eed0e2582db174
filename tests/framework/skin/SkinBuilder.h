#pragma once

#include "framework/skin/SkinWriter.h"

// Tests build skin files with the real writer; build() ignores the format's
// limits, so tests can also make files that point outside their pools.
using SkinBuilder = SkinWriter;
