// IWBToolBar: the tool bar as the view controller sees it, and the target
// through which the bar's buttons, menus and queries reach the controller.
// The host's own tool bar (the conference window's) or the views' workspace
// implements the bar; the controller implements the target. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_TOOL_BAR_INTERFACE_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_TOOL_BAR_INTERFACE_H_

#include <cstdint>
#include <string>

#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "meeting/whiteboard/views/ui_base/wb_views_records.h"

namespace wb {

// Tools.
inline constexpr int32_t kToolHand = 0;
// Selects, or draws items of the current type while drawing is on.
inline constexpr int32_t kToolSelect = 1;
inline constexpr int32_t kToolEraser = 2;

// Page commands.
inline constexpr int32_t kPageCommandPrevious = 0;
inline constexpr int32_t kPageCommandNext = 1;
inline constexpr int32_t kPageCommandStartShow = 2;
inline constexpr int32_t kPageCommandStopShow = 3;
inline constexpr int32_t kPageCommandMarkerOn = 4;
inline constexpr int32_t kPageCommandMarkerOff = 5;

// Zoom commands; any value above 4 fits the width like 0.
inline constexpr int32_t kZoomCommandFitWidth = 0;
inline constexpr int32_t kZoomCommandFitPage = 1;
inline constexpr int32_t kZoomCommandOut = 2;
inline constexpr int32_t kZoomCommandIn = 3;
inline constexpr int32_t kZoomCommandActualSize = 4;

// How many item types have a drawing configuration (0 to 8).
inline constexpr int kDrawConfigCount = 9;

class IWBToolBar {
 public:
  class Target {
   public:
    virtual void ExecutePageCommand(int32_t command) = 0;
    virtual void ShowPage(int32_t index) = 0;
    virtual void ExecuteZoomCommand(int32_t command) = 0;
    virtual void SetZoom(const WbZoomState& zoom) = 0;
    virtual void SetRotation(int32_t rotation) = 0;
    virtual void SetTool(int32_t tool) = 0;
    virtual void StartDrawing() = 0;
    virtual void StopDrawing() = 0;
    virtual void SetItemType(int32_t type) = 0;
    // The straight line's pen style and arrow type.
    virtual void SetLineStyle(int32_t pen_style, int32_t arrow_type) = 0;
    // Indexes outside 0 to 8 are ignored.
    virtual void SetItemDrawConfig(int32_t index,
                                   const WBItemDrawConfig& config) = 0;
    // Asks the engine, which reports the setting back.
    virtual void ShowThumbnails(bool shown) = 0;
    virtual void ClearCurrentPage() = 0;
    // False without a shown document or while its page is not loaded.
    virtual bool InsertImageFile(const std::string& path) = 0;
    // 32-bit pixels, `row_bytes` a row.
    virtual bool InsertImagePixels(const uint8_t* pixels,
                                   int32_t width,
                                   int32_t height,
                                   int32_t row_bytes) = 0;
    virtual int32_t GetTool() const = 0;
    // A shared default record for indexes outside 0 to 8.
    virtual const WBItemDrawConfig& GetItemDrawConfig(int32_t index) const = 0;
    virtual int32_t GetItemType() const = 0;
    virtual WbZoomState GetZoom() const = 0;
    virtual double GetZoomScale() const = 0;
    virtual int32_t GetRotation() const = 0;
    virtual bool IsDrawing() const = 0;
    virtual bool IsSlidePlaying() const = 0;
    virtual bool IsThumbnailShown() const = 0;
    virtual std::string GetDocName() const = 0;
    virtual int32_t GetDocPageCount() const = 0;
    virtual int32_t GetCurrentPageIndex() const = 0;
    virtual bool IsCurrentPageLoaded() const = 0;
    virtual bool IsDocFullyLoaded() const = 0;

   protected:
    virtual ~Target() = default;
  };

  virtual ~IWBToolBar() = default;
  // Null detaches.
  virtual void SetTarget(Target* target) = 0;
  virtual Target* GetTarget() const = 0;
  virtual void OnShownDocChanged(const WBID& old_id, const WBID& new_id) = 0;
  virtual void OnPageChanged(int32_t old_index, int32_t new_index) = 0;
  virtual void OnZoomChanged(const WbZoomState& old_zoom,
                             const WbZoomState& new_zoom) = 0;
  virtual void OnScaleChanged(double old_scale, double new_scale) = 0;
  virtual void OnRunStateValues(int32_t first, int32_t second) = 0;
  virtual void OnSlideShowChanged(bool playing) = 0;
  virtual void OnThumbViewShown(bool shown) = 0;
  virtual void OnToolChanged(int32_t old_tool, int32_t new_tool) = 0;
  virtual void OnDrawingStarted() = 0;
  virtual void OnDrawingStopped() = 0;
  virtual void OnItemTypeChanged(int32_t old_type, int32_t new_type) = 0;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_TOOL_BAR_INTERFACE_H_
