// Reading a file under a name the editor gives its own files (NAME~), to
// keep what it holds before the editor replaces it. Anyone who may write the
// folder may have put something else under that name, so only a regular
// file that is there itself is read: a symbolic link is not followed (the
// file it points to is not replaced either), and nothing there, a FIFO
// without a writer for one, can hold the open up. One file for each system.
#pragma once

#include <fstream>
#include <string>

enum class OwnFileReading {
    opened,     // a regular file, open for reading in binary mode
    nothing,    // no file there, or a link, folder, FIFO or device: no contents to keep
    unreadable  // a regular file whose contents can't be read
};

OwnFileReading openOwnFileForReading(const std::string& path, std::ifstream& in);
