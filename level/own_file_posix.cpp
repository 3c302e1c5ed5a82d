#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "level/own_file.h"

OwnFileReading openOwnFileForReading(const std::string& path, std::ifstream& in)
{
    // Without blocking and without following a link; the stream then opens
    // the very file this descriptor holds, whatever is done to the name.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const bool nothing = errno == ENOENT || errno == ELOOP || errno == ENXIO;
        return nothing ? OwnFileReading::nothing : OwnFileReading::unreadable;
    }
    struct stat status;
    const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (regular) in.open("/proc/self/fd/" + std::to_string(fd), std::ios::in | std::ios::binary);
    close(fd);
    if (!regular) return OwnFileReading::nothing;
    return in.is_open() ? OwnFileReading::opened : OwnFileReading::unreadable;
}
