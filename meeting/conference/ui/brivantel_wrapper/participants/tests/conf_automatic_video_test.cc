// The main participant tree's automatic video in a loopback room: this
// process's data center enters as "chair" (an ordinary participant, so
// the room's preview rule restricts it) with the participants window and
// a video area for the primary frame; three test clients with cameras of
// their own tints enter after it. Seeded scripts of events (speech
// applied, granted and withdrawn, the keynote flag, the room's preview
// mode, cameras shared and taken back, peers leaving and arriving, videos
// opened and closed by hand) run for every combination of the three
// preview settings; after each event the open videos of the primary frame,
// with their open reasons, must equal what a small model of the automatic
// rules gives, and at the end of each script every cell shows its
// camera's tint.
#include <gtest/gtest.h>

#include <QImage>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/conf_account_info.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_window_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/cell_chroma.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/panel_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/integration/tests/support/client_process.h"

namespace conf {
namespace {

constexpr uint32_t kApplyFlag = 1u << 0;
constexpr uint32_t kSpeakFlag = 1u << 1;
constexpr uint32_t kKeynoteFlag = 1u << 20;
constexpr double kChromaSlack = 20;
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

// (account, origin) of every video the primary frame shows; each attendee
// has one camera.
using OpenSet = std::map<std::string, int>;

std::string Describe(const OpenSet& set) {
  std::string text = "{";
  for (const auto& [account, origin] : set)
    text += " " + account + ":" + std::to_string(origin);
  return text + " }";
}

// The automatic rules for this room: chair is an ordinary participant
// (a manager only while it holds the keynote flag), every attendee has one
// camera, which is its main one while shared.
struct Model {
  struct Person {
    bool present = true;
    bool shared = true;
    uint32_t flags = 0;
  };
  int owner = 0;
  int speaker = 1;
  int close = 1;
  int mode = 0;
  std::map<std::string, Person> people;
  OpenSet open;

  bool Manager(const std::string& account) const {
    return (people.at(account).flags & kKeynoteFlag) != 0;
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
      return (people.at(account).flags & kSpeakFlag) != 0;
    return Manager(account);
  }
  void OpenAutomatic(const std::string& account) {
    if (people.at(account).shared && !open.count(account))
      open[account] = ConfVideoWindowContainer::kOriginAutomatic;
  }
  void CloseAutomatic(const std::string& account) {
    auto it = open.find(account);
    if (it != open.end() &&
        it->second != ConfVideoWindowContainer::kOriginUser &&
        it->second != ConfVideoWindowContainer::kOriginSync)
      open.erase(it);
  }
  void Apply(const std::string& account) {
    if (!people.at(account).present)
      return;
    if (!CanOperate(account)) {
      open.erase(account);
      return;
    }
    bool opened_main = false;
    bool opened_all = false;
    if (account == "chair") {
      if (owner == 1) {
        OpenAutomatic(account);
        opened_main = true;
      } else if (owner == 2) {
        OpenAutomatic(account);
        opened_all = true;
      }
    }
    const bool opened_any = opened_main || opened_all;
    if (people.at(account).flags & kSpeakFlag) {
      if ((speaker == 1 && !opened_any) || (speaker == 2 && !opened_all))
        OpenAutomatic(account);
    } else if (close == 1 && !opened_any) {
      CloseAutomatic(account);
    } else if (close == 2 && !opened_all && !opened_main) {
      // With one camera the kept main device is the only one.
      CloseAutomatic(account);
    }
  }
  void ApplyAll() {
    for (auto& [account, person] : people)
      Apply(account);
  }
  // A camera shared again: listed while the video is still closed to the
  // room (no automatic video), then the opened video is previewed.
  void CameraShared(const std::string& account) {
    people[account].shared = true;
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
    panel_->panel()->SetScreenLayout(16);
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

  static OpenSet Observed() {
    OpenSet set;
    for (const CameraTint& tint : kTints) {
      ConfAccountInfo* info = center()->FindAccountInfo(tint.account);
      const ConfAccountInfo::WindowEntry* entry =
          info ? info->FindDeviceWindow(room_->CameraOf(tint.account), 0, false)
               : nullptr;
      if (entry && entry->view)
        set[tint.account] = entry->kind;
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

  // Back to a quiet room: preview for all, nobody speaking, every peer
  // present with its camera shared, no video shown.
  static bool Reset(Model* model) {
    if (!SetMode(model, 0))
      return false;
    for (const CameraTint& tint : kTints) {
      Model::Person& person = model->people[tint.account];
      if (tint.account != std::string("chair") && !room_->peer(tint.account)) {
        std::string error;
        if (!room_->AddPeer(tint, std::nullopt, &error))
          return false;
      }
      person.present = true;
      const std::optional<QConfAttendee> record =
          center()->FindAttendee(tint.account);
      const bool shared = record && record->Get().main_video_device() ==
                                        room_->CameraOf(tint.account);
      if (!shared && !ShareCamera(tint.account, true))
        return false;
      person.shared = true;
      if (!SetFlags(model, tint.account, 0))
        return false;
    }
    for (const CameraTint& tint : kTints)
      cc()->CloseAccountVideos(tint.account);
    model->open.clear();
    return Observed().empty();
  }

  // Every open video's cell shows its camera's tint. A video opened by
  // hand of an attendee the room's rule hides from this user gets no
  // pictures (the server sends none), so only the others are looked at.
  static void CheckTints(const Model& model, const std::string& what) {
    for (const auto& [account, origin] : model.open) {
      if (!model.CanOperate(account))
        continue;
      // The cell that shows the camera (a video kept by hand when a rule
      // would close it has left the panel's own records).
      ConfVideoWindowContainer* cell = nullptr;
      for (ConfVideoWindowContainer* shown : panel_->panel()->VisibleCells()) {
        if (shown->account() == account &&
            shown->device() == room_->CameraOf(account))
          cell = shown;
      }
      ASSERT_NE(nullptr, cell) << what << ": " << account << [&] {
        std::string cells;
        for (ConfVideoWindowContainer* shown : panel_->panel()->VisibleCells())
          cells +=
              " " + shown->account() + "/" + std::to_string(shown->device());
        return cells;
      }();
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
    for (int step = 0; step < count; ++step) {
      const int kind = pick(arrivals ? 20 : 18);
      const std::string person = kind < 8 ? std::string(kTints[pick(4)].account)
                                          : std::string(kPeerNames[pick(3)]);
      Model::Person& state = model->people[person];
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
        if (!state.present)
          continue;
        ok = SetFlags(model, person, flags);
        model->Apply(person);
      } else if (kind < 10) {
        // A video opened or closed by hand.
        if (!state.present || !state.shared)
          continue;
        const uint32_t camera = room_->CameraOf(person);
        if (model->open.count(person)) {
          event = "close by hand";
          ok = cc()->CloseVideoInWindow(person, camera, 0, 0) == 0;
          model->open.erase(person);
        } else {
          event = "open by hand";
          const int result = cc()->OpenAccountVideo(
              person, camera, 0, ConfVideoWindowContainer::kOriginUser);
          ok = result == 0;
          if (!ok) {
            const std::optional<QConfAttendee> record =
                center()->FindAttendee(person);
            event +=
                " (" + std::to_string(result) + ", main " +
                std::to_string(record ? record->Get().main_video_device() : 0) +
                ", camera " + std::to_string(camera) + ")";
          }
          model->open[person] = ConfVideoWindowContainer::kOriginUser;
        }
      } else if (kind < 13) {
        const int mode = pick(4);
        event = "preview mode " + std::to_string(mode);
        if (mode == model->mode)
          continue;
        ok = SetMode(model, mode);
        model->ApplyAll();
      } else if (kind < 18) {
        if (!state.present)
          continue;
        event = state.shared ? "camera off" : "camera on";
        ok = ShareCamera(person, !state.shared);
        if (state.shared) {
          state.shared = false;
          model->open.erase(person);
        } else {
          model->CameraShared(person);
        }
      } else {
        std::string error;
        if (state.present) {
          event = "leaves";
          ok = room_->RemovePeer(person, &error);
          state.present = false;
          model->open.erase(person);
        } else {
          event = "arrives";
          ok = room_->AddPeer(TintOf(person), std::nullopt, &error);
          state = Model::Person();
        }
        ok = ok && error.empty();
      }
      log.push_back(person + " " + event);
      ASSERT_TRUE(ok) << what << " step " << step << ": " << log.back();
      OpenSet seen;
      const bool same = PumpUntil([&] {
        seen = Observed();
        return seen == model->open;
      });
      ASSERT_TRUE(same) << what << " step " << step << " (" << log.back()
                        << "): shows " << Describe(seen) << ", the rules give "
                        << Describe(model->open) << "\nevents: " << [&] {
                             std::string all;
                             for (const std::string& line : log)
                               all += line + "; ";
                             return all;
                           }();
      // The panel shows no cell beyond those.
      ASSERT_EQ(static_cast<int>(seen.size()), panel_->NonEmptyCells())
          << what << " step " << step;
    }
    std::string all;
    for (const std::string& line : log)
      all += line + "; ";
    CheckTints(*model, what + " after " + all + " now " + Describe(Observed()));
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

TEST_F(AutomaticVideoTest, EverySettingCombinationFollowsTheRules) {
  ASSERT_GE(panel_->panel()->MaxCellCount(), 4);
  ConfSettingData::General& general = center()->settings()->general;
  for (int owner = 0; owner < 3; ++owner) {
    for (int speaker = 0; speaker < 3; ++speaker) {
      for (int close = 0; close < 3; ++close) {
        Model model;
        ASSERT_TRUE(Reset(&model));
        model.owner = general.preview_owner_video_type = owner;
        model.speaker = general.preview_speaker_video_type = speaker;
        model.close = general.close_speaker_video_type = close;
        const std::string what = "owner " + std::to_string(owner) +
                                 " speaker " + std::to_string(speaker) +
                                 " close " + std::to_string(close);
        RunScript(&model,
                  static_cast<uint32_t>(owner * 9 + speaker * 3 + close), 16,
                  false, what);
        if (HasFatalFailure())
          return;
      }
    }
  }
}

TEST_F(AutomaticVideoTest, ALongScriptWithArrivalsAndDepartures) {
  ConfSettingData::General& general = center()->settings()->general;
  Model model;
  ASSERT_TRUE(Reset(&model));
  model.owner = general.preview_owner_video_type = 1;
  model.speaker = general.preview_speaker_video_type = 1;
  model.close = general.close_speaker_video_type = 1;
  RunScript(&model, 20261217u, 200, true, "long script");
}

}  // namespace
}  // namespace conf
