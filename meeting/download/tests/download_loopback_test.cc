// The download server and client over a real TCP connection on loopback,
// moving real files of a temporary folder: whole files, resumed files,
// pause and resume, a corrupted chunk caught by the MD5, and hostile peers
// on either side that are refused without harm.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "core/jbase/byte_stream.h"
#include "meeting/download/download_protocol.h"
#include "meeting/download/tests/support/download_harness.h"
#include "meeting/download/tests/support/loopback_link.h"

namespace download {
namespace test {
namespace {

// Gives each test a temporary folder and one connection with a download server at its far end.
// MakeDownloader moves the near end into the downloader, so a connection serves one downloader,
// and a further one needs Reconnect first. The tests with hostile peers use one of the two sockets
// directly instead.
class DownloadLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    Reconnect();
  }

  // Small socket buffers: the server is paced by what the client reads.
  void Reconnect() {
    auto [client, server] = ConnectLoopback(16 * 1024);
    // This replaces the whole server end, with its served files and its packet counts. Files are
    // therefore served after Reconnect, not before it.
    server_end_ = std::make_unique<ServerEnd>(std::move(server));
    client_socket_ = std::move(client);
  }

  base::FilePath Path(const std::string& name) const {
    return temp_.GetPath().AppendASCII(name);
  }

  // A downloader of the test folder's |name|, which the server serves by
  // its full path.
  std::unique_ptr<FileDownloader> MakeDownloader(const std::string& name,
                                                 const std::string& md5) {
    // The server is told the same full path that the downloader asks for. The copy goes to "saved"
    // for every file, so what a test finds or leaves there decides how the next download starts.
    server_end_->server()->AddServedFile(Path(name).value());
    return std::make_unique<FileDownloader>(
        std::move(client_socket_), Path(name).value(), Path("saved"), md5);
  }

  bool Run(FileDownloader* downloader,
           const std::function<bool()>& done,
           int idle_seconds = 60) {
    return Pump(
        {server_end_->pump_end(), downloader->pump_end()}, done,
        [this] { server_end_->AfterPass(); }, idle_seconds);
  }

  // Returns true for any outcome, a failed one included, so the tests check which outcome it was
  // on their own.
  bool RunToOutcome(FileDownloader* downloader) {
    return Run(downloader, [downloader] {
      return downloader->outcome() != FileDownloader::kRunning;
    });
  }

  // Declared first and so destroyed last: the server and the socket are gone before the folder is.
  base::ScopedTempDir temp_;
  std::unique_ptr<ServerEnd> server_end_;
  FramedSocket client_socket_;
};

TEST_F(DownloadLoopbackTest, WholeFilesOfManySizesArriveVerified) {
  // Sizes around the chunk size, and one of several megabytes; the server
  // serves by full path, as its owner names the served file.
  const size_t kSizes[] = {1, 8191, 8200, 20000, 3 * 1024 * 1024 + 17};
  for (size_t size : kSizes) {
    SCOPED_TRACE(size);
    // The downloader of the size before took client_socket_ with it, so each size needs a new
    // connection.
    Reconnect();
    const std::string md5 = WriteRandomFile(Path("source"), size);
    auto downloader = MakeDownloader("source", md5);
    ASSERT_EQ(downloader->Start(), kOk);
    ASSERT_TRUE(RunToOutcome(downloader.get()));
    EXPECT_EQ(downloader->outcome(), FileDownloader::kVerified);
    EXPECT_EQ(downloader->received(), static_cast<int64_t>(size));
    // A leftover copy would be taken for a partial download, and the next size would resume from
    // it instead of starting at 0.
    ASSERT_TRUE(base::DeleteFile(Path("saved"), false));
  }
}

TEST_F(DownloadLoopbackTest, EmptyFileIsVerifiedWithoutData) {
  const std::string md5 = WriteRandomFile(Path("source"), 0);
  auto downloader = MakeDownloader("source", md5);
  ASSERT_EQ(downloader->Start(), kOk);
  ASSERT_TRUE(RunToOutcome(downloader.get()));
  EXPECT_EQ(downloader->outcome(), FileDownloader::kVerified);
  // The start answer with length 0 is enough to finish; no region data has to travel before the
  // MD5 is checked.
  EXPECT_EQ(server_end_->data_packets(), 0);
}

TEST_F(DownloadLoopbackTest, PartialSaveFileResumesFromItsLength) {
  const size_t kSize = 500000;
  const std::string md5 = WriteRandomFile(Path("source"), kSize);
  std::string source;
  ASSERT_TRUE(base::ReadFileToString(Path("source"), &source));
  const size_t kHeld = 123457;
  // The held part is a true prefix of the source. The MD5 covers the whole saved file, so other
  // bytes here would end in a mismatch.
  ASSERT_TRUE(base::WriteFile(Path("saved"), source.substr(0, kHeld)));

  auto downloader = MakeDownloader("source", md5);
  ASSERT_EQ(downloader->Start(), kOk);
  ASSERT_TRUE(RunToOutcome(downloader.get()));
  EXPECT_EQ(downloader->outcome(), FileDownloader::kVerified);
  // Only the missing bytes travelled: fewer packets than a whole download.
  EXPECT_LE(server_end_->data_packets(),
            static_cast<int>((kSize - kHeld) / 8184 + 1));
}

TEST_F(DownloadLoopbackTest, CompleteSaveFileIsVerifiedWithoutTransfer) {
  const std::string md5 = WriteRandomFile(Path("source"), 40000);
  ASSERT_TRUE(base::CopyFile(Path("source"), Path("saved")));
  auto downloader = MakeDownloader("source", md5);
  ASSERT_EQ(downloader->Start(), kOk);
  ASSERT_TRUE(RunToOutcome(downloader.get()));
  EXPECT_EQ(downloader->outcome(), FileDownloader::kVerified);
  // The file already there is checked against the MD5 as it stands, without a single data packet.
  EXPECT_EQ(server_end_->data_packets(), 0);
}

TEST_F(DownloadLoopbackTest, PauseStopsTheDataAndResumeFinishes) {
  const size_t kSize = 2 * 1024 * 1024;
  const std::string md5 = WriteRandomFile(Path("source"), kSize);
  auto downloader = MakeDownloader("source", md5);
  // Set before the start, so that the limit is in place when the first data arrives.
  downloader->PauseAt(300000);
  ASSERT_EQ(downloader->Start(), kOk);
  // A cancel result of 1 stands for no answer yet, so this runs until the server has answered the
  // cancel request.
  ASSERT_TRUE(
      Run(downloader.get(), [&] { return downloader->cancel_result() != 1; }));
  EXPECT_EQ(downloader->cancel_result(), kOk);
  EXPECT_TRUE(downloader->paused());
  const int64_t held = downloader->received();
  // Data arrives in whole chunks, and some is still on its way when the cancel goes out, so the
  // count may pass 300000. The file is large enough for the pause to come before its end.
  EXPECT_GE(held, 300000);
  EXPECT_LT(held, static_cast<int64_t>(kSize));

  // Whatever was still on its way has arrived once the server answers a
  // further request; nothing of the cancelled region follows the answer.
  const int packets = server_end_->data_packets();
  downloader->client()->CancelDownloadRegion(downloader->channel(),
                                             Region{0, 1, 0});
  // The server has by then taken four requests: the start, the region, the cancel of the pause and
  // the one just sent.
  ASSERT_TRUE(Run(
      downloader.get(),
      [&] { return server_end_->receive_results().size() >= 4; }, 3))
      << server_end_->receive_results().size();
  // The count was taken before the further request, so equality shows that the server sent no data
  // while it handled it.
  EXPECT_EQ(server_end_->data_packets(), packets);
  EXPECT_EQ(downloader->data_after_cancel(), 0);
  EXPECT_EQ(downloader->received(), held);

  ASSERT_EQ(downloader->Resume(), kOk);
  ASSERT_TRUE(RunToOutcome(downloader.get()));
  EXPECT_EQ(downloader->outcome(), FileDownloader::kVerified);
}

TEST_F(DownloadLoopbackTest, CorruptedChunkFailsTheMd5) {
  const std::string md5 = WriteRandomFile(Path("source"), 100000);
  // The damage does not stop the transfer. It shows at the end, when the MD5 of the saved file
  // differs from that of the source.
  server_end_->CorruptDataPacket(3);
  auto downloader = MakeDownloader("source", md5);
  ASSERT_EQ(downloader->Start(), kOk);
  ASSERT_TRUE(RunToOutcome(downloader.get()));
  EXPECT_EQ(downloader->outcome(), FileDownloader::kMd5Mismatch);
}

TEST_F(DownloadLoopbackTest, MissingFileIsRefused) {
  // The path is served but no file was created there, so the refusal comes from opening the file
  // and not from an unknown name.
  auto downloader = MakeDownloader("absent", "");
  ASSERT_EQ(downloader->Start(), kOk);
  ASSERT_TRUE(RunToOutcome(downloader.get()));
  EXPECT_EQ(downloader->outcome(), FileDownloader::kRefused);
  EXPECT_EQ(downloader->start_result(), kCannotOpenFile);
}

// A peer that speaks to the server in raw frames and reads its answers.
struct HostileCase {
  const char* what;
  std::vector<uint8_t> packet;
  // The server's OnReceive result and the answer's code (-1: none).
  int receive_result;
  int answer_command;
  // Not looked at when answer_command is -1.
  int answer_result;
};

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int v : values)
    bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

// A well-formed packet whose 4 data bytes are zeros. The server must refuse it for its direction,
// since nothing is wrong with its form.
std::vector<uint8_t> DataPacket() {
  std::vector<uint8_t> data(kDataHeaderSize + 4);
  WriteDataHeader(data.data(), Region{0, 4, 0}, 4);
  return data;
}

// The packet is a copy, so the caller's stays whole. The cut must not exceed its size, or the
// unsigned subtraction wraps around to a huge length.
std::vector<uint8_t> Truncated(std::vector<uint8_t> packet, size_t cut) {
  packet.resize(packet.size() - cut);
  return packet;
}

TEST_F(DownloadLoopbackTest, HostileClientIsRefusedAndServiceGoesOn) {
  ASSERT_TRUE(base::CreateDirectory(Path("served")));
  WriteRandomFile(Path("served/file"), 30000);
  // Lies beside the served folder, so the paths that climb out of the root name a file that
  // exists. They get the same kCannotOpenFile as a missing file, and the answer does not tell the
  // peer which it was.
  WriteRandomFile(Path("secret"), 100);
  server_end_->server()->SetRootDir(Path("served").value());
  const std::string secret = Path("secret").value();

  // The cases share one connection and one server, so their order counts. The region before the
  // start expects kNoSuchDownload and must precede "the served file", which opens the download.
  // The bad offsets must follow it, or they would meet kNoSuchDownload as well. At INT64_MAX even
  // a length of 1 would overflow a sum of offset and length.
  const HostileCase kCases[] = {
      {"empty packet", {}, kUnusablePacket, -1, 0},
      {"one byte", Bytes({0}), kUnusablePacket, -1, 0},
      {"unknown code", Bytes({0, 9}), kUnusablePacket, -1, 0},
      {"code 0xFFFF", Bytes({0xFF, 0xFF, 1, 2}), kUnusablePacket, -1, 0},
      {"data sent to the server", DataPacket(), kUnusablePacket, -1, 0},
      {"region before the start",
       WriteRegionRequest(kDownloadRegion, "file", {}), kOk,
       kDownloadRegionRespond, kNoSuchDownload},
      {"answer sent to the server", WriteStopRespond("file", 0),
       kUnusablePacket, -1, 0},
      {"name longer than the packet",
       Bytes({0, 0, 0xF0, 0x7F, 0xFF, 0xFF, 0xFF, 'a'}), kUnusablePacket, -1,
       0},
      {"region cut short",
       Truncated(WriteRegionRequest(kDownloadRegion, "file", {0, 10, 0}), 1),
       kUnusablePacket, -1, 0},
      {"parent of the root", WriteNameRequest(kStartDownload, "../secret"), kOk,
       kStartDownloadRespond, kCannotOpenFile},
      {"climbing inside a name",
       WriteNameRequest(kStartDownload, "a/../../secret"), kOk,
       kStartDownloadRespond, kCannotOpenFile},
      {"absolute path", WriteNameRequest(kStartDownload, secret), kOk,
       kStartDownloadRespond, kCannotOpenFile},
      {"system file", WriteNameRequest(kStartDownload, "/etc/passwd"), kOk,
       kStartDownloadRespond, kCannotOpenFile},
      {"name with a NUL",
       WriteNameRequest(kStartDownload, std::string("file\0x", 6)), kOk,
       kStartDownloadRespond, kCannotOpenFile},
      {"the root itself", WriteNameRequest(kStartDownload, ""), kOk,
       kStartDownloadRespond, kCannotOpenFile},
      {"the served file", WriteNameRequest(kStartDownload, "file"), kOk,
       kStartDownloadRespond, kOk},
      {"negative offset",
       WriteRegionRequest(kDownloadRegion, "file", {-5, 10, 0}), kOk,
       kDownloadRegionRespond, kOffsetPastEnd},
      {"negative length",
       WriteRegionRequest(kDownloadRegion, "file", {0, -10, 0}), kOk,
       kDownloadRegionRespond, kOffsetPastEnd},
      {"offset past the end",
       WriteRegionRequest(kDownloadRegion, "file", {INT64_MAX, 1, 0}), kOk,
       kDownloadRegionRespond, kOffsetPastEnd},
  };

  FramedSocket& peer = client_socket_;
  std::vector<std::vector<uint8_t>> answers;
  auto read_answers = [&](const uint8_t* bytes, size_t length) {
    answers.emplace_back(bytes, bytes + length);
  };
  for (const HostileCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // Each case adds two results, its own at this index and the marker's after it.
    const size_t results = server_end_->receive_results().size();
    answers.clear();
    peer.Queue(c.packet.data(), c.packet.size());
    // One request further that always gets an answer marks the end of
    // this case's answers.
    const auto marker = WriteNameRequest(kStopDownload, "marker");
    peer.Queue(marker.data(), marker.size());
    ASSERT_TRUE(Pump(
        {server_end_->pump_end(), {&peer, read_answers}},
        [&] {
          // Compares the second byte of the two-byte command code. The marker's answer alone is
          // not enough: both results must be recorded too before they are read below.
          return !answers.empty() &&
                 answers.back()[1] == kStopDownloadRespond &&
                 server_end_->receive_results().size() == results + 2;
        },
        [this] { server_end_->AfterPass(); }));
    EXPECT_EQ(server_end_->receive_results()[results], c.receive_result);
    Packet answer;
    if (c.answer_command < 0) {
      // The one answer is the marker's: a packet that cannot be used gets no reply.
      EXPECT_EQ(answers.size(), 1u);
      continue;
    }
    // Requests on one connection are answered in order, so the case's answer comes before the
    // marker's.
    ASSERT_GE(answers.size(), 2u);
    ASSERT_TRUE(ReadPacket(answers[0].data(), answers[0].size(), &answer));
    EXPECT_EQ(answer.command, c.answer_command);
    EXPECT_EQ(answer.result, c.answer_result);
  }

  // The refused requests left the server serving: a region of the served
  // file still arrives whole.
  int64_t data_bytes = 0;
  // Needs no new start: the download opened by "the served file" is still there, as the markers
  // stopped another name. The length is that of the whole file.
  const auto region =
      WriteRegionRequest(kDownloadRegion, "file", {0, 30000, 0});
  peer.Queue(region.data(), region.size());
  ASSERT_TRUE(Pump(
      {server_end_->pump_end(),
       {&peer,
        [&](const uint8_t* bytes, size_t length) {
          Packet p;
          // The answer to the region request comes in here too and is passed over. The sum must
          // come to exactly 30000 for the pump to stop.
          if (ReadPacket(bytes, length, &p) && p.command == kDownloadData)
            data_bytes += p.chunk_length;
        }}},
      [&] { return data_bytes == 30000; },
      [this] { server_end_->AfterPass(); }));
}

TEST_F(DownloadLoopbackTest, HostileServerIsRefusedByTheClient) {
  // The peer plays a server that answers with lies and broken packets.
  auto downloader = MakeDownloader("name", "");
  // The test reads the server's socket itself, so the real server does not see the request and
  // sends no honest answer.
  FramedSocket& peer = *server_end_->socket();
  std::vector<int> results;
  auto client = downloader->client();
  // Hands the packets straight to the client without the socket, so each result is known at once.
  auto deliver = [&](const std::vector<uint8_t>& packet) {
    results.push_back(client->OnReceive(downloader->channel(), packet.data(),
                                        static_cast<int>(packet.size())));
  };
  ASSERT_EQ(downloader->Start(), kOk);
  std::vector<uint8_t> request;
  // Waits for the start request, which shows that the downloader is waiting for its answer when
  // the lies arrive.
  ASSERT_TRUE(Pump(
      {{&peer, [&](const uint8_t* b, size_t n) { request.assign(b, b + n); }},
       downloader->pump_end()},
      [&] { return !request.empty(); }));
  Packet start;
  ASSERT_TRUE(ReadPacket(request.data(), request.size(), &start));
  EXPECT_EQ(start.command, kStartDownload);
  EXPECT_EQ(start.name, Path("name").value());

  std::vector<uint8_t> data(kDataHeaderSize + 4);
  WriteDataHeader(data.data(), Region{0, 100, 0}, 100);  // claims 100 bytes
  const std::vector<std::vector<uint8_t>> kLies = {
      WriteStartRespond("other name", 0, 5),  // wrong name
      data,                                   // data before start
      Bytes({0, 1}),                          // answer cut short
      Bytes({0xF0}),                          // shorter than a code
  };
  // All go to a channel in state 1. The data would be refused there even with an honest length,
  // and the start answer fails on its name alone.
  for (const auto& lie : kLies)
    deliver(lie);
  for (int result : results)
    EXPECT_EQ(result, kUnusablePacket);
  // The channel still waits for a proper start answer, and the refused packets have not ended the
  // download.
  EXPECT_EQ(client->GetState(downloader->channel()), 1);
  EXPECT_EQ(downloader->outcome(), FileDownloader::kRunning);
}

}  // namespace
}  // namespace test
}  // namespace download
