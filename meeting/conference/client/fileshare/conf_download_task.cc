#include "meeting/conference/client/fileshare/conf_download_task.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "base/eintr_wrapper.h"
#include "base/logging.h"

namespace conf {

ConfDownloadTask::ConfDownloadTask(FileShareTaskId id,
                                   const QFileStore& record,
                                   const base::FilePath& save_path,
                                   SaveFileOrigin origin,
                                   FileShareProgressCallback md5_progress,
                                   FileShareProgressCallback receive_progress,
                                   FileSharePacketSender packet_sender)
    : id_(id),
      md5_progress_(std::move(md5_progress)),
      receive_progress_(std::move(receive_progress)),
      packet_sender_(std::move(packet_sender)),
      save_path_(save_path),
      record_(record),
      file_is_ours_(origin == SaveFileOrigin::kOwnPartial) {
  record_.Mutable()->set_upload_state(kDownloadRegistered);
  client_ = download::CreateDownloadClient(this);
  if (client_)
    client_->AddObserver(this);
}

ConfDownloadTask::~ConfDownloadTask() {
  if (client_ && channel_ != -1)
    client_->DeleteChannel(channel_);
  client_.reset();
}

int ConfDownloadTask::OpenSaveFile() {
  // Only the client's own file may be opened as it is; otherwise the file
  // is made here, and one already in the way (a stranger's file, or a hard
  // link to one) is refused rather than written into or truncated.
  const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_CREAT |
                    (file_is_ours_ ? 0 : O_EXCL);
  const int fd = base::HandleEintr(
      [&] { return open(save_path_.value().c_str(), flags, 0644); });
  if (fd < 0) {
    const int error = errno;
    if (error == ELOOP || error == EEXIST || error == EISDIR) {
      LOG(WARNING) << "the save path " << save_path_.value()
                   << (error == ELOOP    ? " is a symbolic link"
                       : error == EISDIR ? " is a folder"
                                         : " holds a file this client did "
                                           "not write")
                   << "; the download is refused";
      return kFileShareSaveFileRefused;
    }
    LOG(WARNING) << "the save file " << save_path_.value()
                 << " cannot be opened: " << strerror(error);
    return kFileShareCannotOpen;
  }
  // The checks that count are on what was opened, not on the name.
  struct stat info = {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
    LOG(WARNING) << "the save path " << save_path_.value()
                 << " is not a regular file of one name; the download is "
                    "refused";
    close(fd);
    return kFileShareSaveFileRefused;
  }
  const int status = fcntl(fd, F_GETFL);
  if (status != -1)
    fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  file_ = base::File(fd);
  file_is_ours_ = true;
  return kFileShareOk;
}

download::Region ConfDownloadTask::Remainder() const {
  return {received_, size() - received_, 0};
}

int ConfDownloadTask::StartDownload(const std::string& download_name,
                                    base::TimeTicks now) {
  const uint32_t current = state();
  const bool fresh =
      current == kDownloadRegistered || current == kDownloadEnded;
  // After a lost channel a running or paused download starts again from
  // the bytes on disk.
  const bool after_loss =
      (current == kDownloadRunning || current == kDownloadPaused) &&
      channel_ == -1;
  if (!client_ || (!fresh && !after_loss))
    return kFileShareDownloadWrongState;
  const int opened = OpenSaveFile();
  if (opened != kFileShareOk)
    return opened;
  received_ = file_.GetLength();
  if (received_ < 0) {
    file_.Close();
    return kFileShareCannotOpen;
  }
  if (received_ > size()) {
    LOG(WARNING) << "the save file " << save_path_.value() << " holds "
                 << received_ << " bytes, more than the shared file's "
                 << size() << "; the download is refused";
    file_.Close();
    return kFileShareSaveFileTooLong;
  }
  if (received_ == size()) {
    file_.Close();
    if (receive_progress_)
      receive_progress_.Run(id_, received_, size());
    return kFileShareOk;
  }
  int channel = -1;
  if (client_->CreateChannel(&channel, 0) != 0) {
    LOG(INFO) << "download_clinet_->CreateChannel ERROR.";
    file_.Close();
    return kFileShareDownloadWrongState;
  }
  channel_ = channel;
  int result = client_->SetFileName(channel_, download_name);
  if (result != 0) {
    LOG(INFO) << "download_clinet_->ParseDownload ERROR=" << result;
    file_.Close();
    return result;
  }
  result = client_->StartDownload(channel_);
  if (result != 0) {
    LOG(INFO) << "download_clinet_->StartDownload ERROR=" << result;
    file_.Close();
    return result;
  }
  if (current != kDownloadPaused)
    set_state(kDownloadRunning);
  region_ = Remainder();
  last_activity_ = now;
  return kFileShareOk;
}

int ConfDownloadTask::Pause() {
  if (state() != kDownloadRunning)
    return kFileShareDownloadWrongState;
  set_state(kDownloadPaused);
  return client_->CancelDownloadRegion(channel_, region_);
}

int ConfDownloadTask::Resume(base::TimeTicks now) {
  if (state() != kDownloadPaused)
    return kFileShareDownloadWrongState;
  set_state(kDownloadRunning);
  region_ = Remainder();
  last_activity_ = now;
  return client_->DownloadRegion(channel_, region_);
}

int ConfDownloadTask::Stop() {
  if (state() == kDownloadEnded)
    return kFileShareDownloadWrongState;
  set_state(kDownloadEnded);
  if (client_ && channel_ != -1) {
    client_->StopDownload(channel_);
    client_->DeleteChannel(channel_);
  }
  channel_ = -1;
  file_.Close();
  return kFileShareOk;
}

void ConfDownloadTask::DropChannel() {
  if (client_ && channel_ != -1)
    client_->DeleteChannel(channel_);
  channel_ = -1;
  file_.Close();
}

void ConfDownloadTask::ChannelLost() {
  DropChannel();
}

int ConfDownloadTask::OnServerPacket(const void* bytes,
                                     int length,
                                     base::TimeTicks now) {
  // A paused task still takes the answers (a start after a lost channel);
  // its data is not written.
  if ((state() != kDownloadRunning && state() != kDownloadPaused) || !client_ ||
      channel_ == -1)
    return kFileShareOk;
  pending_error_ = 0;
  if (client_->OnReceive(channel_, bytes, length) == 0)
    last_activity_ = now;
  const int error = pending_error_;
  pending_error_ = 0;
  // The client forbids deleting its channel from inside its call.
  if (error != 0)
    Stop();
  return error;
}

int ConfDownloadTask::SendPackage(int /*id*/,
                                  const void* bytes,
                                  int length,
                                  int64_t /*context*/) {
  if (packet_sender_)
    packet_sender_.Run(record_, bytes, length);
  return 0;
}

void ConfDownloadTask::OnStartDownload(int id,
                                       const std::string& /*name*/,
                                       int64_t /*file_length*/,
                                       int64_t /*reserved*/,
                                       int /*result*/,
                                       int64_t /*context*/) {
  if (id != channel_ || state() != kDownloadRunning)
    return;
  region_ = Remainder();
  client_->DownloadRegion(channel_, region_);
}

void ConfDownloadTask::OnStopDownload(int, const std::string&, int, int64_t) {}

void ConfDownloadTask::OnDownloadRegion(int,
                                        const std::string&,
                                        const download::Region&,
                                        int,
                                        int64_t) {}

void ConfDownloadTask::OnCancelDownloadRegion(int,
                                              const std::string&,
                                              const download::Region&,
                                              int,
                                              int64_t) {}

void ConfDownloadTask::OnDownloadData(int id,
                                      const std::string& /*name*/,
                                      const download::Region& region,
                                      int64_t position,
                                      const void* bytes,
                                      int length,
                                      int64_t /*context*/) {
  if (id != channel_ || pending_error_ != 0 || state() != kDownloadRunning)
    return;
  // Data of a region cancelled by a pause, still on its way when the
  // download resumed, belongs to no request.
  if (region.offset != region_.offset || region.length != region_.length)
    return;
  // Only the next bytes of the file are taken, at their own place; a gap,
  // an overlap or a failed write would leave a file that only the MD5
  // check could catch, after the whole transfer.
  if (position != received_ || length < 0 || !file_.IsValid() ||
      received_ + length > size()) {
    LOG(WARNING) << "download chunk at " << position << " refused; "
                 << received_ << " bytes held";
    pending_error_ = kFileShareCannotOpen;
    return;
  }
  if (length > 0 && file_.Write(position, static_cast<const char*>(bytes),
                                length) != length) {
    LOG(WARNING) << "writing " << save_path_.value() << " failed";
    pending_error_ = kFileShareCannotOpen;
    return;
  }
  received_ += length;
  if (receive_progress_)
    receive_progress_.Run(id_, received_, size());
}

void ConfDownloadTask::OnDownloadError(int, const std::string&, int, int64_t) {}

void ConfDownloadTask::ReportMd5Step(int64_t done, int64_t total) {
  if (md5_progress_)
    md5_progress_.Run(id_, done, total);
}

}  // namespace conf
