// The conference record file's three hot paths, each beside the plain file
// work it stands on:
// - the recorder writing a minute of a six-stream room (two voices at 50
//   objects a second, two videos at 30, the whiteboard and the business
//   texts) through its record thread, against writing the same blocks with
//   base::File directly. Goal: at most 1.3 times the plain writes.
// - the repair parser over a 100 MB record without tables, fed in 32 KiB
//   chunks and copying every block to a new record, against the raw copy:
//   the same chunks read and appended to a new file. Goal: at most 2 times.
//   The raw read of the same chunks shows the part of it that reading
//   takes.
// - the NextObject / ReadObject walk over that record, as the player reads
//   a filled copy, against the same raw read, with the storage's read
//   window at its default and at other sizes. Goal: at most 2 times.
// Run from a Release tree without sanitizers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/file.h"
#include "base/file_util.h"
#include "base/ref_counted_memory.h"
#include "base/scoped_temp_dir.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "base/waitable_event.h"
#include "meeting/conference/play/repair/repair.h"
#include "meeting/conference/record/conf_record_impl.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/record_storage.h"
#include "meeting/conference/record/record_thread.h"

namespace {

constexpr int64_t kMicros = 1000000;
constexpr size_t kChunk = 32 * 1024;
constexpr int64_t kLargeRecordBytes = int64_t{100} << 20;
// Magic, header block header and header.
constexpr int kStart = static_cast<int>(rec::kRecordHeaderSize);

void Check(bool condition) {
  if (!condition)
    abort();
}

// Deleted with the records (several hundred MB) when the program ends.
const base::FilePath& Folder() {
  static base::ScopedTempDir dir;
  static const bool made = dir.CreateUniqueTempDir();
  Check(made);
  return dir.GetPath();
}

// A clock the feeding thread moves and the record thread reads.
class FeedClock : public base::TickClock {
 public:
  base::TimeTicks NowTicks() const override {
    return base::TimeTicks::FromInternalValue(now_.load());
  }
  void Set(int64_t micros) { now_.store(micros); }

 private:
  std::atomic<int64_t> now_{kMicros};
};

void FlushRecordThread() {
  base::WaitableEvent done;
  rec::GetRecordTaskRunner()->PostTask(
      FROM_HERE,
      base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done)));
  done.Wait();
}

// One stream of the room: its session kind, rate and object size.
struct Stream {
  int32_t kind;
  int per_second;
  size_t bytes;
  int key_every;
};
constexpr Stream kRoom[] = {
    {rec::kVoice, 50, 160, 1},     {rec::kVoice, 50, 160, 1},
    {rec::kVideo, 30, 4000, 60},   {rec::kVideo, 30, 4000, 60},
    {rec::kWhiteboard, 5, 300, 1}, {rec::kBusiness, 1, 200, 1},
};

// The room's objects in time order: the stream index and the time.
struct Due {
  size_t stream;
  int64_t time;
  int number;
};
std::vector<Due> RoomSchedule(int seconds) {
  std::vector<Due> due;
  for (size_t s = 0; s < std::size(kRoom); ++s) {
    const int count = kRoom[s].per_second * seconds;
    for (int n = 0; n < count; ++n)
      due.push_back(
          {s, kMicros * n / kRoom[s].per_second + 37 * static_cast<int64_t>(s),
           n});
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const Due& a, const Due& b) { return a.time < b.time; });
  return due;
}

scoped_refptr<base::RefCountedMemory> Payload(size_t bytes, int number) {
  std::vector<unsigned char> data(bytes);
  for (size_t i = 0; i < bytes; ++i)
    data[i] = static_cast<unsigned char>(number + i * 31);
  return base::MakeRefCounted<base::RefCountedBytes>(std::move(data));
}

// Records `seconds` of the room into `path` through a recorder and waits
// until the record thread has finished the file.
void RecordRoom(
    const base::FilePath& path,
    const std::vector<Due>& schedule,
    const std::vector<scoped_refptr<base::RefCountedMemory>>& payloads) {
  FeedClock clock;
  rec::ConfRecorderOptions options;
  options.clock = &clock;
  scoped_refptr<rec::IRecorder> recorder = rec::CreateConfRecorder(options);
  Check(recorder->Open(path) == 0);
  std::vector<int32_t> sessions;
  for (const Stream& stream : kRoom) {
    int32_t id = -1;
    Check(recorder->AddSession(stream.kind, 0, "account", "name", &id) == 0);
    sessions.push_back(id);
  }
  for (size_t i = 0; i < schedule.size(); ++i) {
    const Due& due = schedule[i];
    clock.Set(kMicros + due.time);
    const Stream& stream = kRoom[due.stream];
    recorder->RecordData(sessions[due.stream], payloads[i],
                         due.number % stream.key_every == 0);
  }
  for (int32_t id : sessions)
    recorder->RemoveSession(id);
  recorder = nullptr;
  FlushRecordThread();
}

struct RoomMinute {
  std::vector<Due> schedule;
  std::vector<scoped_refptr<base::RefCountedMemory>> payloads;
  // The finished file's bytes and its blocks' sizes, in file order.
  std::string bytes;
  std::vector<size_t> pieces;
};

const RoomMinute& Minute() {
  static const RoomMinute* minute = [] {
    auto* made = new RoomMinute;
    made->schedule = RoomSchedule(60);
    for (const Due& due : made->schedule)
      made->payloads.push_back(Payload(kRoom[due.stream].bytes, due.number));
    const base::FilePath path = Folder().AppendASCII("minute.emvx");
    RecordRoom(path, made->schedule, made->payloads);
    Check(base::ReadFileToString(path, &made->bytes));
    // The start, then every block as the recorder wrote it.
    made->pieces.push_back(kStart);
    for (size_t at = kStart; at < made->bytes.size();) {
      const rec::BlockHeader block = rec::DecodeBlockHeader(
          reinterpret_cast<const uint8_t*>(made->bytes.data()) + at);
      const size_t size = 12 + block.body_length;
      Check(at + size <= made->bytes.size());
      made->pieces.push_back(size);
      at += size;
    }
    return made;
  }();
  return *minute;
}

void BM_RecorderRoomMinute(benchmark::State& state) {
  const RoomMinute& minute = Minute();
  const base::FilePath path = Folder().AppendASCII("recorded.emvx");
  for (auto _ : state)
    RecordRoom(path, minute.schedule, minute.payloads);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(minute.bytes.size()));
}
BENCHMARK(BM_RecorderRoomMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainWritesRoomMinute(benchmark::State& state) {
  const RoomMinute& minute = Minute();
  const base::FilePath path = Folder().AppendASCII("plain.emvx");
  for (auto _ : state) {
    base::File file(path,
                    base::File::FLAG_CREATE_ALWAYS | base::File::FLAG_WRITE);
    Check(file.IsValid());
    size_t at = 0;
    for (size_t piece : minute.pieces) {
      Check(file.WriteAtCurrentPos(minute.bytes.data() + at,
                                   static_cast<int>(piece)) ==
            static_cast<int>(piece));
      at += piece;
    }
    // The recorder rewrites the header at the end.
    Check(file.Write(0, minute.bytes.data(), kStart) == kStart);
    file.Close();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(minute.bytes.size()));
}
BENCHMARK(BM_PlainWritesRoomMinute)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A record of about 100 MB (the room, repeated), once finished and once
// without its tables, as a killed recorder leaves it.
struct LargeRecord {
  base::FilePath finished;
  base::FilePath unfinished;
  int64_t unfinished_size = 0;
  int64_t objects = 0;
};

const LargeRecord& Large() {
  static const LargeRecord* large = [] {
    auto* made = new LargeRecord;
    // Minutes enough for 100 MB of the room.
    const RoomMinute& minute = Minute();
    const int minutes = static_cast<int>(
        kLargeRecordBytes / static_cast<int64_t>(minute.bytes.size()) + 1);
    std::vector<Due> schedule = RoomSchedule(60 * minutes);
    std::vector<scoped_refptr<base::RefCountedMemory>> payloads;
    for (const Due& due : schedule)
      payloads.push_back(Payload(kRoom[due.stream].bytes, due.number));
    made->finished = Folder().AppendASCII("large.emvx");
    RecordRoom(made->finished, schedule, payloads);
    std::string bytes;
    Check(base::ReadFileToString(made->finished, &bytes));
    rec::RecordHeader header;
    Check(rec::DecodeRecordHeader(
        reinterpret_cast<const uint8_t*>(bytes.data()) + 16, &header));
    bytes.resize(static_cast<size_t>(header.time_index_offset));
    header.last_time = header.start_time;
    header.time_index_offset = 0;
    header.session_life_offset = 0;
    header.no_key_offset = 0;
    rec::EncodeRecordHeader(header, reinterpret_cast<uint8_t*>(&bytes[16]));
    made->unfinished = Folder().AppendASCII("large-unfinished.emvx");
    Check(base::WriteFile(made->unfinished, bytes));
    made->unfinished_size = static_cast<int64_t>(bytes.size());
    made->objects = static_cast<int64_t>(schedule.size());
    return made;
  }();
  return *large;
}

void BM_RawReadLargeRecord(benchmark::State& state) {
  const LargeRecord& large = Large();
  std::vector<uint8_t> chunk(kChunk);
  for (auto _ : state) {
    base::File file(large.unfinished,
                    base::File::FLAG_OPEN | base::File::FLAG_READ);
    Check(file.IsValid());
    uint64_t sum = 0;
    int n = 0;
    while ((n = file.ReadAtCurrentPos(reinterpret_cast<char*>(chunk.data()),
                                      static_cast<int>(chunk.size()))) > 0) {
      sum += chunk[0];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          large.unfinished_size);
}
BENCHMARK(BM_RawReadLargeRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

// The repair's floor: the same chunks read and appended to a new file.
void BM_RawCopyLargeRecord(benchmark::State& state) {
  const LargeRecord& large = Large();
  const base::FilePath copied = Folder().AppendASCII("copied.emvx");
  std::vector<uint8_t> chunk(kChunk);
  for (auto _ : state) {
    base::File in(large.unfinished,
                  base::File::FLAG_OPEN | base::File::FLAG_READ);
    base::File out(copied,
                   base::File::FLAG_CREATE_ALWAYS | base::File::FLAG_WRITE);
    Check(in.IsValid() && out.IsValid());
    int n = 0;
    while ((n = in.ReadAtCurrentPos(reinterpret_cast<char*>(chunk.data()),
                                    static_cast<int>(chunk.size()))) > 0) {
      Check(out.WriteAtCurrentPos(reinterpret_cast<const char*>(chunk.data()),
                                  n) == n);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          large.unfinished_size);
}
BENCHMARK(BM_RawCopyLargeRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RepairLargeRecord(benchmark::State& state) {
  const LargeRecord& large = Large();
  const base::FilePath repaired = Folder().AppendASCII("repaired.emvx");
  std::vector<uint8_t> chunk(kChunk);
  for (auto _ : state) {
    base::File file(large.unfinished,
                    base::File::FLAG_OPEN | base::File::FLAG_READ);
    Check(file.IsValid());
    uint8_t start[kStart];
    Check(file.ReadAtCurrentPos(reinterpret_cast<char*>(start), kStart) ==
          kStart);
    rec::RecordStorage destination;
    Check(destination.OpenForRegions(repaired));
    destination.SetFileSize(static_cast<uint64_t>(large.unfinished_size));
    Check(destination.WriteDownloadedRegion(0, 84, 84, 0, start, 84) == 0);
    std::vector<rec::RecordIndexObj> index;
    std::vector<rec::RecordSessionLifeIndexObj> lives;
    std::vector<rec::NoKeySessionIndexObj> no_keys;
    play::Repair repair(&index, &lives, &no_keys);
    int n = 0;
    while ((n = file.ReadAtCurrentPos(reinterpret_cast<char*>(chunk.data()),
                                      static_cast<int>(chunk.size()))) > 0) {
      bool progressed = false;
      Check(repair.ParseBlocks(chunk.data(), static_cast<size_t>(n),
                               &destination, &progressed) == 0);
    }
    Check(repair.pending_size() == 0);
    Check(destination.Finish(index.data(), index.size(), lives.data(),
                             lives.size(), no_keys.data(), no_keys.size()));
    destination.CloseRegions();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          large.unfinished_size);
}
BENCHMARK(BM_RepairLargeRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

// The finished record filled into a copy region by region, as the player
// has it once downloaded, read through a window of |window| bytes.
rec::RecordStorage* FilledCopy(size_t window) {
  static std::map<size_t, rec::RecordStorage*>* copies =
      new std::map<size_t, rec::RecordStorage*>;
  rec::RecordStorage*& copy = (*copies)[window];
  if (copy)
    return copy;
  copy = [window] {
    const LargeRecord& large = Large();
    std::string bytes;
    Check(base::ReadFileToString(large.finished, &bytes));
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    auto* made = new rec::RecordStorage(
        nullptr, rec::RecordStorage::kDefaultMaxTableRegion, window);
    Check(made->OpenForRegions(
        Folder().AppendASCII("copy-" + std::to_string(window) + ".emvx")));
    made->SetFileSize(bytes.size());
    int64_t start = 0;
    int64_t length = 0;
    auto deliver = [&](int64_t region_start, int64_t region_length) {
      for (int64_t done = 0; done < region_length;) {
        const int64_t n =
            std::min<int64_t>(int64_t{1} << 20, region_length - done);
        Check(made->WriteDownloadedRegion(
                  region_start, region_length, done + n, region_start + done,
                  data + region_start + done, static_cast<size_t>(n)) == 0);
        done += n;
      }
    };
    Check(made->GetHeaderRegion(&start, &length) == 0);
    deliver(start, length);
    Check(made->GetTableRegion(&start, &length) == 0);
    deliver(start, length);
    Check(made->GetDataRegion(&start, &length) == 0);
    deliver(start, length);
    return made;
  }();
  return copy;
}

void BM_ObjectWalkLargeRecord(benchmark::State& state) {
  const LargeRecord& large = Large();
  rec::RecordStorage* copy = FilledCopy(static_cast<size_t>(state.range(0)));
  std::vector<uint8_t> buffer(64 * 1024);
  for (auto _ : state) {
    int64_t offset = -1;
    uint32_t payload = 0;
    bool all = false;
    int64_t objects = 0;
    while (copy->NextObject(&offset, &payload, &all) == 0 && payload != 0) {
      uint32_t id = 0;
      uint32_t type = 0;
      int64_t time = 0;
      bool key = false;
      Check(copy->ReadObject(offset, &id, &type, &time, &key, buffer.data(),
                             buffer.size()) >= 0);
      ++objects;
    }
    // Every data object, with the begins and ends.
    Check(objects >= large.objects);
    benchmark::DoNotOptimize(objects);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          large.unfinished_size);
}
// The argument is the storage's read window; the first is its default.
BENCHMARK(BM_ObjectWalkLargeRecord)
    ->Arg(static_cast<int64_t>(rec::RecordStorage::kDefaultReadWindow))
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
