// Where the editor finds its pictures (the sprites folder), wherever it was
// started from: the working folder's when it has one, as always; otherwise
// the one beside the program (the unpacked Windows zip), the one in the
// folder above it (a build folder inside the source tree), then the one in
// the installed data folder. Free of the graphics library and the system:
// the caller says where the program is and which folders exist.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The folder the program file is in: everything before the last of
// `separators` in its path ("" for a path without any, or an empty one).
std::string folderOfProgram(const std::string& programPath, const char* separators);

// The folders that may hold the sprites folder, in the order they are tried:
// the working folder (""), then, if the program's folder is known, that
// folder, the one above it and `installedData`, a path from the program's
// folder to the installed data folder (so an installation moved elsewhere as
// a whole still finds its data).
std::vector<std::string> dataFolderCandidates(const std::string& programFolder,
                                              const std::string& installedData);

// The sprites folder inside a data folder: "sprites" for the working folder,
// so that paths and messages read as they always did.
std::string spritesFolderIn(const std::string& dataFolder);

// The sprites folder of the first candidate where `isFolder` finds one; the
// working folder's when none has one (its pictures are then missing, and the
// message names them where the user expects them).
std::string chooseSpritesFolder(const std::vector<std::string>& candidates,
                                const std::function<bool(const std::string&)>& isFolder);
