// play::RemoteDownloadCenter: fetches record files from a record server.
// Each channel gets a framed TCP connection of its own through the network
// engine service the centre is registered with; the download client makes
// the requests and reads the answers and data, and the centre carries its
// packages as command 1474, keeps the connection alive with an empty 1472,
// notices a silent (receive timeout) or broken connection and connects
// again at the next sweep. A channel's locator is `host:port/name`
// (`[address]:port/name` for IPv6); the name goes to the server as it is.
//
// Threads: every task, callback and client call runs on the service
// thread; the connection list and the client are touched only there. The
// six centre operations post their task there and wait for its result, so
// they must not be called on the service thread, nor before the service
// initialised the handler or after it went. Observers get their events on
// their own threads; data observers are called on the service thread.
#ifndef MEETING_CONFERENCE_PLAY_DOWNLOAD_CONF_PLAY_REMOTE_DOWNLOAD_CENTER_H_
#define MEETING_CONFERENCE_PLAY_DOWNLOAD_CONF_PLAY_REMOTE_DOWNLOAD_CENTER_H_

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/time.h"
#include "core/aio/handler.h"
#include "meeting/conference/play/download/play_download_center.h"
#include "meeting/download/download_client.h"

namespace aio {
class ServiceFacets;
}  // namespace aio

namespace play {

class RemoteDownloadCenter : public aio::Handler,
                             public IPlayDownloadCenter,
                             public download::DownloadClient::Transport,
                             public download::DownloadClient::Observer {
 public:
  static constexpr uint16_t kPackageCommand = 1474;
  static constexpr uint16_t kKeepAliveCommand = 1472;
  // What the silence of a connection is reported as.
  static constexpr int kSilenceError = -7;

  // Connection states.
  static constexpr int kCreated = 0;
  static constexpr int kMustConnect = 7;
  static constexpr int kConnecting = 3;
  static constexpr int kConnected = 8;
  static constexpr int kConnectFailed = -1;

  struct Settings {
    base::TimeDelta receive_timeout = base::TimeDelta::FromSeconds(30);
    base::TimeDelta keep_alive = base::TimeDelta::FromSeconds(5);
    base::TimeDelta sweep = base::TimeDelta::FromSeconds(3);
    base::TimeDelta connect_timeout = base::TimeDelta::FromSeconds(20);
  };

  RemoteDownloadCenter();
  explicit RemoteDownloadCenter(const Settings& settings);
  RemoteDownloadCenter(const RemoteDownloadCenter&) = delete;
  RemoteDownloadCenter& operator=(const RemoteDownloadCenter&) = delete;
  ~RemoteDownloadCenter() override;

  // aio::Handler:
  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override;
  void OnUninitialize() override;

  // IPlayDownloadCenter: each the result of its task on the service thread,
  // -1 when there is no such channel or it is not in the state needed.
  int CreateChannel(int* id) override;
  int DeleteChannel(int id) override;
  // Channel in state 0 only, with a locator that parses and a name the
  // client takes: 0 when the first connection attempt started. A channel
  // whose attempt did not start stays to be connected by the sweep.
  int StartDownload(int id, const std::string& locator) override;
  int StopDownload(int id) override;
  int DownloadRegion(int id, const download::Region* region) override;
  int CancelDownloadRegion(int id, const download::Region* region) override;

  // download::DownloadClient::Transport (service thread): -1 unless the
  // channel is connected; nothing is queued.
  int SendPackage(int id,
                  const void* bytes,
                  int length,
                  int64_t context) override;

  // download::DownloadClient::Observer (service thread): events of a
  // channel that is not connected are dropped.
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

  // A channel's connection state, read on the service thread; -2 for no
  // such channel.
  int GetStateForTesting(int id);
  // What the client's transport answers for a package of `id` now.
  int SendPackageForTesting(int id);

 private:
  struct Connection {
    int id = 0;
    scoped_refptr<aio::Session> session;
    int state = kCreated;
    std::string host;
    uint16_t port = 0;
  };
  using SessionRef = scoped_refptr<aio::Session>;

  // Posts `task` to the service thread and waits for its result (-1 when
  // the centre is not registered).
  int RunOnService(const char* name, base::OnceCallback<int()> task);

  // Service thread.
  Connection* Find(int id);
  // The connection of a callback's session, null unless it is the
  // connection's current one.
  Connection* FindBySession(const SessionRef& session);
  bool Connect(Connection* connection);
  void Drop(Connection* connection);
  int DoCreateChannel(int* id);
  int DoDeleteChannel(int id);
  int DoStartDownload(int id, const std::string& locator);

  void OnTimer(int32_t timer, const uint64_t& value);
  void OnStreamPdu(const SessionRef& session,
                   uint16_t command,
                   const uint8_t* body,
                   uint32_t* length);
  void OnReceiveTimeout(const SessionRef& session);
  void OnSendIdle(const SessionRef& session);
  void OnConnected(int32_t result, const SessionRef& session);
  void OnSessionError(int32_t error, const SessionRef& session);

  const Settings settings_;
  std::unique_ptr<download::DownloadClient> client_;
  std::unique_ptr<aio::ServiceFacets> facets_;
  scoped_refptr<base::SingleThreadTaskRunner> runner_;
  std::list<Connection> connections_;
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_DOWNLOAD_CONF_PLAY_REMOTE_DOWNLOAD_CENTER_H_
