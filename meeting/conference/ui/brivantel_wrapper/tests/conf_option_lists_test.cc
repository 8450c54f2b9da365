/*
 * Runs each combo box filler on a QComboBox and compares the texts, the item data and the selected
 * index with literal expectations. A small helper flattens a box into pairs of text and number so
 * that a whole list compares in one statement, and the shared fixture supplies the Qt application
 * that widgets need. Some fillers take the current value and select its entry, while others fill
 * the box without being told a value. The last test covers the lookups that turn a vote state or a
 * pixel format number into text.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"

#include <stdlib.h>

#include <QApplication>
#include <QComboBox>

#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

namespace conf {
namespace {

using Entries = std::vector<std::pair<std::string, int>>;

// Suits lists with integer data only: QVariant::toInt gives 0 for data that does not convert, so a
// text value would pass for a real 0.
Entries EntriesOf(const QComboBox& combo) {
  Entries entries;
  for (int i = 0; i < combo.count(); ++i)
    entries.emplace_back(combo.itemText(i).toStdString(),
                         combo.itemData(i).toInt());
  return entries;
}

class ConfOptionListsTest : public testing::Test {
 protected:
  // Runs once, before the first test of the suite, because a QWidget cannot be constructed without
  // a QApplication.
  static void SetUpTestSuite() {
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed. The offscreen plugin needs no display, and the last argument replaces a value
    // already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv, so both are static and outlive this
    // function.
    static int argc = 1;
    static char name[] = "option_lists";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so an existing one is kept. A new one is not
    // deleted and lives until the process ends.
    if (!QCoreApplication::instance())
      new QApplication(argc, argv);
  }
};

// The selected index is a place in the list, not the value: text position 8 sits fifth and gives
// index 4, while position 7 follows it at index 5. For the video text the data differ from the
// mode too, as mode 0 selects the entry whose data is 1.
TEST_F(ConfOptionListsTest, ListsHoldTheirChoicesAndSelectTheCurrentValue) {
  using Filler = void (*)(QComboBox*, int32_t);
  // Empty entries mean that only the selection is checked, for rows that reuse a list compared in
  // another row. A selected index of -1 is QComboBox's value for no selection.
  struct Case {
    const char* name;
    Filler fill;
    int32_t current;
    Entries entries;
    int selected;
  } kCases[] = {
      {"text position 8",
       &FillTextPositionCombo,
       8,
       {{"Left top", 0},
        {"Top center", 1},
        {"Right top", 2},
        {"Left center", 3},
        {"Center", 8},
        {"Right center", 7},
        {"Left bottom", 4},
        {"Bottom center", 5},
        {"Right bottom", 6}},
       4},
      {"text position 7", &FillTextPositionCombo, 7, {}, 5},
      {"delay mode",
       &FillDelayModeCombo,
       2,
       {{"Default mode", 0}, {"Adaptive mode", 1}, {"Reliable mode", 2}},
       2},
      {"io mode",
       &FillIoModeCombo,
       1,
       {{"Default mode", 0}, {"Adaptive mode", 1}, {"Reliable mode", 2}},
       1},
      {"io mode unknown", &FillIoModeCombo, 5, {}, -1},
      {"fill mode",
       &FillFillModeCombo,
       1,
       {{"Adaptive proportion fill", 0},
        {"Adaptive proportion", 1},
        {"Adaptive window fill", 2}},
       1},
      {"bitstream",
       &FillBitstreamCombo,
       0,
       {{"Self adaption", 0},
        {"Low bitstream", 1},
        {"Moderate bitstream", 2},
        {"High bitstream", 3}},
       0},
      {"degradation 0 has no entry",
       &FillDegradationCombo,
       0,
       {{"Maintain frame rate", 1},
        {"Maintain resolution", 2},
        {"Balanced", 3}},
       -1},
      {"degradation 3", &FillDegradationCombo, 3, {}, 2},
      {"rate control",
       &FillRateControlCombo,
       1,
       {{"Constant bitstream", 0}, {"Constant mass", 1}},
       1},
      {"record format", &FillRecordFormatCombo, 1, {{"MP4", 0}, {"FLV", 1}}, 1},
      {"record users",
       &FillRecordUserCombo,
       2,
       {{"Select all user", 0},
        {"Select all speaker", 1},
        {"Custom selection", 2}},
       2},
      {"sample rate",
       &FillSampleRateCombo,
       48000,
       {{"44.1 kHz", 44100}, {"48 kHz", 48000}},
       1},
      {"sample rate not listed", &FillSampleRateCombo, 16000, {}, -1},
      {"channels", &FillChannelsCombo, 1, {{"Mono", 1}, {"Stereo", 2}}, 0},
      // The video module's text mode: 0 shows names, 2 and 3 have no entry.
      {"video text 0",
       &FillVideoTextCombo,
       0,
       {{"No text", 0}, {"Show video name", 1}},
       1},
      {"video text 1", &FillVideoTextCombo, 1, {}, 0},
      {"video text 5", &FillVideoTextCombo, 5, {}, 0},
      {"video text 2", &FillVideoTextCombo, 2, {}, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    QComboBox combo;
    c.fill(&combo, c.current);
    if (!c.entries.empty()) {
      EXPECT_EQ(EntriesOf(combo), c.entries);
    }
    // A box selects its first item by itself when it is filled from empty, so -1 for io mode 5
    // shows that the filler cleared the selection.
    EXPECT_EQ(combo.currentIndex(), c.selected);
  }
}

TEST_F(ConfOptionListsTest, ListsThatLeaveTheSelectionToTheCaller) {
  QComboBox protocols;
  FillPtzProtocolCombo(&protocols);
  EXPECT_EQ(EntriesOf(protocols), (Entries{{"None", -1},
                                           {"Tac20P", 0},
                                           {"Visca", 1},
                                           {"Pelco_P", 2},
                                           {"Pelco_D", 3}}));
  // Index and value differ by one here because None holds -1, so index 3 is Pelco_P with value 2.
  // Filling again adds five more entries and makes ten.
  protocols.setCurrentIndex(3);
  FillPtzProtocolCombo(&protocols);  // appends; the caller's choice stays
  EXPECT_EQ(protocols.currentIndex(), 3);
  EXPECT_EQ(protocols.count(), 10);

  QComboBox rates;
  FillBaudRateCombo(&rates);
  // Stops the test on a wrong count, since front and back below are undefined on an empty vector.
  ASSERT_EQ(rates.count(), 14);
  EXPECT_EQ(EntriesOf(rates).front(),
            (std::pair<std::string, int>{"110", 110}));
  EXPECT_EQ(EntriesOf(rates).back(),
            (std::pair<std::string, int>{"256000", 256000}));

  QComboBox codecs;
  // The given order and the repeated 0 are kept, while 9 and -1 have no codec entry and are left
  // out.
  FillAudioCodecCombo(&codecs, {2, 0, 9, 0, -1});
  EXPECT_EQ(
      EntriesOf(codecs),
      (Entries{{"Speex codec", 2}, {"Opus codec", 0}, {"Opus codec", 0}}));

  QComboBox packet_times;
  // The predicate gets the entry's value and not its milliseconds: refusing 2 leaves 1 and 3.
  FillPacketTimeCombo(&packet_times, [](int32_t v) { return v != 2; });
  EXPECT_EQ(EntriesOf(packet_times), (Entries{{"60 ms", 1}, {"120 ms", 3}}));

  QComboBox screens;
  FillScreenIndexCombo(&screens, 3);
  EXPECT_EQ(EntriesOf(screens),
            (Entries{{"1 screen", 0}, {"2 screen", 1}, {"3 screen", 2}}));

  QComboBox ports;
  FillComboFromList(&ports, {"/dev/ttyS0", "/dev/ttyUSB1"});
  // The data of these entries is the path itself, so it is read as a string instead of through
  // EntriesOf.
  EXPECT_EQ(ports.itemData(1).toString(), QString("/dev/ttyUSB1"));
  EXPECT_EQ(ports.itemText(0), QString("/dev/ttyS0"));
}

TEST_F(ConfOptionListsTest, CaptureFormatsShowTheirAspectAndSelectTheCurrent) {
  // The aspect appears only for some sizes: 800 by 600 reduces to 4:3, whereas 1366 by 768 reduces
  // to 683:384 and shows none, like the empty size. The first and last formats are equal on
  // purpose, to test the choice between duplicates.
  const std::vector<tag_LocalResolutionData> formats = {
      {640, 480, 30, 1},   {1280, 720, 29.97f, 9}, {800, 600, 7.5f, 12},
      {1366, 768, 30, 14}, {0, 0, 15, 0},          {640, 480, 30, 1},
  };
  QComboBox combo;
  // This item must be gone after the fill: the count below is 6, not 7.
  combo.addItem("left over");
  const tag_LocalResolutionData selected =
      FillLocalResolutionCombo(&combo, formats, {640, 480, 30, 1});
  const std::vector<std::string> texts = {
      "640 * 480 (4:3)(30 frame)(I420 format)",
      "1280 * 720 (16:9)(29.97 frame)(YUY2 format)",
      "800 * 600 (4:3)(7.5 frame)(MJPEG format)",
      "1366 * 768 (30 frame)(NV12 format)",
      "0 * 0 (15 frame)(Unknown format)",
      "640 * 480 (4:3)(30 frame)(I420 format)",
  };
  // An assertion, because the loop indexes texts by the box's count and would run past its end if
  // there were more items.
  ASSERT_EQ(combo.count(), 6);
  for (int i = 0; i < combo.count(); ++i)
    EXPECT_EQ(combo.itemText(i).toStdString(), texts[i]);
  // The last matching entry wins.
  EXPECT_EQ(combo.currentIndex(), 5);
  EXPECT_TRUE(selected.SameFormat(formats[0]));
  const auto stored = combo.itemData(1).value<tag_LocalResolutionData>();
  EXPECT_TRUE(stored.SameFormat(formats[1]));
  // Looks the type up by its name, which finds the id only if the type was registered under
  // exactly that name.
  EXPECT_EQ(QMetaType::type("tag_LocalResolutionData"),
            qMetaTypeId<tag_LocalResolutionData>());

  // With no formats the box is emptied and the result is a default constructed value, not the
  // format asked for.
  const tag_LocalResolutionData none =
      FillLocalResolutionCombo(&combo, {}, {640, 480, 30, 1});
  EXPECT_EQ(combo.count(), 0);
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_TRUE(none.SameFormat(tag_LocalResolutionData()));
}

// Unknown numbers are treated differently by the two lookups: a vote state outside 0 to 3 gives an
// empty text, a pixel format such as 16 or 0 gives the word Unknown.
TEST_F(ConfOptionListsTest, VoteStatesAndPixelFormatsHaveTheirNames) {
  struct Case {
    int32_t state;
    const char* text;
  } kStates[] = {{0, "Not started"},      {1, "Voting"}, {2, "Vote end"},
                 {3, "Result published"}, {4, ""},       {-1, ""}};
  for (const Case& c : kStates)
    EXPECT_EQ(VoteStateText(c.state), QString(c.text)) << c.state;
  EXPECT_EQ(PixelFormatName(15), QString("BGRA"));
  EXPECT_EQ(PixelFormatName(16), QString("Unknown"));
  EXPECT_EQ(PixelFormatName(0), QString("Unknown"));
}

}  // namespace
}  // namespace conf
