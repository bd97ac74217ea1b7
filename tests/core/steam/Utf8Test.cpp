#include <gtest/gtest.h>

#include "core/steam/Utf8.h"

namespace korv {
namespace {

struct Utf8Case {
    std::string bytes;
    std::string expected;
};

const std::string fffd = "\uFFFD";

TEST(DecodeUtf8, replacesEachInvalidSequence)
{
    for (const Utf8Case& c : std::vector<Utf8Case>{
             {"plain ascii", "plain ascii"},
             {"\u00E9\u2588\U0001F600", "\u00E9\u2588\U0001F600"},
             {"a\xFF"
              "b",
              "a" + fffd + "b"},
             {"\xC0\xAF", fffd + fffd},                        // overlong lead bytes are never valid
             {"\xE0\x80\x80", fffd + fffd + fffd},             // overlong three-byte form
             {"\xED\xA0\x80", fffd + fffd + fffd},             // a surrogate
             {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
             {"\xE2\x96"
              "B",
              fffd + "B"},                               // a truncated sequence is one replacement
             {"\xF0\x9F\x98", fffd},                     // truncated at the end
             {"\x80\x80", fffd + fffd},                  // lone continuation bytes
             {"\xE2\x96\xE2\x96\x88", fffd + "\u2588"},  // the interrupting lead starts afresh
             {std::string("\0x", 2), std::string("\0x", 2)},
         })
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << testing::PrintToString(c.bytes);
}

}  // namespace
}  // namespace korv
