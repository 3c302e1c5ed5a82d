// A level's access list on Windows: an entry of its own stays with the
// level over a save. (Wine keeps no access list a program sets, so there
// the case can't be made and is skipped.)
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/windows_path.h"
#include "save/level_save.h"
#include "temp_folder.h"
#include "test_levels.h"

namespace {

// True if the file's access list grants `sid` something by an entry of its
// own (not one inherited from the folder).
bool grantsByItsOwnEntry(const std::string& path, PSID sid)
{
    std::wstring name = extendedPath(path);
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    bool found = false;
    for (DWORD index = 0; list != nullptr && index < list->AceCount && !found; ++index) {
        void* entry = nullptr;
        if (!GetAce(list, index, &entry)) break;
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        found = allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
                (allowed->Header.AceFlags & INHERITED_ACE) == 0 &&
                EqualSid(const_cast<DWORD*>(&allowed->SidStart), sid);
    }
    LocalFree(descriptor);
    return found;
}

}  // namespace

TEST(WindowsFileReplace, TheLevelsAccessListIsKept)
{
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(1));
    // Guests may read this level: an entry the folder doesn't give.
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID guests = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                         DOMAIN_ALIAS_RID_GUESTS, 0, 0, 0, 0, 0, 0, &guests));
    std::wstring name = extendedPath(path);
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                    nullptr, &list, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPLICIT_ACCESSW access{};
    access.grfAccessPermissions = FILE_GENERIC_READ;
    access.grfAccessMode = GRANT_ACCESS;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.ptstrName = static_cast<LPWSTR>(guests);
    PACL widened = nullptr;
    ASSERT_EQ(SetEntriesInAclW(1, &access, list, &widened), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                    nullptr, widened, nullptr),
              static_cast<DWORD>(ERROR_SUCCESS));
    LocalFree(widened);
    LocalFree(descriptor);
    if (!grantsByItsOwnEntry(path, guests)) {
        FreeSid(guests);
        // As under Wine, which keeps no access list a program sets.
        GTEST_SKIP() << "SKIPPED: the file system keeps no access list";
    }

    ASSERT_TRUE(writeLevel(path, gridOfType(4)));
    EXPECT_TRUE(grantsByItsOwnEntry(path, guests));
    FreeSid(guests);
}
