// Every event of the whiteboard engine's observer as one line of JSON, so
// that a test waits on what the whiteboard views would be told:
//
//   {"event":"wb","what":"OnItemAdded","doc":{"number":1,"owner":"alice"},
//    "page":{"number":2,"owner":"alice","index":0},"anchor":null,
//    "item":{"number":7,"owner":"bob","type":1,"version":1,
//            "modifier":"bob"}}
//
// "what" is the event's name; documents, pages and items are named by
// their ids (null for none), a page also by its index and an item by its
// type and its key's version and modifier; the other arguments by name:
//
//   OnNewDoc result doc active local      OnCloseDoc doc active
//   OnDocSaveProgress doc saved count     OnImportBegin result id
//   OnImportProgress id index pages       OnImportEnd result id
//   OnWhiteboardSynced                    OnDisconnected code
//   OnAuthorityChanged authority          OnLockChanged locked
//   OnSyncUserChanged user {state slot user}
//   OnSyncModeChanged mode                OnSceneChanged old new
//                                         ({active thumb_view})
//   OnShowThumbView shown                 OnDocZoomChanged doc old new
//                                         ({mode value})
//   OnDocRotationChanged doc old new      OnActiveDocChanged old new
//   OnDocSceneChanged doc old new ({current_page step step_count zoom
//                     view_page playing})
//   OnDocNameChanged doc name
//   OnPlaySlideChanged doc old_page old_state page state
//                     ({playing param1 param2 start_page})
//   OnDocViewChanged doc old_page old_view page view ({reset x y})
//   OnPageDataProgress doc page received size downloading
//   OnReserved22, OnReserved23 (never raised)
//   OnPageSwitched doc old_page page
//   OnSlideSwitched doc old_page old_step page step ({count current})
//   OnItemAdded doc page anchor item      OnItemsDeleted doc page items
//   OnItemsMoved doc page items           OnItemsUpdated doc page items mask
//   OnItemOrdered doc page anchor item
//   OnTextEdited doc page item edit {op position end new_length before
//                after text} and "text", the item's whole text after it
#ifndef TESTS_INTEGRATION_WHITEBOARD_EVENT_LINES_H_
#define TESTS_INTEGRATION_WHITEBOARD_EVENT_LINES_H_

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "meeting/whiteboard/common/wb_client_observer.h"
#include "tests/integration/callback_lines.h"

namespace integration {

nlohmann::json DocJson(const wb::IWBDoc* doc);
nlohmann::json PageJson(const wb::IWBPage* page);
nlohmann::json ItemJson(const wb::IWBItem* item);

class WhiteboardEventLines : public wb::IWBClientObserver {
 public:
  explicit WhiteboardEventLines(LineSink sink);
  ~WhiteboardEventLines() override;

  void OnNewDoc(int result,
                wb::IWBDoc* doc,
                wb::IWBDoc* active,
                bool local) override;
  void OnCloseDoc(wb::IWBDoc* doc, wb::IWBDoc* active) override;
  void OnDocSaveProgress(wb::IWBDoc* doc, int saved, int count) override;
  void OnImportBegin(int result, const wb::WBID& id) override;
  void OnImportProgress(const wb::WBID& id, int index, int pages) override;
  void OnImportEnd(int result, const wb::WBID& id) override;
  void OnWhiteboardSynced() override;
  void OnDisconnected(int code) override;
  void OnAuthorityChanged(bool authority) override;
  void OnLockChanged(bool locked) override;
  void OnSyncUserChanged(const wb::WBSyncUser& user) override;
  void OnSyncModeChanged(int mode) override;
  void OnSceneChanged(const wb::WBScene& old_scene,
                      const wb::WBScene& new_scene) override;
  void OnShowThumbView(bool shown) override;
  void OnDocZoomChanged(wb::IWBDoc* doc,
                        const wb::WBZoom& old_zoom,
                        const wb::WBZoom& new_zoom) override;
  void OnDocRotationChanged(wb::IWBDoc* doc,
                            int32_t old_rotation,
                            int32_t new_rotation) override;
  void OnActiveDocChanged(wb::IWBDoc* old_doc, wb::IWBDoc* new_doc) override;
  void OnDocSceneChanged(wb::IWBDoc* doc,
                         const wb::WBDocScene& old_scene,
                         const wb::WBDocScene& new_scene) override;
  void OnDocNameChanged(wb::IWBDoc* doc, const std::string& name) override;
  void OnPlaySlideChanged(wb::IWBDoc* doc,
                          wb::IWBPage* old_page,
                          const wb::WBPlayState& old_state,
                          wb::IWBPage* new_page,
                          const wb::WBPlayState& new_state) override;
  void OnDocViewChanged(wb::IWBDoc* doc,
                        wb::IWBPage* old_page,
                        const wb::WBDocView& old_view,
                        wb::IWBPage* new_page,
                        const wb::WBDocView& new_view) override;
  void OnPageDataProgress(wb::IWBDoc* doc,
                          wb::IWBPage* page,
                          int32_t received,
                          int32_t size,
                          bool downloading) override;
  void OnReserved22(void*, void*, void*, void*) override;
  void OnReserved23(void*, void*) override;
  void OnPageSwitched(wb::IWBDoc* doc,
                      wb::IWBPage* old_page,
                      wb::IWBPage* page) override;
  void OnSlideSwitched(wb::IWBDoc* doc,
                       wb::IWBPage* old_page,
                       const wb::WBSlideStep& old_step,
                       wb::IWBPage* page,
                       const wb::WBSlideStep& step) override;
  void OnItemAdded(wb::IWBDoc* doc,
                   wb::IWBPage* page,
                   wb::IWBItem* anchor,
                   wb::IWBItem* item) override;
  void OnItemsDeleted(wb::IWBDoc* doc,
                      wb::IWBPage* page,
                      const std::vector<wb::IWBItem*>& items) override;
  void OnItemsMoved(wb::IWBDoc* doc,
                    wb::IWBPage* page,
                    const std::vector<wb::IWBItem*>& items) override;
  void OnItemsUpdated(wb::IWBDoc* doc,
                      wb::IWBPage* page,
                      const std::vector<wb::IWBItem*>& items,
                      uint32_t mask) override;
  void OnItemOrdered(wb::IWBDoc* doc,
                     wb::IWBPage* page,
                     wb::IWBItem* anchor,
                     wb::IWBItem* item) override;
  void OnTextEdited(wb::IWBDoc* doc,
                    wb::IWBPage* page,
                    wb::IWBItem* item,
                    const wb::WBTextEdit& edit) override;

 private:
  void Print(const char* what, nlohmann::json fields);

  const LineSink sink_;
};

}  // namespace integration

#endif  // TESTS_INTEGRATION_WHITEBOARD_EVENT_LINES_H_
