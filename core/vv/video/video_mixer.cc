/*
 * Composes the newest picture of each source into one I420 frame per timer tick. Sources push
 * frames into their SourceWrapper, which keeps just the latest; between Start and Stop a Worker
 * ticks on a pool thread, calls Mix and hands the result to the callback. With several sources Mix
 * draws into cells_, which Relayout and OnWidgetLayout rebuild from the root widget when sources
 * or layout type change. The owner's thread changes sources_ with lock_ held and so may read it
 * without, while Mix holds lock_ for the whole composition.
 */
#include "core/vv/video/video_mixer.h"

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/thread_task_runner_handle.h"
#include "core/jbase/fake_worker.h"
#include "core/vv/video/i420_compose.h"
#include "core/vv/video/image_files.h"
#include "core/vv/vv_thread_pool.h"

namespace vv {

std::unique_ptr<VideoMixerInterface> CreateVideoMixer() {
  return std::make_unique<VideoMixer>();
}

// static
base::TimeDelta VideoMixer::TickIntervalOf(float frame_rate) {
  // 30 gives 33333 microseconds. The fraction is cut off, so a rate of 2000000 gives 0, which
  // Start refuses.
  const float ms = 1000.0f / frame_rate;
  return base::TimeDelta::FromMicroseconds(static_cast<int64_t>(ms * 1000.0f));
}

VideoMixer::SourceWrapper::SourceWrapper(VideoMixer* mixer,
                                         VideoSourceInterface* source)
    : mixer_(mixer), source_(source) {
  set_owned_by_client();
  source_->AddOrUpdateVideoSink(this, VideoSinkWants());
}

VideoMixer::SourceWrapper::~SourceWrapper() {
  // Unregistered first, so that no late OnFrame stores a picture again after it was dropped.
  source_->RemoveVideoSink(this);
  DropLastFrame();
}

std::optional<VideoFrame> VideoMixer::SourceWrapper::GetLastFrame() {
  base::AutoLock hold(mixer_->frame_lock_);
  return last_frame_;
}

void VideoMixer::SourceWrapper::DropLastFrame() {
  base::AutoLock hold(mixer_->frame_lock_);
  last_frame_.reset();
}

// Takes frame_lock_ but never lock_: RemoveSource unregisters the wrapper with lock_ held, and a
// source that waits there for a running delivery would deadlock if that delivery wanted lock_ too.
void VideoMixer::SourceWrapper::OnFrame(const VideoFrame& frame) {
  if (!first_frame_seen_) {
    first_frame_seen_ = true;
    mixer_->OnFirstFrameVideoDataArrived();
  }
  base::AutoLock hold(mixer_->frame_lock_);
  last_frame_ = frame;
}

VideoMixer::Worker::Worker(VideoMixer* mixer,
                           const VideoSize& size,
                           float frame_rate,
                           MixedCallback* callback)
    : mixer_(mixer),
      width_(size.width),
      height_(size.height),
      callback_(callback) {
  ThreadPool* pool = GetVideoMixerThreadPool();
  scoped_refptr<base::SingleThreadTaskRunner> runner =
      pool ? pool->RegisterModule(this) : nullptr;
  if (!runner) {
    LOG(ERROR) << "Video mixer has no pool thread to mix on.";
    return;
  }
  registered_ = true;
  timer_ = std::make_unique<base::FakeWorker>(std::move(runner),
                                              TickIntervalOf(frame_rate));
  timer_->Start(base::BindRepeating(&Worker::OnTick, base::Unretained(this)));
}

VideoMixer::Worker::~Worker() {
  // A running tick finishes first; none follows.
  if (timer_)
    timer_->Stop();
  timer_.reset();
  if (registered_) {
    if (ThreadPool* pool = GetVideoMixerThreadPool())
      pool->DeRegisterModule(this);
  }
}

void VideoMixer::Worker::OnTick() {
  scoped_refptr<I420Buffer> buffer = I420Buffer::Create(width_, height_);
  if (!buffer)
    return;
  // Composed before the frame is made: a library may copy the pixels when
  // it makes a frame.
  mixer_->Mix(buffer.get());
  const VideoFrame frame(
      buffer, kVideoRotation_0,
      base::TimeTicks::Now().since_origin().InMicroseconds());
  if (callback_)
    callback_->OnMixedVideo(frame, base::TimeTicks::Now());
}

VideoMixer::VideoMixer()
    : owner_task_runner_(base::ThreadTaskRunnerHandle::Get()) {}

// The worker goes before lock_ is taken: its destructor waits for a running tick, which needs
// lock_ in Mix. The root loses its observer before the sources go, so teardown cannot run
// OnWidgetLayout.
VideoMixer::~VideoMixer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The owner stops first; a forgotten Stop still ends the ticks before the
  // sources go.
  worker_.reset();
  weak_factory_.InvalidateWeakPtrs();
  base::AutoLock hold(lock_);
  cells_.clear();
  if (root_)
    root_->RemoveObserver(this);
  sources_.clear();
  background_ = nullptr;
  root_.reset();
}

// Null and repeated observers are ignored. One added after the first-frame notice is not told of
// it later.
void VideoMixer::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
}

void VideoMixer::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

void VideoMixer::SetLayoutType(int layout_type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::AutoLock hold(lock_);
  if (layout_type == layout_type_)
    return;
  layout_type_ = layout_type;
  if (root_)
    root_->SetLayoutType(layout_type_);
  Relayout();
}

void VideoMixer::SetScaleMode(int scale_mode) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::AutoLock hold(lock_);
  scale_mode_ = scale_mode;
}

void VideoMixer::SetBackgroundImage(const base::FilePath& path) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (path.empty())
    return;
  // Read before lock_ is taken, so a slow file does not hold up a tick.
  scoped_refptr<I420Buffer> picture = LoadImageAsI420(path);
  if (!picture)
    return;
  base::AutoLock hold(lock_);
  background_ = std::move(picture);
}

void VideoMixer::AddSource(VideoSourceInterface* source) {
  AddSource(source, GetSourceCount());
}

void VideoMixer::AddSource(VideoSourceInterface* source, int index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!source)
    return;
  // A source already mixed follows MoveSource's rules, not the clamp below: with three sources,
  // index 3 leaves it in place and -1 makes it last, whereas a new source goes last at 3 and first
  // at -1.
  if (ContainsSource(source)) {
    MoveSource(source, index);
    return;
  }
  index = std::clamp(index, 0, GetSourceCount());
  auto wrapper = std::make_unique<SourceWrapper>(this, source);
  base::AutoLock hold(lock_);
  sources_.insert(sources_.begin() + index, std::move(wrapper));
  Relayout();
}

void VideoMixer::MoveSource(VideoSourceInterface* source, int index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int count = GetSourceCount();
  if (index < 0)
    index = count - 1;
  if (index >= count)
    return;
  const int from = IndexOf(source);
  if (from < 0 || from == index)
    return;
  base::AutoLock hold(lock_);
  // index is the position after the removal: moving the first of A, B, C to 2 leaves B, C and
  // inserts at the end, giving B, C, A.
  std::unique_ptr<SourceWrapper> wrapper = std::move(sources_[from]);
  sources_.erase(sources_.begin() + from);
  sources_.insert(sources_.begin() + index, std::move(wrapper));
  Relayout();
}

void VideoMixer::RemoveSource(VideoSourceInterface* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int index = IndexOf(source);
  if (index < 0)
    return;
  base::AutoLock hold(lock_);
  std::unique_ptr<SourceWrapper> wrapper = std::move(sources_[index]);
  sources_.erase(sources_.begin() + index);
  // The cells must not keep the wrapper past this point.
  for (Cell& cell : cells_) {
    if (cell.wrapper == wrapper.get())
      cell.wrapper = nullptr;
  }
  wrapper.reset();  // unregisters and leaves the root
  Relayout();
}

int VideoMixer::GetSourceCount() {
  return static_cast<int>(sources_.size());
}

bool VideoMixer::HasSources() {
  return !sources_.empty();
}

VideoSourceInterface* VideoMixer::GetSource(int index) {
  if (index < 0 || index >= GetSourceCount())
    return nullptr;
  return sources_[index]->source();
}

bool VideoMixer::ContainsSource(VideoSourceInterface* source) {
  return IndexOf(source) >= 0;
}

int VideoMixer::GetSourceIndex(VideoSourceInterface* source) {
  return IndexOf(source);
}

int VideoMixer::IndexOf(VideoSourceInterface* source) const {
  for (size_t i = 0; i < sources_.size(); ++i) {
    if (sources_[i]->source() == source)
      return static_cast<int>(i);
  }
  return -1;
}

// False while already running, or for a size or rate that cannot be used. Writing !(frame_rate >
// 0) also catches NaN, which frame_rate <= 0 would let through.
bool VideoMixer::Start(const VideoSize& size,
                       float frame_rate,
                       MixedCallback* callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (worker_)
    return false;
  // A picture needs a size, and the timer a positive period.
  if (size.width <= 0 || size.height <= 0 || !(frame_rate > 0.0f) ||
      TickIntervalOf(frame_rate) <= base::TimeDelta()) {
    return false;
  }
  // The sources' pictures are kept: Stop already let the old ones go, and
  // what arrived since is the newest there is. A recorder starts on the
  // first picture that arrives; dropping it here would make the first
  // ticks black until the next one (a whole second at one picture a
  // second).
  worker_ = std::make_unique<Worker>(this, size, frame_rate, callback);
  return true;
}

bool VideoMixer::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!worker_)
    return false;
  // Done without lock_, as the worker waits for a running tick that needs it. Pictures are dropped
  // only after the last tick, so the next Start does not show ones from before this Stop.
  worker_.reset();
  DropLastFrames();
  return true;
}

void VideoMixer::DropLastFrames() {
  base::AutoLock hold(lock_);
  for (const std::unique_ptr<SourceWrapper>& wrapper : sources_)
    wrapper->DropLastFrame();
}

void VideoMixer::MixForTesting(I420Buffer* output) {
  Mix(output);
}

// With no source, or a single one that has no picture yet, the background is drawn on the whole
// output; among several sources, a source's cell still without a picture stays black.
void VideoMixer::Mix(I420Buffer* output) {
  base::AutoLock hold(lock_);
  const gfx::Rect whole(0, 0, output->Width(), output->Height());
  if (sources_.empty()) {
    I420Buffer::SetBlack(output);
    DrawBackground(output, whole);
    return;
  }
  if (sources_.size() == 1) {
    std::optional<VideoFrame> frame = sources_[0]->GetLastFrame();
    if (!frame || frame->IsNull()) {
      I420Buffer::SetBlack(output);
      DrawBackground(output, whole);
      return;
    }
    // A lone picture of the output's size is copied without widgets or scaling; another size goes
    // on to the cells below, where the scale mode applies.
    if (frame->Width() == output->Width() &&
        frame->Height() == output->Height()) {
      scoped_refptr<I420Buffer> picture = frame->Buffer()->ToI420();
      if (picture)
        CopyI420Into(picture, 0, 0, base::WrapRefCounted(output));
      return;
    }
  }
  // The root is made on the first mix that needs cells and again when the output size changes. The
  // observer is added before Relayout, since cells_ is filled from OnWidgetLayout.
  if (!root_ || root_->width() != output->Width() ||
      root_->height() != output->Height()) {
    if (root_)
      root_->RemoveObserver(this);
    cells_.clear();
    root_ = std::make_unique<views::Widget>();
    root_->AddObserver(this);
    root_->SetBounds(0, 0, output->Width(), output->Height());
    root_->SetLayoutType(layout_type_);
    Relayout();
  }
  I420Buffer::SetBlack(output);
  for (const Cell& cell : cells_) {
    if (cell.rect.width() <= 0 || cell.rect.height() <= 0)
      continue;
    if (!cell.wrapper) {
      DrawBackground(output, cell.rect);
      continue;
    }
    std::optional<VideoFrame> frame = cell.wrapper->GetLastFrame();
    if (!frame || frame->IsNull())
      continue;
    scoped_refptr<I420Buffer> picture = frame->Buffer()->ToI420();
    if (picture)
      DrawPicture(*picture, cell.rect, scale_mode_, output);
  }
}

void VideoMixer::DrawPicture(const I420Buffer& picture,
                             const gfx::Rect& cell,
                             int scale_mode,
                             I420Buffer* output) {
  const int pw = picture.Width();
  const int ph = picture.Height();
  const int x = cell.x(), y = cell.y(), w = cell.width(), h = cell.height();
  if (pw <= 0 || ph <= 0 || w <= 0 || h <= 0)
    return;
  const I420Planes source = PlanesOf(picture);
  const MutableI420Planes destination = MutablePlanesOf(output);
  if (pw == w && ph == h) {
    CopyI420Into(base::WrapRefCounted(const_cast<I420Buffer*>(&picture)), x, y,
                 base::WrapRefCounted(output));
    return;
  }
  if (scale_mode == kScaleStretch) {
    // I420 stores one chroma sample per 2 x 2 pixels, so the target corner is rounded down to
    // even: 101 becomes 100.
    ScaleI420Into(source, 0, 0, pw, ph, destination, x & ~1, y & ~1, w, h);
    return;
  }
  // Products in 64 bits: a large cell times a large picture overflows int.
  if (scale_mode == kScaleCrop) {
    // Largest centred part of the picture with the cell's shape. For 1920 x 1080 in a 640 x 640
    // cell, cw = min(1920, 1080) = 1080 and ch = min(1080, 1920) = 1080, cut from x = 420.
    const int cw = static_cast<int>(std::min<int64_t>(pw, int64_t{w} * ph / h));
    const int ch = static_cast<int>(std::min<int64_t>(ph, int64_t{h} * pw / w));
    if (cw <= 0 || ch <= 0)
      return;
    ScaleI420Into(source, (pw - cw) / 2, (ph - ch) / 2, cw, ch, destination,
                  x & ~1, y & ~1, w, h);
    return;
  }
  // Any other mode fits the whole picture in. For 1920 x 1080 in 640 x 640, fw = min(640, 1137) =
  // 640 and fh = min(640, 360) = 360, placed 140 rows down. A very flat picture can come to 0 rows
  // and is not drawn.
  const int fw = static_cast<int>(std::min<int64_t>(w, int64_t{pw} * h / ph));
  const int fh = static_cast<int>(std::min<int64_t>(h, int64_t{ph} * w / pw));
  if (fw <= 0 || fh <= 0)
    return;
  ScaleI420Into(source, 0, 0, pw, ph, destination, (x + (w - fw) / 2) & ~1,
                (y + (h - fh) / 2) & ~1, fw, fh);
}

void VideoMixer::DrawBackground(I420Buffer* output, const gfx::Rect& rect) {
  if (!background_)
    return;
  const int bw = background_->Width();
  const int bh = background_->Height();
  // A smaller background is centred at its own size: 200 x 100 in a 400 x 300 cell starts 100 in
  // and 100 down. For a larger one Intersect cuts the target to the cell and the whole picture is
  // scaled into it, so 800 x 600 shrinks to 400 x 300.
  const int left = (rect.x() + std::max(0, (rect.width() - bw) / 2)) & ~1;
  const int top = rect.y() + std::max(0, (rect.height() - bh) / 2);
  gfx::Rect target(left, top, bw, bh);
  target.Intersect(rect);
  if (target.IsEmpty())
    return;
  ScaleI420Into(PlanesOf(*background_), 0, 0, bw, bh, MutablePlanesOf(output),
                target.x(), target.y(), target.width(), target.height());
}

// Callers hold lock_. Until Mix has made a root there is nothing to lay out. Children are added in
// the order of sources_, and the layout then refills cells_ through OnWidgetLayout.
void VideoMixer::Relayout() {
  if (!root_)
    return;
  root_->RemoveAllChildWidgets(true);
  for (const std::unique_ptr<SourceWrapper>& wrapper : sources_)
    root_->AddChildWidget(wrapper.get());
  root_->LayoutIfVisible();
}

void VideoMixer::OnWidgetLayout(views::Widget* widget) {
  if (widget != root_.get())
    return;
  cells_.clear();
  views::View* view = root_->GetRootView();
  for (int i = 0; i < view->child_count(); ++i) {
    views::View* child = view->child_at(i);
    SourceWrapper* owner = nullptr;
    for (const std::unique_ptr<SourceWrapper>& wrapper : sources_) {
      // Matched by root view; a child that no wrapper owns keeps a null owner, which Mix draws as
      // background.
      if (wrapper->GetRootView() == child)
        owner = wrapper.get();
    }
    cells_.push_back(Cell{owner, child->bounds()});
  }
}

void VideoMixer::OnFirstFrameVideoDataArrived() {
  if (!owner_task_runner_)
    return;
  // Called on the source's thread, so it posts to the owner's; the weak pointer drops the task if
  // the mixer is gone by then.
  owner_task_runner_->PostTask(
      base::Location("OnFirstFrameVideoDataArrived", __FILE__, __LINE__),
      base::BindOnce(&VideoMixer::NotifyFirstFrame,
                     weak_factory_.GetWeakPtr()));
}

void VideoMixer::NotifyFirstFrame() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Each wrapper posts for its own first picture, so several tasks can arrive; one is passed on,
  // and a later Start does not repeat it.
  if (first_frame_notified_)
    return;
  first_frame_notified_ = true;
  for (Observer& observer : observers_)
    observer.OnFirstFrameVideoDataArrived();
}

}  // namespace vv
