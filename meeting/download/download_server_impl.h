// The only implementation of DownloadServer. Files are opened once per
// resolved path and shared by every download of that path on any channel;
// each download keeps a first-in first-out queue of regions, served front to
// back, one chunk per download each time its channel is ready.
#ifndef MEETING_DOWNLOAD_DOWNLOAD_SERVER_IMPL_H_
#define MEETING_DOWNLOAD_DOWNLOAD_SERVER_IMPL_H_

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "base/file.h"
#include "base/file_path.h"
#include "meeting/download/download_protocol.h"
#include "meeting/download/download_server.h"
#include "meeting/download/download_types.h"
#include "meeting/download/serialized_use_checker.h"

namespace download {

class DownloadServerImpl : public DownloadServer {
 public:
  // Bounds on what one peer can make the server hold: downloads (open files)
  // per channel and queued regions per download.
  static constexpr size_t kMaxDownloadsPerChannel = 64;
  static constexpr size_t kMaxQueuedRegions = 4096;

  explicit DownloadServerImpl(Transport* transport);
  DownloadServerImpl(const DownloadServerImpl&) = delete;
  DownloadServerImpl& operator=(const DownloadServerImpl&) = delete;
  ~DownloadServerImpl() override;

  // DownloadServer:
  int SetRootDir(const std::string& directory) override;
  int SetPacketSize(uint32_t kib) override;
  int CreateChannel(const std::string& name) override;
  int DeleteChannel(const std::string& name) override;
  int OnReceive(const std::string& channel,
                const void* bytes,
                int length) override;
  int OnSendReady(const std::string& channel) override;
  int AddServedFile(const std::string& name) override;

  // The data packets' size in bytes.
  int packet_size() const { return packet_size_; }

 private:
  // One open file, shared by every download of its path.
  struct SharedFile {
    int references = 0;
    std::string path;
    base::File file;
  };

  // One started file on one channel.
  struct DownloadTask {
    std::string path;
    SharedFile* file = nullptr;
    std::deque<Region> queue;
  };

  struct Channel {
    bool ready = true;
    std::string name;
    // By resolved path.
    std::map<std::string, std::unique_ptr<DownloadTask>> tasks;
  };

  // The path a requested name opens, or false when the name may not be
  // served.
  bool ResolveName(const std::string& name, std::string* path) const;

  // The channel's download of a requested name, or null.
  DownloadTask* FindTask(Channel* channel, const std::string& name) const;

  void HandleStart(Channel* channel, const Packet& packet);
  void HandleStop(Channel* channel, const Packet& packet);
  void HandleRegion(Channel* channel, const Packet& packet);
  void HandleCancel(Channel* channel, const Packet& packet);

  // Applies the queueing cut to |region| for a file of |file_length| bytes:
  // kOffsetPastEnd when it lies outside the file, else kOk with the length
  // cut to the file's end.
  static int CutToFile(Region* region, int64_t file_length);

  // Opens |path| for reading, or shares the file already open for it.
  SharedFile* AcquireFile(const std::string& path);
  void ReleaseFile(SharedFile* file);
  void RemoveTask(
      Channel* channel,
      std::map<std::string, std::unique_ptr<DownloadTask>>::iterator task);

  // The data pump of one channel.
  void SendPendingData(Channel* channel);

  void Send(const std::string& channel, const std::vector<uint8_t>& packet);

  Transport* const transport_;
  int packet_size_ = 8192;
  base::FilePath root_dir_;
  std::set<std::string> served_files_;
  std::unordered_map<std::string, std::unique_ptr<Channel>> channels_;
  // Every open file, by path.
  std::unordered_map<std::string, std::unique_ptr<SharedFile>> files_;

  SERIALIZED_USE_CHECKER(use_checker_);
};

}  // namespace download

#endif  // MEETING_DOWNLOAD_DOWNLOAD_SERVER_IMPL_H_
