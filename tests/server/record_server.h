// A record server for the tests of remote playback: an engine of its own
// listening on 127.0.0.1 with framed TCP. Each accepted connection is one
// channel of a download server rooted at a folder: every message's body is
// a request package for it (command 1472, the client's keep-alive, is only
// counted), and the server's packages go back as messages; a timer runs
// the data pump every 2 ms. Names outside the root, absolute names, ".."
// components and NUL bytes are refused with the download server's negative
// answer (its root rule).
//
// Each keep-alive is answered with an empty 1472, so an idle connection
// stays up. A test can make the server silent (it reads and drops
// everything and sends nothing), drop every connection, refuse new ones
// (the listener closes), or have it answer the next connection with
// packages of the test's own, as a lying server would. Everything runs on the
// server's service thread; the test thread's operations wait until it has done
// them, and the counts are read under a lock.
#ifndef TESTS_SERVER_RECORD_SERVER_H_
#define TESTS_SERVER_RECORD_SERVER_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/condition_variable.h"
#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/time.h"
#include "core/aio/handler.h"
#include "core/aio/shared_data.h"
#include "meeting/download/download_server.h"

namespace testserver {

class RecordServer : public aio::Handler,
                     public download::DownloadServer::Transport {
 public:
  static constexpr uint16_t kKeepAliveCommand = 1472;
  static constexpr uint16_t kAnswerCommand = 1474;

  // Serves the files below `root`.
  explicit RecordServer(const std::string& root);
  RecordServer(const RecordServer&) = delete;
  RecordServer& operator=(const RecordServer&) = delete;
  ~RecordServer() override;

  // Opens the listener; the port, or 0 on failure. Again after Refuse:
  // a new listener on a new port.
  uint16_t Listen();
  // Closes the listener: connections are refused from now on.
  void Refuse();
  void SetSilent(bool silent);
  // Closes every accepted connection.
  void DropConnections();
  // The next accepted connection is a lying server's: its first request is
  // answered with `packages` (each sent as one answer message, whatever its
  // bytes) instead of the download server's answers, its later requests
  // go unanswered, and it is closed at its first keep-alive after them.
  void AnswerNextConnectionWith(std::vector<std::string> packages);

  int keep_alives() const;
  // Wait until `count` keep-alives came, or `count` connections were
  // accepted; false after `timeout`.
  bool WaitForKeepAlives(int count, base::TimeDelta timeout);
  int accepted() const;
  bool WaitForAccepted(int count, base::TimeDelta timeout);
  // The channels' request packages the server took so far.
  int requests() const;

  // aio::Handler:
  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override;
  void OnUninitialize() override;

  // download::DownloadServer::Transport (service thread):
  int SendPackage(const std::string& channel,
                  const void* bytes,
                  int length) override;
  int OnProgress(const std::string& channel,
                 int64_t sent,
                 int64_t total) override;

 private:
  using SessionRef = scoped_refptr<aio::Session>;

  void RunOnService(std::function<void()> fn);
  // Service thread.
  void OnAccepted(const SessionRef& session);
  void OnStreamPdu(const SessionRef& session,
                   uint16_t command,
                   const uint8_t* body,
                   uint32_t* length);
  void OnGone(const SessionRef& session);
  void OnTimer(int32_t timer, const uint64_t& value);
  bool WaitForCount(const int* counter, int count, base::TimeDelta timeout);

  const std::string root_;
  IoESharedData engine_;
  bool registered_ = false;
  aio::IoEService* service_ = nullptr;
  scoped_refptr<base::SingleThreadTaskRunner> runner_;
  std::unique_ptr<download::DownloadServer> server_;
  SessionRef listener_;
  // Channel name (the session key) to its connection.
  std::map<std::string, SessionRef> sessions_;
  struct Script {
    std::vector<std::string> packages;
    bool sent = false;
  };
  // For the next connection, then for the connection that took it.
  std::optional<std::vector<std::string>> next_script_;
  std::map<std::string, Script> scripts_;

  mutable base::Lock lock_;
  base::ConditionVariable changed_{&lock_};
  bool silent_ = false;  // lock_
  int keep_alives_ = 0;  // lock_
  int accepted_ = 0;     // lock_
  int requests_ = 0;     // lock_
};

}  // namespace testserver

#endif  // TESTS_SERVER_RECORD_SERVER_H_
