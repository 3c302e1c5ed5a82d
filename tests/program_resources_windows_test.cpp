// What Windows reads from the editor's file before and without running it:
// the icon Explorer and shortcuts show, the version information of its
// properties, and the manifest (awareness of the display's scale and of
// long paths, the Windows versions it was made for). Read back through
// Windows' own calls from the built gorvane-editor.exe.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
// The test framework, after the system's headers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const wchar_t* const kEditor = L"" EDITOR_EXE;

struct LoadedAsData {
    HMODULE module = LoadLibraryExW(kEditor, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ~LoadedAsData()
    {
        if (module != nullptr) FreeLibrary(module);
    }
};

// A resource's bytes; empty if there is none.
std::string resourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type)
{
    HRSRC found = FindResourceW(module, name, type);
    if (found == nullptr) return "";
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return "";
    return std::string(static_cast<const char*>(data), SizeofResource(module, found));
}

std::wstring versionString(const std::vector<char>& info, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) return L"";
    return static_cast<const wchar_t*>(value);
}

std::string fileBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#pragma pack(push, 2)
// The icon group resource: the .ico file's directory, each entry naming an
// icon resource instead of an offset in the file.
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
// The .ico file's directory entry.
struct IconFileEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes, offset;
};
#pragma pack(pop)

}  // namespace

TEST(ProgramResources, TheVersionInformationNamesTheProductAndItsVersion)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(kEditor, &handle);
    ASSERT_GT(size, 0u) << "no version information, error " << GetLastError();
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(kEditor, 0, size, info.data()));
    EXPECT_EQ(versionString(info, L"ProductName"), L"Gorvane Level Editor");
    EXPECT_EQ(versionString(info, L"FileDescription"), L"Gorvane Level Editor");
    EXPECT_EQ(versionString(info, L"ProductVersion"), L"" GORVANE_VERSION);
    EXPECT_EQ(versionString(info, L"FileVersion"), L"" GORVANE_VERSION);
    EXPECT_EQ(versionString(info, L"OriginalFilename"), L"gorvane-editor.exe");
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS,
              static_cast<DWORD>(GORVANE_VERSION_MAJOR << 16 | GORVANE_VERSION_MINOR));
    EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(GORVANE_VERSION_PATCH << 16));
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST(ProgramResources, TheManifestDeclaresScaleAndLongPathAwarenessAndTheWindowsVersions)
{
    LoadedAsData editor;
    ASSERT_NE(editor.module, nullptr) << "error " << GetLastError();
    const std::string manifest =
        resourceBytes(editor.module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    const char* const declared[] = {
        // Per monitor (V2 on Windows 10, else the first form), then the
        // older key that Windows 7 to 8.1 read.
        "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
        "PerMonitorV2, PerMonitor</dpiAwareness>",
        "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm"
        "</dpiAware>",
        "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true"
        "</longPathAware>",
        "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
        "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",  // 7
        "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",  // 8
        "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",  // 8.1
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // 10 and 11
    };
    for (const char* declaration : declared) {
        EXPECT_NE(manifest.find(declaration), std::string::npos) << declaration;
    }
}

// The program's icon holds every image of the icon file, byte for byte, and
// is the one the shell takes from the program.
TEST(ProgramResources, TheIconIsTheIconFilesEveryImage)
{
    LoadedAsData editor;
    ASSERT_NE(editor.module, nullptr) << "error " << GetLastError();
    const std::string group = resourceBytes(editor.module, L"GORVANE_EDITOR", RT_GROUP_ICON);
    ASSERT_GE(group.size(), 6u) << "no icon";
    const std::string file = fileBytes(ICON_FILE);
    ASSERT_GE(file.size(), 6u) << ICON_FILE;
    std::uint16_t count = 0;
    std::memcpy(&count, group.data() + 4, 2);
    std::uint16_t fileCount = 0;
    std::memcpy(&fileCount, file.data() + 4, 2);
    ASSERT_EQ(count, fileCount);
    ASSERT_EQ(group.size(), 6 + count * sizeof(GroupIconEntry));
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
        IconFileEntry inFile;
        std::memcpy(&inFile, file.data() + 6 + i * sizeof inFile, sizeof inFile);
        sizes.push_back(entry.width == 0 ? 256 : entry.width);
        const std::string image = resourceBytes(editor.module, MAKEINTRESOURCEW(entry.id), RT_ICON);
        EXPECT_EQ(image, file.substr(inFile.offset, inFile.bytes)) << "image " << i;
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 64, 256}));
    // As Explorer and a shortcut take it.
    HICON large = nullptr;
    HICON small = nullptr;
    EXPECT_EQ(ExtractIconExW(kEditor, 0, &large, &small, 1), 2u);
    EXPECT_NE(large, nullptr);
    EXPECT_NE(small, nullptr);
    if (large != nullptr) DestroyIcon(large);
    if (small != nullptr) DestroyIcon(small);
}
