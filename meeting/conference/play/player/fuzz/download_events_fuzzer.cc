// The download centre's events as a faulty or hostile source may give them
// to the play centre while it opens a record: starts with any length and
// result, progress of any region, and pieces of any region, offset and
// bytes (each event one byte of kind and then its values, the pieces'
// bytes taken from the input), mixed with the local centre's own events
// of the record it opens; with the first byte odd, the local centre holds
// back its own sending until the play centre has closed. Afterwards the
// play centre is opening or ready, it closes, and the next honest open of
// a record downloads it whole and reads its objects.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "meeting/conference/play/download/conf_play_local_download_center.h"
#include "meeting/conference/play/player/conf_play_center_manager.h"
#include "meeting/conference/play/player/tests/support/play_center_harness.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/tests/support/record_test_files.h"

namespace {

void Check(bool condition) {
  if (!condition)
    std::abort();
}

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int64_t Small() { return (int64_t{Byte()} << 8) | Byte(); }
  // An offset near the record's parts, or a far one.
  int64_t Offset() {
    switch (Byte() % 4) {
      case 0:
        return 0;
      case 1:
        return rec::kRecordHeaderSize;
      case 2:
        return Small();
      default:
        return (int64_t{Small()} << 40) - 1;
    }
  }
  std::vector<uint8_t> Bytes(size_t most) {
    const size_t count = std::min<size_t>(Byte() % (most + 1), size_ - at_);
    std::vector<uint8_t> bytes(data_ + at_, data_ + at_ + count);
    at_ += count;
    return bytes;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

rec::test::RecordStep Step(rec::test::RecordStep::What what,
                           int64_t at,
                           uint8_t fill) {
  rec::test::RecordStep step;
  step.what = what;
  step.id = 1;
  step.kind = rec::kVoice;
  step.time = 1000000 + at;
  step.name = "alice";
  if (what == rec::test::RecordStep::kData)
    step.payload = rec::test::Bytes(40, fill);
  return step;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  play::test::PlayCenterHarness harness;
  Check(harness.Start());
  const base::FilePath path = harness.dir().Append("honest.emvx");
  rec::test::WriteScriptedRecord(path, 1000000,
                                 {Step(rec::test::RecordStep::kBegin, 0, 0),
                                  Step(rec::test::RecordStep::kData, 100, 1),
                                  Step(rec::test::RecordStep::kData, 2000, 2),
                                  Step(rec::test::RecordStep::kEnd, 3000, 0)});
  play::PlayCenterManager* center = harness.center();

  const bool hold = size > 0 && (data[0] & 1);
  if (hold)
    harness.shared()->local_download_center()->HoldSendingForTesting(true);
  Check(center->Open(path, false) == 0);
  const int id = center->channel_id();
  auto* observer = static_cast<play::IPlayDownloadCenter::Observer*>(center);
  auto* data_observer =
      static_cast<play::IPlayDownloadCenter::DataObserver*>(center);
  Reader reader(data, size);
  for (int events = 0; events < 64 && !reader.done(); ++events) {
    const uint8_t kind = reader.Byte();
    const int event_id = (kind & 0x80) ? id + 1 : id;
    download::Region region;
    region.offset = reader.Offset();
    region.length = reader.Small();
    region.sent = (kind & 0x40) ? region.length : reader.Small();
    switch (kind % 3) {
      case 0: {
        const int64_t length = reader.Offset() + reader.Small();
        const int result = (kind & 0x20) ? -1 : 0;
        harness.RunOnUi(
            [&] { observer->OnStartDownload(event_id, length, 0, result); });
        break;
      }
      case 1: {
        const int64_t offset = reader.Offset();
        harness.RunOnUi(
            [&] { observer->OnDownloadProgress(event_id, region, offset, 0); });
        break;
      }
      default: {
        const int64_t offset = reader.Offset();
        const std::vector<uint8_t> bytes = reader.Bytes(200);
        harness.RunOnUi([&] {
          data_observer->OnDownloadData(event_id, region, offset, bytes.data(),
                                        static_cast<int>(bytes.size()));
        });
        break;
      }
    }
  }
  harness.Settle();
  const int32_t state = center->state();
  Check(state == 1 || state == 2);
  Check(center->Close() == 0);
  if (hold)
    harness.shared()->local_download_center()->HoldSendingForTesting(false);
  harness.Settle();

  // The honest record opens whole afterwards: at least its two payloads of
  // 40 bytes are read.
  Check(harness.OpenAndWait(path) == 0);
  const long long whole =
      static_cast<long long>(rec::test::ReadFileBytes(path).size());
  Check(harness.log().WaitFor("downloaded " + std::to_string(whole) + " " +
                              std::to_string(whole)));
  Check(center->ReadAllForTesting() >= 80);
  Check(center->Close() == 0);
  harness.Settle();
  return 0;
}
