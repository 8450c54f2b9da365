// IWBClient: the whiteboard engine's face towards the views: documents
// (open, import, create, close, switch), the room-wide view state, items
// made for the pages, and the engine's state. Local changes that the room
// must see leave the engine as commands through its command sink; every
// change, local or received, reaches the IWBClientObserver events.
// IWBClientEngine joins this face and the meeting's IWhiteboardEngine.
// UI thread only.
#ifndef MEETING_WHITEBOARD_COMMON_WB_CLIENT_INTERFACE_H_
#define MEETING_WHITEBOARD_COMMON_WB_CLIENT_INTERFACE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/whiteboard/common/wb_client_observer.h"
#include "meeting/whiteboard/common/wb_doc_interface.h"
#include "meeting/whiteboard/common/wb_engine_observer.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/common/wb_view_state.h"

namespace wb {

class IWBClient {
 public:
  // An observer is listed once; one removed during a notification is
  // skipped by it.
  virtual int AddObserver(IWBClientObserver* observer) = 0;
  virtual int RemoveObserver(IWBClientObserver* observer) = 0;
  virtual void SetIgnoreRemoteView(bool ignore) = 0;
  virtual void SetIgnoreRemoteZoom(bool ignore) = 0;
  // A new item of `type`, the caller's until a page's AddItem answers 0.
  virtual IWBItem* CreateItem(uint32_t type) = 0;
  // A picture item from 32-bit pixels (JPEG at quality 80); null for an
  // empty or overflowing size, rows shorter than width * 4 or a failed
  // encoding.
  virtual IWBItem* CreateImageItem(const uint8_t* pixels,
                                   int32_t width,
                                   int32_t height,
                                   int32_t row_bytes) = 0;
  virtual IWBItem* CreateImageItemFromFile(const std::string& path) = 0;
  // Destroys an item the caller owns and clears the pointer.
  virtual void DestroyItem(IWBItem** item) = 0;
  virtual IWBDoc* GetActiveDocument() const = 0;
  virtual IWBDoc* FindDocument(const WBID& id) const = 0;
  virtual bool IsConnected() const = 0;
  virtual bool IsAnalysing() const = 0;
  virtual bool IsIdle() const = 0;
  virtual bool HasAuthority() const = 0;
  virtual bool IsLocked() const = 0;
  virtual bool IsIgnoringRemoteView() const = 0;
  virtual bool IsIgnoringRemoteZoom() const = 0;
  virtual uint32_t GetFlags() const = 0;
  virtual WBScene GetScene() const = 0;
  virtual WBSyncUser GetSyncUser() const = 0;
  virtual int32_t GetSyncMode() const = 0;
  // {0, 1000} and 0 for no document.
  virtual WBZoom GetZoom(const IWBDoc* doc) const = 0;
  virtual int32_t GetRotation(const IWBDoc* doc) const = 0;
  virtual int32_t IsPlayerMode() const = 0;
  // 0 when the analysis started (`id` names the coming document); -8, -3,
  // -10, -2, -5 or the analysers' code otherwise.
  virtual int OpenDocument(const std::string& path,
                           const std::string& text,
                           bool* is_virtual_printer,
                           uint8_t flag,
                           WBID* id) = 0;
  virtual int OpenDocumentData(const void* data,
                               size_t size,
                               const std::string& name,
                               int32_t data_kind,
                               int32_t value1,
                               int32_t value2,
                               WBID* id) = 0;
  // A blank document of `pages` pages of width x height.
  virtual int NewDocument(const std::string& name,
                          const std::string& default_name,
                          int32_t width,
                          int32_t height,
                          int32_t pages,
                          WBID* id) = 0;
  virtual int CloseDocument(const WBID& id, IWBDoc* next_active) = 0;
  virtual int CloseDocument(IWBDoc* doc, IWBDoc* next_active) = 0;
  virtual int CloseAllDocuments() = 0;
  virtual int ResetDocuments() = 0;
  // -1 for a document the engine does not hold; null clears.
  virtual int SetActiveDocument(IWBDoc* doc) = 0;
  virtual int GetDocumentCount() const = 0;
  virtual bool HasDocument(const WBID& id) const = 0;
  virtual int ShowThumbView(bool shown) = 0;
  virtual int SetZoom(IWBDoc* doc, const WBZoom& zoom) = 0;
  virtual int SetRotation(IWBDoc* doc, int32_t angle) = 0;
  virtual void GetDocuments(std::vector<IWBDoc*>* docs) const = 0;
  virtual std::string GetImportName(const WBID& id) const = 0;
  virtual std::string GetImportSourcePath(const WBID& id) const = 0;
  virtual int32_t GetImportLastPageIndex(const WBID& id) const = 0;
  virtual int32_t GetImportPageCount(const WBID& id) const = 0;
  // The pages the import will bring in all: 0 until its analysis has
  // counted them, -1 when there is no such import.
  virtual int32_t GetImportPageTotal(const WBID& id) const = 0;
  virtual ~IWBClient() = default;
};

class IWBClientEngine : public IWBClient, public IWhiteboardEngine {};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_CLIENT_INTERFACE_H_
