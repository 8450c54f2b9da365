// Composes the pictures of several video sources into one I420 picture of
// a fixed size at a fixed rate and hands each composed frame to one
// receiver. Every source owns a views::Widget; the mixer's root widget of
// the output size lays them out as cells.
//
// Threads: every interface operation and the observers run on the thread
// that made the mixer; composition and OnMixedVideo run on the video-mixer
// pool thread; sources deliver frames on their own threads. |lock_| orders
// composition against changes of sources, layout, scale mode, background
// and root widget; |frame_lock_| only guards each source's newest frame and
// is taken inside |lock_|, never the other way round.
#ifndef CORE_VV_VIDEO_VIDEO_MIXER_H_
#define CORE_VV_VIDEO_VIDEO_MIXER_H_

#include <memory>
#include <optional>
#include <vector>

#include "base/file_path.h"
#include "base/lock.h"
#include "base/observer_list.h"
#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/single_thread_task_runner.h"
#include "base/time.h"
#include "base/weak_ptr.h"
#include "core/jviews/widget/widget.h"
#include "core/jviews/widget/widget_observer.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"
#include "core/vv/video/video_sink_interface.h"
#include "core/vv/video/video_size.h"
#include "core/vv/video/video_source_interface.h"
#include "gfx/rect.h"

namespace base {
class FakeWorker;
}  // namespace base

namespace vv {

class VideoMixerInterface {
 public:
  class Observer {
   public:
    // Once per mixer, for whichever source delivered first.
    virtual void OnFirstFrameVideoDataArrived() = 0;

   protected:
    ~Observer() = default;
  };
  class MixedCallback {
   public:
    // |frame| is lent for the call; |time| is taken just after composing.
    virtual void OnMixedVideo(const VideoFrame& frame,
                              const base::TimeTicks& time) = 0;

   protected:
    ~MixedCallback() = default;
  };

  // How a picture is fitted into its cell.
  static constexpr int kScaleCrop = 0;
  static constexpr int kScaleFit = 1;
  static constexpr int kScaleStretch = 2;

  virtual ~VideoMixerInterface() = default;
  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;
  virtual void SetLayoutType(int layout_type) = 0;
  virtual void SetScaleMode(int scale_mode) = 0;
  // A PNG picture drawn where no source is; an unreadable file changes
  // nothing.
  virtual void SetBackgroundImage(const base::FilePath& path) = 0;
  virtual void AddSource(VideoSourceInterface* source) = 0;
  // |index| 0 ... GetSourceCount(); a mixed source is moved instead.
  virtual void AddSource(VideoSourceInterface* source, int index) = 0;
  // A negative |index| is the last position; one at or past the count
  // changes nothing.
  virtual void MoveSource(VideoSourceInterface* source, int index) = 0;
  virtual void RemoveSource(VideoSourceInterface* source) = 0;
  virtual int GetSourceCount() = 0;
  virtual bool HasSources() = 0;
  virtual VideoSourceInterface* GetSource(int index) = 0;
  virtual bool ContainsSource(VideoSourceInterface* source) = 0;
  virtual int GetSourceIndex(VideoSourceInterface* source) = 0;
  virtual bool Start(const VideoSize& size,
                     float frame_rate,
                     MixedCallback* callback) = 0;
  virtual bool Stop() = 0;
};

std::unique_ptr<VideoMixerInterface> CreateVideoMixer();

class VideoMixer : public VideoMixerInterface, public views::WidgetObserver {
 public:
  VideoMixer();
  VideoMixer(const VideoMixer&) = delete;
  VideoMixer& operator=(const VideoMixer&) = delete;
  ~VideoMixer() override;

  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;
  void SetLayoutType(int layout_type) override;
  void SetScaleMode(int scale_mode) override;
  void SetBackgroundImage(const base::FilePath& path) override;
  void AddSource(VideoSourceInterface* source) override;
  void AddSource(VideoSourceInterface* source, int index) override;
  void MoveSource(VideoSourceInterface* source, int index) override;
  void RemoveSource(VideoSourceInterface* source) override;
  int GetSourceCount() override;
  bool HasSources() override;
  VideoSourceInterface* GetSource(int index) override;
  bool ContainsSource(VideoSourceInterface* source) override;
  int GetSourceIndex(VideoSourceInterface* source) override;
  bool Start(const VideoSize& size,
             float frame_rate,
             MixedCallback* callback) override;
  bool Stop() override;

  // views::WidgetObserver, with |lock_| held (layouts run only in Relayout).
  void OnWidgetLayout(views::Widget* widget) override;

  // The interval of a frame rate, as the worker's timer uses it.
  static base::TimeDelta TickIntervalOf(float frame_rate);

  // Composes one picture into |output| as a tick would.
  void MixForTesting(I420Buffer* output);

 private:
  class SourceWrapper : public VideoSinkInterface, public views::Widget {
   public:
    SourceWrapper(VideoMixer* mixer, VideoSourceInterface* source);
    ~SourceWrapper() override;

    VideoSourceInterface* source() const { return source_; }
    std::optional<VideoFrame> GetLastFrame();
    void DropLastFrame();

    // VideoSinkInterface, on the source's thread.
    void OnFrame(const VideoFrame& frame) override;
    void OnDiscardedFrame() override {}

   private:
    bool first_frame_seen_ = false;
    VideoMixer* const mixer_;
    VideoSourceInterface* const source_;
    std::optional<VideoFrame> last_frame_;  // guarded by mixer_->frame_lock_
  };

  // Ticks on the video-mixer pool thread between Start and Stop.
  class Worker {
   public:
    Worker(VideoMixer* mixer,
           const VideoSize& size,
           float frame_rate,
           MixedCallback* callback);
    ~Worker();

   private:
    void OnTick();

    VideoMixer* const mixer_;
    const int width_;
    const int height_;
    MixedCallback* const callback_;
    bool registered_ = false;
    std::unique_ptr<base::FakeWorker> timer_;
  };

  struct Cell {
    SourceWrapper* wrapper;
    gfx::Rect rect;
  };

  void Mix(I420Buffer* output);
  void DrawBackground(I420Buffer* output, const gfx::Rect& rect);
  void DrawPicture(const I420Buffer& picture,
                   const gfx::Rect& cell,
                   int scale_mode,
                   I420Buffer* output);
  void Relayout();
  void DropLastFrames();
  int IndexOf(VideoSourceInterface* source) const;
  void OnFirstFrameVideoDataArrived();
  void NotifyFirstFrame();

  int scale_mode_ = kScaleStretch;
  int layout_type_ = 0;
  const scoped_refptr<base::SingleThreadTaskRunner> owner_task_runner_;
  bool first_frame_notified_ = false;
  std::unique_ptr<views::Widget> root_;
  scoped_refptr<I420Buffer> background_;
  std::unique_ptr<Worker> worker_;
  std::vector<std::unique_ptr<SourceWrapper>> sources_;
  std::vector<Cell> cells_;
  base::ObserverList<Observer> observers_;
  base::Lock lock_;
  base::Lock frame_lock_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<VideoMixer> weak_factory_{this};
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIDEO_MIXER_H_
