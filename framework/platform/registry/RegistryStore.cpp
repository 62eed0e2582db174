#include "framework/platform/registry/RegistryStore.h"
