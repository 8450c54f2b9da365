// Video recording into a test recorder: the record-user mode decides whose
// streams get a session and their frames (in the speakers mode, following
// the attendees' speaking flags); only the full-size layer is written; an
// own camera is recorded whether it is sent or not, asking for a picture
// every frame interval meanwhile; the mixed recording takes the own and
// the others' cameras by the same mode; single-point recording needs its
// context.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/lock.h"
#include "meeting/conference/client/common/conf_recorder.h"
#include "meeting/conference/client/common/record_user_filter.h"
#include "meeting/conference/client/common/tests/support/test_media_recording.h"
#include "meeting/conference/client/video/tests/support/video_room_test.h"
#include "meeting/conference/common/conf_shared_data.h"

namespace conf {
namespace {

// Keeps what the record manager wrote; any thread.
class TestRecorder : public rec::IRecorder {
 public:
  struct Session {
    std::string first, second;
    int frames = 0;
    int key_frames = 0;
    bool removed = false;
    size_t last_size = 0;
  };
  int Open(const base::FilePath&) override { return 0; }
  int Pause() override { return 0; }
  int Continue() override { return 0; }
  bool IsPaused() const override { return false; }
  int AddSession(int32_t kind,
                 int32_t,
                 const std::string& first,
                 const std::string& second,
                 int32_t* session_id) override {
    base::AutoLock lock(lock_);
    EXPECT_EQ(kind, rec::kVideo);
    sessions_[next_] = Session{first, second};
    *session_id = next_++;
    return 0;
  }
  int RemoveSession(int32_t id) override {
    base::AutoLock lock(lock_);
    sessions_[id].removed = true;
    return 0;
  }
  int RecordData(int32_t id,
                 std::vector<scoped_refptr<base::RefCountedMemory>> buffers,
                 bool key) override {
    base::AutoLock lock(lock_);
    EXPECT_EQ(buffers.size(), 2u);
    if (buffers.size() != 2u)
      return -1;
    EXPECT_EQ(buffers[0]->size(), 4u);
    Session& session = sessions_[id];
    ++session.frames;
    session.key_frames += key ? 1 : 0;
    session.last_size = buffers[1]->size();
    return 0;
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
  ~TestRecorder() override = default;

  mutable base::Lock lock_;
  int32_t next_ = 0;
  std::map<int32_t, Session> sessions_;
};

class VideoRecordTest : public VideoRoomTest {
 protected:
  // ann sends to bob and her camera is registered.
  bool StartAnnRegistered(VideoModuleImpl** ann, VideoModuleImpl** bob) {
    if (!StartAnnSendingToBob(ann, bob))
      return false;
    const uint32_t camera = CameraId();
    return RunUntil(
        [&] { return (*ann)->local()->GetState(camera).registered; });
  }
};

TEST_F(VideoRecordTest, TheRecordUserModeSelectsTheStreams) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnRegistered(&ann, &bob));
  const uint32_t camera = CameraId();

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
    auto recorder_ref = base::MakeRefCounted<TestRecorder>();
    TestRecorder& recorder = *recorder_ref;
    ASSERT_EQ(0, bob->record()->Start(recorder_ref, c.mode, c.accounts, 0b10));
    if (c.ann_speaks)
      SetSpeaking(bob, "ann", true);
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
    if (c.ann_speaks)
      SetSpeaking(bob, "ann", false);
  }
}

TEST_F(VideoRecordTest, TheSpeakersModeFollowsTheSpeakingFlag) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnRegistered(&ann, &bob));
  const uint32_t camera = CameraId();

  // bob records ann's camera while she speaks, and no longer once she
  // stops: her video is unsubscribed, so nothing of it arrives.
  auto bob_recorder = base::MakeRefCounted<TestRecorder>();
  ASSERT_EQ(0,
            bob->record()->Start(bob_recorder, kRecordAllSpeakers, {}, 0b10));
  SetSpeaking(bob, "ann", true);
  ASSERT_TRUE(RunUntil([&] { return bob_recorder->FramesOf("ann") >= 3; }));
  SetSpeaking(bob, "ann", false);
  EXPECT_FALSE(bob->remote()->GetState("ann", camera).exists);
  const int frames = bob_recorder->FramesOf("ann");
  // Speaking again records her again.
  SetSpeaking(bob, "ann", true);
  ASSERT_TRUE(RunUntil([&] { return bob_recorder->FramesOf("ann") > frames; }));
  bob->record()->Stop();
  SetSpeaking(bob, "ann", false);

  // ann's own camera is recorded while she speaks, and not before.
  auto ann_recorder = base::MakeRefCounted<TestRecorder>();
  ASSERT_EQ(0,
            ann->record()->Start(ann_recorder, kRecordAllSpeakers, {}, 0b10));
  const int64_t sent = ann->local()->GetState(camera).frames_sent;
  ASSERT_TRUE(RunUntil(
      [&] { return ann->local()->GetState(camera).frames_sent >= sent + 3; }));
  EXPECT_EQ(0, ann_recorder->FramesOf("ann"));
  SetSpeaking(ann, "ann", true);
  ASSERT_TRUE(RunUntil([&] { return ann_recorder->FramesOf("ann") >= 3; }));
  EXPECT_EQ(ann_recorder->sessions().begin()->second.second,
            std::to_string(camera));
  ann->record()->Stop();
}

TEST_F(VideoRecordTest, TheMixedRecordingTakesTheOwnCameraByTheSameMode) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnRegistered(&ann, &bob));
  const uint32_t camera = CameraId();

  // Every user: ann's own camera is in her mix, with its pictures.
  TestMediaRecording all;
  ann->OnMixRecordStart(&all, kRecordAllUsers, {});
  EXPECT_TRUE(ann->mixing_record()->InMix("ann", camera));
  ASSERT_TRUE(RunUntil([&] { return all.pictures() >= 3; }));
  ann->OnMixRecordStop();
  EXPECT_EQ(0, all.GetVideoSourceCount());

  // The speakers: the own camera joins once ann speaks and leaves when she
  // stops, during the recording.
  TestMediaRecording speakers;
  ann->OnMixRecordStart(&speakers, kRecordAllSpeakers, {});
  EXPECT_FALSE(ann->mixing_record()->InMix("ann", camera));
  SetSpeaking(ann, "ann", true);
  EXPECT_TRUE(ann->mixing_record()->InMix("ann", camera));
  ASSERT_TRUE(RunUntil([&] { return speakers.pictures() >= 3; }));
  SetSpeaking(ann, "ann", false);
  EXPECT_FALSE(ann->mixing_record()->InMix("ann", camera));
  EXPECT_EQ(0, speakers.GetVideoSourceCount());
  ann->OnMixRecordStop();

  // bob's mix takes ann's camera the same way.
  TestMediaRecording remote;
  bob->OnMixRecordStart(&remote, kRecordAllSpeakers, {});
  EXPECT_FALSE(bob->mixing_record()->InMix("ann", camera));
  SetSpeaking(bob, "ann", true);
  EXPECT_TRUE(bob->mixing_record()->InMix("ann", camera));
  ASSERT_TRUE(RunUntil([&] { return remote.pictures() >= 3; }));
  bob->OnMixRecordStop();
  EXPECT_EQ(0, remote.GetVideoSourceCount());
  SetSpeaking(bob, "ann", false);
}

TEST_F(VideoRecordTest, OnlyTheFullSizeLayerIsWritten) {
  VideoModuleImpl* bob = AddModule("bob");
  bob->record()->set_own_account("bob");
  auto recorder = base::MakeRefCounted<TestRecorder>();
  ASSERT_EQ(0, bob->record()->Start(recorder, kRecordAllUsers, {}, 0b10));
  const struct Case {
    const char* what;
    bool local;
    int32_t layer;
    bool written;
  } kCases[] = {
      {"own, full size", true, 0, true},  {"own, middle", true, 1, false},
      {"own, small", true, 2, false},     {"ann's, full size", false, 0, true},
      {"ann's, middle", false, 1, false}, {"ann's, small", false, 2, false},
  };
  int own = 0;
  int ann = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    MediaStream frame;
    frame.layer = c.layer;
    frame.key_frame = true;
    frame.payload = base::MakeRefCounted<base::RefCountedBytes>(
        std::vector<uint8_t>(16, static_cast<uint8_t>(c.layer)));
    if (c.local) {
      bob->record()->OnLocalFrame(5, frame);
      own += c.written ? 1 : 0;
    } else {
      bob->record()->OnRemoteFrame("ann", 5, frame);
      ann += c.written ? 1 : 0;
    }
    EXPECT_EQ(own, recorder->FramesOf("bob"));
    EXPECT_EQ(ann, recorder->FramesOf("ann"));
  }
  bob->record()->Stop();
}

TEST_F(VideoRecordTest, AnOwnCameraThatIsNotSentIsRecordedToo) {
  clock_.Advance(base::TimeDelta::FromSeconds(10));
  VideoModuleImpl* ann = AddModule("ann", &clock_);
  ann->record()->set_own_account("ann");
  const uint32_t camera = CameraId();
  ASSERT_EQ(0, ann->local()->OpenLocalVideo(camera, CameraParam()));
  ASSERT_FALSE(ann->local()->GetState(camera).sent);
  // One frame interval at the encode rate (30 a second).
  const base::TimeDelta interval =
      base::TimeDelta::FromMicroseconds(1000000 / 30 + 1);
  auto requests = [&] {
    return ann->local()->GetState(camera).key_frame_requests[0];
  };
  // Steps of the clock by one frame interval each, then the manager's
  // key-frame tick: the number of requests they made.
  auto steps = [&](int count) {
    const int64_t before = requests();
    for (int i = 0; i < count; ++i) {
      clock_.Advance(interval);
      ann->local()->KeyFrameTick();
    }
    return requests() - before;
  };
  // Not recorded, not sent: nothing to ask for.
  EXPECT_EQ(0, steps(3));

  auto recorder = base::MakeRefCounted<TestRecorder>();
  ASSERT_EQ(0, ann->record()->Start(recorder, kRecordAllUsers, {}, 0b10));
  // Recorded: a request each frame interval, the first for a whole picture.
  EXPECT_EQ(3, steps(3));
  ASSERT_TRUE(RunUntil([&] {
    return recorder->FramesOf("ann") >= 5 &&
           recorder->sessions().begin()->second.key_frames >= 1;
  }));
  EXPECT_EQ(recorder->sessions().begin()->second.second,
            std::to_string(camera));
  // Paused: neither requests nor frames.
  ann->record()->Pause();
  EXPECT_EQ(0, steps(3));
  ann->record()->Continue();
  EXPECT_EQ(2, steps(2));
  // Stopped: nothing any more.
  ann->record()->Stop();
  EXPECT_EQ(0, steps(3));
}

TEST_F(VideoRecordTest, RecordingsWithoutTheirRecorderAreNotAvailable) {
  VideoModuleImpl* bob = AddModule("bob");
  auto recorder = base::MakeRefCounted<TestRecorder>();
  EXPECT_EQ(kRecordNotAvailable,
            bob->record()->Start(nullptr, kRecordAllUsers, {}, 0b10));
  // A record without video leaves the video side out.
  EXPECT_EQ(kRecordNotAvailable,
            bob->record()->Start(recorder, kRecordAllUsers, {}, 0b01));
  EXPECT_FALSE(bob->record()->running());
  EXPECT_EQ(kRecordNotAvailable,
            bob->StartSinglePointRecording(nullptr, kRecordAllUsers, {}));
}

}  // namespace
}  // namespace conf
