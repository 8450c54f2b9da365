/*
 * Lays out the strips of a video cell and keeps its renderer and its source joined. The sound band
 * and the subtitles each have a wanted state, shown(), apart from their real visibility, so a
 * choice made while the cell is empty takes effect once the flag is cleared. Fill mode, mirror and
 * rotation are stored in the cell and given to whichever renderer or source comes next. The source
 * is handed a raw pointer to a renderer the cell owns, so the two are separated before either is
 * replaced or given away.
 */
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_container.h"

#include <utility>

namespace conf {

SoundbandWidget::SoundbandWidget(NativeWindow* window) : Container(window) {}
SoundbandWidget::~SoundbandWidget() = default;

void SoundbandWidget::SetLevel(int level) {
  if (level == level_)
    return;
  // Kept as given, without a clamp to the band's range; the band window reads it back when it
  // paints.
  level_ = level;
  if (native_window())
    native_window()->Update();
}

VideoWidget::VideoWidget(NativeWindow* window) : Container(window) {}
VideoWidget::~VideoWidget() = default;

SubtitlesWidget::SubtitlesWidget(NativeWindow* window) : Container(window) {}
SubtitlesWidget::~SubtitlesWidget() = default;

// static
vv::RectF VideoContainer::FullFrame() {
  return vv::RectF{0.0f, 0.0f, 1.0f, 1.0f};
}

VideoContainer::VideoContainer(NativeWindow* cell_window,
                               NativeWindow* band_window,
                               NativeWindow* video_window,
                               NativeWindow* subtitle_window)
    : Container(cell_window),
      band_(std::make_unique<SoundbandWidget>(band_window)),
      video_(std::make_unique<VideoWidget>(video_window)) {
  if (subtitle_window)
    subtitles_ = std::make_unique<SubtitlesWidget>(subtitle_window);
  // The cell deletes its strips itself.
  band_->set_owned_by_client();
  video_->set_owned_by_client();
  AddChildWidget(band_.get());
  AddChildWidget(video_.get());
  if (subtitles_) {
    subtitles_->set_owned_by_client();
    AddChildWidget(subtitles_.get());
  }
}

VideoContainer::~VideoContainer() {
  // The renderer goes first, detached while the source still exists, and the strips go last, so
  // the window it draws into outlives it. The strips' windows are in turn deleted before the cell
  // window, which ~Container deletes.
  AttachRenderer(nullptr);
  account_.clear();
  source_.reset();
  subtitles_.reset();
  video_.reset();
  band_.reset();
}

void VideoContainer::SetFlag(bool empty) {
  if (IsFlagged() == empty)
    return;
  views::Widget::SetFlag(empty);
  // Hiding leaves shown() alone, so clearing the flag brings the band back only if it was wanted.
  if (empty)
    band_->SetVisible(false);
  else if (band_->shown())
    band_->SetVisible(true);
  video_->SetEnabled(empty);
  if (subtitles_) {
    if (empty)
      subtitles_->SetVisible(false);
    else if (subtitles_->shown())
      subtitles_->SetVisible(true);
  }
  LayoutIfVisible();
  RepaintStrips();
}

void VideoContainer::SetVisible(bool /*visible*/) {}

void VideoContainer::Layout() {
  const int w = width();
  const int h = height();
  // Without an area the strips keep their earlier bounds.
  if (w == 0 || h == 0)
    return;
  int band = 0;
  if (band_->IsVisible()) {
    band = SoundbandWidget::GetThickness();
    band_->SetBounds(0, 0, w, band);
  }
  const int subtitle =
      subtitles_ && subtitles_->IsVisible() ? subtitles_->height_px() : 0;
  // A hidden strip counts as 0 and leaves its height to the video. In a 320 x 180 cell with both
  // strips and a subtitle height of 24, the band takes y 0 to 2, the video starts at 2 with height
  // 180 - 2 - 24 = 154, and the subtitles start at 156.
  video_->SetBounds(0, band, w, h - band - subtitle);
  if (subtitles_ && subtitles_->IsVisible())
    subtitles_->SetBounds(0, h - subtitle, w, subtitle);
}

void VideoContainer::RepaintStrips() {
  for (Container* strip : {static_cast<Container*>(band_.get()),
                           static_cast<Container*>(video_.get()),
                           static_cast<Container*>(subtitles_.get())}) {
    // The subtitle strip is null in a cell made without a subtitle window.
    if (strip && strip->native_window())
      strip->native_window()->Update();
  }
}

void VideoContainer::SetSoundbandVisible(bool visible) {
  // Stored before the early return: an empty cell only remembers the choice, and SetFlag(false)
  // applies it later.
  band_->set_shown(visible);
  if (IsFlagged() || band_->IsVisible() == visible)
    return;
  band_->SetVisible(visible);
  LayoutIfVisible();
  RepaintStrips();
}

void VideoContainer::SetSubtitleVisible(bool visible) {
  if (!subtitles_)
    return;
  subtitles_->set_shown(visible);
  if (IsFlagged() || subtitles_->IsVisible() == visible)
    return;
  subtitles_->SetVisible(visible);
  LayoutIfVisible();
  RepaintStrips();
}

void VideoContainer::SetSoundbandLevel(int level) {
  band_->SetLevel(level);
}

void VideoContainer::SetSubtitleHeight(int height) {
  if (!subtitles_ || subtitles_->height_px() == height)
    return;
  subtitles_->set_height_px(height);
  LayoutIfVisible();
  RepaintStrips();
}

int VideoContainer::GetSubtitleHeight() const {
  return subtitles_ ? subtitles_->height_px() : 0;
}

std::string VideoContainer::GetSubtitleText() const {
  return subtitles_ ? subtitles_->text() : std::string();
}

void VideoContainer::SetSubtitleText(const std::string& text) {
  if (!subtitles_ || subtitles_->text() == text)
    return;
  subtitles_->set_text(text);
  if (subtitles_->native_window())
    subtitles_->native_window()->Update();
}

void VideoContainer::AttachRenderer(vv::VideoRenderInterface* renderer) {
  // The source has to let go of the old renderer before reset() deletes it. The new one must be a
  // different object, since reset() deletes whatever was held before.
  if (source_ && renderer_)
    source_->SetRenderer(nullptr);
  renderer_.reset(renderer);
  if (source_ && renderer_)
    source_->SetRenderer(renderer_.get());
  if (renderer_)
    renderer_->SetFillMode(0, fill_mode_, FullFrame());
}

void VideoContainer::SetRenderer(
    std::unique_ptr<vv::VideoRenderInterface> renderer) {
  AttachRenderer(renderer.release());
}

// The source stays in the cell and is joined to the renderer that AttachRenderer gets next.
std::unique_ptr<vv::VideoRenderInterface> VideoContainer::TakeRenderer() {
  if (source_ && renderer_)
    source_->SetRenderer(nullptr);
  return std::move(renderer_);
}

void VideoContainer::SetVideoSource(VideoRenderSubscription* source) {
  if (source_ && renderer_)
    source_->SetRenderer(nullptr);
  source_.reset(source);
  if (source_) {
    // Set before the renderer is attached, so the source already has the cell's orientation when
    // it gets something to draw with.
    source_->SetMirror(mirror_);
    source_->SetRotation(rotation_);
    if (renderer_)
      source_->SetRenderer(renderer_.get());
  }
}

// The source leaves with no renderer set, so it can outlive this cell and the renderer that stays
// here.
std::unique_ptr<VideoRenderSubscription> VideoContainer::TakeVideoSource() {
  if (source_ && renderer_)
    source_->SetRenderer(nullptr);
  return std::move(source_);
}

void VideoContainer::SetFillMode(int mode) {
  if (mode == fill_mode_)
    return;
  fill_mode_ = mode;
  ReapplyFillMode();
}

// Sends the mode even when it is unchanged, which SetFillMode does not.
void VideoContainer::ReapplyFillMode() {
  if (renderer_)
    renderer_->SetFillMode(0, fill_mode_, FullFrame());
}

void VideoContainer::SetMirror(vv::MirrorState mirror) {
  if (mirror == mirror_)
    return;
  mirror_ = mirror;
  if (source_)
    source_->SetMirror(mirror_);
}

void VideoContainer::SetRotation(vv::VideoRotation rotation) {
  if (rotation == rotation_)
    return;
  rotation_ = rotation;
  if (source_)
    source_->SetRotation(rotation_);
}

int VideoContainer::TakePhoto(const base::FilePath& path,
                              vv::PhotoTakenCallback completion) {
  // Without a renderer the completion is dropped uncalled, so -1 is the caller's only answer.
  if (!renderer_)
    return -1;
  return renderer_->TakePhoto(path, std::move(completion));
}

}  // namespace conf
