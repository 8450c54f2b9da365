/*
 * Keeps a document's slides as parsed records beside one shared picture store, and draws them
 * either as still pages or as a stepwise play. Page data goes through LoadSlide into both, after
 * which the cache manager is told that the page is ready. Still draws come from the cache or
 * straight from DrawSlide, and pictures are decoded from the store as needed. In play, PlayStep
 * turns a page and step into one position in the whole document and moves forward, back or by a
 * jump. NextFrame then computes effect steps and ApplyFrame takes them over on the renderer's own
 * sequence. Initialize must come before page data, and StartPlay before PlayStep.
 */
#include "meeting/whiteboard/renderer/wb_ppt_renderer.h"

#include <algorithm>
#include <climits>

#include "base/default_tick_clock.h"
#include "base/logging.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/releasable_memory.h"
#include "meeting/whiteboard/common/thread_read_data_memory_storage.h"
#include "meeting/whiteboard/common/wb_doc_attributes.h"
#include "meeting/whiteboard/renderer/default_render_engine.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/renderer/wb_slide_play_manager.h"

namespace wb {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

}  // namespace

WBPptRenderer::PPTCacheRenderer::PPTCacheRenderer() = default;

WBPptRenderer::PPTCacheRenderer::~PPTCacheRenderer() = default;

// Readiness follows the store alone: false before SetUp and again after ReleaseStorage, whether or
// not a slide's data has arrived.
bool WBPptRenderer::PPTCacheRenderer::IsReady() {
  base::AutoLock hold(lock_);
  return storage_ != nullptr;
}

bool WBPptRenderer::PPTCacheRenderer::Render(int page,
                                             base::ImageBuffer* image) {
  if (!image)
    return false;
  return DrawSlide(
      page,
      gfx::Rect(std::max(image->width(), 0), std::max(image->height(), 0)),
      image);
}

std::unique_ptr<jgdi::GdiImage> WBPptRenderer::PPTCacheRenderer::DecodePicture(
    int64_t offset,
    uint32_t length,
    int kind) {
  // The lock stays held until the image is built, because the bytes decoded lie inside the store,
  // which LoadSlide may write to and ReleaseStorage may let go.
  base::AutoLock hold(lock_);
  // The range must lie wholly within what has been written: with 1000 bytes stored, offset 900 and
  // length 100 pass, while length 101 gives null. The INT_MAX limit keeps the cast of the length
  // to int below exact.
  if (!storage_ || offset < 0 || length == 0 || length > INT_MAX ||
      offset + int64_t{length} > storage_->written_size()) {
    return nullptr;
  }
  const uint8_t* bytes = storage_->Data();
  if (!bytes)
    return nullptr;
  auto image = std::make_unique<jgdi::GdiImage>(
      bytes + offset, static_cast<int>(length),
      kind == 5 ? jgdi::GdiImage::kMetafile : jgdi::GdiImage::kDecoded);
  if (!image->IsValid())
    return nullptr;
  return image;
}

void WBPptRenderer::PPTCacheRenderer::SetUp(int count,
                                            int width,
                                            int height,
                                            uint32_t payload) {
  // Held to the end so that no still draw can pair the old slides with the new store. The inner
  // block gives up the storage lock as soon as the store is swapped.
  base::AutoLock slides(slidesLock_);
  {
    base::AutoLock hold(lock_);
    storage_ = CreateThreadReadStorage(std::min(payload, kMaxInitialPayload),
                                       kRendererStorageReserve);
  }
  slideWidth_ = width;
  slideHeight_ = height;
  slides_.clear();
  const int kept = std::clamp(count, 0, kMaxSlides);
  slides_.reserve(static_cast<size_t>(kept));
  for (int page = 0; page < kept; ++page)
    slides_.push_back(std::make_unique<AnimSlide>(page));
}

bool WBPptRenderer::PPTCacheRenderer::LoadSlide(int page,
                                                const uint8_t* data,
                                                size_t size) {
  base::AutoLock slides(slidesLock_);
  if (page < 0 || page >= static_cast<int>(slides_.size()))
    return false;
  // Taken second, in the same order as in SetUp; the opposite order in one place could deadlock.
  // Both locks are needed because Load receives the store as well as the slide record.
  base::AutoLock hold(lock_);
  try {
    slides_[static_cast<size_t>(page)]->Load(storage_.get(), data, size);
  } catch (base::ByteStream::Exception* fault) {
    // Page data from a peer or a file: what was read before the fault is
    // kept and drawn.
    LOG(WARNING) << "slide " << page << ": page data cut or inconsistent ("
                 << size << " bytes, " << fault->ToString()
                 << "), shapes read so far kept";
    // The exception is thrown as a pointer, so this handler owns it and must free it, after the
    // log line has used its text.
    delete fault;
  }
  // A cut record still counts as loaded, so SetPageData goes on to mark the page ready with the
  // shapes it has. Only a page index outside the slides gives false.
  return true;
}

// The slide records stay, but from here on DecodePicture answers null, so a draw still running on
// the cache thread gets no more pictures.
void WBPptRenderer::PPTCacheRenderer::ReleaseStorage() {
  base::AutoLock hold(lock_);
  storage_ = nullptr;
}

bool WBPptRenderer::PPTCacheRenderer::DrawSlide(int page,
                                                const gfx::Rect& rect,
                                                base::ImageBuffer* target) {
  // Only the slide lock is taken here. The slide receives this object as its picture source, and
  // DecodePicture takes the storage lock itself, which must not already be held by the same
  // thread.
  base::AutoLock slides(slidesLock_);
  if (!target || page < 0 || page >= static_cast<int>(slides_.size()) ||
      slideWidth_ < 1) {
    return false;
  }
  // The scale comes from the width alone: a slide 960 wide drawn into a rectangle 480 wide gives
  // 0.5, whatever the heights. The check above keeps the divisor at 1 or more.
  const float scale =
      static_cast<float>(rect.width()) / static_cast<float>(slideWidth_);
  slides_[static_cast<size_t>(page)]->RenderStill(this, rect, target, scale);
  return true;
}

int64_t WBPptRenderer::PPTCacheRenderer::stored_bytes() {
  base::AutoLock hold(lock_);
  return storage_ ? storage_->written_size() : 0;
}

void WBPptRenderer::PPTCacheRenderer::set_storage_for_testing(
    scoped_refptr<base::DataMemoryStorage> storage) {
  base::AutoLock hold(lock_);
  storage_ = std::move(storage);
}

WBPptRenderer::WBPptRenderer()
    : clock_(base::DefaultTickClock::GetInstance()),
      cacheRenderer_(base::MakeRefCounted<PPTCacheRenderer>()),
      cacheManager_(std::make_unique<WBCacheManager>(cacheRenderer_)) {
  if (WBSlidePlayManager* manager = WBSlidePlayManager::GetInstance())
    manager->Register(this);
}

WBPptRenderer::~WBPptRenderer() {
  // The play manager is stopped and forgets this renderer first, because NextFrame uses the
  // animator without a lock and the animator is deleted below.
  if (WBSlidePlayManager* manager = WBSlidePlayManager::GetInstance()) {
    manager->StopAnim(this);
    manager->Unregister(this);
  }
  cacheRenderer_->ReleaseStorage();
  animator_.reset();
  cacheManager_.reset();
  InvalidateAnimWeakPtrs();
}

void WBPptRenderer::Initialize(int page_count,
                               int page_width,
                               int page_height,
                               const WBDocAttributes* attributes) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only the low 32 bits of the size are kept, so 5 GiB becomes 1 GiB, which SetUp then cuts to
  // its 64 MiB limit. Without attributes the hint is 0.
  const uint32_t payload =
      attributes
          ? static_cast<uint32_t>(attributes->source_size() & 0xFFFFFFFFll)
          : 0;
  cacheRenderer_->SetUp(page_count, page_width, page_height, payload);
  stepTotal_ = 0;
  // The count given is that of the slides kept, not the one asked for, so the cache never deals in
  // pages that SetUp cut off.
  cacheManager_->SetPageCount(cacheRenderer_->slide_count(), page_width,
                              page_height);
}

void WBPptRenderer::SetPageInfo(int page,
                                int,
                                int,
                                int step_count,
                                int,
                                int,
                                int,
                                int) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (page < 0 || page >= cacheRenderer_->slide_count())
    return;
  AnimSlide* slide = cacheRenderer_->slide(page);
  // A page described again replaces its share of the total.
  stepTotal_ += int64_t{std::max(step_count, 0)} - slide->stepCount;
  // Stored after the total is adjusted, since the adjustment subtracts the old count. A page first
  // given 3 steps and then 5 raises the total by 2; a negative count is taken as 0.
  slide->stepCount = std::max(step_count, 0);
}

bool WBPptRenderer::SetPageData(
    int page,
    const scoped_refptr<base::WrappedMemory>& data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!data)
    return false;
  {
    // The data handle lives only in this block, so it is released before the cache manager hears
    // of the page.
    base::ReleasableMemory bytes = data->data();
    const int32_t size = data->size();
    if (size < 0 || (!bytes.data() && size > 0))
      return false;
    // An empty record is read (and found cut) like any other.
    static const uint8_t kNothing = 0;
    if (!cacheRenderer_->LoadSlide(page,
                                   bytes.data() ? bytes.data() : &kNothing,
                                   static_cast<size_t>(size))) {
      return false;
    }
  }
  cacheManager_->MarkPageReady(page);
  return true;
}

bool WBPptRenderer::SetCacheSize(int width, int height) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (animator_)
    return false;
  return cacheManager_->SetSize(width, height);
}

void WBPptRenderer::PreparePage(int page,
                                int width,
                                int height,
                                PreparedCallback prepared) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // During play the request is dropped and the callback is destroyed without being run.
  if (animator_)
    return;
  cacheManager_->Prepare(page, width, height, std::move(prepared));
}

void WBPptRenderer::ClearCache() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  cacheManager_->Clear();
}

void WBPptRenderer::Render(int page,
                           const gfx::Rect* rect,
                           base::ImageBuffer* target,
                           PageReadyCallback ready,
                           bool* drawn) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The ready callback is handed over whether or not the page is cached. On a miss the area is
  // filled white and drawn is false; on a hit the whole cached image is mapped onto the rectangle.
  std::unique_ptr<base::ImageBuffer> image =
      cacheManager_->GetPage(page, std::move(ready));
  DefaultRenderEngine* engine = GetDefaultRenderEngine();
  if (image) {
    const gfx::Rect source(std::max(image->width(), 0),
                           std::max(image->height(), 0));
    if (engine)
      engine->DrawImage(target, rect, image.get(), &source);
    if (drawn)
      *drawn = true;
    return;
  }
  if (engine)
    engine->FillRect(target, rect, kWhite);
  if (drawn)
    *drawn = false;
}

// Bypasses the cache and carries no sequence check; the slide lock makes it take turns with draws
// on the cache thread. A null rectangle draws nothing.
void WBPptRenderer::SynchronousRender(int page,
                                      const gfx::Rect* rect,
                                      base::ImageBuffer* target) {
  if (rect)
    cacheRenderer_->DrawSlide(page, *rect, target);
}

void WBPptRenderer::StartPlay(PlayClient* client, int width, int height) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (cacheRenderer_->slide_count() == 0 || cacheRenderer_->slide_width() < 1 ||
      cacheRenderer_->slide_height() < 1) {
    return;
  }
  // Ends any earlier play and rewinds its slides before the new animator replaces the old one. No
  // slide is current afterwards, so the first PlayStep always goes through Jump.
  StopPlay();
  animator_ = std::make_unique<SlideAnimator>(
      NextPlayId(), this, cacheRenderer_.get(), client, clock_);
  animator_->canvas = gfx::Rect(std::max(width, 0), std::max(height, 0));
  animator_->scale = static_cast<float>(animator_->canvas.width()) /
                     static_cast<float>(cacheRenderer_->slide_width());
  animator_->CreateBase();
}

void WBPptRenderer::StopPlay() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!animator_) {
    currentSlide_ = -1;
    nextPosition_ = 0;
    return;
  }
  // Must run while the animator and the current index are still set, as the slide being left needs
  // both.
  StopCurrentAnim();
  currentSlide_ = -1;
  nextPosition_ = 0;
  animator_.reset();
  for (int page = 0; page < cacheRenderer_->slide_count(); ++page)
    cacheRenderer_->slide(page)->Rewind();
}

void WBPptRenderer::FinishStep() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (animator_ && CurrentValid())
    Current()->FinishCurrent(animator_.get());
}

// The index is -1 while no slide is shown.
bool WBPptRenderer::CurrentValid() const {
  return currentSlide_ >= 0 && currentSlide_ < cacheRenderer_->slide_count();
}

void WBPptRenderer::StopCurrentAnim() {
  // The manager is stopped before the slide is told to leave, so the effect is halted before its
  // slide lets go of the animator.
  if (WBSlidePlayManager* manager = WBSlidePlayManager::GetInstance())
    manager->StopAnim(this);
  if (CurrentValid())
    Current()->Leave(animator_.get());
}

void WBPptRenderer::ShowCurrent() {
  animator_->page = currentSlide_;
  Current()->Enter(animator_.get());
}

// Remembers the position that would come next, which PlayStep compares with later requests, and
// lets RenderPlay start copying the base picture.
void WBPptRenderer::Record(int position) {
  nextPosition_ = position + 1;
  animator_->basePlayed = true;
}

void WBPptRenderer::PlayStep(int page, int step, int) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (page < 0 || page >= cacheRenderer_->slide_count() || step < 0 ||
      !animator_ || animator_->animating) {
    return;
  }
  // Steps are numbered through the whole document. With slides of 3 and 2 steps, page 1 step 0 is
  // position 3; if position 2 was shown last, that is one step forward.
  int64_t position = step;
  for (int i = 0; i < page; ++i)
    position += cacheRenderer_->slide(i)->stepCount;
  if (position >= step_total())
    return;
  // The cast is exact, because the position is below a total already cut to the int range.
  const int g = static_cast<int>(position);
  const int n = nextPosition_;
  if (CurrentValid() && g == n && n > 0)
    StepForward(g);
  else if (CurrentValid() && g == n - 2)
    StepBack(g);
  else
    Jump(page, step, g);
}

void WBPptRenderer::StepForward(int position) {
  SlideAnimator* a = animator_.get();
  // A result of 0 keeps the current slide; any other moves to the next one. On the last slide the
  // position is recorded and the slide stays.
  if (Current()->PlayNext(a) == 0 ||
      currentSlide_ + 1 >= cacheRenderer_->slide_count()) {
    Record(position);
    return;
  }
  // Leaves the old slide before the index changes, since StopCurrentAnim acts on whichever slide
  // is current.
  StopCurrentAnim();
  ++currentSlide_;
  Current()->Rewind();
  ShowCurrent();
  Record(position);
}

void WBPptRenderer::StepBack(int position) {
  SlideAnimator* a = animator_.get();
  if (Current()->PlayPrevious(a) == 0) {
    Record(position);
    return;
  }
  a->Close();
  if (currentSlide_ <= 0) {
    Record(position);
    return;
  }
  StopCurrentAnim();
  --currentSlide_;
  // The earlier slide is entered from its end, so it is shown complete rather than rewound as in
  // StepForward.
  Current()->ShowAll();
  ShowCurrent();
  Record(position);
}

void WBPptRenderer::Jump(int page, int step, int position) {
  if (CurrentValid())
    StopCurrentAnim();
  currentSlide_ = page;
  AnimSlide* slide = Current();
  slide->shownToEnd = false;
  // The slide is set to the wanted step before ShowCurrent enters it.
  slide->SeekStep(step);
  ShowCurrent();
  Record(position);
}

void WBPptRenderer::RenderPlay(const gfx::Rect* rect,
                               base::ImageBuffer* target,
                               PageReadyCallback,
                               bool* drawn) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (animator_ && animator_->basePlayed && rect && target) {
    // The rectangle serves for both source and target, so the copy is one to one in canvas
    // coordinates, without scaling.
    jgdi::CopyHBitmapRegion(target, rect->x(), rect->y(), rect->width(),
                            rect->height(), animator_->base, rect->x(),
                            rect->y());
  }
  if (drawn)
    *drawn = false;
}

void WBPptRenderer::SetPlaySize(int width, int height) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!animator_ || width <= 0 || height <= 0 ||
      cacheRenderer_->slide_count() == 0 || cacheRenderer_->slide_width() < 1 ||
      !CurrentValid() || gfx::Rect(width, height) == animator_->canvas) {
    return;
  }
  SlideAnimator* a = animator_.get();
  // The running effect is finished before the canvas changes, then the base is made anew and the
  // slide redrawn at the new scale. An unchanged size returned above, so it does not cut an effect
  // short.
  Current()->FinishCurrent(a);
  a->canvas = gfx::Rect(width, height);
  a->scale = static_cast<float>(width) /
             static_cast<float>(cacheRenderer_->slide_width());
  a->CreateBase();
  Current()->DrawSlide(a, false);
}

bool WBPptRenderer::IsPlaying() {
  return animator_ != nullptr;
}

bool WBPptRenderer::HasPlayContent() {
  // Unlike IsPlaying, this stays false after StartPlay until a first step has been recorded.
  return animator_ && animator_->basePlayed;
}

bool WBPptRenderer::IsAnimating() {
  return animator_ && animator_->animating;
}

std::string WBPptRenderer::GetText() {
  return std::string();
}

void WBPptRenderer::NextFrame(std::unique_ptr<AnimFrame>* frame,
                              int,
                              bool* done) {
  SlideAnimator* a = animator_.get();
  if (!a || !a->shape) {
    *done = true;
    return;
  }
  const base::TimeTicks now = clock_->NowTicks();
  // Too early for the next step: no frame is given and done stays false, so the caller has to ask
  // again.
  if (now - a->lastStep < a->interval) {
    *done = false;
    return;
  }
  // Timing restarts from now rather than from the time the step was due, so a late step delays
  // those after it instead of bunching them.
  a->lastStep = now;
  RunEffectStep(a);
  // The last step reports done without a frame; with 3 steps remaining, at most two frames are
  // made, and ApplyFrame presents the rest through PresentDirty.
  a->remaining -= 1;
  *done = a->remaining < 1;
  if (*done)
    return;
  const gfx::Rect f = a->FrameDirty();
  if (f.IsEmpty())
    return;
  // The changed area is copied into an image of its own, so the frame can be handed on while later
  // steps alter the animator's picture. If the copy fails, this frame is skipped and the effect
  // goes on.
  auto made = std::make_unique<AnimFrame>();
  made->rect = f;
  made->image = std::make_unique<base::ImageBuffer>(f.width(), f.height());
  if (!made->image->pixels() ||
      !jgdi::CopyHBitmapRegion(made->image.get(), 0, 0, f.width(), f.height(),
                               a->frame, f.x(), f.y())) {
    return;
  }
  *frame = std::move(made);
}

void WBPptRenderer::ApplyFrame(int play_id,
                               bool done,
                               std::unique_ptr<AnimFrame> frame) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SlideAnimator* a = animator_.get();
  // Drops results that arrive late: the play may have ended, or a new one with another id may have
  // begun.
  if (!a || a->id != play_id || !a->animating || !a->slide)
    return;
  a->slide->OnStepDone(a, done, false, std::move(frame));
  if (done) {
    // Cleared only after the slide has taken the last step; until then PlayStep refuses new
    // requests.
    a->animating = false;
    a->PresentDirty();
  }
}

}  // namespace wb
