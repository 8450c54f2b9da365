// What the whiteboard views tell the conference's whiteboard windows,
// relayed by WhiteboardWrapper: the whiteboard's state (0 to 6), the shown
// document's view state and renames (7 to 14), the tab bar (15 to 23), the
// tool bar (24 to 33), the item pop-up (34 to 36) and the analysis window
// (37 to 39). Every operation has an empty body; a window overrides what
// it needs. The arguments are the views' own, passed on unchanged.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_WRAPPER_OBSERVER_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_WRAPPER_OBSERVER_H_

#include <cstdint>
#include <string>

#include "base/time.h"
#include "gfx/point.h"
#include "gfx/rect.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "meeting/whiteboard/views/ui_base/wb_views_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_views_records.h"

class WhiteboardWrapperObserver {
 public:
  // The whiteboard's state.
  virtual void OnWBSynced() {}
  virtual void OnEngineStopped(int /*code*/) {}
  virtual void OnAuthorityChanged(bool /*has_authority*/) {}
  virtual void OnLockChanged(bool /*locked*/) {}
  virtual void OnUserSync(const wb::WBSyncUser& /*user*/) {}
  virtual void OnSyncModeChanged(int /*mode*/) {}
  virtual void OnSyncWBScene(const wb::WBScene& /*old_scene*/,
                             const wb::WBScene& /*new_scene*/) {}
  // The shown document's view state, and renames of any document.
  virtual void OnRunDocumentChanged(const wb::WBID& /*old_id*/,
                                    const wb::WBID& /*new_id*/) {}
  virtual void OnRunPageChanged(const wb::WBID& /*doc_id*/,
                                int32_t /*old_index*/,
                                const wb::WBID& /*old_page_id*/,
                                int32_t /*new_index*/,
                                const wb::WBID& /*new_page_id*/) {}
  virtual void OnRunZoomChanged(const wb::WBID& /*doc_id*/,
                                const wb::WbZoomState& /*old_zoom*/,
                                const wb::WbZoomState& /*new_zoom*/) {}
  virtual void OnRunRealPairChanged(const wb::WBID& /*doc_id*/,
                                    double /*old_scale*/,
                                    double /*new_scale*/) {}
  virtual void OnRunIntPairChanged(const wb::WBID& /*doc_id*/,
                                   int32_t /*first*/,
                                   int32_t /*second*/) {}
  virtual void OnRunFlagsChanged(const wb::WBID& /*doc_id*/,
                                 int32_t /*old_index*/,
                                 const wb::WBID& /*old_page_id*/,
                                 int32_t /*old_state*/,
                                 int32_t /*new_index*/,
                                 const wb::WBID& /*new_page_id*/,
                                 int32_t /*new_state*/) {}
  virtual void OnRunPageValuesChanged(const wb::WBID& /*doc_id*/,
                                      int32_t /*old_index*/,
                                      const wb::WBID& /*old_page_id*/,
                                      int32_t /*old_step*/,
                                      int32_t /*new_index*/,
                                      const wb::WBID& /*new_page_id*/,
                                      int32_t /*new_step*/) {}
  virtual void OnDocumentNameChanged(const wb::WBID& /*doc_id*/,
                                     const std::string& /*name*/) {}
  // The tab bar.
  virtual void OnHomeTabActivated() {}
  virtual void OnDocumentAdded(const wb::WbTabInfo& /*info*/) {}
  virtual void OnDocumentRemoved(const wb::WbTabInfo& /*info*/) {}
  virtual void OnDocumentActivated(const wb::WbTabInfo& /*info*/) {}
  virtual void OnAnalyseTaskAdded(const wb::WbTabInfo& /*info*/) {}
  virtual void OnAnalyseTaskRemoved(const wb::WbTabInfo& /*info*/) {}
  virtual void OnAnalyseTaskActivated(const wb::WbTabInfo& /*info*/) {}
  virtual void OnTabNameChanged(const wb::WbTabInfo& /*info*/) {}
  virtual void OnDocumentSaveProgress(const wb::WbTabInfo& /*info*/,
                                      int32_t /*done*/,
                                      int32_t /*total*/) {}
  // The tool bar.
  virtual void OnToolBarDocumentChanged(const wb::WBID& /*old_id*/,
                                        const wb::WBID& /*new_id*/) {}
  virtual void OnToolBarPageChanged(int32_t /*old_index*/,
                                    int32_t /*new_index*/) {}
  virtual void OnToolBarZoomChanged(const wb::WbZoomState& /*old_zoom*/,
                                    const wb::WbZoomState& /*new_zoom*/) {}
  virtual void OnToolBarRealPair(double /*old_scale*/, double /*new_scale*/) {}
  virtual void OnToolBarFlag(bool /*playing*/) {}
  virtual void OnToolBarValue(bool /*thumbnails_shown*/) {}
  virtual void OnOperateModeChanged(int32_t /*old_mode*/,
                                    int32_t /*new_mode*/) {}
  virtual void OnDrawBegun() {}
  virtual void OnDrawEnded() {}
  virtual void OnItemTypeChanged(int32_t /*old_type*/, int32_t /*new_type*/) {}
  // The item pop-up.
  virtual void OnShowPopupMenu(void* /*parent*/,
                               const gfx::Rect& /*bounds*/,
                               const gfx::Point& /*anchor*/,
                               int32_t /*mask*/,
                               const wb::WBItemDrawConfig& /*config*/,
                               base::TimeDelta /*delay*/) {}
  virtual void OnHidePopupMenu() {}
  virtual void OnQueryPopupMenu(bool* /*visible*/, bool* /*handled*/) {}
  // The analysis window.
  virtual void OnAnalyseBegin(const wb::WBID& /*id*/, int /*result*/) {}
  virtual void OnAnalyseProgress(const wb::WBID& /*id*/,
                                 int32_t /*done*/,
                                 int32_t /*total*/) {}
  virtual void OnAnalyseEnd(const wb::WBID& /*id*/, int /*result*/) {}

 protected:
  ~WhiteboardWrapperObserver() = default;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_WRAPPER_OBSERVER_H_
