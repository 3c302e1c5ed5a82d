// The stub port's steps of a file replacement: each refuses, so that every
// save fails and says so. A port must give each of them (platform/
// file_steps.h says what each promises); platform/posix/file_steps_posix.cpp and
// platform/windows/file_steps_windows.cpp are two ways.
#include "platform/file_steps.h"

bool sys::resolveLevelPath(const std::string& path, std::string& resolved)
{
    resolved = path;
    return false;
}

bool sys::openFolder(FileReplacement&)
{
    return false;
}

void sys::closeFolder(FileReplacement&) {}

sys::LockResult sys::lockTarget(FileReplacement&)
{
    return LockResult::failed;
}

void sys::unlockTarget(FileReplacement&) {}

sys::TargetState sys::inspectLevel(FileReplacement&, std::uint64_t&)
{
    return TargetState::refused;
}

sys::TargetState sys::inspectOwnFile(FileReplacement&)
{
    return TargetState::refused;
}

sys::TargetState sys::inspectNewFile(FileReplacement&)
{
    return TargetState::refused;
}

bool sys::readFileProperties(const std::string&, FileProperties&)
{
    return false;
}

FileProperties sys::userOnlyProperties()
{
    return FileProperties{};
}

void sys::removeStaleTemporaryFiles(const FileReplacement&, const std::string&) {}

FileResult sys::createTemporaryFile(FileReplacement&, const std::string&)
{
    return FileResult::failed;
}

sys::Giving sys::giveOwnerAndAttributes(FileReplacement&)
{
    return Giving::failed;
}

bool sys::applyMode(FileReplacement&)
{
    return false;
}

void sys::writeIntoTarget(FileReplacement&) {}

bool sys::syncFile(SystemHandle)
{
    return false;
}

bool sys::closeFile(SystemHandle& file)
{
    file = kNoHandle;
    return true;
}

FileResult sys::moveIntoPlace(FileReplacement&)
{
    return FileResult::failed;
}

FileResult sys::renameWithoutReplacing(const std::string&, const std::string&)
{
    return FileResult::failed;
}

void sys::syncFolder(const FileReplacement&) {}

void sys::discardTemporaryFile(FileReplacement&) {}
