/*
 * Runs the uploads and downloads of a conference over the file-store channel and reports them
 * through the callbacks. An operation takes the module lock, changes a task in one of the two
 * managers and queues its sends and channel switches, which run once the lock is released. Reports
 * from other threads are posted as handlers that look the task up again, since it may be gone by
 * then, update it under the lock and run the callbacks without it. While the channel is down
 * messages are dropped; when it is back, the tasks that still need the store are registered again.
 */
#include "meeting/conference/client/fileshare/file_share_module_impl.h"

#include <utility>

#include "base/bind.h"
#include "base/default_tick_clock.h"
#include "base/file_path.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/thread_task_runner_handle.h"
#include "core/aio/packet_buffer.h"
#include "meeting/conference/client/fileshare/file_share_messages.h"
#include "meeting/conference/common/conf_shared_data.h"
#include "meeting/conference/common/data_module/data_module_aio_handlers.h"
#include "meeting/conference/common/data_module/data_server_commands.h"

namespace conf {

namespace {

constexpr int32_t kOk = 0;
// Room for the header, the conference id and the record's length around a
// record and a tunnelled packet.
constexpr size_t kMessageOverhead = 64;

// A null clock becomes the default tick clock, so Now() can use it without a check; a given clock
// lets the caller control the time used for stalls and warnings.
FileShareModuleImpl::Options WithDefaults(
    FileShareModuleImpl::Options options) {
  if (!options.clock)
    options.clock = base::DefaultTickClock::GetInstance();
  return options;
}

std::unique_ptr<QFileStore> CopyOf(const QFileStore& record) {
  return std::make_unique<QFileStore>(record);
}

}  // namespace

// Holds the module lock for a scope and, at its end, runs what was queued meanwhile. Code that
// adds to queued_ must run inside such a scope, or its closure waits for the next one.
class FileShareModuleImpl::Locked {
 public:
  explicit Locked(FileShareModuleImpl* module) : module_(module) {
    module_->module_lock_.Acquire();
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  ~Locked() {
    // The queue is taken out while the lock is still held, so another thread that gets the lock
    // next starts with an empty queue and cannot run these closures a second time.
    std::vector<base::OnceClosure> queued = std::move(module_->queued_);
    module_->queued_.clear();
    module_->module_lock_.Release();
    // The closures run in the order they were queued, on the thread that held the lock. Run before
    // the release, a closure that led back into the module would wait for a lock its own thread
    // holds.
    for (base::OnceClosure& step : queued)
      std::move(step).Run();
  }

 private:
  FileShareModuleImpl* const module_;
};

// The weak pointer is taken once here; later code copies weak_self_ instead of asking the factory
// again from another thread.
FileShareModuleImpl::FileShareModuleImpl(ConfSharedDataInterface* shared_data,
                                         Options options)
    : DataModule(shared_data),
      options_(WithDefaults(std::move(options))),
      uploads_(options_.md5_step_pause),
      downloads_(options_.md5_step_pause),
      weak_self_(weak_factory_.GetWeakPtr()) {}

FileShareModuleImpl::FileShareModuleImpl(ConfSharedDataInterface* shared_data)
    : FileShareModuleImpl(shared_data, Options()) {}

FileShareModuleImpl::~FileShareModuleImpl() {
  // Handlers still posted become no-ops before the tasks go.
  weak_factory_.InvalidateWeakPtrs();
}

base::TimeTicks FileShareModuleImpl::Now() const {
  return options_.clock->NowTicks();
}

std::string FileShareModuleImpl::OwnAccount() const {
  if (!shared_data())
    return std::string();
  return shared_data()->GetOwnAttendee().Get().base().account();
}

// Null when there is no shared data, so callers test it and drop their report in that case.
scoped_refptr<base::SingleThreadTaskRunner> FileShareModuleImpl::UiRunner() {
  return shared_data() ? shared_data()->GetTaskRunner() : nullptr;
}

// Counts both kinds, because uploads and downloads share one channel: it may close only when
// neither has a task left.
bool FileShareModuleImpl::NoTasks() const {
  return uploads_.tasks().empty() && downloads_.tasks().empty();
}

// Returns a copy, so that a handler runs its callbacks with no lock held. A callback may then call
// back into the module or even replace the callbacks; the running handler goes on with its copy.
FileShareCallbacks FileShareModuleImpl::Callbacks() {
  base::AutoLock lock(callbacks_lock_);
  return callbacks_;
}

// ---- sends, queued under the lock ----

void FileShareModuleImpl::QueueTaskCommand(uint16_t command,
                                           const QFileStore& record) {
  // Dropped, not saved for later. An upload started while the channel is down still moves to its
  // running state, and OnChannelAuthCompleted sends its registration once the channel is up.
  if (!connected_)
    return;
  // The record is bound by value, since the task may change or go before the closure runs. The
  // unretained module pointer holds because the closure runs at the end of the Locked scope,
  // inside a call on the module.
  queued_.push_back(base::BindOnce(
      [](FileShareModuleImpl* module, uint16_t command, QFileStore record) {
        const uint32_t conference_id = module->ConferenceIdForCommands();
        module->SendCommand(0, command, [&](base::ByteStream& stream) {
          WriteFileShareTaskCommand(stream, conference_id, record.Get());
        });
      },
      base::Unretained(this), command, record));
}

void FileShareModuleImpl::QueueTaskData(uint16_t command,
                                        const QFileStore& record,
                                        const void* packet,
                                        int length) {
  // A negative length must stop here: converted to size_t below it would become an enormous size.
  if (!connected_ || length < 0)
    return;
  // The packet's bytes live only during the task's call: the message is
  // written at once and only its sending waits for the lock's release.
  const size_t record_size = record->ByteSizeLong();
  // A record of 100 bytes and a packet of 1200 get a buffer of 100 + 1200 + 64 = 1364 bytes. Of
  // the 64, the packet header takes 8, the conference id 4 and the record's length 4.
  scoped_refptr<aio::PacketBuffer> buffer =
      aio::AdoptPacketBuffer(aio::CreatePacketBuffer(static_cast<uint32_t>(
          record_size + static_cast<size_t>(length) + kMessageOverhead)));
  try {
    base::ByteStream* stream = buffer->GetStream();
    // Leaves room for the packet header, so that the body starts where a receiver's parser begins
    // to read.
    stream->Skip(kDataPacketHeaderSize);
    WriteFileShareTaskData(*stream, ConferenceIdForCommands(), record.Get(),
                           packet, static_cast<size_t>(length));
  } catch (base::ByteStream::Exception* e) {
    LOG(WARNING) << "file share: message " << command
                 << " not written: " << e->ToString();
    // The stream throws its exceptions by pointer, so the catcher has to delete them. Nothing has
    // been queued yet, and the packet is simply lost.
    delete e;
    return;
  }
  queued_.push_back(base::BindOnce(
      [](FileShareModuleImpl* module, uint16_t command,
         scoped_refptr<aio::PacketBuffer> buffer) {
        module->SendData(0, command, std::move(buffer));
      },
      base::Unretained(this), command, std::move(buffer)));
}

// Shares the queue with the commands, so a switch of the channel keeps its place among the sends
// of the same operation.
void FileShareModuleImpl::QueueEnableConnection(bool enable) {
  queued_.push_back(base::BindOnce(&FileShareModuleImpl::EnableConnectServer,
                                   base::Unretained(this), enable));
}

// ---- the module's operations ----

FileShare::TaskId FileShareModuleImpl::AddUploadTask(const std::string& path) {
  const base::WeakPtr<FileShareModuleImpl> weak = weak_self_;
  // Progress comes back to the calling thread, which therefore needs a task runner of its own.
  const scoped_refptr<base::SingleThreadTaskRunner> runner =
      base::ThreadTaskRunnerHandle::Get();
  FileSharePacketSender sender = base::BindRepeating(
      [](FileShareModuleImpl* module, const QFileStore& record,
         const void* bytes, int length) {
        // The store server runs under the module lock, on the network
        // thread.
        module->QueueTaskData(kUploadTaskData, record, bytes, length);
      },
      base::Unretained(this));
  const std::string sharer = OwnAccount();
  Locked lock(this);
  // Taken before the task is added, since afterwards the answer would always be false. Only the
  // first task of either kind opens the channel; a second one finds it already requested.
  const bool was_empty = NoTasks();
  const UploadTaskResult added = uploads_.AddTask(
      sharer, path,
      Trampoline(&FileShareModuleImpl::HandleUploadMd5Progress, weak, runner),
      Trampoline(&FileShareModuleImpl::HandleUploadProgress, weak, runner),
      std::move(sender));
  // The caller learns only that there is no task; the manager's error code is not passed on.
  if (!added.task)
    return kNoFileShareTask;
  if (was_empty)
    QueueEnableConnection(true);
  // No command is sent for a new upload. Its record gets the MD5, which is part of the shared
  // file's identity, only when the hash is done, so the registration waits for StartUploadTask.
  return added.task->id();
}

int32_t FileShareModuleImpl::RemoveUploadTask(TaskId id) {
  Locked lock(this);
  const UploadTaskResult removed = uploads_.RemoveTask(id);
  if (!removed.task)
    return removed.error;
  // The manager has let go of the task, but the result still holds a reference, so its state and
  // record can be read here.
  const uint32_t state = removed.task->state();
  if (state == kUploadStopped || state == kUploadRunning ||
      state == kUploadPaused) {
    // Queued ahead of the channel's closing: in the other order the channel would be switched off
    // before the store hears of the removal.
    QueueTaskCommand(kUnregUploadTask, removed.task->record());
    if (NoTasks())
      QueueEnableConnection(false);
  }
  return kOk;
}

// Shared by the four state changes of an upload: applies the given manager method and, if it
// succeeded, tells the store with the given command.
int32_t FileShareModuleImpl::ChangeUpload(UploadChange change,
                                          TaskId id,
                                          uint16_t command) {
  Locked lock(this);
  const UploadTaskResult changed = (uploads_.*change)(id);
  // Both tests are needed: StopTask reports an unknown id with no task and no error, and a refused
  // change may not reach the store.
  if (changed.task && changed.error == kOk)
    QueueTaskCommand(command, changed.task->record());
  return changed.error;
}

int32_t FileShareModuleImpl::StartUploadTask(TaskId id) {
  return ChangeUpload(&ConfUploadTaskManager::StartTask, id, kRegUploadTask);
}

int32_t FileShareModuleImpl::PauseUploadTask(TaskId id) {
  return ChangeUpload(&ConfUploadTaskManager::PauseTask, id,
                      kUpdateUploadTaskState);
}

int32_t FileShareModuleImpl::ResumeUploadTask(TaskId id) {
  return ChangeUpload(&ConfUploadTaskManager::ResumeTask, id,
                      kUpdateUploadTaskState);
}

int32_t FileShareModuleImpl::StopUploadTask(TaskId id) {
  {
    // Unlike the other upload operations, a stop of no task is a failure.
    Locked lock(this);
    if (!uploads_.FindTask(id))
      return kFileShareFailure;
  }
  return ChangeUpload(&ConfUploadTaskManager::StopTask, id, kUnregUploadTask);
}

FileShare::TaskId FileShareModuleImpl::AddDownloadTask(
    const QFileStore& record,
    const std::string& save_path,
    SaveFileOrigin origin) {
  // Refused before anything is touched, so neither a task nor a channel request comes of it.
  if (save_path.empty())
    return kNoFileShareTask;
  const base::WeakPtr<FileShareModuleImpl> weak = weak_self_;
  const scoped_refptr<base::SingleThreadTaskRunner> runner =
      base::ThreadTaskRunnerHandle::Get();
  FileSharePacketSender sender = base::BindRepeating(
      [](FileShareModuleImpl* module, const QFileStore& record,
         const void* bytes, int length) {
        module->QueueTaskData(kDownloadTaskData, record, bytes, length);
      },
      base::Unretained(this));
  Locked lock(this);
  const bool was_empty = NoTasks();
  const DownloadTaskResult added = downloads_.AddTask(
      record, base::FilePath::FromUTF8Unsafe(save_path), origin,
      Trampoline(&FileShareModuleImpl::HandleDownloadMd5Progress, weak, runner),
      Trampoline(&FileShareModuleImpl::HandleDownloadProgress, weak, runner),
      std::move(sender));
  if (!added.task)
    return kNoFileShareTask;
  if (was_empty)
    QueueEnableConnection(true);
  // Unlike an upload, a download registers at once, as its record already names a complete file.
  // If the channel is still down the command is dropped here and sent by OnChannelAuthCompleted.
  QueueTaskCommand(kRegDownloadTask, added.task->record());
  return added.task->id();
}

// Unlike for an upload, no state command is queued for the store, neither here nor on resuming.
int32_t FileShareModuleImpl::PauseDownloadTask(TaskId id) {
  Locked lock(this);
  return downloads_.PauseTask(id);
}

int32_t FileShareModuleImpl::ResumeDownloadTask(TaskId id) {
  Locked lock(this);
  return downloads_.ResumeTask(id, Now());
}

int32_t FileShareModuleImpl::RemoveDownloadTask(TaskId id) {
  Locked lock(this);
  const DownloadTaskResult removed = downloads_.RemoveTask(id);
  if (!removed.task)
    return removed.error;
  // Queued for a removed task in any state, and ahead of the channel's closing, so that the store
  // is told first.
  QueueTaskCommand(kUnregDownloadTask, removed.task->record());
  if (NoTasks())
    QueueEnableConnection(false);
  return kOk;
}

FileShare::TaskId FileShareModuleImpl::FindDownloadTask(
    const QFileStore& record) {
  Locked lock(this);
  scoped_refptr<ConfDownloadTask> task = downloads_.FindTask(record.Get());
  return task ? task->id() : kNoFileShareTask;
}

// ---- the facade ----

int32_t FileShareModuleImpl::Release() {
  return kOk;
}

int32_t FileShareModuleImpl::SetCallbacks(const FileShareCallbacks& callbacks) {
  base::AutoLock lock(callbacks_lock_);
  callbacks_ = callbacks;
  return kOk;
}

// Only the file name of the record is used, as the local path; the sharer is the own account,
// whatever the record says.
int32_t FileShareModuleImpl::AddUploadTask(const QFileStore& task) {
  return AddUploadTask(task->filename());
}

int32_t FileShareModuleImpl::ContinueUploadTask(TaskId id) {
  return ResumeUploadTask(id);
}

int32_t FileShareModuleImpl::ResetUploadTask(TaskId id) {
  return StopUploadTask(id);
}

int32_t FileShareModuleImpl::AddDownloadTask(const QFileStore& task,
                                             int32_t /*value*/,
                                             const std::string& save_path) {
  return AddDownloadTask(task, save_path, SaveFileOrigin::kNew);
}

// Differs from AddDownloadTask only in the origin, which tells the manager that the file at the
// path is a partial one of its own.
int32_t FileShareModuleImpl::AddPartialDownloadTask(
    const QFileStore& task,
    const std::string& save_path) {
  return AddDownloadTask(task, save_path, SaveFileOrigin::kOwnPartial);
}

int32_t FileShareModuleImpl::ContinueDownloadTask(TaskId id) {
  return ResumeDownloadTask(id);
}

// Hands out a copy, which stays valid after the lock is released and the task is gone; null means
// an unknown id.
template <typename Manager>
std::unique_ptr<QFileStore> FileShareModuleImpl::RecordOf(
    const Manager& manager,
    TaskId id) {
  Locked lock(this);
  const auto task = manager.FindTask(id);
  return task ? CopyOf(task->record()) : nullptr;
}

template <typename Manager>
int32_t FileShareModuleImpl::StateOf(const Manager& manager, TaskId id) {
  Locked lock(this);
  const auto task = manager.FindTask(id);
  // An unknown id gives -1, because 0 is a real state of an upload.
  return task ? static_cast<int32_t>(task->state()) : -1;
}

std::unique_ptr<QFileStore> FileShareModuleImpl::GetUploadTask(TaskId id) {
  return RecordOf(uploads_, id);
}

int32_t FileShareModuleImpl::GetUploadTaskState(TaskId id) {
  return StateOf(uploads_, id);
}

std::unique_ptr<QFileStore> FileShareModuleImpl::GetDownloadTask(TaskId id) {
  return RecordOf(downloads_, id);
}

int32_t FileShareModuleImpl::GetDownloadTaskState(TaskId id) {
  return StateOf(downloads_, id);
}

int32_t FileShareModuleImpl::FindUploadTask(const QFileStore& file) {
  Locked lock(this);
  scoped_refptr<ConfUploadTask> task = uploads_.FindTask(file.Get());
  return task ? task->id() : kNoFileShareTask;
}

// ---- data module ----

void FileShareModuleImpl::OnModuleStartwork() {
  // The channel opens with the first task.
  EnableConnectServer(false);
}

void FileShareModuleImpl::OnModuleStopwork() {
  // Stopping the managers joins their MD5 threads with the module lock held. This cannot deadlock
  // as long as the MD5 progress callbacks only post, as Trampoline does, and never take this lock.
  Locked lock(this);
  uploads_.StopAll();
  downloads_.StopAll();
  connected_ = false;
}

void FileShareModuleImpl::OnHandlerTimer(const base::TimeDelta& /*interval*/,
                                         uint32_t /*tick_count*/) {
  Locked lock(this);
  for (const DownloadTaskResult& stalled :
       downloads_.CheckStalled(Now(), options_.stall_limit)) {
    LOG(WARNING) << "file share: download " << stalled.task->id()
                 << " received nothing for " << options_.stall_limit.InSeconds()
                 << " s";
    // Posted, since the lock is held here and the completion handler takes it too.
    PostDownloadCompleted(stalled.task->id(), stalled.error);
  }
}

std::unique_ptr<DataModuleAioHandler> FileShareModuleImpl::CreateAioHandler() {
  return std::make_unique<DefaultFileShareDataModuleAioHandler>(this);
}

// ---- channel (network thread) ----

void FileShareModuleImpl::OnChannelClosed(int32_t /*index*/) {
  Locked lock(this);
  // Cleared first, so that a packet sent while the store servers are torn down is dropped and not
  // queued for a lost channel.
  connected_ = false;
  uploads_.DestroyStoreServers();
  downloads_.ChannelLost();
}

void FileShareModuleImpl::OnChannelAuthCompleted(int32_t /*index*/,
                                                 bool /*reliable_udp*/) {
  Locked lock(this);
  // Must be set before the loops below, or QueueTaskCommand would drop every registration.
  connected_ = true;
  uploads_.RestoreStoreServers();
  for (const auto& task : uploads_.tasks()) {
    // A paused upload is registered too, so that the store knows it when it is resumed. Uploads in
    // other states have nothing to continue.
    if (task->state() == kUploadRunning || task->state() == kUploadPaused)
      QueueTaskCommand(kRegUploadTask, task->record());
  }
  for (const auto& task : downloads_.tasks()) {
    const uint32_t state = task->state();
    // Downloads that are being verified or have ended are left out: they need nothing more from
    // the store.
    if (state == kDownloadRegistered || state == kDownloadRunning ||
        state == kDownloadPaused) {
      QueueTaskCommand(kRegDownloadTask, task->record());
    }
  }
}

void FileShareModuleImpl::OnChannelSendCompleted(int32_t /*index*/,
                                                 int32_t /*queued*/) {
  Locked lock(this);
  uploads_.OnSendReady();
}

void FileShareModuleImpl::OnReceiveMessage(int32_t /*index*/,
                                           uint16_t id,
                                           const uint8_t* body,
                                           uint32_t length) {
  // Counts the body of every message, including unknown ids and bodies that are refused later.
  AddReceivedBytes(length);
  switch (id) {
    case kRegUploadTaskRespond:
      HandleRegUploadTaskRespond(body, length);
      break;
    case kCompleteUploadNotify:
      HandleCompleteUploadNotify(body, length);
      break;
    case kUploadTaskData:
      HandleUploadTaskData(body, length);
      break;
    case kRegDownloadTaskRespond:
      HandleRegDownloadTaskRespond(body, length);
      break;
    case kDownloadTaskData:
      HandleDownloadTaskData(body, length);
      break;
    default:
      break;
  }
}

void FileShareModuleImpl::WarnMalformed(uint16_t id) {
  Locked lock(this);
  const base::TimeTicks now = Now();
  if (!last_warning_.is_null() &&
      now - last_warning_ < base::TimeDelta::FromSeconds(1)) {
    return;
  }
  last_warning_ = now;
  LOG(WARNING) << "file share: malformed message " << id << " dropped";
}

void FileShareModuleImpl::HandleRegUploadTaskRespond(const uint8_t* body,
                                                     uint32_t length) {
  RegUploadTaskRespond respond;
  if (!ParseRegUploadTaskRespond(body, length, &respond)) {
    WarnMalformed(kRegUploadTaskRespond);
    return;
  }
  // A refused registration leaves the task as it is.
  if (respond.result != 0)
    return;
  scoped_refptr<base::SingleThreadTaskRunner> runner = UiRunner();
  Locked lock(this);
  scoped_refptr<ConfUploadTask> task = uploads_.FindTask(respond.record);
  if (!task || !runner)
    return;
  // What the store already holds from an earlier attempt; posting it as progress lets a continued
  // upload show its true position from the start.
  task->set_held_bytes(respond.held_bytes);
  const auto size = static_cast<int64_t>(respond.record.file_size());
  runner->PostTask(
      FROM_HERE,
      base::BindOnce(&FileShareModuleImpl::HandleUploadProgress, weak_self_,
                     task->id(), respond.held_bytes, size));
  // With the whole file held there is nothing to transfer: 5000000 held of 5000000 completes the
  // upload at once. The completion is posted after the progress, which is shown only while the
  // upload is running.
  if (respond.held_bytes == size) {
    QFileStore record;
    *record.Mutable() = respond.record;
    runner->PostTask(FROM_HERE,
                     base::BindOnce(&FileShareModuleImpl::HandleUploadCompleted,
                                    weak_self_, record));
  }
}

void FileShareModuleImpl::HandleCompleteUploadNotify(const uint8_t* body,
                                                     uint32_t length) {
  QFileStore record;
  if (!ParseCompleteUploadNotify(body, length, record.Mutable())) {
    WarnMalformed(kCompleteUploadNotify);
    return;
  }
  scoped_refptr<base::SingleThreadTaskRunner> runner = UiRunner();
  if (!runner)
    return;
  // Posted without a lookup; HandleUploadCompleted finds the task by the record and ignores one
  // that matches none.
  runner->PostTask(FROM_HERE,
                   base::BindOnce(&FileShareModuleImpl::HandleUploadCompleted,
                                  weak_self_, record));
}

void FileShareModuleImpl::HandleUploadTaskData(const uint8_t* body,
                                               uint32_t length) {
  FileStore record;
  TaskDataPacket packet;
  if (!ParseServerTaskData(body, length, &record, &packet)) {
    WarnMalformed(kUploadTaskData);
    return;
  }
  Locked lock(this);
  // The packet points into the received body, so it has to be consumed during this call.
  uploads_.OnServerPacket(record, packet.bytes,
                          static_cast<int>(packet.length));
}

void FileShareModuleImpl::HandleRegDownloadTaskRespond(const uint8_t* body,
                                                       uint32_t length) {
  RegDownloadTaskRespond respond;
  if (!ParseRegDownloadTaskRespond(body, length, &respond)) {
    WarnMalformed(kRegDownloadTaskRespond);
    return;
  }
  Locked lock(this);
  // A refused download is reported with the store's own result code, where a refused upload is
  // passed over silently. The task stays in the list until it is removed.
  if (respond.result != 0) {
    scoped_refptr<ConfDownloadTask> task = downloads_.FindTask(respond.record);
    if (task)
      PostDownloadCompleted(task->id(), respond.result);
    return;
  }
  const DownloadTaskResult started =
      downloads_.StartTask(respond.record, respond.download_name, Now());
  // Only a failed start is reported; after a good one the next sign of the download is its
  // progress.
  if (started.task && started.error != kOk)
    PostDownloadCompleted(started.task->id(), started.error);
}

void FileShareModuleImpl::HandleDownloadTaskData(const uint8_t* body,
                                                 uint32_t length) {
  FileStore record;
  TaskDataPacket packet;
  if (!ParseServerTaskData(body, length, &record, &packet)) {
    WarnMalformed(kDownloadTaskData);
    return;
  }
  Locked lock(this);
  const DownloadTaskResult ended = downloads_.OnServerPacket(
      record, packet.bytes, static_cast<int>(packet.length), Now());
  // A returned task means that its download has ended, so the code is passed on whatever it is;
  // for other packets the result has no task.
  if (ended.task)
    PostDownloadCompleted(ended.task->id(), ended.error);
}

// Its callers hold the module lock, so the completion is posted and not called: the handler takes
// that lock and then runs the user's callback.
void FileShareModuleImpl::PostDownloadCompleted(TaskId id, int32_t error) {
  scoped_refptr<base::SingleThreadTaskRunner> runner = UiRunner();
  if (!runner)
    return;
  runner->PostTask(FROM_HERE,
                   base::BindOnce(&FileShareModuleImpl::HandleDownloadCompleted,
                                  weak_self_, id, error));
}

// ---- trampolines (any thread) ----

// static
FileShareProgressCallback FileShareModuleImpl::Trampoline(
    ProgressHandler handler,
    base::WeakPtr<FileShareModuleImpl> module,
    scoped_refptr<base::SingleThreadTaskRunner> runner) {
  // The returned callback only posts, so it may run on the MD5 or the network thread, with or
  // without the module lock. The weak pointer is followed on the runner's thread alone, and a
  // report that arrives after the module is gone does nothing.
  return base::BindRepeating(
      [](ProgressHandler handler, base::WeakPtr<FileShareModuleImpl> module,
         const scoped_refptr<base::SingleThreadTaskRunner>& runner, TaskId id,
         int64_t done, int64_t total) {
        runner->PostTask(FROM_HERE, base::BindOnce(handler, std::move(module),
                                                   id, done, total));
      },
      handler, std::move(module), std::move(runner));
}

// ---- posted handlers (user-interface thread) ----

void FileShareModuleImpl::HandleUploadMd5Progress(TaskId id,
                                                  int64_t done,
                                                  int64_t total) {
  std::unique_ptr<QFileStore> record;
  {
    Locked lock(this);
    scoped_refptr<ConfUploadTask> task =
        uploads_.OnCalcMd5Progress(id, done, total);
    if (!task)
      return;
    // A file of 2.5 MiB reports 1048576, 2097152 and 2621440 of 2621440 bytes. The third report
    // also fills the record, so on_upload_verify is followed by on_upload_task_added with the
    // finished MD5.
    if (done == total)
      record = CopyOf(task->record());
  }
  const FileShareCallbacks callbacks = Callbacks();
  if (callbacks.on_upload_verify)
    callbacks.on_upload_verify(id, done, total);
  if (record && callbacks.on_upload_task_added)
    callbacks.on_upload_task_added(id, *record, kOk);
}

void FileShareModuleImpl::HandleUploadProgress(TaskId id,
                                               int64_t done,
                                               int64_t total) {
  {
    Locked lock(this);
    scoped_refptr<ConfUploadTask> task = uploads_.FindTask(id);
    // A task paused meanwhile shows no progress.
    if (!task || task->state() != kUploadRunning)
      return;
  }
  const FileShareCallbacks callbacks = Callbacks();
  if (callbacks.on_upload_progress)
    callbacks.on_upload_progress(id, done, total);
}

void FileShareModuleImpl::HandleUploadCompleted(const QFileStore& record) {
  TaskId id = kNoFileShareTask;
  {
    Locked lock(this);
    const UploadTaskResult completed = uploads_.CompleteTask(record.Get());
    // No callback when the record matches no task or the task cannot complete in its present
    // state.
    if (!completed.task || completed.error != kOk)
      return;
    id = completed.task->id();
  }
  const FileShareCallbacks callbacks = Callbacks();
  if (callbacks.on_upload_completed)
    callbacks.on_upload_completed(id);
}

void FileShareModuleImpl::HandleDownloadProgress(TaskId id,
                                                 int64_t received,
                                                 int64_t total) {
  int32_t error = kOk;
  {
    Locked lock(this);
    // The last bytes start the verification; earlier reports only need the task to exist, so a
    // paused download still shows progress.
    if (received == total) {
      scoped_refptr<ConfDownloadTask> task = downloads_.FindTask(id);
      // A repeated report of the whole file does not verify it twice.
      if (!task || task->state() == kDownloadVerifying ||
          task->state() == kDownloadEnded) {
        return;
      }
      const DownloadTaskResult finished = downloads_.DownloadComplete(id);
      if (!finished.task)
        return;
      error = finished.error;
      // The store is released as soon as all bytes are here. Verification is local, so it does not
      // matter to the store how it ends, or whether it could start.
      QueueTaskCommand(kUnregDownloadTask, finished.task->record());
    } else if (!downloads_.FindTask(id)) {
      return;
    }
  }
  const FileShareCallbacks callbacks = Callbacks();
  if (callbacks.on_download_progress)
    callbacks.on_download_progress(id, received, total);
  // An error here means that no verification will follow, so the download ends now. Without one,
  // HandleDownloadMd5Progress reports the completion after the last hash step.
  if (error != kOk && callbacks.on_download_completed)
    callbacks.on_download_completed(id, error);
}

void FileShareModuleImpl::HandleDownloadMd5Progress(TaskId id,
                                                    int64_t done,
                                                    int64_t total) {
  int32_t result = kOk;
  {
    Locked lock(this);
    const DownloadTaskResult step =
        downloads_.OnCalcMd5Progress(id, done, total);
    if (!step.task)
      return;
    result = step.error;
  }
  const FileShareCallbacks callbacks = Callbacks();
  if (callbacks.on_download_verify) {
    callbacks.on_download_verify(id, static_cast<uint32_t>(done),
                                 static_cast<uint32_t>(total));
  }
  // Earlier steps only move the verification forward; the last one ends the download, and result
  // then holds the manager's verdict on the file.
  if (done == total && callbacks.on_download_completed)
    callbacks.on_download_completed(id, result);
}

void FileShareModuleImpl::HandleDownloadCompleted(TaskId id, int32_t error) {
  {
    Locked lock(this);
    // The task may have been removed between the post and this run; its user then hears nothing
    // more of it.
    if (!downloads_.FindTask(id))
      return;
  }
  const FileShareCallbacks callbacks = Callbacks();
  if (callbacks.on_download_completed)
    callbacks.on_download_completed(id, error);
}

// ---- tests ----

bool FileShareModuleImpl::connected_for_testing() {
  Locked lock(this);
  return connected_;
}

size_t FileShareModuleImpl::upload_count_for_testing() {
  Locked lock(this);
  return uploads_.tasks().size();
}

size_t FileShareModuleImpl::download_count_for_testing() {
  Locked lock(this);
  return downloads_.tasks().size();
}

}  // namespace conf
