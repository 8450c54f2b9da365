/*
 * Records what a screen-share module does during a test and wakes the test thread after most
 * recorded events. Module callbacks and provider calls change counters or lists under the
 * recorder's own lock, leave that lock, and then broadcast on one process-wide signal. The test
 * thread sits in WaitFor, whose condition reads those records back through accessors that return
 * copies. The probe's overrides run the real module code first and record afterwards, so a visible
 * record means that the module has already handled the event.
 */
#include "meeting/conference/client/screenshare/tests/support/screen_share_probe.h"

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/ref_counted_memory.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "core/aio/packet_buffer.h"

namespace conf {

// ---- ProbeSignal ----

ProbeSignal& ProbeSignal::Get() {
  // Never deleted, so a thread that still signals while the process exits finds the object alive.
  static ProbeSignal* signal = new ProbeSignal();
  return *signal;
}

void ProbeSignal::Notify() {
  base::AutoLock hold(lock_);
  changed_.Broadcast();
}

// Evaluates `done` without holding lock_, so the condition may call accessors that take a
// recorder's lock. A broadcast that falls between the check and the wait is not remembered; the 20
// ms bound has the condition checked again anyway. Once the time is up, `done` gets one last
// check, because the tasks just run may have fulfilled it.
bool ProbeSignal::WaitFor(const std::function<bool()>& done,
                          base::TimeDelta timeout) {
  const base::TimeTicks end = base::TimeTicks::Now() + timeout;
  while (!done()) {
    base::RunLoop().RunUntilIdle();
    const base::TimeTicks now = base::TimeTicks::Now();
    if (now >= end)
      return done();
    base::AutoLock hold(lock_);
    // Woken by the next event; the bound only lets the calling thread's
    // own tasks run in between.
    changed_.TimedWait(
        std::min(end - now, base::TimeDelta::FromMilliseconds(20)));
  }
  return true;
}

// ---- FakeProvider ----

FakeProvider::FakeProvider(vv::DesktopCaptureInterface* device)
    : device_(device) {}

FakeProvider::~FakeProvider() = default;

// Returns a snapshot: later calls to the provider do not change it, so a test has to fetch it anew
// inside a WaitFor condition.
FakeProvider::Calls FakeProvider::calls() {
  base::AutoLock hold(lock_);
  return calls_;
}

ss::ProviderInterface::Client* FakeProvider::client() {
  base::AutoLock hold(lock_);
  return client_;
}

void FakeProvider::AddObserver(Observer*) {}
void FakeProvider::RemoveObserver(Observer*) {}

bool FakeProvider::SelectSource(int) {
  return true;
}

int FakeProvider::SetExcludedWindow(int) {
  return 0;
}

// Sends no signal, so a test waiting for a new mode sees it at the next bounded recheck in
// WaitFor. SetQuality works the same way.
void FakeProvider::SetVideoMode(int mode) {
  base::AutoLock hold(lock_);
  calls_.video_mode = mode;
}

void FakeProvider::SetQuality(int quality) {
  base::AutoLock hold(lock_);
  calls_.quality = quality;
}

bool FakeProvider::SetClient(Client* client, bool) {
  {
    base::AutoLock hold(lock_);
    // Only a change between started and stopped is accepted. With a client set, a second start
    // returns false and keeps the first client; a stop without a client also returns false.
    // Neither is counted or signalled.
    if ((client_ != nullptr) == (client != nullptr))
      return false;
    client_ = client;
    if (client)
      ++calls_.started;
    else
      ++calls_.stopped;
  }
  ProbeSignal::Get().Notify();
  return true;
}

void FakeProvider::RequestFrame(bool key_frame) {
  {
    base::AutoLock hold(lock_);
    // The two counters are separate: a key frame request raises key_requests and leaves requests
    // alone, which OnHandlerTimer of the probe depends on.
    ++(key_frame ? calls_.key_requests : calls_.requests);
  }
  ProbeSignal::Get().Notify();
}

bool FakeProvider::IsStarted() {
  base::AutoLock hold(lock_);
  return client_ != nullptr;
}

bool FakeProvider::IsWindowCapture() {
  return device_ && device_->IsWindowCapture();
}

int FakeProvider::GetVideoMode() {
  base::AutoLock hold(lock_);
  return calls_.video_mode;
}

int FakeProvider::GetQuality() {
  base::AutoLock hold(lock_);
  return calls_.quality;
}

vv::DesktopCaptureInterface* FakeProvider::GetCapturer() {
  return device_;
}

vv::DesktopCaptureInterface* FakeProvider::SetCapturer(
    vv::DesktopCaptureInterface* device) {
  // After the swap the parameter holds the previous device, which goes back to the caller.
  std::swap(device, device_);
  return device;
}

int FakeProvider::InjectInputEvent(const uint8_t* record, int size) {
  {
    base::AutoLock hold(lock_);
    // Copies the record by its length, so zero bytes inside it are kept and the caller's buffer
    // need not outlive the call.
    calls_.injected.emplace_back(reinterpret_cast<const char*>(record),
                                 static_cast<size_t>(size));
  }
  ProbeSignal::Get().Notify();
  return 0;
}

void FakeProvider::ReleaseRemoteInput() {
  {
    base::AutoLock hold(lock_);
    calls_.releases += 1;
  }
  ProbeSignal::Get().Notify();
}

// The log is bound as a plain pointer and must outlive the factory and its copies. The pointers in
// `made` do not own: each is valid only as long as the holder of the returned provider keeps it.
ScreenShareModuleImpl::ProviderFactory FakeProviderFactory(ProviderLog* log) {
  return base::BindRepeating(
      [](ProviderLog* log, vv::DesktopCaptureInterface* device)
          -> std::unique_ptr<ss::ProviderInterface> {
        auto provider = std::make_unique<FakeProvider>(device);
        log->made.push_back(provider.get());
        log->devices.push_back(device);
        return provider;
      },
      log);
}

// ---- PictureWindow ----

void PictureWindow::OnDeskFrameDecodedARGBData(
    std::unique_ptr<base::CopyOnWriteBuffer> pixels,
    int width,
    int height) {
  {
    base::AutoLock hold(lock_);
    ++pictures_;
    width_ = width;
    height_ = height;
    pixels_.assign(pixels->cdata(), pixels->cdata() + pixels->size());
  }
  ProbeSignal::Get().Notify();
}

void PictureWindow::OnDeskFrameDecodedVideoFrame(
    std::unique_ptr<vv::VideoFrame>) {}

int PictureWindow::pictures() {
  base::AutoLock hold(lock_);
  return pictures_;
}

std::vector<uint8_t> PictureWindow::PixelAt(int x, int y) {
  base::AutoLock hold(lock_);
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return {};
  // Rows are stored top to bottom without padding, four bytes a pixel. At width 10, pixel (3, 2)
  // starts at (2 * 10 + 3) * 4 = 92 and takes bytes 92 to 95. Before the first picture the size is
  // 0 x 0, so the check above turns every position away.
  const size_t at = (static_cast<size_t>(y) * width_ + x) * 4;
  return std::vector<uint8_t>(pixels_.begin() + at, pixels_.begin() + at + 4);
}

PictureWindow::Picture PictureWindow::LastPicture() {
  base::AutoLock hold(lock_);
  // Size and pixels are copied under one lock, so they belong to the same picture.
  return {width_, height_, pixels_};
}

// ---- ScreenShareProbe ----

bool ScreenShareProbe::connected() {
  base::AutoLock hold(probe_lock_);
  return connected_now_;
}

int ScreenShareProbe::auth_count() {
  base::AutoLock hold(probe_lock_);
  return auths_;
}

int ScreenShareProbe::ticks() {
  base::AutoLock hold(probe_lock_);
  return ticks_;
}

std::vector<int32_t> ScreenShareProbe::backlogs() {
  base::AutoLock hold(probe_lock_);
  return backlogs_;
}

std::vector<uint16_t> ScreenShareProbe::received_ids() {
  base::AutoLock hold(probe_lock_);
  return received_;
}

std::string ScreenShareProbe::timeline() {
  base::AutoLock hold(probe_lock_);
  return timeline_;
}

void ScreenShareProbe::Mark(char event) {
  {
    base::AutoLock hold(probe_lock_);
    timeline_ += event;
  }
  ProbeSignal::Get().Notify();
}

// The marking task holds a bare pointer to the probe, which must therefore still exist when that
// task runs.
void ScreenShareProbe::OnDesktopFrameEncoded(
    std::unique_ptr<ss::DesktopFrame> frame,
    bool full) {
  ScreenShareModuleImpl::OnDesktopFrameEncoded(std::move(frame), full);
  // Runs right after the send task on the network thread.
  PostTaskToAioThread(
      base::BindOnce(&ScreenShareProbe::Mark, base::Unretained(this), 'S'));
}

void ScreenShareProbe::OnChannelClosed(int32_t index) {
  ScreenShareModuleImpl::OnChannelClosed(index);
  {
    base::AutoLock hold(probe_lock_);
    connected_now_ = false;
  }
  ProbeSignal::Get().Notify();
}

void ScreenShareProbe::OnChannelAuthCompleted(int32_t index,
                                              bool reliable_udp) {
  ScreenShareModuleImpl::OnChannelAuthCompleted(index, reliable_udp);
  {
    base::AutoLock hold(probe_lock_);
    connected_now_ = true;
    ++auths_;
  }
  ProbeSignal::Get().Notify();
}

void ScreenShareProbe::OnChannelSendCompleted(int32_t index, int32_t queued) {
  ScreenShareModuleImpl::OnChannelSendCompleted(index, queued);
  // A backlog of exactly kMaxBacklog counts as 'B'. The mark is stored and signalled before the
  // number reaches backlogs_, so a test that wakes on the timeline may not find the matching entry
  // yet.
  Mark(queued <= kMaxBacklog ? 'B' : 'F');
  {
    base::AutoLock hold(probe_lock_);
    backlogs_.push_back(queued);
  }
  ProbeSignal::Get().Notify();
}

void ScreenShareProbe::OnReceiveMessage(int32_t index,
                                        uint16_t id,
                                        const uint8_t* body,
                                        uint32_t length) {
  ScreenShareModuleImpl::OnReceiveMessage(index, id, body, length);
  {
    base::AutoLock hold(probe_lock_);
    received_.push_back(id);
  }
  ProbeSignal::Get().Notify();
}

void ScreenShareProbe::OnHandlerTimer(const base::TimeDelta& interval,
                                      uint32_t tick_count) {
  // The cast holds only if the module was built with a factory that makes FakeProvider, such as
  // FakeProviderFactory.
  auto* provider = static_cast<FakeProvider*>(provider_for_testing());
  const int before = provider->calls().requests;
  ScreenShareModuleImpl::OnHandlerTimer(interval, tick_count);
  // Compares the count from before and after the module's tick: 4 then 5 gives an 'R', 4 then 4
  // nothing. A tick that asks only for a key frame leaves no mark. ticks_ rises after the mark, so
  // whoever sees the new tick also finds its 'R'.
  if (provider->calls().requests > before)
    Mark('R');
  {
    base::AutoLock hold(probe_lock_);
    ++ticks_;
  }
  ProbeSignal::Get().Notify();
}

// ---- LocalSharedData ----

LocalSharedData::LocalSharedData(const std::string& account,
                                 const std::string& controller)
    : task_runner_(base::ThreadTaskRunnerHandle::Get()) {
  // Needs a task runner on the constructing thread, since the handle is read there once and kept.
  QConfAttendee own;
  own.Mutable()->mutable_base()->set_account(account);
  own.Mutable()->set_remote_desktop_controller(controller);
  SetOwnAttendee(own);
  QConfAttribute attribute;
  attribute.Mutable()->set_conf_id(1);
  SetAttribute(attribute);
}

LocalSharedData::~LocalSharedData() = default;

scoped_refptr<base::SingleThreadTaskRunner> LocalSharedData::GetTaskRunner() {
  return task_runner_;
}

std::vector<std::string> LocalSharedData::ResolveHost(const std::string& host) {
  // Hands the name back as its own single result, with no lookup.
  return {host};
}

std::vector<uint8_t> WrittenBytes(
    const std::function<void(base::ByteStream&)>& write) {
  scoped_refptr<aio::PacketBuffer> packet =
      aio::AdoptPacketBuffer(aio::CreatePacketBuffer(4096));
  base::ByteStream* stream = packet->GetStream();
  write(*stream);
  // Copies up to the write position, so unused capacity is left out and the result outlives the
  // packet. A `write` that writes nothing gives an empty vector.
  return std::vector<uint8_t>(stream->buffer(),
                              stream->buffer() + stream->position());
}

QConfScreenSharer Sharer(const std::string& account, uint32_t stream_id) {
  QConfScreenSharer sharer;
  sharer.Mutable()->set_account(account);
  sharer.Mutable()->set_stream_id(stream_id);
  return sharer;
}

// ---- frames ----

std::unique_ptr<ss::DesktopFrame> SolidFrame(int width,
                                             int height,
                                             uint8_t blue,
                                             uint8_t green,
                                             uint8_t red,
                                             uint32_t id) {
  // Any type other than the placeholder and JPEG carries raw pixels.
  constexpr int kRawType = 1;
  auto frame = std::make_unique<ss::DesktopFrame>(
      ss::DesktopSize(width, height), ss::DesktopSize(32, 32), kRawType,
      ss::DesktopFrame::kPixelOrderBgra);
  // Four bytes a pixel, widened before multiplying: 3 x 2 gives 24 bytes, filled in six steps of
  // the loop with alpha fully opaque.
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = blue;
    pixels[i + 1] = green;
    pixels[i + 2] = red;
    pixels[i + 3] = 0xff;
  }
  const ss::DesktopRect rect = ss::DesktopRect::MakeXYWH(0, 0, width, height);
  // TakeVector swaps the contents out, so `pixels` is empty from here on. One tile covers the
  // whole frame.
  auto buffer = base::MakeRefCounted<ss::DesktopFrameBuffer>(
      id, rect, base::RefCountedBytes::TakeVector(&pixels));
  frame->AddRect(std::make_unique<ss::DesktopFrameTile>(rect, buffer));
  return frame;
}

}  // namespace conf
