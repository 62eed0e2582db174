#pragma once

#include <filesystem>
#include <functional>

// Helpers for tests that put a FIFO where a data file belongs: code that
// opens it like a file waits for a writer (or a reader) that never comes.

// Makes a FIFO at path; a test failure when it cannot.
void make_fifo(const std::filesystem::path& path);

// Runs action on another thread; true when it came back within a few seconds
// while nobody opened the FIFO's other end. When it did not, the FIFO gets a
// peer at both ends, which releases a blocked open, read or write, so that
// the test fails instead of hanging.
bool returns_without_peer(const std::filesystem::path& fifo, const std::function<void()>& action);
