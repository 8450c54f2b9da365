// IWBViews: the whiteboard views as their host (the conference window)
// sees them: observer registration, initialisation inside the host's
// window with its own bars (each may be null, the views then make theirs)
// and the bars' targets. Its three observer faces tell the host of the
// whiteboard's state, of the shown document's view state and of the view
// that is in front. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_VIEWS_INTERFACE_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_VIEWS_INTERFACE_H_

#include <cstdint>
#include <string>

#include "gfx/rect.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_view_state.h"
#include "meeting/whiteboard/views/ui_base/wb_analysis_window_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_popup_menu_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_tab_bar_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_views_records.h"

namespace wb {

// View modes.
inline constexpr int32_t kViewModeHome = 0;
inline constexpr int32_t kViewModeDocument = 1;
inline constexpr int32_t kViewModeAnalysis = 2;

class WbViewModeObserver {
 public:
  virtual void OnViewModeChanged(int32_t mode) = 0;

 protected:
  virtual ~WbViewModeObserver() = default;
};

class IWBViews {
 public:
  // The engine's whiteboard-wide state, relayed at any time.
  class WBStateChangeObserver {
   public:
    virtual void OnSyncWB() {}
    virtual void OnEngineStopped(int /*code*/) {}
    virtual void OnAuthorityChanged(bool /*authority*/) {}
    virtual void OnLockChanged(bool /*locked*/) {}
    virtual void OnUserSync(const WBSyncUser& /*user*/) {}
    virtual void OnSyncModeChanged(int /*mode*/) {}
    virtual void OnSyncWBScene(const WBScene& /*old_scene*/,
                               const WBScene& /*new_scene*/) {}

   protected:
    virtual ~WBStateChangeObserver() = default;
  };

  // The main window's view state of its shown document (0 to 6) and
  // renames of any document (7).
  class DocRunStateChangeObserver {
   public:
    virtual void OnShownDocChanged(const WBID& /*old_id*/,
                                   const WBID& /*new_id*/) {}
    virtual void OnPageChanged(const WBID& /*doc_id*/,
                               int32_t /*old_index*/,
                               const WBID& /*old_page_id*/,
                               int32_t /*new_index*/,
                               const WBID& /*new_page_id*/) {}
    virtual void OnZoomChanged(const WBID& /*doc_id*/,
                               const WbZoomState& /*old_zoom*/,
                               const WbZoomState& /*new_zoom*/) {}
    virtual void OnScaleChanged(const WBID& /*doc_id*/,
                                double /*old_scale*/,
                                double /*new_scale*/) {}
    virtual void OnRunStateValues(const WBID& /*doc_id*/,
                                  int32_t /*first*/,
                                  int32_t /*second*/) {}
    virtual void OnSlideShowChanged(const WBID& /*doc_id*/,
                                    int32_t /*old_index*/,
                                    const WBID& /*old_page_id*/,
                                    int32_t /*old_state*/,
                                    int32_t /*new_index*/,
                                    const WBID& /*new_page_id*/,
                                    int32_t /*new_state*/) {}
    virtual void OnSlideStepChanged(const WBID& /*doc_id*/,
                                    int32_t /*old_index*/,
                                    const WBID& /*old_page_id*/,
                                    int32_t /*old_step*/,
                                    int32_t /*new_index*/,
                                    const WBID& /*new_page_id*/,
                                    int32_t /*new_step*/) {}
    virtual void OnDocNameChanged(const WBID& /*doc_id*/,
                                  const std::string& /*name*/) {}

   protected:
    virtual ~DocRunStateChangeObserver() = default;
  };

  virtual ~IWBViews() = default;
  // Adding a registered observer and removing an absent one do nothing.
  virtual void AddWBStateChangeObserver(WBStateChangeObserver* observer) = 0;
  virtual void RemoveWBStateChangeObserver(WBStateChangeObserver* observer) = 0;
  virtual void AddDocRunStateChangeObserver(
      DocRunStateChangeObserver* observer) = 0;
  virtual void RemoveDocRunStateChangeObserver(
      DocRunStateChangeObserver* observer) = 0;
  virtual void AddViewModeObserver(WbViewModeObserver* observer) = 0;
  virtual void RemoveViewModeObserver(WbViewModeObserver* observer) = 0;
  // Under a native window of the platform; false when already initialised.
  virtual bool InitializeWithNativeParent(void* native_parent,
                                          const gfx::Rect& rect,
                                          uint32_t back_color,
                                          IWBToolBar* tool_bar,
                                          IWBTabBar* tab_bar,
                                          IWBPopupMenu* popup_menu,
                                          IWBAnalysisWindow* analysis_window,
                                          bool floating_toolbars_off) = 0;
  // Under a widget of the platform's toolkit.
  virtual bool Initialize(void* parent_widget,
                          uint32_t back_color,
                          IWBToolBar* tool_bar,
                          IWBTabBar* tab_bar,
                          IWBPopupMenu* popup_menu,
                          IWBAnalysisWindow* analysis_window,
                          bool floating_toolbars_off) = 0;
  virtual void* GetNativeWindow() const = 0;
  // Right and bottom exclusive.
  virtual void SetWindowRect(int left, int top, int right, int bottom) = 0;
  virtual void Uninitialize() = 0;
  virtual IWBTabBar::Target* GetTabBarTarget() const = 0;
  virtual IWBToolBar::Target* GetToolBarTarget() const = 0;
  virtual IWBAnalysisWindow::Target* GetAnalysisWindowTarget() const = 0;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_VIEWS_INTERFACE_H_
