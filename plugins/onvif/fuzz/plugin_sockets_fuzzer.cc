// The plug-in's five exports and its operation table, over the system's
// sockets: a camera on loopback answers with anything at all, in pieces,
// before or after reading the request, closing or resetting the connection.
// It runs in a network namespace of its own, where only loopback exists, so
// an address a reply names goes nowhere else. The first byte chooses:
//   0: an information request; byte 1 gives a login when odd and fills the
//      block's texts to their ends without a NUL when its bit 1 is set;
//   1: a search of the camera's probe port, for as many entries as byte 1
//      says (any count, the entries' memory exactly that long);
//   2: a PTZ connection and every operation on it;
//   3: the exports and operations given odd arguments (names, buffer sizes,
//      null pointers, handles the instance never gave).
// Byte 2 sizes the pieces of the replies and gives their way of ending;
// the rest, cut at "\n@@\n", are the replies (datagrams for the search),
// with "{{camera-addr}}" standing for the camera's address.
//
// Always: the plug-in answers 0 or -1; the information block's texts end
// within their fields, its profile count lies in 0 to 4 (at least 1 on
// success); a search writes no more entries than it was given room for,
// counts them right, and each has a port and an ended host; a PTZ handle is
// given exactly when the open succeeds, and one the instance did not give
// is refused without a connection; the password never goes out unless the
// camera said it first. Then the same instance reads an honest camera on
// loopback right.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/kit/net/tests/support/own_network.h"
#include "core/vv/onvif_plugin_api.h"
#include "plugins/onvif/device_service_book.h"
#include "plugins/onvif/tests/support/fuzz_pieces.h"
#include "plugins/onvif/tests/support/onvif_test_camera.h"
#include "plugins/onvif/tests/support/scripted_socket_camera.h"
#include "plugins/onvif/tests/support/test_cameras.h"

extern "C" {
bool mtpInitialize();
void mtpUninitialize();
bool mtpGetInterfaceName(int index, char* buffer, int size);
void* mtpCreateInstance(const char* interface_name);
void mtpDestroyInstance(void* opaque);
}

namespace {

constexpr char kUser[] = "admin";
// As long as the address it stands for: "127.0.0.1:" and five digits.
constexpr char kCameraMark[] = "{{camera-addr}}";
constexpr char kPassword[] = "Secret-Pass-7";
constexpr size_t kMaxReplies = 16;

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "plugin_sockets_fuzzer: %s\n", what);
    abort();
  }
}

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string_view Rest() const {
    return std::string_view(reinterpret_cast<const char*>(data_) + at_,
                            size_ - std::min(at_, size_));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

std::string Replace(std::string text,
                    const std::string& mark,
                    const std::string& with) {
  for (size_t at = text.find(mark); at != std::string::npos;
       at = text.find(mark, at + with.size())) {
    text.replace(at, mark.size(), with);
  }
  return text;
}

bool Terminated(const char* field, size_t size) {
  return std::memchr(field, '\0', size) != nullptr;
}

void CheckBlock(const vv::OnvifDeviceInfoBlock& block, int32_t result) {
  Check(result == 0 || result == -1, "an answer neither 0 nor -1");
  Check(
      block.profile_count >= 0 && block.profile_count <= vv::kOnvifMaxProfiles,
      "a profile count beyond the block");
  Check(result != 0 || block.profile_count >= 1, "success without a profile");
  Check(Terminated(block.name, sizeof(block.name)), "a name without its end");
  for (const vv::OnvifProfileBlock& profile : block.profiles) {
    Check(
        Terminated(profile.main_stream_uri, sizeof(profile.main_stream_uri)) &&
            Terminated(profile.sub_stream_uri, sizeof(profile.sub_stream_uri)),
        "a stream address without its end");
  }
}

struct Plugin {
  vv::OnvifPluginInstance* instance;
  const vv::OnvifOperations& ops() const { return *instance->operations; }
};

// The camera every run ends with, and what it must read as.
struct HonestCamera {
  std::unique_ptr<onvif::test::OnvifTestCamera> camera;
};

HonestCamera& Honest() {
  static HonestCamera* honest = new HonestCamera;
  // The camera keeps a record of every request: a new one now and then.
  static unsigned runs = 0;
  if (runs++ % 256 == 0) {
    onvif::test::CameraDescription description =
        onvif::test::CameraWithProfiles(2);
    description.login = onvif::test::CameraLogin::kHttpDigest;
    description.user = onvif::test::kCameraUser;
    description.password = onvif::test::kCameraPassword;
    honest->camera.reset();
    honest->camera =
        std::make_unique<onvif::test::OnvifTestCamera>(description);
    std::string error;
    Check(honest->camera->Start("127.0.0.1", 0, &error),
          "the honest camera did not start");
  }
  return *honest;
}

void ReadHonestCamera(const Plugin& plugin) {
  // A hostile search answer may have named another service for any host.
  onvif::ForgetDeviceServicesForTesting();
  auto block = std::make_unique<vv::OnvifDeviceInfoBlock>();
  block->port = Honest().camera->http_port();
  vv::CopyOnvifText(block->host, sizeof(block->host), "127.0.0.1");
  vv::CopyOnvifText(block->user, sizeof(block->user), onvif::test::kCameraUser);
  vv::CopyOnvifText(block->password, sizeof(block->password),
                    onvif::test::kCameraPassword);
  const int32_t result =
      plugin.ops().get_device_info(plugin.instance, block.get());
  Check(result == 0 && block->profile_count == 2 &&
            std::strcmp(block->name, "Brivantel TestCam") == 0 &&
            block->profiles[0].main_width == 640 &&
            std::strcmp(block->profiles[1].main_stream_uri,
                        "rtsp://127.0.0.1:8554/stream1") == 0 &&
            block->ptz_supported == 1,
        "the honest camera was not read right");
}

// The replies of the rest of the input; all of them as one text.
std::string Script(Reader& in,
                   onvif::test::ScriptedSocketCamera* camera,
                   bool datagrams) {
  const uint8_t how = in.Byte();
  char address[16];
  snprintf(address, sizeof(address), "127.0.0.1:%05d", camera->http_port());
  const std::string_view rest = in.Rest();
  size_t i = 0;
  for (std::string& piece : onvif::test::SplitFuzzPieces(rest, kMaxReplies)) {
    std::string reply = Replace(std::move(piece), kCameraMark, address);
    if (datagrams) {
      camera->AddDatagram(std::move(reply));
      continue;
    }
    onvif::test::ScriptedReply scripted;
    scripted.bytes = std::move(reply);
    scripted.piece = how & 0x3F ? (how & 0x3F) * 97 : 0;
    // The way of ending goes round the replies.
    scripted.early = (how >> 6) == 1 && i % 2 == 1;
    scripted.reset = (how >> 6) >= 2 && i % ((how >> 6) == 2 ? 2 : 1) == 0;
    camera->AddReply(std::move(scripted));
    ++i;
  }
  return std::string(rest);
}

void CheckNoPassword(const onvif::test::ScriptedSocketCamera& camera,
                     const std::string& replies) {
  if (replies.find(kPassword) != std::string::npos)
    return;
  for (const std::string& request : camera.received())
    Check(request.find(kPassword) == std::string::npos,
          "the password went out");
}

void InformationRequest(const Plugin& plugin, Reader& in) {
  const uint8_t choice = in.Byte();
  onvif::test::ScriptedSocketCamera camera;
  Check(camera.ok(), "no loopback camera");
  const std::string replies = Script(in, &camera, false);
  auto block = std::make_unique<vv::OnvifDeviceInfoBlock>();
  block->port = camera.http_port();
  vv::CopyOnvifText(block->host, sizeof(block->host), "127.0.0.1");
  if (choice & 1) {
    vv::CopyOnvifText(block->user, sizeof(block->user), kUser);
    vv::CopyOnvifText(block->password, sizeof(block->password), kPassword);
  }
  if (choice & 2) {
    // Texts up to the ends of their fields: the user's field runs into the
    // password's, and the password's is the block's last.
    std::memset(block->user, 'u', sizeof(block->user));
    std::memset(block->password, 'p', sizeof(block->password));
  }
  const int32_t result =
      plugin.ops().get_device_info(plugin.instance, block.get());
  CheckBlock(*block, result);
  CheckNoPassword(camera, replies);
}

void Search(const Plugin& plugin, Reader& in) {
  const int32_t asked = static_cast<int8_t>(in.Byte());
  onvif::test::ScriptedSocketCamera camera;
  Check(camera.ok(), "no loopback camera");
  Script(in, &camera, true);
  // The search ends at the first answer it can read on a unicast search:
  // the last one always can.
  camera.AddDatagram(
      "<?xml version=\"1.0\"?><s:Envelope "
      "xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
      "xmlns:a=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
      "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\"><s:Header>"
      "<a:RelatesTo>{{message-id}}</a:RelatesTo></s:Header><s:Body>"
      "<d:ProbeMatches><d:ProbeMatch><d:XAddrs>http://127.0.0.1:" +
      std::to_string(camera.http_port()) +
      "/onvif/device_service</d:XAddrs></d:ProbeMatch></d:ProbeMatches>"
      "</s:Body></s:Envelope>");
  const size_t room = static_cast<size_t>(std::max(asked, 0));
  std::vector<vv::OnvifSearchEntry> entries(room);
  int32_t count = asked;
  const std::string target =
      "127.0.0.1:" + std::to_string(camera.discovery_port());
  const int32_t result = plugin.ops().search_devices(
      plugin.instance, target.c_str(), room ? entries.data() : nullptr, &count);
  Check(result == 0 || result == -1, "an answer neither 0 nor -1");
  Check(count >= 0 && static_cast<size_t>(count) <= room &&
            count <= vv::kOnvifMaxSearchEntries,
        "more entries than room");
  Check((result == 0) == (count > 0), "the answer and the count disagree");
  for (int32_t i = 0; i < count; ++i) {
    Check(entries[i].port >= 1 && entries[i].port <= 65535 &&
              Terminated(entries[i].host, sizeof(entries[i].host)) &&
              entries[i].host[0] != '\0',
          "an entry without port or host");
  }
}

void PtzOperations(const Plugin& plugin, Reader& in) {
  const uint8_t choice = in.Byte();
  onvif::test::ScriptedSocketCamera camera;
  Check(camera.ok(), "no loopback camera");
  const std::string replies = Script(in, &camera, false);
  int32_t handle = -1;
  const vv::OnvifOperations& ops = plugin.ops();
  const int32_t opened = ops.ptz_open(
      plugin.instance, "127.0.0.1", camera.http_port(), choice & 1 ? kUser : "",
      choice & 1 ? kPassword : "", &handle);
  Check((opened == 0) == (handle != 0), "a handle without an open");
  const int32_t direction = choice % 10 - 1;
  const int32_t results[] = {
      ops.ptz_move(plugin.instance, handle, direction, choice * 3 - 100,
                   choice),
      ops.ptz_zoom_in(plugin.instance, handle, choice % 12 - 2),
      ops.ptz_zoom_out(plugin.instance, handle, choice),
      ops.ptz_stop(plugin.instance, handle),
      ops.ptz_set_preset(plugin.instance, handle, "", "home"),
      ops.ptz_goto_preset(plugin.instance, handle, "1", ""),
  };
  for (int32_t result : results)
    Check(result == 0 || result == -1, "an answer neither 0 nor -1");
  if (handle) {
    Check(ops.ptz_close(plugin.instance, handle) == 0, "the close refused");
    // Closed: refused without a word to the camera.
    const int before = camera.connections();
    Check(ops.ptz_stop(plugin.instance, handle) == -1 &&
              camera.connections() == before,
          "a closed handle still steers");
  }
  CheckNoPassword(camera, replies);
}

void OddArguments(const Plugin& plugin, Reader& in) {
  const int index = static_cast<int8_t>(in.Byte());
  const int size = static_cast<int8_t>(in.Byte());
  std::vector<char> buffer(static_cast<size_t>(std::max(size, 0)));
  const bool named = mtpGetInterfaceName(
      index, buffer.empty() ? nullptr : buffer.data(), size);
  Check(named == (index == 0 &&
                  size >= static_cast<int>(sizeof(vv::kOnvifInterfaceName))),
        "the interface name given wrongly");
  if (named)
    Check(std::strcmp(buffer.data(), vv::kOnvifInterfaceName) == 0,
          "another interface name");
  const std::string_view rest = in.Rest();
  const std::string name(rest.substr(0, std::min<size_t>(rest.size(), 32)));
  // The plug-in reads a C string: the name ends at its first NUL.
  void* other = mtpCreateInstance(name.c_str());
  Check((other != nullptr) ==
            (std::strcmp(name.c_str(), vv::kOnvifInterfaceName) == 0),
        "an instance of another interface");
  if (other)
    mtpDestroyInstance(other);
  Check(!mtpCreateInstance(nullptr), "an instance of no interface");

  const vv::OnvifOperations& ops = plugin.ops();
  vv::OnvifPluginInstance* self = plugin.instance;
  // Targets that name no probe port: none is sent.
  static const char* const kOddTargets[] = {"",
                                            "127.0.0.1",
                                            "127.0.0.1:0",
                                            "127.0.0.1:65536",
                                            "[::1]:3702",
                                            "localhost:3702",
                                            ":3702",
                                            "127.0.0.1:37O2",
                                            "127.0.0.1:-1"};
  int32_t count = 4;
  vv::OnvifSearchEntry entry{};
  Check(ops.search_devices(
            self,
            kOddTargets[static_cast<uint8_t>(index) % std::size(kOddTargets)],
            &entry, &count) == -1 &&
            count == 0,
        "a search of an odd target");
  Check(ops.search_devices(self, "127.0.0.1:1", &entry, nullptr) == -1,
        "a search without a count");
  count = 1;
  Check(ops.search_devices(self, nullptr, &entry, &count) == -1 && count == 0,
        "a search without a target");
  Check(ops.get_device_info(self, nullptr) == -1, "no block read");
  Check(ops.ptz_open(self, "127.0.0.1", 1, kUser, kPassword, nullptr) == -1,
        "an open without a handle");
  int32_t handle = 7;
  Check(ops.ptz_open(self, nullptr, 80, nullptr, nullptr, &handle) == -1 &&
            handle == 0,
        "an open without a host");
  Check(ops.ptz_open(self, name.c_str(), 0, nullptr, nullptr, &handle) == -1 &&
            handle == 0,
        "an open without a port");
  const int32_t stranger = static_cast<int32_t>(index) * 977;
  Check(ops.ptz_close(self, stranger) == -1 &&
            ops.ptz_move(self, stranger, 0, 1, 1) == -1 &&
            ops.ptz_zoom_in(self, stranger, 1) == -1 &&
            ops.ptz_zoom_out(self, stranger, 1) == -1 &&
            ops.ptz_stop(self, stranger) == -1 &&
            ops.ptz_set_preset(self, stranger, nullptr, nullptr) == -1 &&
            ops.ptz_goto_preset(self, stranger, nullptr, nullptr) == -1,
        "a handle the instance never gave");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  net::test::EnterOwnNetworkOrExit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Plugin plugin = [] {
    Check(mtpInitialize(), "the plug-in did not start");
    void* made = mtpCreateInstance(vv::kOnvifInterfaceName);
    Check(made != nullptr, "no instance");
    return Plugin{static_cast<vv::OnvifPluginInstance*>(made)};
  }();
  Reader in(data, size);
  switch (in.Byte() % 4) {
    case 0:
      InformationRequest(plugin, in);
      break;
    case 1:
      Search(plugin, in);
      break;
    case 2:
      PtzOperations(plugin, in);
      break;
    case 3:
      OddArguments(plugin, in);
      break;
  }
  ReadHonestCamera(plugin);
  return 0;
}
