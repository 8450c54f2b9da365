// A lying record server answers the remote download centre's first request
// on a channel with any packages (over real loopback sockets of two network
// engines, the packages framed as the server's answers), and then closes
// the connection. The centre's events for the channel are only of that
// channel and its data is never of a negative offset or size; the channel
// goes; then a fresh channel downloads an honest record of the same server
// whole, byte for byte.
//
// Input: packages, each two bytes of length and then its bytes.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/file_path.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "core/aio/engine_options.h"
#include "core/aio/shared_data.h"
#include "meeting/conference/play/download/conf_play_remote_download_center.h"
#include "tests/server/record_server.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kRecordSize = 200 * 1024 + 17;

void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// The centre's events, as lines, on a thread of their own; its data
// copied into one record-sized buffer.
class Watcher : public play::IPlayDownloadCenter::Observer,
                public play::IPlayDownloadCenter::DataObserver {
 public:
  void OnStartDownload(int id, int64_t length, int64_t, int result) override {
    Add(id, "start " + std::to_string(length) + " " + std::to_string(result));
  }
  void OnDownloadError(int id, int error) override {
    Add(id, "error " + std::to_string(error));
  }
  void OnDownloadConnect(int id, int result) override {
    Add(id, "connect " + std::to_string(result));
  }
  void OnDownloadDisconnect(int id, int) override { Add(id, "disconnect"); }
  void OnDownloadData(int id,
                      const download::Region&,
                      int64_t offset,
                      const uint8_t* data,
                      int size) override {
    Require(offset >= 0 && size >= 0 && (size == 0 || data),
            "data at an offset and of a size");
    std::lock_guard<std::mutex> hold(mutex_);
    Require(id == channel_, "data of the open channel only");
    if (static_cast<size_t>(offset) < copy_.size()) {
      const size_t count =
          std::min<size_t>(size, copy_.size() - static_cast<size_t>(offset));
      std::copy(data, data + count, copy_.begin() + offset);
      received_ += static_cast<int64_t>(count);
    }
    changed_.notify_all();
  }

  void Expect(int channel) {
    std::lock_guard<std::mutex> hold(mutex_);
    channel_ = channel;
    lines_.clear();
    copy_.assign(kRecordSize, 0);
    received_ = 0;
  }
  // Waits up to 20 s for a line that starts with `prefix`.
  bool WaitFor(const std::string& prefix) {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, std::chrono::seconds(20), [&] {
      return std::any_of(lines_.begin(), lines_.end(), [&](const auto& l) {
        return l.rfind(prefix, 0) == 0;
      });
    });
  }
  bool WaitReceived(int64_t count) {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, std::chrono::seconds(20),
                             [&] { return received_ >= count; });
  }
  Bytes copy() {
    std::lock_guard<std::mutex> hold(mutex_);
    return copy_;
  }

 private:
  void Add(int id, std::string line) {
    std::lock_guard<std::mutex> hold(mutex_);
    Require(id == channel_, "events of the open channel only");
    lines_.push_back(std::move(line));
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  int channel_ = -1;
  std::vector<std::string> lines_;
  Bytes copy_;
  int64_t received_ = 0;
};

play::RemoteDownloadCenter::Settings QuickTimes() {
  play::RemoteDownloadCenter::Settings settings;
  settings.receive_timeout = base::TimeDelta::FromSeconds(5);
  // The lying server closes at the first keep-alive after its answers.
  settings.keep_alive = base::TimeDelta::FromMilliseconds(20);
  settings.sweep = base::TimeDelta::FromMilliseconds(50);
  settings.connect_timeout = base::TimeDelta::FromSeconds(5);
  return settings;
}

struct Env {
  Env() : events("remote download events") {
    Require(dir.CreateUniqueTempDir(), "a folder");
    record.resize(kRecordSize);
    uint32_t x = 12345;
    for (uint8_t& b : record) {
      x = x * 1103515245u + 12345u;
      b = static_cast<uint8_t>(x >> 16);
    }
    Require(base::WriteFile(dir.GetPath().Append("room.emvx"),
                            std::string(record.begin(), record.end())),
            "the record");
    server = std::make_unique<testserver::RecordServer>(dir.GetPath().value());
    port = server->Listen();
    Require(port != 0, "the server listens");
    aio::EngineOptions options;
    options.iocp_drive = 1;
    options.wsa_event_drive = 0;
    Require(engine.Initialize(options), "the engine");
    Require(engine.RegisterHandler(&center, 0, true, 64), "the centre");
    center.AddDataObserver(&watcher);
    events.Start();
    base::WaitableEvent added;
    events.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](Env* env, base::WaitableEvent* done) {
                         env->center.observers()->AddObserver(&env->watcher);
                         done->Signal();
                       },
                       this, &added));
    added.Wait();
  }
  // Returns once the events handed to the events thread so far were seen.
  void FlushEvents() {
    base::WaitableEvent done;
    events.task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done)));
    done.Wait();
  }
  std::string Locator() const {
    return "127.0.0.1:" + std::to_string(port) + "/room.emvx";
  }

  base::ScopedTempDir dir;
  Bytes record;
  std::unique_ptr<testserver::RecordServer> server;
  uint16_t port = 0;
  play::RemoteDownloadCenter center{QuickTimes()};
  IoESharedData engine;
  Watcher watcher;
  base::Thread events;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made once and never torn down: the engines outlive every run.
  static Env* env = new Env();
  std::vector<std::string> packages;
  for (size_t at = 0; at + 2 <= size && packages.size() < 32;) {
    const size_t length =
        std::min<size_t>((size_t{data[at]} << 8) | data[at + 1], size - at - 2);
    packages.emplace_back(reinterpret_cast<const char*>(data + at + 2), length);
    at += 2 + length;
  }
  env->server->AnswerNextConnectionWith(std::move(packages));

  int id = -1;
  Require(env->center.CreateChannel(&id) == 0, "a channel");
  env->watcher.Expect(id);
  Require(env->center.StartDownload(id, env->Locator()) == 0, "a start");
  Require(env->watcher.WaitFor("connect 0"), "the lying server connects");
  Require(env->watcher.WaitFor("disconnect"), "and goes");
  Require(env->center.DeleteChannel(id) == 0, "the channel goes");
  Require(env->center.GetStateForTesting(id) == -2, "and is gone");
  env->FlushEvents();

  // The honest round: the whole record, through one region.
  Require(env->center.CreateChannel(&id) == 0, "a fresh channel");
  env->watcher.Expect(id);
  Require(env->center.StartDownload(id, env->Locator()) == 0, "its start");
  Require(env->watcher.WaitFor("start " + std::to_string(kRecordSize) + " 0"),
          "the honest start answered");
  const download::Region whole{0, static_cast<int64_t>(kRecordSize), 0};
  Require(env->center.DownloadRegion(id, &whole) == 0, "the region asked");
  Require(env->watcher.WaitReceived(static_cast<int64_t>(kRecordSize)),
          "the record arrives");
  Require(env->watcher.copy() == env->record, "byte for byte");
  Require(env->center.DeleteChannel(id) == 0, "the fresh channel goes");
  env->FlushEvents();
  env->watcher.Expect(-1);
  return 0;
}
