// play::PlayDownloadManager: the engine's download face over the remote
// download centre. One record a channel; a started channel is asked for
// its whole file as soon as the server has answered the start, and the
// centre's events reach the engine's download observers reduced to what a
// downloader needs. Every refusal is -1; DeleteChannel and StopDownload
// pass the centre's own code on.
//
// Thread: the one that initialised the shared play state, on which the
// centre's events arrive too; no lock. The centre's operations block until
// its network thread has run them, so this is never used from that thread.
#ifndef MEETING_CONFERENCE_PLAY_CONF_PLAY_DOWNLOAD_MANAGER_H_
#define MEETING_CONFERENCE_PLAY_CONF_PLAY_DOWNLOAD_MANAGER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/file_path.h"
#include "base/observer_list.h"
#include "meeting/conference/play/download/play_download_center.h"
#include "meeting/conference/play/play_engine_interfaces.h"

namespace play {

class PlayDownloadManager : public IPlayDownloadCenter::Observer {
 public:
  PlayDownloadManager();
  PlayDownloadManager(const PlayDownloadManager&) = delete;
  PlayDownloadManager& operator=(const PlayDownloadManager&) = delete;
  virtual ~PlayDownloadManager();

  // Takes `centre` and observes it from the calling thread; Unbind leaves
  // it. The channel table stays.
  void Bind(IPlayDownloadCenter* centre);
  void Unbind();
  IPlayDownloadCenter* centre() const { return centre_; }

  int AddObserver(IPlayDownload::Observer* observer);
  int RemoveObserver(IPlayDownload::Observer* observer);
  // The four below expect a running network engine; the engine face checks
  // it first.
  int CreateChannel(int* id);
  int DeleteChannel(int id);
  int StartDownload(int id,
                    const std::string& name,
                    const base::FilePath& local_path);
  int StopDownload(int id);

  bool HasChannel(int id) const { return channels_.count(id) != 0; }

  // IPlayDownloadCenter::Observer:
  void OnStartDownload(int id,
                       int64_t length,
                       int64_t second_length,
                       int result) override;
  void OnStopDownload(int id, int result) override;
  void OnDownloadProgress(int id,
                          download::Region region,
                          int64_t offset,
                          int size) override;
  void OnDownloadError(int id, int error) override;
  void OnDownloadConnect(int id, int result) override;
  void OnDownloadDisconnect(int id, int error) override;

 private:
  struct Channel {
    int id = -1;
    bool started = false;
    std::string name;
    base::FilePath local_path;
  };

  // The started channel of `id`, or null.
  Channel* Started(int id);

  std::unordered_map<int, std::unique_ptr<Channel>> channels_;
  IPlayDownloadCenter* centre_ = nullptr;
  base::ObserverList<IPlayDownload::Observer> observers_;
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_CONF_PLAY_DOWNLOAD_MANAGER_H_
