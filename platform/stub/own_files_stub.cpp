// The stub port: must give the open of the editor's own file that neither
// follows a link nor waits on a FIFO.
#include "platform/files.h"

OwnFileReading sys::openOwnFileForReading(const std::string&, std::ifstream&)
{
    return OwnFileReading::unreadable;
}
