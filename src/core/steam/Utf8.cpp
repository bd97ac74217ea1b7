/*
 * Makes valid UTF-8 of any bytes by decoding each sequence to a code point and encoding that
 * again. lead tells what a first byte promises, decodeUtf8 gathers the following bytes within
 * those limits, and append writes the character. Bad input is no error but yields replacement
 * characters. No state is kept, so a sequence split over two calls is not joined.
 */
#include "core/steam/Utf8.h"

#include <cstdint>

namespace korv {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

void append(std::string& out, std::uint32_t codePoint)
{
    // U+2588 takes the three-byte form E2 96 88. Nothing is checked here: the ranges in lead
    // already keep out surrogates and values that are too large.
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// A lead byte: how many continuation bytes follow, the bits it carries, and
// the range its first continuation byte must lie in (which rules out
// overlong forms, surrogates and values above U+10FFFF).
struct Lead {
    int continuations = -1;  // -1: not a lead byte
    std::uint32_t bits = 0;
    unsigned char lowest = 0x80;
    unsigned char highest = 0xBF;
};

Lead lead(unsigned char byte)
{
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (byte >= 0xC2 && byte <= 0xDF)
        return {1, byte & 0x1Fu};
    // After E0 a byte below A0 would give a value under 0x800, which fits in two bytes; after ED
    // one above 9F would give a surrogate.
    if (byte >= 0xE0 && byte <= 0xEF)
        return {2, byte & 0x0Fu, static_cast<unsigned char>(byte == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(byte == 0xED ? 0x9F : 0xBF)};
    // After F0 a byte below 90 would give a value under 0x10000, and after F4 one above 8F would
    // exceed U+10FFFF.
    if (byte >= 0xF0 && byte <= 0xF4)
        return {3, byte & 0x07u, static_cast<unsigned char>(byte == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(byte == 0xF4 ? 0x8F : 0xBF)};
    return {};
}

}  // namespace

std::string decodeUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        // char may be signed, and bytes from 0x80 up would then be negative and pass as ASCII
        // below.
        auto byte = static_cast<unsigned char>(bytes[i++]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            continue;
        }
        Lead first = lead(byte);
        if (first.continuations < 0) {
            out += replacement;
            continue;
        }
        std::uint32_t codePoint = first.bits;
        int read = 0;
        while (read < first.continuations && i < bytes.size()) {
            auto next = static_cast<unsigned char>(bytes[i]);
            // Only the first continuation byte has the narrower range; later ones may be anything
            // from 80 to BF.
            unsigned char lowest = read == 0 ? first.lowest : 0x80;
            unsigned char highest = read == 0 ? first.highest : 0xBF;
            if (next < lowest || next > highest)
                break;  // the byte starts afresh after the replacement
            codePoint = (codePoint << 6) | (next & 0x3Fu);
            ++read;
            ++i;
        }
        // Input that ends early lands in the else branch too: a final E2 96 gives one replacement,
        // and E2 41 gives one followed by "A".
        if (read == first.continuations)
            append(out, codePoint);
        else
            out += replacement;
    }
    return out;
}

}  // namespace korv
