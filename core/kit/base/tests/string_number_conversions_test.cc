/*
 * Checks text-to-number, number-to-text and hex conversions against literal inputs and exact
 * results. A failed decimal parse still writes its output, so the tables compare the value as well
 * as the return flag: integers clamp on overflow or keep the parsed prefix, while an overflowing
 * double yields 0. The signed integer cases run through narrow and wide strings alike. One test
 * formats a double and parses it again to show that no precision is lost.
 */
#include "base/string_number_conversions.h"

#include <stdint.h>
#include <string.h>

#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(StringNumberConversionsTest, StringToInt) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    const char* input;
    int output;
    bool success;
  } cases[] = {
      {"0", 0, true},
      {"42", 42, true},
      {"-2147483648", kMin, true},
      {"2147483647", kMax, true},
      {"+7", 7, true},
      {"2147483648", kMax, false},  // overflow clamps
      {"-2147483649", kMin, false},
      {"99999999999999999999", kMax, false},
      {"42abc", 42, false},  // trailing junk keeps the prefix
      {" 42", 42, false},    // leading white space
      {"42 ", 42, false},
      {"", 0, false},
      {"-", 0, false},
      {"abc", 0, false},
      {"--1", 0, false},
      {"0x10", 0, false},
  };
  for (const Case& c : cases) {
    // 12345 is no case's expected value, so a conversion that left the output untouched would fail
    // the comparison. The reset before the wide call keeps the narrow result from passing for the
    // wide one.
    int output = 12345;
    EXPECT_EQ(c.success, StringToInt(c.input, &output)) << c.input;
    EXPECT_EQ(c.output, output) << c.input;
    // Widening copies char by char, which is right only because the inputs are ASCII.
    string16 wide(c.input, c.input + strlen(c.input));
    output = 12345;
    EXPECT_EQ(c.success, StringToInt(wide, &output)) << c.input;
    EXPECT_EQ(c.output, output) << c.input;
  }
}

TEST(StringNumberConversionsTest, UnsignedAnd64Bit) {
  unsigned u = 1;
  EXPECT_FALSE(StringToUint("-1", &u));
  // A negative number clamps to the unsigned minimum: the 1 stored beforehand becomes 0.
  EXPECT_EQ(0u, u);
  EXPECT_TRUE(StringToUint("4294967295", &u));
  EXPECT_EQ(4294967295u, u);
  EXPECT_FALSE(StringToUint("4294967296", &u));
  EXPECT_EQ(4294967295u, u);

  int64_t i64 = 0;
  EXPECT_TRUE(StringToInt64("-9223372036854775808", &i64));
  EXPECT_EQ(std::numeric_limits<int64_t>::min(), i64);
  EXPECT_FALSE(StringToInt64("9223372036854775808", &i64));
  EXPECT_EQ(std::numeric_limits<int64_t>::max(), i64);
  uint64_t u64 = 0;
  EXPECT_TRUE(StringToUint64("18446744073709551615", &u64));
  EXPECT_EQ(std::numeric_limits<uint64_t>::max(), u64);
  size_t sz = 0;
  EXPECT_TRUE(StringToSizeT("123", &sz));
  EXPECT_EQ(123u, sz);
}

TEST(StringNumberConversionsTest, StringToDouble) {
  struct Case {
    const char* input;
    double output;
    bool success;
  } cases[] = {
      {"0", 0, true},       {"1.5", 1.5, true}, {"-2.5e3", -2500, true},
      {"+3", 3, true},      {".5", 0.5, true},  {"1e999", 0, false},
      {"1.5x", 1.5, false}, {" 1.5", 0, false}, {"", 0, false},
      {"nan", 0, false},    {"inf", 0, false},
  };
  for (const Case& c : cases) {
    // 42 appears in no row, so even the rows expecting 0 prove that the output was written.
    double output = 42;
    EXPECT_EQ(c.success, StringToDouble(c.input, &output)) << c.input;
    EXPECT_DOUBLE_EQ(c.output, output) << c.input;
  }
}

TEST(StringNumberConversionsTest, NumberToString) {
  EXPECT_EQ("-2147483648", NumberToString(std::numeric_limits<int>::min()));
  EXPECT_EQ("18446744073709551615",
            NumberToString(std::numeric_limits<unsigned long long>::max()));
  EXPECT_EQ("0.1", NumberToString(0.1));
  EXPECT_EQ("1e+100", NumberToString(1e100));
  EXPECT_EQ("3", NumberToString(3.0));
  EXPECT_EQ(u"-12", NumberToString16(-12));
  // Doubles read back exactly.
  double value = 0.1 + 0.2;
  double back = 0;
  // The sum is 0.30000000000000004, not 0.3, so a formatter that stopped at 15 significant digits
  // would read back a different double.
  ASSERT_TRUE(StringToDouble(NumberToString(value), &back));
  EXPECT_EQ(value, back);
}

TEST(StringNumberConversionsTest, Hex) {
  const uint8_t bytes[] = {0x01, 0xAB, 0xFF, 0x00};
  EXPECT_EQ("01ABFF00", HexEncode(bytes, sizeof(bytes)));
  EXPECT_EQ("", HexEncode(nullptr, 0));

  std::vector<uint8_t> out;
  EXPECT_TRUE(HexStringToBytes("01abFF00", &out));
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), out);
  EXPECT_FALSE(HexStringToBytes("abc", &out));  // odd length
  EXPECT_FALSE(HexStringToBytes("zz", &out));
  EXPECT_FALSE(HexStringToBytes("0x01", &out));

  int i = 0;
  EXPECT_TRUE(HexStringToInt("0x1f", &i));
  EXPECT_EQ(31, i);
  EXPECT_TRUE(HexStringToInt("7fffffff", &i));
  EXPECT_EQ(0x7fffffff, i);
  // 0x80000000 is one above the int maximum, so it fails instead of wrapping to a negative value.
  EXPECT_FALSE(HexStringToInt("80000000", &i));
  EXPECT_FALSE(HexStringToInt("1g", &i));
  // As in decimal parsing, the prefix before the bad digit survives: "1g" stores 1.
  EXPECT_EQ(1, i);
  uint32_t u = 0;
  EXPECT_TRUE(HexStringToUInt("FFFFFFFF", &u));
  EXPECT_EQ(0xFFFFFFFFu, u);
  uint64_t u64 = 0;
  EXPECT_TRUE(HexStringToUInt64("0xFFFFFFFFFFFFFFFF", &u64));
  EXPECT_EQ(std::numeric_limits<uint64_t>::max(), u64);
}

}  // namespace
}  // namespace base
