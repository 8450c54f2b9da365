/*
 * Drives the download manager from both sides: the tests call its requests directly and play the
 * download centre's part by raising centre events on it. A fake centre notes what the manager
 * sends down, and a listening observer notes what it passes up. Each note is one line of text, so
 * a test compares whole sequences and a stray or missing call fails it. A channel has to be
 * created and started before its events are expected to reach the observer.
 */
#include "meeting/conference/play/conf_play_download_manager.h"

#include <string>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "gtest/gtest.h"

namespace play {
namespace {

// A centre that notes each request and answers with what it is told.
class FakeCentre : public IPlayDownloadCenter {
 public:
  // The id is written and counted up even when create_result refuses, so successive creations on
  // one centre give out 7, 8, 9 whatever the answers were.
  int CreateChannel(int* id) override {
    calls.push_back("create");
    *id = next_id++;
    return create_result;
  }
  int DeleteChannel(int id) override {
    calls.push_back("delete " + std::to_string(id));
    return delete_result;
  }
  int StartDownload(int id, const std::string& name) override {
    calls.push_back("start " + std::to_string(id) + " " + name);
    return start_result;
  }
  int StopDownload(int id) override {
    calls.push_back("stop " + std::to_string(id));
    return 0;
  }
  int DownloadRegion(int id, const download::Region* region) override {
    calls.push_back("region " + std::to_string(id) + " " +
                    std::to_string(region->offset) + " " +
                    std::to_string(region->length) + " " +
                    std::to_string(region->sent));
    return 0;
  }
  int CancelDownloadRegion(int, const download::Region*) override { return 0; }

  // Requests in the order they came, arguments included. CancelDownloadRegion is not noted here.
  std::vector<std::string> calls;
  int next_id = 7;
  int create_result = 0;
  int delete_result = 0;
  int start_result = 0;
};

class Downloads : public IPlayDownload::Observer {
 public:
  void OnStartDownload(int id, int64_t length, int result) override {
    events.push_back("start " + std::to_string(id) + " " +
                     std::to_string(length) + " " + std::to_string(result));
  }
  void OnStopDownload(int id) override {
    events.push_back("stop " + std::to_string(id));
  }
  void OnDownloadProgress(int id, int size) override {
    events.push_back("progress " + std::to_string(id) + " " +
                     std::to_string(size));
  }
  void OnDownloadError(int id, int error) override {
    events.push_back("error " + std::to_string(id) + " " +
                     std::to_string(error));
  }
  std::vector<std::string> events;
};

// The manager keeps a plain pointer to the observer. The destructor body takes it off while both
// still exist, because downloads_, declared last, is destroyed before manager_.
class DownloadManagerTest : public ::testing::Test {
 protected:
  DownloadManagerTest() {
    manager_.Bind(&centre_);
    manager_.AddObserver(&downloads_);
  }
  ~DownloadManagerTest() override { manager_.RemoveObserver(&downloads_); }

  // The manager seen as the centre's observer, through which a test raises the events a real
  // centre would send.
  IPlayDownloadCenter::Observer* events() { return &manager_; }

  base::MessageLoop loop_;
  FakeCentre centre_;
  PlayDownloadManager manager_;
  Downloads downloads_;
};

TEST_F(DownloadManagerTest, AStartedChannelAsksForTheWholeFileOnce) {
  int id = -1;
  ASSERT_EQ(manager_.CreateChannel(&id), 0);
  EXPECT_EQ(id, 7);
  ASSERT_EQ(manager_.StartDownload(id, "host:1/rec", base::FilePath("x")), 0);
  // A second start sends nothing.
  EXPECT_EQ(manager_.StartDownload(id, "host:1/rec", base::FilePath("x")), -1);
  // The centre's start event is what triggers the region request: the reported length 70085
  // becomes one region from offset 0 with nothing sent yet.
  events()->OnStartDownload(id, 70085, 0, 0);
  EXPECT_EQ(centre_.calls,
            (std::vector<std::string>{"create", "start 7 host:1/rec",
                                      "region 7 0 70085 0"}));
  EXPECT_EQ(downloads_.events, (std::vector<std::string>{"start 7 70085 0"}));
}

TEST_F(DownloadManagerTest, EventsReachObserversOnlyWhileStarted) {
  int id = -1;
  ASSERT_EQ(manager_.CreateChannel(&id), 0);
  // Never started: nothing passes.
  events()->OnDownloadProgress(id, {0, 10, 5}, 0, 5);
  events()->OnDownloadError(id, -3);
  ASSERT_EQ(manager_.StartDownload(id, "n", base::FilePath()), 0);
  events()->OnDownloadProgress(id, {0, 10, 5}, 0, 5);
  // A stop answer while still started is not passed on.
  events()->OnStopDownload(id, 0);
  EXPECT_EQ(manager_.StopDownload(id), 0);
  // The first stop already ended the started state, so the second is refused. The stop event below
  // still passes, since it answers the first request.
  EXPECT_EQ(manager_.StopDownload(id), -1);
  events()->OnStopDownload(id, 0);
  events()->OnDownloadProgress(id, {0, 10, 10}, 5, 5);
  // An unknown channel ends the handling.
  events()->OnStopDownload(99, 0);
  EXPECT_EQ(downloads_.events,
            (std::vector<std::string>{"progress 7 5", "stop 7"}));
}

TEST_F(DownloadManagerTest, RefusalsAndDeletion) {
  // The first three values are the centre's answers, the last three what the manager must return.
  // In the second row the refused creation leaves no channel, so start and delete give -1 although
  // the centre would accept them. In the third row the start's -9 becomes -1, while the deletion's
  // -4 comes back unchanged.
  struct Case {
    int create;
    int start;
    int del;
    int created;
    int started;
    int deleted;
  } const kCases[] = {
      {0, 0, 0, 0, 0, 0},
      {-5, 0, 0, -1, -1, -1},
      {0, -9, -4, 0, -1, -4},
  };
  // One manager serves all three rows, so a channel left behind by one row would still be held in
  // the next.
  for (const Case& c : kCases) {
    centre_.create_result = c.create;
    centre_.start_result = c.start;
    centre_.delete_result = c.del;
    int id = -1;
    EXPECT_EQ(manager_.CreateChannel(&id), c.created);
    EXPECT_EQ(manager_.StartDownload(id, "n", base::FilePath()), c.started);
    EXPECT_EQ(manager_.DeleteChannel(id), c.deleted);
    // Forgotten whatever the centre answered.
    EXPECT_FALSE(manager_.HasChannel(id));
    EXPECT_EQ(manager_.DeleteChannel(id), -1);
  }
  EXPECT_EQ(manager_.RemoveObserver(nullptr), -1);
  // The fixture has already added this observer, and adding it again is answered with 1 instead of
  // a second entry.
  EXPECT_EQ(manager_.AddObserver(&downloads_), 1);
}

// Without Bind there is no centre to ask, so each request has to fail by itself with -1.
TEST(DownloadManagerUnboundTest, EveryRequestIsRefused) {
  PlayDownloadManager manager;
  int id = -1;
  EXPECT_EQ(manager.CreateChannel(&id), -1);
  EXPECT_EQ(manager.StartDownload(1, "n", base::FilePath()), -1);
  EXPECT_EQ(manager.StopDownload(1), -1);
  EXPECT_EQ(manager.DeleteChannel(1), -1);
}

}  // namespace
}  // namespace play
