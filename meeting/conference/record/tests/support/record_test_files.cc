#include "meeting/conference/record/tests/support/record_test_files.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "core/jbase/memory_stream.h"
#include "core/kit/base/ref_counted_memory.h"
#include "core/kit/base/simple_test_tick_clock.h"
#include "meeting/conference/record/record_session_mgr.h"

namespace rec {
namespace test {

Bytes RecordStart(const RecordHeader& header) {
  Bytes out(kRecordHeaderSize);
  std::memcpy(out.data(), kRecordMagic, 4);
  EncodeBlockHeader({kHeaderBlock, 0, kHeaderBodySize}, out.data() + 4);
  EncodeRecordHeader(header, out.data() + 16);
  return out;
}

Bytes ObjectBlock(int32_t back_link,
                  uint32_t session_id,
                  uint32_t type,
                  int64_t time,
                  bool key,
                  const Bytes& payload) {
  Bytes out(kObjectBlockMinSize);
  EncodeBlockHeader({kObjectBlock, back_link,
                     static_cast<uint32_t>(kObjectHeaderSize + payload.size())},
                    out.data());
  ObjectHeader header;
  header.key_flag = key ? 1 : 0;
  header.session_id = session_id;
  header.object_type = type;
  header.payload_length = static_cast<uint32_t>(payload.size());
  header.time = time;
  EncodeObjectHeader(header, out.data() + kBlockHeaderSize);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

Bytes LifeRecordBytes(const RecordSessionLifeIndexObj& record) {
  base::MemoryStream stream;
  record.Write(stream);
  return Bytes(stream.buffer(), stream.buffer() + stream.size());
}

RecordStorage::Buffers Payload(const Bytes& bytes) {
  return {base::MakeRefCounted<base::RefCountedBytes>(bytes)};
}

Bytes ReadFileBytes(const base::FilePath& path) {
  std::ifstream in(path.value(), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const base::FilePath& path, const Bytes& bytes) {
  std::ofstream out(path.value(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

namespace {

// Feeds the manager in the writer's order.
class SampleWriter : public RecordSessionMgr {
 public:
  SampleWriter(SampleRecord* record, RecordStorage* storage)
      : RecordSessionMgr(&record->time_index, &record->lives, &record->no_keys),
        record_(record),
        storage_(storage) {}

  void Begin(uint32_t id, uint8_t kind, int64_t time, const std::string& name) {
    auto entry = std::make_unique<RecordSessionEntry>();
    entry->session_id = id;
    entry->kind = kind;
    entry->subflag = 1;
    entry->object_type = BeginObjectType(kind);
    entry->time = time;
    entry->first_name = name;
    entry->second_name = name + " display";
    session_lives_->push_back(*entry);
    const Bytes payload = LifeRecordBytes(*entry);
    sessions_[id] = std::move(entry);
    Put(id, BeginObjectType(kind), time, false, payload);
  }

  void End(uint32_t id, int64_t time) {
    RecordSessionEntry& entry = *sessions_.at(id);
    RecordSessionLifeIndexObj end = entry;
    end.object_type = EndObjectType(entry.kind);
    end.time = time;
    session_lives_->push_back(end);
    sessions_.erase(id);
    Put(id, end.object_type, time, false, LifeRecordBytes(end));
  }

  void Data(uint32_t id, int64_t time, bool key, const Bytes& payload) {
    Put(id, DataObjectType(sessions_.at(id)->kind), time, key, payload);
  }

 private:
  void Put(uint32_t id, uint32_t type, int64_t time, bool key, Bytes payload) {
    const int64_t at = storage_->Tell();
    storage_->WriteObject(id, type, time, key ? 1 : 0, Payload(payload));
    record_->objects.push_back({at, id, type, time, key, payload});
    auto open = sessions_.find(id);
    if (key && open != sessions_.end()) {
      open->second->latest_key_offset = at;
      UpdateKeyOffset();
    }
    AddTimeIndex(time, at);
    if (IsNoKeyObjectType(type))
      AddNoKeyIndex(time, at, id, type);
  }

  SampleRecord* const record_;
  RecordStorage* const storage_;
};

}  // namespace

SampleRecord WriteSampleRecord(const base::FilePath& path) {
  SampleRecord record;
  base::SimpleTestTickClock clock;
  clock.SetNowTicks(base::TimeTicks::FromInternalValue(1000000));
  RecordStorage storage(&clock);
  if (!storage.Create(path))
    return record;
  {
    SampleWriter writer(&record, &storage);
    writer.Begin(0, kRecording, 1000000, "");
    writer.Begin(1, kVoice, 1100000, "alice");
    writer.Begin(2, kVideo, 1200000, "bob");
    writer.Begin(3, kWhiteboard, 1300000, "carol");
    for (int i = 0; i < 30; ++i) {
      const int64_t t = 1400000 + i * 100000;
      writer.Data(1, t, false, Bytes(20 + i, static_cast<uint8_t>(i)));
      writer.Data(2, t + 10, i % 10 == 0, Bytes(300 + i, 0xA0));
      if (i % 7 == 0)
        writer.Data(3, t + 20, false, Bytes{1, 2, 3, static_cast<uint8_t>(i)});
    }
    writer.End(1, 4500000);
    writer.End(2, 4500001);
    writer.End(3, 4500002);
    writer.End(0, 4600000);
  }
  storage.Finish(record.time_index.data(), record.time_index.size(),
                 record.lives.data(), record.lives.size(),
                 record.no_keys.data(), record.no_keys.size());
  storage.Close();
  return record;
}

SampleRecord WriteScriptedRecord(const base::FilePath& path,
                                 int64_t start,
                                 const std::vector<RecordStep>& steps,
                                 bool finish) {
  SampleRecord record;
  base::SimpleTestTickClock clock;
  clock.SetNowTicks(base::TimeTicks::FromInternalValue(start));
  RecordStorage storage(&clock);
  if (!storage.Create(path))
    return record;
  int64_t last = start;
  {
    SampleWriter writer(&record, &storage);
    writer.Begin(0, kRecording, start, "");
    for (const RecordStep& step : steps) {
      last = step.time;
      switch (step.what) {
        case RecordStep::kBegin:
          writer.Begin(step.id, step.kind, step.time, step.name);
          break;
        case RecordStep::kData:
          writer.Data(step.id, step.time, step.key, step.payload);
          break;
        case RecordStep::kEnd:
          writer.End(step.id, step.time);
          break;
      }
    }
    if (finish)
      writer.End(0, last);
  }
  if (finish) {
    storage.SetLastTime(last);
    storage.Finish(record.time_index.data(), record.time_index.size(),
                   record.lives.data(), record.lives.size(),
                   record.no_keys.data(), record.no_keys.size());
  }
  storage.Close();
  return record;
}

}  // namespace test
}  // namespace rec
