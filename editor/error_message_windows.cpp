#include <allegro5/allegro_native_dialog.h>

#include "editor/error_message.h"
#include "editor/outside_quit.h"

// Windows' own message box, through the dialog add-on that is linked in: it
// costs nothing at start there, so there is nothing to load later.
void showMessageBox(const std::string& text)
{
    // A message is only ever shown as the editor ends: nothing is left for
    // it to save, so a quit request need not wait for the answer.
    endAtOnceOnOutsideQuit();
    al_show_native_message_box(nullptr, "", "", text.c_str(), nullptr, ALLEGRO_MESSAGEBOX_ERROR);
}
