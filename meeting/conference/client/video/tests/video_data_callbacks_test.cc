// Data callbacks: the dispatcher calls the form that fits the video, and
// with two clients on the loopback servers ann's camera reaches a local
// callback while it is not sent and bob's remote callback decrypted, byte
// for byte, without any renderer.
#include "meeting/conference/client/video/video_data_callbacks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/bind.h"
#include "base/lock.h"
#include "meeting/conference/client/video/tests/support/video_room_test.h"

namespace conf {
namespace {

// A minimal video for the dispatcher: the constructor's flag decides whether the local or the
// remote form is called. The device id 0x10002 is the 65538 in the expected strings.
class TestDispatcher : public VideoDataCallbackDispatcher {
 public:
  explicit TestDispatcher(bool local) : local_(local) {}
  bool IsLocal() const override { return local_; }
  uint32_t GetDeviceId() const override { return 0x10002; }
  std::string GetAccount() const override { return "ann"; }

 private:
  const bool local_;
};

// Collects what a callback is given, from any thread.
class FrameLog {
 public:
  // Both forms are bound unretained, so the log must outlive every registration of the callback.
  // Callbacks are registered by address, so the returned object has to stay in place as well.
  VideoDataCallback Callback() {
    VideoDataCallback callback;
    callback.local =
        base::BindRepeating(&FrameLog::OnLocal, base::Unretained(this));
    callback.remote =
        base::BindRepeating(&FrameLog::OnRemote, base::Unretained(this));
    return callback;
  }
  // Leaves the remote form unset, to show what a remote video does with an entry that has nothing
  // for it to call.
  VideoDataCallback LocalOnly() {
    VideoDataCallback callback;
    callback.local =
        base::BindRepeating(&FrameLog::OnLocal, base::Unretained(this));
    return callback;
  }
  size_t count() const {
    base::AutoLock lock(lock_);
    return calls_.size();
  }
  // Returns a copy taken under the lock. Frames may arrive between two getters, so separate copies
  // can differ in length.
  std::vector<std::string> calls() const {
    base::AutoLock lock(lock_);
    return calls_;
  }
  std::vector<std::string> payloads() const {
    base::AutoLock lock(lock_);
    return payloads_;
  }
  std::vector<int32_t> layers() const {
    base::AutoLock lock(lock_);
    return layers_;
  }

 private:
  void OnLocal(uint32_t device_id, const MediaStream& frame) {
    Add("local " + std::to_string(device_id), frame);
  }
  void OnRemote(const std::string& account,
                uint32_t device_id,
                const MediaStream& frame) {
    Add("remote " + account + " " + std::to_string(device_id), frame);
  }
  // One lock covers all three pushes, so the same index in each list belongs to the same frame.
  void Add(std::string call, const MediaStream& frame) {
    base::AutoLock lock(lock_);
    calls_.push_back(std::move(call));
    layers_.push_back(frame.layer);
    // A frame without a payload is logged as an empty string, which keeps the lists aligned and
    // lets a test notice it.
    payloads_.push_back(
        frame.payload
            ? std::string(reinterpret_cast<const char*>(frame.payload->front()),
                          frame.payload->size())
            : std::string());
  }

  mutable base::Lock lock_;
  std::vector<std::string> calls_;
  std::vector<std::string> payloads_;
  std::vector<int32_t> layers_;
};

// Runs the dispatcher without any engine or server. One log is shared by both dispatchers, so its
// count carries on from the local part into the remote part.
TEST(VideoDataCallbackDispatcherTest, EachEntryOnceInTheFormOfTheVideo) {
  FrameLog log;
  VideoDataCallback both = log.Callback();
  VideoDataCallback local_only = log.LocalOnly();
  MediaStream frame;
  frame.payload = base::MakeRefCounted<base::RefCountedBytes>(size_t{4});

  TestDispatcher local(true);
  EXPECT_FALSE(local.HasDataCallback());
  // Null and an entry already present are both refused, while a different callback object bound to
  // the same log is accepted.
  EXPECT_FALSE(local.AddDataCallback(nullptr));
  EXPECT_TRUE(local.AddDataCallback(&both));
  EXPECT_FALSE(local.AddDataCallback(&both));
  EXPECT_TRUE(local.AddDataCallback(&local_only));
  // Two entries give two calls; a third would mean that the refused duplicate had been stored
  // after all.
  local.DeliverToDataCallbacks(frame);
  EXPECT_EQ(log.calls(),
            (std::vector<std::string>{"local 65538", "local 65538"}));

  // A remote video calls remote forms only: the local-only entry is skipped.
  TestDispatcher remote(false);
  // Registration is per dispatcher, so an object still registered with the local one can be added
  // here too.
  EXPECT_TRUE(remote.AddDataCallback(&both));
  EXPECT_TRUE(remote.AddDataCallback(&local_only));
  remote.DeliverToDataCallbacks(frame);
  // Two local calls from before plus one remote call make 3.
  EXPECT_EQ(log.count(), 3u);
  EXPECT_EQ(log.calls().back(), "remote ann 65538");

  EXPECT_TRUE(remote.RemoveDataCallback(&both));
  EXPECT_FALSE(remote.RemoveDataCallback(&both));
  // Only the local-only entry is left, so delivery reaches nobody and the count stays at 3.
  remote.DeliverToDataCallbacks(frame);
  EXPECT_EQ(log.count(), 3u);
  EXPECT_TRUE(remote.RemoveDataCallback(&local_only));
  EXPECT_FALSE(remote.HasDataCallback());
}

using VideoDataCallbackLoopbackTest = VideoRoomTest;
using vv::pipeline_testing::RecordingVideoSink;

// The callback alone must receive frames from an open camera that the room has not asked to send,
// and clearing it must not stop the camera.
TEST_F(VideoDataCallbackLoopbackTest, AnUnsentCameraFeedsItsLocalCallback) {
  VideoModuleImpl* ann = AddModule("ann");
  ASSERT_TRUE(StartAndWait(ann, "ann"));
  const uint32_t camera = CameraId();
  FrameLog log;
  VideoDataCallback callback = log.Callback();
  // The flag needs an open camera: the same call succeeds once OpenLocalVideo has run.
  EXPECT_EQ(-2000, ann->SetLocalRenderFlag(camera, &callback));  // not open
  ASSERT_EQ(0, ann->local()->OpenLocalVideo(camera, CameraParam()));
  ASSERT_EQ(0, ann->SetLocalRenderFlag(camera, &callback));
  // A second registration of the same object is refused, so each frame is not delivered to it
  // twice.
  EXPECT_EQ(-2000, ann->SetLocalRenderFlag(camera, &callback));  // again
  // Frames arrive asynchronously, so the test loop runs until several have been logged.
  ASSERT_TRUE(RunUntil([&] { return log.count() >= 5; }));
  EXPECT_FALSE(ann->local()->GetState(camera).sent);
  for (const std::string& call : log.calls())
    EXPECT_EQ("local " + std::to_string(camera), call);
  // Only the base layer is expected here, however many layers the camera could be encoded in.
  for (int32_t layer : log.layers())
    EXPECT_EQ(0, layer);
  for (const std::string& payload : log.payloads())
    EXPECT_FALSE(payload.empty());
  // The server's own count confirms that nothing went out on the wire while the callback was fed.
  EXPECT_EQ(0u, VideoReceived(kVideoStream, "ann"));

  // Cleared under the manager's lock: nothing more arrives, while the
  // camera goes on (its preview still gets pictures).
  ASSERT_EQ(0, ann->ClearLocalRenderFlag(camera, &callback));
  EXPECT_EQ(-2000, ann->ClearLocalRenderFlag(camera, &callback));
  // Read after the clear, so frames that were delivered before it are part of the baseline.
  const size_t seen = log.count();
  RecordingVideoSink preview(env_.wake());
  ASSERT_EQ(0, ann->local()->AddPreview(camera, &preview));
  // Ten preview pictures prove that the camera kept producing; without them an unchanged count
  // could simply mean that no frame was made.
  ASSERT_TRUE(RunUntil([&] { return preview.frames() >= 10; }));
  EXPECT_EQ(seen, log.count());
  // The sink is a local of this test, so it is taken off before it goes out of scope.
  ASSERT_EQ(0, ann->local()->RemovePreview(camera, &preview));
}

// Follows frames from ann's encoder to bob's callback and compares the bytes at both ends, then
// checks that clearing the callback also ends the subscription.
TEST_F(VideoDataCallbackLoopbackTest, ARemoteCallbackSubscribesAndDecrypts) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  const uint32_t camera = CameraId();
  FrameLog sent;
  VideoDataCallback sent_callback = sent.Callback();
  // Set before bob subscribes, so the originals of what he receives are already being logged.
  ASSERT_EQ(0, ann->SetLocalRenderFlag(camera, &sent_callback));

  FrameLog received;
  VideoDataCallback callback = received.Callback();
  // A null callback is refused, even though the video itself is available.
  EXPECT_EQ(-2000, bob->SetRemoteRenderFlag("ann", camera, nullptr));
  ASSERT_EQ(0, bob->SetRemoteRenderFlag("ann", camera, &callback));
  // No renderer: the callback alone keeps the video wanted, at layer 0.
  EXPECT_EQ(0, bob->remote()->GetState("ann", camera).requested_level);
  // The subscription must reach the server before any frame can come back to bob.
  ASSERT_TRUE(WaitVideoReceived(kRegPreviewer, "bob", 1));
  ASSERT_TRUE(RunUntil([&] { return received.count() >= 5; }));
  for (const std::string& call : received.calls())
    EXPECT_EQ("remote ann " + std::to_string(camera), call);
  // What bob's callback got is what ann's layer 0 sent, deciphered.
  const std::vector<std::string> ann_frames = sent.payloads();
  // Counts received frames that equal some sent frame exactly. The search is by content, because
  // bob may join partway through and positions in the two logs need not agree.
  size_t matched = 0;
  for (const std::string& payload : received.payloads()) {
    for (const std::string& original : ann_frames) {
      if (payload == original) {
        // The break counts a received frame once at most, even if several originals hold the same
        // bytes.
        ++matched;
        break;
      }
    }
  }
  // At least three exact matches are required, not a match for every frame.
  EXPECT_GE(matched, 3u);

  // Clearing the only need lets the video go at once, with 970.
  ASSERT_EQ(0, bob->ClearRemoteRenderFlag("ann", camera, &callback));
  EXPECT_EQ(-2000, bob->ClearRemoteRenderFlag("ann", camera, &callback));
  // Checked without running the loop: the state is gone as soon as the clearing call returns.
  EXPECT_FALSE(bob->remote()->GetState("ann", camera).exists);
  // The message to the server travels asynchronously, so it has to be waited for.
  ASSERT_TRUE(WaitVideoReceived(kUnregPreviewer, "bob", 1));
  // Clears the registration while the log it points to is still alive, as the unretained binding
  // needs.
  ASSERT_EQ(0, ann->ClearLocalRenderFlag(camera, &sent_callback));
}

}  // namespace
}  // namespace conf
