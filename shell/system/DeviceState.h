#pragma once

// The shell's readers of the phone's state (battery, memory, radios, unread
// counts, ring profile, alarms) live in this folder, beside the program
// resolution and launching functions.
