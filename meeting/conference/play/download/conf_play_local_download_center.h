// Serves record files of the local disk as if they were downloaded: an
// in-process download client and server talk through this centre, and a
// 5 ms send timer on the centre's worker thread "YxLocalDownloadCenter"
// moves one data package (about 128 KiB) per channel per tick.
//
// The six centre operations run on the caller's thread under the lock. The
// worker thread runs the server, the client's receive path, every
// data-observer call and every notification; those event tasks run without
// the lock, so a data observer may call the centre.
#ifndef MEETING_CONFERENCE_PLAY_DOWNLOAD_CONF_PLAY_LOCAL_DOWNLOAD_CENTER_H_
#define MEETING_CONFERENCE_PLAY_DOWNLOAD_CONF_PLAY_LOCAL_DOWNLOAD_CENTER_H_

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/kit/base/lock.h"
#include "core/kit/base/ref_counted_memory.h"
#include "core/kit/base/thread.h"
#include "core/kit/base/timer.h"
#include "meeting/conference/play/download/play_download_center.h"
#include "meeting/download/download_client.h"
#include "meeting/download/download_server.h"

namespace play {

class LocalDownloadCenter : public IPlayDownloadCenter,
                            public download::DownloadClient::Transport,
                            public download::DownloadClient::Observer,
                            public download::DownloadServer::Transport {
 public:
  // What a refused server channel makes of CreateChannel.
  static constexpr int kServerChannelRefused = -2000;

  LocalDownloadCenter();
  ~LocalDownloadCenter() override;

  // Starts the worker thread; nothing may be asked before. Stop ends it
  // (its send timer with it); Start may follow again.
  bool Start();
  void Stop();
  // For tests: while held, the server takes no package (they wait, in
  // order, for the release) and its send timer moves nothing.
  void HoldSendingForTesting(bool held);
  // Whether the send timer exists (one while any channel does).
  bool HasSendTimerForTesting();

  // IPlayDownloadCenter:
  int CreateChannel(int* id) override;
  int DeleteChannel(int id) override;
  int StartDownload(int id, const std::string& name) override;
  int StopDownload(int id) override;
  int DownloadRegion(int id, const download::Region* region) override;
  int CancelDownloadRegion(int id, const download::Region* region) override;

  // download::DownloadClient::Transport:
  int SendPackage(int id,
                  const void* bytes,
                  int length,
                  int64_t context) override;

  // download::DownloadServer::Transport:
  int SendPackage(const std::string& channel,
                  const void* bytes,
                  int length) override;
  int OnProgress(const std::string& channel,
                 int64_t sent,
                 int64_t total) override;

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
  void ServerReceive(int id, scoped_refptr<base::RefCountedBytes> bytes);
  void StartTimer();
  void StopTimer();
  bool sending_held_ = false;  // lock_
  std::vector<std::pair<int, scoped_refptr<base::RefCountedBytes>>>
      held_packages_;  // lock_
  void Tick();
  void DeliverData(int id,
                   download::Region region,
                   int64_t position,
                   scoped_refptr<base::RefCountedBytes> bytes);

  base::Thread thread_{"YxLocalDownloadCenter"};
  base::Lock lock_;
  std::unique_ptr<base::RepeatingTimer> timer_;  // Worker thread only.
  std::set<std::string> names_;
  std::unique_ptr<download::DownloadClient> client_;
  std::unique_ptr<download::DownloadServer> server_;
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_DOWNLOAD_CONF_PLAY_LOCAL_DOWNLOAD_CENTER_H_
