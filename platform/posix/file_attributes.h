// The named attributes a replaced file keeps on POSIX systems: on Linux its
// extended attributes and its ACL (platform/linux/file_attributes_linux.cpp);
// where POSIX alone is given there are none to keep
// (file_attributes_posix.cpp), and a file keeps its owner and mode only.
#pragma once

#include "platform/file_steps.h"

namespace sys {

// Adds the attributes of the open file to `properties`, noting one that
// says who may use the file and couldn't be read.
void readAttributes(int fd, FileProperties& properties);

// Gives the open file the attributes in `properties`; false if one that
// says who may use it couldn't be given.
bool giveAttributes(int fd, const FileProperties& properties);

// A file made in a folder with a default ACL gets that ACL; one that
// replaces a file without an ACL must not, or the folder's entries would
// widen who may use the level. False if it couldn't be dropped.
bool dropInheritedAcl(int fd, const FileProperties& properties);

}  // namespace sys
