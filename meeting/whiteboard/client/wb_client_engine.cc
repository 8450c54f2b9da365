// The engine's lifecycle, its faces' state reads, and the local operations
// on documents, views and items.
#include "meeting/whiteboard/client/wb_client_engine.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/file_path.h"
#include "core/jbase/jpeg_codec.h"
#include "core/jbase/logging_time.h"
#include "meeting/whiteboard/analyser/image_pages.h"
#include "meeting/whiteboard/analyser/wb_analyser_engine.h"
#include "meeting/whiteboard/common/image_kind.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/wb_item_impl.h"

namespace wb {

namespace {

WBClientEngine* g_instance = nullptr;

// The analysers keep one set of analysers and one worker for the process,
// so every engine of the process shares one analyser engine and its
// scratch folder; the last engine to let them go stops the worker and
// deletes the folder.
struct SharedAnalysers {
  WBAnalyserEngine* engine = nullptr;
  WBScratchFolder scratch;
  int users = 0;
};

SharedAnalysers& Analysers() {
  static SharedAnalysers* shared = new SharedAnalysers;
  return *shared;
}

WBAnalyserEngine* AcquireAnalyserEngine() {
  SharedAnalysers& shared = Analysers();
  if (!shared.engine) {
    if (!shared.scratch.Create()) {
      LOGGING_TIME(logging::LOG_ERROR, loggingtime::ROTATION_DAILY, "wb")
          << "no scratch folder for the whiteboard";
    }
    shared.engine = new WBAnalyserEngine();
    shared.engine->AddRef();
    shared.engine->StartTask(base::FilePath(shared.scratch.path()));
  }
  ++shared.users;
  return shared.engine;
}

void ReleaseAnalyserEngine() {
  SharedAnalysers& shared = Analysers();
  if (--shared.users > 0)
    return;
  shared.engine->CancelAllTasks();
  shared.engine->Release();
  shared.engine = nullptr;
  shared.scratch.Delete();
}

constexpr int kPictureQuality = 80;

}  // namespace

WBClientEngine::WBClientEngine(int32_t player_mode, int32_t conference_mode)
    : playerMode_(player_mode) {
  const int32_t mode = conference_mode == -1 ? 0 : conference_mode;
  context_.set_conference_mode(mode);
  if (mode == 3 || mode == 4)
    context_.SetFlag(kEngineIgnoreRemoteZoom, true);
}

WBClientEngine::~WBClientEngine() {
  weakFactory_.InvalidateWeakPtrs();
  if (initialized_)
    Uninitialize();
  tasks_.clear();
  context_.set_active_doc(nullptr);
  docs_.clear();
  if (g_instance == this)
    g_instance = nullptr;
}

WBClientEngine* WBClientEngine::GetInstance() {
  return g_instance;
}

WBClientEngine* WBClientEngine::CreateInstance(int32_t player_mode,
                                               int32_t conference_mode) {
  if (!g_instance)
    g_instance = new WBClientEngine(player_mode, conference_mode);
  return g_instance;
}

void WBClientEngine::DestroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

// Lifecycle.

int WBClientEngine::Initialize(Observer* observer) {
  if (initialized_)
    return kWBRefused;
  context_.set_command_observer(observer);
  analyser_ = AcquireAnalyserEngine();
  initialized_ = true;
  return kWBOk;
}

int WBClientEngine::Uninitialize() {
  if (!initialized_)
    return kWBRefused;
  initialized_ = false;
  ResetAll(2);
  context_.SetFlag(kEngineStarted | kEngineConnected | kEngineAnalysing |
                       kEngineImportPending | kEngineIgnoreRemoteView,
                   false);
  context_.set_sync_mode(0);
  MakeActive(nullptr, false);
  playbackAttached_ = false;
  syncUser_ = WBSyncUser();
  tasks_.clear();
  docs_.clear();
  analyser_ = nullptr;
  ReleaseAnalyserEngine();
  return kWBOk;
}

int WBClientEngine::Start() {
  if (context_.HasFlag(kEngineStarted))
    return kWBOk;
  context_.SetFlag(kEngineStarted, true);
  context_.SetFlag(kEngineConnected, false);
  SyncWBCommand command;
  command.value1 = 0;
  command.value2 = -1;
  command.flag1 = false;
  command.flag2 = true;
  for (const OpenDoc& open : docs_) {
    WBSyncDoc entry;
    entry.info = open.doc->GetInfo();
    const bool own = entry.info.doc.owner == context_.user_id();
    for (IWBPage* page : open.doc->GetPages()) {
      WBPageSummary digest;
      static_cast<WBClientPage*>(page)->FillDigest(&digest, own);
      entry.pages.push_back(std::move(digest));
    }
    command.docs.push_back(std::move(entry));
  }
  context_.SendCommand(command, true);
  if (context_.HasFlag(kEngineIgnoreRemoteView)) {
    RejectUserSyncCommand reject;
    reject.reject = true;
    context_.SendCommand(reject, true);
  }
  return kWBOk;
}

int WBClientEngine::Stop() {
  if (!context_.HasFlag(kEngineStarted))
    return kWBOk;
  context_.SetFlag(kEngineStarted | kEngineConnected, false);
  for (const auto& task : tasks_) {
    if (task->state() == WBDocImportTask::kUploading)
      task->set_state(WBDocImportTask::kInterrupted);
  }
  syncUser_ = WBSyncUser();
  Notify([](IWBClientObserver* o) { o->OnDisconnected(kWBNotConnected); });
  return kWBOk;
}

// Rights, lock and sync mode.

int WBClientEngine::SetPlaybackAttached(bool attached) {
  playbackAttached_ = attached;
  return kWBOk;
}

int WBClientEngine::SetUserSlot(int32_t slot) {
  userSlot_ = slot;
  return kWBOk;
}

int WBClientEngine::SetUserId(const std::string& user_id) {
  context_.set_user_id(user_id);
  return kWBOk;
}

int WBClientEngine::CopyUserId(const std::string&) {
  secondUserId_ = context_.user_id();
  return kWBOk;
}

int WBClientEngine::SetAuthority(bool authority) {
  if (HasAuthority() == authority)
    return kWBOk;
  context_.SetFlag(kEngineAuthority, authority);
  Notify([&](IWBClientObserver* o) { o->OnAuthorityChanged(authority); });
  return kWBOk;
}

int WBClientEngine::Lock() {
  if (IsLocked())
    return kWBOk;
  context_.SetFlag(kEngineLocked, true);
  Notify([](IWBClientObserver* o) { o->OnLockChanged(true); });
  return kWBOk;
}

int WBClientEngine::Unlock() {
  if (!IsLocked())
    return kWBOk;
  context_.SetFlag(kEngineLocked, false);
  Notify([](IWBClientObserver* o) { o->OnLockChanged(false); });
  return kWBOk;
}

int WBClientEngine::SetSyncMode(int32_t mode) {
  if (mode == context_.sync_mode())
    return kWBOk;
  context_.set_sync_mode(mode);
  syncEchoAnswered_ = false;
  if (context_.HasFlag(kEngineStarted))
    SendSyncState();
  Notify([&](IWBClientObserver* o) { o->OnSyncModeChanged(mode); });
  return kWBOk;
}

void WBClientEngine::SendScene() {
  SyncWBSceneCommand command;
  command.sceneValue1 = 0;
  command.activeDoc = scene_.activeDoc;
  command.thumbViewShown = scene_.thumbViewShown;
  command.sceneValue2 = scene_.reserved;
  command.sceneText = scene_.reservedText;
  context_.SendCommand(command, true);
}

void WBClientEngine::SendSyncState() {
  const int32_t mode = context_.sync_mode();
  UserSyncCommand user;
  user.syncMode = mode;
  user.meetingValue = 0xFFFFFFFF;
  user.userId = context_.user_id();
  context_.SendCommand(user, true);
  SendScene();
  for (const OpenDoc& open : docs_) {
    SyncDocSceneCommand scene;
    scene.scene = open.doc->GetScene();
    if (mode == 0) {
      // A follower's documents are the leader's business, except a slide
      // show it still runs: that one is announced as ended.
      if (scene.scene.playMode == 0)
        continue;
      scene.scene.playMode = 0;
    }
    context_.SendCommand(scene, true);
  }
}

// Snapshot reads.

std::vector<WBSnapshotDoc> WBClientEngine::GetDocumentInfos() const {
  std::vector<WBSnapshotDoc> infos;
  for (const OpenDoc& open : docs_) {
    WBSnapshotDoc desc;
    desc.info = open.doc->GetInfo();
    desc.flags = open.flags;
    for (IWBPage* page : open.doc->GetPages()) {
      WBPageInfo info;
      info.page = page->GetId();
      info.slideStepCount = page->GetSlideSteps().count;
      info.slideStep = page->GetSlideSteps().current;
      info.width = page->GetWidth();
      info.height = page->GetHeight();
      desc.pages.push_back(info);
    }
    infos.push_back(std::move(desc));
  }
  return infos;
}

std::vector<WBPageData> WBClientEngine::GetPageData(const WBID& doc_id,
                                                    const WBID& page_id,
                                                    bool* complete) const {
  std::vector<WBPageData> chunks;
  if (complete)
    *complete = false;
  WBClientDoc* doc = FindClientDoc(doc_id);
  if (!doc)
    return chunks;
  bool found = false;
  doc->GetPageChunks(page_id, &found, &chunks);
  WBClientPage* page = doc->FindPage(page_id);
  if (complete)
    *complete = found && page && page->IsLoaded();
  return chunks;
}

std::optional<WBDocScene> WBClientEngine::GetDocScene(const WBID& id) const {
  WBClientDoc* doc = FindClientDoc(id);
  if (!doc)
    return std::nullopt;
  return doc->GetScene();
}

WBScene WBClientEngine::GetScene() const {
  return scene_;
}

WBSyncUser WBClientEngine::GetSyncUser() const {
  return syncUser_;
}

// State reads.

int WBClientEngine::AddObserver(IWBClientObserver* observer) {
  context_.observers().Add(observer);
  return kWBOk;
}

int WBClientEngine::RemoveObserver(IWBClientObserver* observer) {
  context_.observers().Remove(observer);
  return kWBOk;
}

void WBClientEngine::SetIgnoreRemoteView(bool ignore) {
  context_.SetFlag(kEngineIgnoreRemoteView, ignore);
}

void WBClientEngine::SetIgnoreRemoteZoom(bool ignore) {
  context_.SetFlag(kEngineIgnoreRemoteZoom, ignore);
}

IWBDoc* WBClientEngine::GetActiveDocument() const {
  return context_.active_doc();
}

IWBDoc* WBClientEngine::FindDocument(const WBID& id) const {
  return FindClientDoc(id);
}

WBClientDoc* WBClientEngine::FindClientDoc(const WBID& id) const {
  for (const OpenDoc& open : docs_) {
    if (open.doc->GetId() == id)
      return open.doc.get();
  }
  return nullptr;
}

uint32_t WBClientEngine::GetDocFlags(const WBID& id) const {
  for (const OpenDoc& open : docs_) {
    if (open.doc->GetId() == id)
      return open.flags;
  }
  return 0;
}

bool WBClientEngine::IsConnected() const {
  return context_.HasFlag(kEngineConnected);
}

bool WBClientEngine::IsAnalysing() const {
  return context_.HasFlag(kEngineAnalysing);
}

bool WBClientEngine::IsIdle() const {
  return !context_.HasFlag(kEngineImportPending);
}

bool WBClientEngine::HasAuthority() const {
  return context_.HasFlag(kEngineAuthority);
}

bool WBClientEngine::IsLocked() const {
  return context_.IsLocked();
}

bool WBClientEngine::IsIgnoringRemoteView() const {
  return context_.HasFlag(kEngineIgnoreRemoteView);
}

bool WBClientEngine::IsIgnoringRemoteZoom() const {
  return context_.HasFlag(kEngineIgnoreRemoteZoom);
}

uint32_t WBClientEngine::GetFlags() const {
  return context_.flags();
}

int32_t WBClientEngine::GetSyncMode() const {
  return context_.sync_mode();
}

WBZoom WBClientEngine::GetZoom(const IWBDoc* doc) const {
  if (!doc)
    return {0, 1000};
  return GetSceneZoom(doc->GetScene());
}

int32_t WBClientEngine::GetRotation(const IWBDoc* doc) const {
  if (!doc)
    return 0;
  return doc->GetScene().sceneValue;
}

int32_t WBClientEngine::IsPlayerMode() const {
  return playbackAttached_ ? 1 : playerMode_;
}

int WBClientEngine::GetDocumentCount() const {
  return static_cast<int>(docs_.size());
}

bool WBClientEngine::HasDocument(const WBID& id) const {
  return FindClientDoc(id) != nullptr;
}

void WBClientEngine::GetDocuments(std::vector<IWBDoc*>* docs) const {
  if (!docs)
    return;
  docs->clear();
  for (const OpenDoc& open : docs_)
    docs->push_back(open.doc.get());
}

const std::string& WBClientEngine::scratch_folder() const {
  static const std::string none;
  return analyser_ ? Analysers().scratch.path() : none;
}

// Items.

IWBItem* WBClientEngine::CreateItem(uint32_t type) {
  return context_.item_factory().Create(type).release();
}

IWBItem* WBClientEngine::MakeImageItem(const AnalysedPage& page) {
  std::unique_ptr<WBItemImpl> item = context_.item_factory().Create(kItemImage);
  if (!item)
    return nullptr;
  item->SetContent(false);
  if (item->SetPayload(page, false) != 0)
    return nullptr;
  return item.release();
}

IWBItem* WBClientEngine::CreateImageItem(const uint8_t* pixels,
                                         int32_t width,
                                         int32_t height,
                                         int32_t row_bytes) {
  if (!pixels || width < 1 || height < 1)
    return nullptr;
  const int64_t min_row = int64_t{width} * 4;
  if (row_bytes < min_row ||
      int64_t{row_bytes} * height > std::numeric_limits<int32_t>::max()) {
    return nullptr;
  }
  std::vector<uint8_t> jpeg;
  if (!base::JpegCodec::Encode(pixels, width, height, row_bytes,
                               kPictureQuality, &jpeg)) {
    return nullptr;
  }
  AnalysedPage page;
  page.pixelWidth = width;
  page.pixelHeight = height;
  page.width = width;
  page.height = height;
  page.stepCount = 1;
  page.primaryFormat = kImageKindJpeg;
  page.primaryData = MakeBlock(std::move(jpeg));
  return MakeImageItem(page);
}

IWBItem* WBClientEngine::CreateImageItemFromFile(const std::string& path) {
  std::unique_ptr<AnalysedPage> page = LoadImageFile(base::FilePath(path));
  return page ? MakeImageItem(*page) : nullptr;
}

void WBClientEngine::DestroyItem(IWBItem** item) {
  if (!item)
    return;
  delete *item;
  *item = nullptr;
}

// Documents.

size_t WBClientEngine::IndexOf(const IWBDoc* doc) const {
  for (size_t i = 0; i < docs_.size(); ++i) {
    if (docs_[i].doc.get() == doc)
      return i;
  }
  return docs_.size();
}

WBClientDoc* WBClientEngine::NextActiveAfter(const IWBDoc* doc) const {
  const size_t index = IndexOf(doc);
  if (index >= docs_.size())
    return nullptr;
  if (index + 1 < docs_.size())
    return docs_[index + 1].doc.get();
  if (index > 0)
    return docs_[index - 1].doc.get();
  return nullptr;
}

void WBClientEngine::MakeActive(WBClientDoc* doc, bool notify, bool request) {
  IWBDoc* old = context_.active_doc();
  context_.set_active_doc(doc);
  scene_.activeDoc = doc ? doc->GetId() : WBID();
  if (doc && request && IsConnected())
    doc->RequestPageData(doc->GetActivePageIndex(), true);
  if (notify && old != doc)
    Notify([&](IWBClientObserver* o) { o->OnActiveDocChanged(old, doc); });
}

void WBClientEngine::SendSwitchDoc() {
  SwitchDocCommand command;
  command.doc = scene_.activeDoc;
  context_.SendCommand(command, ViewCommandsSent());
}

void WBClientEngine::SendCloseDoc(const WBID& id) {
  CloseDocCommand command;
  command.doc = id;
  context_.SendCommand(command, true);
}

void WBClientEngine::SendNewDoc(WBDocImportTask* task) {
  NewDocCommand command;
  command.info = task->doc() ? task->doc()->GetInfo() : task->info();
  command.flags = 0x01;
  command.pages = task->GetPageDescs();
  context_.SendCommand(command, true);
}

int WBClientEngine::CloseDocument(const WBID& id, IWBDoc* next_active) {
  if (IsLocked())
    return kWBLocked;
  if (WBDocImportTask* task = FindImportTask(id)) {
    RemoveTask(task);
    context_.SetFlag(kEngineAnalysing | kEngineImportPending, false);
  }
  WBClientDoc* doc = FindClientDoc(id);
  if (!doc)
    return kWBOk;
  // A next document that is the closed one, or not ours, would leave the
  // active pointer dangling: the usual successor takes its place then.
  WBClientDoc* next = nullptr;
  if (next_active && next_active != doc && IndexOf(next_active) < docs_.size())
    next = static_cast<WBClientDoc*>(next_active);
  else if (context_.active_doc() == doc)
    next = NextActiveAfter(doc);
  else
    next = static_cast<WBClientDoc*>(context_.active_doc());
  std::unique_ptr<WBClientDoc> owned = Unlink(doc);
  SendCloseDoc(id);
  if (next != context_.active_doc()) {
    MakeActive(next, true);
    SendSwitchDoc();
  }
  IWBDoc* active = context_.active_doc();
  Notify([&](IWBClientObserver* o) { o->OnCloseDoc(owned.get(), active); });
  return kWBOk;
}

int WBClientEngine::CloseDocument(IWBDoc* doc, IWBDoc* next_active) {
  if (!doc)
    return kWBRefused;
  return CloseDocument(doc->GetId(), next_active);
}

int WBClientEngine::CloseAllDocuments() {
  if (IsLocked())
    return kWBLocked;
  ResetAll(0);
  return kWBOk;
}

int WBClientEngine::ResetDocuments() {
  ResetAll(1);
  return kWBOk;
}

void WBClientEngine::CloseDocs(bool recorded_only, bool send, bool notify) {
  std::vector<WBClientDoc*> snapshot;
  for (const OpenDoc& open : docs_) {
    if (!recorded_only || (open.flags & 0x02))
      snapshot.push_back(open.doc.get());
  }
  for (WBClientDoc* doc : snapshot) {
    if (context_.active_doc() == doc)
      MakeActive(NextActiveAfter(doc), false);
    std::unique_ptr<WBClientDoc> owned = Unlink(doc);
    if (send)
      SendCloseDoc(owned->GetId());
    if (notify) {
      IWBDoc* active = context_.active_doc();
      Notify([&](IWBClientObserver* o) { o->OnCloseDoc(owned.get(), active); });
    }
  }
}

std::unique_ptr<WBClientDoc> WBClientEngine::Unlink(const IWBDoc* doc) {
  const size_t index = IndexOf(doc);
  std::unique_ptr<WBClientDoc> owned = std::move(docs_[index].doc);
  docs_.erase(docs_.begin() + static_cast<std::ptrdiff_t>(index));
  return owned;
}

void WBClientEngine::ResetAll(int mode) {
  DropAllTasks();
  CloseDocs(false, mode == 0 || mode == 1, mode != 0);
}

int WBClientEngine::CloseRecordedDocuments() {
  DropAllTasks();
  CloseDocs(true, true, true);
  return kWBOk;
}

int WBClientEngine::SetActiveDocument(IWBDoc* doc) {
  if (doc == context_.active_doc())
    return kWBOk;
  if (doc && IndexOf(doc) >= docs_.size())
    return kWBRefused;
  MakeActive(static_cast<WBClientDoc*>(doc), true);
  SendSwitchDoc();
  return kWBOk;
}

int WBClientEngine::ShowThumbView(bool shown) {
  if (scene_.thumbViewShown == shown)
    return kWBOk;
  scene_.thumbViewShown = shown;
  Notify([&](IWBClientObserver* o) { o->OnShowThumbView(shown); });
  ShowThumbViewCommand command;
  command.doc = scene_.activeDoc;
  command.shown = shown;
  context_.SendCommand(command, ViewCommandsSent());
  return kWBOk;
}

int WBClientEngine::SetZoom(IWBDoc* doc, const WBZoom& zoom) {
  WBClientDoc* client_doc = doc ? FindClientDoc(doc->GetId()) : nullptr;
  if (!client_doc)
    return kWBRefused;
  const WBZoom old = client_doc->GetZoom();
  if (old.SameAs(zoom))
    return kWBOk;
  client_doc->SetZoom(zoom);
  if (client_doc->IsActive()) {
    Notify([&](IWBClientObserver* o) {
      o->OnDocZoomChanged(client_doc, old, zoom);
    });
  }
  ZoomDocViewCommand command;
  command.doc = client_doc->GetId();
  command.zoomMode = zoom.mode;
  command.zoomScale = zoom.value;
  context_.SendCommand(command, ViewCommandsSent());
  return kWBOk;
}

int WBClientEngine::SetRotation(IWBDoc* doc, int32_t angle) {
  WBClientDoc* client_doc = doc ? FindClientDoc(doc->GetId()) : nullptr;
  if (!client_doc)
    return kWBRefused;
  const int32_t old = client_doc->GetRotation();
  if (old == angle)
    return kWBOk;
  client_doc->SetRotation(angle);
  if (client_doc->IsActive()) {
    Notify([&](IWBClientObserver* o) {
      o->OnDocRotationChanged(client_doc, old, angle);
    });
  }
  RotationDocViewCommand command;
  command.doc = client_doc->GetId();
  command.rotation = angle;
  context_.SendCommand(command, ViewCommandsSent());
  return kWBOk;
}

}  // namespace wb
