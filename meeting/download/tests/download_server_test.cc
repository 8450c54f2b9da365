// The download server driven packet by packet through an in-memory
// transport, over real files of a temporary folder.
#include <dirent.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "meeting/download/download_protocol.h"
#include "meeting/download/download_server.h"
#include "meeting/download/download_server_impl.h"
#include "meeting/download/tests/support/download_harness.h"

namespace download {
namespace {

// Feeds hand-made request packets to the server and checks what it hands to a recording transport,
// with no socket involved. Requests go in through OnReceive and ready signals through OnSendReady;
// answers, data packets and progress reports pile up in the transport until a test clears them.
// The return value of OnReceive tells whether the packet could be handled, while the outcome of
// the request travels in the answer packet, so many tests expect kOk from the call and a failure
// in the answer. A ready channel sends the first chunk of a region during the request itself,
// which is why some tests occupy the channel with a one-byte region before they queue more.
struct SentPacket {
  std::string channel;
  Packet packet;
  std::vector<uint8_t> bytes;
};

struct ProgressReport {
  std::string channel;
  int64_t sent;
  int64_t total;
};

class RecordingServerTransport : public DownloadServer::Transport {
 public:
  int SendPackage(const std::string& channel,
                  const void* bytes,
                  int length) override {
    SentPacket sent;
    sent.channel = channel;
    const auto* data = static_cast<const uint8_t*>(bytes);
    sent.bytes.assign(data, data + length);
    // Parses the copy, not the caller's buffer, so whatever the parsed packet points at lasts as
    // long as its entry in |packets|. Moving the entry keeps the vector's heap buffer, and
    // clearing |packets| ends it.
    EXPECT_TRUE(ReadPacket(sent.bytes.data(), sent.bytes.size(), &sent.packet));
    packets.push_back(std::move(sent));
    return 0;
  }
  int OnProgress(const std::string& channel,
                 int64_t sent,
                 int64_t total) override {
    progress.push_back({channel, sent, total});
    return 0;
  }

  // The packets of one command, in order.
  std::vector<Packet> Of(Command command) const {
    std::vector<Packet> out;
    for (const SentPacket& s : packets) {
      if (s.packet.command == command)
        out.push_back(s.packet);
    }
    return out;
  }

  std::vector<SentPacket> packets;
  std::vector<ProgressReport> progress;
};

// Open descriptors of this process that name |path|.
int OpenDescriptorsOf(const std::string& path) {
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  // A value that no caller expects, so an unreadable folder fails the check instead of passing for
  // 0 descriptors.
  if (!dir)
    return -1;
  while (dirent* entry = readdir(dir)) {
    char target[4096];
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    const ssize_t n = readlink(link.c_str(), target, sizeof(target) - 1);
    // readlink adds no terminating zero, so the length comes from |n|. The entries "." and ".."
    // are not links; readlink answers -1 for them and they are skipped.
    if (n > 0 && std::string(target, n) == path)
      ++count;
  }
  closedir(dir);
  return count;
}

class DownloadServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    // The server keeps reporting to |transport_|, which therefore has to outlive it; the order of
    // the members below sees to that.
    server_ = CreateDownloadServer(&transport_);
    ASSERT_EQ(server_->CreateChannel("a"), kOk);
  }

  // A file of the test's folder, served by its full name.
  std::string MakeFile(const std::string& name, size_t size) {
    const base::FilePath path = temp_.GetPath().AppendASCII(name);
    test::WriteRandomFile(path, size);
    // Registering a file also switches on the limit to registered files, so after the first call a
    // file written without MakeFile is refused unless a test lifts the limit.
    server_->AddServedFile(path.value());
    return path.value();
  }

  // Answers the status of the call alone. The protocol result has to be read from the recorded
  // answer packet.
  int Receive(const std::string& channel, const std::vector<uint8_t>& packet) {
    return server_->OnReceive(channel, packet.data(),
                              static_cast<int>(packet.size()));
  }
  int Start(const std::string& name, const std::string& channel = "a") {
    return Receive(channel, WriteNameRequest(kStartDownload, name));
  }
  int Ask(const std::string& name,
          const Region& region,
          const std::string& channel = "a") {
    return Receive(channel, WriteRegionRequest(kDownloadRegion, name, region));
  }
  int Cancel(const std::string& name, const Region& region) {
    return Receive("a",
                   WriteRegionRequest(kCancelDownloadRegion, name, region));
  }
  // Starts |name| and checks the one answer: the name as the request gave
  // it, the result, the length and the reserved 0.
  void ExpectStartAnswer(const std::string& name, int result, int64_t length) {
    // Old packets go first, so that the single answer found below belongs to this request. A fatal
    // assertion in here leaves this helper only; the calling test goes on.
    transport_.packets.clear();
    ASSERT_EQ(Start(name), kOk);
    const auto answers = transport_.Of(kStartDownloadRespond);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].name, name);
    EXPECT_EQ(answers[0].result, result);
    EXPECT_EQ(answers[0].file_length, length);
    EXPECT_EQ(answers[0].reserved, 0);
  }
  // Sends ready signals until no more data comes; answers the data packets.
  std::vector<Packet> Drain(const std::string& channel = "a") {
    // The list answered at the end holds all data packets since the last clear, including a chunk
    // that went out during Ask() before the first signal here. The last signal finds nothing to
    // send and leaves the channel ready, so the next region asked for starts at once.
    for (;;) {
      const size_t before = transport_.packets.size();
      server_->OnSendReady(channel);
      if (transport_.packets.size() == before)
        break;
    }
    return transport_.Of(kDownloadData);
  }

  // Members are destroyed in reverse order: the server first, then the transport it reports to,
  // then the folder with the files it had open.
  base::ScopedTempDir temp_;
  RecordingServerTransport transport_;
  std::unique_ptr<DownloadServer> server_;
};

TEST_F(DownloadServerTest, StartAnswersTheLengthOrTheFailure) {
  const std::string file = MakeFile("f", 1234);
  ASSERT_TRUE(base::CreateDirectory(temp_.GetPath().AppendASCII("dir")));
  // The absent file and the folder are registered as well, so their refusal comes from opening
  // them and not from the limit to registered files.
  server_->AddServedFile(file + ".absent");
  server_->AddServedFile(temp_.GetPath().AppendASCII("dir").value());
  // The order of the cases matters: the second one fails because the first already started the
  // same name on this channel.
  struct Case {
    const char* what;
    std::string name;
    int result;
    int64_t length;
  } kCases[] = {
      {"existing file", file, kOk, 1234},
      {"started again on the channel", file, kDownloadExists, 0},
      {"missing file", file + ".absent", kCannotOpenFile, 0},
      {"directory", temp_.GetPath().AppendASCII("dir").value(), kCannotOpenFile,
       0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ExpectStartAnswer(c.name, c.result, c.length);
  }
}

TEST_F(DownloadServerTest, RegionsAreQueuedByTheCuttingRules) {
  const std::string file = MakeFile("f", 50000);
  ASSERT_EQ(Start(file), kOk);
  // A region is offset, length and bytes already sent. The length is cut to the end of the file:
  // {49999, 100} in 50000 bytes becomes 50000 - 49999 = 1, and {10, INT64_MAX} becomes 49990,
  // which must come out without overflowing offset + length. A sent count below 0 or above the
  // length restarts from 0. An offset outside the file is refused and the region comes back uncut.
  struct Case {
    const char* what;
    Region asked;
    int result;
    Region answered;
    // Bytes that the region's data packets carry, -1 for none.
    int64_t served;
  } kCases[] = {
      {"offset at the end", {50000, 10, 0}, kOffsetPastEnd, {50000, 10, 0}, -1},
      {"one byte before the end", {49999, 100, 0}, kOk, {49999, 1, 0}, 1},
      {"sent equal to the length", {100, 10, 10}, kOk, {100, 10, 10}, 0},
      {"empty region inside", {100, 0, 0}, kOk, {100, 0, 0}, 0},
      {"sent past the length", {0, 20000, 30000}, kOk, {0, 20000, 0}, 20000},
      {"resumed part-way", {1000, 5000, 4000}, kOk, {1000, 5000, 4000}, 1000},
      {"negative sent", {0, 10, -3}, kOk, {0, 10, 0}, 10},
      {"negative offset", {-1, 10, 0}, kOffsetPastEnd, {-1, 10, 0}, -1},
      {"huge length", {10, INT64_MAX, 0}, kOk, {10, 49990, 0}, 49990},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    transport_.packets.clear();
    ASSERT_EQ(Ask(file, c.asked), kOk);
    const auto answers = transport_.Of(kDownloadRegionRespond);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].name, file);
    EXPECT_EQ(answers[0].result, c.result);
    EXPECT_EQ(answers[0].region, c.answered);
    const auto data = Drain();
    // A refused region gets no data packet at all, unlike one with nothing left to send.
    if (c.served < 0) {
      EXPECT_TRUE(data.empty());
      continue;
    }
    int64_t bytes = 0;
    // Each packet gives the position where its chunk starts but the sent count after it. For
    // {1000, 5000, 4000} the position is 1000 + 4000 = 5000, the chunk is 1000 bytes and the
    // packet says sent 5000.
    int64_t sent = c.answered.sent;
    for (const Packet& p : data) {
      EXPECT_EQ(p.region.offset, c.answered.offset);
      EXPECT_EQ(p.region.length, c.answered.length);
      EXPECT_EQ(p.position, c.answered.offset + sent);
      sent += p.chunk_length;
      EXPECT_EQ(p.region.sent, sent);
      bytes += p.chunk_length;
    }
    EXPECT_EQ(bytes, c.served);
    // An empty remainder still gets its one packet.
    if (c.served == 0) {
      EXPECT_EQ(data.size(), 1u);
    }
    ASSERT_FALSE(data.empty());
    // The last packet's sent count equals the length, which marks the region as complete, even for
    // a region that carried no bytes.
    EXPECT_EQ(data.back().region.sent, c.answered.length);
  }
}

TEST_F(DownloadServerTest, ChunksCarryTheFileBytesInPacketSizedPieces) {
  const std::string file = MakeFile("f", 300000);
  std::string contents;
  ASSERT_TRUE(base::ReadFileToString(base::FilePath(file), &contents));
  // The size is given in KiB and held between 8 and 128: 0 and 7 are raised to 8192 bytes, 127
  // gives 127 * 1024 = 130048, and 16384 and 0xFFFFFFFF come down to 131072.
  struct Case {
    uint32_t kib;
    int packet_size;
  } kCases[] = {{0, 8192},       {7, 8192},           {8, 8192},
                {64, 65536},     {127, 130048},       {128, 131072},
                {16384, 131072}, {0xFFFFFFFF, 131072}};
  ASSERT_EQ(Start(file), kOk);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kib);
    transport_.packets.clear();
    // The file stays started across the cases, so a new size has to apply to downloads that are
    // already open.
    server_->SetPacketSize(c.kib);
    ASSERT_EQ(Ask(file, {0, 300000, 0}), kOk);
    const auto data = Drain();
    ASSERT_FALSE(data.empty());
    std::string rebuilt;
    for (size_t i = 0; i < data.size(); ++i) {
      // The last chunk carries the remainder and may be short, so the lower bound holds for the
      // others only. With 131072 the file takes two full chunks and one of about 37856 bytes.
      if (i + 1 < data.size()) {
        EXPECT_GE(data[i].chunk_length, c.packet_size - 8);
        EXPECT_LE(data[i].chunk_length, c.packet_size + 8);
      }
      rebuilt.append(reinterpret_cast<const char*>(data[i].chunk),
                     data[i].chunk_length);
    }
    EXPECT_LE(data.back().chunk_length, c.packet_size + 8);
    // Compared as a bool, so that a mismatch does not print two strings of 300000 bytes.
    EXPECT_TRUE(rebuilt == contents);
  }
}

TEST_F(DownloadServerTest, OneChunkPerReadySignal) {
  // The counts below rest on the default packet size: 20000 bytes make three packets only while a
  // chunk holds at least 6667 and fewer than 10000 bytes.
  const std::string file = MakeFile("f", 20000);
  ASSERT_EQ(Start(file), kOk);
  // A fresh channel is ready: the request is served at once, once.
  ASSERT_EQ(Ask(file, {0, 20000, 0}), kOk);
  EXPECT_EQ(transport_.Of(kDownloadData).size(), 1u);
  server_->OnSendReady("a");
  EXPECT_EQ(transport_.Of(kDownloadData).size(), 2u);
  server_->OnSendReady("a");
  EXPECT_EQ(transport_.Of(kDownloadData).size(), 3u);
  // The region is finished after the third packet, so this signal sends nothing and adds no
  // progress report.
  server_->OnSendReady("a");
  EXPECT_EQ(transport_.Of(kDownloadData).size(), 3u);
  // Three reports with rising counts, the last the whole region.
  ASSERT_EQ(transport_.progress.size(), 3u);
  EXPECT_LT(transport_.progress[0].sent, transport_.progress[1].sent);
  EXPECT_LT(transport_.progress[1].sent, transport_.progress[2].sent);
  EXPECT_EQ(transport_.progress[2].sent, 20000);
  for (const ProgressReport& p : transport_.progress) {
    EXPECT_EQ(p.channel, "a");
    EXPECT_EQ(p.total, 20000);
  }
  // No channels at all: nothing happens.
  auto empty = CreateDownloadServer(&transport_);
  const size_t before = transport_.packets.size();
  // An empty name is not looked up as a channel and succeeds even with none present, while an
  // unknown name is a failure.
  EXPECT_EQ(empty->OnSendReady(""), kOk);
  EXPECT_EQ(empty->OnSendReady("none"), kGeneralFailure);
  EXPECT_EQ(transport_.packets.size(), before);
}

TEST_F(DownloadServerTest, DuplicateAndEqualRegions) {
  const std::string file = MakeFile("f", 40000);
  ASSERT_EQ(Start(file), kOk);
  // The channel is made busy first, so that the requests queue.
  ASSERT_EQ(Ask(file, {0, 1, 0}), kOk);
  // These two are equal in offset, length and sent. Both are answered kOk, but the region is
  // queued once, so 9000 bytes follow and not 18000.
  ASSERT_EQ(Ask(file, {1000, 9000, 0}), kOk);
  ASSERT_EQ(Ask(file, {1000, 9000, 0}), kOk);
  auto answers = transport_.Of(kDownloadRegionRespond);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[1].result, kOk);
  EXPECT_EQ(answers[2].result, kOk);
  int64_t bytes = 0;
  for (const Packet& p : Drain())
    bytes += p.chunk_length;
  EXPECT_EQ(bytes, 1 + 9000);

  // Same offset and length, different sent: both served; one cancel takes
  // out the earlier only.
  transport_.packets.clear();
  ASSERT_EQ(Ask(file, {0, 1, 0}), kOk);
  ASSERT_EQ(Ask(file, {2000, 8000, 0}), kOk);
  ASSERT_EQ(Ask(file, {2000, 8000, 6000}), kOk);
  // A cancel matches on offset and length and ignores the sent count, here 123, which neither
  // queued region has. The earlier one, with sent 0, goes; the other still owes 8000 - 6000 = 2000
  // bytes from position 8000.
  ASSERT_EQ(Cancel(file, {2000, 8000, 123}), kOk);
  auto cancels = transport_.Of(kCancelDownloadRegionRespond);
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_EQ(cancels[0].result, kOk);
  const auto data = Drain();
  bytes = 0;
  for (const Packet& p : data) {
    if (p.region.offset == 2000) {
      EXPECT_EQ(p.position, 2000 + 6000);
    }
    bytes += p.chunk_length;
  }
  EXPECT_EQ(bytes, 1 + 2000);

  // The queue is empty by now, so a valid region is answered with kGeneralFailure. A cancel is cut
  // like a request before the lookup: {39000, 5000} in 40000 bytes is answered as {39000, 1000}.
  // The offset is checked first and has its own result.
  struct Case {
    const char* what;
    Region region;
    int result;
    Region answered;
  } kCases[] = {
      {"nothing queued", {2000, 8000, 0}, kGeneralFailure, {2000, 8000, 0}},
      {"offset at the end", {40000, 1, 0}, kOffsetPastEnd, {40000, 1, 0}},
      {"cut to the end", {39000, 5000, 0}, kGeneralFailure, {39000, 1000, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    transport_.packets.clear();
    ASSERT_EQ(Cancel(file, c.region), kOk);
    cancels = transport_.Of(kCancelDownloadRegionRespond);
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].result, c.result);
    EXPECT_EQ(cancels[0].region, c.answered);
  }
}

TEST_F(DownloadServerTest, ChannelsShareOneOpenFile) {
  const std::string file = MakeFile("f", 30000);
  ASSERT_EQ(server_->CreateChannel("b"), kOk);
  EXPECT_EQ(server_->CreateChannel("b"), kGeneralFailure);
  ASSERT_EQ(Start(file, "a"), kOk);
  ASSERT_EQ(Start(file, "b"), kOk);
  // Both channels read through one descriptor. It stays open while either has the file started and
  // closes with the last stop.
  EXPECT_EQ(OpenDescriptorsOf(file), 1);

  // Stopping on one channel leaves the other serving.
  ASSERT_EQ(Receive("a", WriteNameRequest(kStopDownload, file)), kOk);
  EXPECT_EQ(transport_.Of(kStopDownloadRespond).back().result, kOk);
  EXPECT_EQ(OpenDescriptorsOf(file), 1);
  ASSERT_EQ(Ask(file, {0, 30000, 0}, "b"), kOk);
  int64_t bytes = 0;
  // Channel "a" never asked for a region, so all the data packets recorded here are those of "b".
  for (const Packet& p : Drain("b"))
    bytes += p.chunk_length;
  EXPECT_EQ(bytes, 30000);
  ASSERT_EQ(Receive("b", WriteNameRequest(kStopDownload, file)), kOk);
  EXPECT_EQ(OpenDescriptorsOf(file), 0);
  // A second stop finds nothing.
  ASSERT_EQ(Receive("b", WriteNameRequest(kStopDownload, file)), kOk);
  EXPECT_EQ(transport_.Of(kStopDownloadRespond).back().result, kNoSuchDownload);
}

TEST_F(DownloadServerTest, TwoFilesOnOneChannelTakeTurns) {
  const std::string one = MakeFile("one", 20000);
  const std::string two = MakeFile("two", 20000);
  ASSERT_EQ(Start(one), kOk);
  ASSERT_EQ(Start(two), kOk);
  ASSERT_EQ(Ask(one, {0, 1, 0}), kOk);  // makes the channel busy
  ASSERT_EQ(Ask(one, {0, 20000, 0}), kOk);
  ASSERT_EQ(Ask(two, {0, 20000, 0}), kOk);
  // Drops the answers and the one-byte packet, leaving only what the next signal sends.
  transport_.packets.clear();
  // One signal serves each file of the channel that has a region waiting, so it can send more than
  // one packet.
  server_->OnSendReady("a");
  // The first file's second region and the second file's region: one
  // packet each.
  EXPECT_EQ(transport_.Of(kDownloadData).size(), 2u);
}

TEST_F(DownloadServerTest, DeletedChannelSendsNothingMore) {
  const std::string file = MakeFile("f", 30000);
  ASSERT_EQ(Start(file), kOk);
  // The first chunk goes out here and the rest stays queued, so the channel is deleted in the
  // middle of a region.
  ASSERT_EQ(Ask(file, {0, 30000, 0}), kOk);
  const size_t before = transport_.packets.size();
  EXPECT_EQ(server_->DeleteChannel("a"), kOk);
  EXPECT_EQ(server_->DeleteChannel("a"), kGeneralFailure);
  EXPECT_EQ(server_->OnSendReady("a"), kGeneralFailure);
  EXPECT_EQ(server_->OnSendReady(""), kOk);
  EXPECT_EQ(transport_.packets.size(), before);
  EXPECT_EQ(OpenDescriptorsOf(file), 0);
  // For an unknown channel the failure is the return value of the call; no answer packet is sent.
  EXPECT_EQ(Start(file), kGeneralFailure);
  EXPECT_EQ(server_->CreateChannel("a"), kOk);
  EXPECT_EQ(Start(file), kOk);
}

TEST_F(DownloadServerTest, RootFolderKeepsRequestsInside) {
  const base::FilePath root = temp_.GetPath().AppendASCII("root");
  ASSERT_TRUE(base::CreateDirectory(root.AppendASCII("sub")));
  test::WriteRandomFile(root.AppendASCII("x"), 10);
  test::WriteRandomFile(root.AppendASCII("sub").AppendASCII("y"), 20);
  // Same name as the file in the root but 30 bytes instead of 10, so the length in an answer tells
  // which of the two was opened.
  const std::string outside = MakeFile("x", 30);
  // An empty name clears the registered files and lifts the limit that MakeFile switched on. From
  // here the root alone decides.
  server_->AddServedFile("");
  server_->SetRootDir(root.value());
  // "sub/y" and "sub/./y" open the same file and both succeed, so a repeated start is recognised
  // by the name as given. The last name holds a zero byte and needs its length of 10 spelled out;
  // read as a C string it would end after "x" and open the file in the root, so it must be refused
  // whole.
  struct Case {
    std::string name;
    int result;
    int64_t length;
  } kCases[] = {
      {"x", kOk, 10},
      {"sub/y", kOk, 20},
      {"sub/./y", kOk, 20},
      {"../x", kCannotOpenFile, 0},
      {"sub/../../x", kCannotOpenFile, 0},
      {"..", kCannotOpenFile, 0},
      {outside, kCannotOpenFile, 0},
      {"/etc/passwd", kCannotOpenFile, 0},
      {"", kCannotOpenFile, 0},
      {"sub", kCannotOpenFile, 0},
      {std::string("x\0/../../x", 10), kCannotOpenFile, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectStartAnswer(c.name, c.result, c.length);
  }
  EXPECT_EQ(OpenDescriptorsOf(outside), 0);
  // Without a root or served files nothing opens; a served file without a
  // root opens as given.
  server_->SetRootDir("");
  // Cleared so that the answers below are numbers 0 and 1.
  transport_.packets.clear();
  ASSERT_EQ(Start(outside), kOk);
  EXPECT_EQ(transport_.Of(kStartDownloadRespond)[0].result, kCannotOpenFile);
  EXPECT_EQ(OpenDescriptorsOf(outside), 0);
  server_->AddServedFile(outside);
  ASSERT_EQ(Start(outside), kOk);
  EXPECT_EQ(transport_.Of(kStartDownloadRespond)[1].result, kOk);
}

// A name below the root counts by the file it opens: links that lead out
// of the root are refused, links that stay inside it are followed.
TEST_F(DownloadServerTest, LinksInsideTheRootCannotLeadOutOfIt) {
  const base::FilePath root = temp_.GetPath().AppendASCII("root");
  const base::FilePath outside_dir = temp_.GetPath().AppendASCII("outside");
  ASSERT_TRUE(base::CreateDirectory(root.AppendASCII("sub")));
  ASSERT_TRUE(base::CreateDirectory(outside_dir));
  test::WriteRandomFile(root.AppendASCII("sub").AppendASCII("inner"), 10);
  const base::FilePath secret = outside_dir.AppendASCII("secret");
  test::WriteRandomFile(secret, 30);
  // The target is stored as written. A relative one is resolved from the folder that holds the
  // link, so "../outside/secret" leads from the root to its sibling folder.
  const auto link = [&](const std::string& target, const char* name) {
    ASSERT_EQ(symlink(target.c_str(), root.AppendASCII(name).value().c_str()),
              0);
  };
  link(secret.value(), "to-secret");
  link("../outside/secret", "relative-to-secret");
  link(outside_dir.value(), "to-outside-dir");
  link("sub/inner", "to-inner");
  link(root.AppendASCII("sub").value(), "to-sub");
  // The root itself may be reached through a link.
  const base::FilePath root_link = temp_.GetPath().AppendASCII("root-link");
  ASSERT_EQ(symlink(root.value().c_str(), root_link.value().c_str()), 0);
  // The root is given by its link, so it has to be resolved as well before a file's real path is
  // compared with it; otherwise the inner files would be refused too.
  server_->SetRootDir(root_link.value());
  // In "to-outside-dir/secret" and "to-sub/inner" the link is a folder in the middle of the name,
  // so checking the last part alone would not do.
  struct Case {
    const char* name;
    int result;
    int64_t length;
  } const kCases[] = {
      {"to-secret", kCannotOpenFile, 0},
      {"relative-to-secret", kCannotOpenFile, 0},
      {"to-outside-dir/secret", kCannotOpenFile, 0},
      {"to-inner", kOk, 10},
      {"to-sub/inner", kOk, 10},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectStartAnswer(c.name, c.result, c.length);
  }
  // A refused file must not stay open either.
  EXPECT_EQ(OpenDescriptorsOf(secret.value()), 0);
}

TEST_F(DownloadServerTest, ServedFilesLimitWhatOpens) {
  // Registers "mine" and thereby limits the server to it; "other" is written without being
  // registered.
  const std::string mine = MakeFile("mine", 10);
  const base::FilePath other_path = temp_.GetPath().AppendASCII("other");
  test::WriteRandomFile(other_path, 10);
  const std::string other = other_path.value();
  ASSERT_EQ(Start(other), kOk);
  // The packets are not cleared in this test, so the index counts the starts in order.
  EXPECT_EQ(transport_.Of(kStartDownloadRespond)[0].result, kCannotOpenFile);
  EXPECT_EQ(OpenDescriptorsOf(other), 0);
  ASSERT_EQ(Start(mine), kOk);
  EXPECT_EQ(transport_.Of(kStartDownloadRespond)[1].result, kOk);
  // Lifting the limit without a root leaves nothing served.
  server_->AddServedFile("");
  ASSERT_EQ(Start(other), kOk);
  EXPECT_EQ(transport_.Of(kStartDownloadRespond)[2].result, kCannotOpenFile);
  EXPECT_EQ(OpenDescriptorsOf(other), 0);
}

TEST_F(DownloadServerTest, PeerCannotMakeTheServerHoldWithoutBound) {
  const std::string file = MakeFile("f", 1000000);
  ASSERT_EQ(Start(file), kOk);
  // Distinct regions beyond the bound are refused, the queued ones served.
  const int kAsked =
      static_cast<int>(DownloadServerImpl::kMaxQueuedRegions) + 10;
  // Offsets differ because an equal region would not be queued twice. They also have to stay below
  // the file size of 1000000, or the answer would be kOffsetPastEnd and not be counted as refused.
  for (int i = 0; i < kAsked; ++i)
    ASSERT_EQ(Ask(file, {i, 1, 0}), kOk);
  const auto answers = transport_.Of(kDownloadRegionRespond);
  ASSERT_EQ(answers.size(), static_cast<size_t>(kAsked));
  // With a bound of M, M + 10 regions are asked for; one is sent at once, M wait, and 9 are
  // refused.
  int refused = 0;
  for (const Packet& p : answers)
    refused += p.result == kGeneralFailure;
  // The first region went out at once and left the queue.
  EXPECT_EQ(refused, 9);

  // Open files per channel are bounded too.
  std::vector<std::string> files;
  // The file "f" from above already takes one place, so of the bound + 2 new files bound - 1 open
  // and 3 are refused. MakeFile registers each, which leaves the bound as the reason for a
  // refusal.
  for (size_t i = 0; i < DownloadServerImpl::kMaxDownloadsPerChannel + 2; ++i)
    files.push_back(MakeFile("many" + std::to_string(i), 1));
  transport_.packets.clear();
  for (const std::string& f : files)
    ASSERT_EQ(Start(f), kOk);
  int opened = 0;
  for (const Packet& p : transport_.Of(kStartDownloadRespond))
    opened += p.result == kOk;
  EXPECT_EQ(opened,
            static_cast<int>(DownloadServerImpl::kMaxDownloadsPerChannel) - 1);
}

TEST_F(DownloadServerTest, MalformedPacketsChangeNothing) {
  const std::string file = MakeFile("f", 100);
  // The file is started and the channel ready, so a cut request that was accepted after all would
  // show up as an answer and data.
  ASSERT_EQ(Start(file), kOk);
  std::vector<uint8_t> cut =
      WriteRegionRequest(kDownloadRegion, file, {0, 10, 0});
  cut.pop_back();
  std::vector<uint8_t> data(kDataHeaderSize);
  WriteDataHeader(data.data(), Region{0, 0, 0}, 0);
  // The last two are packets that a server sends, not receives: being well formed does not make
  // them usable here.
  struct Case {
    const char* what;
    std::vector<uint8_t> packet;
    int result;
  } kCases[] = {
      {"empty", {}, kUnusablePacket},
      {"one byte", {0}, kUnusablePacket},
      {"unknown code", {0, 9, 0, 0}, kUnusablePacket},
      {"region cut short", cut, kUnusablePacket},
      {"an answer", WriteStopRespond(file, 0), kUnusablePacket},
      {"data", data, kUnusablePacket},
  };
  transport_.packets.clear();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Receive("a", c.packet), c.result);
  }
  // The negative length has to be caught before it is turned into an unsigned size, where -5 would
  // become a huge count.
  EXPECT_EQ(server_->OnReceive("a", "\0\0", -5), kUnusablePacket);
  // A good packet on an unknown channel has a different result from a bad packet on a known one.
  EXPECT_EQ(Receive("none", WriteNameRequest(kStartDownload, file)),
            kGeneralFailure);
  EXPECT_TRUE(transport_.packets.empty());
  // The cut request queued nothing.
  EXPECT_TRUE(Drain().empty());
}

}  // namespace
}  // namespace download
