#include "editor/error_message.h"

#include "editor/standard_streams.h"

void showErrorMessage(const std::string& text)
{
    sayOnStandardError(text);
    showMessageBox(text);
}
