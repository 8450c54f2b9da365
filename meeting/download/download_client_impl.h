// The only implementation of DownloadClient.
#ifndef MEETING_DOWNLOAD_DOWNLOAD_CLIENT_IMPL_H_
#define MEETING_DOWNLOAD_DOWNLOAD_CLIENT_IMPL_H_

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/observer_list.h"
#include "meeting/download/download_client.h"
#include "meeting/download/download_protocol.h"
#include "meeting/download/serialized_use_checker.h"

namespace download {

class DownloadClientImpl : public DownloadClient {
 public:
  enum State {
    kStopped = 0,
    kStarting = 1,
    kStarted = 2,
  };

  explicit DownloadClientImpl(Transport* transport);
  DownloadClientImpl(const DownloadClientImpl&) = delete;
  DownloadClientImpl& operator=(const DownloadClientImpl&) = delete;
  ~DownloadClientImpl() override;

  // DownloadClient:
  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;
  int CreateChannel(int* id, int64_t context) override;
  int DeleteChannel(int id) override;
  int SetFileName(int id, const std::string& name) override;
  int StartDownload(int id) override;
  int StopDownload(int id) override;
  int DownloadRegion(int id, const Region& region) override;
  int CancelDownloadRegion(int id, const Region& region) override;
  int OnReceive(int id, const void* bytes, int length) override;
  int64_t GetContext(int id) override;
  int GetState(int id) override;

 private:
  struct Channel {
    int id = 0;
    int64_t context = 0;
    int state = kStopped;
    std::string name;
  };

  // The channel for a request that needs one of |states|: null with
  // |*result| set when the client has no transport, no such channel, or the
  // channel is in another state.
  Channel* FindForRequest(int id,
                          std::initializer_list<int> states,
                          int* result);
  // A region request of a started channel.
  int SendRegionRequest(Command command, int id, const Region& region);
  // kOk when the transport took the packet, else kGeneralFailure.
  int Send(const Channel& channel, const std::vector<uint8_t>& packet);

  // Whether |packet| is an answer or data that |channel| takes now.
  static bool Accepts(const Channel& channel, const Packet& packet);
  void Notify(const Channel& channel, const Packet& packet);

  Transport* const transport_;
  base::ObserverList<Observer> observers_;
  std::unordered_map<int, std::unique_ptr<Channel>> channels_;

  SERIALIZED_USE_CHECKER(use_checker_);
};

}  // namespace download

#endif  // MEETING_DOWNLOAD_DOWNLOAD_CLIENT_IMPL_H_
