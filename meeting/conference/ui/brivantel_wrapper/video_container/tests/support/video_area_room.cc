/*
 * Brings up a test server, this process's data center as chair, and client processes as further
 * peers, then lets tests drive and watch them. Start prepares the folders, environment and room
 * settings first, because the server and the data center are created after them; it then enters
 * chair, shares its camera and adds peers one at a time. Entries and camera shares are confirmed
 * by waiting until chair's data center, or the peer's own event, shows the effect. `peers_` owns
 * the running processes and `cameras_` remembers device ids by account. Stop tears the room down
 * and also runs from the destructor.
 */
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"

#include "meeting/common/error_codes.h"

#include <stdlib.h>
#include <unistd.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "base/file_util.h"
#include "core/jrtc/camera_factory_maker.h"
#include "core/vv/video/tests/support/pattern_camera_maker.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/integration/tests/support/room_entry_step.h"

namespace conf {
namespace {

using nlohmann::json;

// Set in this process and sent to each peer before its entry, so that all sides hold the same
// value.
constexpr char kCipherIv[] = "0123456789abcdef";
// The video data server in the room description's order.
constexpr size_t kVideoServerIndex = 1;

// The step's answer when it is a step answer with `result`.
bool StepOk(integration::ClientProcess* peer,
            const json& step,
            std::string* error,
            json* answer = nullptr) {
  // A missing result reads as -99999, so an answer without one counts as a refusal; `answer` is
  // written on success only.
  std::optional<json> got = peer->Step(step);
  if (!got || got->value("event", std::string()) != "step" ||
      got->value("result", -99999) != 0) {
    *error = peer->name() + " refused " + step.dump() + ": " +
             (got ? got->dump() : "no answer") + "\n" + peer->Transcript();
    return false;
  }
  if (answer)
    *answer = *got;
  return true;
}

json EntryStep(const testserver::TestServer& server,
               const testserver::RoomDescription& room,
               const std::string& account,
               const std::optional<std::string>& nickname) {
  json step = integration::RoomEntryStep(server, room, account);
  // An empty nickname is still written; without one the step stays as RoomEntryStep built it.
  if (nickname)
    step["nickname"] = *nickname;
  return step;
}

}  // namespace

VideoAreaRoom::VideoAreaRoom(int peers, bool ignore_layout_sync)
    : peer_count_(peers), ignore_layout_sync_(ignore_layout_sync) {}

VideoAreaRoom::~VideoAreaRoom() {
  Stop();
}

bool VideoAreaRoom::Start(std::string* error) {
  EnsureUiThread();
  if (!dir_.CreateUniqueTempDir()) {
    *error = "no temporary folder";
    return false;
  }
  const base::FilePath root = dir_.GetPath().AppendASCII("program");
  base::CreateDirectory(root.AppendASCII("conf"));
  // Points the config and data folders into the temporary one instead of the user's own, before
  // the data center exists.
  setenv("XDG_CONFIG_HOME", dir_.GetPath().AppendASCII("xdg").value().c_str(),
         1);
  setenv("XDG_DATA_HOME", dir_.GetPath().AppendASCII("data").value().c_str(),
         1);
  base::WriteFile(
      root.AppendASCII("conf").AppendASCII("conference_config.json"),
      R"({"version":"7.1","user_path":{"config_type":0,"data_type":0}})");
  base::WriteFile(
      root.AppendASCII("conf").AppendASCII("conference_default.json"),
      R"({"version":"7.1"})");
  if (!resources_.empty() &&
      symlink(resources_.value().c_str(),
              root.AppendASCII("resources").value().c_str()) != 0) {
    *error = "no resources folder";
    return false;
  }
  // Comes before GetInstance, so that the data center is created with this folder as its program
  // root.
  ConfDataCenter::SetProgramRootForTesting(root);
  SetStreamCipherIv(kCipherIv);

  room_.name = "Video area";
  room_.password = "secret";
  // Roles a test set on the description before Start stand.
  room_.roles.emplace(kChair.account, chair_role_);
  // Either source turns free speech on; set_free_speech(false) does not clear a true set on the
  // description.
  room_.free_speech = room_.free_speech || free_speech_;
  for (const auto& [account, role] : peer_roles_)
    room_.roles.emplace(account, role);
  // Here the constructor's value replaces whatever the description held.
  room_.ignore_layout_sync = ignore_layout_sync_;
  server_ = std::make_unique<testserver::TestServer>(room_);
  if (!server_->Start(testserver::ServerOptions(), error))
    return false;

  // Installed before Init, so that the pattern camera is in place when the data center's devices
  // are looked up.
  jrtc::SetCameraFactoryMaker(vv::pipeline_testing::PatternCameraMaker(
      vv::pipeline_testing::PictureTint{static_cast<uint8_t>(kChair.u),
                                        static_cast<uint8_t>(kChair.v)}));
  center_ = ConfDataCenter::GetInstance(true);
  center_->parameters()->room_id = room_.conference_id;
  center_->parameters()->theme = theme_;
  center_->parameters()->language = language_;
  if (!center_->Init(nullptr)) {
    *error = "the data center did not start";
    return false;
  }
  EntryConfInfo info;
  info.conference_id = static_cast<int32_t>(room_.conference_id);
  info.server_addresses = server_->access_address_list();
  info.token = room_.token;
  info.password = room_.password;
  info.account = kChair.account;
  info.nickname = "Chair";
  Business* business = center_->business_wrapper()->business();
  // A zero return only means the request was taken; chair is in once its own account is known.
  if (business->EntryConference(info) != 0 ||
      !PumpUntil([this] { return center_->GetSelfAccount() == "chair"; })) {
    *error = "chair did not enter";
    return false;
  }
  // The own camera, shared as the entry would.
  Video* video = center_->video_wrapper()->video();
  std::vector<LocalVideoDevice> devices;
  if (!PumpUntil([&] {
        video->GetLocalVideoDevices(&devices);
        return !devices.empty();
      })) {
    *error = "chair has no camera";
    return false;
  }
  const uint32_t camera = devices[0].id;
  cameras_[kChair.account] = camera;
  if (!center_->FindAttendee("chair")->HasVideoDevice(camera))
    business->EnableVideoDevice(camera);
  business->ShareVideo(true);
  if (!PumpUntil([&] {
        std::optional<QConfAttendee> self = center_->FindAttendee("chair");
        return self && self->HasVideoDevice(camera);
      })) {
    *error = "chair's record never listed its camera";
    return false;
  }
  const CameraTint kPeers[] = {kBob, kCarl, kDave};
  // Caps the count at the three known tints: 0 starts none, 5 starts bob, carl and dave. Each
  // peer's camera is listed by chair before the next peer starts.
  for (int i = 0; i < peer_count_ && i < 3; ++i) {
    if (!StartPeer(kPeers[i], error))
      return false;
  }
  return true;
}

bool VideoAreaRoom::AddPeer(const CameraTint& tint,
                            const std::optional<std::string>& nickname,
                            std::string* error) {
  // Drops any earlier process object first, so a failed start leaves the account with no peer.
  peers_.erase(tint.account);
  return StartPeer(tint, error, nickname);
}

bool VideoAreaRoom::AddWaitingPeer(const std::string& account,
                                   const std::string& nickname,
                                   std::string* error) {
  peers_.erase(account);
  auto peer = std::make_unique<integration::ClientProcess>(account);
  if (!peer->Start({})) {
    *error = account + " did not start\n" + peer->Transcript();
    return false;
  }
  // An accepted step means only that the client took the command; the room's own answer is the
  // entry_result event awaited below.
  if (!StepOk(peer.get(), {{"op", "stream_cipher_iv"}, {"iv", kCipherIv}},
              error) ||
      !StepOk(peer.get(), EntryStep(*server_, room_, account, nickname),
              error)) {
    return false;
  }
  if (!peer->WaitFor(integration::Event(
          "entry_result", {{"result", common::WAIT_ENTRY_LOCK_STATE}}))) {
    *error = account + " does not wait\n" + peer->Transcript();
    return false;
  }
  // Only a waiting peer is kept; on the failures above `peer` is destroyed on return. No camera is
  // recorded, so CameraOf finds none for a new account.
  peers_[account] = std::move(peer);
  return true;
}

void VideoAreaRoom::KillPeer(const std::string& account) {
  if (integration::ClientProcess* process = peer(account))
    process->Quit();
  peers_.erase(account);
}

bool VideoAreaRoom::RemovePeer(const std::string& account, std::string* error) {
  integration::ClientProcess* process = peer(account);
  if (!process) {
    *error = "no peer " + account;
    return false;
  }
  // The exit step goes first so that the peer leaves the room before its process ends; if it is
  // refused, the peer stays in `peers_`.
  if (!StepOk(process, {{"op", "exit"}}, error))
    return false;
  process->Quit();
  peers_.erase(account);
  if (!PumpUntil([&] { return !center_->FindAttendee(account); })) {
    *error = "chair still lists " + account;
    return false;
  }
  return true;
}

bool VideoAreaRoom::StartPeer(const CameraTint& tint,
                              std::string* error,
                              const std::optional<std::string>& nickname) {
  auto peer = std::make_unique<integration::ClientProcess>(tint.account);
  if (!peer->Start({"--fake-camera=" + std::to_string(tint.u) + "," +
                    std::to_string(tint.v)})) {
    *error =
        std::string(tint.account) + " did not start\n" + peer->Transcript();
    return false;
  }
  if (!StepOk(peer.get(), {{"op", "stream_cipher_iv"}, {"iv", kCipherIv}},
              error) ||
      !StepOk(peer.get(), EntryStep(*server_, room_, tint.account, nickname),
              error)) {
    return false;
  }
  if (!peer->WaitFor(integration::Event("entry_result", {{"result", 0}}))) {
    *error =
        std::string(tint.account) + " did not enter\n" + peer->Transcript();
    return false;
  }
  json devices;
  if (!StepOk(peer.get(), {{"op", "video_devices"}}, error, &devices))
    return false;
  const json list = devices.value("devices", json::array());
  // Exactly one device is required, since list[0] is taken as the tinted camera.
  if (list.size() != 1) {
    *error = std::string(tint.account) + " lists " + devices.dump();
    return false;
  }
  const uint32_t camera = list[0].value("id", 0u);
  if (!StepOk(peer.get(), {{"op", "share_camera"}, {"device", camera}},
              error)) {
    return false;
  }
  // Recorded before the wait, and kept when the peer leaves later; a new start overwrites it.
  cameras_[tint.account] = camera;
  const std::string account = tint.account;
  if (!PumpUntil([&] {
        std::optional<QConfAttendee> attendee = center_->FindAttendee(account);
        return attendee && attendee->HasVideoDevice(camera);
      })) {
    *error = "chair never heard of " + account + "'s camera";
    return false;
  }
  peers_[tint.account] = std::move(peer);
  return true;
}

// May run after a Start that failed part way, and more than once: each stage skips what is absent.
// The peers quit and the data center is taken down while the server still runs.
void VideoAreaRoom::Stop() {
  for (auto& [account, peer] : peers_)
    peer->Quit();
  peers_.clear();
  if (center_) {
    center_->Uninit();
    ConfDataCenter::DestroyInstance();
    center_ = nullptr;
  }
  if (server_)
    server_->Stop();
  server_.reset();
  // Both settings belong to the process, not to this room, so they are cleared for whatever runs
  // next.
  jrtc::SetCameraFactoryMaker(jrtc::CameraFactoryMaker());
  ConfDataCenter::SetProgramRootForTesting(std::nullopt);
}

uint32_t VideoAreaRoom::CameraOf(const std::string& account) const {
  auto it = cameras_.find(account);
  // 0xFFFFFFFF stands for an account with no recorded camera.
  return it == cameras_.end() ? 0xFFFFFFFFu : it->second;
}

size_t VideoAreaRoom::Subscribers(const std::string& publisher) {
  // Needs the server, so it may be called only between Start and Stop.
  return server_->SubscriberCount(kVideoServerIndex, publisher);
}

bool VideoAreaRoom::WaitSubscribers(const std::string& publisher,
                                    size_t count) {
  // The count must be met exactly: waiting for 2 goes on while there are 3.
  return PumpUntil([&] { return Subscribers(publisher) == count; });
}

// The room keeps ownership; the pointer dies with the peer's removal, replacement or Stop.
integration::ClientProcess* VideoAreaRoom::peer(const std::string& account) {
  auto it = peers_.find(account);
  return it == peers_.end() ? nullptr : it->second.get();
}

bool VideoAreaRoom::WaitPeerFlags(const std::string& account, uint32_t flags) {
  return PumpUntil([&] {
    std::string error;
    const std::optional<json> state =
        PeerStep(account, {{"op", "state"}}, &error);
    // Extra bits are allowed: asking for 0x5 accepts 0x7 but not 0x1. A failed step counts as "not
    // yet", so an unknown account waits until PumpUntil gives up.
    return state && ((*state)["own"].value("flags", 0u) & flags) == flags;
  });
}

std::optional<json> VideoAreaRoom::PeerStep(const std::string& account,
                                            const json& step,
                                            std::string* error) {
  integration::ClientProcess* process = peer(account);
  if (!process) {
    *error = "no peer " + account;
    return std::nullopt;
  }
  json answer;
  if (!StepOk(process, step, error, &answer))
    return std::nullopt;
  return answer;
}

}  // namespace conf
