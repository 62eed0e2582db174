#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>

namespace platform {

// What a process learns of the starts it made (each call of launch): a
// start runs while the process it started runs, and ends at once when it
// started none (a document opened, a start that failed). A program that
// rests while what it started has the screen asks these, so that it does
// not rest for ever when the start showed nothing.

// How many starts this process has made: a mark for start_runs_since.
uint64_t starts_made();
// Whether a start made after the mark still runs.
bool start_runs_since(uint64_t mark);
// Called when a start ends: on a thread of its own for a started process,
// on the caller's thread for a start of none. An empty function stops the
// calls; setting it waits for a call under way.
void on_start_ended(std::function<void()> ended);

// A start under way, for the launcher: counted when made, it ends when it
// goes, unless it was handed to the process it started, whose end ends it.
class StartRecord {
public:
    StartRecord();
    ~StartRecord();
    StartRecord(const StartRecord&) = delete;
    StartRecord& operator=(const StartRecord&) = delete;

    // The started process's end ends the start: a thread waits for it, tells
    // of the end and then reaps it, so that one who sees the process gone
    // knows that the end was told.
    void hand_to(pid_t pid);

private:
    uint64_t serial_;
    bool handed_{false};
};

}  // namespace platform
