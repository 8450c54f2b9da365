// conf::VideoContainer: one video cell of the container tree: a thin sound
// band on top, the video strip below it and an optional subtitle strip at
// the bottom, each a container over a window of its own inside the cell
// window. The cell owns the engine objects that put pixels into its display
// window: a window renderer and a video source (a local preview or a view
// of a remote video), and keeps the renderer attached to the source with
// the cell's fill mode. An empty cell (its flag set) is a placeholder: its
// band and subtitle strips are hidden and its display window enabled.
//
// UI thread only; the renderer and the source may run threads of their
// own, but every call made here is made on the UI thread.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_VIDEO_CONTAINER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_VIDEO_CONTAINER_H_

#include <cstdint>
#include <memory>
#include <string>

#include <QColor>

#include "base/file_path.h"
#include "core/vv/video/video_renderer.h"
#include "meeting/conference/common/engine/video_render_subscription.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_container.h"

namespace conf {

class SoundbandWidget : public Container {
 public:
  explicit SoundbandWidget(NativeWindow* window);
  ~SoundbandWidget() override;

  // The band of every cell: 2 px thick, levels 0 to 9, green on black.
  static int GetThickness() { return 2; }
  static int GetMinLevel() { return 0; }
  static int GetMaxLevel() { return 9; }
  static QColor GetBackgroundColor() { return QColor(0, 0, 0, 255); }
  static QColor GetLevelColor() { return QColor(0, 255, 0, 255); }

  int level() const { return level_; }
  // Repaints when the level changed.
  void SetLevel(int level);
  bool shown() const { return shown_; }
  void set_shown(bool shown) { shown_ = shown; }

 private:
  int level_ = GetMinLevel();
  bool shown_ = true;
};

class VideoWidget : public Container {
 public:
  explicit VideoWidget(NativeWindow* window);
  ~VideoWidget() override;
};

class SubtitlesWidget : public Container {
 public:
  explicit SubtitlesWidget(NativeWindow* window);
  ~SubtitlesWidget() override;

  int height_px() const { return height_; }
  void set_height_px(int height) { height_ = height; }
  const std::string& text() const { return text_; }
  void set_text(const std::string& text) { text_ = text; }
  bool shown() const { return shown_; }
  void set_shown(bool shown) { shown_ = shown; }

 private:
  int height_ = 0;
  std::string text_;
  bool shown_ = true;
};

class VideoContainer : public Container {
 public:
  // The normalised rectangle of the whole frame.
  static vv::RectF FullFrame();

  // Takes the four windows; `subtitle_window` may be null (no strip).
  VideoContainer(NativeWindow* cell_window,
                 NativeWindow* band_window,
                 NativeWindow* video_window,
                 NativeWindow* subtitle_window);
  ~VideoContainer() override;

  // An unchanged flag does nothing; otherwise the strips follow it, the
  // cell is laid out when visible and its windows repainted.
  void SetFlag(bool empty) override;
  // A cell cannot be hidden this way.
  void SetVisible(bool visible) override;
  // Places the strips; the type-driven layout of the widget is not used.
  void Layout() override;

  void SetSoundbandVisible(bool visible);
  void SetSubtitleVisible(bool visible);
  void SetSoundbandLevel(int level);
  int GetSoundbandLevel() const { return band_->level(); }
  void SetSubtitleHeight(int height);
  int GetSubtitleHeight() const;
  std::string GetSubtitleText() const;
  void SetSubtitleText(const std::string& text);

  // Makes `renderer` the cell's (null: none) and attaches it to the source
  // with the fill mode; the previous renderer is detached and deleted.
  void AttachRenderer(vv::VideoRenderInterface* renderer);
  void SetRenderer(std::unique_ptr<vv::VideoRenderInterface> renderer);
  // Detached from the source and given up.
  std::unique_ptr<vv::VideoRenderInterface> TakeRenderer();
  // Replaces the source (the old one deleted) and attaches the renderer.
  void SetVideoSource(VideoRenderSubscription* source);
  std::unique_ptr<VideoRenderSubscription> TakeVideoSource();
  vv::VideoRenderInterface* renderer() const { return renderer_.get(); }
  VideoRenderSubscription* video_source() const { return source_.get(); }

  int fill_mode() const { return fill_mode_; }
  void SetFillMode(int mode);
  void ReapplyFillMode();
  vv::MirrorState mirror() const { return mirror_; }
  void SetMirror(vv::MirrorState mirror);
  vv::VideoRotation rotation() const { return rotation_; }
  void SetRotation(vv::VideoRotation rotation);
  // -1 without a renderer, else the renderer's answer.
  int TakePhoto(const base::FilePath& path, vv::PhotoTakenCallback completion);

  const std::string& account() const { return account_; }
  void set_account(const std::string& account) { account_ = account; }
  uint32_t device() const { return device_; }
  void set_device(uint32_t device) { device_ = device; }

  SoundbandWidget* band() const { return band_.get(); }
  VideoWidget* video() const { return video_.get(); }
  SubtitlesWidget* subtitles() const { return subtitles_.get(); }

 private:
  void RepaintStrips();

  int fill_mode_ = 2;
  vv::MirrorState mirror_ = vv::kMirrorNone;
  vv::VideoRotation rotation_ = vv::kVideoRotation_0;
  std::unique_ptr<SoundbandWidget> band_;
  std::unique_ptr<VideoWidget> video_;
  std::unique_ptr<SubtitlesWidget> subtitles_;
  std::unique_ptr<vv::VideoRenderInterface> renderer_;
  std::unique_ptr<VideoRenderSubscription> source_;
  std::string account_;
  uint32_t device_ = 0xFFFFFFFFu;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_VIDEO_CONTAINER_H_
