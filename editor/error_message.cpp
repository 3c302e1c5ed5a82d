#include "editor/error_message.h"

#include <allegro5/allegro_native_dialog.h>
#include <dlfcn.h>

#include <cstdio>

#include "editor/outside_quit.h"

namespace {

using ShowNativeMessageBox = int (*)(ALLEGRO_DISPLAY*, const char*, const char*, const char*,
                                     const char*, int);

// The message box comes from the native dialog add-on, which brings a whole
// GUI toolkit with it. It is only needed once something has gone wrong, so it
// is loaded then instead of at every start: the editor starts sooner and
// uses less memory.
ShowNativeMessageBox loadMessageBox()
{
    void* const addon = dlopen(ALLEGRO_DIALOG_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (addon == nullptr) return nullptr;
    return reinterpret_cast<ShowNativeMessageBox>(dlsym(addon, "al_show_native_message_box"));
}

}  // namespace

void showErrorMessage(const std::string& text)
{
    // A message is only ever shown as the editor ends: nothing is left for
    // it to save, so a quit request need not wait for the answer.
    endAtOnceOnOutsideQuit();
    static const ShowNativeMessageBox showMessageBox = loadMessageBox();
    if (showMessageBox == nullptr) {
        // Without the add-on the terminal is the only place left to say it.
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    showMessageBox(nullptr, "", "", text.c_str(), nullptr, ALLEGRO_MESSAGEBOX_ERROR);
}
