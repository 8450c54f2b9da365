// The main participant tree's automatic video in a loopback room: this
// process's data center enters as "chair" (an ordinary participant, so
// the room's preview rule restricts it) with the participants window and
// a video area for the primary frame; three test clients with cameras of
// their own tints enter after it. Seeded scripts of events (speech
// applied, granted and withdrawn, the keynote flag, the temporary
// administrator's role, the room's preview mode, cameras shared and taken
// back, a second camera listed and dropped, main-camera switches, peers
// leaving and arriving, videos opened by hand and by the host's
// synchronisation, videos closed by hand) run for every combination of the
// three preview settings; after each event the open videos of the primary
// frame, with their open reasons, must equal what a small model of the
// automatic rules gives, and at the end of each script every cell of a
// camera shows its camera's tint. The role, the second camera and the main
// switches come from the server's triggers, as the room would push them.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/pb/video_device_state.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_account_info.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_round_tour_queue.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/tests/support/shown_prompt.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_window_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/cell_chroma.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/panel_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/integration/tests/support/client_process.h"
#include "widgets/message_prompt_widget.h"

namespace conf {
namespace {

constexpr uint32_t kApplyFlag = 1u << 0;
constexpr uint32_t kSpeakFlag = 1u << 1;
constexpr uint32_t kKeynoteFlag = 1u << 20;
constexpr uint32_t kTempAdministratorRole = 2;
constexpr uint32_t kNoDevice = 0xFFFFFFFFu;
// A second camera the room lists for an attendee (a web camera, kind 2):
// its video opens and closes like any other, but no pictures come of it.
constexpr uint32_t kSecondCamera = 0x20001u;
constexpr uint32_t kThirdCamera = 0x20002u;
constexpr double kChromaSlack = 20;
// Events in each settings combination's script.
constexpr int kCombinationEvents = 200;
const CameraTint kTints[] = {VideoAreaRoom::kChair, VideoAreaRoom::kBob,
                             VideoAreaRoom::kCarl, VideoAreaRoom::kDave};
const char* const kPeerNames[] = {"bob", "carl", "dave"};

const CameraTint& TintOf(const std::string& account) {
  for (const CameraTint& tint : kTints) {
    if (tint.account == account)
      return tint;
  }
  return kTints[0];
}

// (account, device) -> origin of every video the primary frame shows.
using VideoKey = std::pair<std::string, uint32_t>;
using OpenSet = std::map<VideoKey, int>;

std::string DeviceName(uint32_t device) {
  return device == kSecondCamera  ? "second"
         : device == kThirdCamera ? "third"
                                  : "camera";
}

std::string Describe(const OpenSet& set) {
  std::string text = "{";
  for (const auto& [key, origin] : set)
    text += " " + key.first + "/" + DeviceName(key.second) + ":" +
            std::to_string(origin);
  return text + " }";
}

bool Kept(int origin) {
  return origin == ConfVideoWindowContainer::kOriginUser ||
         origin == ConfVideoWindowContainer::kOriginSync;
}

// The automatic rules for this room: chair is an ordinary participant (a
// manager only while it holds the keynote flag or the temporary
// administrator's role); each attendee lists its own camera, and the room
// may list a second one for a peer and switch the peer's main camera
// between them.
struct Model {
  struct Person {
    bool present = true;
    bool shared = true;
    uint32_t flags = 0;
    uint32_t role = 0;
    std::vector<uint32_t> devices;
    uint32_t main = kNoDevice;
  };
  int owner = 0;
  int speaker = 1;
  int close = 1;
  int mode = 0;
  std::map<std::string, Person> people;
  OpenSet open;

  bool Listed(const std::string& account, uint32_t device) const {
    const std::vector<uint32_t>& list = people.at(account).devices;
    return std::find(list.begin(), list.end(), device) != list.end();
  }
  bool Speaks(const std::string& account) const {
    return (people.at(account).flags & kSpeakFlag) != 0;
  }
  bool Manager(const std::string& account) const {
    const Person& person = people.at(account);
    return (person.flags & kKeynoteFlag) != 0 ||
           (person.role != 0 && person.role != 1 && person.role != 6);
  }
  bool CanOperate(const std::string& account) const {
    if (mode == 3)
      return false;
    if (account == "chair")
      return true;
    // A peer whose camera is taken back has closed its video to the room.
    if (!people.at(account).present || !people.at(account).shared)
      return false;
    if (Manager("chair") || mode == 0)
      return true;
    if (mode == 1)
      return Speaks(account);
    return Manager(account);
  }
  void OpenAutomatic(const std::string& account, uint32_t device) {
    if (Listed(account, device) && !open.count({account, device}))
      open[{account, device}] = ConfVideoWindowContainer::kOriginAutomatic;
  }
  void OpenAllAutomatic(const std::string& account) {
    for (uint32_t device : people.at(account).devices)
      OpenAutomatic(account, device);
  }
  // Videos opened by hand or by the host's synchronisation stay.
  void CloseAutomatic(const std::string& account, uint32_t device) {
    auto it = open.find({account, device});
    if (it != open.end() && !Kept(it->second))
      open.erase(it);
  }
  void CloseAllAutomatic(const std::string& account, uint32_t kept) {
    for (auto it = open.begin(); it != open.end();) {
      if (it->first.first == account && it->first.second != kept &&
          !Kept(it->second))
        it = open.erase(it);
      else
        ++it;
    }
  }
  // Whatever opened them.
  void CloseEverything(const std::string& account) {
    for (auto it = open.begin(); it != open.end();) {
      if (it->first.first == account)
        it = open.erase(it);
      else
        ++it;
    }
  }
  void Apply(const std::string& account) {
    if (!people.at(account).present)
      return;
    if (!CanOperate(account)) {
      CloseEverything(account);
      return;
    }
    const uint32_t main = people.at(account).main;
    bool opened_main = false;
    bool opened_all = false;
    if (account == "chair") {
      if (owner == 1) {
        OpenAutomatic(account, main);
        opened_main = true;
      } else if (owner == 2) {
        OpenAllAutomatic(account);
        opened_all = true;
      }
    }
    const bool opened_any = opened_main || opened_all;
    if (Speaks(account)) {
      if (speaker == 1 && !opened_any)
        OpenAutomatic(account, main);
      else if (speaker == 2 && !opened_all)
        OpenAllAutomatic(account);
    } else if (close == 1 && !opened_any) {
      CloseAutomatic(account, main);
    } else if (close == 2 && !opened_all) {
      CloseAllAutomatic(account, opened_main ? main : kNoDevice);
    }
  }
  void ApplyAll() {
    for (auto& [account, person] : people)
      Apply(account);
  }
  // The attendee's main camera went from `old_main` to its current one.
  void SwitchMain(const std::string& account, uint32_t old_main) {
    const Person& person = people.at(account);
    if (!person.present)
      return;
    const uint32_t new_main = person.main;
    const bool own = account == "chair";
    const bool speaks = Speaks(account);
    const int type = own ? owner : speaker;
    auto old_it = open.find({account, old_main});
    const bool old_shown = old_it != open.end();
    const bool replace =
        old_shown && !Kept(old_it->second) && (!speaks || type != 2);
    const bool follow = (own && owner != 0) || (speaks && speaker != 0);
    if (CanOperate(account) && follow) {
      if (open.count({account, new_main})) {
        if (replace)
          open.erase({account, old_main});
      } else if (replace) {
        // The new camera takes the old one's cell.
        open.erase({account, old_main});
        open[{account, new_main}] = ConfVideoWindowContainer::kOriginAutomatic;
      } else {
        OpenAutomatic(account, new_main);
      }
    } else if (replace) {
      open.erase({account, old_main});
    }
  }
  // The room lists `devices` for the attendee with `main` its main one.
  void DevicesChanged(const std::string& account,
                      const std::vector<uint32_t>& devices,
                      uint32_t main) {
    Person& person = people.at(account);
    for (uint32_t device : person.devices) {
      if (std::find(devices.begin(), devices.end(), device) == devices.end())
        open.erase({account, device});
    }
    const uint32_t old_main = person.main;
    person.devices = devices;
    person.main = main;
    if (old_main != main)
      SwitchMain(account, old_main);
  }
  // A peer takes its camera back: its video closes to the room first, and
  // its own device list, which never had the room's second camera, follows.
  void CameraTakenBack(const std::string& account) {
    Person& person = people.at(account);
    person.shared = false;
    CloseEverything(account);
    person.devices.clear();
    person.main = kNoDevice;
  }
  // Shared again: listed while the video is still closed to the room (no
  // automatic video), then the opened video is previewed.
  void CameraShared(const std::string& account, uint32_t camera) {
    Person& person = people.at(account);
    person.devices = {camera};
    person.main = camera;
    person.shared = true;
    Apply(account);
  }
};

class AutomaticVideoTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    room_ = new VideoAreaRoom(0);
    room_->set_chair_role(0);
    started_ = room_->Start(&error_);
    if (!started_)
      return;
    ConfDataCenter* center = room_->center();
    // As the entry dialog does for the own record.
    center->GetAccountInfo("chair");
    window_ = ConfParticipantsWindow::GetInstance(true);
    panel_ = new PanelWindow(0, 1200, 675);
    if (!panel_->WaitLaidOut()) {
      started_ = false;
      error_ = "the panel was not laid out";
      return;
    }
    panel_->panel()->SetScreenLayout(17);
    emit center->control_center()->sig_EnterConference(true);
    for (int i = 0; i < 3 && started_; ++i)
      started_ = room_->AddPeer(kTints[i + 1], std::nullopt, &error_);
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
    delete panel_;
    panel_ = nullptr;
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_) << error_; }

  static ConfDataCenter* center() { return room_->center(); }
  static ConfControlCenter* cc() { return center()->control_center(); }

  // The videos `frame` shows, by the accounts' records.
  static OpenSet Observed(int frame = 0) {
    OpenSet set;
    for (const CameraTint& tint : kTints) {
      ConfAccountInfo* info = center()->FindAccountInfo(tint.account);
      if (!info)
        continue;
      for (const ConfAccountInfo::DeviceEntry* device : info->GetDevices()) {
        const ConfAccountInfo::WindowEntry* entry =
            info->FindDeviceWindow(device->device_id, frame, false);
        if (entry && entry->view)
          set[{tint.account, device->device_id}] = entry->kind;
      }
    }
    return set;
  }

  static bool SetFlags(Model* model,
                       const std::string& account,
                       uint32_t flags) {
    model->people[account].flags = flags;
    if (!room_->server()->SetAttendeeFlags(account, flags))
      return false;
    return PumpUntil([&] {
      const std::optional<QConfAttendee> attendee =
          center()->FindAttendee(account);
      return attendee && attendee->Get().flags() == flags;
    });
  }

  static bool SetRole(Model* model, const std::string& account, uint32_t role) {
    model->people[account].role = role;
    if (!room_->server()->SetAttendeeRole(account, role))
      return false;
    return PumpUntil([&] {
      const std::optional<QConfAttendee> attendee =
          center()->FindAttendee(account);
      return attendee && attendee->Get().role() == role;
    });
  }

  static bool SetMode(Model* model, int mode) {
    model->mode = mode;
    if (!room_->server()->SetRoomAttribute(7, mode))
      return false;
    return PumpUntil([&] {
      const std::optional<QConfRunState> state = center()->GetRunState();
      return state &&
             static_cast<int>(state->Get().preview_video_permission()) == mode;
    });
  }

  // The room lists `devices` for the attendee, `main` the main one: the
  // attendee's own camera keeps the record the server has of it. Chair's
  // own client hears of it too.
  static bool SetDevices(const std::string& account,
                         const std::vector<uint32_t>& devices,
                         uint32_t main) {
    const std::optional<ConfAttendee> record =
        room_->server()->FindAttendee(account);
    if (!record)
      return false;
    std::vector<VideoDeviceState> states;
    for (uint32_t id : devices) {
      VideoDeviceState state;
      for (const VideoDeviceState& listed : record->video_devices()) {
        if (listed.device_id() == id)
          state = listed;
      }
      state.set_device_id(id);
      states.push_back(state);
    }
    if (!room_->server()->SetAttendeeVideoDevices(account, states, main,
                                                  account == "chair"))
      return false;
    return PumpUntil([&] {
      const std::optional<QConfAttendee> attendee =
          center()->FindAttendee(account);
      if (!attendee || attendee->Get().main_video_device() != main ||
          attendee->Get().video_devices_size() !=
              static_cast<int>(devices.size()))
        return false;
      for (uint32_t id : devices) {
        if (!attendee->HasVideoDevice(id))
          return false;
      }
      return true;
    });
  }
  static bool ChangeDevices(Model* model,
                            const std::string& account,
                            const std::vector<uint32_t>& devices,
                            uint32_t main) {
    model->DevicesChanged(account, devices, main);
    return SetDevices(account, devices, main);
  }

  static bool SwitchMain(Model* model,
                         const std::string& account,
                         uint32_t device) {
    Model::Person& person = model->people[account];
    const uint32_t old_main = person.main;
    person.main = device;
    model->SwitchMain(account, old_main);
    if (!room_->server()->SetAttendeeMainVideo(account, device))
      return false;
    return PumpUntil([&] {
      const std::optional<QConfAttendee> attendee =
          center()->FindAttendee(account);
      return attendee && attendee->Get().main_video_device() == device;
    });
  }

  static bool ShareCamera(const std::string& account, bool share) {
    const uint32_t camera = room_->CameraOf(account);
    integration::ClientProcess* peer = room_->peer(account);
    // Taking the camera back closes the video to the room, which already
    // drops the camera from the record: the step's own second request
    // then finds nothing to do and says so. The record tells.
    if (!peer ||
        !peer->Step(
            {{"op", "share_camera"}, {"device", camera}, {"share", share}})) {
      ADD_FAILURE() << account << " did not answer";
      return false;
    }
    // Sharing lists the camera and opens the attendee's video to the room.
    return PumpUntil([&] {
      const std::optional<QConfAttendee> attendee =
          center()->FindAttendee(account);
      return attendee && attendee->HasVideoDevice(camera) == share &&
             attendee->Get().video_closed() == !share &&
             (attendee->Get().main_video_device() == camera) == share;
    });
  }

  // Back to a quiet room: preview for all, nobody speaking or holding a
  // role, every peer present with its own camera alone shared, no video
  // shown.
  static bool Reset(Model* model) {
    const std::optional<QConfRunState> state = center()->GetRunState();
    if ((!state || state->Get().preview_video_permission() != 0) &&
        !SetMode(model, 0))
      return false;
    model->mode = 0;
    for (const CameraTint& tint : kTints) {
      const std::string account = tint.account;
      const uint32_t camera = room_->CameraOf(account);
      Model::Person& person = model->people[account];
      if (account != "chair" && !room_->peer(account)) {
        std::string error;
        if (!room_->AddPeer(tint, std::nullopt, &error))
          return false;
      }
      person.present = true;
      std::optional<QConfAttendee> record = center()->FindAttendee(account);
      const bool shared = record && !record->Get().video_closed() &&
                          record->HasVideoDevice(camera);
      if (!shared && !ShareCamera(account, true))
        return false;
      record = center()->FindAttendee(account);
      if ((record->Get().video_devices_size() != 1 ||
           record->Get().main_video_device() != camera) &&
          !SetDevices(account, {camera}, camera))
        return false;
      person.shared = true;
      person.devices = {camera};
      person.main = camera;
      // Only changes: a push that changes nothing could still arrive
      // after the videos below are closed and apply the settings again.
      if (record->Get().flags() != 0 && !SetFlags(model, account, 0))
        return false;
      if (record->Get().role() != 0 && !SetRole(model, account, 0))
        return false;
      person.flags = 0;
      person.role = 0;
    }
    for (const CameraTint& tint : kTints)
      cc()->CloseAccountVideos(tint.account);
    model->open.clear();
    return Observed().empty();
  }

  static void UseSettings(Model* model, int owner, int speaker, int close) {
    ConfSettingData::General& general = center()->settings()->general;
    model->owner = general.preview_owner_video_type = owner;
    model->speaker = general.preview_speaker_video_type = speaker;
    model->close = general.close_speaker_video_type = close;
  }

  // The shown cell of the account's device, or null.
  static ConfVideoWindowContainer* CellOf(const std::string& account,
                                          uint32_t device) {
    for (ConfVideoWindowContainer* shown : panel_->panel()->VisibleCells()) {
      if (shown->account() == account && shown->device() == device)
        return shown;
    }
    return nullptr;
  }

  // Every open video has its cell, and every camera's cell shows its
  // camera's tint. A video opened by hand of an attendee the room's rule
  // hides from this user gets no pictures (the server sends none), nor do
  // the room's second cameras, so only the others are looked at.
  static void CheckTints(const Model& model, const std::string& what) {
    for (const auto& [key, origin] : model.open) {
      const auto& [account, device] = key;
      // The cell that shows the camera (a video kept by hand when a rule
      // would close it has left the panel's own records).
      ConfVideoWindowContainer* cell = CellOf(account, device);
      ASSERT_NE(nullptr, cell)
          << what << ": " << account << "/" << DeviceName(device) << [&] {
               std::string cells;
               for (ConfVideoWindowContainer* shown :
                    panel_->panel()->VisibleCells())
                 cells += " " + shown->account() + "/" +
                          std::to_string(shown->device());
               return cells;
             }();
      if (!model.CanOperate(account) || device != room_->CameraOf(account))
        continue;
      const gfx::Rect b = cell->GetBounds();
      const QRect rect(b.x(), b.y(), b.width(), b.height());
      const int u = TintOf(account).u;
      const int v = TintOf(account).v;
      ChromaReading reading;
      EXPECT_TRUE(PumpUntil([&] {
        reading = CentralChroma(panel_->panel()->grab().toImage(), rect, u, v);
        return reading.Matches(kChromaSlack);
      })) << what
          << ": " << account << " " << reading.ToString();
    }
  }

  // The frame shows what the model says, and no cell beyond.
  static bool ShowsModel(const Model& model, OpenSet* seen) {
    const bool same = PumpUntil([&] {
      *seen = Observed();
      return *seen == model.open;
    });
    return same && static_cast<int>(seen->size()) == panel_->NonEmptyCells();
  }

  // Runs `count` seeded events; with `arrivals` peers also leave and
  // arrive. Stops at the first event whose result differs.
  static void RunScript(Model* model,
                        uint32_t seed,
                        int count,
                        bool arrivals,
                        const std::string& what) {
    std::mt19937 random(seed);
    auto pick = [&](int n) {
      return static_cast<int>(random() % static_cast<uint32_t>(n));
    };
    std::vector<std::string> log;
    auto events = [&] {
      std::string all;
      for (const std::string& line : log)
        all += line + "; ";
      return all;
    };
    for (int step = 0, tries = 0; step < count && tries < 20 * count; ++tries) {
      // One event in 23 a departure or an arrival (each starts or ends a
      // peer's process).
      const int kind = pick(arrivals ? 23 : 22);
      // Rights, videos by hand and the role go to anybody; the cameras,
      // the main switches and the arrivals to the peers.
      const std::string person = kind < 12
                                     ? std::string(kTints[pick(4)].account)
                                     : std::string(kPeerNames[pick(3)]);
      Model::Person& state = model->people[person];
      const uint32_t camera = room_->CameraOf(person);
      std::string event;
      bool ok = true;
      if (kind < 7) {
        // Speech granted, withdrawn or applied for, or the keynote flag.
        uint32_t flags = state.flags;
        switch (kind) {
          case 0:
          case 1:
            flags = (flags | kSpeakFlag) & ~kApplyFlag;
            event = "grant";
            break;
          case 2:
          case 3:
            flags &= ~kSpeakFlag;
            event = "withdraw";
            break;
          case 4:
            flags |= kApplyFlag;
            event = "apply";
            break;
          default:
            flags ^= kKeynoteFlag;
            event = "keynote";
            break;
        }
        if (!state.present || flags == state.flags)
          continue;
        ok = SetFlags(model, person, flags);
        model->Apply(person);
      } else if (kind == 7) {
        // The temporary administrator's role given or taken: the own one
        // brings every attendee's preview up again, another's nothing.
        if (!state.present)
          continue;
        const uint32_t role = state.role == 0 ? kTempAdministratorRole : 0;
        event = role ? "temporary administrator" : "no administrator";
        ok = SetRole(model, person, role);
        if (person == "chair")
          model->ApplyAll();
      } else if (kind < 11) {
        // A video opened or closed by hand, or opened by the host's
        // synchronisation.
        if (!state.present || state.devices.empty())
          continue;
        const uint32_t device =
            state.devices[pick(static_cast<int>(state.devices.size()))];
        const int origin = kind == 10 ? ConfVideoWindowContainer::kOriginSync
                                      : ConfVideoWindowContainer::kOriginUser;
        const bool shown = model->open.count({person, device}) != 0;
        if (shown && kind == 10)
          continue;
        if (shown) {
          event = "close " + DeviceName(device) + " by hand";
          ok = cc()->CloseVideoInWindow(person, device, 0, 0) == 0;
          model->open.erase({person, device});
        } else {
          event = "open " + DeviceName(device) +
                  (kind == 10 ? " by synchronisation" : " by hand");
          const int result = cc()->OpenAccountVideo(person, device, 0, origin);
          ok = result == 0;
          if (!ok)
            event += " (" + std::to_string(result) + ")";
          model->open[{person, device}] = origin;
        }
      } else if (kind == 11) {
        const int mode = pick(4);
        event = "preview mode " + std::to_string(mode);
        if (mode == model->mode)
          continue;
        ok = SetMode(model, mode);
        model->ApplyAll();
      } else if (kind < 15) {
        // The peer's own camera taken back or shared again.
        if (!state.present)
          continue;
        event = state.shared ? "camera off" : "camera on";
        ok = ShareCamera(person, !state.shared);
        if (state.shared)
          model->CameraTakenBack(person);
        else
          model->CameraShared(person, camera);
      } else if (kind < 18) {
        // The room lists a second camera, or drops it (the own camera
        // becomes the main one again when the second was).
        if (!state.present || !state.shared)
          continue;
        if (model->Listed(person, kSecondCamera)) {
          event = "second camera dropped";
          ok = ChangeDevices(model, person, {camera}, camera);
        } else {
          event = "second camera listed";
          ok =
              ChangeDevices(model, person, {camera, kSecondCamera}, state.main);
        }
      } else if (kind < 22) {
        // The main camera switched to the other one.
        if (!state.present || state.devices.size() < 2)
          continue;
        const uint32_t device = state.main == camera ? kSecondCamera : camera;
        event = "main camera to " + DeviceName(device);
        ok = SwitchMain(model, person, device);
      } else {
        std::string error;
        if (state.present) {
          event = "leaves";
          ok = room_->RemovePeer(person, &error);
          state.present = false;
          model->CloseEverything(person);
        } else {
          event = "arrives";
          ok = room_->AddPeer(TintOf(person), std::nullopt, &error);
          state = Model::Person();
          state.devices = {room_->CameraOf(person)};
          state.main = room_->CameraOf(person);
        }
        ok = ok && error.empty();
      }
      ++step;
      log.push_back(person + " " + event);
      ASSERT_TRUE(ok) << what << " step " << step << ": " << log.back();
      OpenSet seen;
      ASSERT_TRUE(ShowsModel(*model, &seen))
          << what << " step " << step << " (" << log.back() << "): shows "
          << Describe(seen) << " in " << panel_->NonEmptyCells()
          << " cells, the rules give " << Describe(model->open)
          << "\nevents: " << events();
    }
    ASSERT_EQ(count, static_cast<int>(log.size())) << what;
    CheckTints(*model,
               what + " after " + events() + " now " + Describe(Observed()));
  }

  static VideoAreaRoom* room_;
  static ConfParticipantsWindow* window_;
  static PanelWindow* panel_;
  static bool started_;
  static std::string error_;
};

VideoAreaRoom* AutomaticVideoTest::room_ = nullptr;
ConfParticipantsWindow* AutomaticVideoTest::window_ = nullptr;
PanelWindow* AutomaticVideoTest::panel_ = nullptr;
bool AutomaticVideoTest::started_ = false;
std::string AutomaticVideoTest::error_;

std::string SettingsName(int owner, int speaker, int close) {
  return "owner " + std::to_string(owner) + " speaker " +
         std::to_string(speaker) + " close " + std::to_string(close);
}

// The seeded scripts run in a room of their own per case: each takes a
// minute or two.
class AutomaticVideoScriptTest : public AutomaticVideoTest {
 protected:
  // Every combination of the other two settings with `owner`, each with
  // its own seeded script of the events that need no peer to leave or
  // arrive.
  static void RunCombinations(int owner) {
    // Chair's camera and two of each peer's, with room to spare.
    ASSERT_GE(panel_->panel()->MaxCellCount(), 7);
    for (int speaker = 0; speaker < 3; ++speaker) {
      for (int close = 0; close < 3; ++close) {
        Model model;
        ASSERT_TRUE(Reset(&model));
        UseSettings(&model, owner, speaker, close);
        RunScript(
            &model, static_cast<uint32_t>(owner * 9 + speaker * 3 + close),
            kCombinationEvents, false, SettingsName(owner, speaker, close));
        if (HasFatalFailure())
          return;
      }
    }
  }
  static void RunLongScript(int owner, int speaker, int close, uint32_t seed) {
    Model model;
    ASSERT_TRUE(Reset(&model));
    UseSettings(&model, owner, speaker, close);
    RunScript(&model, seed, 200, true,
              "long script, " + SettingsName(owner, speaker, close));
  }
};

TEST_F(AutomaticVideoScriptTest, OwnersVideoNotOpened) {
  RunCombinations(0);
}

TEST_F(AutomaticVideoScriptTest, OwnersMainVideoOpened) {
  RunCombinations(1);
}

TEST_F(AutomaticVideoScriptTest, AllOwnersVideosOpened) {
  RunCombinations(2);
}

// Long scripts with peers leaving and arriving as well, for two of the
// combinations (a peer's arrival takes a process start and an entry).
TEST_F(AutomaticVideoScriptTest, ArrivalsAndDeparturesWithMainVideos) {
  RunLongScript(1, 1, 1, 20261217u);
}

TEST_F(AutomaticVideoScriptTest, ArrivalsAndDeparturesWithAllVideos) {
  RunLongScript(2, 2, 2, 20261218u);
}

// The own user's second camera (the room lists one for chair) in the two
// settings where the owner's rule and the non-speaker's rule meet.
TEST_F(AutomaticVideoTest, TheOwnersRuleBoundsTheNonSpeakersRule) {
  const uint32_t camera = room_->CameraOf("chair");
  struct Case {
    const char* what;
    int owner;
    int close;
    OpenSet after_withdrawal;
  } const kCases[] = {
      // Everything the owner's rule opened stays.
      {"owner 2, close 1",
       2,
       1,
       {{{"chair", camera}, ConfVideoWindowContainer::kOriginAutomatic},
        {{"chair", kSecondCamera},
         ConfVideoWindowContainer::kOriginAutomatic}}},
      // The main camera the owner's rule opened stays, the other closes.
      {"owner 1, close 2",
       1,
       2,
       {{{"chair", camera}, ConfVideoWindowContainer::kOriginAutomatic}}},
  };
  for (const Case& c : kCases) {
    Model model;
    ASSERT_TRUE(Reset(&model));
    ASSERT_TRUE(
        ChangeDevices(&model, "chair", {camera, kSecondCamera}, camera));
    // Both cameras open while chair speaks and speakers show everything.
    UseSettings(&model, 2, 2, 0);
    ASSERT_TRUE(SetFlags(&model, "chair", kSpeakFlag));
    model.Apply("chair");
    ASSERT_EQ(2u, model.open.size()) << c.what;
    OpenSet seen;
    ASSERT_TRUE(ShowsModel(model, &seen)) << c.what << ": " << Describe(seen);
    UseSettings(&model, c.owner, 2, c.close);
    ASSERT_TRUE(SetFlags(&model, "chair", 0));
    model.Apply("chair");
    EXPECT_EQ(c.after_withdrawal, model.open) << c.what;
    EXPECT_TRUE(ShowsModel(model, &seen)) << c.what << ": " << Describe(seen);
    EXPECT_EQ(c.after_withdrawal, seen) << c.what;
    CheckTints(model, c.what);
  }
  Model model;
  ASSERT_TRUE(Reset(&model));
}

// The room restricting previews to administrators takes an ordinary
// attendee's videos out of every frame, however they were opened.
TEST_F(AutomaticVideoTest, LosingTheRightClosesTheVideosInEveryFrame) {
  PanelWindow second(1, 600, 340);
  ASSERT_TRUE(second.WaitLaidOut());
  Model model;
  ASSERT_TRUE(Reset(&model));
  UseSettings(&model, 0, 1, 0);
  const uint32_t bob = room_->CameraOf("bob");
  const uint32_t carl = room_->CameraOf("carl");
  // Bob speaks: its camera opens by itself in the primary frame; by hand
  // in the second frame, carl's too, and carl's by the host in the first.
  ASSERT_TRUE(SetFlags(&model, "bob", kSpeakFlag));
  EXPECT_TRUE(PumpUntil([&] { return Observed(0).count({"bob", bob}) != 0; }));
  ASSERT_EQ(0, cc()->OpenAccountVideo("bob", bob, 1,
                                      ConfVideoWindowContainer::kOriginUser));
  ASSERT_EQ(0, cc()->OpenAccountVideo("carl", carl, 1,
                                      ConfVideoWindowContainer::kOriginUser));
  ASSERT_EQ(0, cc()->OpenAccountVideo("carl", carl, 0,
                                      ConfVideoWindowContainer::kOriginSync));
  const OpenSet second_frame = {
      {{"bob", bob}, ConfVideoWindowContainer::kOriginUser},
      {{"carl", carl}, ConfVideoWindowContainer::kOriginUser}};
  ASSERT_EQ(second_frame, Observed(1));
  ASSERT_EQ(2, second.NonEmptyCells());
  ASSERT_TRUE(SetMode(&model, 2));
  EXPECT_TRUE(PumpUntil([&] {
    return Observed(0).empty() && Observed(1).empty() &&
           second.NonEmptyCells() == 0 && panel_->NonEmptyCells() == 0;
  })) << Describe(Observed(0))
      << " and " << Describe(Observed(1));
  ASSERT_TRUE(Reset(&model));
}

// A video the host's synchronisation opened stays through a main-camera
// switch and a withdrawal; the automatic rules open and close the new main
// camera beside it.
TEST_F(AutomaticVideoTest, ASynchronisedVideoOutlastsTheMainSwitch) {
  Model model;
  ASSERT_TRUE(Reset(&model));
  UseSettings(&model, 0, 1, 1);
  const uint32_t camera = room_->CameraOf("bob");
  ASSERT_TRUE(ChangeDevices(&model, "bob", {camera, kSecondCamera}, camera));
  ASSERT_EQ(0, cc()->OpenAccountVideo("bob", camera, 0,
                                      ConfVideoWindowContainer::kOriginSync));
  model.open[{"bob", camera}] = ConfVideoWindowContainer::kOriginSync;
  ASSERT_TRUE(SetFlags(&model, "bob", kSpeakFlag));
  model.Apply("bob");
  ASSERT_TRUE(SwitchMain(&model, "bob", kSecondCamera));
  const OpenSet both = {
      {{"bob", camera}, ConfVideoWindowContainer::kOriginSync},
      {{"bob", kSecondCamera}, ConfVideoWindowContainer::kOriginAutomatic}};
  EXPECT_EQ(both, model.open);
  OpenSet seen;
  EXPECT_TRUE(ShowsModel(model, &seen)) << Describe(seen);
  ASSERT_TRUE(SetFlags(&model, "bob", 0));
  model.Apply("bob");
  const OpenSet kept = {
      {{"bob", camera}, ConfVideoWindowContainer::kOriginSync}};
  EXPECT_EQ(kept, model.open);
  EXPECT_TRUE(ShowsModel(model, &seen)) << Describe(seen);
  CheckTints(model, "after the withdrawal");
  ASSERT_TRUE(Reset(&model));
}

// With all the owner's videos shown, a camera that comes to the owner
// after the entry (a picture file opened as a camera, as a network stream
// is when it connects) gets a cell too.
TEST_F(AutomaticVideoTest, AnOwnCameraThatComesLaterIsShownWithAllOwnVideos) {
  Model model;
  ASSERT_TRUE(Reset(&model));
  UseSettings(&model, 2, 1, 1);
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const std::string picture = dir.GetPath().AppendASCII("own.png").value();
  const std::string command =
      "ffmpeg -v error -y -f lavfi -i color=c=green:s=320x240 -frames:v 1 '" +
      picture + "'";
  ASSERT_EQ(0, std::system(command.c_str()));
  const uint32_t camera = room_->CameraOf("chair");
  Base* engine = center()->GetEngine();
  ASSERT_NE(nullptr, engine);
  ASSERT_TRUE(engine->AddFileVideoSource(picture, "Own picture"));
  uint32_t added = 0;
  ASSERT_TRUE(PumpUntil([&] {
    const std::optional<QConfAttendee> own = center()->FindAttendee("chair");
    if (!own)
      return false;
    for (const VideoDeviceState& state : own->Get().video_devices()) {
      if (state.device_id() != camera)
        added = state.device_id();
    }
    return added != 0;
  })) << "the picture never became a camera of the owner's";
  EXPECT_TRUE(PumpUntil([&] {
    return Observed().count(VideoKey("chair", added)) != 0;
  })) << "the owner's new camera got no cell";
  engine->RemoveFileVideoSource(picture);
  ASSERT_TRUE(PumpUntil([&] {
    const std::optional<QConfAttendee> own = center()->FindAttendee("chair");
    return own && !own->HasVideoDevice(added);
  }));
  EXPECT_EQ(0u, Observed().count(VideoKey("chair", added)));
  UseSettings(&model, 0, 1, 1);
  ASSERT_TRUE(Reset(&model));
}

// While a tour runs, a device list that gains two cameras puts only the
// first of them in the queue.
TEST_F(AutomaticVideoTest, TwoNewCamerasQueueOnlyTheFirst) {
  Model model;
  ASSERT_TRUE(Reset(&model));
  ConfVideoRoundTourQueue& queue = center()->round_tour_queue();
  ConfSettingData::RoundTour& tour = center()->settings()->round_tour;
  tour.mode.speaker = {false, 1};
  tour.mode.non_speaker = {true, 1};
  tour.mode.owner = {false, 1};
  const uint32_t camera = room_->CameraOf("bob");
  queue.Add("carl", room_->CameraOf("carl"));
  cc()->VideoRoundTour(0, true);
  ASSERT_EQ(0, center()->round_tour_frame_index());
  const int32_t queued = queue.Count();
  ASSERT_TRUE(ChangeDevices(&model, "bob",
                            {camera, kSecondCamera, kThirdCamera}, camera));
  EXPECT_NE(nullptr, queue.Find("bob", kSecondCamera));
  EXPECT_EQ(nullptr, queue.Find("bob", kThirdCamera));
  EXPECT_EQ(queued + 1, queue.Count());
  // Dropping them takes them out again.
  ASSERT_TRUE(ChangeDevices(&model, "bob", {camera}, camera));
  EXPECT_EQ(nullptr, queue.Find("bob", kSecondCamera));
  cc()->VideoRoundTour(0, false);
  queue.Clear();
  ASSERT_TRUE(Reset(&model));
}

// The round tour's queue while a tour runs on the primary frame, and the
// room's preview rule changing under it.
TEST_F(AutomaticVideoTest, TheRoundTourFollowsTheRoomAndTheAttendees) {
  Model model;
  ASSERT_TRUE(Reset(&model));
  ConfVideoRoundTourQueue& queue = center()->round_tour_queue();
  ConfSettingData::RoundTour& tour = center()->settings()->round_tour;
  tour.mode.speaker = {true, 0};
  tour.mode.non_speaker = {true, 0};
  tour.mode.owner = {false, 0};
  struct Case {
    const char* what;
    uint32_t own_flags;
    bool stops;
  } const kCases[] = {
      {"a restricted user's tour stops", 0, true},
      {"a keynote speaker's tour goes on", kKeynoteFlag, false},
  };
  for (const Case& c : kCases) {
    ASSERT_TRUE(SetFlags(&model, "chair", c.own_flags));
    queue.Add("bob", room_->CameraOf("bob"));
    cc()->VideoRoundTour(0, true);
    ASSERT_EQ(0, center()->round_tour_frame_index());
    // An attendee who speaks joins the queue with its main camera.
    ASSERT_TRUE(SetFlags(&model, "carl", kSpeakFlag));
    EXPECT_NE(nullptr, queue.Find("carl", room_->CameraOf("carl"))) << c.what;
    ASSERT_TRUE(SetMode(&model, 1));
    EXPECT_EQ(c.stops, center()->round_tour_frame_index() == -1) << c.what;
    EXPECT_EQ(c.stops,
              ShownPromptText() ==
                  "The current conference room property changes, video "
                  "round tour has been stopped.")
        << c.what;
    MessagePromptWidget::CloseAll();
    if (!c.stops) {
      // Losing the right to see an attendee takes it out of the tour.
      ASSERT_TRUE(SetMode(&model, 3));
      EXPECT_EQ(nullptr, queue.Find("carl", room_->CameraOf("carl")));
      EXPECT_EQ(nullptr, queue.Find("bob", room_->CameraOf("bob")));
      cc()->VideoRoundTour(0, false);
    }
    queue.Clear();
    ASSERT_TRUE(Reset(&model));
  }
}

// A peer that leaves while the tour runs leaves the queue; one that
// arrives joins it by the non-speakers' choice.
TEST_F(AutomaticVideoTest, DeparturesAndArrivalsKeepTheQueueInStep) {
  Model model;
  ASSERT_TRUE(Reset(&model));
  ConfVideoRoundTourQueue& queue = center()->round_tour_queue();
  center()->settings()->round_tour.mode.non_speaker = {true, 0};
  queue.Add("carl", room_->CameraOf("carl"));
  queue.Add("dave", room_->CameraOf("dave"));
  std::string error;
  ASSERT_TRUE(room_->RemovePeer("dave", &error)) << error;
  EXPECT_EQ(nullptr, queue.Find("dave", room_->CameraOf("dave")));
  ASSERT_TRUE(room_->AddPeer(VideoAreaRoom::kDave, std::nullopt, &error))
      << error;
  EXPECT_TRUE(PumpUntil(
      [&] { return queue.Find("dave", room_->CameraOf("dave")) != nullptr; }));
  queue.Clear();
}

}  // namespace
}  // namespace conf
