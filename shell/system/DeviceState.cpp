#include "shell/system/DeviceState.h"
