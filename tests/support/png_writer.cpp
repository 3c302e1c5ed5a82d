/*
 * Builds a PNG in memory and writes it out. writePng() lays the pixels out as rows, storedZlib()
 * wraps them in a zlib stream with its Adler-32 sum, and chunk() frames each part with a length
 * and a CRC.
 */
#include "png_writer.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace {

std::uint32_t crc32(const std::string& bytes)
{
    // Built on the first call and then kept. Entry n is what eight single-bit steps make of the
    // byte n, so the loop below can take whole bytes.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const std::string& bytes)
{
    std::uint32_t a = 1, b = 0;
    for (const char byte : bytes) {
        // The cast keeps bytes from 0x80 up positive where char is signed. Taking the remainder
        // each time keeps both sums within 16 bits: "a" (97) gives a = 98, b = 98 and the result
        // 0x00620062.
        a = (a + static_cast<unsigned char>(byte)) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void appendBigEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

std::string chunk(const std::string& type, const std::string& data)
{
    std::string out;
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()), 4);
    out += type + data;
    // The CRC covers the type and the data but not the length.
    appendBigEndian(out, crc32(type + data), 4);
    return out;
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string storedZlib(const std::string& raw)
{
    std::string out = "\x78\x01";
    constexpr std::size_t kBlock = 65535;
    // `at == 0` lets empty input through once, as a stream needs a final block even with nothing
    // in it.
    for (std::size_t at = 0; at == 0 || at < raw.size(); at += kBlock) {
        const std::size_t length = std::min(kBlock, raw.size() - at);
        // 1 marks the last block: 65536 bytes make a block of 65535 marked 0 and one of 1 byte
        // marked 1.
        out += static_cast<char>(at + length >= raw.size() ? 1 : 0);
        // Deflate wants the low byte first, so the bytes are swapped beforehand: 0x0102 becomes
        // 0x0201 and is written as 02 01. Its complement follows in the same order.
        appendBigEndian(out, static_cast<std::uint32_t>(length & 0xFF) << 8 | (length >> 8), 2);
        const std::size_t inverted = ~length & 0xFFFF;
        appendBigEndian(out, static_cast<std::uint32_t>(inverted & 0xFF) << 8 | (inverted >> 8), 2);
        out += raw.substr(at, length);
    }
    appendBigEndian(out, adler32(raw), 4);
    return out;
}

}  // namespace

bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& pixels)
{
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width), 4);
    appendBigEndian(header, static_cast<std::uint32_t>(height), 4);
    // The length 5 is needed, as the text would otherwise end at its first zero byte.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < width; ++x) {
            // The high byte goes first, so 0xRRGGBBAA comes out in the order R, G, B, A.
            appendBigEndian(raw, pixels[static_cast<std::size_t>(y * width + x)], 4);
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "\x89PNG\r\n\x1A\n"
        << chunk("IHDR", header) << chunk("IDAT", storedZlib(raw)) << chunk("IEND", "");
    return out.good();
}
