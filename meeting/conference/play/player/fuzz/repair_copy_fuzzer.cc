// Arbitrary record bytes repaired by the repair centre into its copy beside
// the record. The first byte chooses what happens meanwhile: bit 0, a
// recorder holds the record's lock; bit 1, a recorder appends to the record
// after the first chunk; the rest is the record. The record is never changed
// or replaced unless the repair reported success; no copy is ever left in
// its folder; a record the repair reported rebuilt has its tables and opens
// in the player.
#include <sys/file.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/file.h"
#include "base/file_enumerator.h"
#include "base/file_util.h"
#include "base/logging.h"
#include "base/scoped_temp_dir.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "meeting/conference/play/player/tests/support/play_center_harness.h"
#include "meeting/conference/play/repair/conf_play_repair_center_manager.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/tests/support/record_test_files.h"

namespace {

constexpr int kNoReport = 1;

// The repair's reports are posted to the thread that added the observer,
// so it is added on a thread of its own; `result` is the start's failure
// or the completion's answer, whichever comes.
class Outcome : public play::IRepairCenter::Observer {
 public:
  explicit Outcome(play::RepairCenterManager* manager)
      : manager_(manager), thread_("repair observer") {
    thread_.Start();
    Run(&play::RepairCenterManager::AddObserver);
  }
  ~Outcome() override {
    Run(&play::RepairCenterManager::RemoveObserver);
    thread_.Stop();
  }

  void OnStartRepair(int result) override {
    if (result != 0)
      Done(result);
  }
  void OnRepairComplete(int result) override { Done(result); }
  void OnRepairProgress(int64_t, int64_t) override {}

  // The repair's answer; a minute without one is a hang.
  int Wait() {
    if (!done_.TimedWait(base::TimeDelta::FromSeconds(60)))
      return kNoReport;
    return result_;
  }

 private:
  void Done(int result) {
    result_ = result;
    done_.Signal();
  }
  void Run(
      int (play::RepairCenterManager::*call)(play::IRepairCenter::Observer*)) {
    base::WaitableEvent ran;
    thread_.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](play::RepairCenterManager* manager, Outcome* self,
                          decltype(call) call, base::WaitableEvent* ran) {
                         (manager->*call)(self);
                         ran->Signal();
                       },
                       manager_, this, call, &ran));
    ran.Wait();
  }

  play::RepairCenterManager* const manager_;
  base::Thread thread_;
  base::WaitableEvent done_;
  int result_ = kNoReport;
};

// The names in `dir` other than `path`'s.
bool OnlyFile(const base::FilePath& dir, const base::FilePath& path) {
  base::FileEnumerator files(
      dir, false,
      base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
  for (base::FilePath file = files.Next(); !file.empty(); file = files.Next()) {
    if (file != path)
      return false;
  }
  return true;
}

// Repairs `before` as the record, a recorder holding its lock or appending
// to it as asked; aborts when an invariant does not hold. The repair's
// answer.
int RepairAndCheck(const rec::test::Bytes& before, bool locked, bool grows) {
  play::test::PlayCenterHarness harness;
  if (!harness.Start())
    std::abort();
  const base::FilePath folder = harness.dir().Append("records");
  if (!base::CreateDirectory(folder))
    std::abort();
  const base::FilePath path = folder.Append("fuzz.emvx");
  rec::test::WriteFileBytes(path, before);
  rec::test::Bytes expected = before;
  // The recorder's lock, as the record storage takes it while it writes.
  base::File recorder(path, base::File::FLAG_OPEN | base::File::FLAG_READ |
                                base::File::FLAG_WRITE);
  if (locked && flock(recorder.GetPlatformFile(), LOCK_EX | LOCK_NB) != 0)
    std::abort();

  int result = 0;
  bool appended = false;
  {
    play::RepairCenterManager manager{base::TimeDelta()};
    if (grows) {
      static const char kMore[] = "recorded meanwhile";
      expected.insert(expected.end(), kMore, kMore + sizeof(kMore));
      manager.set_chunk_done_for_testing(base::BindRepeating(
          [](base::File* file, bool* appended) {
            if (*appended)
              return;
            *appended = true;
            file->Write(file->GetLength(), kMore, sizeof(kMore));
          },
          &recorder, &appended));
    }
    Outcome outcome(&manager);
    result = manager.StartRepair(path);
    if (result == 0)
      result = outcome.Wait();
    if (result == kNoReport)
      std::abort();  // Started, and neither failed nor completed.
    manager.StopRepair();
  }
  const rec::test::Bytes now = rec::test::ReadFileBytes(path);
  if (!OnlyFile(folder, path))
    std::abort();  // A copy left behind.
  if (result != 0) {
    if (now != before && now != expected)
      std::abort();  // A failed repair changed the record.
  } else {
    if (locked || appended)
      std::abort();  // A record being recorded was taken.
    bool missing = true;
    if (!rec::CheckRecordFile(path, &missing) || missing)
      std::abort();  // Reported rebuilt, but without tables.
    const int opened = harness.OpenAndWait(path, true);
    if (opened != 0)
      std::abort();  // The rebuilt record does not open in the player.
    harness.center()->Close();
    harness.Settle();
  }
  return result;
}

// A record whose recording was killed: a voice session's begin and a
// second of samples, and no tables.
rec::test::Bytes KilledRecord() {
  constexpr int64_t kStart = 2000000;
  rec::test::RecordStep begin;
  begin.what = rec::test::RecordStep::kBegin;
  begin.id = 1;
  begin.kind = rec::kVoice;
  begin.time = kStart;
  begin.name = "alice";
  std::vector<rec::test::RecordStep> steps = {begin};
  for (int i = 1; i <= 10; ++i) {
    rec::test::RecordStep sample;
    sample.id = 1;
    sample.time = kStart + i * 100000;
    sample.payload = rec::test::Bytes(1500, static_cast<uint8_t>(i));
    steps.push_back(sample);
  }
  base::ScopedTempDir dir;
  if (!dir.CreateUniqueTempDir())
    std::abort();
  const base::FilePath path = dir.GetPath().Append("killed.emvx");
  rec::test::WriteScriptedRecord(path, kStart, steps, false);
  return rec::test::ReadFileBytes(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  static const bool honest_repaired = [] {
    logging::SetMinLogLevel(logging::LOG_FATAL);
    // The honest damaged record is rebuilt, and left as it is while a
    // recorder holds it or writes on; anything less and the target would
    // pass by refusing every record.
    const rec::test::Bytes killed = KilledRecord();
    return RepairAndCheck(killed, false, false) == 0 &&
           RepairAndCheck(killed, true, false) != 0 &&
           RepairAndCheck(killed, false, true) != 0;
  }();
  if (!honest_repaired)
    std::abort();
  RepairAndCheck(rec::test::Bytes(data + 1, data + size), data[0] & 1,
                 data[0] & 2);
  return 0;
}
