// The whiteboard's view controller made concrete with the page strip alone,
// for the strip's tests: a top-level host widget holding a scroll area with
// the thumbnail window in it, placed as the view set places them (the
// window is the area's content widget and the area its scroll view), the
// strip the controller's only page window. Every UI document draws through
// a renderer that paints nothing (the pages show white) and counts its
// renders. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_THUMBNAIL_STRIP_VIEWS_H_
#define MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_THUMBNAIL_STRIP_VIEWS_H_

#include <QWidget>
#include <map>
#include <memory>

#include "meeting/whiteboard/views/qt/wb_views_scroll_area.h"
#include "meeting/whiteboard/views/qt/wb_views_thumbnail_window.h"
#include "meeting/whiteboard/views/ui_base/tests/support/page_window_fixtures.h"
#include "meeting/whiteboard/views/ui_base/wb_views.h"

namespace wb {
namespace qttest {

class ThumbnailStripViews : public uibase::WbViews {
 public:
  explicit ThumbnailStripViews(IWBClient* engine);
  ThumbnailStripViews(const ThumbnailStripViews&) = delete;
  ThumbnailStripViews& operator=(const ThumbnailStripViews&) = delete;
  ~ThumbnailStripViews() override;

  // uibase::WbViews. The host, area and window exist between these two.
  IWBViews* GetViews() override { return nullptr; }
  void CreatePlatformViews(void* parent,
                           IWBToolBar** tool_bar,
                           IWBTabBar** tab_bar,
                           IWBAnalysisWindow** analysis_window,
                           IWBPopupMenu* popup_menu,
                           int32_t option) override;
  void DestroyPlatformViews() override;
  void OnShowDocumentView() override {}
  void OnShowHomePage() override {}
  void OnShowAnalysisView() override {}

  QWidget* host() const { return host_.get(); }
  WBViewsScrollArea* area() const { return area_; }
  WBViewsThumbnailWindow* window() const { return window_; }
  // The renderer of the engine document's UI document while that is
  // open, or null before.
  uibase::testing::TestRenderer* RendererOf(const IWBDoc* doc) const;

 protected:
  std::unique_ptr<uibase::WbDoc> CreateUIDocument(IWBDoc* engine_doc) override;

 private:
  std::unique_ptr<QWidget> host_;
  WBViewsScrollArea* area_ = nullptr;
  WBViewsThumbnailWindow* window_ = nullptr;
  std::map<const IWBDoc*, uibase::testing::TestRenderer*> renderers_;
};

}  // namespace qttest
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_THUMBNAIL_STRIP_VIEWS_H_
