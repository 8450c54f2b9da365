// The text item: edits tested against the text around them, its drawing
// attributes and its text block, with UTF-16 text travelling as UTF-8.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"
#include "meeting/whiteboard/common/wb_item_text.h"

namespace wb {
namespace {

using test::BlockOf;
using test::FromHex;
using test::RecordOf;
using test::ToHex;

// Nearly every test starts from TextOf, changes the item through ApplyTextEdit or SetDrawConfig,
// and checks both the returned code and the state left behind, since a refused call must change
// nothing. The wire tests turn an item into record bytes with RecordOf and, for the round trip,
// read them back into a fresh item with Parse. Lengths and positions inside the item count UTF-16
// units, while the text length in a record counts UTF-8 bytes.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Fills the item through a set edit and drops its result, so the other tests lean on the "set"
// rows below. Only op and newText are given, because a set ignores the remaining fields.
WBItemText TextOf(const base::string16& text) {
  WBItemText item;
  WBTextEdit set;
  set.op = kTextSet;
  set.newText = text;
  item.ApplyTextEdit(set);
  return item;
}

// An edit as a table of cases spells it, its text a literal: a table of
// edits that own strings trips GCC's uninitialised-use analysis.
struct EditLiteral {
  int32_t op;
  int32_t position;
  // One past the last unit removed: deleting 1 to 3 from "abcd" takes "bc" and leaves "ad".
  // Inserts remove nothing and leave it 0.
  int32_t end;
  // Length of the whole text after the edit, not of newText: "XY" inserted into "abc" gives 5.
  int32_t newLength;
  // The units just outside the edited range, at position - 1 and at end (for an insert, at
  // position). 0 stands for no neighbour, at either edge of the text.
  uint16_t charBefore;
  uint16_t charAfter;
  const char16_t* newText;
};

// A field added to WBTextEdit must be added here and to EditLiteral, or the rows would run with
// its default.
WBTextEdit EditOf(const EditLiteral& literal) {
  WBTextEdit edit;
  edit.op = literal.op;
  edit.position = literal.position;
  edit.end = literal.end;
  edit.newLength = literal.newLength;
  edit.charBefore = literal.charBefore;
  edit.charAfter = literal.charAfter;
  edit.newText = literal.newText;
  return edit;
}

// Most refused rows break a single condition and keep the rest consistent, so that one check has
// to catch them. "delete beyond the text" claims length 3 - 3 = 0 with matching neighbours,
// leaving only the range at fault. "replace with nothing" adds up as well, 3 - 1 = 2, but is
// refused because its text is empty. The kMin and kMax rows use ranges whose plain 32-bit
// arithmetic could overflow.
TEST(WBItemTextTest, EditsApplyOnlyOverTheTextTheyWereMadeOn) {
  struct Case {
    const char* name;
    const char16_t* text;
    EditLiteral edit;
    // 0 when the edit was applied, -1 when it was refused.
    int result;
    const char16_t* want;
  } const kCases[] = {
      {"insert", u"abc", {kTextInsert, 1, 0, 4, u'a', u'b', u"X"}, 0, u"aXbc"},
      {"insert, wrong unit after",
       u"abc",
       {kTextInsert, 1, 0, 4, u'a', u'c', u"X"},
       -1,
       u"abc"},
      {"insert, wrong unit before",
       u"abc",
       {kTextInsert, 1, 0, 4, u'b', u'b', u"X"},
       -1,
       u"abc"},
      {"insert at the end",
       u"abc",
       {kTextInsert, 3, 0, 5, u'c', 0, u"XY"},
       0,
       u"abcXY"},
      {"insert into empty", u"", {kTextInsert, 0, 0, 2, 0, 0, u"hi"}, 0, u"hi"},
      {"insert nothing",
       u"abc",
       {kTextInsert, 1, 0, 3, u'a', u'b', u""},
       -1,
       u"abc"},
      {"insert, wrong length",
       u"abc",
       {kTextInsert, 1, 0, 5, u'a', u'b', u"X"},
       -1,
       u"abc"},
      {"insert past the end",
       u"abc",
       {kTextInsert, 4, 0, 4, 0, 0, u"X"},
       -1,
       u"abc"},
      {"insert before the start",
       u"abc",
       {kTextInsert, -1, 0, 4, 0, u'a', u"X"},
       -1,
       u"abc"},
      {"delete to the end",
       u"abc",
       {kTextDelete, 1, 3, 1, u'a', 0, u""},
       0,
       u"a"},
      {"delete in the middle",
       u"abcd",
       {kTextDelete, 1, 3, 2, u'a', u'd', u""},
       0,
       u"ad"},
      {"delete beyond the text",
       u"abc",
       {kTextDelete, 1, 4, 0, u'a', 0, u""},
       -1,
       u"abc"},
      {"delete nothing",
       u"abc",
       {kTextDelete, 1, 1, 3, u'a', u'b', u""},
       -1,
       u"abc"},
      {"delete, wrong unit after",
       u"abcd",
       {kTextDelete, 1, 3, 2, u'a', u'c', u""},
       -1,
       u"abcd"},
      {"delete, wrong unit before",
       u"abcd",
       {kTextDelete, 1, 3, 2, 0, u'd', u""},
       -1,
       u"abcd"},
      {"delete, wrong length",
       u"abcd",
       {kTextDelete, 1, 3, 1, u'a', u'd', u""},
       -1,
       u"abcd"},
      {"delete, extreme range",
       u"abc",
       {kTextDelete, kMin, kMax, 3, 0, 0, u""},
       -1,
       u"abc"},
      {"replace", u"abc", {kTextReplace, 0, 1, 4, 0, u'b', u"ZZ"}, 0, u"ZZbc"},
      {"replace on empty", u"", {kTextReplace, 0, 0, 1, 0, 0, u"Z"}, -1, u""},
      {"replace, wrong unit after",
       u"abc",
       {kTextReplace, 0, 1, 3, 0, u'c', u"Z"},
       -1,
       u"abc"},
      {"replace with nothing",
       u"abc",
       {kTextReplace, 0, 1, 2, 0, u'b', u""},
       -1,
       u"abc"},
      {"replace, extreme end",
       u"abc",
       {kTextReplace, 0, kMax, kMin + 4, 0, 0, u"Z"},
       -1,
       u"abc"},
      {"set", u"abc", {kTextSet, 9, 9, 9, 9, 9, u"new"}, 0, u"new"},
      {"set empty", u"abc", {kTextSet, 0, 0, 0, 0, 0, u""}, 0, u""},
      {"unknown op", u"abc", {7, 0, 1, 3, 0, u'b', u"x"}, -1, u"abc"},
      // Surrogate pairs are two units; neighbours compare single units.
      {"delete a pair",
       u"a\U0001F600b",
       {kTextDelete, 1, 3, 2, u'a', u'b', u""},
       0,
       u"ab"},
      {"insert after a pair",
       u"a\U0001F600b",
       {kTextInsert, 3, 0, 5, 0xDE00, u'b', u"X"},
       0,
       u"a\U0001F600Xb"},
      {"insert, half a pair wrong",
       u"a\U0001F600b",
       {kTextInsert, 3, 0, 5, 0xD83D, u'b', u"X"},
       -1,
       u"a\U0001F600b"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WBItemText item = TextOf(c.text);
    EXPECT_EQ(c.result, item.ApplyTextEdit(EditOf(c.edit)));
    // Compared for refused edits too, where want equals the starting text, so a half-applied edit
    // fails here.
    EXPECT_EQ(base::string16(c.want), item.GetText());
  }
}

TEST(WBItemTextTest, TextEditReproducesTheWholeText) {
  WBTextEdit empty = WBItemText().GetTextEdit();
  EXPECT_EQ(kTextSet, empty.op);
  // In a set made from the text, end is the index of the last unit, length - 1: 2 for "abc" and -1
  // for empty text. Deletes and replaces count it as one past the last.
  EXPECT_EQ(-1, empty.end);
  EXPECT_EQ(0, empty.newLength);
  WBTextEdit abc = TextOf(u"abc").GetTextEdit();
  EXPECT_EQ((WBTextEdit{kTextSet, 0, 2, 3, 0, 0, u"abc"}), abc);
  WBItemText copy;
  EXPECT_EQ(0, copy.ApplyTextEdit(abc));
  EXPECT_EQ(u"abc", copy.GetText());
}

// Each field of the config differs from the item's default, so a value that lands in the wrong
// place or slips past the mask shows up.
TEST(WBItemTextTest, DrawConfigMapsOntoTextAndBackground) {
  WBItemDrawConfig config;
  config.penColor = 0x10;
  config.brushColor = 0x20;
  config.brushStyle = 4;
  config.penWidth = 9.0f;
  config.penStyle = 5;
  config.arrowType = 2;
  config.font.family = "Serif";
  config.font.weight = 50;
  struct Case {
    // Bits 0x01, 0x08, 0x10 and 0x40 reach the text colour, background, style and font. A mask
    // holding only the other three returns -1, but 0x7F returns 0: unsupported bits are ignored
    // once a supported one is present.
    uint32_t mask;
    int result;
    int32_t text_color, background, style;
    std::string family;
  } const kCases[] = {
      {0x01, 0, 0x10, 0, 1, ""},
      {0x08, 0, 0, 0x20, 1, ""},
      {0x10, 0, 0, 0, 4, ""},
      {0x40, 0, 0, 0, 1, "Serif"},
      {0x02 | 0x04 | 0x20, -1, 0, 0, 1, ""},
      {0x7F, 0, 0x10, 0x20, 4, "Serif"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mask);
    WBItemText item;
    EXPECT_EQ(c.result, item.SetDrawConfig(c.mask, config));
    const WBItemDrawConfig got = item.GetDrawConfig();
    EXPECT_EQ(c.text_color, got.penColor);
    EXPECT_EQ(c.text_color, item.GetPenColor());
    EXPECT_EQ(c.background, got.brushColor);
    EXPECT_EQ(c.style, item.GetBrushStyle());
    EXPECT_EQ(c.family, item.GetFont().family);
    // Pen width, pen style and arrow type stay 0 even under 0x7F, although the config sets them.
    EXPECT_EQ(0.0f, got.penWidth);
    EXPECT_EQ(0, item.GetPenStyle());
    EXPECT_EQ(0, item.GetArrowType());
  }
}

TEST(WBItemTextTest, TextBlockOrderAndEncoding) {
  WBItemText item = TextOf(u"a\u00e9");
  WBItemDrawConfig config;
  config.penColor = 0x01020304;
  config.brushColor = 0x05060708;
  config.brushStyle = 2;
  config.font = {700, 1.5f, 1, 0, 0, 1, "F"};  // bold, strike-out
  // 0x59 is 0x40 + 0x10 + 0x08 + 0x01, exactly the four parts a text item accepts.
  item.SetDrawConfig(0x59, config);
  const std::vector<uint8_t> bytes = RecordOf(item);
  // The first 40 bytes come before the text block and are skipped, so a change in their size
  // shifts this comparison. Numbers are big-endian: 700 is 000002BC and 1.5f is 3FC00000. The two
  // flags set are first and last in the initialiser but first and third here, so the block does
  // not follow the struct's order. The final 03 counts the UTF-8 bytes 61 C3 A9, not the two
  // units.
  EXPECT_EQ(
      "01020304"
      "05060708"
      "00000002"
      "0146"
      "000002BC"
      "3FC00000"
      "01"
      "00"
      "01"
      "00"
      "0361C3A9",
      ToHex(std::vector<uint8_t>(bytes.begin() + 40, bytes.end())));
}

TEST(WBItemTextTest, TextTravelsAsUtf8) {
  struct Case {
    const char* name;
    std::u16string text;
    // Length byte and then the text: a lone surrogate becomes the three bytes EFBFBD, so with "x"
    // the length is 4.
    std::string utf8_hex;
    std::u16string back;
  } const kCases[] = {
      {"pair", u"\U0001F600", "04F09F9880", u"\U0001F600"},
      {"unpaired high surrogate", std::u16string(1, char16_t(0xD800)) + u"x",
       "04EFBFBD78", u"\uFFFDx"},
      {"unpaired low surrogate", std::u16string(1, char16_t(0xDC00)),
       "03EFBFBD", u"\uFFFD"},
      {"empty", u"", "00", u""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = RecordOf(TextOf(c.text));
    const std::string hex = ToHex(bytes);
    // The text closes the record, so comparing the tail is enough.
    EXPECT_EQ(c.utf8_hex, hex.substr(hex.size() - c.utf8_hex.size()));
    WBItemText copy;
    // A result equal to the record's size shows that Parse consumed all of it.
    EXPECT_EQ(bytes.size(), copy.Parse(BlockOf(bytes), 0));
    EXPECT_EQ(c.back, copy.GetText());
  }
  // Invalid UTF-8 received.
  std::vector<uint8_t> bytes = RecordOf(TextOf(u"ab"));
  // Overwrites the "a", second from the end. FF never occurs in UTF-8, and the length byte still
  // says 2, so one replacement character appears and "b" survives.
  bytes[bytes.size() - 2] = 0xFF;
  WBItemText copy;
  copy.Parse(BlockOf(bytes), 0);
  EXPECT_EQ(u"\uFFFDb", copy.GetText());
}

}  // namespace
}  // namespace wb
