#pragma once

#include <string>

#include "framework/platform/device/Device.h"

namespace platform {

// Why a program cannot run on the device: empty when its folder and file
// system are there, readable and writable, else a message that names the
// folder and tells a missing or unreadable device from a read-only one.
std::string device_problem(const Device& device);

}  // namespace platform
