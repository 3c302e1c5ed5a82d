// A second Windows session under Wine: a copy of the tests' Wine prefix,
// which gets a Wine server of its own and so shares nothing with the first
// but the files, as two log-on sessions (or two machines on a network
// share) share only the files. Its server is ended and the copy removed
// when it goes.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "temp_folder.h"
#include "wine_session_keeper.h"

struct SecondWineSession {
    TempFolder folder;
    std::string prefix = folder.file("wine-prefix");
    bool made = false;
    std::unique_ptr<WineSessionKeeper> keeper;  // the session kept going, as the first is

    SecondWineSession()
    {
        const char* first = std::getenv("WINEPREFIX");
        made = first != nullptr &&
               std::system(("cp -a '" + std::string(first) + "' '" + prefix + "'").c_str()) == 0;
        if (made) keeper = std::make_unique<WineSessionKeeper>(prefix);
    }
    ~SecondWineSession()
    {
        keeper.reset();
        if (made) std::system(("WINEPREFIX='" + prefix + "' wineserver -k 2>/dev/null").c_str());
    }
    SecondWineSession(const SecondWineSession&) = delete;
    SecondWineSession& operator=(const SecondWineSession&) = delete;
};
