#include "meeting/whiteboard/views/qt/tests/support/thumbnail_strip_views.h"

#include <utility>

#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"

namespace wb {
namespace qttest {

ThumbnailStripViews::ThumbnailStripViews(IWBClient* engine)
    : uibase::WbViews(engine) {}

ThumbnailStripViews::~ThumbnailStripViews() {
  Uninitialize();
}

void ThumbnailStripViews::CreatePlatformViews(void* /*parent*/,
                                              IWBToolBar** /*tool_bar*/,
                                              IWBTabBar** /*tab_bar*/,
                                              IWBAnalysisWindow** /*analysis*/,
                                              IWBPopupMenu* /*popup_menu*/,
                                              int32_t /*option*/) {
  host_ = std::make_unique<QWidget>();
  area_ = new WBViewsScrollArea(back_color(), host_.get());
  window_ = new WBViewsThumbnailWindow(this);
  area_->setWidget(window_);
  window_->GetScrollTarget()->SetScrollView(area_);
  windows_ = {window_};
}

void ThumbnailStripViews::DestroyPlatformViews() {
  windows_.clear();
  window_ = nullptr;
  area_ = nullptr;
  // The area deletes the window, which leaves it and its document.
  host_.reset();
}

uibase::testing::TestRenderer* ThumbnailStripViews::RendererOf(
    const IWBDoc* doc) const {
  const auto found = renderers_.find(doc);
  return found == renderers_.end() ? nullptr : found->second;
}

std::unique_ptr<uibase::WbDoc> ThumbnailStripViews::CreateUIDocument(
    IWBDoc* engine_doc) {
  auto renderer = std::make_unique<uibase::testing::TestRenderer>();
  renderers_[engine_doc] = renderer.get();
  return std::make_unique<uibase::WbDoc>(engine(), engine_doc,
                                         std::move(renderer));
}

}  // namespace qttest
}  // namespace wb
