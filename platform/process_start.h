// The steps that start the process, before anything else runs: the
// arguments as UTF-8 text, standard streams that nothing the editor opens
// can take the place of, and writes the system refuses made to fail as any
// other write does.
#pragma once

#include <string>
#include <vector>

namespace sys {

// The arguments the editor was started with, after the program's name, as
// UTF-8 text, whatever the system's own form of them.
std::vector<std::string> programArguments(int argc, char** argv);

// Opens the null device on each of the standard descriptors that the editor
// was started without, so that no file or connection it opens later takes
// their place and receives its messages. Called first thing.
void openClosedStandardStreams();

// A write the system refuses must fail like any other write, with an error
// the editor handles: a save then fails into a recovery copy, a message to a
// stream that has gone is lost, and nothing else happens. Called first
// thing, before anything is written.
void letRefusedWritesFail();

}  // namespace sys
