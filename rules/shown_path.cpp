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

// The byte's own short escape letter, or 0 where it has none.
char escapeLetter(unsigned char byte)
{
    switch (byte) {
    case '\n': return 'n';
    case '\r': return 'r';
    case '\t': return 't';
    case 0x1B: return 'e';
    default: return 0;
    }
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

// A backslash reads as the start of an escape where the next thing shown
// begins with one of the escapes' letters or is itself escaped.
bool backslashNeedsDoubling(const std::string& text, std::size_t at)
{
    if (at + 1 >= text.size()) return false;
    switch (text[at + 1]) {
    case '\\':
    case 'n':
    case 'r':
    case 't':
    case 'e':
    case 'x': return true;
    default: return escapedLength(text, at + 1) > 0;
    }
}

}  // namespace

void appendShownPath(std::string& shown, const std::string& path)
{
    std::size_t at = 0;
    while (at < path.size()) {
        const auto byte = static_cast<unsigned char>(path[at]);
        if (byte == '\\') {
            shown += backslashNeedsDoubling(path, at) ? "\\\\" : "\\";
            ++at;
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
        const char letter = escapeLetter(byte);
        if (escaped == 1 && letter != 0) {
            shown += '\\';
            shown += letter;
        } else {
            for (std::size_t index = 0; index < escaped; ++index) {
                appendHexEscape(shown, static_cast<unsigned char>(path[at + index]));
            }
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
