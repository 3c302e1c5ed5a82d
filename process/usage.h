// The editor's short usage, for --help: the same on every system.
#pragma once

// Prints it to standard output, or shows it in a message box where that
// goes nowhere.
void printUsage();
