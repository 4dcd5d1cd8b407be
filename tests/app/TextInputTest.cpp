// Numbers and text from the command line and replay files, as the program reads and shows them.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "app/NumberText.h"
#include "engine/device/TerminalText.h"

namespace {

TEST(NumberText, WholeNumbersAreDecimalDigitsWithinTheRangeAndNothingElse) {
  struct Case {
    const char* text;
    // Zero is a valid result, so a refusal needs a value of its own.
    std::optional<std::int64_t> value;
  };
  // With the range -10 to 1000, 1000 is taken and 1001 refused, so the upper bound is inclusive.
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"-7", -7},
      {"1000", 1000},
      {"1001", std::nullopt},
      {"", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"5.0", std::nullopt},
      {"9223372036854775807", std::nullopt},
      {"99999999999999999999", std::nullopt},  // beyond 64 bits: refused, not clamped
  };
  for (const Case& c : cases) EXPECT_EQ(app::ParseWhole(c.text, -10, 1000), c.value) << "'" << c.text << "'";
  // The same digits were refused above; taken here, they show that the range was the reason and
  // not the size of the type.
  EXPECT_EQ(app::ParseWhole("9223372036854775807", 0, std::numeric_limits<std::int64_t>::max()),
            std::numeric_limits<std::int64_t>::max());
}

TEST(NumberText, FiniteNumbersRefuseNanInfinityAndOverflow) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // 1e300 fits a double and fails only on the range, while 1e400 is past the largest double. NaN
  // compares false with both bounds, so a plain "too small or too large" test would let it
  // through. "1,5" is refused whole, not read as 1.
  const Case cases[] = {
      {"0", 0.0},
      {"2.5", 2.5},
      {".5", 0.5},
      {"-1e2", -100.0},
      {"1e300", std::nullopt},
      {"nan", std::nullopt},
      {"-nan", std::nullopt},
      {"inf", std::nullopt},
      {"infinity", std::nullopt},
      {"1e400", std::nullopt},
      {"+1", std::nullopt},
      {"1,5", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(app::ParseFinite(c.text, -1000.0, 1000.0), c.value) << "'" << c.text << "'";
}

TEST(TerminalText, ControlsAndBrokenBytesAreEscapedAndLettersKept) {
  struct Case {
    // A std::string, since one row holds a zero byte that would end a C string early.
    std::string text;
    const char* shown;
  };
  // A refused sequence is escaped byte by byte, so the three bytes of the override become three
  // escapes. Tabs and line ends are escaped too, which keeps the shown text on one line.
  const Case cases[] = {
      {"plain text", "plain text"},
      {"\x1b[31mred\x07", "\\x1B[31mred\\x07"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
      {"T\xC3\xB6lvane \xF0\x9F\x98\x80", "T\xC3\xB6lvane \xF0\x9F\x98\x80"},  // letters and emoji stay
      {"\xC2\x9B"
       "2J",
       "\\xC2\\x9B2J"},                     // a C1 control in UTF-8
      {"\xFF\xC3", "\\xFF\\xC3"},           // not UTF-8
      {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},  // overlong
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"\x7f", "\\x7F"},
      {"abc\xE2\x80\xAEgnp.exe", "abc\\xE2\\x80\\xAEgnp.exe"},  // a right-to-left override
      {"a\xE2\x81\xA6!", "a\\xE2\\x81\\xA6!"},                  // a left-to-right isolate
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Printable(c.text), c.shown);
  EXPECT_EQ(engine::Printable(std::string(100, 'a'), 5), "aaaaa...");
  // The limit counts what is read, not what is written: two control bytes fill a limit of 2 though
  // they print as eight characters.
  EXPECT_EQ(engine::Printable(std::string(3, '\x01'), 2), "\\x01\\x01...");
}

}  // namespace
