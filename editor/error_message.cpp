#include "editor/error_message.h"

#include <allegro5/allegro_native_dialog.h>

void showErrorMessage(const std::string& text)
{
    al_show_native_message_box(nullptr, "", "", text.c_str(), nullptr, ALLEGRO_MESSAGEBOX_ERROR);
}
