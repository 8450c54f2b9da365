#include "core/aio/longtime_worker.h"

#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/default_clock.h"
#include "base/default_tick_clock.h"
#include "base/file_path.h"
#include "base/logging.h"
#include "base/stringprintf.h"
#include "core/aio/io_context.h"
#include "core/aio/packet_buffer.h"

namespace {

// How many later seconds a dump file may be named after when the names of
// the earlier seconds are taken.
constexpr int kMaxNameAttempts = 3600;

}  // namespace

// In a namespace with a name, as the worker's dump stream queues them.
namespace longtime_worker_internal {

struct DumpRecord {
  bool is_send;
  int32_t session_id;
  scoped_refptr<base::RefCountedMemory> data;
};

}  // namespace longtime_worker_internal

using longtime_worker_internal::DumpRecord;

struct LongTimeWorker::DumpStream {
  DumpStream(LongTimeWorker* owner,
             std::unique_ptr<base::File> file,
             std::string prefix,
             base::TimeTicks now)
      : owner(owner),
        file(std::move(file)),
        prefix(std::move(prefix)),
        last_flush(now) {}

  // Writes what is still queued and closes the file.
  ~DumpStream() {
    for (const DumpRecord& record : queue) {
      if (file && record.data->size()) {
        file->WriteAtCurrentPos(record.data->front_as<char>(),
                                static_cast<int>(record.data->size()));
      }
      owner->queued_bytes_ -= static_cast<uint32_t>(record.data->size());
    }
  }

  LongTimeWorker* const owner;
  std::unique_ptr<base::File> file;
  const std::string prefix;
  uint32_t pending_bytes = 0;
  uint32_t written_bytes = 0;
  base::TimeTicks last_flush;
  std::list<DumpRecord> queue;
};

LongTimeWorker::LongTimeWorker()
    : LongTimeWorker(Timings(), nullptr, nullptr) {}

LongTimeWorker::LongTimeWorker(const Timings& timings,
                               const base::TickClock* tick_clock,
                               const base::Clock* clock)
    : base::Thread("LongTimeWorker"),
      timings_(timings),
      tick_clock_(tick_clock ? tick_clock
                             : base::DefaultTickClock::GetInstance()),
      clock_(clock ? clock : base::DefaultClock::GetInstance()) {}

LongTimeWorker::~LongTimeWorker() {
  Stop();
  // The thread is gone: the streams are written out here.
  recv_dumps_.clear();
  send_dumps_.clear();
}

void LongTimeWorker::AddWorker(Worker* worker) {
  DCHECK(!IsRunning());
  if (!workers_.HasObserver(worker))
    workers_.AddObserver(worker);
}

void LongTimeWorker::RemoveWorker(Worker* worker) {
  DCHECK(!IsRunning());
  workers_.RemoveObserver(worker);
}

void LongTimeWorker::PostToWorker(const char* from, base::OnceClosure task) {
  scoped_refptr<base::SingleThreadTaskRunner> runner = task_runner();
  if (runner)
    runner->PostTask(base::Location(from, __FILE__, __LINE__), std::move(task));
}

void LongTimeWorker::RegSendDump(int32_t session_id, const std::string& path) {
  PostToWorker(
      "RegSendDump",
      base::BindOnce(&LongTimeWorker::OnRegDump, base::Unretained(this),
                     session_id,
                     base::MakeRefCounted<base::RefCountedString>(path), true));
}

void LongTimeWorker::RegRecvDump(int32_t session_id, const std::string& path) {
  PostToWorker(
      "RegRecvDump",
      base::BindOnce(
          &LongTimeWorker::OnRegDump, base::Unretained(this), session_id,
          base::MakeRefCounted<base::RefCountedString>(path), false));
}

void LongTimeWorker::UnregSendDump(int32_t session_id) {
  PostToWorker("UnregSendDump",
               base::BindOnce(&LongTimeWorker::OnUnregDump,
                              base::Unretained(this), session_id, true));
}

void LongTimeWorker::UnregRecvDump(int32_t session_id) {
  PostToWorker("UnregRecvDump",
               base::BindOnce(&LongTimeWorker::OnUnregDump,
                              base::Unretained(this), session_id, false));
}

void LongTimeWorker::RecordSend(int32_t session_id,
                                scoped_refptr<aio::IoEContext> context) {
  if (!context || !context->buffer)
    return;
  const scoped_refptr<aio::BufferData> buffer = context->buffer;
  std::vector<unsigned char> bytes;
  bytes.reserve(buffer->total_length());
  bytes.insert(bytes.end(), buffer->data(), buffer->data() + buffer->length());
  if (auto* packet = dynamic_cast<aio::PacketBuffer*>(buffer.get())) {
    for (const scoped_refptr<base::WrappedMemory>& chunk : packet->chunks()) {
      const int32_t size = chunk->size();
      if (size <= 0)
        continue;
      base::ReleasableMemory memory = chunk->data();
      bytes.insert(bytes.end(), memory.data(), memory.data() + size);
    }
  }
  PostToWorker("RecordSend",
               base::BindOnce(&LongTimeWorker::OnRecord, base::Unretained(this),
                              session_id,
                              scoped_refptr<base::RefCountedMemory>(
                                  base::RefCountedBytes::TakeVector(&bytes)),
                              true));
}

void LongTimeWorker::RecordRecv(int32_t session_id,
                                scoped_refptr<aio::IoEContext> context) {
  if (!context || !context->buffer)
    return;
  const scoped_refptr<aio::BufferData> buffer = context->buffer;
  auto bytes = base::MakeRefCounted<base::RefCountedBytes>(buffer->data(),
                                                           buffer->length());
  PostToWorker(
      "RecordRecv",
      base::BindOnce(
          &LongTimeWorker::OnRecord, base::Unretained(this), session_id,
          scoped_refptr<base::RefCountedMemory>(std::move(bytes)), false));
}

std::string LongTimeWorker::DumpFileName(const std::string& prefix,
                                         base::Time when) {
  base::Time::Exploded t;
  when.LocalExplode(&t);
  return prefix + base::StringPrintf("%04d-%02d-%02d-%02d-%02d-%02d.dat",
                                     t.year, t.month, t.day_of_month, t.hour,
                                     t.minute, t.second);
}

void LongTimeWorker::Init() {
  work_timer_ = std::make_unique<base::RepeatingTimer>();
  tick_count_ = 0;
  work_timer_->Start(base::Location("Init", __FILE__, __LINE__),
                     timings_.work_interval,
                     base::BindRepeating(&LongTimeWorker::OnWorkTimer,
                                         base::Unretained(this)));
}

void LongTimeWorker::CleanUp() {
  flush_timer_.reset();
  if (work_timer_) {
    work_timer_->Stop();
    work_timer_.reset();
  }
}

void LongTimeWorker::OnWorkTimer() {
  for (Worker& worker : workers_)
    worker.OnWork(timings_.work_interval, tick_count_);
  ++tick_count_;
}

void LongTimeWorker::OnRegDump(int32_t session_id,
                               scoped_refptr<base::RefCountedString> path,
                               bool is_send) {
  DumpMap& map = is_send ? send_dumps_ : recv_dumps_;
  if (map.count(session_id))
    return;
  std::unique_ptr<base::File> file = OpenDumpFile(path->data());
  if (!file)
    return;
  const bool none_before = send_dumps_.empty() && recv_dumps_.empty();
  map[session_id] = std::make_unique<DumpStream>(
      this, std::move(file), path->data(), tick_clock_->NowTicks());
  if (none_before) {
    flush_timer_ = std::make_unique<base::RepeatingTimer>();
    flush_timer_->Start(base::Location("OnRegDump", __FILE__, __LINE__),
                        timings_.flush_interval,
                        base::BindRepeating(&LongTimeWorker::OnFlushTimer,
                                            base::Unretained(this)));
  }
}

std::unique_ptr<base::File> LongTimeWorker::OpenDumpFile(
    const std::string& prefix) {
  // Names have a resolution of one second. Two files asked for within the
  // same second (both directions under one prefix, a quick rotation) must
  // not replace or share each other, so an existing name moves the stamp on
  // to the next free second; the file is created only if it does not exist.
  base::Time when = clock_->Now();
  base::File::Error error = base::File::FILE_ERROR_FAILED;
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const base::FilePath path =
        base::FilePath::FromUTF8Unsafe(DumpFileName(prefix, when));
    auto file = std::make_unique<base::File>(
        path, base::File::FLAG_CREATE | base::File::FLAG_WRITE);
    if (file->IsValid())
      return file;
    error = file->error_details();
    if (error != base::File::FILE_ERROR_EXISTS)
      break;
    when += base::TimeDelta::FromSeconds(1);
  }
  LOG(ERROR) << base::File::ErrorToString(error);
  return nullptr;
}

void LongTimeWorker::OnRecord(int32_t session_id,
                              scoped_refptr<base::RefCountedMemory> data,
                              bool is_send) {
  DumpMap& map = is_send ? send_dumps_ : recv_dumps_;
  auto it = map.find(session_id);
  if (it == map.end())
    return;
  DumpStream* stream = it->second.get();
  const uint32_t size = static_cast<uint32_t>(data->size());
  queued_bytes_ += size;
  stream->queue.push_back({is_send, session_id, std::move(data)});
  stream->pending_bytes += size;
  if (stream->pending_bytes >= kStreamFlushBytes ||
      queued_bytes_ >= kTotalFlushBytes) {
    FlushDump(stream);
  }
}

uint32_t LongTimeWorker::FlushDump(DumpStream* stream) {
  uint32_t batch = 0;
  for (const DumpRecord& record : stream->queue) {
    const uint32_t size = static_cast<uint32_t>(record.data->size());
    if (stream->file) {
      if (size) {
        stream->file->WriteAtCurrentPos(record.data->front_as<char>(),
                                        static_cast<int>(size));
      }
      stream->file->Flush();
    }
    batch += size;
    queued_bytes_ -= size;
  }
  stream->queue.clear();
  stream->pending_bytes = 0;
  stream->written_bytes += batch;
  if (stream->written_bytes >= kRotateBytes) {
    stream->file.reset();
    stream->file = OpenDumpFile(stream->prefix);
    stream->written_bytes = 0;
  }
  return batch;
}

void LongTimeWorker::OnFlushTimer() {
  const base::TimeTicks now = tick_clock_->NowTicks();
  for (DumpMap* map : {&recv_dumps_, &send_dumps_}) {
    for (auto& entry : *map) {
      DumpStream* stream = entry.second.get();
      if (now - stream->last_flush >= timings_.flush_age) {
        FlushDump(stream);
        stream->last_flush = now;
      }
    }
  }
}

void LongTimeWorker::OnUnregDump(int32_t session_id, bool is_send) {
  DumpMap& map = is_send ? send_dumps_ : recv_dumps_;
  map.erase(session_id);
  if (send_dumps_.empty() && recv_dumps_.empty() && flush_timer_) {
    flush_timer_->Stop();
    flush_timer_.reset();
  }
}
