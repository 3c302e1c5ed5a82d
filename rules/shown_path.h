// A path as the editor's messages show it (standard error, the console, a
// message box): a file name is anyone's choice, and its bytes must never
// reach a terminal as commands (a title set, the screen cleared, a second
// line forged).
#pragma once

#include <cstddef>
#include <string>

// The path with every byte that could act on a terminal written out:
//   line feed, carriage return, tab, escape  ->  \n  \r  \t  \e
//   any other C0 control byte, DEL            ->  \xHH (two lower-case hex digits)
//   a C1 control (U+0080..U+009F), a line or paragraph separator
//   (U+2028, U+2029) or a bidirectional override or isolate
//   (U+202A..U+202E, U+2066..U+2069), and every byte that is not part
//   of valid UTF-8                            ->  \xHH for each of its bytes
// Other valid UTF-8 stays as it is ("Niveau é.lvl" reads normally). A
// backslash is doubled only where it would otherwise read as the start
// of one of these escapes: before another backslash, before n, r, t, e or
// x, or before a byte that is escaped; so "C:\levels\a.lvl" shows as it
// is, and "C:\new" as "C:\\new".
std::string shownPath(const std::string& path);

// The same, appended to `shown`: where its room was set aside, nothing is
// allocated (a message made when memory has run out).
void appendShownPath(std::string& shown, const std::string& path);

// The most bytes a shown path takes for each byte of the path.
constexpr std::size_t kShownBytesPerByte = 4;
