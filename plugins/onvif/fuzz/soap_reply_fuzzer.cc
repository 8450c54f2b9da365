// The camera's HTTP answers, as anything at all, to each request of an
// information request and of the PTZ operations; and round trips through
// the test camera. The first byte chooses:
//   0: an information request. Byte 1 gives a login when odd, byte 2 sizes
//      the pieces the answers come in (0: all at once); the rest, cut at
//      "\n@@\n", are the answers, one per connection, in turn.
//   1: a PTZ connection and each operation on it, answered the same way;
//      byte 1 gives a login, byte 2 picks the direction and speeds, byte 3
//      sizes the pieces.
//   2: a camera described by the rest: what the test camera answers for it
//      must read back as that description.
// Always: no connection hands out more than the reply bound and one byte,
// the password never goes out (unless the camera said it first, which a
// request may echo), the information block's texts end within their fields
// and its profile count lies in 0 to 4 (at least 1 on success), and a PTZ
// handle is given exactly when the open succeeds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/vv/onvif_plugin_api.h"
#include "plugins/onvif/device_service_book.h"
#include "plugins/onvif/http_message.h"
#include "plugins/onvif/onvif_client.h"
#include "plugins/onvif/tests/support/camera_transport.h"
#include "plugins/onvif/tests/support/fuzz_pieces.h"
#include "plugins/onvif/tests/support/onvif_test_camera.h"
#include "plugins/onvif/tests/support/scripted_transport.h"

namespace {

using onvif::test::CameraDescription;

constexpr char kUser[] = "admin";
constexpr char kPassword[] = "Secret-Pass-7";
constexpr size_t kMaxReplies = 16;

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int Number(int max) {
    const int value = Byte() | Byte() << 8 | Byte() << 16;
    return value % (max + 1);
  }
  // Up to `max` characters that XML, HTTP headers and the trimming of
  // element texts all keep as they are: no spaces at either end.
  std::string Text(size_t max) {
    static const char kAlphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        " &<>\"'/:._-=?%@";
    std::string text;
    for (size_t n = Byte() % (max + 1); n > 0 && at_ < size_; n--)
      text.push_back(kAlphabet[Byte() % (sizeof(kAlphabet) - 1)]);
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
      return std::string();
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
  }
  std::string_view Rest() const {
    return std::string_view(reinterpret_cast<const char*>(data_) + at_,
                            size_ - std::min(at_, size_));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

bool Terminated(const char* field, size_t size) {
  return std::memchr(field, '\0', size) != nullptr;
}

void CheckBlock(const vv::OnvifDeviceInfoBlock& block, int32_t result) {
  if (block.profile_count < 0 || block.profile_count > vv::kOnvifMaxProfiles)
    abort();
  if (result == 0 && block.profile_count < 1)
    abort();
  if (!Terminated(block.name, sizeof(block.name)))
    abort();
  for (const vv::OnvifProfileBlock& profile : block.profiles) {
    if (!Terminated(profile.main_stream_uri, sizeof(profile.main_stream_uri)) ||
        !Terminated(profile.sub_stream_uri, sizeof(profile.sub_stream_uri))) {
      abort();
    }
  }
}

// `replies` are what the camera said: a request may echo the camera's own
// texts, but never holds the password unless the camera said it first.
void CheckTransport(const onvif::test::ScriptedTransport& transport,
                    const std::string& replies) {
  if (transport.most_read() > onvif::kMaxReplyBytes + 1)
    abort();
  if (replies.find(kPassword) != std::string::npos)
    return;
  for (const std::string& request : transport.sent()) {
    if (request.find(kPassword) != std::string::npos)
      abort();
  }
}

std::unique_ptr<vv::OnvifDeviceInfoBlock> Block(bool login) {
  auto block = std::make_unique<vv::OnvifDeviceInfoBlock>();
  block->port = 8080;
  vv::CopyOnvifText(block->host, sizeof(block->host), "10.0.0.5");
  if (login) {
    vv::CopyOnvifText(block->user, sizeof(block->user), kUser);
    vv::CopyOnvifText(block->password, sizeof(block->password), kPassword);
  }
  return block;
}

// The rest of the input as the answers; all of them as one text.
std::string ScriptReplies(Reader& in,
                          onvif::test::ScriptedTransport* transport) {
  const size_t piece = in.Byte();
  const std::string_view rest = in.Rest();
  for (std::string& reply : onvif::test::SplitFuzzPieces(rest, kMaxReplies))
    transport->AddReply(std::move(reply), piece);
  return std::string(rest);
}

void InformationRequest(Reader& in) {
  const bool login = in.Byte() & 1;
  onvif::test::ScriptedTransport transport;
  const std::string replies = ScriptReplies(in, &transport);
  onvif::OnvifClient client(&transport);
  auto block = Block(login);
  const int32_t result = client.GetDeviceInfo(block.get());
  CheckBlock(*block, result);
  CheckTransport(transport, replies);
}

void PtzOperations(Reader& in) {
  const bool login = in.Byte() & 1;
  const uint8_t choice = in.Byte();
  onvif::test::ScriptedTransport transport;
  const std::string replies = ScriptReplies(in, &transport);
  onvif::OnvifClient client(&transport);
  int32_t handle = -1;
  const int32_t opened = client.PtzOpen("10.0.0.5", 8080, login ? kUser : "",
                                        login ? kPassword : "", &handle);
  if ((opened == 0) != (handle != 0))
    abort();
  const int32_t direction = choice % 10 - 1;
  client.PtzMove(handle, direction, choice * 3 - 100, choice);
  client.PtzZoom(handle, choice % 12 - 2, choice & 1);
  client.PtzStop(handle);
  client.PtzSetPreset(handle, "3", "3");
  client.PtzGotoPreset(handle, "", "3");
  if (handle && client.PtzClose(handle) != 0)
    abort();
  CheckTransport(transport, replies);
}

std::string Cut(const std::string& text, size_t field) {
  return text.substr(0, field - 1);
}

// What the test camera tells of `description` must come back as it is,
// within the blocks' bounds.
void RoundTrip(Reader& in) {
  CameraDescription description;
  description.manufacturer = in.Text(80);
  description.model = in.Text(80);
  description.ptz = in.Byte() & 1;
  const int profiles = in.Byte() % 8;
  for (int i = 0; i < profiles; ++i) {
    onvif::test::TestProfile profile;
    // Tokens are told apart by their number.
    profile.token = "p" + std::to_string(i) + in.Text(8);
    profile.width = in.Number(100000);
    profile.height = in.Number(100000);
    profile.frame_rate = in.Number(240);
    profile.stream_uri = in.Text(300);
    profile.ptz = in.Byte() & 1;
    description.profiles.push_back(profile);
  }
  const uint8_t login = in.Byte() % 3;
  description.login = static_cast<onvif::test::CameraLogin>(login);
  description.user = in.Text(63);
  // "Pw#" occurs in no request but with the password.
  description.password = "Pw#" + in.Text(60);
  if (description.user.empty())
    description.user = kUser;
  // Now and then a camera the plug-in must not follow.
  const uint8_t spoil = in.Byte() % 8;
  description.https_services = spoil == 7;
  if (spoil == 6)
    description.fault = onvif::test::ReplyFault::kDtd;
  const bool refused = spoil >= 6;
  onvif::test::OnvifTestCamera camera(description);
  onvif::test::CameraTransport transport(&camera);
  onvif::OnvifClient client(&transport);
  onvif::ForgetDeviceServicesForTesting();

  auto block = std::make_unique<vv::OnvifDeviceInfoBlock>();
  block->port = 80;
  vv::CopyOnvifText(block->host, sizeof(block->host), "127.0.0.1");
  vv::CopyOnvifText(block->user, sizeof(block->user), description.user);
  vv::CopyOnvifText(block->password, sizeof(block->password),
                    description.password);
  const int32_t result = client.GetDeviceInfo(block.get());
  CheckBlock(*block, result);
  // The password went nowhere.
  for (const onvif::test::RecordedRequest& request : camera.requests()) {
    if (request.raw.find(description.password) != std::string::npos)
      abort();
  }
  if (profiles == 0 || refused) {
    if (result != -1)
      abort();
    return;
  }
  if (result != 0)
    abort();
  std::string name = description.manufacturer;
  if (!name.empty() && !description.model.empty())
    name += " ";
  name += description.model;
  if (block->name != Cut(name, sizeof(block->name)))
    abort();
  if ((block->ptz_supported != 0) != description.ptz)
    abort();
  const int blocks = std::min(profiles, 4);
  if (block->profile_count != blocks)
    abort();
  for (int i = 0; i < blocks; ++i) {
    const vv::OnvifProfileBlock& out = block->profiles[i];
    const onvif::test::TestProfile& main = description.profiles[i];
    if (out.main_stream_uri !=
            Cut(main.stream_uri, sizeof(out.main_stream_uri)) ||
        out.main_width != main.width || out.main_height != main.height ||
        out.main_frame_rate != main.frame_rate) {
      abort();
    }
    const onvif::test::TestProfile* sub =
        i + 1 < profiles ? &description.profiles[i + 1] : nullptr;
    if (out.sub_stream_uri !=
            (sub ? Cut(sub->stream_uri, sizeof(out.sub_stream_uri)) : "") ||
        out.sub_width != (sub ? sub->width : 0) ||
        out.sub_height != (sub ? sub->height : 0) ||
        out.sub_frame_rate != (sub ? sub->frame_rate : 0)) {
      abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  switch (in.Byte() % 3) {
    case 0:
      InformationRequest(in);
      break;
    case 1:
      PtzOperations(in);
      break;
    case 2:
      RoundTrip(in);
      break;
  }
  return 0;
}
