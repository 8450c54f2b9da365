// WBPlayerImpl: replays a recorded whiteboard track into an engine, each
// record decoded and executed exactly as a received command (through the
// command handler, whose hooks do nothing here), so the views show the
// recorded whiteboard. Commands the engine issues while replaying go
// nowhere, and nothing is recorded.
//
// The player only ever resets, initialises and destroys an engine it made
// itself: without a process-wide engine it makes one and registers it
// process-wide (the views find it there) until the player ends; while a
// live conference holds the process-wide engine, the player plays into a
// private engine of its own and leaves the live one alone.
//
// UI thread only.
#ifndef MEETING_WHITEBOARD_CLIENT_WB_PLAYER_H_
#define MEETING_WHITEBOARD_CLIENT_WB_PLAYER_H_

#include <cstddef>
#include <memory>

#include "meeting/whiteboard/client/wb_client_engine.h"
#include "meeting/whiteboard/common/wb_engine_observer.h"
#include "meeting/whiteboard/common/wb_handler.h"
#include "meeting/whiteboard/common/wb_player_interface.h"

namespace wb {

class WBPlayerImpl : public IWBPlayer,
                     public WBHandler,
                     public IWhiteboardEngine::Observer {
 public:
  WBPlayerImpl();
  WBPlayerImpl(const WBPlayerImpl&) = delete;
  WBPlayerImpl& operator=(const WBPlayerImpl&) = delete;
  ~WBPlayerImpl() override;

  // IWBPlayer.
  IWBClientEngine* GetEngine() override;
  int PlayData(const void* data, size_t length) override;
  int Reset() override;

  // IWhiteboardEngine::Observer: replayed commands stay here.
  void SendCommand(const WBCommand& command, bool send) override;

  WBClientEngine* client_engine() const { return engine_; }
  // Whether the engine is the process-wide one.
  bool owns_process_engine() const { return processWide_; }

 protected:
  // WBHandler: every hook does nothing.
  void OnNewDoc(const NewDocCommand&) override {}
  void OnCloseDoc(const CloseDocCommand&) override {}
  void OnInsertPage(const InsertPageCommand&) override {}
  void OnDeletePage(const DeletePageCommand&) override {}
  void OnDeleteItem(const DeleteItemCommand&) override {}
  void OnNewDocHandled(const NewDocCommand&) override {}
  void OnGetPageData(const GetPageDataCommand&) override {}
  void OnStopDownload(const StopDownloadCommand&) override {}
  void OnRejectUserSync(const RejectUserSyncCommand&) override {}
  void OnUserSync(const UserSyncCommand&) override {}
  void OnSyncWB(const SyncWBCommand&) override {}
  void OnDocReady(const DocReadyCommand&) override {}
  void OnCommandHandled(const WBCommand&) override {}

 private:
  // The private engine while a live one is process-wide.
  std::unique_ptr<WBClientEngine> ownEngine_;
  WBClientEngine* engine_ = nullptr;
  bool processWide_ = false;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_CLIENT_WB_PLAYER_H_
