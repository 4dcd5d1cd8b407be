/*
 * Checks conversion between UTF-8 and UTF-16 both ways, including how malformed input is replaced.
 * Decoding is driven by a table of named byte sequences, while encoding uses direct comparisons
 * and one long round trip. Neither direction is expected to fail: bad input turns into U+FFFD.
 */
#include "engine/crypto/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DecodeCase {
  // Becomes the test's name through the lambda at the end of the table, so it must be unique and
  // hold only letters, digits or underscores.
  const char* name;
  // Built from a plain literal, so a zero byte would cut the input short.
  std::string bytes;
  std::u16string text;
};

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, ReplacesEachMaximalSubpart) { EXPECT_EQ(engine::Utf8::ToUtf16(GetParam().bytes), GetParam().text); }

// One replacement character. The number of R in an expected text is the number of separate
// malformed pieces.
const std::u16string R = u"\uFFFD";

// A sequence cut short counts as one piece: E2 82 gives one R. A byte that cannot follow its lead
// ends the piece at once: after E0 the next byte must be at least A0, so E0 80 80 gives three.
// Literals such as "\xC3" "A" are split because a hex escape takes in every hex digit that
// follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    testing::Values(DecodeCase{"Ascii", "Az09{}", u"Az09{}"}, DecodeCase{"TwoBytes", "\xC3\xA9", u"\u00E9"},
                    DecodeCase{"ThreeBytes", "\xE2\x82\xAC", u"\u20AC"},
                    DecodeCase{"FourBytesCountTwoUnits", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
                    DecodeCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
                    DecodeCase{"NonCharacterIsStillACharacter", "\xEF\xBF\xBF", u"\uFFFF"},
                    DecodeCase{"OverlongTwoBytes", "\xC0\x80", R + R}, DecodeCase{"OverlongC1", "\xC1\xBF", R + R},
                    DecodeCase{"OverlongThreeBytes", "\xE0\x80\x80", R + R + R},
                    DecodeCase{"OverlongThreeBytesHigh", "\xE0\x9F\xBF", R + R + R},
                    DecodeCase{"OverlongFourBytes", "\xF0\x80\x80\x80", R + R + R + R},
                    DecodeCase{"HighSurrogate", "\xED\xA0\x80", R + R + R},
                    DecodeCase{"LowSurrogate", "\xED\xBF\xBF", R + R + R},
                    DecodeCase{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", R + R + R + R},
                    DecodeCase{"NeverALead", "\xF5\x80", R + R}, DecodeCase{"ByteFF", "\xFF", R},
                    DecodeCase{"LoneTrails", "\x80\xBF", R + R}, DecodeCase{"TruncatedTwoAtEnd", "\xC3", R},
                    DecodeCase{"TruncatedTwoThenAscii",
                               "\xC3"
                               "A",
                               R + u"A"},
                    DecodeCase{"TruncatedThreeAtEnd", "\xE2\x82", R},
                    DecodeCase{"TruncatedThreeThenAscii",
                               "\xE2\x82"
                               "A",
                               R + u"A"},
                    DecodeCase{"TruncatedFourAtEnd", "\xF0\x9F\x98", R},
                    DecodeCase{"TruncatedFourThenLead", "\xF0\x9F\x98\xC3\xA9", R + u"\u00E9"},
                    // The worked example of U+FFFD substitution in chapter 3 of the Unicode standard.
                    DecodeCase{"UnicodeExample", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
                               u"a" + R + R + R + u"b" + R + u"c" + R + R + u"d"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(Utf8Encode, WritesCharactersAndReplacesLoneSurrogates) {
  EXPECT_EQ(engine::Utf8::FromUtf16(u"A\u00E9\u20AC\xD83D\xDE00"), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(engine::Utf8::FromUtf16(std::u16string(1, 0xD800)), "\xEF\xBF\xBD");
  EXPECT_EQ(engine::Utf8::FromUtf16(std::u16string(1, 0xDC00) + u"A"),
            "\xEF\xBF\xBD"
            "A");
  EXPECT_EQ(engine::Utf8::FromUtf16(std::u16string{0xD800, u'A'}),
            "\xEF\xBF\xBD"
            "A");
  // A low surrogate before a high one is no pair, so each is replaced by itself.
  EXPECT_EQ(engine::Utf8::FromUtf16(std::u16string{0xDC00, 0xD800}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8Encode, RoundTripsEveryBmpCharacterAndSomeAbove) {
  std::u16string text;
  // Surrogates are skipped because alone they would come back as U+FFFD.
  for (char32_t c = 1; c < 0x10000; ++c)
    if (c < 0xD800 || c > 0xDFFF) text.push_back(static_cast<char16_t>(c));
  // Adds U+10000, U+10FFFF and U+1F600 as pairs: the first and last code points above the BMP and
  // one between.
  text += u"\xD800\xDC00\xDBFF\xDFFF\xD83D\xDE00";
  EXPECT_EQ(engine::Utf8::ToUtf16(engine::Utf8::FromUtf16(text)), text);
}

}  // namespace
