#pragma once

#include <string>

// Writes a 16-bit BMP (a frame a scripted run shot) as an RGB PNG that
// documents and web pages can show. 0 on success, else an exit code after a
// message on standard error.
int bmp_to_png(const std::string& input, const std::string& output);
