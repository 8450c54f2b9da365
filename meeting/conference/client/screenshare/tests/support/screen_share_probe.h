// Test helpers of the screen-share module: a provider that records what the
// module asks of it and lets the test play the encoder, a window that keeps
// the pictures a decoder paints, and the module with its channel events and
// ticks signalled, so that tests wait on events instead of sleeping.
#ifndef MEETING_CONFERENCE_CLIENT_SCREENSHARE_TESTS_SUPPORT_SCREEN_SHARE_PROBE_H_
#define MEETING_CONFERENCE_CLIENT_SCREENSHARE_TESTS_SUPPORT_SCREEN_SHARE_PROBE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/condition_variable.h"
#include "base/lock.h"
#include "base/single_thread_task_runner.h"
#include "base/time.h"
#include "core/jbase/byte_stream.h"
#include "meeting/conference/client/screenshare/client_screenshare_module_impl.h"
#include "meeting/conference/common/conf_shared_data.h"
#include "meeting/screenshare/core/decoder_observer.h"
#include "meeting/screenshare/core/provider_interface.h"

namespace conf {

// One place that tests wait on: every recorder below signals it.
class ProbeSignal {
 public:
  static ProbeSignal& Get();
  void Notify();
  // Runs the calling thread's pending tasks and waits for the next signal
  // until `done` holds; false after `timeout`.
  bool WaitFor(const std::function<bool()>& done,
               base::TimeDelta timeout = base::TimeDelta::FromSeconds(30));

 private:
  base::Lock lock_;
  base::ConditionVariable changed_{&lock_};
};

class FakeProvider : public ss::ProviderInterface {
 public:
  struct Calls {
    int started = 0;
    int stopped = 0;
    int key_requests = 0;
    int requests = 0;
    std::vector<std::string> injected;
    // ReleaseRemoteInput calls.
    int releases = 0;
    int video_mode = 1;
    int quality = 100;
  };

  // `device` may be null; it is what GetCapturer answers.
  explicit FakeProvider(vv::DesktopCaptureInterface* device);
  ~FakeProvider() override;

  Calls calls();
  // The client while started (null otherwise).
  Client* client();

  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;
  bool SelectSource(int source_id) override;
  int SetExcludedWindow(int window) override;
  void SetVideoMode(int mode) override;
  void SetQuality(int quality) override;
  bool SetClient(Client* client, bool continuous) override;
  void RequestFrame(bool key_frame) override;
  bool IsStarted() override;
  bool IsWindowCapture() override;
  int GetVideoMode() override;
  int GetQuality() override;
  vv::DesktopCaptureInterface* GetCapturer() override;
  vv::DesktopCaptureInterface* SetCapturer(
      vv::DesktopCaptureInterface* device) override;
  int InjectInputEvent(const uint8_t* record, int size) override;
  void ReleaseRemoteInput() override;

 private:
  vv::DesktopCaptureInterface* device_;
  base::Lock lock_;
  Calls calls_;
  Client* client_ = nullptr;
};

// The providers a module made, newest last.
struct ProviderLog {
  std::vector<FakeProvider*> made;
  std::vector<vv::DesktopCaptureInterface*> devices;
};
ScreenShareModuleImpl::ProviderFactory FakeProviderFactory(ProviderLog* log);

// A window on a share: keeps the size and pixels of the last picture.
class PictureWindow : public ss::DecoderObserver {
 public:
  int GetObserverType() override { return kPixels; }
  void OnDeskFrameDecodedARGBData(
      std::unique_ptr<base::CopyOnWriteBuffer> pixels,
      int width,
      int height) override;
  void OnDeskFrameDecodedVideoFrame(
      std::unique_ptr<vv::VideoFrame> frame) override;

  int pictures();
  // Blue, green, red, alpha of the last picture at (x, y); empty without.
  std::vector<uint8_t> PixelAt(int x, int y);
  // The last picture's size and pixels.
  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
  };
  Picture LastPicture();

 private:
  base::Lock lock_;
  int pictures_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

class ScreenShareProbe : public ScreenShareModuleImpl {
 public:
  using ScreenShareModuleImpl::ScreenShareModuleImpl;

  bool connected();
  int auth_count();
  int ticks();
  std::vector<int32_t> backlogs();
  std::vector<uint16_t> received_ids();
  // The network thread's order of events: 'S' a frame went out, 'B' the
  // channel reported a backlog of kMaxBacklog or less, 'F' one above it,
  // 'R' a tick asked the provider for a frame.
  std::string timeline();

  void OnChannelClosed(int32_t index) override;
  void OnChannelAuthCompleted(int32_t index, bool reliable_udp) override;
  void OnChannelSendCompleted(int32_t index, int32_t queued) override;
  void OnReceiveMessage(int32_t index,
                        uint16_t id,
                        const uint8_t* body,
                        uint32_t length) override;
  void OnHandlerTimer(const base::TimeDelta& interval,
                      uint32_t tick_count) override;
  void OnDesktopFrameEncoded(std::unique_ptr<ss::DesktopFrame> frame,
                             bool full) override;

 private:
  void Mark(char event);

  base::Lock probe_lock_;
  bool connected_now_ = false;
  int auths_ = 0;
  int ticks_ = 0;
  std::vector<int32_t> backlogs_;
  std::vector<uint16_t> received_;
  std::string timeline_;
};

// The shared data of a module without network: the own attendee
// `account`, who lets `controller` control the desktop, in room 1; tasks
// for the user-interface thread go to the creating thread.
class LocalSharedData : public BasicConfSharedData {
 public:
  LocalSharedData(const std::string& account, const std::string& controller);
  ~LocalSharedData() override;
  scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner() override;
  bool IsInConference() const override { return true; }
  std::vector<std::string> ResolveHost(const std::string& host) override;

 private:
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
};

// What `write` writes into a growing stream.
std::vector<uint8_t> WrittenBytes(
    const std::function<void(base::ByteStream&)>& write);

// A share record.
QConfScreenSharer Sharer(const std::string& account, uint32_t stream_id);

// A raw desktop frame of `width` x `height` in one colour (blue, green,
// red), with buffer id `id`.
std::unique_ptr<ss::DesktopFrame> SolidFrame(int width,
                                             int height,
                                             uint8_t blue,
                                             uint8_t green,
                                             uint8_t red,
                                             uint32_t id);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_SCREENSHARE_TESTS_SUPPORT_SCREEN_SHARE_PROBE_H_
