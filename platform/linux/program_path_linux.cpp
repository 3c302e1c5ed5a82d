// The program's path from the kernel's link to it, which names the file
// itself whatever path or link it was started through.
#include <unistd.h>

#include <vector>

#include "platform/program_path.h"

namespace sys {

std::string programPath()
{
    // A path may be longer than any fixed buffer: grow until it fits.
    for (std::size_t size = 256; size <= (std::size_t{1} << 20); size *= 2) {
        std::vector<char> buffer(size);
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return "";
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
    }
    return "";
}

}  // namespace sys
