// Sets an environment variable for a while (unsets it for a null value) and
// puts back what was there afterwards. POSIX systems only.
#pragma once

#include <cstdlib>
#include <string>

struct EnvironmentSetting {
    std::string name;
    bool wasSet;
    std::string previous;
    EnvironmentSetting(const std::string& variable, const char* value) : name(variable)
    {
        const char* current = std::getenv(name.c_str());
        wasSet = current != nullptr;
        previous = wasSet ? current : "";
        if (value != nullptr) {
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    ~EnvironmentSetting()
    {
        if (wasSet) {
            setenv(name.c_str(), previous.c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;
};
