// The two engine ends of the loopback tests. ServerEnd runs a download
// server behind one socket and signals it ready whenever the socket has
// taken everything it sent. FileDownloader runs a download client behind
// the other socket and stores one file the way a download task does: each
// chunk at its own position, only when that position is the number of bytes
// held so far, resumed from the file's current length, verified by MD5.
#ifndef MEETING_DOWNLOAD_TESTS_SUPPORT_DOWNLOAD_HARNESS_H_
#define MEETING_DOWNLOAD_TESTS_SUPPORT_DOWNLOAD_HARNESS_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/file_path.h"
#include "meeting/download/download_client.h"
#include "meeting/download/download_server.h"
#include "meeting/download/tests/support/loopback_link.h"

namespace download {
namespace test {

class ServerEnd : public DownloadServer::Transport {
 public:
  static constexpr char kChannel[] = "peer";

  explicit ServerEnd(FramedSocket socket);
  ~ServerEnd() override;

  DownloadServer* server() { return server_.get(); }
  FramedSocket* socket() { return &socket_; }
  PumpEnd pump_end();
  // Flow control: whenever the socket has taken all output, the server may
  // send again.
  void AfterPass();
  // Rewrites the data packet with this number (from 1) before it leaves: one
  // byte of its chunk flipped.
  void CorruptDataPacket(int number) { corrupt_packet_ = number; }
  // The results of the server's OnReceive, in order.
  const std::vector<int>& receive_results() const { return receive_results_; }
  int data_packets() const { return data_packets_; }

  // DownloadServer::Transport:
  int SendPackage(const std::string& channel,
                  const void* bytes,
                  int length) override;
  int OnProgress(const std::string& channel,
                 int64_t sent,
                 int64_t total) override;

 private:
  FramedSocket socket_;
  std::unique_ptr<DownloadServer> server_;
  bool owes_ready_ = false;
  int corrupt_packet_ = 0;
  int data_packets_ = 0;
  std::vector<int> receive_results_;
};

class FileDownloader : public DownloadClient::Transport,
                       public DownloadClient::Observer {
 public:
  enum Outcome {
    kRunning,
    kVerified,
    kMd5Mismatch,
    kRefused,
    kWriteFailed,
  };

  using PacketSender = std::function<void(const void* bytes, int length)>;

  // Downloads |name| into |save_path|, expecting the MD5 |md5| (base 16),
  // over |socket|, or through |sender| on a transport of the caller's.
  FileDownloader(FramedSocket socket,
                 const std::string& name,
                 const base::FilePath& save_path,
                 const std::string& md5);
  FileDownloader(PacketSender sender,
                 const std::string& name,
                 const base::FilePath& save_path,
                 const std::string& md5);
  ~FileDownloader() override;

  DownloadClient* client() { return client_.get(); }
  int channel() const { return channel_; }
  FramedSocket* socket() { return &socket_; }
  PumpEnd pump_end();

  // Opens the save file and starts the download; the region asked for goes
  // from the bytes already held to the end.
  int Start();
  // Cancels the running region once |bytes| are held; data that still
  // arrives for it afterwards is counted, not written.
  void PauseAt(int64_t bytes) { pause_at_ = bytes; }
  // Asks again from the bytes held.
  int Resume();

  Outcome outcome() const { return outcome_; }
  // Runs once when the outcome is known.
  void set_on_outcome(std::function<void()> on_outcome) {
    on_outcome_ = std::move(on_outcome);
  }
  bool paused() const { return paused_; }
  int64_t received() const { return received_; }
  int64_t file_length() const { return file_length_; }
  int start_result() const { return start_result_; }
  int cancel_result() const { return cancel_result_; }
  int data_after_cancel() const { return data_after_cancel_; }

  // DownloadClient::Transport:
  int SendPackage(int id,
                  const void* bytes,
                  int length,
                  int64_t context) override;

  // DownloadClient::Observer:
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
                        const Region& region,
                        int result,
                        int64_t context) override;
  void OnCancelDownloadRegion(int id,
                              const std::string& name,
                              const Region& region,
                              int result,
                              int64_t context) override;
  void OnDownloadData(int id,
                      const std::string& name,
                      const Region& region,
                      int64_t position,
                      const void* bytes,
                      int length,
                      int64_t context) override;
  void OnDownloadError(int id,
                       const std::string& name,
                       int error,
                       int64_t context) override;

 private:
  int AskRemainder();
  void Finish();
  void SetOutcome(Outcome outcome);

  FramedSocket socket_;
  PacketSender sender_;
  std::function<void()> on_outcome_;
  std::unique_ptr<DownloadClient> client_;
  std::string name_;
  base::FilePath save_path_;
  std::string md5_;
  base::File file_;
  int channel_ = -1;
  int64_t received_ = 0;
  int64_t file_length_ = -1;
  Region asked_;
  int64_t pause_at_ = -1;
  bool paused_ = false;
  bool cancel_sent_ = false;
  bool cancel_answered_ = false;
  int start_result_ = 1;
  int cancel_result_ = 1;
  int data_after_cancel_ = 0;
  Outcome outcome_ = kRunning;
};

// The MD5 of a file in base 16, by the kit's MD5 and by md5sum; both must
// agree for the file to count as hashed.
std::string FileMd5(const base::FilePath& path);
// |length| random bytes written to |path|.
std::string WriteRandomFile(const base::FilePath& path, size_t length);

}  // namespace test
}  // namespace download

#endif  // MEETING_DOWNLOAD_TESTS_SUPPORT_DOWNLOAD_HARNESS_H_
