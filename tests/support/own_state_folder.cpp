// A test program's recovery folders are its own. A test that makes a
// recovery copy or a working copy without choosing where would otherwise
// leave it in the user's own state folder, beside the work the editor
// keeps there for real. A test that cares which folder it is sets its own
// for as long as it runs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "temp_folder.h"

namespace {

class OwnStateFolder : public ::testing::Environment {
public:
    void SetUp() override
    {
        folder = std::make_unique<TempFolder>();
        setenv("XDG_STATE_HOME", folder->path.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_STATE_HOME");
        folder.reset();
    }

private:
    std::unique_ptr<TempFolder> folder;
};

// Registered as the program starts, before its tests run; gtest owns it.
::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new OwnStateFolder);

}  // namespace
