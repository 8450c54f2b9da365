// A conference room for the media benchmarks, all in this process: the
// loopback conference servers on their own threads, the attendees entered
// through the access server, and one client network engine on which each
// attendee's media modules run as services, each on a thread of its own.
// The calling thread must have a message loop: it is the modules'
// creating thread. The servers' threads are known, so that the processor
// time of the clients can be told from theirs.
#ifndef BENCH_SUPPORT_CONFERENCE_ROOM_H_
#define BENCH_SUPPORT_CONFERENCE_ROOM_H_

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/time.h"
#include "core/aio/service_factory.h"
#include "core/aio/shared_data.h"
#include "meeting/conference/common/data_module/data_module.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"
#include "tests/server/test_server.h"
#include "tests/server/tests/support/entry_answer.h"
#include "tests/server/tests/support/wire_client.h"

namespace bench {

class ConferenceRoom {
 public:
  ConferenceRoom();
  ConferenceRoom(const ConferenceRoom&) = delete;
  ConferenceRoom& operator=(const ConferenceRoom&) = delete;
  // Close() unless done.
  ~ConferenceRoom();

  // Starts the servers, enters `accounts` and starts the client engine;
  // false with the reason in `error`.
  bool Start(const std::vector<std::string>& accounts, std::string* error);
  // Deregisters and destroys the modules, then stops the client engine and
  // the servers. The engines the modules use must outlive this.
  void Close();

  // `account`'s shared data, with every other entered attendee in the
  // room; kept until Close().
  conf::RoomSharedData* SharedDataFor(const std::string& account);
  // The start record the business module would hand over for `account`.
  conf::DataModuleStartInfo Info(const std::string& account) const;

  // Registers `module` as a service; its handler exists when this returns.
  // Null when the engine refuses it.
  template <typename Module>
  Module* Register(std::unique_ptr<Module> module) {
    Module* raw = module.get();
    if (!RegisterModule(std::move(module)))
      return nullptr;
    return raw;
  }

  // Every voice server of the room drops `share` (0 to 1) of the voice
  // units it relays; false when one refuses.
  bool SetVoiceDropShare(double share);

  // Processor time of the servers' threads so far.
  base::TimeDelta ServerCpuTime() const;
  testserver::TestServer* server() { return server_.get(); }

 private:
  bool RegisterModule(std::unique_ptr<conf::DataModule> module);

  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  std::vector<pid_t> server_threads_;
  std::vector<std::unique_ptr<testserver::WireClient>> business_;
  std::map<std::string, testserver::EntryAnswer> answers_;
  std::unique_ptr<IoESharedData> engine_;
  std::unique_ptr<aio::ServiceFactory> services_;
  std::vector<std::unique_ptr<conf::DataModule>> modules_;
  std::vector<std::unique_ptr<conf::RoomSharedData>> shared_data_;
};

}  // namespace bench

#endif  // BENCH_SUPPORT_CONFERENCE_ROOM_H_
