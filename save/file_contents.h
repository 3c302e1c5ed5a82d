// The bytes of files, compared and copied in large blocks, so that a big
// file opened by mistake is neither held in memory nor handled a byte at a
// time.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "save/save_file.h"

// True if the stream holds exactly `expected`, from where it stands to its
// end: a file cut short or grown holds something else.
bool holdsExactly(std::istream& in, const std::string& expected);

// True if both streams hold the same bytes from their starts to their ends.
bool sameContents(std::istream& first, std::istream& second);

// Copies everything `from` holds, from its start, to `to`. False if either
// side failed.
bool copyContents(std::istream& from, std::ostream& to);

// Writes a byte copy of `contents`, from its start, into a begun save
// file, through the level stream, and commits it.
FileResult writeCopy(SaveFile& file, std::istream& contents);
