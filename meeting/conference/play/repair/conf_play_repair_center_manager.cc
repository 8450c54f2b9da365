#include "meeting/conference/play/repair/conf_play_repair_center_manager.h"

#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/file.h"
#include "base/file_util.h"
#include "base/location.h"
#include "base/logging.h"
#include "meeting/conference/play/repair/repair.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/record_storage.h"

namespace play {
namespace {

constexpr char kFile[] =
    "meeting/conference/play/repair/conf_play_repair_center_manager";

}  // namespace

RepairCenterManager::RepairCenterManager(base::TimeDelta chunk_pause)
    : chunk_pause_(chunk_pause),
      observers_(base::MakeRefCounted<Observers>()),
      stop_(base::WaitableEvent::ResetPolicy::MANUAL,
            base::WaitableEvent::InitialState::NOT_SIGNALED),
      thread_("YxRepairCneterManager") {}

RepairCenterManager::~RepairCenterManager() {
  running_.store(false);
  stop_.Signal();
  thread_.Stop();
}

int RepairCenterManager::AddObserver(IRepairCenter::Observer* observer) {
  observers_->AddObserver(observer);
  return 0;
}

int RepairCenterManager::RemoveObserver(IRepairCenter::Observer* observer) {
  observers_->RemoveObserver(observer);
  return 0;
}

int RepairCenterManager::StartRepair(const base::FilePath& path) {
  bool tables_missing = false;
  if (!rec::CheckRecordFile(path, &tables_missing))
    return -2402;
  if (!tables_missing)
    return -2408;
  // A record still being recorded has no tables yet either; a copy put in
  // its place would lose everything recorded after the copy.
  if (rec::IsRecordBeingWritten(path)) {
    LOG(WARNING) << "record " << path.value()
                 << " is still being recorded; it is not repaired";
    return -2402;
  }
  if (thread_.IsRunning())
    return -2409;
  running_.store(true);
  stop_.Reset();
  if (!thread_.Start()) {
    running_.store(false);
    return -2402;
  }
  thread_.task_runner()->PostTask(
      base::Location("StartRepair", kFile, 0),
      base::BindOnce(&RepairCenterManager::InternalStartRepair,
                     base::Unretained(this), path));
  return 0;
}

int RepairCenterManager::StopRepair() {
  if (thread_.IsRunning()) {
    running_.store(false);
    stop_.Signal();
    thread_.Stop();
  }
  return 0;
}

void RepairCenterManager::ReportStart(int result, int line) {
  observers_->Notify(base::Location("InternalStartRepair", kFile, line),
                     &IRepairCenter::Observer::OnStartRepair, result);
}

void RepairCenterManager::ReportComplete(int result, int line) {
  observers_->Notify(base::Location("InternalStartRepair", kFile, line),
                     &IRepairCenter::Observer::OnRepairComplete, result);
}

void RepairCenterManager::InternalStartRepair(const base::FilePath& path) {
  // The copy lies beside the record, so the rename that puts it in place
  // replaces the record whole or not at all.
  base::FilePath temp;
  if (!base::CreateTemporaryFileInDir(path.DirName(), &temp)) {
    ReportStart(-2402, 82);
    return;
  }
  auto output = std::make_unique<rec::RecordStorage>();
  if (!output->OpenForRegions(temp)) {
    base::DeleteFile(temp, false);
    ReportStart(-2402, 82);
    return;
  }
  auto fail_start = [&](int line) {
    output->CloseRegions();
    base::DeleteFile(temp, false);
    ReportStart(-2402, line);
  };
  base::File damaged(path, base::File::FLAG_OPEN | base::File::FLAG_READ |
                               base::File::FLAG_WRITE);
  if (!damaged.IsValid()) {
    fail_start(94);
    return;
  }
  const int64_t length = damaged.GetLength();
  uint8_t header[rec::kRecordHeaderSize];
  if (length < static_cast<int64_t>(sizeof(header)) ||
      damaged.Read(0, reinterpret_cast<char*>(header), sizeof(header)) !=
          static_cast<int>(sizeof(header))) {
    fail_start(106);
    return;
  }
  output->SetFileSize(static_cast<uint64_t>(length));
  if (output->WriteDownloadedRegion(0, sizeof(header), sizeof(header), 0,
                                    header, sizeof(header)) != 0) {
    fail_start(116);
    return;
  }
  ReportStart(0, 122);

  std::vector<rec::RecordIndexObj> time_index;
  std::vector<rec::RecordSessionLifeIndexObj> lives;
  std::vector<rec::NoKeySessionIndexObj> no_keys;
  Repair repair(&time_index, &lives, &no_keys);
  std::vector<uint8_t> buffer(kChunkSize);
  int64_t position = rec::kRecordHeaderSize;
  bool failed = false;
  while (position < length && running_.load()) {
    const int chunk = static_cast<int>(
        std::min<int64_t>(length - position, static_cast<int64_t>(kChunkSize)));
    if (damaged.Read(position, reinterpret_cast<char*>(buffer.data()), chunk) !=
        chunk) {
      ReportComplete(-2402, 134);
      failed = true;
      break;
    }
    bool progressed = false;
    if (repair.ParseBlocks(buffer.data(), static_cast<size_t>(chunk),
                           output.get(), &progressed) != 0) {
      ReportComplete(-2402, 141);
      failed = true;
      break;
    }
    position += chunk;
    if (chunk_done_for_testing_)
      chunk_done_for_testing_.Run();
    observers_->Notify(base::Location("InternalStartRepair", kFile, 147),
                       &IRepairCenter::Observer::OnRepairProgress, position,
                       length);
    stop_.TimedWait(chunk_pause_);
  }
  // Bytes written meanwhile (a recorder that took the file after the
  // start, or one that does not lock) would be lost to the copy.
  if (!failed && position == length &&
      (damaged.GetLength() != length || rec::IsRecordBeingWritten(path))) {
    LOG(WARNING) << "record " << path.value()
                 << " changed while it was repaired; it is left as it is";
    ReportComplete(-2402, 162);
    failed = true;
  }
  damaged.Close();
  if (failed || position != length) {
    output->CloseRegions();
    base::DeleteFile(temp, false);
    return;
  }
  const bool finished =
      output->Finish(time_index.data(), time_index.size(), lives.data(),
                     lives.size(), no_keys.data(), no_keys.size());
  output->CloseRegions();
  if (!finished || !base::ReplaceFile(temp, path, nullptr)) {
    LOG(WARNING) << "the repaired record could not replace " << path.value();
    base::DeleteFile(temp, false);
    ReportComplete(-2402, 162);
    return;
  }
  ReportComplete(0, 162);
}

}  // namespace play
