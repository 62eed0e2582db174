#include "framework/platform/device/Device.h"
