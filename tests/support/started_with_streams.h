// The built editor started with standard streams and limits a test sets up
// itself: output captured in files, a stream closed, a pipe nobody reads.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "x_session.h"

// Starts the editor in `workingFolder`, as startEditorProcess does, after
// `arrange` has run in the new process (it sets up the streams, the
// environment or the limits the editor starts with).
EditorRun startEditorArranged(const std::string& editorPath, const std::string& workingFolder,
                              const std::vector<std::string>& arguments,
                              const std::function<void()>& arrange);

// Steps for `arrange`, in the new process.
void sendStreamToFile(int descriptor, const std::string& path);
void sendStreamToAPipeNobodyReads(int descriptor);
