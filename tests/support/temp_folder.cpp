/*
 * Gives the tests their file helpers, turning each UTF-8 path into a native one before use. An
 * unreadable file reads as empty and a failed write goes unreported, while makeFolder throws if
 * the folder can't be made.
 */
#include "temp_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Paths in the tests are UTF-8, as in the editor, on every system.
std::filesystem::path fileSystemPath(const std::string& path)
{
    return std::filesystem::u8path(path);
}

}  // namespace

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // A test may have taken away the folder's own write or search right, without which its entries
    // can't be removed.
    std::filesystem::permissions(fileSystemPath(path), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(fileSystemPath(path), ignored);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(fileSystemPath(path), std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void writeFile(const std::string& path, const std::string& contents)
{
    std::ofstream out(fileSystemPath(path), std::ios::binary | std::ios::trunc);
    out << contents;
}

bool fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(fileSystemPath(path), error));
}

void makeFolder(const std::string& path)
{
    std::filesystem::create_directory(fileSystemPath(path));
}

std::string makeDeepPath(const std::string& base, std::size_t length)
{
    constexpr std::size_t kFolderName = 200, kLeastFileName = 30;
    std::string path = base;
    // For a base of 20 bytes and a length of 500, two folders bring the path to 422 bytes and the
    // file name gets 500 - 422 - 1 = 77. After a folder is added the name has 31 to 231 bytes,
    // within the usual limit of 255. `length` must exceed the base by at least 2.
    while (path.size() + 1 + kFolderName + 1 + kLeastFileName < length) {
        path += "/" + std::string(kFolderName, 'd');
        makeFolder(path);
    }
    return path + "/" + std::string(length - path.size() - 1, 'f');
}
