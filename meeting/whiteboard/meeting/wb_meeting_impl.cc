#include "meeting/whiteboard/meeting/wb_meeting_impl.h"

#include <memory>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/thread_task_runner_handle.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/logging_time.h"
#include "core/jbase/memory_stream.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_sync_commands.h"

namespace wb {

namespace {

constexpr char kLogTag[] = "wb_meeting";

// A task named after the operation that posted it.
base::Location TaskNamed(const char* name) {
  return base::Location(name, __FILE__, __LINE__);
}

// Where the header of the serialised command `data` ends, read into
// `header`. Throws the byte stream's exception when it does not decode.
size_t ReadHeader(const void* data, size_t length, WBCommand* header) {
  base::ByteStream stream(data, length);
  header->Read(stream);
  return stream.Tell();
}

// `header` followed by the bytes of `data` after its own header.
scoped_refptr<base::WrappedMemory> WithHeader(const WBCommand& header,
                                              const uint8_t* data,
                                              size_t length,
                                              size_t body) {
  auto stream = std::make_unique<base::MemoryStream>(
      header.WBCommand::EstimatedSize() + (length - body));
  header.WBCommand::Write(*stream);
  stream->WriteBytes(data + body, length - body);
  return TakeStreamBytes(std::move(stream));
}

}  // namespace

scoped_refptr<WBCommandEntry> StampCommand(const WBCommand& command,
                                           const std::string& user_id,
                                           int32_t user_slot) {
  if (command.type == kUserSync) {
    UserSyncCommand copy = static_cast<const UserSyncCommand&>(command);
    copy.meetingValue = static_cast<uint32_t>(user_slot);
    InitCommandHeader(user_id, &copy);
    return SerializeCommand(copy);
  }
  // The command is the engine's: serialised once, then its header is
  // replaced by this user's.
  scoped_refptr<WBCommandEntry> entry = SerializeCommand(command);
  WBCommand header(command.type);
  InitCommandHeader(user_id, &header);
  base::ReleasableMemory bytes = entry->data->data();
  const auto* raw = static_cast<const uint8_t*>(bytes.data());
  const size_t length = static_cast<size_t>(entry->data->size());
  WBCommand old(command.type);
  const size_t body = ReadHeader(raw, length, &old);
  entry->data = WithHeader(header, raw, length, body);
  entry->sequence = header.sequence;
  entry->sender = header.sender;
  entry->userMask = header.userMask;
  entry->origin = header.origin;
  return entry;
}

scoped_refptr<base::WrappedMemory> RestampCommandBytes(
    const void* data,
    size_t length,
    const std::string& user_id) {
  try {
    WBCommand old(kInvalidCommandType);
    const size_t body = ReadHeader(data, length, &old);
    WBCommand header(old.type);
    InitCommandHeader(user_id, &header);
    return WithHeader(header, static_cast<const uint8_t*>(data), length, body);
  } catch (base::ByteStream::Exception* e) {
    delete e;
    return nullptr;
  }
}

WBMeetingImpl::WBMeetingImpl(int32_t conference_mode) {
  engine_ = WBClientEngine::GetInstance();
  if (!engine_) {
    engine_ = WBClientEngine::CreateInstance(0, conference_mode);
    ownsEngine_ = true;
  }
  set_engine(engine_);
}

WBMeetingImpl::~WBMeetingImpl() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (initialized_)
    Shutdown();
  EndRecordThread();
  set_engine(nullptr);
  if (ownsEngine_ && WBClientEngine::GetInstance() == engine_)
    WBClientEngine::DestroyInstance();
}

int WBMeetingImpl::Initialize(IWBMeeting::Observer* sink) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  sink_ = sink;
  initialized_ = true;
  return engine_->Initialize(this);
}

int WBMeetingImpl::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StopRecord();
  Stop();
  backlog_.clear();
  playback_.clear();
  initialized_ = false;
  const int result = engine_->Uninitialize();
  sink_ = nullptr;
  return result;
}

IWBClientEngine* WBMeetingImpl::GetEngine() {
  return engine_;
}

int WBMeetingImpl::OnReceiveWBData(const void* data, size_t length) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!data || length == 0)
    return -1;
  if (snapshotRunning_) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    backlog_.emplace_back(bytes, bytes + length);
    return 0;
  }
  if (length >= 2) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    const uint16_t type = static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
    if (IsLifecycleCommand(type)) {
      WBCommand header(type);
      try {
        ReadHeader(data, length, &header);
        LOGGING_TIME(logging::LOG_INFO, loggingtime::ROTATION_DAILY, kLogTag)
            << "OnReceiveWBData From=" << header.origin
            << " cmd=" << GetCommandTypeName(type);
      } catch (base::ByteStream::Exception* e) {
        // The handler logs and drops it.
        delete e;
      }
    }
  }
  const int result = OnReceiveData(data, length);
  PumpAndClearReady();
  return result;
}

int WBMeetingImpl::PushPlaybackData(const void* data, size_t length) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!data || length == 0)
    return -1;
  // The track asks for more only while few wait; what a player pushes
  // beyond that would be held without bound while the channel is down.
  if (playback_.size() >= kMaxHeldPlayback)
    return -1;
  // The room relays commands of their sender only: a played command leaves
  // as this user's.
  scoped_refptr<base::WrappedMemory> block =
      RestampCommandBytes(data, length, user_id());
  if (!block)
    return -1;
  playback_.push_back(std::move(block));
  if (DeliverPlaybackData())
    ready_ = false;
  return 0;
}

int WBMeetingImpl::OnSendReady() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ready_ = true;
  const bool sent = SendPending();
  const bool played = DeliverPlaybackData();
  if (sent || played)
    ready_ = false;
  return 0;
}

int WBMeetingImpl::SetUserId(const std::string& user_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  engine_->SetUserId(user_id);
  // A snapshot writer stamps with the id: every login of a conference
  // gives the same one, which then is only read.
  if (user_id != this->user_id())
    set_user_id(user_id);
  return 0;
}

int WBMeetingImpl::Start(int32_t user_slot) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (started_)
    return -1;
  engine_->SetUserSlot(user_slot);
  userSlot_ = user_slot;
  started_ = true;
  ready_ = true;
  engine_->Start();
  return 0;
}

int WBMeetingImpl::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!started_)
    return -1;
  engine_->Stop();
  started_ = false;
  userSlot_ = -1;
  queue_.Clear();
  return 0;
}

int WBMeetingImpl::SetAuthority(bool authority) {
  return engine_->SetAuthority(authority);
}

int WBMeetingImpl::SetSyncMode(int32_t mode) {
  LOGGING_TIME(logging::LOG_INFO, loggingtime::ROTATION_DAILY, kLogTag)
      << "SetSyncMode value =" << mode;
  return engine_->SetSyncMode(mode);
}

int WBMeetingImpl::OnTimer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ++ticks_;
  if (ticks_ % kTimerPeriod != 0)
    return 0;
  const bool sent = SendPending();
  const bool played = DeliverPlaybackData();
  if (sent || played)
    ready_ = false;
  return 0;
}

int WBMeetingImpl::StartRecord(scoped_refptr<rec::IRecorder> recorder) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (recordThread_ || !engine_ || !recorder)
    return -1;
  ClearRecorder();
  if (SetRecorder(std::move(recorder)) != 0) {
    ClearRecorder();
    return -1;
  }
  snapshotRunning_ = true;
  snapshotStopped_ = false;
  engine_->Lock();
  // Copied here, where the engine lives; the writer only reads the copy.
  auto snapshot = std::make_shared<WBSceneSnapshot>(CaptureSceneSnapshot());
  recordThread_ = std::make_unique<base::Thread>(kRecordThreadName);
  const uint32_t generation = ++snapshotGeneration_;
  if (!recordThread_->Start() ||
      !recordThread_->task_runner()->PostTaskAndReply(
          TaskNamed("StartRecord"),
          base::BindOnce(
              [](WBMeetingImpl* meeting,
                 std::shared_ptr<WBSceneSnapshot> snapshot) {
                // The thread is joined before the meeting or its recorder
                // goes, so the meeting outlives this task.
                meeting->WriteSceneSnapshot(*snapshot);
              },
              base::Unretained(this), snapshot),
          base::BindOnce(&WBMeetingImpl::EndSnapshot, weakFactory_.GetWeakPtr(),
                         generation))) {
    EndRecordThread();
    snapshotRunning_ = false;
    ClearRecorder();
    return -1;
  }
  return 0;
}

void WBMeetingImpl::EndSnapshot(uint32_t generation) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (generation != snapshotGeneration_ || !snapshotRunning_)
    return;
  snapshotRunning_ = false;
  EndRecordThread();
  // What the room sent while the snapshot was written, in arrival order;
  // an entry may start another snapshot, which holds back the rest.
  std::vector<std::vector<uint8_t>> held;
  held.swap(backlog_);
  for (size_t i = 0; i < held.size(); ++i) {
    if (snapshotRunning_) {
      backlog_.insert(backlog_.begin(), held.begin() + i, held.end());
      return;
    }
    OnReceiveData(held[i].data(), held[i].size());
    PumpAndClearReady();
  }
  SendWhatWaitedForTheSnapshot();
}

void WBMeetingImpl::EndRecordThread() {
  if (!recordThread_)
    return;
  snapshotStopped_ = true;
  recordThread_->Stop();
  recordThread_.reset();
  engine_->Unlock();
}

int WBMeetingImpl::StopRecord() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (snapshotRunning_) {
    snapshotRunning_ = false;
    EndRecordThread();
    // The backlog stays until the next snapshot ends or Shutdown; the
    // commands after it must not overtake it.
    std::vector<std::vector<uint8_t>> held;
    held.swap(backlog_);
    for (const std::vector<uint8_t>& bytes : held) {
      OnReceiveData(bytes.data(), bytes.size());
      PumpAndClearReady();
    }
    SendWhatWaitedForTheSnapshot();
  }
  ClearRecorder();
  return 0;
}

int WBMeetingImpl::CloseRecordedDocuments() {
  return engine_->CloseRecordedDocuments();
}

int WBMeetingImpl::SetPlaybackListener(PlaybackListener* listener) {
  listener_ = listener;
  engine_->SetPlaybackAttached(listener != nullptr);
  return 0;
}

bool WBMeetingImpl::CanAcceptPlaybackData() const {
  return playback_.size() <= kMaxWaitingPlayback;
}

bool WBMeetingImpl::IsSnapshotStopped() const {
  return snapshotStopped_.load();
}

void WBMeetingImpl::SendCommand(const WBCommand& command, bool send) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  scoped_refptr<WBCommandEntry> entry = Stamp(command);
  switch (command.type) {
    case kNewDoc:
      queue_.AddDoc(static_cast<const NewDocCommand&>(command));
      break;
    case kCloseDoc:
      queue_.RemoveDoc(static_cast<const CloseDocCommand&>(command));
      break;
    case kInsertPage:
      queue_.AddPages(static_cast<const InsertPageCommand&>(command));
      break;
    case kDeleteItem:
      queue_.RemoveItems(static_cast<const DeleteItemCommand&>(command));
      break;
    default:
      break;
  }
  if (send)
    queue_.Store(entry);
  // This user's own page data is recorded when its local dispatch brings
  // it back, after the sink took it.
  const bool own_page_data = send && command.type == kPostPageData;
  if (!own_page_data)
    RecordCommand(entry->data, command.type == kCloseDoc);
  if (command.type == kDeletePage)
    queue_.RemovePage(static_cast<const DeletePageCommand&>(command));
  if (send) {
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        TaskNamed("SendCommand"),
        base::BindOnce(&WBMeetingImpl::PumpAndClearReady,
                       weakFactory_.GetWeakPtr()));
  }
}

scoped_refptr<WBCommandEntry> WBMeetingImpl::Stamp(
    const WBCommand& command) const {
  return StampCommand(command, user_id(), userSlot_);
}

void WBMeetingImpl::PumpAndClearReady() {
  if (SendPending())
    ready_ = false;
}

void WBMeetingImpl::SendWhatWaitedForTheSnapshot() {
  PumpAndClearReady();
  if (DeliverPlaybackData())
    ready_ = false;
}

void WBMeetingImpl::NotifyConsumed() {
  if (listener_)
    listener_->OnDataConsumed();
}

bool WBMeetingImpl::SendPending() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!started_ || !sink_)
    return false;
  if (pumping_) {
    pumpAgain_ = true;
    return false;
  }
  pumping_ = true;
  bool sent = false;
  do {
    pumpAgain_ = false;
    while (started_) {
      scoped_refptr<WBCommandEntry> entry = queue_.PopFront();
      if (!entry)
        break;
      const bool taken = sink_->SendWBData(entry->data) == 0;
      NotifyConsumed();
      if (!taken) {
        queue_.PushFront(std::move(entry));
        pumpAgain_ = false;
        pumping_ = false;
        return sent;
      }
    }
    // Page-level commands wait while a recording's snapshot is written:
    // the own upload's chunk is recorded as it is dispatched here, which
    // must come after the snapshot, not inside it or lost.
    if (!started_ || !ready_ || sent || snapshotRunning_)
      continue;
    scoped_refptr<WBCommandEntry> entry = queue_.PopNextPageCommand(&cursor_);
    if (!entry)
      continue;
    sent = true;
    if (sink_->SendWBData(entry->data) != 0) {
      queue_.PushFront(std::move(entry));
      continue;
    }
    NotifyConsumed();
    if (entry->type == kPostPageData && entry->sender == user_id()) {
      base::ReleasableMemory bytes = entry->data->data();
      const size_t length = static_cast<size_t>(entry->data->size());
      // The handler records it as it dispatches it.
      OnReceiveOwnData(bytes.data(), length);
    }
  } while (pumpAgain_ && started_);
  pumping_ = false;
  return sent;
}

bool WBMeetingImpl::DeliverPlaybackData() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A played block changes the board after the snapshot's copies were
  // taken and could not be recorded meanwhile: it waits for the snapshot's
  // end, as the room's commands do.
  if (!started_ || !ready_ || playback_.empty() || !sink_ || snapshotRunning_)
    return false;
  scoped_refptr<base::WrappedMemory> block = playback_.front();
  if (sink_->SendWBData(block) != 0)
    return true;
  playback_.pop_front();
  NotifyConsumed();
  base::ReleasableMemory bytes = block->data();
  OnReceiveData(bytes.data(), static_cast<size_t>(block->size()));
  return true;
}

void WBMeetingImpl::OnNewDoc(const NewDocCommand& command) {
  queue_.AddDoc(command);
}

void WBMeetingImpl::OnCloseDoc(const CloseDocCommand& command) {
  queue_.RemoveDoc(command);
}

void WBMeetingImpl::OnInsertPage(const InsertPageCommand& command) {
  queue_.AddPages(command);
}

void WBMeetingImpl::OnDeletePage(const DeletePageCommand& command) {
  queue_.RemovePage(command);
}

void WBMeetingImpl::OnDeleteItem(const DeleteItemCommand& command) {
  queue_.RemoveItems(command);
}

}  // namespace wb
