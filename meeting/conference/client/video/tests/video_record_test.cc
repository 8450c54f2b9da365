// Video recording into a test recorder: the record-user mode decides whose
// streams get a session and their frames; the mixed and single-point
// recordings are not available yet.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/lock.h"
#include "meeting/conference/client/video/tests/support/video_room_test.h"

namespace conf {
namespace {

// Keeps what the record manager wrote; any thread.
class TestRecorder : public VideoRecorder {
 public:
  struct Session {
    std::string first, second;
    int frames = 0;
    int key_frames = 0;
    bool removed = false;
    size_t last_size = 0;
  };
  int32_t AddSession(int32_t kind,
                     int32_t,
                     const std::string& first,
                     const std::string& second) override {
    base::AutoLock lock(lock_);
    EXPECT_EQ(kind, kVideoRecordSessionKind);
    sessions_[next_] = Session{first, second};
    return next_++;
  }
  void RemoveSession(int32_t id) override {
    base::AutoLock lock(lock_);
    sessions_[id].removed = true;
  }
  void RecordData(int32_t id,
                  std::vector<scoped_refptr<base::RefCountedMemory>> buffers,
                  bool key) override {
    base::AutoLock lock(lock_);
    ASSERT_EQ(buffers.size(), 2u);
    EXPECT_EQ(buffers[0]->size(), 4u);
    Session& session = sessions_[id];
    ++session.frames;
    session.key_frames += key ? 1 : 0;
    session.last_size = buffers[1]->size();
  }
  std::map<int32_t, Session> sessions() const {
    base::AutoLock lock(lock_);
    return sessions_;
  }
  int FramesOf(const std::string& account) const {
    base::AutoLock lock(lock_);
    int frames = 0;
    for (const auto& session : sessions_) {
      if (session.second.first == account)
        frames += session.second.frames;
    }
    return frames;
  }

 private:
  mutable base::Lock lock_;
  int32_t next_ = 0;
  std::map<int32_t, Session> sessions_;
};

using VideoRecordTest = VideoRoomTest;

TEST_F(VideoRecordTest, TheRecordUserModeSelectsTheStreams) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  const uint32_t camera = CameraId();
  ASSERT_TRUE(
      RunUntil([&] { return ann->local()->GetState(camera).registered; }));

  struct Case {
    const char* what;
    int32_t mode;
    std::vector<std::string> accounts;
    bool ann_speaks;
    bool recorded;
  } kCases[] = {
      {"all users", kRecordAllUsers, {}, false, true},
      {"custom, ann listed", kRecordCustomSelection, {"ann"}, false, true},
      {"custom, empty list", kRecordCustomSelection, {}, false, true},
      {"custom, others only", kRecordCustomSelection, {"carl"}, false, false},
      {"speakers, ann silent", kRecordAllSpeakers, {}, false, false},
      {"speakers, ann speaks", kRecordAllSpeakers, {}, true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TestRecorder recorder;
    ASSERT_EQ(0, bob->record()->Start(&recorder, c.mode, c.accounts, 0b10));
    if (c.ann_speaks)
      bob->OnSpeakStateChanged("ann", true);
    if (c.recorded) {
      // Recorded at the full layer, with key frames, without a preview.
      ASSERT_TRUE(RunUntil([&] {
        return recorder.FramesOf("ann") >= 5 &&
               recorder.sessions().begin()->second.key_frames >= 1;
      }));
      EXPECT_EQ(0, bob->remote()->GetState("ann", camera).requested_level);
      EXPECT_EQ(recorder.sessions().size(), 1u);
      EXPECT_EQ(recorder.sessions().begin()->second.second,
                std::to_string(camera));
    } else {
      // Nothing subscribes the stream, so nothing can arrive.
      EXPECT_FALSE(bob->remote()->GetState("ann", camera).exists);
      EXPECT_TRUE(recorder.sessions().empty());
    }
    bob->record()->Stop();
    EXPECT_FALSE(bob->remote()->GetState("ann", camera).exists);
    for (const auto& session : recorder.sessions())
      EXPECT_TRUE(session.second.removed);
  }
}

TEST_F(VideoRecordTest, RecordingsWithoutTheirRecorderAreNotAvailable) {
  VideoModuleImpl* bob = AddModule("bob");
  TestRecorder recorder;
  EXPECT_EQ(kRecordNotAvailable,
            bob->record()->Start(nullptr, kRecordAllUsers, {}, 0b10));
  // A record without video leaves the video side out.
  EXPECT_EQ(kRecordNotAvailable,
            bob->record()->Start(&recorder, kRecordAllUsers, {}, 0b01));
  EXPECT_FALSE(bob->record()->running());
  EXPECT_EQ(kRecordNotAvailable, VideoModuleRecordManager::StartMixingRecord());
  EXPECT_EQ(kRecordNotAvailable,
            VideoModuleRecordManager::StartSinglePointRecord());
}

}  // namespace
}  // namespace conf
