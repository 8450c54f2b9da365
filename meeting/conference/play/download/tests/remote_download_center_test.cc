// The remote download centre against the loopback record server, over real
// sockets of two network engines, with its times made short.
#include "meeting/conference/play/download/conf_play_remote_download_center.h"

#include <openssl/sha.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/aio/engine_options.h"
#include "core/aio/shared_data.h"
#include "core/kit/base/bind.h"
#include "core/kit/base/condition_variable.h"
#include "core/kit/base/file_util.h"
#include "core/kit/base/scoped_temp_dir.h"
#include "core/kit/base/thread.h"
#include "core/kit/base/waitable_event.h"
#include "gtest/gtest.h"
#include "meeting/conference/record/record_storage.h"
#include "meeting/conference/record/tests/support/record_test_files.h"
#include "tests/server/record_server.h"

namespace play {
// Named: the folder's tests are compiled as one unit.
namespace remote_centre_testing {

using Bytes = std::vector<uint8_t>;

std::string Sha256(const uint8_t* data, size_t size) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(data, size, digest);
  // Raw digest bytes, with the length given since they may hold zeros; meant for comparing.
  return std::string(reinterpret_cast<char*>(digest), sizeof(digest));
}

class CopyingDataObserver : public IPlayDownloadCenter::DataObserver {
 public:
  explicit CopyingDataObserver(size_t size) : copy_(size) {}
  void OnDownloadData(int,
                      const download::Region&,
                      int64_t offset,
                      const uint8_t* data,
                      int size) override {
    base::AutoLock lock(lock_);
    // A chunk is copied whole or not at all: in an image of 100 bytes, 10 bytes at offset 90 fit
    // and 11 do not. A chunk left out leaves its place as it was, which the hash comparison then
    // shows.
    if (offset >= 0 && static_cast<size_t>(offset) + size <= copy_.size())
      std::copy(data, data + size, copy_.begin() + offset);
  }
  Bytes copy() {
    base::AutoLock lock(lock_);
    return copy_;
  }

 private:
  base::Lock lock_;
  Bytes copy_;
};

// On a thread of its own: every event as a line, and the bytes received.
class EventLog : public IPlayDownloadCenter::Observer {
 public:
  // The thread must run before the observer can add itself there, and adding from that thread is
  // what makes the events arrive on it. The constructor returns after the adding is done, so a
  // channel started next loses no event.
  explicit EventLog(IPlayDownloadCenter* center)
      : thread_("remote centre events"), center_(center), changed_(&lock_) {
    thread_.Start();
    Run([this] { center_->observers()->AddObserver(this); });
  }
  // Leaves the list on the event thread, where no callback can be running at the same time, and
  // stops the thread after that, since Run needs it.
  ~EventLog() {
    Run([this] { center_->observers()->RemoveObserver(this); });
    thread_.Stop();
  }
  // Writes lines such as "start 3 700000 0": channel, length, result. The tests compare whole
  // lines or prefixes and one takes the figure after the last space, so the order of the fields
  // matters to them.
  void OnStartDownload(int id, int64_t length, int64_t, int result) override {
    Add("start " + std::to_string(id) + " " + std::to_string(length) + " " +
        std::to_string(result));
  }
  void OnDownloadError(int id, int error) override {
    Add("error " + std::to_string(id) + " " + std::to_string(error));
  }
  void OnDownloadConnect(int id, int result) override {
    Add("connect " + std::to_string(id) + " " + std::to_string(result));
  }
  void OnDownloadDisconnect(int id, int error) override {
    Add("disconnect " + std::to_string(id) + " " + std::to_string(error));
  }
  // Progress is summed over all channels and not written as a line, so it never appears among the
  // matched events.
  void OnDownloadProgress(int, download::Region, int64_t, int size) override {
    base::AutoLock lock(lock_);
    received_ += size;
    changed_.Broadcast();
  }

  // Waits until `line` was seen `times` times; false after 20 s.
  bool WaitFor(const std::string& line, int times = 1) {
    // Lines are never removed, so the count runs from the start of the log: waiting for two after
    // one was seen needs just one more.
    return WaitUntil([&] {
      return std::count(lines_.begin(), lines_.end(), line) >= times;
    });
  }
  bool WaitReceived(int64_t total) {
    return WaitUntil([&] { return received_ >= total; });
  }
  // Waits for a line that starts with `prefix`.
  bool WaitForPrefix(const std::string& prefix) {
    // The condition runs with the lock already held, and the lock is not recursive, so this must
    // use MatchingLocked; Matching would take the lock again.
    return WaitUntil([&] { return !MatchingLocked(prefix).empty(); });
  }
  // The lines that start with `prefix`, in order.
  std::vector<std::string> Matching(const std::string& prefix) {
    base::AutoLock lock(lock_);
    return MatchingLocked(prefix);
  }

 private:
  // The caller holds lock_. The lines are returned as copies, so the result stays valid after the
  // lock is released.
  std::vector<std::string> MatchingLocked(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines_) {
      if (line.rfind(prefix, 0) == 0)
        found.push_back(line);
    }
    return found;
  }
  void Add(std::string line) {
    base::AutoLock lock(lock_);
    lines_.push_back(std::move(line));
    changed_.Broadcast();
  }
  // The condition is called with lock_ held, and the wait releases the lock so that events can be
  // added. The deadline is set once, so a stream of events that do not match cannot stretch the 20
  // seconds.
  bool WaitUntil(const std::function<bool()>& done) {
    const base::TimeTicks end =
        base::TimeTicks::Now() + base::TimeDelta::FromSeconds(20);
    base::AutoLock lock(lock_);
    while (!done()) {
      const base::TimeDelta left = end - base::TimeTicks::Now();
      // Reached after the condition was tested and found false, so something that comes true right
      // at the deadline still counts as seen.
      if (left <= base::TimeDelta())
        return false;
      changed_.TimedWait(left);
    }
    return true;
  }
  // Posts f to the event thread and waits for it. The wait keeps the event on this stack alive for
  // the task, and it also means Run must not be called from the event thread.
  template <typename F>
  void Run(F f) {
    base::WaitableEvent done;
    thread_.task_runner()->PostTask(FROM_HERE,
                                    base::BindOnce(
                                        [](F f, base::WaitableEvent* done) {
                                          f();
                                          done->Signal();
                                        },
                                        f, &done));
    done.Wait();
  }

  base::Thread thread_;
  IPlayDownloadCenter* const center_;
  base::Lock lock_;
  base::ConditionVariable changed_;
  std::vector<std::string> lines_;
  int64_t received_ = 0;
};

// The values depend on each other: ten keep-alive periods fit into one receive timeout, so an idle
// channel whose server answers does not time out, and the sweep is shorter than both. The
// keep-alive test divides by the same 100 ms.
RemoteDownloadCenter::Settings ShortTimes() {
  RemoteDownloadCenter::Settings settings;
  settings.receive_timeout = base::TimeDelta::FromMilliseconds(1000);
  settings.keep_alive = base::TimeDelta::FromMilliseconds(100);
  settings.sweep = base::TimeDelta::FromMilliseconds(50);
  settings.connect_timeout = base::TimeDelta::FromSeconds(5);
  return settings;
}

// Sets up a server on a loopback port and a centre registered with a client engine of its own.
// Each test talks to the centre directly and learns the outcome from an EventLog or from the
// server's counters.
class RemoteDownloadCenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    served_ = dir_.GetPath().Append("served");
    ASSERT_TRUE(base::CreateDirectory(served_.Append("a")));
    server_ = std::make_unique<testserver::RecordServer>(served_.value());
    port_ = server_->Listen();
    ASSERT_NE(port_, 0);
    aio::EngineOptions options;
    options.iocp_drive = 1;
    options.wsa_event_drive = 0;
    ASSERT_TRUE(engine_.Initialize(options));
    ASSERT_TRUE(engine_.RegisterHandler(&center_, 0, true, 64));
    // Set last, because TearDown runs even when an assertion ends SetUp early, and then there may
    // be no handler to take out.
    registered_ = true;
  }
  void TearDown() override {
    // The centre leaves the engine before the engine goes down, and the server goes last, so the
    // client side is finished first. The 0 is the id used for registering.
    if (registered_)
      engine_.DeRegisterHandler(0);
    engine_.Uninitialize();
    server_.reset();
  }
  std::string Locator(const std::string& name) const {
    return "127.0.0.1:" + std::to_string(port_) + "/" + name;
  }
  // A finished record of about 700 KB in the server's folder.
  Bytes MakeRecord(const std::string& name) {
    const base::FilePath path = served_.Append(name);
    rec::RecordStorage storage;
    EXPECT_TRUE(storage.Create(path));
    // Payloads of 20000 to 20034 bytes, 700595 in all. Their sizes and fill bytes differ from
    // object to object, so data put in the wrong place does not pass the comparison.
    for (int i = 0; i < 35; ++i) {
      storage.WriteObject(1, 7, 1000000 + i * 40000, i % 10 == 0,
                          rec::test::Payload(Bytes(20000 + i, uint8_t(i))));
    }
    rec::RecordIndexObj index{1000000, 84, 84};
    EXPECT_TRUE(storage.Finish(&index, 1, nullptr, 0, nullptr, 0));
    storage.Close();
    return rec::test::ReadFileBytes(path);
  }

  base::ScopedTempDir dir_;
  // The server's root, inside dir_.
  base::FilePath served_;
  std::unique_ptr<testserver::RecordServer> server_;
  uint16_t port_ = 0;
  // Declared before the engine and so destroyed after it: the engine holds a pointer to the
  // centre.
  RemoteDownloadCenter center_{ShortTimes()};
  IoESharedData engine_;
  bool registered_ = false;
};

TEST_F(RemoteDownloadCenterTest, AWholeRecordComesThroughRegions) {
  const Bytes source = MakeRecord("room.emvx");
  CopyingDataObserver data(source.size());
  center_.AddDataObserver(&data);
  EventLog events(&center_);
  int id = -1;
  ASSERT_EQ(center_.CreateChannel(&id), 0);
  ASSERT_EQ(center_.StartDownload(id, Locator("room.emvx")), 0);
  // A second start of the same channel is refused.
  EXPECT_EQ(center_.StartDownload(id, Locator("room.emvx")), -1);
  ASSERT_TRUE(events.WaitFor("connect " + std::to_string(id) + " 0"));
  ASSERT_TRUE(events.WaitFor("start " + std::to_string(id) + " " +
                             std::to_string(source.size()) + " 0"));
  EXPECT_EQ(center_.GetStateForTesting(id), RemoteDownloadCenter::kConnected);
  const download::Region header{0, 84, 0};
  // Starts where the header ends, so the two regions cover the file once and the received total
  // equals its size.
  const download::Region rest{84, static_cast<int64_t>(source.size()) - 84, 0};
  ASSERT_EQ(center_.DownloadRegion(id, &header), 0);
  ASSERT_EQ(center_.DownloadRegion(id, &rest), 0);
  ASSERT_TRUE(events.WaitReceived(static_cast<int64_t>(source.size())));
  EXPECT_EQ(Sha256(data.copy().data(), source.size()),
            Sha256(source.data(), source.size()));
  EXPECT_EQ(center_.DeleteChannel(id), 0);
  // The state of a channel that no longer exists.
  EXPECT_EQ(center_.GetStateForTesting(id), -2);
  center_.RemoveDataObserver(&data);
}

TEST_F(RemoteDownloadCenterTest, TheServerServesOnlyItsFolder) {
  const size_t size = MakeRecord("room.emvx").size();
  // A file beside the served folder that the refused names would reach.
  ASSERT_EQ(base::WriteFile(dir_.GetPath().Append("x"), "secret", 6), 6);
  EventLog events(&center_);
  // Folder "a" is made in SetUp, so "a/../../x" really leads to the file beside the served folder.
  // The absolute name points to a file that is served under its short name and is still refused.
  // The last string is given its length, 9 + 1 + 1 = 11, because otherwise it would end at the NUL
  // and become the valid name.
  const struct {
    const char* name;
    std::string file;
  } kNames[] = {
      {"a parent component", "../x"},
      {"an absolute name", served_.Append("room.emvx").value()},
      {"a parent below a folder", "a/../../x"},
      {"a NUL byte", std::string("room.emvx\0x", 11)},
  };
  for (const auto& c : kNames) {
    SCOPED_TRACE(c.name);
    int id = -1;
    ASSERT_EQ(center_.CreateChannel(&id), 0);
    ASSERT_EQ(center_.StartDownload(id, Locator(c.file)), 0);
    // The closing space keeps channel 1 from matching the lines of channel 12.
    const std::string prefix = "start " + std::to_string(id) + " ";
    ASSERT_TRUE(events.WaitForPrefix(prefix));
    const std::string answer = events.Matching(prefix)[0];
    // The result is the last figure; the server's refusal is negative.
    const int result = std::stoi(answer.substr(answer.rfind(' ') + 1));
    EXPECT_LT(result, 0) << answer;
    EXPECT_EQ(center_.DeleteChannel(id), 0);
  }
  // The served name itself is answered with its length.
  int id = -1;
  ASSERT_EQ(center_.CreateChannel(&id), 0);
  ASSERT_EQ(center_.StartDownload(id, Locator("room.emvx")), 0);
  const std::string served_answer =
      "start " + std::to_string(id) + " " + std::to_string(size) + " 0";
  EXPECT_TRUE(events.WaitFor(served_answer));
}

TEST_F(RemoteDownloadCenterTest, ChannelsWithoutAConnection) {
  int id = -1;
  ASSERT_EQ(center_.CreateChannel(&id), 0);
  // Nothing is sent or queued before the connection.
  EXPECT_EQ(center_.SendPackageForTesting(id), -1);
  EXPECT_EQ(center_.SendPackageForTesting(id + 1000), -1);
  // An unknown channel reaches nobody.
  EXPECT_EQ(center_.DeleteChannel(id + 1000), -1);
  // The locator itself parses, so the -1 is for the unknown channel.
  EXPECT_EQ(center_.StartDownload(id + 1000, Locator("x")), -1);
  // Locators that do not parse leave the channel as it was.
  const std::string port = std::to_string(port_);
  // In order: port zero, port above 65535, letters in the port, no port, no host, no name, no
  // slash after the port, no closing bracket, and nothing at all.
  const char* kRefused[] = {
      "127.0.0.1:0/x", "127.0.0.1:65536/x", "127.0.0.1:12ab/x",
      "127.0.0.1/x",   ":4000/x",           "127.0.0.1:4000/",
      "[::1]:4000",    "[::1:4000/x",       ""};
  for (const char* locator : kRefused) {
    SCOPED_TRACE(locator);
    EXPECT_EQ(center_.StartDownload(id, locator), -1);
    EXPECT_EQ(center_.GetStateForTesting(id), RemoteDownloadCenter::kCreated);
  }
  // None of the refused starts got as far as the server.
  EXPECT_EQ(server_->accepted(), 0);
  EXPECT_EQ(center_.DeleteChannel(id), 0);
}

TEST_F(RemoteDownloadCenterTest, ARefusedConnectIsReportedAndNotRetried) {
  EventLog events(&center_);
  server_->Refuse();
  int id = -1;
  ASSERT_EQ(center_.CreateChannel(&id), 0);
  // Connecting is asynchronous: the attempt starts.
  ASSERT_EQ(center_.StartDownload(id, Locator("room.emvx")), 0);
  const std::string prefix = "connect " + std::to_string(id) + " ";
  ASSERT_TRUE(events.WaitForPrefix(prefix));
  // The refusal's code: the network engine's, never 0 or -1.
  const std::vector<std::string> reports = events.Matching(prefix);
  // One report for one attempt, although the sweep runs every 50 ms.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0], prefix + "0");
  EXPECT_NE(reports[0], prefix + "-1");
  EXPECT_EQ(center_.GetStateForTesting(id),
            RemoteDownloadCenter::kConnectFailed);
  // A listener again: a failed channel stays down while a new one connects
  // through the same sweeps.
  port_ = server_->Listen();
  ASSERT_NE(port_, 0);
  int other = -1;
  ASSERT_EQ(center_.CreateChannel(&other), 0);
  ASSERT_EQ(center_.StartDownload(other, Locator("room.emvx")), 0);
  ASSERT_TRUE(events.WaitFor("connect " + std::to_string(other) + " 0"));
  EXPECT_EQ(center_.GetStateForTesting(id),
            RemoteDownloadCenter::kConnectFailed);
  // The client can report its connection before the server has counted it, hence the wait before
  // the exact comparison.
  EXPECT_TRUE(server_->WaitForAccepted(1, base::TimeDelta::FromSeconds(20)));
  EXPECT_EQ(server_->accepted(), 1);
  EXPECT_EQ(center_.DeleteChannel(id), 0);
  EXPECT_EQ(center_.DeleteChannel(other), 0);
}

TEST_F(RemoteDownloadCenterTest, SilenceAndDropsAreReconnected) {
  MakeRecord("room.emvx");
  EventLog events(&center_);
  int id = -1;
  ASSERT_EQ(center_.CreateChannel(&id), 0);
  ASSERT_EQ(center_.StartDownload(id, Locator("room.emvx")), 0);
  const std::string connected = "connect " + std::to_string(id) + " 0";
  ASSERT_TRUE(events.WaitFor(connected));
  ASSERT_TRUE(events.WaitForPrefix("start " + std::to_string(id) + " "));
  // Silent: the receive timeout reports -7 and the sweep connects again.
  server_->SetSilent(true);
  // The server must stay silent until this is seen: an answer within the 1000 ms would keep the
  // connection and there would be nothing to reconnect.
  ASSERT_TRUE(events.WaitFor("disconnect " + std::to_string(id) + " -7"));
  server_->SetSilent(false);
  // The count includes the first connection, so 2 means one reconnect, and 3 further down means
  // two.
  ASSERT_TRUE(events.WaitFor(connected, 2));
  EXPECT_TRUE(server_->WaitForAccepted(2, base::TimeDelta::FromSeconds(20)));
  // A dropped connection is reported with the socket's error and connected
  // again as well.
  server_->DropConnections();
  ASSERT_TRUE(events.WaitFor(connected, 3));
  const std::vector<std::string> drops =
      events.Matching("disconnect " + std::to_string(id) + " ");
  // One disconnect from the silence and one from the drop, in that order, so index 1 is the
  // dropped connection.
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_NE(drops[1], "disconnect " + std::to_string(id) + " -7");
  // The first start went through once: the client refuses the later ones
  // and sends nothing, so the server saw one request.
  EXPECT_EQ(server_->requests(), 1);
  EXPECT_EQ(center_.DeleteChannel(id), 0);
}

TEST_F(RemoteDownloadCenterTest, AnIdleChannelKeepsItsConnectionAlive) {
  MakeRecord("room.emvx");
  EventLog events(&center_);
  int id = -1;
  ASSERT_EQ(center_.CreateChannel(&id), 0);
  // Taken before the start, so the measured time covers the whole life of the connection and the
  // limit below is never too low.
  const base::TimeTicks start = base::TimeTicks::Now();
  ASSERT_EQ(center_.StartDownload(id, Locator("room.emvx")), 0);
  ASSERT_TRUE(events.WaitFor("connect " + std::to_string(id) + " 0"));
  // After the start request nothing is sent but keep-alives, one per
  // period at most.
  ASSERT_TRUE(server_->WaitForKeepAlives(4, base::TimeDelta::FromSeconds(20)));
  // Read before the clock is, so time passing in between can only raise the limit. After 450 ms
  // there are 4 full periods and at most 5 keep-alives are accepted.
  const int sent = server_->keep_alives();
  const int64_t periods =
      (base::TimeTicks::Now() - start).InMilliseconds() / 100;
  EXPECT_LE(sent, periods + 1);
  // Still the first connection: the server's answers kept it up.
  EXPECT_EQ(server_->accepted(), 1);
  EXPECT_EQ(server_->requests(), 1);
  // The prefix has no channel number, so a disconnect of any channel would be found.
  EXPECT_TRUE(events.Matching("disconnect").empty());
  EXPECT_EQ(center_.DeleteChannel(id), 0);
}

}  // namespace remote_centre_testing
}  // namespace play
