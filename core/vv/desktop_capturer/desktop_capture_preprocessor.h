// Feeds the screen-share source picker: one library capturer per screen
// (or per application window of other processes), the list of sources
// once, then a fresh full-size picture of every source at a low fixed rate
// until destruction. A source whose capture fails is dropped and reported.
//
// Threads: construction, destruction and every callback call run on the
// constructing thread (it must run a task loop); capture, the timer and
// the picture copies on the thread "Preprocessor", which runs only when at
// least one source was found. No locks: |sources_| belongs to the
// preprocessor thread while it runs.
#ifndef CORE_VV_DESKTOP_CAPTURER_DESKTOP_CAPTURE_PREPROCESSOR_H_
#define CORE_VV_DESKTOP_CAPTURER_DESKTOP_CAPTURE_PREPROCESSOR_H_

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/single_thread_task_runner.h"
#include "base/thread.h"
#include "base/timer.h"
#include "base/weak_ptr.h"
#include "core/jbase/image_buffer.h"
#include "core/jrtc/desktop/desktop_capturer.h"

namespace vv {

class DesktopCapturePreprocessorInterface {
 public:
  struct SourceInfo {
    int32_t kind = 0;  // 0 screen, 1 window
    int32_t id = 0;
    std::string title;
  };
  class Callback {
   public:
    // Once, soon after construction; |sources| is valid during the call.
    virtual void OnSourcesCreated(const std::vector<SourceInfo>* sources) = 0;
    // The capture of that source failed; it will not appear again.
    virtual void OnSourceLost(int id, int kind) = 0;
    // A new full-size picture, rows of width x 4 bytes.
    virtual void OnSourceFrame(int id,
                               int kind,
                               std::shared_ptr<base::ImageBuffer> image) = 0;
    virtual ~Callback() = default;
  };

  virtual ~DesktopCapturePreprocessorInterface() = default;
};

// |kind| 1 lists application windows, anything else screens; |rate| is
// pictures per second per source. |callback| must outlive the result.
std::unique_ptr<DesktopCapturePreprocessorInterface>
CreateDesktopCapturePreprocessor(
    int kind,
    DesktopCapturePreprocessorInterface::Callback* callback,
    float rate);

class DesktopCapturePreprocessor : public DesktopCapturePreprocessorInterface {
 public:
  static constexpr int kWindowKind = 1;
  static constexpr int kScreenKind = 0;

  DesktopCapturePreprocessor(int kind, Callback* callback, float rate);
  DesktopCapturePreprocessor(const DesktopCapturePreprocessor&) = delete;
  DesktopCapturePreprocessor& operator=(const DesktopCapturePreprocessor&) =
      delete;
  ~DesktopCapturePreprocessor() override;

  // The picture interval of a rate; a rate of 0 or below is taken as one
  // picture a second.
  static base::TimeDelta IntervalOf(float rate);

 private:
  class DesktopCaptureCallbackImpl : public jrtc::DesktopCapturer::Callback {
   public:
    DesktopCaptureCallbackImpl(DesktopCapturePreprocessor* preprocessor,
                               int id,
                               int kind)
        : preprocessor_(preprocessor), id_(id), kind_(kind) {}
    void OnCaptureDesktopFrameResult(int result,
                                     jrtc::DesktopFrame* frame) override;
    void OnCaptureVideoFrameResult(int /*result*/,
                                   const jrtc::VideoFrame& /*frame*/) override {
    }

   private:
    DesktopCapturePreprocessor* const preprocessor_;
    const int id_;
    const int kind_;
  };

  struct Source {
    Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    ~Source();

    int32_t kind = 0;
    int32_t id = 0;
    std::string title;
    jrtc::DesktopCapturer* capturer = nullptr;
    std::unique_ptr<DesktopCaptureCallbackImpl> callback;
  };

  void CreateSources(int kind);
  void Start(base::WeakPtr<DesktopCapturePreprocessor> weak_this, float rate);
  void Tick();
  void OnCaptureDesktopFrameResult(int id,
                                   int kind,
                                   bool success,
                                   jrtc::DesktopFrame* frame);
  void StopTimer();

  Callback* const callback_;
  const scoped_refptr<base::SingleThreadTaskRunner> owner_task_runner_;
  std::unique_ptr<base::Thread> thread_;
  std::unique_ptr<base::RepeatingTimer> timer_;
  std::list<std::unique_ptr<Source>> sources_;
  base::WeakPtr<DesktopCapturePreprocessor> weak_this_;
  SEQUENCE_CHECKER(owner_sequence_checker_);
  base::WeakPtrFactory<DesktopCapturePreprocessor> weak_factory_{this};
};

}  // namespace vv

#endif  // CORE_VV_DESKTOP_CAPTURER_DESKTOP_CAPTURE_PREPROCESSOR_H_
