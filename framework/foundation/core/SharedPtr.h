#pragma once

#include <memory>

namespace foundation {

// A shared reference whose count may be released from any thread.
template <typename T>
using SharedPtr = std::shared_ptr<T>;

}  // namespace foundation
