#include "meeting/conference/client/fileshare/conf_upload_task.h"

#include <utility>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/time.h"

namespace conf {

ConfUploadTask::ConfUploadTask(FileShareTaskId id,
                               const std::string& sharer,
                               const std::string& path,
                               FileShareProgressCallback md5_progress,
                               FileShareProgressCallback send_progress,
                               FileSharePacketSender packet_sender)
    : id_(id),
      md5_progress_(std::move(md5_progress)),
      send_progress_(std::move(send_progress)),
      packet_sender_(std::move(packet_sender)) {
  if (!base::PathExists(base::FilePath::FromUTF8Unsafe(path)))
    return;
  FileStore* record = record_.Mutable();
  record->set_filename(path);
  record->set_sharer(sharer);
  record->set_upload_state(kUploadHashing);
  // Microseconds since 1601-01-01 UTC, the kit's time base.
  record->set_share_time(
      static_cast<uint64_t>(base::Time::Now().ToInternalValue()));
}

ConfUploadTask::~ConfUploadTask() {
  server_.reset();
}

void ConfUploadTask::CreateStoreServer() {
  if (server_)
    return;
  server_ = download::CreateDownloadServer(this);
  server_->SetPacketSize(kPacketKib);
  // The store asks for the file by the path the record names; any other
  // name is refused without opening anything.
  server_->AddServedFile(record_->filename());
  server_->CreateChannel(kStoreChannel);
}

void ConfUploadTask::DestroyStoreServer() {
  if (!server_)
    return;
  server_->DeleteChannel(kStoreChannel);
  server_.reset();
}

int ConfUploadTask::SendPackage(const std::string& /*channel*/,
                                const void* bytes,
                                int length) {
  if (packet_sender_)
    packet_sender_.Run(record_, bytes, length);
  return 0;
}

int ConfUploadTask::OnProgress(const std::string& /*channel*/,
                               int64_t sent,
                               int64_t total) {
  if (send_progress_)
    send_progress_.Run(id_, sent + held_bytes_, total);
  return 0;
}

void ConfUploadTask::ReportMd5Step(int64_t done, int64_t total) {
  if (md5_progress_)
    md5_progress_.Run(id_, done, total);
}

}  // namespace conf
