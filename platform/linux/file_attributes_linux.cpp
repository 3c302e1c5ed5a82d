// The attributes a replaced file keeps on Linux: its extended attributes
// (user.*, and what else the file system shows) and its access ACL, in the
// attribute system.posix_acl_access.
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/file_attributes.h"

namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";

// Attributes that say who may use the file: losing one would change that.
bool mustBeKept(const std::string& name)
{
    return name.rfind("user.", 0) == 0 || name == kAccessAcl;
}

std::vector<char> attributeNames(int fd)
{
    for (;;) {
        const ssize_t size = flistxattr(fd, nullptr, 0);
        if (size <= 0) return {};  // none, or a file system that keeps none
        std::vector<char> names(static_cast<std::size_t>(size));
        const ssize_t got = flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            return names;
        }
        if (errno != ERANGE) return {};  // grew meanwhile: ask again
    }
}

bool readAttribute(int fd, const char* name, std::string& value)
{
    for (;;) {
        const ssize_t size = fgetxattr(fd, name, nullptr, 0);
        if (size < 0) return false;
        value.assign(static_cast<std::size_t>(size), '\0');
        const ssize_t got = fgetxattr(fd, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
}

}  // namespace

// The extended attributes and the ACL.
void sys::readAttributes(int fd, FileProperties& properties)
{
    const std::vector<char> names = attributeNames(fd);
    for (std::size_t at = 0; at < names.size(); at += std::strlen(&names[at]) + 1) {
        const std::string name = &names[at];
        std::string value;
        if (readAttribute(fd, name.c_str(), value)) {
            properties.attributes.emplace_back(name, value);
        } else if (errno != ENODATA && mustBeKept(name)) {
            properties.attributeUnreadable = true;
        }
    }
}

// The mode is set afterwards.
bool sys::dropInheritedAcl(int fd, const FileProperties& properties)
{
    for (const auto& attribute : properties.attributes) {
        if (attribute.first == kAccessAcl) return true;
    }
    return fremovexattr(fd, kAccessAcl) == 0 || errno == ENODATA || errno == ENOTSUP ||
           errno == EOPNOTSUPP;
}

bool sys::giveAttributes(int fd, const FileProperties& properties)
{
    for (const auto& [name, value] : properties.attributes) {
        if (fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0 && mustBeKept(name)) {
            return false;
        }
    }
    return true;
}
