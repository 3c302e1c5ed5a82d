// The copies a save makes before it writes anything, so that no one's work
// is lost to it: a file it didn't expect is kept beside the level as NAME~;
// what an earlier NAME~ held, if the new one replaces other contents, goes to
// a recovery copy; and a level written in place, which a failure part-way
// would damage, is first copied to a recovery copy too.
#pragma once

#include "save/file_replace.h"
#include "save/level_save_record.h"

// Makes the copies the save prepared in `replacement` needs before it may
// write, and notes in `save` (if given: a save that looks before it
// replaces) where each one went. False if a copy that was needed couldn't be
// made: the level must not be written then.
bool keepWhatTheSaveReplaces(const FileReplacement& replacement, LevelSave* save);
