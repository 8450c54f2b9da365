// The video sources the engine's Video interface hands to window renderers
// (conf::VideoRenderSubscription): a local camera's preview, fed through
// the local video manager's preview sinks, and a view of a remote video,
// one of the module's remote viewers. Each passes its pictures through a
// stage that turns and mirrors them and hands them to the renderer
// attached last.
//
// Sources are made, changed and deleted on the user-interface thread; the
// module (the sources' host) keeps a list of the ones alive and, when it
// goes first, leaves them without it (they then show nothing more and free
// nothing on deletion). Pictures reach the stage on media threads; its renderer
// and settings are guarded by the stage's lock.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_RENDER_SOURCES_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_RENDER_SOURCES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/lock.h"
#include "base/sequence_checker.h"
#include "core/vv/video/video_renderer.h"
#include "meeting/conference/common/engine/video_render_subscription.h"

namespace conf {

class RemoteVideoViewer;
class VideoRenderSource;

// What the sources need of the video module that makes them, on the
// user-interface thread.
class VideoRenderSourceHost {
 public:
  // `sink` gets the pictures of the open camera `device` until removed;
  // 0 when the camera takes it.
  virtual int AddLocalPreview(uint32_t device,
                              vv::VideoSinkInterface* sink) = 0;
  virtual void RemoveLocalPreview(uint32_t device,
                                  vv::VideoSinkInterface* sink) = 0;
  // The first preview of a camera came or its last went.
  virtual void NoteLocalPreview(uint32_t device, bool added) = 0;
  // A viewer of a remote video (null for none), and its end.
  virtual void AddRemoteVideoViewer(RemoteVideoViewer** viewer,
                                    const std::string& account,
                                    uint32_t device,
                                    int32_t width,
                                    int32_t height) = 0;
  virtual int32_t RemoveRemoteVideoViewer(RemoteVideoViewer* viewer) = 0;
  // The sources alive.
  virtual void AddRenderSource(VideoRenderSource* source) = 0;
  virtual void RemoveRenderSource(VideoRenderSource* source) = 0;

 protected:
  virtual ~VideoRenderSourceHost() = default;
};

// Turns and mirrors each picture, then gives it to the attached renderer.
// The other renderer operations go to that renderer (-1 without one),
// except the text: the stage keeps the last one and gives it to every
// renderer attached, which draws it at the size of its window. Any thread.
class VideoSourceStage : public vv::VideoRenderInterface {
 public:
  VideoSourceStage();
  ~VideoSourceStage() override;

  void SetTarget(vv::VideoRenderInterface* target);
  void SetMirror(vv::MirrorState mirror);
  vv::MirrorState mirror() const;
  void SetRotation(vv::VideoRotation rotation);
  vv::VideoRotation rotation() const;

  // vv::VideoSinkInterface (media threads):
  void OnFrame(const vv::VideoFrame& frame) override;
  void OnDiscardedFrame() override;
  // vv::VideoRenderInterface (user-interface thread):
  int Redraw() override;
  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;
  int SetFillMode(int index, int fill_mode, const vv::RectF& region) override;
  int GetVideoSize(vv::VideoSize* size) override;
  int SetText(const std::string& text,
              const vv::TextStyle& style,
              const vv::OverlayPosition& position) override;
  int SetTimeoutImage(const base::FilePath& image,
                      base::TimeDelta delay) override;
  int SetSecondTimeoutImage(const base::FilePath& image,
                            base::TimeDelta delay) override;
  int SetImage(const base::FilePath& image) override;
  int TakePhoto(const base::FilePath& file_path,
                vv::PhotoTakenCallback callback) override;
  int GetRenderFlag() override;
  int GetRenderState() override;

 private:
  vv::VideoRenderInterface* target() const;

  mutable base::Lock lock_;
  vv::VideoRenderInterface* target_ = nullptr;         // lock_
  vv::MirrorState mirror_ = vv::kMirrorNone;           // lock_
  vv::VideoRotation rotation_ = vv::kVideoRotation_0;  // lock_
  std::string text_;                                   // lock_
  vv::TextStyle text_style_;                           // lock_
  vv::OverlayPosition text_position_;                  // lock_
};

// What the sources share: the stage and the module link.
class VideoRenderSource : public VideoRenderSubscription {
 public:
  VideoRenderSource(const VideoRenderSource&) = delete;
  VideoRenderSource& operator=(const VideoRenderSource&) = delete;
  ~VideoRenderSource() override;

  void SetRenderer(vv::VideoRenderInterface* renderer) override;
  void SetMirror(vv::MirrorState mirror) override;
  vv::MirrorState GetMirror() const override;
  void SetRotation(vv::VideoRotation rotation) override;
  vv::VideoRotation GetRotation() const override;

  // The module is going: nothing is freed through it any more.
  virtual void ForgetModule() = 0;

 protected:
  VideoRenderSource();
  VideoSourceStage* stage() { return &stage_; }

  SEQUENCE_CHECKER(sequence_checker_);

 private:
  VideoSourceStage stage_;
};

class LocalVideoRenderSource : public VideoRenderSource {
 public:
  // Null when the manager has no open camera `device`.
  static LocalVideoRenderSource* Create(VideoRenderSourceHost* module,
                                        uint32_t device);
  ~LocalVideoRenderSource() override;

  void ForgetModule() override;

 private:
  LocalVideoRenderSource(VideoRenderSourceHost* module, uint32_t device);

  VideoRenderSourceHost* module_;
  const uint32_t device_;
};

class RemoteVideoRenderSource : public VideoRenderSource {
 public:
  // Null when the module gives no viewer of that video.
  static RemoteVideoRenderSource* Create(VideoRenderSourceHost* module,
                                         const std::string& account,
                                         uint32_t device,
                                         int32_t width,
                                         int32_t height);
  ~RemoteVideoRenderSource() override;

  RemoteVideoViewer* viewer() const { return viewer_; }
  void ForgetModule() override;

 private:
  RemoteVideoRenderSource(VideoRenderSourceHost* module,
                          RemoteVideoViewer* viewer);

  VideoRenderSourceHost* module_;
  RemoteVideoViewer* viewer_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_RENDER_SOURCES_H_
