// The save file: a file written without ever leaving it damaged. Its new
// contents go to a fresh temporary file in the target's folder, created
// exclusively, which is synced and renamed over the target only once it is
// complete (commit); cancel, or the save file's end without a commit,
// throws it away. A save of a level holds the save lock, which every other
// save of that level waits for, from the moment it looks at the file on
// disk (begin) until the file is replaced. The first failure is kept:
// nothing written after it is committed.
#pragma once

#include <fstream>
#include <string>

#include "platform/file_steps.h"

class SaveFile {
public:
    SaveFile() = default;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;
    // A save file cut short, by a failed allocation anywhere in a save,
    // throws its contents away and lets go of everything it held.
    ~SaveFile();

    // Checks the target can be written and prepares the file to write.
    // Fails, having created nothing and holding nothing, if the save can't
    // be made; name taken only for a newFile whose name is another's. A
    // level's save lock is held until commit or cancel: on the level file
    // while there is one, on its folder while there is none, so while it is
    // held, the same process must not begin that level again (it would
    // wait for itself, then fail). Backups, recovery copies and working
    // copies take no lock. For a backup, `likeFile` names the file whose
    // owner, mode and attributes it takes.
    FileResult begin(const std::string& path, ReplacedFile kind = ReplacedFile::level,
                     const std::string& likeFile = std::string());

    // Writes the new contents through `stream`: opened on the file (in
    // `mode`, with out and trunc), filled by `fill(stream)`, which returns
    // false if what it copies from failed, and closed. A failure anywhere
    // is kept; the stream is left failed by a commit that fails.
    template <typename Fill>
    void write(std::fstream& stream, std::ios::openmode mode, Fill fill)
    {
        if (openStream(stream, mode) && !fill(stream)) failed_ = true;
        closeStream(stream);
    }

    // Puts the written contents in place, unless a failure was kept, and
    // lets go of everything the save file held. Done only if the target
    // now holds the new contents; name taken where a newFile's name became
    // another's meanwhile. With `heldFile`, the new file, once in place,
    // stays open and locked as a running save's file, in `*heldFile`, where
    // the system can carry the lock over the rename (kNoHandle where it
    // can't), until the caller closes it (sys::closeFile).
    FileResult commit(SystemHandle* heldFile = nullptr);

    // Throws the written contents away and lets go of everything.
    void cancel();

    // Keeps a failure of the caller's own: the contents won't be committed.
    void fail() { failed_ = true; }

    // Where the contents end up (symbolic links followed), and whether a
    // file was there when the save began.
    const std::string& targetPath() const { return replacement_.targetPath; }
    bool targetExisted() const { return replacement_.targetExisted; }
    // Written in place over an existing file, which holds something: its
    // old contents must be kept elsewhere before anything is written.
    bool oldContentsNeedCopy() const { return replacement_.copyOldContentsFirst; }
    bool writesInPlace() const { return begun_ && replacement_.tempName.empty(); }
    // The file being written, by the path a stream opens it by, and its
    // name in the target's folder (empty when writing in place).
    const std::string& streamPath() const { return replacement_.streamPath; }
    const std::string& temporaryName() const { return replacement_.tempName; }

private:
    bool openStream(std::fstream& stream, std::ios::openmode mode);
    void closeStream(std::fstream& stream);

    FileReplacement replacement_;
    bool begun_ = false;
    bool failed_ = false;
    std::fstream* stream_ = nullptr;  // the stream written through, left failed by a failure
};

// Makes the file's name durable: syncs the folder it is in, where the
// system needs that (a working copy's newest version, once no other
// follows it soon).
void syncFileName(const std::string& path);
