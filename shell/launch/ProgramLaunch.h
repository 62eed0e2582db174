#pragma once

#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"

namespace panemo {

// Starting programs, documents and the phone's own services for the user.
// Before handing over to another program the shell suspends its frame loop,
// so it draws nothing until the user comes back: until the window of what
// it started leaves the screen, or, when the start brought no window to the
// front (a stand-in of the device, a document), until it has ended.

// Starts a program, opens a document or follows a shortcut, with a phone
// command line. A shortcut that is no longer where it was is looked for by
// its file name in "%programs%", then in "%start_menu%". False, and the shell
// not suspended, when nothing is found or the start fails.
bool run_program(WStringView path, WStringView parameters);

// The contact screen's actions.
void call_number(WStringView number);
// Pellow, when installed, takes over with "open:<number>" while the shell
// keeps running; otherwise the system's composer opens a text message.
void send_sms(WStringView number);
void send_email(WStringView address);
void open_link(WStringView address);

}  // namespace panemo
