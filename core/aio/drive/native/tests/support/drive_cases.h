// The readiness drives the engine tests run on: the select drive in slot 1
// and the event-select drive in slot 0, with the engine options that start
// each.
#ifndef CORE_AIO_DRIVE_NATIVE_TESTS_SUPPORT_DRIVE_CASES_H_
#define CORE_AIO_DRIVE_NATIVE_TESTS_SUPPORT_DRIVE_CASES_H_

#include <string>

#include "core/aio/drive/drive_base.h"
#include "core/aio/engine_options.h"
#include "gtest/gtest.h"

namespace aio {
namespace testing {

struct DriveCase {
  const char* name;
  int slot;
  bool wsa_event;
};

inline EngineOptions OptionsFor(const DriveCase& c) {
  EngineOptions options;
  options.iocp_drive = c.slot == kDriveNative ? 1 : 0;
  options.select_drive = c.slot == kDriveSelect ? 1 : 0;
  options.wsa_event_drive = c.wsa_event ? 1 : 0;
  return options;
}

inline ::testing::internal::ParamGenerator<DriveCase> ReadinessDrives() {
  return ::testing::Values(DriveCase{"Select", kDriveSelect, false},
                           DriveCase{"WSAEvent", kDriveNative, true});
}

inline std::string DriveCaseName(
    const ::testing::TestParamInfo<DriveCase>& info) {
  return info.param.name;
}

}  // namespace testing
}  // namespace aio

#endif  // CORE_AIO_DRIVE_NATIVE_TESTS_SUPPORT_DRIVE_CASES_H_
