// One shared file offered to the room's file store. The task hashes its
// file (size and MD5 identify it to the store) and, while the upload is
// offered, serves it through a download server of its own with one channel,
// "StoreServer", whose packets the store pulls through message 1162. The
// server serves this task's file and nothing else.
//
// States (field 1 of the record): 0 hashing, 1 stopped, 2 uploading,
// 3 paused, 4 completed; the store server exists in 2 and 3.
//
// Used under the file-share module's lock; the MD5 thread touches only what
// Md5Job owns.
#ifndef MEETING_CONFERENCE_CLIENT_FILESHARE_CONF_UPLOAD_TASK_H_
#define MEETING_CONFERENCE_CLIENT_FILESHARE_CONF_UPLOAD_TASK_H_

#include <cstdint>
#include <memory>
#include <string>

#include "meeting/conference/client/fileshare/file_md5_job.h"
#include "meeting/conference/client/fileshare/file_share_task_types.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/download/download_server.h"

namespace conf {

enum UploadState : uint32_t {
  kUploadHashing = 0,
  kUploadStopped = 1,
  kUploadRunning = 2,
  kUploadPaused = 3,
  kUploadCompleted = 4,
};

class ConfUploadTask : public Md5Job,
                       public download::DownloadServer::Transport {
 public:
  static constexpr char kStoreChannel[] = "StoreServer";
  // The data packets' size asked of the server, in KiB; it serves at most
  // 128 KiB.
  static constexpr uint32_t kPacketKib = 16384;

  // The record names the file only when |path| (UTF-8) exists.
  ConfUploadTask(FileShareTaskId id,
                 const std::string& sharer,
                 const std::string& path,
                 FileShareProgressCallback md5_progress,
                 FileShareProgressCallback send_progress,
                 FileSharePacketSender packet_sender);

  FileShareTaskId id() const { return id_; }
  const QFileStore& record() const { return record_; }
  QFileStore& mutable_record() { return record_; }
  uint32_t state() const { return record_->upload_state(); }
  void set_state(uint32_t state) { record_.Mutable()->set_upload_state(state); }
  int64_t held_bytes() const { return held_bytes_; }
  void set_held_bytes(int64_t held) { held_bytes_ = held; }

  // Makes the store server with its channel when there is none.
  void CreateStoreServer();
  void DestroyStoreServer();
  download::DownloadServer* store_server() { return server_.get(); }

  // download::DownloadServer::Transport:
  int SendPackage(const std::string& channel,
                  const void* bytes,
                  int length) override;
  int OnProgress(const std::string& channel,
                 int64_t sent,
                 int64_t total) override;

 private:
  ~ConfUploadTask() override;
  // Md5Job:
  void ReportMd5Step(int64_t done, int64_t total) override;

  const FileShareTaskId id_;
  const FileShareProgressCallback md5_progress_;
  const FileShareProgressCallback send_progress_;
  const FileSharePacketSender packet_sender_;
  QFileStore record_;
  int64_t held_bytes_ = 0;
  std::unique_ptr<download::DownloadServer> server_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_FILESHARE_CONF_UPLOAD_TASK_H_
