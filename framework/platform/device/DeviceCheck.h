#pragma once

#include <string>

#include "framework/platform/device/Device.h"

namespace platform {

// Why a program cannot run on the device: empty when its folder and file
// system are there and readable, else a message that names the folder.
std::string device_problem(const Device& device);

}  // namespace platform
