// The built editor started with standard streams and limits a test sets up
// itself: output captured in files, a stream closed, a pipe nobody reads.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "started_process.h"
#include "x_session.h"

// Starts the editor in `workingFolder`, as startEditorProcess does, after
// `arrange` has run in the new process (it sets up the streams, the
// environment or the limits the editor starts with).
EditorRun startEditorArranged(const std::string& editorPath, const std::string& workingFolder,
                              const std::vector<std::string>& arguments,
                              const std::function<void()>& arrange);

// The steps for `arrange` (a stream sent to a file, to a pipe nobody reads)
// are started_process.h's.
