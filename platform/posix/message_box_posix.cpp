#include <allegro5/allegro_native_dialog.h>
#include <dlfcn.h>

#include "platform/message_box.h"
#include "platform/session_end.h"

namespace sys {

namespace {

using ShowNativeMessageBox = int (*)(ALLEGRO_DISPLAY*, const char*, const char*, const char*,
                                     const char*, int);
using InitialiseToolkit = int (*)(int*, char***);

struct MessageBoxLibrary {
    ShowNativeMessageBox show = nullptr;
    InitialiseToolkit initialiseToolkit = nullptr;  // null if the add-on uses no GTK
};

// The message box comes from the native dialog add-on, which brings a whole
// GUI toolkit with it. It is only needed once something has gone wrong, so it
// is loaded then instead of at every start: the editor starts sooner and
// uses less memory.
MessageBoxLibrary loadMessageBox()
{
    MessageBoxLibrary library;
    void* const addon = dlopen(ALLEGRO_DIALOG_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (addon == nullptr) return library;
    library.show =
        reinterpret_cast<ShowNativeMessageBox>(dlsym(addon, "al_show_native_message_box"));
    library.initialiseToolkit = reinterpret_cast<InitialiseToolkit>(dlsym(addon, "gtk_init_check"));
    return library;
}

// The add-on starts GTK itself (gtk_init_check, which does nothing once GTK
// runs), and GTK's start puts in its own handler for a broken X connection,
// which ends the process with status 1 whatever the editor was ending with.
// Started here first, the editor's own handler goes back in before the box
// is shown: a display lost while the box waits ends the editor with its own
// status. False if GTK can't start, as without a display: no box can show.
bool startToolkit(const MessageBoxLibrary& library)
{
    if (library.initialiseToolkit == nullptr) return true;
    if (!library.initialiseToolkit(nullptr, nullptr)) return false;
    watchForSessionEndAgain();
    return true;
}

const MessageBoxLibrary& messageBoxLibrary()
{
    static const MessageBoxLibrary library = loadMessageBox();
    return library;
}

}  // namespace

void showSystemMessageBox(const std::string& text)
{
    const MessageBoxLibrary& library = messageBoxLibrary();
    // Without the add-on, or a display to show it on, standard error is the
    // only place the message went.
    if (library.show == nullptr || !startToolkit(library)) return;
    library.show(nullptr, "", "", text.c_str(), nullptr, ALLEGRO_MESSAGEBOX_ERROR);
}

Answer askSystemQuestion(const std::string& heading, const std::string& text)
{
    const MessageBoxLibrary& library = messageBoxLibrary();
    if (library.show == nullptr || !startToolkit(library)) return Answer::none;
    return answerOf(library.show(nullptr, "", heading.c_str(), text.c_str(), nullptr,
                                 ALLEGRO_MESSAGEBOX_YES_NO | ALLEGRO_MESSAGEBOX_QUESTION));
}

}  // namespace sys
