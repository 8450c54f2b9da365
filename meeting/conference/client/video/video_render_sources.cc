/*
 * Connects a camera preview or a remote viewer to a window renderer through a stage that rotates
 * and mirrors pictures on the way. The Create functions hook the stage up as the sink and list the
 * source with the module; the destructors undo this in an order that stops pictures before the
 * stage goes away. ForgetModule cuts the link when the module goes first, which turns the
 * destructors' cleanup off.
 */
#include "meeting/conference/client/video/video_render_sources.h"

#include "core/vv/video/external_frame_transform.h"
#include "meeting/conference/client/video/remote_video_viewer.h"

namespace conf {

VideoSourceStage::VideoSourceStage() = default;
VideoSourceStage::~VideoSourceStage() = default;

void VideoSourceStage::SetTarget(vv::VideoRenderInterface* target) {
  base::AutoLock lock(lock_);
  target_ = target;
  // Also an empty text: the renderer may come from a source that had one.
  if (target_)
    target_->SetText(text_, text_style_, text_position_);
}

// Takes effect with the next picture; the one already shown is not drawn again.
void VideoSourceStage::SetMirror(vv::MirrorState mirror) {
  base::AutoLock lock(lock_);
  mirror_ = mirror;
}

vv::MirrorState VideoSourceStage::mirror() const {
  base::AutoLock lock(lock_);
  return mirror_;
}

void VideoSourceStage::SetRotation(vv::VideoRotation rotation) {
  base::AutoLock lock(lock_);
  rotation_ = rotation;
}

vv::VideoRotation VideoSourceStage::rotation() const {
  base::AutoLock lock(lock_);
  return rotation_;
}

vv::VideoRenderInterface* VideoSourceStage::target() const {
  base::AutoLock lock(lock_);
  return target_;
}

void VideoSourceStage::OnFrame(const vv::VideoFrame& frame) {
  // The lock is held while the renderer draws, so that detaching waits for
  // a picture on its way.
  base::AutoLock lock(lock_);
  if (!target_ || frame.IsNull())
    return;
  // With nothing to turn or mirror, the frame goes through as it is, without a transform.
  if (rotation_ == vv::kVideoRotation_0 && mirror_ == vv::kMirrorNone) {
    target_->OnFrame(frame);
    return;
  }
  vv::VideoMirror mirror;
  // The mirror state is read as bits, so horizontal and vertical can both apply.
  mirror.horizontal = (mirror_ & vv::kMirrorHorizontal) != 0;
  mirror.vertical = (mirror_ & vv::kMirrorVertical) != 0;
  scoped_refptr<vv::VideoFrameBuffer> turned =
      vv::TransformExternalFrame(frame.Buffer(), rotation_, mirror);
  // A picture that cannot be transformed is dropped rather than shown unturned.
  if (!turned)
    return;
  // The pixels are already turned, so the new frame carries rotation 0; passing rotation_ on would
  // have a renderer that honours it turn the picture twice. The timestamp is kept.
  target_->OnFrame(
      vv::VideoFrame(turned, vv::kVideoRotation_0, frame.TimestampUs()));
}

void VideoSourceStage::OnDiscardedFrame() {
  base::AutoLock lock(lock_);
  if (target_)
    target_->OnDiscardedFrame();
}

int VideoSourceStage::Redraw() {
  // target() releases the lock before the renderer is called, unlike in OnFrame. This and the
  // forwarding calls below therefore rely on running on the thread that attaches and detaches
  // renderers.
  vv::VideoRenderInterface* to = target();
  return to ? to->Redraw() : -1;
}

void VideoSourceStage::AddObserver(Observer* observer) {
  // Observers are not remembered by the stage: without a renderer the call does nothing, and a
  // renderer attached later does not inherit them.
  if (vv::VideoRenderInterface* to = target())
    to->AddObserver(observer);
}

void VideoSourceStage::RemoveObserver(Observer* observer) {
  if (vv::VideoRenderInterface* to = target())
    to->RemoveObserver(observer);
}

int VideoSourceStage::SetFillMode(int index,
                                  int fill_mode,
                                  const vv::RectF& region) {
  vv::VideoRenderInterface* to = target();
  return to ? to->SetFillMode(index, fill_mode, region) : -1;
}

int VideoSourceStage::GetVideoSize(vv::VideoSize* size) {
  vv::VideoRenderInterface* to = target();
  // Without a renderer this returns 1, not -1, and leaves `size` unwritten.
  return to ? to->GetVideoSize(size) : 1;
}

int VideoSourceStage::SetText(const std::string& text,
                              const vv::TextStyle& style,
                              const vv::OverlayPosition& position) {
  base::AutoLock lock(lock_);
  text_ = text;
  text_style_ = style;
  text_position_ = position;
  // Returns 0 without a renderer because the text is stored and SetTarget will hand it over. The
  // lock stays held for the call, so a renderer being attached cannot end up with an older text.
  return target_ ? target_->SetText(text, style, position) : 0;
}

int VideoSourceStage::SetTimeoutImage(const base::FilePath& image,
                                      base::TimeDelta delay) {
  vv::VideoRenderInterface* to = target();
  return to ? to->SetTimeoutImage(image, delay) : -1;
}

int VideoSourceStage::SetSecondTimeoutImage(const base::FilePath& image,
                                            base::TimeDelta delay) {
  vv::VideoRenderInterface* to = target();
  return to ? to->SetSecondTimeoutImage(image, delay) : -1;
}

int VideoSourceStage::SetImage(const base::FilePath& image) {
  vv::VideoRenderInterface* to = target();
  return to ? to->SetImage(image) : -1;
}

int VideoSourceStage::TakePhoto(const base::FilePath& file_path,
                                vv::PhotoTakenCallback callback) {
  vv::VideoRenderInterface* to = target();
  return to ? to->TakePhoto(file_path, std::move(callback)) : -1;
}

int VideoSourceStage::GetRenderFlag() {
  vv::VideoRenderInterface* to = target();
  // 1 stands for no renderer here and in GetRenderState, where most of the other forwarding calls
  // give -1.
  return to ? to->GetRenderFlag() : 1;
}

int VideoSourceStage::GetRenderState() {
  vv::VideoRenderInterface* to = target();
  return to ? to->GetRenderState() : 1;
}

VideoRenderSource::VideoRenderSource() = default;

// Derived destructors run before this one, so stage_ is still alive while they detach it from the
// camera or viewer.
VideoRenderSource::~VideoRenderSource() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void VideoRenderSource::SetRenderer(vv::VideoRenderInterface* renderer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  stage_.SetTarget(renderer);
}

void VideoRenderSource::SetMirror(vv::MirrorState mirror) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  stage_.SetMirror(mirror);
}

vv::MirrorState VideoRenderSource::GetMirror() const {
  // No sequence check, as the stage reads the value under its own lock.
  return stage_.mirror();
}

void VideoRenderSource::SetRotation(vv::VideoRotation rotation) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  stage_.SetRotation(rotation);
}

vv::VideoRotation VideoRenderSource::GetRotation() const {
  return stage_.rotation();
}

// static
LocalVideoRenderSource* LocalVideoRenderSource::Create(
    VideoRenderSourceHost* module,
    uint32_t device) {
  // Created before the camera is asked, because its stage is the sink to be registered.
  auto* source = new LocalVideoRenderSource(module, device);
  if (module->AddLocalPreview(device, source->stage()) != 0) {
    // Makes the destructor skip its cleanup: the preview was refused and the source was not yet
    // listed or noted.
    source->module_ = nullptr;
    delete source;
    return nullptr;
  }
  module->AddRenderSource(source);
  module->NoteLocalPreview(device, true);
  return source;
}

LocalVideoRenderSource::LocalVideoRenderSource(VideoRenderSourceHost* module,
                                               uint32_t device)
    : module_(module), device_(device) {}

LocalVideoRenderSource::~LocalVideoRenderSource() {
  // Null after ForgetModule or a failed Create; in both cases there is nothing to undo.
  if (!module_)
    return;
  // Once removed, the camera delivers to the stage no more.
  module_->RemoveLocalPreview(device_, stage());
  module_->RemoveRenderSource(this);
  // Balances the `true` noted by Create, one for one.
  module_->NoteLocalPreview(device_, false);
}

void LocalVideoRenderSource::ForgetModule() {
  module_ = nullptr;
}

// static
RemoteVideoRenderSource* RemoteVideoRenderSource::Create(
    VideoRenderSourceHost* module,
    const std::string& account,
    uint32_t device,
    int32_t width,
    int32_t height) {
  RemoteVideoViewer* viewer = nullptr;
  module->AddRemoteVideoViewer(&viewer, account, device, width, height);
  // The viewer pointer is the only sign of success looked at; when it stays null, nothing has been
  // set up that needs undoing.
  if (!viewer)
    return nullptr;
  auto* source = new RemoteVideoRenderSource(module, viewer);
  viewer->SetRenderer(source->stage());
  module->AddRenderSource(source);
  return source;
}

RemoteVideoRenderSource::RemoteVideoRenderSource(VideoRenderSourceHost* module,
                                                 RemoteVideoViewer* viewer)
    : module_(module), viewer_(viewer) {}

RemoteVideoRenderSource::~RemoteVideoRenderSource() {
  if (!module_)
    return;
  // Detached under the viewer's lock: no picture reaches the stage after.
  viewer_->SetRenderer(nullptr);
  module_->RemoveRenderSource(this);
  // Given back last, since the viewer is still needed above to detach the stage.
  module_->RemoveRemoteVideoViewer(viewer_);
}

void RemoteVideoRenderSource::ForgetModule() {
  module_ = nullptr;
  // Cleared too, so viewer() returns null instead of a viewer that belonged to the departed
  // module.
  viewer_ = nullptr;
}

}  // namespace conf
