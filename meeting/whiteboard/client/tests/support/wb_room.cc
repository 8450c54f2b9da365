/*
 * Runs several whiteboard clients against a simulated room on one thread. A command goes through
 * RoomClient::SendCommand, which stamps it, to Room::Submit, which only queues deliveries; PumpOne
 * later hands them to the receivers' handlers. One FIFO queue thus fixes the order of everything,
 * and a delivery may lead to further sends. RunUntil combines these deliveries with the thread's
 * own tasks: engine events call Wake, which posts one OnWake that pumps and checks the condition
 * again, while a delayed task ends the wait.
 */
#include "meeting/whiteboard/client/tests/support/wb_room.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"
#include "meeting/whiteboard/common/wb_command_entry.h"
#include "meeting/whiteboard/common/wb_command_factory.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_doc_interface.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_page_interface.h"

namespace wb::test {

// The command is const, so the header is stamped on a copy made by a round trip: serialise, read
// back, InitCommandHeader with `user`, serialise again.
std::vector<uint8_t> StampedBytes(const WBCommand& command,
                                  const std::string& user) {
  scoped_refptr<WBCommandEntry> entry = SerializeCommand(command);
  std::vector<uint8_t> bytes = BytesOf(entry->data.get());
  std::unique_ptr<WBCommand> copy = ReadCommand(bytes.data(), bytes.size());
  InitCommandHeader(user, copy.get());
  return BytesOf(SerializeCommand(*copy)->data.get());
}

void RoomWaker::OnNewDoc(int, IWBDoc*, IWBDoc*, bool) {
  room_->Wake();
}

void RoomWaker::OnImportBegin(int, const WBID&) {
  room_->Wake();
}

void RoomWaker::OnImportProgress(const WBID&, int, int) {
  room_->Wake();
}

void RoomWaker::OnImportEnd(int, const WBID&) {
  room_->Wake();
}

void RoomWaker::OnPageDataProgress(IWBDoc*, IWBPage*, int32_t, int32_t, bool) {
  room_->Wake();
}

RoomClient::RoomClient(Room* room, const std::string& user)
    : room(room), user(user), waker(room) {
  // The observer is added before Initialize, so an event raised from there on does not miss the
  // waker; the destructor undoes the two in reverse order.
  engine.AddObserver(&waker);
  engine.SetUserId(user);
  engine.Initialize(this);
  handler.set_user_id(user);
  handler.set_engine(&engine);
}

RoomClient::~RoomClient() {
  engine.Uninitialize();
  engine.RemoveObserver(&waker);
}

void RoomClient::SendCommand(const WBCommand& command, bool send) {
  std::vector<uint8_t> bytes = StampedBytes(command, user);
  // As the meeting records: every command it issues, CloseDoc forced, its
  // own page data only when the local dispatch brings it back.
  if (handler.record_session() >= 0 && !(send && command.type == kPostPageData))
    handler.RecordCommand(BlockOf(bytes), command.type == kCloseDoc);
  if (!send) {
    recordOnly.push_back(std::move(bytes));
    return;
  }
  // Submit only queues, so no receiver's handler runs inside this call; the Wake after it matters
  // only while RunUntil waits.
  sent.push_back(bytes);
  room->Submit(this, bytes);
  room->Wake();
}

std::string RoomClient::Digest() const {
  return EngineDigest(engine);
}

std::string EngineDigest(const WBClientEngine& engine) {
  std::string all;
  std::vector<IWBDoc*> docs;
  engine.GetDocuments(&docs);
  for (IWBDoc* doc : docs) {
    all += doc->GetId().owner + std::to_string(doc->GetId().number) + ":";
    for (IWBPage* page : doc->GetPages())
      all += ItemDigest(*static_cast<WBClientPage*>(page)) + ",";
  }
  return all;
}

WBClientDoc* RoomClient::FirstDoc() const {
  std::vector<IWBDoc*> docs;
  engine.GetDocuments(&docs);
  return docs.empty() ? nullptr : static_cast<WBClientDoc*>(docs[0]);
}

int RoomClient::SentCount(uint16_t type) const {
  int count = 0;
  // The type is the first two bytes, high byte first: 0x01 0x02 reads as 258.
  for (const auto& bytes : sent)
    count += ((bytes[0] << 8) | bytes[1]) == type ? 1 : 0;
  return count;
}

Room::Room() = default;

Room::~Room() {
  // Cleared by hand so that the client destructors run while the queue, the stored documents and
  // the weak factory still exist; those are declared after clients_ and would otherwise be
  // destroyed before it.
  clients_.clear();
}

RoomClient* Room::Join(const std::string& user, bool start) {
  // Each client sits behind a unique_ptr, so the raw pointers held by callers and queued
  // deliveries stay valid when the vector grows.
  clients_.push_back(std::make_unique<RoomClient>(this, user));
  RoomClient* client = clients_.back().get();
  if (start)
    client->engine.Start();
  return client;
}

void Room::Queue(RoomClient* to, std::vector<uint8_t> bytes, bool own) {
  queue_.push_back({to, std::move(bytes), own});
}

void Room::QueueToOthers(RoomClient* from, const std::vector<uint8_t>& bytes) {
  for (const auto& client : clients_) {
    if (client.get() != from)
      Queue(client.get(), bytes, false);
  }
}

void Room::Submit(RoomClient* from, const std::vector<uint8_t>& bytes) {
  std::unique_ptr<WBCommand> command = ReadCommand(bytes.data(), bytes.size());
  switch (command->type) {
    case kSyncWB: {
      SyncWBCommand answer;
      if (nextSyncAnswer) {
        // One-shot: the preset answer serves this SyncWB, and the next one gets a
        // default-constructed answer again.
        answer = *nextSyncAnswer;
        nextSyncAnswer.reset();
      }
      Queue(from, StampedBytes(answer, "room"), false);
      for (const auto& doc : docs_)
        Queue(from, doc.second, false);
      return;
    }
    case kNewDoc: {
      const auto& new_doc = static_cast<const NewDocCommand&>(*command);
      // A repeated NewDoc is not stored twice, yet still goes to everyone; the bytes of the first
      // one are what a later SyncWB replays.
      if (std::none_of(docs_.begin(), docs_.end(), [&](const auto& doc) {
            return doc.first == new_doc.info.doc;
          })) {
        docs_.push_back({new_doc.info.doc, bytes});
      }
      for (const auto& client : clients_)
        Queue(client.get(), bytes, false);
      return;
    }
    case kCloseDoc: {
      const auto& close = static_cast<const CloseDocCommand&>(*command);
      docs_.erase(std::remove_if(
                      docs_.begin(), docs_.end(),
                      [&](const auto& doc) { return doc.first == close.doc; }),
                  docs_.end());
      QueueToOthers(from, bytes);
      return;
    }
    case kGetPageData: {
      const auto& get = static_cast<const GetPageDataCommand&>(*command);
      for (const WBID& page : get.pages) {
        auto it = pageData_.find({get.doc, page});
        if (it == pageData_.end())
          continue;
        for (const auto& chunk : it->second) {
          if (holdPageDataAnswers)
            held_.push_back({from, chunk, false});
          else
            Queue(from, chunk, false);
        }
      }
      return;
    }
    case kPostPageData: {
      const auto& post = static_cast<const PostPageDataCommand&>(*command);
      // Chunk 0 starts an upload anew and drops what was kept for the page; later chunks append.
      // Chunks 0, 1, 2 and then 0 again leave one stored chunk.
      auto& stored = pageData_[{post.chunk.doc, post.chunk.page}];
      if (post.chunk.index == 0)
        stored.clear();
      stored.push_back(bytes);
      QueueToOthers(from, bytes);
      // Queued after the others' copies, so the sender's own dispatch comes last; PumpOne lowers
      // inFlight when it takes this entry.
      Queue(from, bytes, true);
      maxInFlight = std::max(maxInFlight, ++inFlight);
      return;
    }
    case kUserSync: {
      const auto& sync = static_cast<const UserSyncCommand&>(*command);
      QueueToOthers(from, bytes);
      // An empty echoedSyncMode differs from every value, so the first UserSync is echoed. Modes
      // 1, 1, 2 bring echoes for the first and the third.
      if (echoEveryUserSync || from->echoedSyncMode != sync.syncMode) {
        from->echoedSyncMode = sync.syncMode;
        Queue(from, bytes, false);
      }
      return;
    }
    case kRejectUserSync:
    case kDocReady:
    case kStopDownload:
      return;
    default:
      QueueToOthers(from, bytes);
      return;
  }
}

bool Room::PumpOne() {
  if (queue_.empty())
    return false;
  // Taken off the queue before dispatch, because the handler may queue more commands while this
  // one is in use.
  Delivery delivery = std::move(queue_.front());
  queue_.pop_front();
  const uint16_t type =
      static_cast<uint16_t>((delivery.bytes[0] << 8) | delivery.bytes[1]);
  if (delivery.own) {
    --inFlight;
    delivery.to->handler.OnReceiveOwnData(delivery.bytes.data(),
                                          delivery.bytes.size());
  } else {
    delivery.to->handler.OnReceiveData(delivery.bytes.data(),
                                       delivery.bytes.size());
  }
  deliveries.push_back({type, delivery.to->user});
  if (afterDelivery)
    afterDelivery(type, delivery.to);
  return true;
}

void Room::Pump() {
  while (PumpOne()) {
  }
}

void Room::DropQueued() {
  queue_.clear();
  // The own deliveries that would have counted this down are gone with the queue. Held answers are
  // not touched.
  inFlight = 0;
}

void Room::ReleaseHeld(size_t n) {
  for (size_t i = 0; i < n && !held_.empty(); ++i) {
    queue_.push_back(std::move(held_.front()));
    held_.pop_front();
  }
}

void Room::Wake() {
  if (!waiting_ || wakePosted_)
    return;
  wakePosted_ = true;
  base::ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE, base::BindOnce(&Room::OnWake, weakFactory_.GetWeakPtr()));
}

void Room::OnWake() {
  // Reset before pumping, so that a Wake during the deliveries can post the next check.
  wakePosted_ = false;
  if (!waiting_)
    return;
  Pump();
  if ((*waiting_)())
    quit_.Run();
}

void Room::OnTimeout(int generation) {
  // A timer is not cancelled when its wait ends early. If wait 1 finishes at once and its timer
  // fires during wait 2, 1 != 2 and it is ignored.
  if (generation != generation_ || !waiting_)
    return;
  timedOut_ = true;
  quit_.Run();
}

bool Room::EveryoneLoaded(size_t docs) const {
  for (const auto& client : clients_) {
    std::vector<IWBDoc*> list;
    client->engine.GetDocuments(&list);
    if (list.size() != docs)
      return false;
    for (IWBDoc* doc : list) {
      for (IWBPage* page : doc->GetPages()) {
        if (page->GetState() != kPageLoaded)
          return false;
      }
    }
  }
  return true;
}

bool Room::RunUntil(const std::function<bool()>& done, int timeout_ms) {
  Pump();
  if (done())
    return true;
  base::RunLoop loop;
  quit_ = loop.QuitClosure();
  // Only the address is kept, which is enough because waiting_ is reset before this call returns
  // and `done` goes away.
  waiting_ = &done;
  timedOut_ = false;
  ++generation_;
  base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&Room::OnTimeout, weakFactory_.GetWeakPtr(), generation_),
      base::TimeDelta::FromMilliseconds(timeout_ms));
  loop.Run();
  waiting_ = nullptr;
  Pump();
  // A wait that timed out still succeeds if the last deliveries made the condition true.
  return !timedOut_ || done();
}

}  // namespace wb::test
