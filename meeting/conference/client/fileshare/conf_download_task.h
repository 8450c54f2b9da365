// One shared file fetched from the room's file store into a save path.
// Once the store has accepted the registration the task pulls the file with
// a download client of its own, whose packets travel in message 1167; it
// goes on from the bytes its own save file holds (a file it made, or the
// client's own partial file it was given), writes each chunk at its own
// place, and when every byte is there the manager verifies the MD5. The save
// file is never reached through a link, and a file in the way that is not
// the client's own is refused untouched.
//
// States (field 1 of the record): 0 registered, 2 downloading, 3 paused,
// 4 verifying, 1 ended (verified, stopped or failed).
//
// Used under the file-share module's lock; the MD5 thread touches only what
// Md5Job owns.
#ifndef MEETING_CONFERENCE_CLIENT_FILESHARE_CONF_DOWNLOAD_TASK_H_
#define MEETING_CONFERENCE_CLIENT_FILESHARE_CONF_DOWNLOAD_TASK_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/file.h"
#include "base/file_path.h"
#include "base/time.h"
#include "meeting/conference/client/fileshare/file_md5_job.h"
#include "meeting/conference/client/fileshare/file_share_task_types.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/download/download_client.h"

namespace conf {

enum DownloadState : uint32_t {
  kDownloadRegistered = 0,
  kDownloadEnded = 1,
  kDownloadRunning = 2,
  kDownloadPaused = 3,
  kDownloadVerifying = 4,
};

class ConfDownloadTask : public Md5Job,
                         public download::DownloadClient::Transport,
                         public download::DownloadClient::Observer {
 public:
  ConfDownloadTask(FileShareTaskId id,
                   const QFileStore& record,
                   const base::FilePath& save_path,
                   SaveFileOrigin origin,
                   FileShareProgressCallback md5_progress,
                   FileShareProgressCallback receive_progress,
                   FileSharePacketSender packet_sender);

  FileShareTaskId id() const { return id_; }
  const QFileStore& record() const { return record_; }
  uint32_t state() const { return record_->upload_state(); }
  void set_state(uint32_t state) { record_.Mutable()->set_upload_state(state); }
  int64_t size() const { return static_cast<int64_t>(record_->file_size()); }
  int64_t received() const { return received_; }
  int channel() const { return channel_; }
  const base::FilePath& save_path() const { return save_path_; }
  const download::Region& region() const { return region_; }
  download::DownloadClient* client() { return client_.get(); }
  base::TimeTicks last_activity() const { return last_activity_; }

  // Opens the save file and starts the transfer of |download_name| from the
  // bytes already on disk; a file already whole is only reported. Taken in
  // state 0 or 1, and in 2 or 3 when the channel was lost (a paused task
  // then stays paused). -2505, -2500, -2503 (the save file is longer than
  // the shared file), -2510 (the save path is refused) or the client's code.
  int StartDownload(const std::string& download_name, base::TimeTicks now);
  // 2 to 3, cancelling the region asked for.
  int Pause();
  // 3 to 2, asking for the rest from the bytes received.
  int Resume(base::TimeTicks now);
  // To state 1: the transfer stopped, the channel deleted, the file closed
  // (it stays on disk). -2505 in state 1.
  int Stop();
  // The channel is lost: the download channel goes, the file is closed;
  // the state stays.
  void ChannelLost();
  // One packet of message 1167, taken while running or paused; data is
  // written only while running and only for the region last asked for. The
  // code of a failure that ended the download (the task is then stopped),
  // else 0.
  int OnServerPacket(const void* bytes, int length, base::TimeTicks now);

  // download::DownloadClient::Transport:
  int SendPackage(int id,
                  const void* bytes,
                  int length,
                  int64_t context) override;
  // download::DownloadClient::Observer:
  void OnStartDownload(int id,
                       const std::string& name,
                       int64_t file_length,
                       int64_t reserved,
                       int result,
                       int64_t context) override;
  void OnStopDownload(int id,
                      const std::string& name,
                      int result,
                      int64_t context) override;
  void OnDownloadRegion(int id,
                        const std::string& name,
                        const download::Region& region,
                        int result,
                        int64_t context) override;
  void OnCancelDownloadRegion(int id,
                              const std::string& name,
                              const download::Region& region,
                              int result,
                              int64_t context) override;
  void OnDownloadData(int id,
                      const std::string& name,
                      const download::Region& region,
                      int64_t position,
                      const void* bytes,
                      int length,
                      int64_t context) override;
  void OnDownloadError(int id,
                       const std::string& name,
                       int error,
                       int64_t context) override;

 private:
  ~ConfDownloadTask() override;
  // Md5Job:
  void ReportMd5Step(int64_t done, int64_t total) override;

  void DropChannel();
  download::Region Remainder() const;
  // Opens the save file into file_ without following a link; kFileShareOk
  // or the code to report.
  int OpenSaveFile();

  const FileShareTaskId id_;
  const FileShareProgressCallback md5_progress_;
  const FileShareProgressCallback receive_progress_;
  const FileSharePacketSender packet_sender_;
  const base::FilePath save_path_;
  QFileStore record_;
  base::File file_;
  // Whether the file at save_path_ holds only bytes this client wrote: the
  // caller said so, or this task made it.
  bool file_is_ours_;
  int64_t received_ = 0;
  int channel_ = -1;
  std::unique_ptr<download::DownloadClient> client_;
  download::Region region_;
  base::TimeTicks last_activity_;
  // A failure found inside the client's call, acted on once it returned.
  int pending_error_ = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_FILESHARE_CONF_DOWNLOAD_TASK_H_
