// The download client driven through an in-memory transport: its channel
// states, what it sends for each request and what reaches its observers.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "core/jbase/byte_stream.h"
#include "meeting/download/download_client.h"
#include "meeting/download/download_protocol.h"

namespace download {
namespace {

// Parses each packet the client sends, so a test compares fields instead of bytes, and a packet
// that ReadPacket cannot read fails the test at once.
class RecordingClientTransport : public DownloadClient::Transport {
 public:
  int SendPackage(int id,
                  const void* bytes,
                  int length,
                  int64_t context) override {
    Packet packet;
    const auto* data = static_cast<const uint8_t*>(bytes);
    EXPECT_TRUE(ReadPacket(data, static_cast<size_t>(length), &packet));
    sent.push_back(packet);
    ids.push_back(id);
    contexts.push_back(context);
    // A refused packet has already been recorded above. The client does not hand this -7 to its
    // caller; it reports kGeneralFailure.
    return refuse ? -7 : 0;
  }

  bool refuse = false;
  std::vector<Packet> sent;
  std::vector<int> ids;
  std::vector<int64_t> contexts;
};

// Every notification as one line of text.
class RecordingClientObserver : public DownloadClient::Observer {
 public:
  void OnStartDownload(int id,
                       const std::string& name,
                       int64_t file_length,
                       int64_t reserved,
                       int result,
                       int64_t context) override {
    Add("start", id, name, context, result,
        std::to_string(file_length) + "," + std::to_string(reserved));
  }
  void OnStopDownload(int id,
                      const std::string& name,
                      int result,
                      int64_t context) override {
    // With nothing to add after the result, the line ends in a space, and the expected strings of
    // the stop cases end in one too.
    Add("stop", id, name, context, result, "");
  }
  void OnDownloadRegion(int id,
                        const std::string& name,
                        const Region& region,
                        int result,
                        int64_t context) override {
    Add("region", id, name, context, result, Text(region));
  }
  void OnCancelDownloadRegion(int id,
                              const std::string& name,
                              const Region& region,
                              int result,
                              int64_t context) override {
    Add("cancel", id, name, context, result, Text(region));
  }
  void OnDownloadData(int id,
                      const std::string& name,
                      const Region& region,
                      int64_t position,
                      const void* bytes,
                      int length,
                      int64_t context) override {
    // The region's sent already includes this chunk, while position is where the chunk begins. For
    // a region {10, 20, 4} and the chunk "abc" the line ends in "10,20,7@14:abc": 4 + 3 = 7 sent,
    // and 10 + 4 = 14.
    Add("data", id, name, context, 0,
        Text(region) + "@" + std::to_string(position) + ":" +
            std::string(static_cast<const char*>(bytes), length));
    // The hook runs after the line is stored, so the line is there whatever the hook does to the
    // observer list.
    if (on_data)
      on_data();
  }
  // Errors leave no line, so a test that counts lines does not notice them.
  void OnDownloadError(int, const std::string&, int, int64_t) override {}

  static std::string Text(const Region& r) {
    return std::to_string(r.offset) + "," + std::to_string(r.length) + "," +
           std::to_string(r.sent);
  }
  void Add(const char* what,
           int id,
           const std::string& name,
           int64_t context,
           int result,
           const std::string& rest) {
    // The fields are joined by single spaces as what, id, name, context, result, rest. A stop of
    // channel 7 with context 42 and result 0 reads "stop 7 f 42 0 ".
    lines.push_back(std::string(what) + " " + std::to_string(id) + " " + name +
                    " " + std::to_string(context) + " " +
                    std::to_string(result) + " " + rest);
  }

  std::function<void()> on_data;
  std::vector<std::string> lines;
};

// Builds a data packet as the server would send it. The region is the one before the chunk: its
// sent does not count the chunk yet, and the client adds the chunk's length itself.
std::vector<uint8_t> Data(const Region& region_before,
                          const std::string& chunk) {
  std::vector<uint8_t> packet(kDataHeaderSize + chunk.size());
  WriteDataHeader(packet.data(), region_before,
                  static_cast<int64_t>(chunk.size()));
  memcpy(packet.data() + kDataHeaderSize, chunk.data(), chunk.size());
  return packet;
}

class DownloadClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client_ = CreateDownloadClient(&transport_);
    client_->AddObserver(&observer_);
    // The context 42 comes back in each notification and each send. It is part of prefix_, as is
    // the name "f", so prefix_ fits only lines about that file.
    ASSERT_EQ(client_->CreateChannel(&id_, 42), kOk);
    prefix_ = std::to_string(id_) + " f 42 ";
  }
  void TearDown() override { client_->RemoveObserver(&observer_); }

  int Receive(const std::vector<uint8_t>& packet) {
    return client_->OnReceive(id_, packet.data(),
                              static_cast<int>(packet.size()));
  }
  // Brings the channel to state 2 with the file "f".
  void Started() {
    ASSERT_EQ(client_->SetFileName(id_, "f"), kOk);
    ASSERT_EQ(client_->StartDownload(id_), kOk);
    ASSERT_EQ(Receive(WriteStartRespond("f", 0, 100)), kOk);
    ASSERT_EQ(client_->GetState(id_), 2);
    // Drops the start notification and the start request, so that a test sees just what it causes
    // itself.
    observer_.lines.clear();
    transport_.sent.clear();
  }

  // The client is given the addresses of the transport and the observer. Both are declared before
  // client_, so they are destroyed after it.
  RecordingClientTransport transport_;
  RecordingClientObserver observer_;
  std::unique_ptr<DownloadClient> client_;
  int id_ = -1;
  std::string prefix_;
};

// Walks one channel through states 0 (stopped), 1 (start sent, no answer yet) and 2 (answered).
// Each step begins in the state the step before it left, so the rows cannot be reordered or
// removed one by one.
TEST_F(DownloadClientTest, StatesAllowTheirOperationsOnly) {
  // Each step: an operation, its result, the state after it and the
  // command it sent (-1 none).
  enum Op { kName, kStart, kStop, kRegion, kCancel, kAnswerStart };
  struct Case {
    Op op;
    int result;
    int state;
    int sent;
  } kCases[] = {
      {kRegion, kWrongState, 0, -1},
      {kCancel, kWrongState, 0, -1},
      {kStop, kWrongState, 0, -1},
      {kName, kOk, 0, -1},
      {kStart, kOk, 1, kStartDownload},
      {kStart, kWrongState, 1, -1},
      {kName, kWrongState, 1, -1},
      {kRegion, kWrongState, 1, -1},
      {kAnswerStart, kOk, 2, -1},
      {kAnswerStart, kUnusablePacket, 2, -1},
      {kName, kWrongState, 2, -1},
      {kRegion, kOk, 2, kDownloadRegion},
      {kCancel, kOk, 2, kCancelDownloadRegion},
      {kStop, kOk, 0, kStopDownload},
      {kAnswerStart, kUnusablePacket, 0, -1},
      {kName, kOk, 0, -1},
      {kStart, kOk, 1, kStartDownload},
      {kStop, kOk, 0, kStopDownload},
  };
  int step = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(step++);
    // Cleared for each step, so that sent[0] below is the packet of this step and an empty list
    // means the operation sent nothing.
    transport_.sent.clear();
    int result = 0;
    const Region region{5, 6, 7};
    switch (c.op) {
      case kName:
        result = client_->SetFileName(id_, "f");
        break;
      case kStart:
        result = client_->StartDownload(id_);
        break;
      case kStop:
        result = client_->StopDownload(id_);
        break;
      case kRegion:
        result = client_->DownloadRegion(id_, region);
        break;
      case kCancel:
        result = client_->CancelDownloadRegion(id_, region);
        break;
      case kAnswerStart:
        result = Receive(WriteStartRespond("f", 0, 100));
        break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(client_->GetState(id_), c.state);
    // A refused operation must be silent: the peer hears nothing of a call made in the wrong
    // state. The start answer sends nothing either, as it only comes in.
    if (c.sent < 0) {
      EXPECT_TRUE(transport_.sent.empty());
      continue;
    }
    ASSERT_EQ(transport_.sent.size(), 1u);
    EXPECT_EQ(transport_.sent[0].command, c.sent);
    EXPECT_EQ(transport_.sent[0].name, "f");
    EXPECT_EQ(transport_.ids[0], id_);
    EXPECT_EQ(transport_.contexts[0], 42);
    // The other commands carry a name alone, so there is no region to compare.
    if (c.sent == kDownloadRegion || c.sent == kCancelDownloadRegion) {
      EXPECT_EQ(transport_.sent[0].region, region);
    }
  }
}

TEST_F(DownloadClientTest, SetFileNameOnAStartedChannelKeepsTheName) {
  Started();
  EXPECT_EQ(client_->SetFileName(id_, "g"), kWrongState);
  ASSERT_EQ(client_->StopDownload(id_), kOk);
  // The stop request still names "f", which shows that the refused call did not touch the stored
  // name. After the stop the channel is in state 0 and takes the new one.
  EXPECT_EQ(transport_.sent.back().name, "f");
  EXPECT_EQ(client_->SetFileName(id_, "g"), kOk);
  ASSERT_EQ(client_->StartDownload(id_), kOk);
  EXPECT_EQ(transport_.sent.back().name, "g");
}

TEST_F(DownloadClientTest, AnswersReachTheObserversWhenTheyFit) {
  ASSERT_EQ(client_->SetFileName(id_, "f"), kOk);
  ASSERT_EQ(client_->StartDownload(id_), kOk);
  // A failed start still starts the channel; the observer decides.
  ASSERT_EQ(Receive(WriteStartRespond("f", kCannotOpenFile, 0)), kOk);
  EXPECT_EQ(client_->GetState(id_), 2);
  ASSERT_EQ(observer_.lines.size(), 1u);
  // The failure code reaches the observer unchanged, with a file length of 0, although OnReceive
  // itself returned kOk: its result tells whether the packet was usable, not whether the download
  // succeeded.
  EXPECT_EQ(observer_.lines[0], "start " + prefix_ + "-2500 0,0");
  // The usable packets come first, then those that must be refused. The empty chunk is usable:
  // with 20 of 20 bytes sent it is reported at position 10 + 20 = 30 with no bytes.
  struct Case {
    const char* what;
    std::vector<uint8_t> packet;
    int result;
    std::string line;  // empty: nothing reaches the observer
  } kCases[] = {
      {"region answer",
       WriteRegionRespond(kDownloadRegionRespond, "f", 0, {1, 2, 3}), kOk,
       "region " + prefix_ + "0 1,2,3"},
      {"cancel answer",
       WriteRegionRespond(kCancelDownloadRegionRespond, "f", -2000, {1, 2, 0}),
       kOk, "cancel " + prefix_ + "-2000 1,2,0"},
      {"data", Data({10, 20, 4}, "abc"), kOk,
       "data " + prefix_ + "0 10,20,7@14:abc"},
      {"empty chunk", Data({10, 20, 20}, ""), kOk,
       "data " + prefix_ + "0 10,20,20@30:"},
      {"stop answer", WriteStopRespond("f", kNoSuchDownload), kOk,
       "stop " + prefix_ + "-2501 "},
      {"another file's answer",
       WriteRegionRespond(kDownloadRegionRespond, "g", 0, {1, 2, 3}),
       kUnusablePacket, ""},
      {"a name that only starts alike", WriteStopRespond("ff", 0),
       kUnusablePacket, ""},
      {"a request", WriteNameRequest(kStartDownload, "f"), kUnusablePacket, ""},
      {"unknown code", {0, 9}, kUnusablePacket, ""},
      {"shorter than a code", {0}, kUnusablePacket, ""},
      {"answer cut short", {0, 5, 1, 'f', 0, 0}, kUnusablePacket, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Without this a line of the case before would be counted for a refused packet.
    observer_.lines.clear();
    EXPECT_EQ(Receive(c.packet), c.result);
    if (c.line.empty()) {
      EXPECT_TRUE(observer_.lines.empty());
    } else {
      ASSERT_EQ(observer_.lines.size(), 1u);
      EXPECT_EQ(observer_.lines[0], c.line);
    }
  }
  EXPECT_EQ(observer_.lines.size(), 0u);
  // A stop answer was among the cases, yet the channel is still in state 2. It is the call to
  // StopDownload that returns it to 0, not the peer's answer.
  EXPECT_EQ(client_->GetState(id_), 2);
}

TEST_F(DownloadClientTest, DataBeyondThePacketIsDropped) {
  Started();
  // The chunk length is the last 8 bytes of the header, hence the writes at kDataHeaderSize - 8
  // below. The packet really carries 4 bytes.
  std::vector<uint8_t> lying = Data({0, 100, 0}, "abcd");
  // Claims one byte more than follows.
  base::ByteStream::WriteInt64At(lying.data(), kDataHeaderSize - 8, 5);
  std::vector<uint8_t> negative = Data({0, 100, 0}, "abcd");
  // A negative length is below the 4 bytes present, so a check against the upper bound alone would
  // let it through.
  base::ByteStream::WriteInt64At(negative.data(), kDataHeaderSize - 8, -1);
  std::vector<uint8_t> short_head = Data({0, 100, 0}, "");
  // One byte less than a header, so the chunk length itself is incomplete.
  short_head.pop_back();
  for (const auto& packet : {lying, negative, short_head})
    EXPECT_EQ(Receive(packet), kUnusablePacket);
  EXPECT_TRUE(observer_.lines.empty());
  // A null pointer with length 0 and a length of -1 get the same result as a malformed packet.
  EXPECT_EQ(client_->OnReceive(id_, nullptr, 0), kUnusablePacket);
  EXPECT_EQ(client_->OnReceive(id_, "", -1), kUnusablePacket);
}

// StopDownload sets state 0 before the peer has answered, so the stop answer normally finds the
// channel there and has to pass. A start answer or data that was still on its way is refused in
// that state.
TEST_F(DownloadClientTest, StopAnswerPassesInAnyStateStartAnswerOnlyInOne) {
  ASSERT_EQ(client_->SetFileName(id_, "f"), kOk);
  ASSERT_EQ(client_->StartDownload(id_), kOk);
  ASSERT_EQ(client_->StopDownload(id_), kOk);
  EXPECT_EQ(Receive(WriteStartRespond("f", 0, 100)), kUnusablePacket);
  EXPECT_EQ(Receive(Data({0, 3, 0}, "abc")), kUnusablePacket);
  EXPECT_EQ(Receive(WriteStopRespond("f", 0)), kOk);
  // One line in all: the refused start answer and data left none.
  ASSERT_EQ(observer_.lines.size(), 1u);
  EXPECT_EQ(observer_.lines[0], "stop " + prefix_ + "0 ");
  EXPECT_EQ(client_->GetState(id_), 0);
}

TEST_F(DownloadClientTest, NoTransportAndRefusedSends) {
  auto lone = CreateDownloadClient(nullptr);
  int id = -1;
  ASSERT_EQ(lone->CreateChannel(&id, 1), kOk);
  EXPECT_EQ(lone->SetFileName(id, "f"), kGeneralFailure);
  EXPECT_EQ(lone->StartDownload(id), kGeneralFailure);
  // The missing transport is found before the unknown channel. With a transport the same mistake
  // gives kNoSuchChannel, as the next call shows.
  EXPECT_EQ(lone->StartDownload(id + 1000), kGeneralFailure);

  EXPECT_EQ(client_->StartDownload(id_ + 1000), kNoSuchChannel);
  ASSERT_EQ(client_->SetFileName(id_, "f"), kOk);
  transport_.refuse = true;
  // The state change made before the send stays.
  EXPECT_EQ(client_->StartDownload(id_), kGeneralFailure);
  EXPECT_EQ(client_->GetState(id_), 1);
  // Stopping follows the same order: the channel is back in state 0 although the request did not
  // go out.
  EXPECT_EQ(client_->StopDownload(id_), kGeneralFailure);
  EXPECT_EQ(client_->GetState(id_), 0);
}

TEST_F(DownloadClientTest, ChannelIdsComeFromOneSequence) {
  auto other = CreateDownloadClient(&transport_);
  int a = -1, b = -1, c = -1;
  ASSERT_EQ(client_->CreateChannel(&a, 1), kOk);
  ASSERT_EQ(other->CreateChannel(&b, 2), kOk);
  ASSERT_EQ(client_->CreateChannel(&c, 3), kOk);
  // The clients draw their ids from a shared sequence: if a is 5, the other client's b is 6 and c
  // is 7. This holds as long as nothing else creates a channel in between.
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(c, b + 1);
  EXPECT_EQ(other->GetContext(b), 2);
  // An id is known only to the client that made it. An unknown channel has context 0, which a
  // caller cannot tell from a channel created with context 0.
  EXPECT_EQ(client_->GetContext(b), 0);
  EXPECT_EQ(client_->GetContext(c), 3);
  EXPECT_EQ(client_->DeleteChannel(c), kOk);
  EXPECT_EQ(client_->DeleteChannel(c), kNoSuchChannel);
  EXPECT_EQ(client_->GetContext(c), 0);
  EXPECT_EQ(client_->GetState(c), 0);
  // For a deleted channel OnReceive answers kUnusablePacket, not the kNoSuchChannel that
  // DeleteChannel gives.
  EXPECT_EQ(client_->OnReceive(c, "\0\3", 2), kUnusablePacket);
}

TEST_F(DownloadClientTest, ObserversAreCalledOnceInOrderAndMayLeave) {
  RecordingClientObserver second;
  client_->AddObserver(&observer_);  // already there: not added again
  client_->AddObserver(&second);
  Started();
  // Started() clears the lines of observer_ alone, and second has heard the start as well.
  second.lines.clear();
  // The first observer takes the second out while it is told.
  observer_.on_data = [&] { client_->RemoveObserver(&second); };
  ASSERT_EQ(Receive(Data({0, 3, 0}, "abc")), kOk);
  // It would be 2 if the repeated AddObserver had registered observer_ again.
  EXPECT_EQ(observer_.lines.size(), 1u);
  EXPECT_TRUE(second.lines.empty());
  observer_.on_data = nullptr;
  ASSERT_EQ(Receive(Data({0, 3, 3}, "")), kOk);
  EXPECT_EQ(observer_.lines.size(), 2u);
  EXPECT_TRUE(second.lines.empty());
}

}  // namespace
}  // namespace download
