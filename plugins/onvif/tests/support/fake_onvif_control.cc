/*
 * Drives the loaded plug-in through its exported C functions, which WithExport looks up by name
 * for each call. The setters ignore a failed lookup; TakeFakeLog turns it into a text.
 */
#include "plugins/onvif/tests/support/fake_onvif_control.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

namespace onvif::test {
namespace {

// Runs `use` with the export `name` of the plug-in beside the program.
template <typename Function, typename Use>
bool WithExport(const char* name, Use use) {
  const std::filesystem::path beside =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() /
      "onvif.so";
  // RTLD_NOLOAD gives a handle only if the library is already loaded, so a test never loads it by
  // asking. The handle adds a reference, which dlclose below gives back.
  void* module = dlopen(beside.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!module)
    return false;
  // The cast is unchecked: `Function` must match the export's real signature.
  auto function = reinterpret_cast<Function>(dlsym(module, name));
  if (function)
    use(function);
  dlclose(module);
  return function != nullptr;
}

}  // namespace

void FakeAllowInstances(bool allowed) {
  WithExport<void (*)(bool)>("fakeOnvifAllowInstances",
                             [&](auto f) { f(allowed); });
}

void FakeSearch(int32_t reported, const std::string& hosts_with_spaces) {
  WithExport<void (*)(int32_t, const char*)>("fakeOnvifSetSearch", [&](auto f) {
    f(reported, hosts_with_spaces.c_str());
  });
}

void FakeInfo(int32_t result, int32_t reported, const std::string& name) {
  WithExport<void (*)(int32_t, int32_t, const char*)>(
      "fakeOnvifSetInfo", [&](auto f) { f(result, reported, name.c_str()); });
}

void FakeRaw(const std::vector<uint8_t>* bytes) {
  WithExport<void (*)(const uint8_t*, int)>("fakeOnvifSetRaw", [&](auto f) {
    // An empty vector still passes length 0; only a null pointer passes -1.
    if (bytes)
      f(bytes->data(), static_cast<int>(bytes->size()));
    else
      f(nullptr, -1);
  });
}

void FakePtzHandle(int32_t handle) {
  WithExport<void (*)(int32_t)>("fakeOnvifSetPtzHandle",
                                [&](auto f) { f(handle); });
}

std::string TakeFakeLog() {
  std::vector<char> buffer(1 << 16, 0);
  if (!WithExport<void (*)(char*, int)>("fakeOnvifTakeLog", [&](auto f) {
        f(buffer.data(), static_cast<int>(buffer.size()));
      })) {
    return "(not loaded)";
  }
  // The buffer starts zeroed, and the result ends at the first zero byte.
  return buffer.data();
}

}  // namespace onvif::test
