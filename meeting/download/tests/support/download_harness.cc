/*
 * Drives a download server and a download client over framed sockets so that tests can watch
 * pacing, corruption, pausing and resuming. Bytes read by Pump enter the engines through the sinks
 * from pump_end, and the engines' output goes back through the SendPackage overrides. On the
 * server side owes_ready_ links SendPackage to AfterPass; on the client side received_ is both the
 * next expected file position and the point where a region resumes. Start begins the download, and
 * callbacks then carry it until SetOutcome fixes a result.
 */
#include "meeting/download/tests/support/download_harness.h"

#include <stdio.h>

#include <random>
#include <utility>

#include <gtest/gtest.h>
#include "base/file_util.h"
#include "base/md5.h"
#include "meeting/download/download_protocol.h"

namespace download {
namespace test {

ServerEnd::ServerEnd(FramedSocket socket)
    : socket_(std::move(socket)), server_(CreateDownloadServer(this)) {
  server_->CreateChannel(kChannel);
}

ServerEnd::~ServerEnd() = default;

PumpEnd ServerEnd::pump_end() {
  // The lambdas capture this, so the ServerEnd must outlive the Pump call that uses them. The last
  // one makes poll wait for writability even with an empty queue; otherwise a server still owed a
  // ready signal could sleep until the timeout.
  return {&socket_,
          [this](const uint8_t* bytes, size_t length) {
            receive_results_.push_back(
                server_->OnReceive(kChannel, bytes, static_cast<int>(length)));
          },
          [this] { return owes_ready_; }};
}

void ServerEnd::AfterPass() {
  // Everything sent so far has left for the peer; one more pass of the pump
  // each time, so that the socket's own buffer paces the server.
  while (owes_ready_ && socket_.open()) {
    socket_.Flush();
    if (!socket_.idle())
      return;
    // Cleared before the call because OnSendReady may send through SendPackage, which sets it
    // again and keeps the loop going; clearing it afterwards would lose that signal.
    owes_ready_ = false;
    server_->OnSendReady(kChannel);
  }
}

int ServerEnd::SendPackage(const std::string&, const void* bytes, int length) {
  owes_ready_ = true;
  const auto* data = static_cast<const uint8_t*>(bytes);
  // Only data packets count, starting at 1, so the default corrupt_packet_ of 0 matches none.
  if (length >= 2 && data[0] == 0 && data[1] == kDownloadData) {
    ++data_packets_;
    if (data_packets_ == corrupt_packet_ &&
        static_cast<size_t>(length) > kDataHeaderSize) {
      std::string copy(reinterpret_cast<const char*>(data), length);
      // The length stays the same, so the position checks in OnDownloadData cannot notice the
      // change; the MD5 comparison in Finish can.
      copy[kDataHeaderSize] ^= 0x5A;
      socket_.Queue(copy.data(), copy.size());
      return 0;
    }
  }
  socket_.Queue(bytes, static_cast<size_t>(length));
  return 0;
}

int ServerEnd::OnProgress(const std::string&, int64_t, int64_t) {
  return 0;
}

FileDownloader::FileDownloader(FramedSocket socket,
                               const std::string& name,
                               const base::FilePath& save_path,
                               const std::string& md5)
    : socket_(std::move(socket)),
      client_(CreateDownloadClient(this)),
      name_(name),
      save_path_(save_path),
      md5_(md5) {
  client_->AddObserver(this);
}

FileDownloader::FileDownloader(PacketSender sender,
                               const std::string& name,
                               const base::FilePath& save_path,
                               const std::string& md5)
    : FileDownloader(FramedSocket(), name, save_path, md5) {
  sender_ = std::move(sender);
}

void FileDownloader::SetOutcome(Outcome outcome) {
  // The first outcome wins: a refusal after kVerified changes nothing and does not run the
  // callback again.
  if (outcome_ != kRunning)
    return;
  outcome_ = outcome;
  if (on_outcome_)
    on_outcome_();
}

FileDownloader::~FileDownloader() {
  client_->RemoveObserver(this);
}

PumpEnd FileDownloader::pump_end() {
  return {&socket_, [this](const uint8_t* bytes, size_t length) {
            client_->OnReceive(channel_, bytes, static_cast<int>(length));
          }};
}

int FileDownloader::Start() {
  // Existing content is kept and its length becomes received_, so a file of 400 bytes resumes at
  // 400. A failed open leaves the outcome at kRunning; only the return value tells the caller.
  file_.Initialize(save_path_, base::File::FLAG_OPEN_ALWAYS |
                                   base::File::FLAG_READ |
                                   base::File::FLAG_WRITE);
  if (!file_.IsValid())
    return kCannotOpenFile;
  received_ = file_.GetLength();
  client_->CreateChannel(&channel_, 7);
  client_->SetFileName(channel_, name_);
  return client_->StartDownload(channel_);
}

int FileDownloader::Resume() {
  paused_ = false;
  cancel_sent_ = false;
  cancel_answered_ = false;
  // Without this reset the next chunk would already be past the old mark and could pause again.
  pause_at_ = -1;
  return AskRemainder();
}

int FileDownloader::AskRemainder() {
  // With 400 of 1000 bytes held this is {0, 1000, 400}. It is stored because a later cancel passes
  // the same region.
  asked_ = Region{0, file_length_, received_};
  return client_->DownloadRegion(channel_, asked_);
}

void FileDownloader::Finish() {
  // Flushed first because FileMd5 reads the file through its path, not through file_.
  file_.Flush();
  client_->StopDownload(channel_);
  SetOutcome(FileMd5(save_path_) == md5_ ? kVerified : kMd5Mismatch);
}

int FileDownloader::SendPackage(int, const void* bytes, int length, int64_t) {
  if (sender_)
    sender_(bytes, length);
  else
    socket_.Queue(bytes, static_cast<size_t>(length));
  return 0;
}

void FileDownloader::OnStartDownload(int id,
                                     const std::string& name,
                                     int64_t file_length,
                                     int64_t reserved,
                                     int result,
                                     int64_t context) {
  EXPECT_EQ(id, channel_);
  EXPECT_EQ(name, name_);
  EXPECT_EQ(reserved, 0);
  EXPECT_EQ(context, 7);
  start_result_ = result;
  if (result != kOk) {
    SetOutcome(kRefused);
    return;
  }
  file_length_ = file_length;
  // A local file longer than the offered one cannot be a partial copy, so it starts over from 0.
  // Equal lengths, including 0 and 0, go straight to Finish, where the MD5 exposes differing
  // content.
  if (received_ > file_length_) {
    file_.SetLength(0);
    received_ = 0;
  }
  if (received_ == file_length_)
    Finish();
  else
    AskRemainder();
}

void FileDownloader::OnStopDownload(int, const std::string&, int, int64_t) {}

void FileDownloader::OnDownloadRegion(int,
                                      const std::string&,
                                      const Region&,
                                      int result,
                                      int64_t) {
  if (result != kOk)
    SetOutcome(kRefused);
}

void FileDownloader::OnCancelDownloadRegion(int,
                                            const std::string&,
                                            const Region&,
                                            int result,
                                            int64_t) {
  cancel_result_ = result;
  cancel_answered_ = true;
}

void FileDownloader::OnDownloadData(int,
                                    const std::string& name,
                                    const Region& region,
                                    int64_t position,
                                    const void* bytes,
                                    int length,
                                    int64_t) {
  EXPECT_EQ(name, name_);
  if (paused_) {
    // In flight before the cancel reached the server: not written. After
    // its answer nothing more may come.
    if (cancel_answered_)
      ++data_after_cancel_;
    return;
  }
  if (outcome_ != kRunning)
    return;
  // Chunks must follow each other without gap or repeat. With 400 held, a 100-byte chunk needs
  // position 400 and, for offset 0, a region.sent of 500, since sent already counts this chunk.
  if (position != received_ ||
      region.offset + region.sent != position + length) {
    SetOutcome(kWriteFailed);
    return;
  }
  if (file_.Write(position, static_cast<const char*>(bytes), length) !=
      length) {
    SetOutcome(kWriteFailed);
    return;
  }
  received_ += length;
  // A mark at 1000 with 400-byte chunks cancels at 1200. The chunk that completes the file does
  // not pause but finishes it. Both flags are set before the cancel, so a callback made during
  // that call already sees the pause.
  if (pause_at_ >= 0 && received_ >= pause_at_ && received_ < file_length_ &&
      !cancel_sent_) {
    cancel_sent_ = true;
    paused_ = true;
    client_->CancelDownloadRegion(channel_, asked_);
    return;
  }
  if (received_ == file_length_)
    Finish();
}

void FileDownloader::OnDownloadError(int, const std::string&, int, int64_t) {}

std::string FileMd5(const base::FilePath& path) {
  std::string contents;
  if (!base::ReadFileToString(path, &contents))
    return std::string();
  const std::string ours = base::MD5String(contents);
  std::string theirs;
  const std::string command = "md5sum '" + path.value() + "'";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[128] = {};
    // md5sum prints the 32 hex digits first; the file name after them is cut off. If nothing is
    // printed, theirs stays empty and the comparison fails.
    if (fgets(line, sizeof(line), pipe))
      theirs.assign(line, strnlen(line, 32));
    pclose(pipe);
  }
  EXPECT_EQ(ours, theirs) << "the kit's MD5 and md5sum disagree on "
                          << path.value();
  return ours;
}

std::string WriteRandomFile(const base::FilePath& path, size_t length) {
  // Seeded by the length alone, so equal lengths give equal content in every run.
  std::mt19937_64 random(length * 2654435761u + 17);
  std::string bytes(length, '\0');
  for (size_t i = 0; i < length; i += 8) {
    const uint64_t value = random();
    // The last step copies only what is left: a length of 20 takes 8, 8 and 4 bytes.
    memcpy(&bytes[i], &value, std::min<size_t>(8, length - i));
  }
  EXPECT_TRUE(base::WriteFile(path, bytes));
  return base::MD5String(bytes);
}

}  // namespace test
}  // namespace download
