// IWBAnalysisWindow: the window that shows the progress of the document
// being made or imported, and the target through which the host asks
// whether such tasks are pending. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_ANALYSIS_WINDOW_INTERFACE_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_ANALYSIS_WINDOW_INTERFACE_H_

#include <cstdint>
#include <vector>

#include "meeting/whiteboard/common/wb_id.h"

namespace wb {

class IWBAnalysisWindow {
 public:
  class Target {
   public:
    virtual bool HasAnalysisTasks() const = 0;
    // In start order.
    virtual std::vector<WBID> GetAnalysisTaskIds() const = 0;

   protected:
    virtual ~Target() = default;
  };

  virtual ~IWBAnalysisWindow() = default;
  virtual void SetTarget(Target* target) = 0;
  virtual Target* GetTarget() const = 0;
  // The empty id (number -1, no owner) clears it.
  virtual void SetDocId(const WBID& id) = 0;
  virtual WBID GetDocId() const = 0;
  virtual void OnAnalyseState(const WBID& id, int result) = 0;
  virtual void OnAnalyseProgress(const WBID& id,
                                 int32_t pages_done,
                                 int32_t page_count) = 0;
  virtual void OnAnalyseEnd(const WBID& id, int result) = 0;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_ANALYSIS_WINDOW_INTERFACE_H_
