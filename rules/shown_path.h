// A path as the editor's messages show it (standard error, the console, a
// message box): a file name is anyone's choice, and its bytes must never
// reach a terminal as commands (a title set, the screen cleared, a second
// line forged).
#pragma once

#include <cstddef>
#include <string>

// The path with every byte that could act on a terminal written out as
// \xHH (two lower-case hex digits): the C0 control bytes (line feed, escape
// and the rest) and DEL; and, for each of their UTF-8 bytes, the C1
// controls (U+0080..U+009F), the line and paragraph separators (U+2028,
// U+2029), the bidirectional overrides and isolates (U+202A..U+202E,
// U+2066..U+2069), and every byte that is not part of valid UTF-8. Other
// valid UTF-8 stays as it is ("Niveau é.lvl" reads normally), and so do
// backslashes, Windows' folder separators, except where what follows them
// would read as an escape (x and two hex digits, or an escaped byte): there
// a run of backslashes is doubled, so that an odd run always starts an
// escape. "C:\users\root" and "\\server\share" show as they are,
// "C:\x1b" as "C:\\x1b".
std::string shownPath(const std::string& path);

// The same, appended to `shown`: where its room was set aside, nothing is
// allocated (a message made when memory has run out).
void appendShownPath(std::string& shown, const std::string& path);

// The most bytes a shown path takes for each byte of the path.
constexpr std::size_t kShownBytesPerByte = 4;
