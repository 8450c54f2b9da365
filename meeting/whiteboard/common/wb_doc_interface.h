// IWBDoc: one whiteboard document as the views and the engine see it: its
// description, its shared view state (scene), its pages and the local view
// actions (switch page, slide show, view position, name), each of which
// changes the document at once, raises its event and sends its command.
// UI thread only.
#ifndef MEETING_WHITEBOARD_COMMON_WB_DOC_INTERFACE_H_
#define MEETING_WHITEBOARD_COMMON_WB_DOC_INTERFACE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/common/wb_page_interface.h"
#include "meeting/whiteboard/common/wb_records.h"
#include "meeting/whiteboard/common/wb_view_state.h"

namespace wb {

class IWBDoc {
 public:
  virtual bool IsActive() const = 0;
  virtual WBDocInfo& GetInfo() = 0;
  virtual const WBDocInfo& GetInfo() const = 0;
  virtual const WBID& GetId() const = 0;
  virtual int32_t GetKind() const = 0;
  virtual const WBDocScene& GetScene() const = 0;
  virtual WBPlayState GetPlayState() const = 0;
  virtual bool IsPlaying() const = 0;
  virtual int32_t GetPageCount() const = 0;
  virtual std::vector<IWBPage*> GetPages() const = 0;
  // Null when the active index is outside the pages.
  virtual IWBPage* GetActivePage() const = 0;
  virtual IWBPage* GetPage(int32_t index) const = 0;
  // Every page holds its data.
  virtual bool IsReady() const = 0;
  virtual bool IsPresentation() const = 0;
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetHeight() const = 0;
  virtual int32_t GetActivePageIndex() const = 0;
  virtual int32_t GetViewPageIndex() const = 0;
  virtual WBDocView GetView() const = 0;
  // Saving as a whiteboard file; -1 until the document file is built.
  virtual int Save(const std::string& path) = 0;
  virtual void CancelSave() = 0;
  // -1 for an index outside the pages.
  virtual int SwitchPage(int32_t index, bool reset_view) = 0;
  virtual int SwitchPage(IWBPage* page, bool reset_view) = 0;
  virtual int PlaySlide(const WBPlayState& state) = 0;
  virtual int StopSlide() = 0;
  virtual int ResetSlides() = 0;
  virtual int SwitchSlide(int32_t index, const WBSlideStep& step) = 0;
  virtual int SwitchSlide(IWBPage* page, const WBSlideStep& step) = 0;
  virtual int SyncDocView(int32_t index, const WBPoint& position) = 0;
  // Three operations without a known meaning: -1, -1 and 0.
  virtual int Unimplemented1(int32_t, int32_t) = 0;
  virtual int Unimplemented2(int32_t, int32_t, int32_t) = 0;
  virtual int Unimplemented3(int32_t) = 0;
  // -1 when the name is unchanged.
  virtual int SetDocName(const std::string& name) = 0;
  virtual ~IWBDoc() = default;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_DOC_INTERFACE_H_
