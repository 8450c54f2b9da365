/*
 * Feeds byte streams to a channel reader and checks which messages come out, what stays held
 * between calls and when input is refused. Streams are built from real messages or from hand-made
 * headers, then pushed through DispatchInputData in one or more pieces, or through ReadAvailable
 * with scripted reads. A recording listener collects ordinary messages, while the test's reader
 * subclass collects control messages and counts how often the input ran dry. A reader keeps
 * partial messages between calls, so the tests use a fresh reader for each stream.
 */
#include "core/jipc/ipc_channel_reader.h"

#include <string.h>

#include <string>
#include <vector>

#include "core/jipc/ipc_message.h"
#include "core/jipc/tests/support/recording_listener.h"
#include "gtest/gtest.h"

namespace jipc {
namespace {

using test::RecordingListener;

// A reader fed by the test; control messages are recorded by type.
class TestReader : public ChannelReader {
 public:
  explicit TestReader(ChannelListener* listener,
                      size_t limit = kMaximumMessageSize)
      : ChannelReader(listener, limit) {}

  std::vector<uint32_t> hellos;
  // A separate flag is needed because 0 could be a message type too.
  bool refuse_type_set = false;
  uint32_t refuse_type = 0;
  int drained = 0;
  // Scripted answers of StartRead: bytes to hand back at once, then a
  // final state.
  std::vector<std::string> immediate_reads;
  ReadState final_state = READ_PENDING;

 protected:
  // Each call hands out the next scripted piece as a successful read. Once the script is empty it
  // answers with final_state and leaves the byte count alone, which ends the reader's loop.
  ReadState StartRead(char* buffer, int length, int* bytes_read) override {
    if (immediate_reads.empty())
      return final_state;
    std::string next = immediate_reads.front();
    immediate_reads.erase(immediate_reads.begin());
    EXPECT_LE(next.size(), static_cast<size_t>(length));
    memcpy(buffer, next.data(), next.size());
    *bytes_read = static_cast<int>(next.size());
    return READ_SUCCEEDED;
  }
  bool MayDispatch(const Message& message) override {
    return !(refuse_type_set && message.type() == refuse_type);
  }
  // Called when input ends on a message boundary with nothing held; returning true lets reading go
  // on.
  bool OnInputDrained() override {
    ++drained;
    return true;
  }
  void HandleHello(const Message& message) override {
    hellos.push_back(message.type());
  }
};

// Header and payload lie in one contiguous block, so this is exactly what would travel over the
// wire.
std::string Bytes(const Message& message) {
  return std::string(static_cast<const char*>(message.data()), message.size());
}

// Payload values depend on position and type, so mixed-up bytes show: type 3 carries 3, 10, 17 and
// so on. Each int adds 4 bytes.
std::string MessageBytes(int32_t routing, uint32_t type, int payload_ints) {
  Message message(routing, type, Message::kDefaultFlags);
  for (int i = 0; i < payload_ints; ++i)
    message.WriteInt(i * 7 + static_cast<int>(type));
  return Bytes(message);
}

// A raw header with any payload size, followed by `payload`.
std::string RawHeader(uint32_t payload_size, const std::string& payload = "") {
  // The header is 16 bytes, and its first 4 hold the payload size in native byte order. The size
  // is written as given, whatever the payload really is, so a test can announce more than it
  // sends.
  std::string bytes(16, '\0');
  memcpy(&bytes[0], &payload_size, 4);
  return bytes + payload;
}

// Three messages of different lengths, one of them empty.
std::string ThreeMessages() {
  // The lengths are 16 + 12 = 28, 16 and 16 + 36 = 52 bytes, 96 in all.
  return MessageBytes(0, 1, 3) + MessageBytes(5, 2, 0) + MessageBytes(0, 3, 9);
}

// A failed ASSERT leaves only this helper, not the calling test.
void ExpectThreeMessages(const RecordingListener& listener) {
  ASSERT_EQ(3u, listener.messages().size());
  const uint32_t types[] = {1, 2, 3};
  const size_t sizes[] = {12, 0, 36};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(types[i], listener.messages()[i].type());
    EXPECT_EQ(sizes[i], listener.messages()[i].payload_size());
  }
  EXPECT_EQ(5, listener.messages()[1].routing_id());
  base::PickleIterator iter(listener.messages()[2]);
  int value = 0;
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(iter.ReadInt(&value));
    EXPECT_EQ(i * 7 + 3, value);
  }
}

TEST(ChannelReaderTest, StreamSplitInTwoAtEveryBoundary) {
  const std::string stream = ThreeMessages();
  // Both ends are included, so with cut 0 or 96 one of the two calls gets no bytes at all and must
  // still succeed.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    SCOPED_TRACE(cut);
    RecordingListener listener;
    TestReader reader(&listener);
    ASSERT_TRUE(reader.DispatchInputData(stream.data(), cut));
    ASSERT_TRUE(
        reader.DispatchInputData(stream.data() + cut, stream.size() - cut));
    ExpectThreeMessages(listener);
    EXPECT_EQ(0u, reader.held_bytes_for_testing());
  }
}

TEST(ChannelReaderTest, StreamSplitInThreeAtEveryPairOfBoundaries) {
  const std::string stream = ThreeMessages();
  for (size_t a = 0; a <= stream.size(); ++a) {
    // Starting b at a also covers an empty middle piece. A cut pair can leave a header in three
    // parts, which the two-way split cannot.
    for (size_t b = a; b <= stream.size(); ++b) {
      RecordingListener listener;
      TestReader reader(&listener);
      ASSERT_TRUE(reader.DispatchInputData(stream.data(), a));
      ASSERT_TRUE(reader.DispatchInputData(stream.data() + a, b - a));
      ASSERT_TRUE(
          reader.DispatchInputData(stream.data() + b, stream.size() - b));
      ASSERT_EQ(3u, listener.messages().size()) << a << " " << b;
      EXPECT_EQ(3u, listener.messages()[2].type());
    }
  }
}

TEST(ChannelReaderTest, ByteByByte) {
  const std::string stream = ThreeMessages();
  RecordingListener listener;
  TestReader reader(&listener);
  for (char c : stream)
    ASSERT_TRUE(reader.DispatchInputData(&c, 1));
  ExpectThreeMessages(listener);
}

TEST(ChannelReaderTest, TwoAndAHalfMessagesKeepTheHalf) {
  const std::string third = MessageBytes(0, 3, 9);
  // This is 28 + 16 + 20 = 64 bytes: two whole messages, then the third's header with 4 bytes of
  // its payload.
  const std::string stream =
      MessageBytes(0, 1, 3) + MessageBytes(5, 2, 0) + third.substr(0, 20);
  RecordingListener listener;
  TestReader reader(&listener);
  ASSERT_TRUE(reader.DispatchInputData(stream.data(), stream.size()));
  EXPECT_EQ(2u, listener.messages().size());
  EXPECT_EQ(20u, reader.held_bytes_for_testing());
  // Bytes of an unfinished message are held, so the input does not count as drained until the rest
  // arrives.
  EXPECT_EQ(0, reader.drained);
  ASSERT_TRUE(reader.DispatchInputData(third.data() + 20, third.size() - 20));
  ExpectThreeMessages(listener);
  EXPECT_EQ(1, reader.drained);
}

TEST(ChannelReaderTest, ShortReadIsKeptWhole) {
  const std::string message = MessageBytes(0, 1, 0);
  RecordingListener listener;
  TestReader reader(&listener);
  // One byte short of a header, so not even an empty message can be recognised as complete.
  ASSERT_TRUE(reader.DispatchInputData(message.data(), 15));
  EXPECT_TRUE(listener.messages().empty());
  EXPECT_EQ(15u, reader.held_bytes_for_testing());
  ASSERT_TRUE(reader.DispatchInputData(message.data() + 15, 1));
  ASSERT_EQ(1u, listener.messages().size());
  EXPECT_EQ(0u, listener.messages()[0].payload_size());
  EXPECT_EQ(16u, listener.messages()[0].size());
}

TEST(ChannelReaderTest, ControlMessagesGoToTheChannel) {
  struct Case {
    int32_t routing;
    uint32_t type;
    // A message is for the channel only when both the routing id and the type say so. The last
    // three cases each meet just one of the conditions and must reach the listener.
    bool control;
  } cases[] = {
      {Message::kRoutingNone, Message::kHelloMessageType, true},
      {Message::kRoutingNone, Message::kReservedControlType, true},
      {Message::kRoutingNone, 5, false},
      {0, Message::kHelloMessageType, false},
      {0, Message::kReservedControlType, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    RecordingListener listener;
    TestReader reader(&listener);
    const std::string bytes = MessageBytes(c.routing, c.type, 2);
    ASSERT_TRUE(reader.DispatchInputData(bytes.data(), bytes.size()));
    EXPECT_EQ(c.control ? 1u : 0u, reader.hellos.size());
    EXPECT_EQ(c.control ? 0u : 1u, listener.messages().size());
  }
}

TEST(ChannelReaderTest, OverLongHeaderFailsAtOnce) {
  test::ScopedLogCapture log;
  RecordingListener listener;
  TestReader reader(&listener);
  // A header announcing more than the limit fails before anything is held.
  const std::string header =
      RawHeader(static_cast<uint32_t>(ChannelReader::kMaximumMessageSize - 15));
  // The payload is the limit less 15, and 16 bytes of header bring the total to one byte over the
  // limit.
  EXPECT_FALSE(reader.DispatchInputData(header.data(), header.size()));
  EXPECT_TRUE(log.Contains("IPC message is too big"));
  EXPECT_EQ(0u, reader.held_bytes_for_testing());

  // In 32 bits this size plus the 16-byte header would wrap round to 15 and look tiny, so the size
  // check must not overflow.
  const std::string huge = RawHeader(0xFFFFFFFFu);
  RecordingListener listener2;
  TestReader reader2(&listener2);
  // Four bytes are enough to see it.
  EXPECT_FALSE(reader2.DispatchInputData(huge.data(), 4));
  EXPECT_TRUE(listener2.messages().empty());
}

TEST(ChannelReaderTest, OverLongHeaderAfterGoodMessagesStillDeliversThem) {
  RecordingListener listener;
  TestReader reader(&listener);
  // Here the size plus the header comes to exactly 2^32, which would wrap to 0. The good message
  // in front is already complete and is delivered before the call fails.
  const std::string stream = MessageBytes(0, 1, 1) + RawHeader(0xFFFFFFF0u);
  EXPECT_FALSE(reader.DispatchInputData(stream.data(), stream.size()));
  EXPECT_EQ(1u, listener.messages().size());
}

TEST(ChannelReaderTest, MemoryFollowsWhatArrivesNotWhatTheHeaderClaims) {
  RecordingListener listener;
  TestReader reader(&listener);
  // The header claims 100 MiB, which is within the limit, but only 116 bytes ever arrive.
  const std::string bytes = RawHeader(100u << 20, std::string(100, 'c'));
  ASSERT_TRUE(reader.DispatchInputData(bytes.data(), 10));
  ASSERT_TRUE(reader.DispatchInputData(bytes.data() + 10, bytes.size() - 10));
  EXPECT_EQ(bytes.size(), reader.held_bytes_for_testing());
  // Reserving the claimed size up front would let a 16-byte header cost 100 MiB.
  EXPECT_LT(reader.held_capacity_for_testing(), 4096u);
}

TEST(ChannelReaderTest, HeldBytesLimit) {
  // With a 64-byte limit: a 64-byte message collected in pieces is fine,
  // a 65-byte one is refused as soon as its header is seen, and held
  // plus new bytes beyond the limit fail.
  struct Case {
    uint32_t payload;
    bool ok;
  } cases[] = {{48, true}, {49, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    test::ScopedLogCapture log;
    RecordingListener listener;
    TestReader reader(&listener, 64);
    const std::string bytes = RawHeader(c.payload, std::string(c.payload, 'x'));
    bool ok = true;
    // Ten-byte pieces force the reader to hold bytes between calls. The 64-byte message takes
    // seven pieces, the last of 4 bytes. The 65-byte one fails on the first, which already
    // contains the size field.
    for (size_t i = 0; i < bytes.size() && ok; i += 10) {
      ok = reader.DispatchInputData(bytes.data() + i,
                                    std::min<size_t>(10, bytes.size() - i));
    }
    EXPECT_EQ(c.ok, ok);
    EXPECT_EQ(c.ok ? 1u : 0u, listener.messages().size());
    EXPECT_EQ(!c.ok, log.Contains("IPC message is too big"));
    EXPECT_LE(reader.held_bytes_for_testing(), 64u);
  }

  // Held 60 bytes of a 64-byte message, then 4 more plus one extra byte
  // of a next message: 65 bytes together are over the limit.
  RecordingListener listener;
  TestReader reader(&listener, 64);
  const std::string bytes = RawHeader(48, std::string(48, 'y')) + "z";
  ASSERT_TRUE(reader.DispatchInputData(bytes.data(), 60));
  // The 60 held bytes and the 5 new ones are weighed together before the finished message is taken
  // out. On failure the held bytes are dropped as well.
  EXPECT_FALSE(reader.DispatchInputData(bytes.data() + 60, 5));
  EXPECT_EQ(0u, reader.held_bytes_for_testing());
}

// Notes only the sizes it sees: the message below is 128 MiB.
class SizeListener : public ChannelListener {
 public:
  bool OnMessageReceived(const Message& message) override {
    sizes.push_back(message.size());
    return true;
  }
  std::vector<size_t> sizes;
};

TEST(ChannelReaderTest, ExactlyTheRealLimitIsAccepted) {
  SizeListener listener;
  TestReader reader(&listener);
  const size_t total = ChannelReader::kMaximumMessageSize;
  // The header counts towards the limit, so the largest payload is 16 bytes less.
  const std::string header = RawHeader(static_cast<uint32_t>(total - 16));
  ASSERT_TRUE(reader.DispatchInputData(header.data(), header.size()));
  const std::string chunk(1 << 20, 'p');
  size_t fed = header.size();
  while (fed < total) {
    // The header went first, so the last piece is 16 bytes short of a full chunk.
    const size_t n = std::min(chunk.size(), total - fed);
    ASSERT_TRUE(reader.DispatchInputData(chunk.data(), n));
    fed += n;
    EXPECT_LE(reader.held_bytes_for_testing(), total);
  }
  EXPECT_EQ(std::vector<size_t>{total}, listener.sizes);
  EXPECT_EQ(0u, reader.held_bytes_for_testing());
}

TEST(ChannelReaderTest, RefusedMessageStopsInput) {
  RecordingListener listener;
  TestReader reader(&listener);
  reader.refuse_type_set = true;
  reader.refuse_type = 2;
  // Type 1 is delivered, type 2 is refused, and type 3 and the stray bytes behind it are discarded
  // rather than held.
  const std::string stream = ThreeMessages() + "abc";
  EXPECT_FALSE(reader.DispatchInputData(stream.data(), stream.size()));
  EXPECT_EQ(1u, listener.messages().size());
  EXPECT_EQ(0u, reader.held_bytes_for_testing());
}

TEST(ChannelReaderTest, DispatchErrorIsReportedAndInputGoesOn) {
  RecordingListener listener;
  listener.set_reject_type(2);
  TestReader reader(&listener);
  const std::string stream = ThreeMessages();
  ASSERT_TRUE(reader.DispatchInputData(stream.data(), stream.size()));
  EXPECT_EQ(3u, listener.messages().size());
  EXPECT_EQ(1, listener.bad_messages());
  // No connection is reported in this test, so the events run message, message, bad message,
  // message. The report follows its own message and comes before the next.
  EXPECT_EQ(RecordingListener::Event::kBadMessage, listener.events()[2]);
}

TEST(ChannelReaderTest, ReadAvailableFollowsTheReadState) {
  const std::string stream = ThreeMessages();
  struct Case {
    ChannelReader::ReadState final_state;
    bool result;
  } cases[] = {{ChannelReader::READ_PENDING, true},
               {ChannelReader::READ_FAILED, false}};
  for (const Case& c : cases) {
    RecordingListener listener;
    TestReader reader(&listener);
    // The first piece ends inside a header, so the reader has to carry it over to the next read.
    reader.immediate_reads = {stream.substr(0, 10), stream.substr(10)};
    reader.final_state = c.final_state;
    // ReadAvailable keeps reading until the state is no longer READ_SUCCEEDED. A failing last read
    // changes the result, but not the delivery of messages that were already complete.
    EXPECT_EQ(c.result, reader.ReadAvailable());
    ExpectThreeMessages(listener);
  }
}

TEST(ChannelReaderTest, ReadCompleteOutOfRangeFails) {
  RecordingListener listener;
  TestReader reader(&listener);
  // A byte count must lie between 0 and the buffer size. Anything outside would have the reader
  // use memory beyond what was read.
  EXPECT_FALSE(reader.OnReadComplete(-1));
  EXPECT_FALSE(reader.OnReadComplete(ChannelReader::kReadBufferSize + 1));
}

}  // namespace
}  // namespace jipc
