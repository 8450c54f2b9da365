// IWBClientObserver: the 32 events through which the whiteboard engine, its
// documents and its pages tell the views (and tests) of every change, local
// or received. All are called synchronously on the UI thread, each observer
// in the order of registration; every event has an empty default so that an
// observer overrides only what it follows. Slots 22 and 23 are reserved and
// never raised.
#ifndef MEETING_WHITEBOARD_COMMON_WB_CLIENT_OBSERVER_H_
#define MEETING_WHITEBOARD_COMMON_WB_CLIENT_OBSERVER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/common/wb_records.h"
#include "meeting/whiteboard/common/wb_text_edit.h"
#include "meeting/whiteboard/common/wb_view_state.h"

namespace wb {

class IWBDoc;
class IWBPage;

// The empty defaults name their parameters, in comments, for the reader.
class IWBClientObserver {
 public:
  virtual void OnNewDoc(int /*result*/,
                        IWBDoc* /*doc*/,
                        IWBDoc* /*active*/,
                        bool /*local*/) {}
  // Before the document is deleted.
  virtual void OnCloseDoc(IWBDoc* /*doc*/, IWBDoc* /*active*/) {}
  virtual void OnDocSaveProgress(IWBDoc* /*doc*/,
                                 int /*saved*/,
                                 int /*count*/) {}
  virtual void OnImportBegin(int /*result*/, const WBID& /*id*/) {}
  virtual void OnImportProgress(const WBID& /*id*/,
                                int /*index*/,
                                int /*pages*/) {}
  virtual void OnImportEnd(int /*result*/, const WBID& /*id*/) {}
  virtual void OnWhiteboardSynced() {}
  virtual void OnDisconnected(int /*code*/) {}
  virtual void OnAuthorityChanged(bool /*authority*/) {}
  virtual void OnLockChanged(bool /*locked*/) {}
  virtual void OnSyncUserChanged(const WBSyncUser& /*user*/) {}
  virtual void OnSyncModeChanged(int /*mode*/) {}
  virtual void OnSceneChanged(const WBScene& /*old_scene*/,
                              const WBScene& /*new_scene*/) {}
  virtual void OnShowThumbView(bool /*shown*/) {}
  virtual void OnDocZoomChanged(IWBDoc* /*doc*/,
                                const WBZoom& /*old_zoom*/,
                                const WBZoom& /*new_zoom*/) {}
  virtual void OnDocRotationChanged(IWBDoc* /*doc*/,
                                    int32_t /*old_rotation*/,
                                    int32_t /*new_rotation*/) {}
  virtual void OnActiveDocChanged(IWBDoc* /*old_doc*/, IWBDoc* /*new_doc*/) {}
  virtual void OnDocSceneChanged(IWBDoc* /*doc*/,
                                 const WBDocScene& /*old_scene*/,
                                 const WBDocScene& /*new_scene*/) {}
  virtual void OnDocNameChanged(IWBDoc* /*doc*/, const std::string& /*name*/) {}
  virtual void OnPlaySlideChanged(IWBDoc* /*doc*/,
                                  IWBPage* /*old_page*/,
                                  const WBPlayState& /*old_state*/,
                                  IWBPage* /*new_page*/,
                                  const WBPlayState& /*new_state*/) {}
  virtual void OnDocViewChanged(IWBDoc* /*doc*/,
                                IWBPage* /*old_page*/,
                                const WBDocView& /*old_view*/,
                                IWBPage* /*new_page*/,
                                const WBDocView& /*new_view*/) {}
  virtual void OnPageDataProgress(IWBDoc* /*doc*/,
                                  IWBPage* /*page*/,
                                  int32_t /*received*/,
                                  int32_t /*size*/,
                                  bool /*downloading*/) {}
  // Reserved.
  virtual void OnReserved22(void*, void*, void*, void*) {}
  // Reserved.
  virtual void OnReserved23(void*, void*) {}
  virtual void OnPageSwitched(IWBDoc* /*doc*/,
                              IWBPage* /*old_page*/,
                              IWBPage* /*page*/) {}
  virtual void OnSlideSwitched(IWBDoc* /*doc*/,
                               IWBPage* /*old_page*/,
                               const WBSlideStep& /*old_step*/,
                               IWBPage* /*page*/,
                               const WBSlideStep& /*step*/) {}
  // `anchor` is the item directly below the new one, or null.
  virtual void OnItemAdded(IWBDoc* /*doc*/,
                           IWBPage* /*page*/,
                           IWBItem* /*anchor*/,
                           IWBItem* /*item*/) {}
  // The items are destroyed after the event.
  virtual void OnItemsDeleted(IWBDoc* /*doc*/,
                              IWBPage* /*page*/,
                              const std::vector<IWBItem*>& /*items*/) {}
  virtual void OnItemsMoved(IWBDoc* /*doc*/,
                            IWBPage* /*page*/,
                            const std::vector<IWBItem*>& /*items*/) {}
  virtual void OnItemsUpdated(IWBDoc* /*doc*/,
                              IWBPage* /*page*/,
                              const std::vector<IWBItem*>& /*items*/,
                              uint32_t /*mask*/) {}
  // `item` now lies directly above `anchor`.
  virtual void OnItemOrdered(IWBDoc* /*doc*/,
                             IWBPage* /*page*/,
                             IWBItem* /*anchor*/,
                             IWBItem* /*item*/) {}
  virtual void OnTextEdited(IWBDoc* /*doc*/,
                            IWBPage* /*page*/,
                            IWBItem* /*item*/,
                            const WBTextEdit& /*edit*/) {}

 protected:
  virtual ~IWBClientObserver() = default;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_CLIENT_OBSERVER_H_
