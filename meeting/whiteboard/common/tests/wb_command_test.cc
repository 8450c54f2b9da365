// The whiteboard command wire format: known bytes, conformance with the
// independent Python reader and writer, round trips, bounded reading of
// hostile input, the type tables, stamping and command entries.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "core/jbase/memory_stream.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_commands.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"
#include "meeting/whiteboard/common/wb_command_entry.h"
#include "meeting/whiteboard/common/wb_command_factory.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_sync_commands.h"

namespace wb {
namespace {

using test::BytesOfCommand;
using test::FromHex;
using test::MakeSampleCommand;
using test::ToHex;

// Answers the decoded command, or null when the bytes were refused.
std::unique_ptr<WBCommand> Decode(const std::vector<uint8_t>& bytes) {
  // The stream throws its exception by pointer, so the handler has to delete it.
  try {
    return ReadCommand(bytes.data(), bytes.size());
  } catch (base::ByteStream::Exception* e) {
    delete e;
    return nullptr;
  }
}

// The header of a default command of `type` (four hex digits): empty
// sender and origin, sequence 0, zero mask.
std::string H(const std::string& type) {
  // 24 bytes in all: 2 for the type, 1 for the empty sender, 4 for the sequence, 16 for the mask
  // and 1 for the empty origin. The offsets used with substr below count on this.
  return type + "00" + "00000000" + std::string(32, '0') + "00";
}
// Five bytes: the number -1 and the zero length of an empty owner.
const std::string N = "FFFFFFFF00";  // none WBID
// Fifteen bytes: the id, two empty modifier strings and two 32-bit versions.
const std::string K = N +
                      "0000"
                      "00000001"
                      "00000000";  // new item key
const std::string I32_0 = "00000000";
// The 192 zeros at the end are 96 bytes, the three fixed blocks of 16, 64 and 16 bytes.
const std::string DOCINFO = N +
                            "FFFFFFFF"
                            "FFFFFFFF"
                            "00000000"
                            "00000000"
                            "00"
                            "00000000"
                            "0000"
                            "0000000000000000" +
                            std::string(192, '0');
// Twenty bytes: two 32-bit values, six raw bytes and three 16-bit values.
const std::string DICOM = std::string(40, '0');

// Pins the bytes of each type as the factory creates it, which also fixes the default field
// values: a changed default, such as the 000003E8 in type 271, fails here even if reading and
// writing still agree. The second half reads the bytes back and writes them again.
TEST(WBCommandWireTest, DefaultCommandsHaveKnownBytes) {
  struct Case {
    uint16_t type;
    std::string hex;
  } const kCases[] = {
      {256, H("0100") + DOCINFO + I32_0 + I32_0},
      {257, H("0101") + N},
      {258, H("0102") + N},
      {259, H("0103") + N + N + N + I32_0},
      {260, H("0104") + N + N},
      {261, H("0105") + N + N + N + "01" + I32_0 + I32_0},
      {262, H("0106") + N + N +
                "FFFFFFFF"
                "00000000"
                "00000000"
                "00000000"},
      {263, H("0107") + N + I32_0 + I32_0 + N + "00000001"},
      {264, H("0108") + K + N + N + K + I32_0 + I32_0 + I32_0 + I32_0},
      {265, H("0109") + N + N + I32_0},
      {266, H("010A") + N + N + I32_0},
      {267, H("010B") + N + N + I32_0 + I32_0 +
                "00"
                "FFFFFFFF"
                "00000000"
                "00000000" +
                I32_0 + I32_0 + I32_0},
      {268, H("010C") + K + N + N +
                "00"
                "00000002" +
                I32_0 + I32_0 +
                "0000"
                "0000" +
                I32_0 + "00"},
      {269, H("010D") + N + "00"},
      {270, H("010E") + N +
                "00"
                "00" +
                I32_0 +
                "00"
                "00"},
      {271, H("010F") + N + I32_0 + "000003E8"},
      {272, H("0110") + N + N + I32_0 + K + K},
      {273, H("0111") + I32_0 + I32_0 +
                "00"
                "00" +
                I32_0},
      {274, H("0112") + I32_0 + N + "00" + I32_0 + "00"},
      {275, H("0113") + I32_0 + I32_0 + N + "00000001" + N + "FFFFFFFF" +
                I32_0 + I32_0 + I32_0 + DICOM + I32_0 + "000003E8" + N + N +
                "01" + I32_0 + I32_0 + I32_0 + "00"},
      {276, H("0114") + N + "01" + I32_0},
      {277, H("0115") + N + N + "00000001" + I32_0 + I32_0 + I32_0 + I32_0},
      {278, H("0116") + "FFFFFFFF" + I32_0 + "00"},
      {279, H("0117") + "01"},
      {280,
       H("0118") + N + N + "00" + I32_0 + I32_0 + I32_0 + "000003E8" + I32_0},
      {281, H("0119") + N + I32_0},
      {282, H("011A") + N + I32_0},
      {283, H("011B") + N + I32_0},
      {284, H("011C") + N + I32_0 + DICOM},
      {285, H("011D") + N + "00"},
      {286, H("011E") + "00"},
      {287, H("011F") + N + I32_0},
  };
  // One row for each type from 256 to 287; a missing row would otherwise go unnoticed.
  ASSERT_EQ(32u, std::size(kCases));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<WBCommand> command = CreateCommand(c.type);
    ASSERT_TRUE(command);
    const std::vector<uint8_t> bytes = BytesOfCommand(*command);
    // The expected text goes through FromHex and ToHex so that both sides have the same letter
    // case.
    EXPECT_EQ(ToHex(FromHex(c.hex)), ToHex(bytes));
    std::unique_ptr<WBCommand> back = Decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(ToHex(bytes), ToHex(BytesOfCommand(*back)));
  }
}

TEST(WBCommandWireTest, HeaderAndStringKnownAnswers) {
  CustomWBCommand custom;
  // An empty CustomWB command is the header and the one length byte of its content; taking that
  // byte away leaves the 24 bytes of H.
  EXPECT_EQ(24u, BytesOfCommand(custom).size() - 1);
  custom.content = "abc";
  EXPECT_EQ(H("011E") + "03616263", ToHex(BytesOfCommand(custom)));
  custom.sender = "s";
  custom.origin = "o";
  custom.sequence = 0x01020304;
  // The mask's two halves travel with the low one first, though each half is itself big-endian:
  // 2122... comes before 1112... in the expected bytes.
  custom.userMask = UInt128{0x1112131415161718} << 64 | 0x2122232425262728;
  EXPECT_EQ(
      "011E"
      "0173"
      "01020304"
      "2122232425262728"
      "1112131415161718"
      "016F"
      "03616263",
      ToHex(BytesOfCommand(custom)));

  // Values on both sides of each step between prefix sizes. One byte holds up to 127, two bytes 14
  // bits, three 21 bits, four 28 bits, and beyond that F0 is followed by the full 32 bits. So 128
  // is 80 80 and 0x4000 is C0 40 00.
  struct Case {
    uint32_t length;
    std::string prefix;
  } const kCases[] = {
      {0, "00"},
      {127, "7F"},
      {128, "8080"},
      {0x3FFF, "BFFF"},
      {0x4000, "C04000"},
      {0x1FFFFF, "DFFFFF"},
      {0x200000, "E0200000"},
      {0x0FFFFFFF, "EFFFFFFF"},
      {0x10000000, "F010000000"},
  };
  for (const Case& c : kCases) {
    // Five bytes are enough for the longest prefix, F0 and four more.
    uint8_t bytes[5];
    const size_t n = base::ByteStream::WriteLengthAt(bytes, 0, c.length);
    EXPECT_EQ(c.prefix, ToHex(std::vector<uint8_t>(bytes, bytes + n)));
    base::ByteStream in(bytes, n);
    EXPECT_EQ(c.length, in.ReadLength());
  }
  // F1 isn't a valid first byte of a length, so the string can't be read and the whole command is
  // refused.
  std::vector<uint8_t> bad = FromHex(H("011E") + "F100000000");
  EXPECT_FALSE(Decode(bad));
}

TEST(WBCommandWireTest, RecordsKeepTheirWireOrder) {
  NewDocCommand doc;
  // Each block is filled with a byte of its own, so the search shows their order on the wire:
  // number, second block, third block, first block. Other fields may change around them without
  // breaking the check.
  doc.info.firstBlock.fill(0x11);
  doc.info.secondBlock.fill(0x22);
  doc.info.thirdBlock.fill(0x33);
  doc.info.number = 0x0102030405060708;
  const std::string hex = ToHex(BytesOfCommand(doc));
  EXPECT_NE(std::string::npos,
            hex.find("0102030405060708" + std::string(32, '2') +
                     std::string(128, '3') + std::string(32, '1')));
  auto back = Decode(BytesOfCommand(doc));
  ASSERT_TRUE(back);
  EXPECT_EQ(doc.info, static_cast<NewDocCommand*>(back.get())->info);

  // UpdateItem's styles travel only in its tail: without one the bytes
  // end after the keys as older peers and stored records know them, and
  // the styles read as zero; with one they come back as written.
  struct StyleCase {
    bool tail;
    int32_t penStyle, brushStyle, arrowType;
  } const kStyleCases[] = {{false, 0, 0, 0}, {true, 5, 6, 2}};
  for (const StyleCase& c : kStyleCases) {
    SCOPED_TRACE(c.tail);
    UpdateItemCommand update;
    // The three styles are set in both cases, so the case without a tail shows that they are left
    // out and not just zero.
    update.config.penStyle = 5;
    update.config.brushStyle = 6;
    update.config.arrowType = 2;
    update.mask = kDrawBrushStyle;
    update.hasStyleTail = c.tail;
    const std::vector<uint8_t> bytes = BytesOfCommand(update);
    // The same command without its tail serves as the expected beginning of the bytes, and later
    // as the expected result of reading a cut tail.
    UpdateItemCommand plain = update;
    plain.hasStyleTail = false;
    const std::vector<uint8_t> plain_bytes = BytesOfCommand(plain);
    // The tail is three 32-bit values, 12 bytes.
    ASSERT_EQ(bytes.size(), plain_bytes.size() + (c.tail ? 12 : 0));
    EXPECT_TRUE(
        std::equal(plain_bytes.begin(), plain_bytes.end(), bytes.begin()));
    if (c.tail) {
      EXPECT_EQ(
          "00000005"
          "00000006"
          "00000002",
          ToHex(std::vector<uint8_t>(bytes.end() - 12, bytes.end())));
    }
    auto read = Decode(bytes);
    ASSERT_TRUE(read);
    const auto& back = static_cast<UpdateItemCommand&>(*read);
    EXPECT_EQ(c.tail, back.hasStyleTail);
    EXPECT_EQ(c.penStyle, back.config.penStyle);
    EXPECT_EQ(c.brushStyle, back.config.brushStyle);
    EXPECT_EQ(c.arrowType, back.config.arrowType);
    // Writing what was read gives the same bytes in both cases, so a command read without a tail
    // doesn't gain one.
    EXPECT_EQ(bytes, BytesOfCommand(back));
    // The independent implementation reads and writes the tail alike.
    EXPECT_EQ(std::vector<std::string>{ToHex(bytes)},
              test::RunWireScript("recode", "command:" + ToHex(bytes) + "\n"));
    // A tail cut short is ignored like other bytes after the last field:
    // the command reads as one without styles.
    if (c.tail) {
      // Leaves 11, 8 and 1 bytes of the tail. Cutting 4 leaves two whole values, and even these
      // are not used: the tail counts in full or not at all.
      for (size_t cut : {1u, 4u, 11u}) {
        const std::vector<uint8_t> short_bytes(bytes.begin(),
                                               bytes.end() - cut);
        auto cut_read = Decode(short_bytes);
        ASSERT_TRUE(cut_read) << cut;
        const auto& plain_back = static_cast<UpdateItemCommand&>(*cut_read);
        EXPECT_FALSE(plain_back.hasStyleTail) << cut;
        EXPECT_EQ(0, plain_back.config.brushStyle) << cut;
        EXPECT_EQ(plain_bytes, BytesOfCommand(plain_back)) << cut;
      }
    }
  }

  // Edit text travels as UTF-8; an unpaired surrogate goes as U+FFFD.
  EditTextCommand edit;
  edit.edit.position = 1;
  edit.edit.end = 2;
  edit.edit.charAfter = 0x0102;
  edit.edit.charBefore = 0x0304;
  edit.edit.newLength = 3;
  // A high surrogate with no partner, then a letter that takes two bytes in UTF-8. The text
  // becomes EF BF BD C3 A9, five bytes, hence the 05 in front of it below.
  edit.edit.newText = std::u16string(1, char16_t(0xD800)) + u"\u00e9";
  const std::string edit_hex = ToHex(BytesOfCommand(edit));
  // Skips the header (24 bytes), the item key (15) and the doc and page ids (10), at two digits a
  // byte. The rest starts with the flag; the next 00000002 is the default op, followed by the end,
  // then the position.
  EXPECT_EQ(
      "00"
      "00000002"
      "00000002"
      "00000001"
      "0102"
      "0304"
      "00000003"
      "05EFBFBDC3A9",
      edit_hex.substr(2 * (24 + 15 + 10)));
  auto edit_back = Decode(BytesOfCommand(edit));
  ASSERT_TRUE(edit_back);
  // The replacement character comes back instead of the lone surrogate, so such text is changed by
  // a round trip.
  EXPECT_EQ(u"\uFFFD\u00e9",
            static_cast<EditTextCommand*>(edit_back.get())->edit.newText);

  // A slide position goes as current step, then step count.
  SwitchSlideCommand slide;
  slide.slideStep = 2;
  slide.slideStepCount = 7;
  // Skips the 24-byte header and the two 5-byte ids; the two slide values left unset follow the
  // step and count as zeros.
  EXPECT_EQ(
      "00000002"
      "00000007"
      "00000000"
      "00000000",
      ToHex(BytesOfCommand(slide)).substr(2 * (24 + 10)));
}

// Compares both writers and both readers for each type. Round trips in one implementation alone
// would miss a mistake made alike in its reader and its writer.
TEST(WBCommandWireTest, AgreesWithTheIndependentImplementation) {
  std::string types;
  std::string ours;
  for (uint16_t type = kFirstCommandType; type <= kLastCommandType; ++type) {
    // All types go to the script in one run, one line each, so Python is started twice here and
    // not twice for every type.
    types += std::to_string(type) + "\n";
    ours += "command:" + ToHex(BytesOfCommand(*MakeSampleCommand(type))) + "\n";
  }
  // The same field values written by both sides.
  const std::vector<std::string> theirs = test::RunWireScript("sample", types);
  // Our bytes read and written again by the other side.
  const std::vector<std::string> recoded = test::RunWireScript("recode", ours);
  // ASSERT stops the test here if the script failed or gave too few lines, before the loop indexes
  // them.
  ASSERT_EQ(32u, theirs.size());
  ASSERT_EQ(32u, recoded.size());
  for (uint16_t type = kFirstCommandType; type <= kLastCommandType; ++type) {
    SCOPED_TRACE(type);
    // Output lines are in the order of the input lines and types have no gaps, so AddItem, 264, is
    // found at index 8.
    const size_t i = type - kFirstCommandType;
    const std::vector<uint8_t> bytes = BytesOfCommand(*MakeSampleCommand(type));
    EXPECT_EQ(theirs[i], ToHex(bytes));
    EXPECT_EQ(recoded[i], ToHex(bytes));
    // Their bytes read and written again by us.
    std::unique_ptr<WBCommand> read = Decode(FromHex(theirs[i]));
    ASSERT_TRUE(read);
    EXPECT_EQ(theirs[i], ToHex(BytesOfCommand(*read)));
  }
}

// Cuts each sample at every length from 0 up to one byte short. A reader that stopped before its
// last field, or took missing bytes as zeros, would accept one of these.
TEST(WBCommandWireTest, EveryShortCommandIsRefused) {
  for (uint16_t type = kFirstCommandType; type <= kLastCommandType; ++type) {
    SCOPED_TRACE(type);
    const std::vector<uint8_t> bytes = BytesOfCommand(*MakeSampleCommand(type));
    for (size_t length = 0; length < bytes.size(); ++length) {
      std::vector<uint8_t> part(bytes.begin(), bytes.begin() + length);
      // ASSERT ends the test at the first accepted length instead of reporting each one.
      ASSERT_FALSE(Decode(part)) << length;
    }
    // Bytes left after the last field are ignored.
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0x5A);
    std::unique_ptr<WBCommand> read = Decode(longer);
    ASSERT_TRUE(read);
    EXPECT_EQ(bytes, BytesOfCommand(*read));
  }
  // A type without the rest of its header is refused, and so are full headers with types 288 and
  // 255, just outside the known range.
  EXPECT_FALSE(Decode(FromHex("0100")));
  EXPECT_FALSE(Decode(FromHex(H("0120"))));
  EXPECT_FALSE(Decode(FromHex(H("00FF"))));
}

// Uses DocReady for the main cases, as its page list is its last field: after the header and doc
// come the count and then 5 bytes for each empty id. A count of 2 with one id present is refused
// rather than shortened, while a negative count reads as an empty list.
TEST(WBCommandWireTest, ListCountsAreBoundedByTheRemainingBytes) {
  struct Case {
    const char* name;
    std::string hex;
    bool decodes;
    size_t elements;
  } const kCases[] = {
      {"zero", H("011A") + N + "00000000", true, 0},
      {"negative", H("011A") + N + "FFFFFFFF", true, 0},
      {"one that fits", H("011A") + N + "00000001" + N, true, 1},
      {"two, one present", H("011A") + N + "00000002" + N, false, 0},
      {"hostile", H("011A") + N + "7FFFFFFF" + N, false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<WBCommand> read = Decode(FromHex(c.hex));
    // Must be an ASSERT with the null check after it, since the cast below needs a command.
    ASSERT_EQ(c.decodes, read != nullptr);
    if (read) {
      EXPECT_EQ(c.elements,
                static_cast<DocReadyCommand*>(read.get())->pages.size());
    }
  }
  // Hostile counts of the nested lists and the bytes field.
  const std::string hostile[] = {
      H("0109") + N + N + "7FFFFFFF",
      H("010A") + N + N + "40000000",
      H("0111") + I32_0 + I32_0 + "0000" + "00FFFFFF",
      H("0115") + N + N + "00000001" + I32_0 + I32_0 + I32_0 + "7FFFFFFF",
      H("0108") + K + N + N + K + I32_0 + I32_0 + I32_0 +
          "00001000"
          "AB",
      H("0100") + DOCINFO + I32_0 + "10000000",
  };
  // These cover lists of moves, keys, docs and page infos, and the data of page and item chunks.
  // In the AddItem row the data claims 0x1000 bytes and has one.
  for (const std::string& hex : hostile)
    EXPECT_FALSE(Decode(FromHex(hex))) << hex;
}

// Level 'P' stands for the types for which both level functions answer false. `doc` and `page`
// tell whether the command reports an id of that kind: InsertPage holds a list of pages and yet
// reports no page. The name strings are pinned exactly as returned, including those that differ
// from the type's constant.
TEST(WBCommandTypesTest, NamesAndLevels) {
  struct Case {
    uint16_t type;
    const char* name;
    char level;
    bool lifecycle;
    bool doc, page;
  } const kCases[] = {
      {256, "NewDoc", 'W', true, true, false},
      {257, "CloseDoc", 'W', true, true, false},
      {258, "SwitchDoc", 'W', false, true, false},
      {259, "InsertPage", 'D', false, true, false},
      {260, "DeletePage", 'D', false, true, true},
      {261, "SwitchPage", 'D', false, true, true},
      {262, "SwitchSlide", 'D', false, true, true},
      {263, "PlaySlide", 'D', false, true, false},
      {264, "AddItem", 'P', false, true, true},
      {265, "MoveItem", 'P', false, true, true},
      {266, "DeleteItem", 'P', false, true, true},
      {267, "UpdateItem", 'P', false, true, true},
      {268, "EditText", 'P', false, true, true},
      {269, "ShowThumbView", 'W', false, true, false},
      {270, "UpdataDocName", 'D', false, true, false},
      {271, "ZoomDocView", 'D', false, true, false},
      {272, "OrderItem", 'P', false, true, true},
      {273, "SyncWB", 'W', true, false, false},
      {274, "SyncWBScene", 'W', false, false, false},
      {275, "SyncDocScene", 'D', false, true, false},
      {276, "GetPageData", 'D', false, true, false},
      {277, "PostPageData", 'P', false, true, true},
      {278, "UserSync", 'W', false, false, false},
      {279, "RejectUserSync", 'W', false, false, false},
      {280, "SyncDocView", 'D', false, true, true},
      {281, "StopDownload", 'D', false, true, false},
      {282, "DocReady", 'D', false, true, false},
      {283, "CommitNotify", 'W', false, true, false},
      {284, "kDicomSyncStatus", 'D', false, true, false},
      {285, "CustomDocCommand", 'D', false, true, false},
      {286, "CustomWBCommand", 'W', false, false, false},
      {287, "RotationDocView", 'D', false, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(c.name, GetCommandTypeName(c.type));
    EXPECT_EQ(c.level == 'W', IsWhiteboardLevelCommand(c.type));
    EXPECT_EQ(c.level == 'D', IsDocLevelCommand(c.type));
    EXPECT_EQ(c.lifecycle, IsLifecycleCommand(c.type));
    // Samples are needed here: the ids of a default command are none, so it couldn't show which
    // types report one.
    std::unique_ptr<WBCommand> command = MakeSampleCommand(c.type);
    ASSERT_TRUE(command);
    EXPECT_EQ(c.type, command->type);
    // Both start as none and are expected to stay so for the types that have no such id, as with
    // SyncWB.
    WBID doc, page;
    command->GetDocId(&doc);
    command->GetPageId(&page);
    EXPECT_EQ(c.doc, !doc.IsNone());
    EXPECT_EQ(c.page, !page.IsNone());
  }
  // 0xFFFF has a name of its own, while the numbers just outside the range give an empty one and
  // no command.
  EXPECT_EQ("InvalidCommand", GetCommandTypeName(0xFFFF));
  EXPECT_EQ("", GetCommandTypeName(255));
  EXPECT_EQ("", GetCommandTypeName(288));
  EXPECT_FALSE(CreateCommand(255));
  EXPECT_FALSE(CreateCommand(288));
}

// The types differ in the ids they report: AddItem has a doc and a page, CloseDoc and SyncDocScene
// only a doc, SyncWB neither.
TEST(WBCommandEntryTest, SerializeKeepsTheHeaderIdsAndBytes) {
  for (uint16_t type : {kAddItem, kCloseDoc, kSyncWB, kSyncDocScene}) {
    SCOPED_TRACE(type);
    std::unique_ptr<WBCommand> command = MakeSampleCommand(type);
    scoped_refptr<WBCommandEntry> entry = SerializeCommand(*command);
    // The caller holds the sole reference, so SerializeCommand has kept none.
    EXPECT_TRUE(entry->HasOneRef());
    EXPECT_EQ(type, entry->type);
    EXPECT_EQ(command->sequence, entry->sequence);
    EXPECT_EQ(command->sender, entry->sender);
    EXPECT_EQ(command->origin, entry->origin);
    EXPECT_TRUE(command->userMask == entry->userMask);
    WBID doc, page;
    command->GetDocId(&doc);
    command->GetPageId(&page);
    EXPECT_EQ(doc, entry->docId);
    EXPECT_EQ(page, entry->pageId);
    // The entry's data is the whole command with its header, not just the fields after it.
    EXPECT_EQ(BytesOfCommand(*command), test::BytesOf(entry->data.get()));
  }
}

// The counter is shared by all commands, so each test sets it first and doesn't depend on what ran
// before.
TEST(WBCommandStampTest, SequenceNumbersFollowTheCounter) {
  CloseDocCommand a, b;
  // -1 marks a counter that hasn't started; the next header picks the first number.
  internal::SetSequenceCounterForTesting(-1);
  InitCommandHeader("me", &a);
  InitCommandHeader("me", &b);
  EXPECT_EQ(a.sequence + 1, b.sequence);
  EXPECT_EQ("me", a.sender);
  EXPECT_EQ("me", a.origin);
  EXPECT_TRUE(a.userMask == 0);

  // The first number is random: a few fresh starts do not all agree.
  std::set<uint32_t> starts;
  // Setting -1 again forces a new pick each round. The check fails only if all four picks are
  // equal, so two equal ones by chance do no harm.
  for (int i = 0; i < 4; ++i) {
    internal::SetSequenceCounterForTesting(-1);
    InitCommandHeader("me", &a);
    starts.insert(a.sequence);
  }
  EXPECT_GT(starts.size(), 1u);

  // -1 is never handed out: the counter starts afresh instead.
  internal::SetSequenceCounterForTesting(-2);
  // From -2 the next number handed out is -2 itself, 0xFFFFFFFE. The one after would be -1, the
  // mark for not started.
  InitCommandHeader("me", &a);
  EXPECT_EQ(0xFFFFFFFEu, a.sequence);
  InitCommandHeader("me", &b);
  EXPECT_NE(0xFFFFFFFFu, b.sequence);
}

// Starting from -1 lets both threads meet the counter before it has started, so the first pick is
// raced as well as the counting.
TEST(WBCommandStampTest, TwoThreadsNeverShareANumber) {
  internal::SetSequenceCounterForTesting(-1);
  constexpr int kEach = 20000;
  std::vector<uint32_t> first(kEach), second(kEach);
  // Each thread has its own command and writes only to its own vector, so the counter is the one
  // thing they share. The results are read after both joins.
  auto stamp = [](std::vector<uint32_t>* out) {
    CloseDocCommand command;
    for (uint32_t& value : *out) {
      InitCommandHeader("me", &command);
      value = command.sequence;
    }
  };
  std::thread one(stamp, &first);
  std::thread two(stamp, &second);
  one.join();
  two.join();
  std::set<uint32_t> all(first.begin(), first.end());
  all.insert(second.begin(), second.end());
  // A set drops duplicates, so 40000 entries mean that no number was given twice, within a thread
  // or across the two.
  EXPECT_EQ(2u * kEach, all.size());
}

}  // namespace
}  // namespace wb
