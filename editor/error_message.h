// The editor's one way of telling the user something went wrong.
#pragma once

#include <string>

// A native message box in error style, attached to no window, with an empty
// title and heading and the library's single default button. Returns once
// the user has answered it.
void showErrorMessage(const std::string& text);
