// A whiteboard room in one test process: clients, each an engine behind its
// command handler, and a relay that plays the room's part. Every command a
// client sends is stamped and serialised as the meeting does, and deliveries
// run from one queue in one global order: NewDoc goes to everyone (the
// sender's echo included), the sender's own PostPageData is dispatched back
// to it locally after the others got it, UserSync is echoed to its sender
// the first time after a change of its sync mode (or always, on request),
// a SyncWB is answered with the room's SyncWB and the documents the room
// holds, and GetPageData with the chunks the room keeps. Everything else
// goes to the other clients.
#ifndef MEETING_WHITEBOARD_CLIENT_TESTS_SUPPORT_WB_ROOM_H_
#define MEETING_WHITEBOARD_CLIENT_TESTS_SUPPORT_WB_ROOM_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/weak_ptr.h"
#include "meeting/whiteboard/client/wb_client_engine.h"
#include "meeting/whiteboard/common/wb_handler.h"
#include "meeting/whiteboard/common/wb_sync_commands.h"

namespace wb::test {

class Room;

// A handler whose hooks only count.
class CountingHandler : public WBHandler {
 public:
  int hooks = 0;

 protected:
  void OnNewDoc(const NewDocCommand&) override { ++hooks; }
  void OnCloseDoc(const CloseDocCommand&) override { ++hooks; }
  void OnInsertPage(const InsertPageCommand&) override { ++hooks; }
  void OnDeletePage(const DeletePageCommand&) override { ++hooks; }
  void OnDeleteItem(const DeleteItemCommand&) override { ++hooks; }
  void OnNewDocHandled(const NewDocCommand&) override { ++hooks; }
  void OnGetPageData(const GetPageDataCommand&) override { ++hooks; }
  void OnStopDownload(const StopDownloadCommand&) override { ++hooks; }
  void OnRejectUserSync(const RejectUserSyncCommand&) override { ++hooks; }
  void OnUserSync(const UserSyncCommand&) override { ++hooks; }
  void OnSyncWB(const SyncWBCommand&) override { ++hooks; }
  void OnDocReady(const DocReadyCommand&) override { ++hooks; }
  void OnCommandHandled(const WBCommand&) override { ++hooks; }
};

// Wakes a waiting room on the events that arrive from the thread's tasks.
class RoomWaker : public IWBClientObserver {
 public:
  explicit RoomWaker(Room* room) : room_(room) {}
  void OnNewDoc(int, IWBDoc*, IWBDoc*, bool) override;
  void OnImportBegin(int, const WBID&) override;
  void OnImportProgress(const WBID&, int, int) override;
  void OnImportEnd(int, const WBID&) override;
  void OnPageDataProgress(IWBDoc*, IWBPage*, int32_t, int32_t, bool) override;

 private:
  Room* const room_;
};

class RoomClient : public IWhiteboardEngine::Observer {
 public:
  RoomClient(Room* room, const std::string& user);
  ~RoomClient() override;

  void SendCommand(const WBCommand& command, bool send) override;

  // SHA-256 of every page's item records, document by document.
  std::string Digest() const;
  // The first document, or null.
  WBClientDoc* FirstDoc() const;
  // How many commands of `type` this client sent to the room.
  int SentCount(uint16_t type) const;

  Room* const room;
  const std::string user;
  RoomWaker waker;
  WBClientEngine engine{0, -1};
  CountingHandler handler;
  // Every command it sent to the room (stamped bytes), and what it only
  // recorded.
  std::vector<std::vector<uint8_t>> sent;
  std::vector<std::vector<uint8_t>> recordOnly;
  // The mode of the last UserSync the room echoed.
  std::optional<int32_t> echoedSyncMode;
};

class Room {
 public:
  Room();
  ~Room();

  // A client whose engine is initialised with its id; started unless
  // `start` is false.
  RoomClient* Join(const std::string& user, bool start = true);
  void Submit(RoomClient* from, const std::vector<uint8_t>& bytes);

  // Delivers until the queue is empty (a delivery may queue more).
  void Pump();
  // Delivers one queued command; false when none is queued.
  bool PumpOne();
  // Runs the thread's tasks and the deliveries until `done` holds or
  // `timeout_ms` pass (then false).
  bool RunUntil(const std::function<bool()>& done, int timeout_ms = 30000);
  // Every client holds exactly `docs` documents, and every page of them
  // its data.
  bool EveryoneLoaded(size_t docs) const;
  // Lets a waiting RunUntil deliver and check again.
  void Wake();

  // Answers GetPageData into the held list instead of the queue.
  bool holdPageDataAnswers = false;
  // Forgets every queued delivery (a connection that dropped).
  void DropQueued();
  // Releases `n` held answers into the queue.
  void ReleaseHeld(size_t n);
  size_t held_count() const { return held_.size(); }
  // Echoes every UserSync to its sender.
  bool echoEveryUserSync = false;
  // The room's answer to the next SyncWB (else one listing nothing).
  std::optional<SyncWBCommand> nextSyncAnswer;
  // Every delivery in order: type and the receiving user.
  std::vector<std::pair<uint16_t, std::string>> deliveries;
  // Chunks of uploads in flight now, and the most seen at once.
  int inFlight = 0;
  int maxInFlight = 0;
  // Called after each delivery.
  std::function<void(uint16_t type, RoomClient* to)> afterDelivery;

  const std::vector<std::unique_ptr<RoomClient>>& clients() const {
    return clients_;
  }

 private:
  struct Delivery {
    RoomClient* to;
    std::vector<uint8_t> bytes;
    bool own;
  };
  void OnWake();
  void OnTimeout(int generation);
  void QueueToOthers(RoomClient* from, const std::vector<uint8_t>& bytes);
  void Queue(RoomClient* to, std::vector<uint8_t> bytes, bool own);

  std::vector<std::unique_ptr<RoomClient>> clients_;
  std::deque<Delivery> queue_;
  std::deque<Delivery> held_;
  // The room's documents (their NewDoc bytes) and their page data.
  std::vector<std::pair<WBID, std::vector<uint8_t>>> docs_;
  std::map<std::pair<WBID, WBID>, std::vector<std::vector<uint8_t>>> pageData_;
  const std::function<bool()>* waiting_ = nullptr;
  bool wakePosted_ = false;
  bool timedOut_ = false;
  int generation_ = 0;
  base::RepeatingClosure quit_;
  base::WeakPtrFactory<Room> weakFactory_{this};
};

// SHA-256 of every page's item records, document by document, with each
// document's id.
std::string EngineDigest(const WBClientEngine& engine);

// The command's bytes stamped by `user`, as the meeting sends them.
std::vector<uint8_t> StampedBytes(const WBCommand& command,
                                  const std::string& user);

}  // namespace wb::test

#endif  // MEETING_WHITEBOARD_CLIENT_TESTS_SUPPORT_WB_ROOM_H_
