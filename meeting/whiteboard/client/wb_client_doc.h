// WBClientDoc: one whiteboard document on this client: its description,
// the view state it shares with the room (scene), its pages and the
// storage that holds their received page data. Local view actions change
// the document at once, raise their event and send their command; the same
// commands from the room are applied by the Apply operations, which raise
// the same events. Received item commands are handed to the page they name.
//
// Each page's received data lies in a region of its own in the storage: a
// page's first chunk gets the running offset, which advances by the chunk's
// total, and a transfer that restarts with another total gets a new region,
// so no page's data is written over another's. The regions of one document
// together are bounded by the engine's limits, and so are the documents,
// pages and regions each sender brought and those of the whole board (the
// engine's budget, charged by Load and by each new region, given back when
// the document ends).
//
// A save writes the document as a whiteboard file: the header and each
// page's step count on the UI thread, each page's data on the document's
// "SaveDocThread", one page per task, the next page started from the reply
// to the previous one. It writes beside the target and renames over it only
// once the last page is written, so a save that does not finish (cancelled,
// abandoned for a new one, failed, or cut short by the document's end)
// leaves an earlier file at the path as it was.
//
// Made and owned by the engine (or by an import task until the room has
// confirmed it); UI thread only, but for the page writes of a save.
#ifndef MEETING_WHITEBOARD_CLIENT_WB_CLIENT_DOC_H_
#define MEETING_WHITEBOARD_CLIENT_WB_CLIENT_DOC_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "base/thread.h"
#include "base/weak_ptr.h"
#include "core/jbase/data_memory_storage.h"
#include "meeting/whiteboard/client/wb_client_page.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_doc_interface.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_records.h"

namespace wb {

class WBEngineContext;
class WBPageDataBuilder;
class WBSaveFile;

class WBClientDoc : public IWBDoc {
 public:
  // Storage reserved beyond the announced source size.
  static constexpr uint32_t kStorageReserve = 262144;
  // What one page costs the board's memory beside its data: the page and
  // its place in the document.
  static constexpr int64_t kPageCost =
      sizeof(WBClientPage) + sizeof(std::unique_ptr<WBClientPage>) + 32;

  // `context` outlives the document.
  WBClientDoc(WBEngineContext* context, const WBDocInfo& info);
  WBClientDoc(const WBClientDoc&) = delete;
  WBClientDoc& operator=(const WBClientDoc&) = delete;
  ~WBClientDoc() override;

  // IWBDoc.
  bool IsActive() const override;
  WBDocInfo& GetInfo() override;
  const WBDocInfo& GetInfo() const override;
  const WBID& GetId() const override;
  int32_t GetKind() const override;
  const WBDocScene& GetScene() const override;
  WBPlayState GetPlayState() const override;
  bool IsPlaying() const override;
  int32_t GetPageCount() const override;
  std::vector<IWBPage*> GetPages() const override;
  IWBPage* GetActivePage() const override;
  IWBPage* GetPage(int32_t index) const override;
  bool IsReady() const override;
  bool IsPresentation() const override;
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  int32_t GetActivePageIndex() const override;
  int32_t GetViewPageIndex() const override;
  WBDocView GetView() const override;
  int Save(const std::string& path) override;
  void CancelSave() override;
  int SwitchPage(int32_t index, bool reset_view) override;
  int SwitchPage(IWBPage* page, bool reset_view) override;
  int PlaySlide(const WBPlayState& state) override;
  int StopSlide() override;
  int ResetSlides() override;
  int SwitchSlide(int32_t index, const WBSlideStep& step) override;
  int SwitchSlide(IWBPage* page, const WBSlideStep& step) override;
  int SyncDocView(int32_t index, const WBPoint& position) override;
  int Unimplemented1(int32_t, int32_t) override;
  int Unimplemented2(int32_t, int32_t, int32_t) override;
  int Unimplemented3(int32_t) override;
  int SetDocName(const std::string& name) override;

  // Fills a document from a received NewDoc: one page per listed page, in
  // state 0 when `local` (this client sent or replays the data) else 1.
  // False (nothing made) without pages, with more pages than the engine's
  // bound, or without storage.
  bool Load(const NewDocCommand& new_doc, bool local, bool activate);
  // Asks the room for the pages still missing their data.
  void RequestPageData(int32_t index, bool activate);
  // The page's data for a request; `found` false without such a page.
  void GetPageChunks(const WBID& page_id,
                     bool* found,
                     std::vector<WBPageData>* chunks) const;

  // Received commands.
  int ApplySwitchPage(const SwitchPageCommand& command);
  int ApplySwitchSlide(const SwitchSlideCommand& command);
  int ApplyPlaySlide(const PlaySlideCommand& command);
  int ApplySyncDocView(const SyncDocViewCommand& command);
  int ApplySyncDocScene(const SyncDocSceneCommand& command);
  // 0, -1 (no such page, or the chunk refused) or kPageDataCorrupt.
  int ApplyPostPageData(const PostPageDataCommand& command);
  int ApplyUpdateDocName(const UpdateDocNameCommand& command);
  int ApplyOrderItem(const OrderItemCommand& command);
  // AddItem, MoveItem, DeleteItem, UpdateItem, EditText and OrderItem, to
  // the page they name (0 and nothing done when there is none).
  int HandleItemCommand(const WBCommand& command);

  // The first page with `id`, or null.
  WBClientPage* FindPage(const WBID& id) const;
  int32_t FindPageIndex(const WBID& id) const;

  WBEngineContext* context() const { return context_; }
  bool local() const { return local_; }
  // The path of the last save started (empty before the first).
  const std::string& save_path() const { return savePath_; }
  // A save runs: its thread exists.
  bool saving() const { return saveThread_ != nullptr; }
  // Where the next page region starts.
  int64_t next_data_offset() const { return nextOffset_; }
  const scoped_refptr<base::DataMemoryStorage>& storage() const {
    return storage_;
  }
  // The scene's zoom and rotation, as the engine changes them.
  WBZoom GetZoom() const;
  void SetZoom(const WBZoom& zoom);
  int32_t GetRotation() const;
  void SetRotation(int32_t rotation);

 private:
  // Copies the active page's id and slide steps into the scene.
  void UpdateActivePageFields();
  // The view page's id and `view` into the scene.
  void SetView(const WBDocView& view);
  // Every page from `from` on is not played.
  void ResetSlideSteps(int32_t from);
  bool ViewCommandsSent() const;
  template <typename F>
  void Notify(F&& f);

  // The save's page write, on the save thread: false when a write failed.
  // The last page is written through to the disk as well.
  static bool SaveThreadWritePage(WBSaveFile* file,
                                  std::unique_ptr<WBPageDataBuilder> page,
                                  bool last);
  // The reply to the write of page `index` of the save numbered `save`.
  void MainThreadSavePageCompleted(uint32_t save,
                                   int32_t index,
                                   int32_t page_count,
                                   bool written);
  // Writes the step count of page `index` and hands its data to the save
  // thread; false when the write failed.
  bool PostSavePage(int32_t index, int32_t page_count);
  // Waits for a running page write.
  void StopSaveThread();
  // Gives back to the engine's budget what Load and the page-data regions
  // took from it.
  void RefundCharges();
  // Ends a save whose write failed: its file goes, and the failure is
  // reported once as progress -1.
  void FailSave(int32_t page_count);

  WBEngineContext* const context_;
  bool ready_ = false;
  bool local_ = false;
  int64_t nextOffset_ = 0;
  WBDocScene scene_;
  WBDocInfo info_;
  int32_t activeIndex_ = -1;
  int32_t viewIndex_ = -1;
  std::vector<std::unique_ptr<WBClientPage>> pages_;
  scoped_refptr<base::DataMemoryStorage> storage_;
  std::string savePath_;
  // Open from a save's start until its last page is written or it ends.
  std::unique_ptr<WBSaveFile> saveFile_;
  std::unique_ptr<base::Thread> saveThread_;
  // Numbers the saves, so that a reply of an abandoned one is dropped.
  uint32_t saveNumber_ = 0;
  // The sender whose budget Load charged with the document and its pages
  // (none until then).
  std::optional<std::string> chargedSender_;
  int64_t chargedPages_ = 0;
  // The page-data regions charged, by the sender whose chunk opened them.
  std::map<std::string, int64_t> dataCharges_;
  base::WeakPtrFactory<WBClientDoc> weakFactory_{this};
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_CLIENT_WB_CLIENT_DOC_H_
