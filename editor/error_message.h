// The editor's one way of telling the user something went wrong.
#pragma once

#include <string>

// Says the message on standard error, where it is seen when no box can show
// (no display, over ssh) and kept in a log, then shows it in a native
// message box in error style, attached to no window, with an empty title and
// heading and the library's single default button. Returns once the user
// has answered it, or at once if no box could be shown.
void showErrorMessage(const std::string& text);

// The box alone, for a message already said on standard error.
void showMessageBox(const std::string& text);

// The system's own box, after what every system does first: each system's
// own (error_message_posix.cpp, error_message_windows.cpp).
void showSystemMessageBox(const std::string& text);
