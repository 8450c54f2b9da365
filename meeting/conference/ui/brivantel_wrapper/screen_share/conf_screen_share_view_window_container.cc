/*
 * Ties one native window to one sharer by creating a viewer for the account and registering it
 * with the engine as that account's sink. A non-empty account means a registered sink; the viewer
 * itself outlives StopViewing until the next sharer or the destructor.
 */
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_view_window_container.h"

#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/base_native_window.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_screen_share_viewer_wrapper.h"

namespace conf {

namespace {

SSViewer* EngineViewer() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ConfScreenShareViewerWrapper* wrapper =
      center ? center->screen_share_viewer_wrapper() : nullptr;
  return wrapper ? wrapper->viewer() : nullptr;
}

}  // namespace

ConfScreenShareViewWindowContainer::ConfScreenShareViewWindowContainer(
    BaseNativeWindow* window)
    : Container(window) {}

ConfScreenShareViewWindowContainer::~ConfScreenShareViewWindowContainer() {
  // The engine was given a raw pointer to the viewer, so the sink has to go before the viewer
  // does.
  StopViewing();
  if (viewer_) {
    viewer_->Hide();
    viewer_.reset();
  }
}

void ConfScreenShareViewWindowContainer::SetSharer(const std::string& account) {
  if (account == account_)
    return;
  // Must run while the old account and viewer are still in place, since both are needed to remove
  // the old sink.
  StopViewing();
  account_ = account;
  if (viewer_)
    viewer_->Hide();
  viewer_ = ss::CreateSSViewer(account);
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (center && center->settings())
    viewer_->SetDisplayMode(center->settings()->screen_share.display_mode);
  viewer_->ShowInWidget(static_cast<BaseNativeWindow*>(native_window()),
                        kBackground);
  // Registered last, when the viewer already has its display mode and window.
  if (SSViewer* engine = EngineViewer())
    engine->AddSharerSink(account_, viewer_.get());
}

void ConfScreenShareViewWindowContainer::StopViewing() {
  if (account_.empty())
    return;
  if (SSViewer* engine = EngineViewer())
    engine->RemoveSharerSink(account_, viewer_.get());
  // Makes a second call harmless and lets the same account be set again, with a new viewer.
  account_.clear();
}

void ConfScreenShareViewWindowContainer::SetDisplayMode(int mode) {
  if (viewer_)
    viewer_->SetDisplayMode(mode);
}

}  // namespace conf
