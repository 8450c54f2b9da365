// A stand-in "onvif" plug-in for the tests of what the real one never does:
// counts beyond the blocks, refused instances, failing calls. What it
// answers is set through its fakeOnvif* exports (see
// tests/support/fake_onvif_control.h); every call is written to a log that
// fakeOnvifTakeLog empties.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/vv/onvif_plugin_api.h"

namespace {

// What the next calls answer. The reported counts are kept apart from the data actually written,
// so a test can announce more entries or profiles than there are.
struct Script {
  bool instances = true;
  int32_t search_reported = 0;
  std::vector<std::string> search_hosts;
  int32_t info_result = 0;
  int32_t info_reported = 0;
  std::string info_name;
  int32_t ptz_handle = 0;
  // Raw mode: a search and a description answer these bytes as they stand
  // (the first four the count or the result, the rest laid over the
  // entries or the block's answer fields), unterminated texts and all.
  bool raw = false;
  std::vector<uint8_t> raw_bytes;
};

// Guards both g_script and g_log. It is not recursive, and Log and Current each take it, so
// neither may be called while it is held.
std::mutex g_lock;
Script g_script;
std::string g_log;

void Log(const std::string& call) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_log += call;
  g_log += '\n';
}

// Returns a copy, so one call works from a consistent script even if a setter runs meanwhile, and
// the lock is free again before Log needs it.
Script Current() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_script;
}

// Building a std::string from a null pointer is undefined, so null gets a visible text of its own
// in the log.
std::string Text(const char* text) {
  return text ? text : "(null)";
}

int32_t SearchDevices(vv::OnvifPluginInstance*,
                      const char* target,
                      vv::OnvifSearchEntry* entries,
                      int32_t* count) {
  // `*count` is the room for entries on the way in and the scripted number on the way out. With
  // hosts "a b", 1000 reported and room for 64, two entries are written, with ports 80 and 81, and
  // the count becomes 1000.
  const Script script = Current();
  Log("SearchDevices " + Text(target) + " " + std::to_string(*count));
  if (script.raw) {
    int32_t reported = 0;
    // With fewer than four raw bytes, the missing bytes of the count stay zero. Ten bytes give a
    // head of 4 and a body of up to 6.
    const size_t head = std::min(script.raw_bytes.size(), sizeof(reported));
    // A negative count means no room; converted to size_t directly it would become a huge size.
    const size_t room =
        static_cast<size_t>(std::max(*count, 0)) * sizeof(*entries);
    const size_t body = std::min(room, script.raw_bytes.size() - head);
    // The copies are skipped when empty, because an empty vector may give a null data pointer,
    // which memcpy must not receive even for zero bytes.
    if (head > 0)
      std::memcpy(&reported, script.raw_bytes.data(), head);
    if (body > 0)
      std::memcpy(entries, script.raw_bytes.data() + head, body);
    *count = reported;
    return 0;
  }
  const size_t written =
      std::min(script.search_hosts.size(), static_cast<size_t>(*count));
  for (size_t i = 0; i < written; ++i) {
    entries[i].port = static_cast<int32_t>(80 + i);
    vv::CopyOnvifText(entries[i].host, sizeof(entries[i].host),
                      script.search_hosts[i]);
  }
  *count = script.search_reported;
  return 0;
}

int32_t GetDeviceInfo(vv::OnvifPluginInstance*, vv::OnvifDeviceInfoBlock* b) {
  const Script script = Current();
  const std::string host = vv::ReadOnvifText(b->host, sizeof(b->host));
  const std::string user = vv::ReadOnvifText(b->user, sizeof(b->user));
  const std::string password =
      vv::ReadOnvifText(b->password, sizeof(b->password));
  // Only the lengths of the texts are logged, so a test can tell how much of a long host, user or
  // password arrived.
  Log("GetDeviceInfo host of " + std::to_string(host.size()) + " " +
      std::to_string(b->port) + " user of " + std::to_string(user.size()) +
      " password of " + std::to_string(password.size()));
  if (script.raw) {
    int32_t result = 0;
    const size_t head = std::min(script.raw_bytes.size(), sizeof(result));
    // Everything before the caller's port is the plug-in's to write.
    const size_t body = std::min(offsetof(vv::OnvifDeviceInfoBlock, port),
                                 script.raw_bytes.size() - head);
    if (head > 0)
      std::memcpy(&result, script.raw_bytes.data(), head);
    // The bytes are laid over the block from its start. Surplus bytes are ignored, and a short
    // body leaves the rest of the block as the caller had it.
    if (body > 0)
      std::memcpy(b, script.raw_bytes.data() + head, body);
    return result;
  }
  // Keeps the writes inside the four profiles while profile_count below still gets the raw number:
  // 9 fills four profiles and reports 9, -3 fills none and reports -3.
  const int32_t blocks = std::clamp(script.info_reported, 0, 4);
  for (int32_t i = 0; i < blocks; ++i) {
    vv::OnvifProfileBlock& profile = b->profiles[i];
    const std::string n = std::to_string(i);
    // The second profile has only a sub stream.
    vv::CopyOnvifText(profile.main_stream_uri, sizeof(profile.main_stream_uri),
                      i == 1 ? "" : "rtsp://cam/" + n + "/main");
    vv::CopyOnvifText(profile.sub_stream_uri, sizeof(profile.sub_stream_uri),
                      "rtsp://cam/" + n + "/sub");
    // Each field has its own range, so mixed-up fields or profiles show in the values: profile 2
    // has a main stream of 1002 by 2002 at 52 and a sub stream of 3002 by 4002 at 62.
    profile.main_width = 1000 + i;
    profile.main_height = 2000 + i;
    profile.sub_width = 3000 + i;
    profile.sub_height = 4000 + i;
    profile.main_frame_rate = 50 + i;
    profile.sub_frame_rate = 60 + i;
  }
  b->profile_count = script.info_reported;
  vv::CopyOnvifText(b->name, sizeof(b->name), script.info_name);
  b->ptz_supported = 7;
  // A scripted failure is returned only after the block has been filled, so the caller sees data
  // beside a failing result.
  return script.info_result;
}

int32_t PtzOpen(vv::OnvifPluginInstance*,
                const char* host,
                int32_t port,
                const char* user,
                const char* password,
                int32_t* handle) {
  // One setting decides both answers: handle 0 is a failed open with -1, and any other handle
  // succeeds.
  const Script script = Current();
  Log("PtzOpen " + Text(host) + " " + std::to_string(port) + " " + Text(user) +
      " " + Text(password));
  *handle = script.ptz_handle;
  return script.ptz_handle ? 0 : -1;
}

// This and the operations below only log their arguments and succeed. They do not compare the
// handle with the one PtzOpen gave out, so a wrong handle shows only in the log.
int32_t PtzClose(vv::OnvifPluginInstance*, int32_t handle) {
  Log("PtzClose " + std::to_string(handle));
  return 0;
}

int32_t PtzMove(vv::OnvifPluginInstance*,
                int32_t handle,
                int32_t direction,
                int32_t pan,
                int32_t tilt) {
  Log("PtzMove " + std::to_string(handle) + " " + std::to_string(direction) +
      " " + std::to_string(pan) + " " + std::to_string(tilt));
  return 0;
}

int32_t PtzZoomOut(vv::OnvifPluginInstance*, int32_t handle, int32_t speed) {
  Log("PtzZoomOut " + std::to_string(handle) + " " + std::to_string(speed));
  return 0;
}

int32_t PtzZoomIn(vv::OnvifPluginInstance*, int32_t handle, int32_t speed) {
  Log("PtzZoomIn " + std::to_string(handle) + " " + std::to_string(speed));
  return 0;
}

int32_t PtzStop(vv::OnvifPluginInstance*, int32_t handle) {
  Log("PtzStop " + std::to_string(handle));
  return 0;
}

// Token and name go through Text, so a null one is logged as "(null)" and differs from an empty
// one.
int32_t PtzSetPreset(vv::OnvifPluginInstance*,
                     int32_t handle,
                     const char* token,
                     const char* name) {
  Log("PtzSetPreset " + std::to_string(handle) + " " + Text(token) + " " +
      Text(name));
  return 0;
}

int32_t PtzGotoPreset(vv::OnvifPluginInstance*,
                      int32_t handle,
                      const char* token,
                      const char* name) {
  Log("PtzGotoPreset " + std::to_string(handle) + " " + Text(token) + " " +
      Text(name));
  return 0;
}

// Filled by position, so the order must follow the fields of vv::OnvifOperations. PtzZoomOut and
// PtzZoomIn have the same signature, as do PtzClose and PtzStop, so swapping either pair would
// compile and call the wrong one.
const vv::OnvifOperations kOperations = {
    SearchDevices, GetDeviceInfo, PtzOpen, PtzClose,     PtzMove,
    PtzZoomOut,    PtzZoomIn,     PtzStop, PtzSetPreset, PtzGotoPreset,
};

}  // namespace

extern "C" {

// C linkage keeps the exported names unmangled so that they can be looked up by name, and the
// attribute exports them even if the build hides symbols by default.
__attribute__((visibility("default"))) bool mtpInitialize() {
  return true;
}

__attribute__((visibility("default"))) void mtpUninitialize() {}

__attribute__((visibility("default"))) bool mtpGetInterfaceName(int index,
                                                                char* buffer,
                                                                int size) {
  const size_t length = sizeof(vv::kOnvifInterfaceName);
  // There is one interface, so any index but 0 is refused. A buffer too small for the whole name
  // is left untouched.
  if (index != 0 || size < static_cast<int>(length))
    return false;
  std::memcpy(buffer, vv::kOnvifInterfaceName, length);
  return true;
}

__attribute__((visibility("default"))) void* mtpCreateInstance(const char*) {
  if (!Current().instances) {
    Log("CreateInstance refused");
    return nullptr;
  }
  Log("CreateInstance");
  // Every instance points to the same constant table and has no state of its own; the script and
  // the log are shared by all. The caller owns the instance and gives it back through
  // mtpDestroyInstance.
  return new vv::OnvifPluginInstance{&kOperations};
}

__attribute__((visibility("default"))) void mtpDestroyInstance(void* instance) {
  Log("DestroyInstance");
  // The cast restores the type that was allocated, since deleting through a void pointer is
  // undefined.
  delete static_cast<vv::OnvifPluginInstance*>(instance);
}

__attribute__((visibility("default"))) void fakeOnvifAllowInstances(
    bool allowed) {
  // Affects later creations only; instances already handed out keep working.
  std::lock_guard<std::mutex> hold(g_lock);
  g_script.instances = allowed;
}

// `hosts` separated by spaces; entry i gets port 80 + i.
__attribute__((visibility("default"))) void fakeOnvifSetSearch(
    int32_t reported,
    const char* hosts) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_script.search_reported = reported;
  g_script.search_hosts.clear();
  const std::string list = hosts;
  // Splits at single spaces: "a b" gives "a" from 0 to 1, then "b" from 2 to the end, and start
  // becomes 4, past the size of 3. An empty list gives no hosts, and two spaces in a row give an
  // empty host.
  for (size_t start = 0; start < list.size();) {
    size_t end = list.find(' ', start);
    if (end == std::string::npos)
      end = list.size();
    g_script.search_hosts.push_back(list.substr(start, end - start));
    start = end + 1;
  }
}

__attribute__((visibility("default"))) void fakeOnvifSetInfo(int32_t result,
                                                             int32_t reported,
                                                             const char* name) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_script.info_result = result;
  g_script.info_reported = reported;
  g_script.info_name = name;
}

// `size` below 0 ends raw mode.
__attribute__((visibility("default"))) void fakeOnvifSetRaw(
    const uint8_t* bytes,
    int size) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_script.raw = size >= 0;
  // A negative size makes an empty range, so `bytes` is not read and the old bytes are dropped.
  // Size 0 stays in raw mode and answers a count or result of 0.
  g_script.raw_bytes.assign(bytes, bytes + std::max(size, 0));
}

__attribute__((visibility("default"))) void fakeOnvifSetPtzHandle(
    int32_t handle) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_script.ptz_handle = handle;
}

__attribute__((visibility("default"))) void fakeOnvifTakeLog(char* buffer,
                                                             int size) {
  std::lock_guard<std::mutex> hold(g_lock);
  // Copying and clearing happen under one lock, so a call logged in between cannot get lost. The
  // log is emptied whatever the buffer's size, so text that did not fit is gone.
  vv::CopyOnvifText(buffer, static_cast<size_t>(size), g_log);
  g_log.clear();
}

}  // extern "C"
