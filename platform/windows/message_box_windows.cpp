#include <allegro5/allegro_native_dialog.h>

#include "platform/message_box.h"

namespace sys {

// Windows' own message box, through the dialog add-on that is linked in: it
// costs nothing at start there, so there is nothing to load later.
void showSystemMessageBox(const std::string& text)
{
    al_show_native_message_box(nullptr, "", "", text.c_str(), nullptr, ALLEGRO_MESSAGEBOX_ERROR);
}

Answer askSystemQuestion(const std::string& heading, const std::string& text)
{
    return answerOf(
        al_show_native_message_box(nullptr, "", heading.c_str(), text.c_str(), nullptr,
                                   ALLEGRO_MESSAGEBOX_YES_NO | ALLEGRO_MESSAGEBOX_QUESTION));
}

}  // namespace sys
