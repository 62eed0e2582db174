#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "framework/platform/display/Surface.h"

// Frames an input script shoots into a FIFO: the program waits at the shot
// until the test reads the frame, so the outside world (the device tool, a
// second start) can act while the program stands at a known step.
namespace held_frames {

// The script line of a held shot named name, its FIFO made in folder.
std::string hold(const std::filesystem::path& folder, const std::string& name);

// The frame of a hold once the program has reached it (also kept as
// <name>.bmp in folder); null when it did not within the time.
std::unique_ptr<platform::Surface> frame_at(const std::filesystem::path& folder,
                                            const std::string& name, int timeout_ms = 20000);

}  // namespace held_frames
