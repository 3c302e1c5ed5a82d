// A new system gives: a message box of its own, attached to no window, that
// waits for the user, and a yes/no question box (the graphics library's
// native dialog add-on gives both where it is built for the system). Until
// then no box shows: the message is on standard error alone, and a
// question is not asked.
#include "platform/message_box.h"

namespace sys {

void showSystemMessageBox(const std::string&) {}

Answer askSystemQuestion(const std::string&, const std::string&)
{
    return Answer::none;
}

}  // namespace sys
