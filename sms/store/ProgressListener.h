#pragma once

#include "sms/PellowNamespace.h"

namespace pellow {

// Told how far a long operation has come, from 0 to 1.
class ProgressListener {
public:
    virtual ~ProgressListener() = default;
    virtual void on_progress(double fraction) = 0;
};

}  // namespace pellow
