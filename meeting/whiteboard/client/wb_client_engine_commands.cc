// The engine's execution of the room's commands and the synchronisation
// with the room: documents announced and closed, view commands (gated by
// the ignore-remote-view flag), item commands routed to their pages, page
// data with the pacing of this client's own uploads, the room's SyncWB
// after a (re)connection, and the leader's sync state.
#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"
#include "core/jbase/logging_time.h"
#include "meeting/whiteboard/client/wb_client_engine.h"

namespace wb {

// Runs the room's whiteboard commands: one switch passes a command to its handler, which changes
// the documents, imports or scene and then raises the observer callbacks. Received and own
// commands share that path, and the own mark matters only to page data, where it paces an upload.
// An import moves through several handlers: its NewDoc echo turns the task's document into an open
// one, a delayed call starts the upload, and each own chunk that comes back sends the next until
// the task is removed. The scene handlers have two roles: a following client applies what it
// receives, while one that leads with a sync mode answers with its own state.
int WBClientEngine::HandleCommand(const WBCommand& command) {
  return Dispatch(command, false);
}

int WBClientEngine::HandleOwnCommand(const WBCommand& command) {
  return Dispatch(command, true);
}

// Callers answer a gated command with kWBOk, so ignoring the remote view does not count as a
// refusal.
bool WBClientEngine::ViewGated() const {
  return context_.HasFlag(kEngineIgnoreRemoteView);
}

bool WBClientEngine::Following() const {
  // A replayed recording is followed as a leader would be: its scenes are
  // the recorded view state.
  return syncUser_.syncState != 0 || playerMode_ == 1;
}

// The type field alone picks the class for each static_cast, so a command object must be of the
// class its type names.
int WBClientEngine::Dispatch(const WBCommand& command, bool own) {
  WBID doc_id;
  command.GetDocId(&doc_id);
  switch (command.type) {
    case kNewDoc:
      return HandleNewDoc(static_cast<const NewDocCommand&>(command));
    case kCloseDoc:
      return HandleCloseDoc(static_cast<const CloseDocCommand&>(command));
    case kSwitchDoc:
      if (!ViewGated())
        SwitchToDocument(doc_id);
      return kWBOk;
    case kInsertPage:
    case kDeletePage:
      return FindClientDoc(doc_id) ? kWBOk : kWBRefused;
    case kSwitchPage:
    case kSwitchSlide:
    case kPlaySlide:
    case kSyncDocView: {
      if (ViewGated())
        return kWBOk;
      SwitchToDocument(doc_id);
      auto* active = static_cast<WBClientDoc*>(context_.active_doc());
      // Naming the none id clears the active document, so this can be null after the switch. A
      // page or slide command is then refused, while a view sync simply has nothing to do.
      if (!active)
        return command.type == kSyncDocView ? kWBOk : kWBRefused;
      switch (command.type) {
        case kSwitchPage:
          return active->ApplySwitchPage(
              static_cast<const SwitchPageCommand&>(command));
        case kSwitchSlide:
          return active->ApplySwitchSlide(
              static_cast<const SwitchSlideCommand&>(command));
        case kPlaySlide:
          active->ApplyPlaySlide(static_cast<const PlaySlideCommand&>(command));
          return kWBOk;
        default:
          return active->ApplySyncDocView(
              static_cast<const SyncDocViewCommand&>(command));
      }
    }
    case kAddItem:
    case kMoveItem:
    case kDeleteItem:
    case kUpdateItem:
    case kEditText:
    case kOrderItem:
      return HandleItemCommand(command);
    case kShowThumbView:
      return HandleShowThumbView(
          static_cast<const ShowThumbViewCommand&>(command));
    case kUpdateDocName:
      return HandleUpdateDocName(
          static_cast<const UpdateDocNameCommand&>(command));
    case kZoomDocView:
      return HandleZoomDocView(static_cast<const ZoomDocViewCommand&>(command));
    case kSyncWB:
      return HandleSyncWB(static_cast<const SyncWBCommand&>(command));
    case kSyncWBScene:
      return HandleSyncWBScene(static_cast<const SyncWBSceneCommand&>(command));
    case kSyncDocScene:
      return HandleSyncDocScene(
          static_cast<const SyncDocSceneCommand&>(command));
    case kPostPageData:
      return HandlePostPageData(
          static_cast<const PostPageDataCommand&>(command), own);
    case kUserSync:
      return HandleUserSync(static_cast<const UserSyncCommand&>(command));
    // Known types that change nothing here are accepted, which keeps them apart from unknown
    // types, refused below.
    case kDocReady:
    case kCommitDocPage:
    case kDicomSyncStatus:
    case kCustomDoc:
    case kCustomWB:
      return kWBOk;
    case kRotationDocView:
      return HandleRotationDocView(
          static_cast<const RotationDocViewCommand&>(command));
    default:
      return kWBRefused;
  }
}

// Has three outcomes: an open id becomes active, the none id leaves no document active, and any
// other id changes nothing. MakeActive is skipped when the active document would stay the same.
void WBClientEngine::SwitchToDocument(const WBID& id) {
  WBClientDoc* doc = FindClientDoc(id);
  if (doc) {
    if (doc != context_.active_doc())
      MakeActive(doc, true);
    return;
  }
  if (!id.IsNone())
    return;
  if (context_.active_doc())
    MakeActive(nullptr, true);
}

// The order of the checks matters. A duplicate is refused before the test for leftovers, so a
// repeated NewDoc of an own document that is open does not send a CloseDoc for it.
int WBClientEngine::HandleNewDoc(const NewDocCommand& command) {
  const WBID& id = command.info.doc;
  if (FindClientDoc(id))
    return kWBRefused;
  // Either of the two low flag bits keeps the document: flags of 1 or 2 go on to be loaded, while
  // 0 or 4 give zero under the mask and have it closed in the room.
  if (id.owner == context_.user_id() && (command.flags & 0x03) == 0) {
    // A document of this user that neither a live import nor a recording
    // made, left in the room from an earlier connection.
    SendCloseDoc(id);
    return kWBOk;
  }
  // The max with 0 guards the cast: a negative limit would otherwise become a huge size_t and
  // admit everything. With a limit of 3, the third document is accepted and the fourth refused.
  if (docs_.size() >=
      static_cast<size_t>(std::max(context_.limits().maxOpenDocs, 0))) {
    LOGGING_TIME(logging::LOG_WARNING, loggingtime::ROTATION_DAILY, "wb")
        << "NewDoc refused: " << docs_.size() << " documents are open";
    return kWBRefused;
  }
  if (command.pages.size() >
      static_cast<size_t>(std::max(context_.limits().maxPagesPerDoc, 0))) {
    LOGGING_TIME(logging::LOG_WARNING, loggingtime::ROTATION_DAILY, "wb")
        << "NewDoc refused: " << command.pages.size() << " pages";
    return kWBRefused;
  }
  // For an own import the document already exists and its ownership moves here from the task. The
  // task itself stays, because the upload still needs it.
  WBDocImportTask* task = FindImportTask(id);
  std::unique_ptr<WBClientDoc> doc;
  if (task) {
    doc = task->TakeDoc();
    context_.SetFlag(kEngineImportPending, false);
  }
  if (!doc)
    doc = std::make_unique<WBClientDoc>(&context_, command.info);
  const bool local = task != nullptr || playbackAttached_;
  // The pointer stays valid after the move into docs_, since only the unique_ptr changes place and
  // not the document.
  WBClientDoc* raw = doc.get();
  // The first document is activated whoever made it. A later one is activated only if it is local
  // and no sync user leads, so an own import does not pull this client away from the leader's
  // view.
  const bool activate = docs_.empty() || (local && syncUser_.syncState == 0);
  // Load answers just true or false, so the counter tells the failures apart: 5 before and 6 after
  // means a refusal, 5 and still 5 gives kWBOk.
  const int64_t refused = context_.statistics().documentsRefused;
  if (!doc->Load(command, local, activate)) {
    // The task's pages were made on the document: they go first.
    if (task)
      RemoveTask(task);
    // A document beyond the sender's or the board's bounds is refused; the
    // session and every other document go on.
    return context_.statistics().documentsRefused != refused ? kWBRefused
                                                             : kWBOk;
  }
  // The document joins the list before activation and callbacks, so that code run from them can
  // find it by id.
  docs_.push_back({std::move(doc), command.flags});
  if (activate) {
    // Load has asked for the page data already.
    MakeActive(raw, true, false);
    SendSwitchDoc();
  }
  IWBDoc* active = context_.active_doc();
  Notify([&](IWBClientObserver* o) { o->OnNewDoc(0, raw, active, local); });
  if (task) {
    // The id is bound instead of the task, which may be gone when the delay ends. The weak pointer
    // cancels the call if the engine is destroyed first.
    base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&WBClientEngine::StartUploadAfterEcho,
                       weakFactory_.GetWeakPtr(), id),
        base::TimeDelta::FromMilliseconds(kUploadStartDelayMs));
  }
  return kWBOk;
}

// Looks the import up afresh and does nothing if it was dropped meanwhile, for example by a
// CloseDoc within the delay.
void WBClientEngine::StartUploadAfterEcho(const WBID& id) {
  if (WBDocImportTask* task = FindImportTask(id))
    task->StartUpload(WBID(), 0);
}

int WBClientEngine::HandleCloseDoc(const CloseDocCommand& command) {
  // The import is dropped even when no document is open under this id. It goes before the document
  // because its pages were made on it.
  if (WBDocImportTask* task = FindImportTask(command.doc)) {
    RemoveTask(task);
    context_.SetFlag(kEngineAnalysing | kEngineImportPending, false);
  }
  WBClientDoc* doc = FindClientDoc(command.doc);
  if (!doc)
    return kWBRefused;
  // The successor is chosen while the document is still in the list, as its neighbours decide it.
  // With A, B, C open, closing an active B activates C, closing an active C activates B, and
  // closing the last one leaves none.
  if (context_.active_doc() == doc) {
    MakeActive(NextActiveAfter(doc), true);
    SendSwitchDoc();
  }
  // Keeps the document alive through OnCloseDoc. It is destroyed on return, so observers must drop
  // their pointers in the callback.
  std::unique_ptr<WBClientDoc> owned = Unlink(doc);
  IWBDoc* active = context_.active_doc();
  Notify([&](IWBClientObserver* o) { o->OnCloseDoc(owned.get(), active); });
  return kWBOk;
}

// Item commands are neither gated nor do they switch documents: they reach the named document even
// while another one is active.
int WBClientEngine::HandleItemCommand(const WBCommand& command) {
  WBID doc_id;
  command.GetDocId(&doc_id);
  WBClientDoc* doc = FindClientDoc(doc_id);
  if (!doc)
    return kWBRefused;
  if (command.type == kOrderItem)
    return doc->ApplyOrderItem(static_cast<const OrderItemCommand&>(command));
  return doc->HandleItemCommand(command);
}

int WBClientEngine::HandleShowThumbView(const ShowThumbViewCommand& command) {
  if (ViewGated())
    return kWBOk;
  SwitchToDocument(command.doc);
  // Repeating the current state raises nothing. The new value is stored before the callbacks run.
  if (command.shown != scene_.thumbViewShown) {
    scene_.thumbViewShown = command.shown;
    Notify([&](IWBClientObserver* o) { o->OnShowThumbView(command.shown); });
  }
  return kWBOk;
}

WBClientDoc* WBClientEngine::ViewTarget(const WBID& id) {
  if (ViewGated())
    return nullptr;
  // A view value of a document this client does not have is not the
  // active document's.
  if (!id.IsNone() && !FindClientDoc(id))
    return nullptr;
  // The none id passes the check above and clears the active document, so the caller then gets
  // null and has nothing to change.
  SwitchToDocument(id);
  return static_cast<WBClientDoc*>(context_.active_doc());
}

int WBClientEngine::HandleZoomDocView(const ZoomDocViewCommand& command) {
  WBClientDoc* doc = ViewTarget(command.doc);
  // ViewTarget runs before the zoom flag is tested, so a client that ignores remote zooms still
  // switches to the named document.
  if (!doc || context_.HasFlag(kEngineIgnoreRemoteZoom))
    return kWBOk;
  const WBZoom old = doc->GetZoom();
  const WBZoom zoom{command.zoomMode, command.zoomScale};
  if (!old.SameAs(zoom)) {
    doc->SetZoom(zoom);
    Notify([&](IWBClientObserver* o) { o->OnDocZoomChanged(doc, old, zoom); });
  }
  return kWBOk;
}

int WBClientEngine::HandleRotationDocView(
    const RotationDocViewCommand& command) {
  WBClientDoc* doc = ViewTarget(command.doc);
  if (!doc)
    return kWBOk;
  // Read before SetRotation, because observers are given both the old and the new angle.
  const int32_t old = doc->GetRotation();
  if (old != command.rotation) {
    doc->SetRotation(command.rotation);
    Notify([&](IWBClientObserver* o) {
      o->OnDocRotationChanged(doc, old, command.rotation);
    });
  }
  return kWBOk;
}

int WBClientEngine::HandleUpdateDocName(const UpdateDocNameCommand& command) {
  WBClientDoc* doc = FindClientDoc(command.doc);
  if (!doc)
    return kWBRefused;
  // The document raises OnDocNameChanged itself.
  return doc->ApplyUpdateDocName(command) == kWBOk ? kWBOk : kWBRefused;
}

// Stores the chunk first, then uses the return of an own chunk as the signal to send the next one,
// which keeps a single chunk in flight per import.
int WBClientEngine::HandlePostPageData(const PostPageDataCommand& command,
                                       bool own) {
  WBClientDoc* doc = FindClientDoc(command.chunk.doc);
  if (!doc)
    return kWBRefused;
  const int64_t refused = context_.statistics().pageDataRefused;
  doc->ApplyPostPageData(command);
  // Page data beyond the sender's or the board's bounds is the engine's
  // refusal; the document and the session go on.
  if (context_.statistics().pageDataRefused != refused)
    return kWBRefused;
  // Only the meeting's local dispatch of this client's own chunk paces the
  // upload: a chunk from the room that merely names this user must not
  // start a second chunk in flight.
  if (!own || command.sender != context_.user_id())
    return kWBOk;
  WBDocImportTask* task = FindImportTask(command.chunk.doc);
  if (!task)
    return kWBOk;
  const int32_t index = task->FindPageIndex(command.chunk.page.number);
  if (index < 0)
    return kWBOk;
  // The page continues where this chunk ended. For a total of 10000, chunk 0 ending at 4096 leads
  // to chunk 1 from offset 4096; an endOffset equal to the total moves on to the next page.
  if (command.chunk.endOffset < command.chunk.total) {
    task->SendChunk(index, command.chunk.endOffset,
                    static_cast<int32_t>(command.chunk.index) + 1);
    return kWBOk;
  }
  const auto& entries = task->entries();
  // Entries without a page are skipped. If entries 0, 1 and 3 have pages, finishing 1 starts 3 at
  // offset 0.
  for (size_t next = static_cast<size_t>(index) + 1; next < entries.size();
       ++next) {
    if (entries[next].page) {
      task->SendChunk(static_cast<int32_t>(next), 0, 0);
      return kWBOk;
    }
  }
  // No page is left to send, so the upload is over. Only the task goes; the document stays open.
  RemoveTask(task);
  return kWBOk;
}

int WBClientEngine::HandleSyncWB(const SyncWBCommand& command) {
  // Set first, because MakeActive at the end asks for missing page data only when connected.
  context_.SetFlag(kEngineConnected, true);
  for (const WBSyncDoc& entry : command.docs) {
    const WBID& id = entry.info.doc;
    WBDocImportTask* task = FindImportTask(id);
    if (!task) {
      WBClientDoc* doc = FindClientDoc(id);
      // Without an import task, this client resends pages only for open documents it owns.
      if (!doc || id.owner != context_.user_id())
        continue;
      for (const WBPageSummary& digest : entry.pages) {
        if (digest.flag1 || digest.flag2)
          continue;
        bool found = false;
        std::vector<WBPageData> chunks;
        doc->GetPageChunks(digest.page, &found, &chunks);
        if (!found)
          continue;
        // The value serves as the index of the first chunk to resend. With 5 chunks, 2 sends
        // chunks 2, 3 and 4, 9 is clamped to 5 and sends none, and -1 becomes 0 and sends all.
        const size_t from = static_cast<size_t>(std::clamp<int64_t>(
            digest.value, 0, static_cast<int64_t>(chunks.size())));
        for (size_t i = from; i < chunks.size(); ++i) {
          PostPageDataCommand post;
          post.chunk = chunks[i];
          context_.SendCommand(post, true);
        }
      }
      continue;
    }
    // An import that is analysed but not yet uploading is left to the loop below, which announces
    // it with NewDoc before any page data.
    if (task->state() == WBDocImportTask::kAnalysed ||
        task->state() == WBDocImportTask::kAnalysedOffline) {
      continue;
    }
    for (const WBPageSummary& digest : entry.pages) {
      if (digest.flag1 || digest.flag2)
        continue;
      task->StartUpload(digest.page, std::max(digest.value, 0));
    }
  }
  // Only the announcement is sent here; the upload starts from HandleNewDoc once the room echoes
  // it. An import analysed offline becomes a plain analysed one first.
  for (const auto& task : tasks_) {
    if (task->state() == WBDocImportTask::kAnalysed ||
        task->state() == WBDocImportTask::kAnalysedOffline) {
      task->set_state(WBDocImportTask::kAnalysed);
      SendNewDoc(task.get());
    }
  }
  // Passes the same active document again, so that it can request its missing page data now.
  // Observers are not told, as the active document has not changed.
  MakeActive(static_cast<WBClientDoc*>(context_.active_doc()), false);
  Notify([](IWBClientObserver* o) { o->OnWhiteboardSynced(); });
  return kWBOk;
}

int WBClientEngine::HandleUserSync(const UserSyncCommand& command) {
  if (command.userId == context_.user_id()) {
    // The room's echo of this client's own announcement is answered once
    // per change of its sync mode, so a room that echoes every UserSync
    // cannot start an endless exchange.
    if (!syncEchoAnswered_) {
      // Set before sending, so an echo that arrives during the send is not answered again.
      syncEchoAnswered_ = true;
      SendSyncState();
    }
    return kWBOk;
  }
  if (command.syncMode == syncUser_.syncState)
    return kWBOk;
  syncUser_.syncState = command.syncMode;
  syncUser_.userSlot = static_cast<int32_t>(command.meetingValue);
  syncUser_.userId = command.userId;
  // Observers get a copy, which stays the same even if a callback leads to another sync change.
  const WBSyncUser user = syncUser_;
  Notify([&](IWBClientObserver* o) { o->OnSyncUserChanged(user); });
  return kWBOk;
}

int WBClientEngine::HandleSyncWBScene(const SyncWBSceneCommand& command) {
  if (ViewGated())
    return kWBOk;
  if (Following()) {
    WBScene scene;
    scene.activeDoc = command.activeDoc;
    scene.reserved = command.sceneValue2;
    scene.thumbViewShown = command.thumbViewShown;
    scene.reservedText = command.sceneText;
    // A leader's repeated scene ends here, without a switch or callbacks.
    if (scene == scene_)
      return kWBOk;
    const WBScene old = scene_;
    scene_ = scene;
    // SwitchToDocument mirrors the active document it finds.
    SwitchToDocument(scene.activeDoc);
    // MakeActive writes into scene_ during the switch, so the leader's value is put back. It is
    // kept even if that document is not open here, and the same scene received again then compares
    // equal.
    scene_.activeDoc = scene.activeDoc;
    if (old.thumbViewShown != scene.thumbViewShown) {
      Notify([&](IWBClientObserver* o) {
        o->OnShowThumbView(scene.thumbViewShown);
      });
    }
    Notify([&](IWBClientObserver* o) { o->OnSceneChanged(old, scene); });
    return kWBOk;
  }
  // A client that follows nobody does not take over the received scene; with a sync mode of its
  // own it answers with its scene instead.
  if (context_.sync_mode() != 0)
    SendScene();
  return kWBOk;
}

int WBClientEngine::HandleSyncDocScene(const SyncDocSceneCommand& command) {
  if (ViewGated())
    return kWBOk;
  WBClientDoc* doc = FindClientDoc(command.scene.doc);
  // A follower accepts the scene of a document it does not have without any effect, rather than
  // refusing it.
  if (Following())
    return doc ? doc->ApplySyncDocScene(command) : kWBOk;
  // The answer is read from this client's own copy of the document, so none is sent when that
  // document is not open.
  if (context_.sync_mode() != 0 && doc) {
    SyncDocSceneCommand answer;
    answer.scene = doc->GetScene();
    context_.SendCommand(answer, true);
  }
  return kWBOk;
}

}  // namespace wb
