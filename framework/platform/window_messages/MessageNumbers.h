#pragma once

#include <cstdint>

namespace platform {

// The message numbers of the system's window messages. The values are the
// classic ones, so that numbers written in logs and in the programs' own
// message arithmetic (WM_USER + n) read the same as on the phone.
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_SETTINGCHANGE = 0x001A;
constexpr uint32_t WM_COPYDATA = 0x004A;
constexpr uint32_t WM_HELP = 0x0053;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_CTLCOLOREDIT = 0x0133;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_CAPTURECHANGED = 0x0215;
constexpr uint32_t WM_HOTKEY = 0x0312;
constexpr uint32_t WM_USER = 0x0400;

// The active-object scheduler's wake-up, posted to its hidden window (1029).
constexpr uint32_t WM_ACTIVE_OBJECTS = WM_USER + 5;
// A command line handed over by a second start waits to be delivered (1058).
constexpr uint32_t WM_OTHER_INSTANCE = WM_USER + 34;
// Another program asked the main window to show itself and come to the front
// (the task list's activation), which on the phone that program does itself.
constexpr uint32_t WM_BRING_TO_FRONT = WM_USER + 35;
// Another window of the device came forward, or one went away: the main
// window looks again whether it is covered (1060).
constexpr uint32_t WM_FRONT_CHANGED = WM_USER + 36;
// A program this process started ended, or a start started none: a window
// resting while what it started has the screen looks whether that is over
// (1061).
constexpr uint32_t WM_START_ENDED = WM_USER + 37;
// Another window shared a frame of a new size: a picture taken of it may
// be taken again (1062).
constexpr uint32_t WM_FRAME_SHARED = WM_USER + 38;

// The low word of WM_ACTIVATE's wParam.
constexpr uint32_t WA_INACTIVE = 0;
constexpr uint32_t WA_ACTIVE = 1;
constexpr uint32_t WA_CLICKACTIVE = 2;

// The high word of WM_COMMAND's wParam when an edit control's text changed.
constexpr uint32_t EN_CHANGE = 0x0300;

// WM_SETTINGCHANGE's wParam when the work area changed.
constexpr uint32_t SPI_SETWORKAREA = 47;
// WM_SETTINGCHANGE's wParam when the display settings changed (a rotation).
constexpr uint32_t SETTINGCHANGE_RESET = 0x3002;

// Bits of the key messages' lParam: set when a key-down repeats a held key.
constexpr intptr_t kKeyRepeatBit = intptr_t{1} << 30;
// Bit of WM_HOTKEY's lParam: set for a key release.
constexpr intptr_t kHotKeyUpBit = 0x1000;

}  // namespace platform
