#include "rules/shown_path.h"

#include <cstddef>
#include <cstdint>

namespace {

// How many bytes, from `at`, form one valid UTF-8 character; 0 if the byte
// there starts none (a stray continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF, or a sequence cut short).
std::size_t characterLength(const std::string& text, std::size_t at, std::uint32_t& code)
{
    const auto byte = [&](std::size_t index) {
        return static_cast<unsigned char>(text[at + index]);
    };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t smallest = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        smallest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t index = 1; index < length; ++index) {
        if ((byte(index) & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (byte(index) & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < smallest || surrogate || code > 0x10FFFF) return 0;
    return length;
}

// Characters that a terminal or a text view acts on instead of showing:
// C0 controls and DEL are taken separately, as single bytes.
bool actsOnTheText(std::uint32_t code)
{
    return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

void appendHexEscape(std::string& shown, unsigned char byte)
{
    constexpr const char* kDigits = "0123456789abcdef";
    shown += "\\x";
    shown += kDigits[byte >> 4];
    shown += kDigits[byte & 0x0Fu];
}

// How many bytes from `at` are shown escaped (one character's worth, or one
// stray byte); 0 if the text there is shown as it is.
std::size_t escapedLength(const std::string& text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x20 || lead == 0x7F) return 1;
    std::uint32_t code = 0;
    const std::size_t length = characterLength(text, at, code);
    if (length == 0) return 1;
    return actsOnTheText(code) ? length : 0;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether what is shown from `at` on begins as an escape does: it is
// escaped itself, or it reads like one (x and two hex digits).
bool showsAsAnEscape(const std::string& text, std::size_t at)
{
    if (at >= text.size()) return false;
    if (escapedLength(text, at) > 0) return true;
    return text[at] == 'x' && at + 2 < text.size() && isHexDigit(text[at + 1]) &&
           isHexDigit(text[at + 2]);
}

}  // namespace

void appendShownPath(std::string& shown, const std::string& path)
{
    std::size_t at = 0;
    while (at < path.size()) {
        if (path[at] == '\\') {
            // A run of backslashes is doubled only before what would read as
            // an escape, so that an odd count there always starts one.
            std::size_t run = 0;
            while (at + run < path.size() && path[at + run] == '\\') ++run;
            shown.append(showsAsAnEscape(path, at + run) ? 2 * run : run, '\\');
            at += run;
            continue;
        }
        const std::size_t escaped = escapedLength(path, at);
        if (escaped == 0) {
            std::uint32_t code = 0;
            const std::size_t length = characterLength(path, at, code);
            shown.append(path, at, length);
            at += length;
            continue;
        }
        for (std::size_t index = 0; index < escaped; ++index) {
            appendHexEscape(shown, static_cast<unsigned char>(path[at + index]));
        }
        at += escaped;
    }
}

std::string shownPath(const std::string& path)
{
    std::string shown;
    shown.reserve(path.size());
    appendShownPath(shown, path);
    return shown;
}
