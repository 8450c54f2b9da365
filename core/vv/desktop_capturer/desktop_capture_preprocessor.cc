#include "core/vv/desktop_capturer/desktop_capture_preprocessor.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/thread_task_runner_handle.h"

namespace vv {

namespace {

constexpr int kPreprocessorListCapacity = 128;

// Which process owns each window, from the _NET_WM_PID its client set.
class PreprocessorWindowOwners {
 public:
  PreprocessorWindowOwners() : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_))
      return;
    static constexpr char kPidAtom[] = "_NET_WM_PID";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 1, sizeof(kPidAtom) - 1, kPidAtom),
        nullptr);
    if (reply) {
      pid_atom_ = reply->atom;
      free(reply);
    }
  }
  ~PreprocessorWindowOwners() { xcb_disconnect(connection_); }
  PreprocessorWindowOwners(const PreprocessorWindowOwners&) = delete;
  PreprocessorWindowOwners& operator=(const PreprocessorWindowOwners&) = delete;

  // 0 when the window names no owner.
  pid_t OwnerOf(int32_t window) {
    if (pid_atom_ == XCB_ATOM_NONE)
      return 0;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, static_cast<xcb_window_t>(window),
                         pid_atom_, XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    if (!reply)
      return 0;
    pid_t pid = 0;
    if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
      uint32_t value = 0;
      std::memcpy(&value, xcb_get_property_value(reply), sizeof(value));
      pid = static_cast<pid_t>(value);
    }
    free(reply);
    return pid;
  }

 private:
  xcb_connection_t* const connection_;
  xcb_atom_t pid_atom_ = XCB_ATOM_NONE;
};

jrtc::DesktopCapturer* PreprocessorCapturerOf(int kind) {
  const jrtc::DesktopCaptureOptions no_flags{{0, 0, 0, 0, 0, 0, 0}};
  return kind == DesktopCapturePreprocessor::kWindowKind
             ? jrtc::DesktopCapturer::CreateWindowCapturer(no_flags)
             : jrtc::DesktopCapturer::CreateScreenCapturer(no_flags);
}

}  // namespace

std::unique_ptr<DesktopCapturePreprocessorInterface>
CreateDesktopCapturePreprocessor(
    int kind,
    DesktopCapturePreprocessorInterface::Callback* callback,
    float rate) {
  return std::make_unique<DesktopCapturePreprocessor>(kind, callback, rate);
}

DesktopCapturePreprocessor::Source::~Source() {
  if (capturer)
    jrtc::DesktopCapturer::Delete(capturer);
  callback.reset();
}

void DesktopCapturePreprocessor::DesktopCaptureCallbackImpl::
    OnCaptureDesktopFrameResult(int result, jrtc::DesktopFrame* frame) {
  preprocessor_->OnCaptureDesktopFrameResult(id_, kind_, result == 0, frame);
}

// static
base::TimeDelta DesktopCapturePreprocessor::IntervalOf(float rate) {
  if (!(rate > 0.0f))
    return base::TimeDelta::FromSeconds(1);
  const float us = 1000000.0f / rate;
  return base::TimeDelta::FromMicroseconds(
      static_cast<int64_t>(std::min(us, 3600e6f)));
}

DesktopCapturePreprocessor::DesktopCapturePreprocessor(int kind,
                                                       Callback* callback,
                                                       float rate)
    : callback_(callback),
      owner_task_runner_(base::ThreadTaskRunnerHandle::Get()),
      thread_(std::make_unique<base::Thread>("Preprocessor")) {
  CreateSources(kind == kWindowKind ? kWindowKind : kScreenKind);
  if (sources_.empty())
    return;
  thread_->Start();
  thread_->task_runner()->PostTask(
      base::Location("DesktopCapturePreprocessor", __FILE__, __LINE__),
      base::BindOnce(&DesktopCapturePreprocessor::Start, base::Unretained(this),
                     weak_factory_.GetWeakPtr(), rate));
}

DesktopCapturePreprocessor::~DesktopCapturePreprocessor() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(owner_sequence_checker_);
  if (thread_->IsRunning()) {
    thread_->task_runner()->PostTask(
        base::Location("~DesktopCapturePreprocessor", __FILE__, __LINE__),
        base::BindOnce(&DesktopCapturePreprocessor::StopTimer,
                       base::Unretained(this)));
    thread_->Stop();
  }
  weak_factory_.InvalidateWeakPtrs();
  sources_.clear();
  timer_.reset();
}

void DesktopCapturePreprocessor::CreateSources(int kind) {
  jrtc::DesktopCapturer* listing = PreprocessorCapturerOf(kind);
  if (!listing)
    return;
  auto entries =
      std::make_unique<jrtc::DesktopSourceEntry[]>(kPreprocessorListCapacity);
  const int count =
      std::min(listing->GetSourceList(entries.get(), kPreprocessorListCapacity),
               kPreprocessorListCapacity);
  jrtc::DesktopCapturer::Delete(listing);

  auto list = std::make_unique<std::vector<SourceInfo>>();
  std::unique_ptr<PreprocessorWindowOwners> owners;
  if (kind == kWindowKind)
    owners = std::make_unique<PreprocessorWindowOwners>();
  for (int i = 0; i < count; ++i) {
    const jrtc::DesktopSourceEntry& entry = entries[i];
    // The program never offers its own windows.
    if (owners && owners->OwnerOf(entry.id) == getpid())
      continue;
    jrtc::DesktopCapturer* capturer = PreprocessorCapturerOf(kind);
    if (!capturer)
      continue;
    if (!capturer->SelectSource(entry.id)) {
      jrtc::DesktopCapturer::Delete(capturer);
      continue;
    }
    auto source = std::make_unique<Source>();
    source->kind = kind;
    source->id = entry.id;
    source->title =
        std::string(entry.title, strnlen(entry.title, sizeof(entry.title)));
    source->capturer = capturer;
    source->callback =
        std::make_unique<DesktopCaptureCallbackImpl>(this, entry.id, kind);
    list->push_back(SourceInfo{kind, entry.id, source->title});
    sources_.push_back(std::move(source));
  }
  owner_task_runner_->PostTask(
      base::Location("CreateSources", __FILE__, __LINE__),
      base::BindOnce(
          [](base::WeakPtr<DesktopCapturePreprocessor> self,
             std::unique_ptr<std::vector<SourceInfo>> list) {
            if (self)
              self->callback_->OnSourcesCreated(list.get());
          },
          weak_factory_.GetWeakPtr(), std::move(list)));
}

void DesktopCapturePreprocessor::Start(
    base::WeakPtr<DesktopCapturePreprocessor> weak_this,
    float rate) {
  weak_this_ = std::move(weak_this);
  timer_ = std::make_unique<base::RepeatingTimer>();
  timer_->Start(base::Location("Start", __FILE__, __LINE__), IntervalOf(rate),
                base::BindRepeating(&DesktopCapturePreprocessor::Tick,
                                    base::Unretained(this)));
  for (const std::unique_ptr<Source>& source : sources_)
    source->capturer->Start(source->callback.get());
  Tick();
}

void DesktopCapturePreprocessor::StopTimer() {
  timer_.reset();
}

void DesktopCapturePreprocessor::Tick() {
  std::vector<jrtc::DesktopCapturer*> capturers;
  for (const std::unique_ptr<Source>& source : sources_)
    capturers.push_back(source->capturer);
  for (jrtc::DesktopCapturer* capturer : capturers)
    capturer->CaptureFrame();
}

void DesktopCapturePreprocessor::OnCaptureDesktopFrameResult(
    int id,
    int kind,
    bool success,
    jrtc::DesktopFrame* frame) {
  if (!success || !frame) {
    std::vector<std::unique_ptr<Source>> lost;
    for (auto it = sources_.begin(); it != sources_.end();) {
      if ((*it)->id == id) {
        lost.push_back(std::move(*it));
        it = sources_.erase(it);
      } else {
        ++it;
      }
    }
    if (lost.empty())
      return;
    // The capturer that is reporting goes only after its capture call has
    // returned.
    thread_->task_runner()->PostTask(
        FROM_HERE, base::BindOnce([](std::vector<std::unique_ptr<Source>>) {},
                                  std::move(lost)));
    // Nothing is left to picture: no more ticks.
    if (sources_.empty() && timer_)
      timer_->Stop();
    owner_task_runner_->PostTask(
        base::Location("OnCaptureDesktopFrameResult", __FILE__, __LINE__),
        base::BindOnce(
            [](base::WeakPtr<DesktopCapturePreprocessor> self, int id,
               int kind) {
              if (self)
                self->callback_->OnSourceLost(id, kind);
            },
            weak_this_, id, kind));
    return;
  }
  std::shared_ptr<base::ImageBuffer> image = base::ImageBuffer::CreateFromRows(
      frame->data(), frame->width(), frame->height(), frame->stride());
  owner_task_runner_->PostTask(
      base::Location("OnCaptureDesktopFrameResult", __FILE__, __LINE__),
      base::BindOnce(
          [](base::WeakPtr<DesktopCapturePreprocessor> self, int id, int kind,
             std::shared_ptr<base::ImageBuffer> image) {
            if (self)
              self->callback_->OnSourceFrame(id, kind, std::move(image));
          },
          weak_this_, id, kind, std::move(image)));
}

}  // namespace vv
