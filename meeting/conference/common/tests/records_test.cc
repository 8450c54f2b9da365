// Record lists, the attendee wrapper and the helpers over subtitles and the
// synchronised layout.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/jbase/byte_stream.h"
#include "core/jbase/memory_stream.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/record_list.h"
#include "meeting/conference/common/subtitle.h"
#include "meeting/conference/common/sync_layout.h"
#include "meeting/conference/common/tests/support/hex.h"

namespace conf {
namespace {

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// the table. A string has a one-byte length in front, so "a" is 01 61 and the empty string is 00.
// The pair has no count, as it is not a list.
TEST(RecordList, WritersUseTheListForm) {
  struct Case {
    const char* name;
    void (*write)(base::ByteStream&);
    const char* hex;
  } cases[] = {
      {"empty",
       [](base::ByteStream& s) {
         WriteRecordList(s, std::vector<QConfVote>());
       },
       "00 00 00 00"},
      {"strings",
       [](base::ByteStream& s) {
         WriteStringList(s, {"a", ""});
       },
       "00 00 00 02 01 61 00"},
      {"numbers",
       [](base::ByteStream& s) {
         WriteInt32List(s, {1, -2});
       },
       "00 00 00 02 00 00 00 01 FF FF FF FE"},
      {"pair",
       [](base::ByteStream& s) {
         WriteStringUInt32Pair(s, {"a", 7});
       },
       "01 61 00 00 00 07"},
  };
  for (const Case& c : cases) {
    base::MemoryStream stream;
    c.write(stream);
    EXPECT_EQ(HexOf(stream), c.hex) << c.name;
  }
}

// Four 00 bytes give a count of 0 and four FF bytes a count of -1. In both cases the record
// already in the list stays, none is added, and the position stops behind the count, before the
// byte 9.
TEST(RecordList, CountOfZeroOrBelowIsEmpty) {
  for (uint8_t last : {0x00, 0xFF}) {
    const uint8_t bytes[] = {last, last, last, last, 9};
    base::ByteStream stream(bytes, sizeof(bytes));
    std::vector<QFileStore> list(1);
    ReadRecordList(stream, list);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(stream.Tell(), 4u);
  }
}

// The count promises two records and the stream holds one. The complete record is kept and the
// read of the second throws, so a caller that catches the exception has to expect a partly filled
// list.
TEST(RecordList, CountBeyondDataKeepsWhatWasRead) {
  base::MemoryStream stream;
  stream.WriteUInt32(2);
  QSigninInfo record;
  record.Mutable()->set_account("a");
  stream << record;
  stream.Seek(0);
  std::vector<QSigninInfo> list;
  bool thrown = false;
  try {
    ReadRecordList(stream, list);
  } catch (base::ByteStream::Exception* e) {
    thrown = true;
    delete e;
  }
  EXPECT_TRUE(thrown);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Get().account(), "a");
  // The record that was kept is the sole holder of its data: no handle used while reading still
  // shares it after the throw.
  EXPECT_TRUE(list[0].IsUnique());
}

// The count is 2147483647, which at four bytes a number would be about 8 GB if it were reserved up
// front. Only the stream's own exception is caught here, so a failed allocation would escape and
// fail the test.
TEST(RecordList, HugeCountTakesNoMemoryUpFront) {
  const uint8_t bytes[] = {0x7F, 0xFF, 0xFF, 0xFF};
  base::ByteStream stream(bytes, sizeof(bytes));
  std::vector<int32_t> numbers;
  try {
    ReadInt32List(stream, numbers);
    FAIL() << "no exception";
  } catch (base::ByteStream::Exception* e) {
    delete e;
  }
  EXPECT_TRUE(numbers.empty());
}

// The first shower is left at its defaults on purpose of the check on read[1]: kNoStream has to
// survive the trip. Reading appends, so one record already there plus two from the stream make
// three. The speakers are read from where the showers ended.
TEST(RecordList, RoundTripAppendsAndKeepsFreshDefaults) {
  std::vector<QConfVideoShower> showers(2);
  showers[1].Mutable()->set_account("b");
  base::MemoryStream stream;
  WriteRecordList(stream, showers);
  std::vector<QConfVoiceSpeaker> speakers(1);
  WriteRecordList(stream, speakers);
  stream.Seek(0);

  std::vector<QConfVideoShower> read(1);
  ReadRecordList(stream, read);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[1].Get().stream_id(), kNoStream);
  EXPECT_EQ(read[2].Get().account(), "b");
  std::vector<QConfVoiceSpeaker> read_speakers;
  ReadRecordList(stream, read_speakers);
  ASSERT_EQ(read_speakers.size(), 1u);
  EXPECT_EQ(read_speakers[0]->stream_id(), kNoStream);
}

TEST(RecordList, SameVideoDeviceComparesEveryField) {
  VideoDeviceState a;
  a.set_device_id(1);
  a.set_name("cam");
  VideoDeviceState b = a;
  EXPECT_TRUE(SameVideoDeviceState(a, b));
  b.set_showtext("x");
  EXPECT_FALSE(SameVideoDeviceState(a, b));
  // Back to an equal copy, so that the flags are the only difference left for the last check.
  b = a;
  b.set_flags(2);
  EXPECT_FALSE(SameVideoDeviceState(a, b));
}

QConfAttendee WithDevice(uint32_t id) {
  QConfAttendee attendee;
  attendee.Mutable()->add_video_devices()->set_device_id(id);
  return attendee;
}

// A rotation of 45 is not taken and the value stays 0, while 90 replaces 270. A level of 9 ends up
// as 1. Setting 5 and then 2 gives 2, not the 7 that merged bits would give, and the rotation is
// still 90 afterwards, so the values do not disturb one another. The unlisted device 8 reads as
// unmirrored.
TEST(AttendeeWrapper, DeviceLevelRotationAndMirror) {
  QConfAttendee attendee = WithDevice(7);
  attendee.SetVideoDeviceRotation(7, 45);
  EXPECT_EQ(attendee.GetVideoDeviceRotation(7), 0);
  attendee.SetVideoDeviceRotation(7, 270);
  attendee.SetVideoDeviceRotation(7, 90);
  EXPECT_EQ(attendee.GetVideoDeviceRotation(7), 90);
  attendee.SetVideoDeviceLevel(7, 9);
  EXPECT_EQ(attendee.GetVideoDeviceLevel(7), 1u);
  attendee.SetVideoDeviceLevel(7, 5);
  attendee.SetVideoDeviceLevel(7, 2);
  EXPECT_EQ(attendee.GetVideoDeviceLevel(7), 2u);
  EXPECT_EQ(attendee.GetVideoDeviceRotation(7), 90);
  attendee.SetVideoDeviceMirror(7, {true, false});
  EXPECT_TRUE(attendee.IsVideoDeviceMirrorFirst(7));
  EXPECT_FALSE(attendee.IsVideoDeviceMirrorSecond(7));
  attendee.SetVideoDevicePreviewing(7, true);
  EXPECT_TRUE(attendee.IsVideoDevicePreviewing(7));
  EXPECT_EQ(attendee.GetVideoDeviceMirror(8), VideoDeviceMirror(false, false));
}

// The two handles share one record until the setter is called. It separates them although device 8
// is not listed, which is why both are unique afterwards, and the flags of the listed device 7
// remain 0.
TEST(AttendeeWrapper, ChangeOnUnlistedDeviceStillDetaches) {
  QConfAttendee attendee = WithDevice(7);
  QConfAttendee other = attendee;
  attendee.SetVideoDevicePreviewing(8, true);
  EXPECT_TRUE(attendee.IsUnique());
  EXPECT_TRUE(other.IsUnique());
  EXPECT_EQ(attendee.Get().video_devices(0).flags(), 0u);
}

// A change to a listed device reaches the attendee only once the list is handed back through
// SetVideoDevices. An id that is not listed gives an empty record, which streams as four zero
// bytes.
TEST(AttendeeWrapper, ListedDevicesAreCopies) {
  QConfAttendee attendee = WithDevice(7);
  std::vector<QVideoDeviceState> list = attendee.ListVideoDevices();
  ASSERT_EQ(list.size(), 1u);
  list[0].Mutable()->set_name("changed");
  EXPECT_EQ(attendee.GetVideoDeviceName(7), "");
  attendee.SetVideoDevices(list);
  EXPECT_EQ(attendee.GetVideoDeviceName(7), "changed");
  base::MemoryStream stream;
  stream << attendee.GetVideoDevice(99);
  EXPECT_EQ(HexOf(stream), "00 00 00 00");
}

// 393217 is 0x60001, and the kind 6 is the part above the low 16 bits. The member function gives
// -1 for the same id because this attendee lists only device 1. The class of 0x00300000 is 3, the
// value above the low 20 bits. Account names match as a whole and by case.
TEST(AttendeeWrapper, KindsClassesAndNames) {
  QConfAttendee attendee = WithDevice(1);
  EXPECT_EQ(attendee.GetVideoDeviceKind(393217), -1);
  EXPECT_EQ(QConfAttendee::DeviceKindOf(393217), 6);
  EXPECT_EQ(QConfAttendee::DeviceKindOf(kNoVideoDevice), -1);
  EXPECT_EQ(QConfAttendee::DeviceClassOf(0x00300000), 3);
  EXPECT_STREQ(QConfAttendee::TerminalTypeName(8), "Box");
  EXPECT_STREQ(QConfAttendee::TerminalTypeName(9), "Unknown");
  EXPECT_STREQ(QConfAttendee::TerminalTypeName(-1), "Unknown");
  EXPECT_TRUE(QConfAttendee::IsC1C2Account("c1"));
  EXPECT_FALSE(QConfAttendee::IsC1C2Account("C1"));
  EXPECT_FALSE(QConfAttendee::IsC1C2Account("c10"));
}

// An attendee who is already applying cannot apply again but can be granted; one who is speaking
// can only have it taken away. With role 2 and no flags, flag 6 may be switched off but not on,
// while role 0 may switch it on. Screen sharing that is off can only be turned on.
TEST(AttendeeWrapper, ChangeTests) {
  QConfAttendee attendee;
  attendee.Mutable()->set_flags(kAttendeeApplyingSpeak);
  EXPECT_FALSE(attendee.CanApplySpeak(true));
  EXPECT_TRUE(attendee.CanGrantSpeak(true));
  attendee.Mutable()->set_flags(kAttendeeSpeaking);
  EXPECT_FALSE(attendee.CanGrantSpeak(true));
  EXPECT_TRUE(attendee.CanGrantSpeak(false));

  attendee.Mutable()->set_flags(0);
  attendee.Mutable()->set_role(2);
  EXPECT_TRUE(attendee.CanToggleFlag6(false));
  EXPECT_FALSE(attendee.CanToggleFlag6(true));
  attendee.Mutable()->set_role(0);
  EXPECT_TRUE(attendee.CanToggleFlag6(true));
  EXPECT_TRUE(attendee.CanChangeScreenShare(true));
  EXPECT_FALSE(attendee.CanChangeScreenShare(false));
}

// Adding the same account twice makes two entries and a removal takes one of them, so adds and
// removes have to be balanced before the sharer is gone.
TEST(AttendeeWrapper, RemoteDesktopSharersKeepDuplicates) {
  QConfAttendee attendee;
  attendee.AddRemoteDesktopSharer("a");
  attendee.AddRemoteDesktopSharer("a");
  attendee.RemoveRemoteDesktopSharer("a");
  EXPECT_TRUE(attendee.HasRemoteDesktopSharer("a"));
  attendee.BumpBaseSequence();
  attendee.BumpBaseSequence();
  EXPECT_EQ(attendee.Get().base().sequence(), 2u);
}

// Two device states go into one stream and come out in the same order: the first into a separate
// record, the second straight into the attendee's own device 7. The name "cam" is gone afterwards
// because reading replaces the whole state and does not merge into it.
TEST(AttendeeWrapper, DeviceStreamsReadAndWriteInPlace) {
  QConfAttendee attendee = WithDevice(7);
  attendee.SetVideoDeviceName(7, "cam");
  base::MemoryStream stream;
  stream << attendee.VideoDeviceStream(7);
  VideoDeviceState replacement;
  replacement.set_device_id(7);
  replacement.set_showtext("shown");
  base::ProtobufReadIterator<VideoDeviceState> view(&replacement);
  stream << view;
  stream.Seek(0);
  QVideoDeviceState first;
  stream >> first;
  EXPECT_EQ(first.Get().name(), "cam");
  auto writable = attendee.MutableVideoDeviceStream(7);
  stream >> writable;
  EXPECT_EQ(attendee.GetVideoDeviceShowText(7), "shown");
  EXPECT_EQ(attendee.GetVideoDeviceName(7), "");
}

// The percentage comes from the top byte of the colour: 0x80 is 128 of 255, about 50.2, reported
// as 50, and 0xFF is 100. A run state without subtitles is read successfully as a default
// subtitle, whereas truncated bytes are refused and leave the caller's earlier subtitle, with
// state 1, as it was.
TEST(Subtitle, PointSizeAlphaAndRunStateBytes) {
  EXPECT_EQ(SubtitlePointSize(3), 24);
  EXPECT_EQ(SubtitlePointSize(10), 60);
  EXPECT_EQ(SubtitlePointSize(14), 80);
  EXPECT_EQ(SubtitleAlphaPercent(0x80000000u), 50);
  EXPECT_EQ(SubtitleAlphaPercent(0xFF000000u), 100);

  QConfRunState state;
  QConfSubtitle subtitle;
  ASSERT_TRUE(ReadRunStateSubtitle(state, &subtitle));
  EXPECT_EQ(subtitle.Get().state(), 0u);

  ConfSubtitle shown;
  shown.set_state(1);
  shown.set_background_color(0xFF000000u);
  state.SetSubtitles(shown.SerializeAsString());
  ASSERT_TRUE(ReadRunStateSubtitle(state, &subtitle));
  EXPECT_EQ(subtitle.Get().background_color(), 0xFF000000u);
  state.SetSubtitles("\x0D\x01");  // truncated
  EXPECT_FALSE(ReadRunStateSubtitle(state, &subtitle));
  EXPECT_EQ(subtitle.Get().state(), 1u);
}

// The host's 1920 x 1080 maps to 1280 x 720, a factor of 2/3. So x is 1920 + 640 = 2560, and the
// right edge is 2560 + 640 - 1 = 3199, because edges are inclusive. With a host width of 0 there
// is no factor to form and x stays unscaled: 960 to 1919.
TEST(SyncLayout, ScalesOntoTheReceiverScreen) {
  ConfSyncState_Data data;
  ConfSyncState_ScreenSize* host = data.add_screens();
  host->set_width(1920);
  host->set_height(1080);
  ConfSyncState_Position position;
  position.set_x(960);
  position.set_y(540);
  position.set_width(960);
  position.set_height(540);
  PlacedRect rect = ScaleSyncPosition(data, position, {1920, 0, 1280, 720});
  EXPECT_EQ(rect.left, 2560);
  EXPECT_EQ(rect.top, 360);
  EXPECT_EQ(rect.right, 3199);
  EXPECT_EQ(rect.bottom, 719);

  host->set_width(0);
  rect = ScaleSyncPosition(data, position, {0, 0, 1280, 720});
  EXPECT_EQ(rect.left, 960);
  EXPECT_EQ(rect.right, 1919);
}

// A host of 1 x 1 scales by 1280 and 720, far beyond 32 bits. The top is clamped first and the
// height of 10 * 720 is then added to it. In the second part the right edge still reaches
// INT32_MAX from -100; a width cut to INT32_MAX before the addition would end 101 below it.
TEST(SyncLayout, OutOfRangePeerPositionsAreClamped) {
  ConfSyncState_Data data;
  ConfSyncState_ScreenSize* host = data.add_screens();
  host->set_width(1);
  host->set_height(1);
  ConfSyncState_Position position;
  position.set_x(0x7FFFFFF0);
  position.set_y(-0x7FFFFFF0);
  position.set_width(0xFFFFFFF0u);
  position.set_height(10);
  PlacedRect rect = ScaleSyncPosition(data, position, {0, 0, 1280, 720});
  EXPECT_EQ(rect.left, INT32_MAX);
  EXPECT_EQ(rect.top, INT32_MIN);
  EXPECT_EQ(rect.right, INT32_MAX);
  EXPECT_EQ(rect.bottom, INT32_MIN + 720 * 10 - 1);

  position.set_x(0);
  position.set_y(0);
  rect = ScaleSyncPosition(data, position, {-100, 0, 1280, 720});
  EXPECT_EQ(rect.left, -100);
  EXPECT_EQ(rect.right, INT32_MAX);
  EXPECT_EQ(rect.bottom, 720 * 10 - 1);
}

// The peer's count is held between 1 and kMaxSyncVideoCells: 0xFFFFFFFF is cut to the maximum, 4
// passes unchanged although one open video is listed, and 0 becomes 1. Code that sizes or loops by
// the count should use the bounded value.
TEST(SyncLayout, PeerCellCountIsBounded) {
  ConfSyncState_MainframeLayout frame;
  frame.set_cell_count(0xFFFFFFFFu);
  EXPECT_EQ(BoundedCellCount(frame), kMaxSyncVideoCells);
  frame.set_cell_count(4);
  frame.add_open_videos();
  EXPECT_EQ(BoundedCellCount(frame), 4u);
  frame.set_cell_count(0);
  EXPECT_EQ(BoundedCellCount(frame), 1u);
}

}  // namespace
}  // namespace conf
