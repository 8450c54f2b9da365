// WBClientEngine: the in-memory whiteboard of one client: the open
// documents, the active document, the documents being imported, the room's
// whiteboard scene and synchronisation state, and the rights that gate
// local edits. The views hold its IWBClient face, the meeting side and the
// record player its IWhiteboardEngine face, and the document analysers
// report to its AnalyseObserver face. It never talks to the network: every
// command leaves through the command observer given to Initialize, and the
// room's commands come in through HandleCommand.
//
// GetInstance is the process-wide engine of the meeting, the module and
// the record player; everything else it makes reaches the engine that made
// it through its own context, so a test process may hold several engines.
//
// UI thread only; the delayed upload start holds a weak pointer.
#ifndef MEETING_WHITEBOARD_CLIENT_WB_CLIENT_ENGINE_H_
#define MEETING_WHITEBOARD_CLIENT_WB_CLIENT_ENGINE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/weak_ptr.h"
#include "meeting/whiteboard/analyser/analyse_observer.h"
#include "meeting/whiteboard/analyser/wb_analyser_interfaces.h"
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_doc_import_task.h"
#include "meeting/whiteboard/client/wb_engine_context.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_scratch_folder.h"
#include "meeting/whiteboard/common/wb_sync_commands.h"

namespace wb {

class WBAnalyserEngine;

class WBClientEngine : public IWBClientEngine, public AnalyseObserver {
 public:
  // The delay between the echo of an own NewDoc and its upload's start.
  static constexpr int kUploadStartDelayMs = 100;

  // `player_mode` 1 for the record player, 0 for a meeting; a conference
  // mode of 3 or 4 ignores received zooms from the start.
  WBClientEngine(int32_t player_mode, int32_t conference_mode);
  WBClientEngine(const WBClientEngine&) = delete;
  WBClientEngine& operator=(const WBClientEngine&) = delete;
  ~WBClientEngine() override;

  // The process-wide engine, or null.
  static WBClientEngine* GetInstance();
  // Makes the process-wide engine when there is none; answers it.
  static WBClientEngine* CreateInstance(int32_t player_mode,
                                        int32_t conference_mode);
  static void DestroyInstance();

  // IWBClient.
  int AddObserver(IWBClientObserver* observer) override;
  int RemoveObserver(IWBClientObserver* observer) override;
  void SetIgnoreRemoteView(bool ignore) override;
  void SetIgnoreRemoteZoom(bool ignore) override;
  IWBItem* CreateItem(uint32_t type) override;
  IWBItem* CreateImageItem(const uint8_t* pixels,
                           int32_t width,
                           int32_t height,
                           int32_t row_bytes) override;
  IWBItem* CreateImageItemFromFile(const std::string& path) override;
  void DestroyItem(IWBItem** item) override;
  IWBDoc* GetActiveDocument() const override;
  IWBDoc* FindDocument(const WBID& id) const override;
  bool IsConnected() const override;
  bool IsAnalysing() const override;
  bool IsIdle() const override;
  bool HasAuthority() const override;
  bool IsLocked() const override;
  bool IsIgnoringRemoteView() const override;
  bool IsIgnoringRemoteZoom() const override;
  uint32_t GetFlags() const override;
  WBScene GetScene() const override;
  WBSyncUser GetSyncUser() const override;
  int32_t GetSyncMode() const override;
  WBZoom GetZoom(const IWBDoc* doc) const override;
  int32_t GetRotation(const IWBDoc* doc) const override;
  int32_t IsPlayerMode() const override;
  int OpenDocument(const std::string& path,
                   const std::string& text,
                   bool* is_virtual_printer,
                   uint8_t flag,
                   WBID* id) override;
  int OpenDocumentData(const void* data,
                       size_t size,
                       const std::string& name,
                       int32_t data_kind,
                       int32_t value1,
                       int32_t value2,
                       WBID* id) override;
  int NewDocument(const std::string& name,
                  const std::string& default_name,
                  int32_t width,
                  int32_t height,
                  int32_t pages,
                  WBID* id) override;
  int CloseDocument(const WBID& id, IWBDoc* next_active) override;
  int CloseDocument(IWBDoc* doc, IWBDoc* next_active) override;
  int CloseAllDocuments() override;
  int ResetDocuments() override;
  int SetActiveDocument(IWBDoc* doc) override;
  int GetDocumentCount() const override;
  bool HasDocument(const WBID& id) const override;
  int ShowThumbView(bool shown) override;
  int SetZoom(IWBDoc* doc, const WBZoom& zoom) override;
  int SetRotation(IWBDoc* doc, int32_t angle) override;
  void GetDocuments(std::vector<IWBDoc*>* docs) const override;
  std::string GetImportName(const WBID& id) const override;
  std::string GetImportSourcePath(const WBID& id) const override;
  int32_t GetImportLastPageIndex(const WBID& id) const override;
  int32_t GetImportPageCount(const WBID& id) const override;
  int32_t GetImportPageTotal(const WBID& id) const override;

  // IWhiteboardEngine.
  int Initialize(Observer* observer) override;
  int Uninitialize() override;
  int Start() override;
  int Stop() override;
  int CloseRecordedDocuments() override;
  int SetPlaybackAttached(bool attached) override;
  int SetUserSlot(int32_t slot) override;
  int SetUserId(const std::string& user_id) override;
  int CopyUserId(const std::string& unused) override;
  int SetAuthority(bool authority) override;
  int Lock() override;
  int Unlock() override;
  int SetSyncMode(int32_t mode) override;
  std::vector<WBSnapshotDoc> GetDocumentInfos() const override;
  std::vector<WBPageData> GetPageData(const WBID& doc,
                                      const WBID& page,
                                      bool* complete) const override;
  std::optional<WBDocScene> GetDocScene(const WBID& doc) const override;
  int HandleCommand(const WBCommand& command) override;
  int HandleOwnCommand(const WBCommand& command) override;

  // AnalyseObserver.
  void OnTaskBegin(const AnalyseTaskBegin& begin) override;
  void OnPageNums(const AnalysePageNums& nums) override;
  void OnTaskProgress(const AnalysedPage& page) override;
  void OnTaskEnd(const AnalyseTaskEnd& end) override;

  // Closes every document and drops every import: mode 0 sends CloseDoc
  // and raises nothing, 1 sends CloseDoc and raises OnCloseDoc, 2 only
  // raises OnCloseDoc.
  void ResetAll(int mode);

  bool initialized() const { return initialized_; }
  int32_t user_slot() const { return userSlot_; }
  const std::string& user_id() const { return context_.user_id(); }
  const std::string& second_user_id() const { return secondUserId_; }
  // The NewDoc flags of an open document (bit 1: made by a recording).
  uint32_t GetDocFlags(const WBID& id) const;
  WBClientDoc* FindClientDoc(const WBID& id) const;
  WBDocImportTask* FindImportTask(const WBID& id) const;
  size_t import_task_count() const { return tasks_.size(); }
  // The analysers' scratch folder, shared by the process's engines; empty
  // while this engine is not initialised.
  const std::string& scratch_folder() const;
  WBEngineContext& context() { return context_; }
  const WBEngineContext& context() const { return context_; }

 private:
  struct OpenDoc {
    std::unique_ptr<WBClientDoc> doc;
    uint32_t flags = 0;
  };

  // Engine command handling (wb_client_engine_commands.cc).
  int Dispatch(const WBCommand& command, bool own);
  bool ViewGated() const;
  // A sync user leads this client's view (or a recording is replayed).
  bool Following() const;
  void SwitchToDocument(const WBID& id);
  // For a received zoom or rotation: switches to the named document and
  // answers the active one; null when gated or the document is not open.
  WBClientDoc* ViewTarget(const WBID& id);
  int HandleNewDoc(const NewDocCommand& command);
  int HandleCloseDoc(const CloseDocCommand& command);
  int HandleItemCommand(const WBCommand& command);
  int HandleShowThumbView(const ShowThumbViewCommand& command);
  int HandleZoomDocView(const ZoomDocViewCommand& command);
  int HandleRotationDocView(const RotationDocViewCommand& command);
  int HandleUpdateDocName(const UpdateDocNameCommand& command);
  int HandlePostPageData(const PostPageDataCommand& command, bool own);
  int HandleSyncWB(const SyncWBCommand& command);
  int HandleSyncWBScene(const SyncWBSceneCommand& command);
  int HandleSyncDocScene(const SyncDocSceneCommand& command);
  int HandleUserSync(const UserSyncCommand& command);
  void StartUploadAfterEcho(const WBID& id);

  // Documents and imports.
  int CheckCanImport() const;
  WBID NewDocId() const;
  // A new document of this user's with a fresh id.
  WBDocInfo NewDocInfo(const std::string& name,
                       const std::string& source) const;
  // Keeps the import task of a started analysis; an analysis that did not
  // start (-1) is refused, except for a blank document.
  int StartImport(IWBAnalyser* analyser,
                  int task_id,
                  const WBDocInfo& info,
                  const std::string& text,
                  uint8_t flag,
                  WBID* id);
  WBDocImportTask* FindTaskById(int task_id) const;
  void RemoveTask(const WBDocImportTask* task);
  void DropAllTasks();
  size_t IndexOf(const IWBDoc* doc) const;
  // Takes an open document out of the list.
  std::unique_ptr<WBClientDoc> Unlink(const IWBDoc* doc);
  // Closes every document (or those a recording made), moving the active
  // document on; CloseDoc sent and OnCloseDoc raised as asked.
  void CloseDocs(bool recorded_only, bool send, bool notify);
  // The document after `doc`, else the one before it, else none.
  WBClientDoc* NextActiveAfter(const IWBDoc* doc) const;
  // Makes `doc` (or none) active, mirrors it into the scene and, when
  // connected and `request`, lets it ask for its missing page data. Raises
  // OnActiveDocChanged when `notify` and the active document changed.
  void MakeActive(WBClientDoc* doc, bool notify, bool request = true);
  void SendSwitchDoc();
  void SendCloseDoc(const WBID& id);
  void SendNewDoc(WBDocImportTask* task);
  // UserSync, SyncWBScene and the documents' SyncDocScenes.
  void SendSyncState();
  void SendScene();
  bool ViewCommandsSent() const { return context_.sync_mode() != 0; }
  IWBItem* MakeImageItem(const AnalysedPage& page);
  template <typename F>
  void Notify(F&& f) {
    context_.Notify(std::forward<F>(f));
  }

  WBEngineContext context_;
  bool initialized_ = false;
  const int32_t playerMode_;
  int32_t userSlot_ = -1;
  bool playbackAttached_ = false;
  std::string secondUserId_;
  WBSyncUser syncUser_;
  // The room echoed this client's UserSync since its last sync change.
  bool syncEchoAnswered_ = false;
  WBScene scene_;
  WBAnalyserEngine* analyser_ = nullptr;
  std::vector<std::unique_ptr<WBDocImportTask>> tasks_;
  std::vector<OpenDoc> docs_;
  base::WeakPtrFactory<WBClientEngine> weakFactory_{this};
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_CLIENT_WB_CLIENT_ENGINE_H_
