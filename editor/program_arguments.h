// The arguments the editor was started with, after the program's name, as
// UTF-8 text, whatever the system's own form of them.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> programArguments(int argc, char** argv);
