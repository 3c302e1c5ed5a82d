// The lines the editor itself wrote to its standard error. The editor shares
// that stream with the libraries it loads: the toolkit behind a message box
// writes there whenever it likes (GTK's warnings, Fontconfig's errors while
// the system's font cache is stale), so a test that compares the whole
// stream fails on a machine's state, not on the editor. Every message the
// editor writes opens with one of its own openings below; a test keeps those
// lines and leaves the rest to the libraries.
#pragma once

#include <string>
#include <vector>

// How each of the editor's messages to standard error begins.
inline const char* const kEditorMessageOpenings[] = {
    "Failed to ",        "The ",        "Unsaved work on ", "Opened the unsaved work on ",
    "Its last changes ", "An earlier ",
};

inline bool isEditorLine(const std::string& line)
{
    for (const char* opening : kEditorMessageOpenings) {
        if (line.rfind(opening, 0) == 0) return true;
    }
    return false;
}

// The editor's lines of a log, in order, each with its line end as written
// (a Windows editor's "\r\n"; none after a last line left unended).
inline std::vector<std::string> editorLines(const std::string& log)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < log.size()) {
        const std::size_t end = log.find('\n', start);
        const std::size_t next = end == std::string::npos ? log.size() : end + 1;
        std::string line = log.substr(start, next - start);
        if (isEditorLine(line)) lines.push_back(line);
        start = next;
    }
    return lines;
}
