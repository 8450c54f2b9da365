// The camera search reading what a plug-in wrote: the stand-in "onvif"
// plug-in beside the fuzzer answers a search and a description with the
// input's bytes as they stand (the first four the reported count or the
// result, the rest laid over the entries or the description block), so
// texts need not end and counts may lie. Each callback runs once, with at
// most 64 addresses and at most four profiles, every text within its field,
// the result 0 exactly when something was found; and the honest answers
// that follow are read exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread.h"
#include "core/vv/ipcamera/ip_camera_serarcher.h"
#include "core/vv/onvif_plugin_api.h"
#include "plugins/onvif/tests/support/fake_onvif_control.h"

namespace {

void Check(bool condition) {
  if (!condition)
    std::abort();
}

// A text read from a field of `field` bytes: never beyond the field (one
// without its end mark is read to the field's end), and without the mark.
void CheckText(const std::string& text, size_t field) {
  Check(text.size() <= field);
  Check(text.find('\0') == std::string::npos);
}

struct Setup {
  Setup() : worker("searcher worker") {
    Check(worker.Start());
    onvif::test::FakeAllowInstances(true);
  }
  base::MessageLoop loop;
  base::Thread worker;
  vv::IPCameraSearcher searcher;
};

using Found = std::pair<int32_t, std::vector<vv::IPCameraAddress>>;
using Described = std::pair<int32_t, vv::IPCameraInfo>;

// Starts a searcher call through `start` with a callback and runs the loop
// until it answered; the callback must run exactly once.
template <typename Value, typename Start>
std::pair<int32_t, Value> Await(Start start) {
  std::optional<std::pair<int32_t, Value>> answer;
  int calls = 0;
  base::RunLoop run_loop;
  Check(start(base::BindOnce(
            [](std::optional<std::pair<int32_t, Value>>* answer, int* calls,
               base::OnceClosure quit, int32_t result, const Value& value) {
              ++*calls;
              answer->emplace(result, value);
              std::move(quit).Run();
            },
            &answer, &calls, run_loop.QuitClosure())) == 0);
  run_loop.Run();
  base::RunLoop().RunUntilIdle();
  Check(calls == 1);
  return *answer;
}

Found Search(Setup* setup) {
  return Await<std::vector<vv::IPCameraAddress>>([setup](auto callback) {
    return setup->searcher.SearchLAN(setup->worker.task_runner(),
                                     std::move(callback),
                                     "239.255.255.250:3702");
  });
}

Described Describe(Setup* setup) {
  return Await<vv::IPCameraInfo>([setup](auto callback) {
    return setup->searcher.GetInfo(setup->worker.task_runner(),
                                   std::move(callback),
                                   vv::IPCameraAddress{"10.0.0.9", 8080},
                                   vv::IPCameraAuth{"admin", "secret"});
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup* setup = new Setup;
  const std::vector<uint8_t> bytes(data, data + size);
  onvif::test::FakeRaw(&bytes);

  const Found found = Search(setup);
  Check(found.second.size() <= static_cast<size_t>(vv::kOnvifMaxSearchEntries));
  Check((found.first == 0) == !found.second.empty());
  Check(found.first == 0 || found.first == -1);
  for (const vv::IPCameraAddress& address : found.second)
    CheckText(address.host, sizeof(vv::OnvifSearchEntry::host));

  const Described described = Describe(setup);
  const vv::IPCameraInfo& info = described.second;
  Check(described.first == 0 || described.first == -1);
  if (described.first == 0) {
    Check(!info.profiles.empty());
    Check(info.profiles.size() <= static_cast<size_t>(vv::kOnvifMaxProfiles));
    CheckText(info.name, sizeof(vv::OnvifDeviceInfoBlock::name));
    Check(info.address.host == "10.0.0.9" && info.address.port == 8080);
    for (size_t i = 0; i < info.profiles.size(); ++i) {
      const vv::IPCameraProfile& profile = info.profiles[i];
      Check(profile.index == static_cast<int32_t>(i));
      CheckText(profile.main_stream_uri,
                sizeof(vv::OnvifProfileBlock::main_stream_uri));
      CheckText(profile.sub_stream_uri,
                sizeof(vv::OnvifProfileBlock::sub_stream_uri));
    }
  } else {
    Check(info.profiles.empty() && info.name.empty());
  }
  // The description kept is the one the callback had.
  const vv::IPCameraInfo* latest = setup->searcher.latest_info();
  Check((latest != nullptr) == (described.first == 0));

  // Honest answers after it are read as they were written.
  onvif::test::FakeRaw(nullptr);
  onvif::test::FakeSearch(2, "10.0.0.1 cam.local");
  const Found honest = Search(setup);
  Check(honest.first == 0 && honest.second.size() == 2);
  Check(honest.second[0].host == "10.0.0.1" && honest.second[0].port == 80);
  Check(honest.second[1].host == "cam.local" && honest.second[1].port == 81);
  onvif::test::FakeInfo(0, 2, "Lobby");
  const Described camera = Describe(setup);
  Check(camera.first == 0 && camera.second.name == "Lobby");
  Check(camera.second.profiles.size() == 2);
  Check(camera.second.profiles[0].main_stream_uri == "rtsp://cam/0/main");
  Check(camera.second.profiles[1].main_stream_uri.empty());
  Check(camera.second.profiles[1].sub_stream_uri == "rtsp://cam/1/sub");
  return 0;
}
