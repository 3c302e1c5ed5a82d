// Reading the editor's own files on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/posix/held_files.h"

namespace {

// The very file the descriptor holds, through /proc; where /proc isn't
// there (a container, a chroot), through its name, kept only if the name
// still holds that regular file, not a link put there meanwhile.
void openHeldFile(int fd, const struct stat& held, const std::string& path, std::ifstream& in)
{
    const std::string viaDescriptor = sys::pathOfHeldFile(fd);
    if (!viaDescriptor.empty()) {
        in.open(viaDescriptor, std::ios::in | std::ios::binary);
        return;
    }
    struct stat named;
    in.open(path, std::ios::in | std::ios::binary);
    if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
        !sys::sameFile(named, held)) {
        in.close();
    }
}

}  // namespace

OwnFileReading sys::openOwnFileForReading(const std::string& path, std::ifstream& in)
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
    if (regular) openHeldFile(fd, status, path, in);
    close(fd);
    if (!regular) return OwnFileReading::nothing;
    return in.is_open() ? OwnFileReading::opened : OwnFileReading::unreadable;
}
