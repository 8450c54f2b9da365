// Arbitrary bytes as the own and a target attendee record, for the more
// video setting dialog's pages (offscreen, over an initialised data center
// without a room): the device switch rows are always the record's devices
// of a local kind that the frame does not show, plus the dialog's own; the
// operation rows never repeat a row but the separator and stay within the
// page's nine; and the dialog builds without a crash.
//
// Input: 4 bytes the dialog's device, 4 bytes a mask of the record's
// devices the frame shows (bit i: the i-th), 2 bytes the own record's
// length, the own record, the target record.
#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_operation_page.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_video_page.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace {

constexpr size_t kHeader = 10;
constexpr size_t kMaxRows = 9;

uint32_t Read32(const uint8_t* data) {
  return static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
         static_cast<uint32_t>(data[2]) << 16 |
         static_cast<uint32_t>(data[3]) << 24;
}

void EnsureDataCenter() {
  static const bool ready = [] {
    conf::EnsureUiThread();
    static base::ScopedTempDir dir;
    if (!dir.CreateUniqueTempDir() ||
        !conf::MakeTestProgramFolder(dir.GetPath())) {
      abort();
    }
    return conf::ConfDataCenter::GetInstance(true)->Init(nullptr);
  }();
  if (!ready)
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureDataCenter();
  if (size < kHeader)
    return 0;
  const uint32_t device = Read32(data);
  const uint32_t shown_mask = Read32(data + 4);
  const size_t own_size =
      static_cast<size_t>(data[8]) | (static_cast<size_t>(data[9]) << 8);
  if (own_size > size - kHeader)
    return 0;
  conf::QConfAttendee own;
  conf::QConfAttendee target;
  if (!own.Mutable()->ParseFromArray(data + kHeader,
                                     static_cast<int>(own_size)) ||
      !target.Mutable()->ParseFromArray(
          data + kHeader + own_size,
          static_cast<int>(size - kHeader - own_size))) {
    return 0;
  }

  // The devices the frame shows, by their place in the record.
  const std::vector<conf::QVideoDeviceState> devices =
      target.ListVideoDevices();
  std::set<uint32_t> shown;
  for (size_t i = 0; i < devices.size() && i < 32; ++i) {
    if (shown_mask & (1u << i))
      shown.insert(devices[i].Get().device_id());
  }
  const std::vector<uint32_t> rows =
      conf::ConfMoreVideoSettingVideoPage::SwitchCandidates(
          target, device,
          [&](uint32_t other) { return shown.count(other) > 0; });
  std::vector<uint32_t> expected;
  for (const conf::QVideoDeviceState& state : devices) {
    const uint32_t id = state.Get().device_id();
    if (conf::ConfDataCenter::IsLocalVideoDevice(id) &&
        (id == device || shown.count(id) == 0)) {
      expected.push_back(id);
    }
  }
  if (rows != expected)
    abort();

  for (bool own_target : {true, false}) {
    const std::vector<conf::ConfMoreVideoSettingOperationPage::Row> page =
        conf::ConfMoreVideoSettingOperationPage::RowsFor(&own, &target,
                                                         own_target);
    if (page.size() > kMaxRows + 1)
      abort();
    std::set<conf::ConfMoreVideoSettingOperationPage::Row> seen;
    for (auto row : page) {
      if (row != conf::ConfMoreVideoSettingOperationPage::Row::kSeparator &&
          !seen.insert(row).second) {
        abort();
      }
    }
  }

  // The whole dialog, as the video area builds it for a video it shows.
  conf::ConfMoreVideoSettingDialog dialog(
      static_cast<int>(shown_mask & 7), target.Get().base().account(),
      vv::DeviceIdentity{device},
      static_cast<vv::VideoRotation>(((shown_mask >> 3) & 3) * 90),
      static_cast<vv::MirrorState>((shown_mask >> 5) & 3), nullptr);
  return 0;
}
