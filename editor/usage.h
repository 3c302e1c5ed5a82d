// The editor's short usage, for --help: the same on every system.
#pragma once

// Prints it to standard output.
void printUsage();
