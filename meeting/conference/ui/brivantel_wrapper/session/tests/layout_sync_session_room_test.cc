// The layout synchronisation session of the program's data center in a
// loopback room (offscreen, no frames): chair (this process, an
// administrator) takes and gives up the syncer part, grants it to the
// brivantel-test-client peer "bob", forces the room's synchronisation and
// refuses an unforced one, each told by the session's signals; bob's
// layouts arrive once each, while a layout naming anybody but the room's
// syncer, the own client's echo and a layout sent while the own client is
// no syncer change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include <nlohmann/json.hpp>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/layout_sync_session.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/access_server.h"
#include "tests/server/server_events.h"
#include "tests/server/test_server.h"
#include "tests/server/wire.h"

namespace conf {
namespace {

using nlohmann::json;

// The room's push of a keynote speaker's flag word (identity, flags, the
// keynote part on or off), which may carry the syncer right with it.
constexpr uint16_t kKeynotePush = 814;

// The session's signals as lines, in order.
class SignalLog {
 public:
  explicit SignalLog(LayoutSyncSession* sync) {
    QObject::connect(sync, &LayoutSyncSession::syncerChanged, &context_,
                     [this](const QString& syncer) {
                       lines_.push_back("syncer " + syncer.toStdString());
                     });
    QObject::connect(sync, &LayoutSyncSession::forcedChanged, &context_,
                     [this](bool forced) {
                       lines_.push_back(forced ? "forced" : "not forced");
                     });
    QObject::connect(
        sync, &LayoutSyncSession::followsChanged, &context_,
        [this](bool follows) {
          lines_.push_back(follows ? "follows" : "does not follow");
        });
    QObject::connect(
        sync, &LayoutSyncSession::layoutReceived, &context_,
        [this](const QConfSyncData& data) {
          const ConfSyncState_Data& record = data.Get();
          lines_.push_back("layout " +
                           (record.frames_size() > 0
                                ? std::to_string(record.frames(0).layout())
                                : std::string("empty")));
        });
    QObject::connect(sync, &LayoutSyncSession::authorisationChanged, &context_,
                     [this](const QString& account, bool authorised, bool) {
                       rights_.push_back(account.toStdString() +
                                         (authorised ? " syncs" : " stopped"));
                     });
  }

  // Waits until `count` lines came, then hands them over.
  std::vector<std::string> Take(size_t count) {
    EXPECT_TRUE(PumpUntil([&] { return lines_.size() >= count; }))
        << lines_.size() << " of " << count << " lines";
    std::vector<std::string> taken;
    taken.swap(lines_);
    return taken;
  }
  // The lines so far, after the events already queued are handled.
  std::vector<std::string> TakeNow() {
    PumpUntil([] { return false; }, base::TimeDelta::FromMilliseconds(50));
    std::vector<std::string> taken;
    taken.swap(lines_);
    return taken;
  }
  const std::vector<std::string>& rights() const { return rights_; }

 private:
  QObject context_;
  std::vector<std::string> lines_;
  std::vector<std::string> rights_;
};

// A layout of one frame with the given layout code.
json Frames(int layout) {
  return json::array({{{"frame_index", 0}, {"layout", layout}}});
}

ConfSyncState_Data Layout(int layout) {
  ConfSyncState_Data data;
  data.add_frames()->set_layout(static_cast<uint32_t>(layout));
  return data;
}

class LayoutSyncSessionRoomTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    room_ = new VideoAreaRoom(2);
    started_ = room_->Start(&error_);
  }
  static void TearDownTestSuite() {
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_) << error_; }
  void TearDown() override {
    // Nobody synchronises or forces it between the tests.
    room_->center()->set_whiteboard_editable(false);
    LayoutSyncSession* session = sync();
    session->RecheckFollowing();
    session->SetForced(false);
    if (session->syncer() == "bob")
      Step("bob", {{"op", "apply_sync_right"}, {"apply", false}});
    if (session->syncer() == "chair")
      session->Apply(false);
    EXPECT_TRUE(
        PumpUntil([&] { return !session->syncing() && !session->forced(); }));
  }

  static LayoutSyncSession* sync() {
    return room_->center()->conference_session()->layout_sync();
  }
  static json Step(const std::string& account, const json& step) {
    std::string error;
    std::optional<json> answer = room_->PeerStep(account, step, &error);
    EXPECT_TRUE(answer) << error;
    return answer ? *answer : json();
  }
  // Bob sends a layout as the room's syncer.
  static void BobSends(int layout) {
    const json answer = Step("bob", {{"op", "send_sync_state"},
                                     {"data", {{"frames", Frames(layout)}}}});
    EXPECT_EQ(0, answer.value("result", -1)) << answer;
  }
  // Bob becomes the room's syncer: he applies, chair grants.
  static void BobSyncs() {
    Step("bob", {{"op", "apply_sync_right"}, {"apply", true}});
    ASSERT_TRUE(PumpUntil([] { return sync()->IsApplying("bob"); }));
    ASSERT_EQ(0, sync()->Authorize("bob", true));
    ASSERT_TRUE(PumpUntil([] { return sync()->syncer() == "bob"; }));
    ASSERT_TRUE(room_->WaitPeerFlags("bob", kAttendeeSync));
  }
  // The layout code of the first frame that carl last heard of.
  static int HeardByCarl() {
    const json data = Step("carl", {{"op", "state"}})["sync"]["data"];
    const json frames = data.value("frames", json::array());
    return frames.empty() ? -1 : frames[0].value("layout", -1);
  }
  // How many requests of `command` chair's client sent.
  static size_t Sent(uint16_t command) {
    return room_->server()->events().Count(
        [command](const testserver::ServerEvent& e) {
          return e.type == testserver::ServerEvent::kReceived &&
                 e.command == command && e.account == "chair";
        });
  }
  // A layout push that names `sender` as its syncer, to chair only.
  static void PushLayoutFrom(const std::string& sender, int layout) {
    ConfAttendeeBase base;
    base.set_account(sender);
    ASSERT_TRUE(room_->server()->Push(
        "chair", testserver::kSyncLayoutPush,
        testserver::BodyWriter().Record(base).Record(Layout(layout))));
  }

  // A keynote push about chair with `flags`, to chair only.
  static void PushOwnKeynote(uint32_t flags, bool keynote) {
    ConfAttendeeBase base;
    base.set_account("chair");
    ASSERT_TRUE(room_->server()->Push(
        "chair", kKeynotePush,
        testserver::BodyWriter().Record(base).U32(flags).Bool(keynote)));
  }

  static VideoAreaRoom* room_;
  static std::string error_;
  static bool started_;
};

VideoAreaRoom* LayoutSyncSessionRoomTest::room_ = nullptr;
std::string LayoutSyncSessionRoomTest::error_;
bool LayoutSyncSessionRoomTest::started_ = false;

// Chair applies and, an administrator, syncs at once; what chair sends
// reaches carl. Asking again for what the own record shows sends nothing.
// Given up, nobody syncs.
TEST_F(LayoutSyncSessionRoomTest, TheOwnClientTakesAndGivesUpTheSyncerPart) {
  LayoutSyncSession* session = sync();
  ASSERT_TRUE(session);
  EXPECT_FALSE(session->syncing());
  EXPECT_TRUE(session->syncer().empty());
  EXPECT_FALSE(session->follows());
  SignalLog log(session);
  // The room's answers to the own applications, as the frames hear them.
  struct Answers : ConfBusinessWrapper::Observer {
    void OnApplySyncHostResult(int32_t result,
                               const std::string& /*account*/,
                               uint32_t /*old_flags*/,
                               uint32_t new_flags,
                               bool apply) override {
      wanted.push_back(sync->WantsLayoutAfterApply(result, new_flags, apply));
    }
    LayoutSyncSession* sync = nullptr;
    std::vector<bool> wanted;
  } answers;
  answers.sync = session;
  ConfBusinessWrapper* wrapper = room_->center()->business_wrapper();
  ASSERT_EQ(0, wrapper->AddObserver(&answers));

  ASSERT_EQ(0, session->Apply(true));
  EXPECT_EQ(std::vector<std::string>{"syncer chair"}, log.Take(1));
  EXPECT_TRUE(session->is_own_syncer());
  EXPECT_FALSE(session->another_syncs());
  EXPECT_TRUE(session->IsAuthorised("chair"));
  EXPECT_FALSE(session->follows());
  EXPECT_FALSE(session->may_refuse());
  ASSERT_TRUE(PumpUntil([&] {
    return std::find(log.rights().begin(), log.rights().end(), "chair syncs") !=
           log.rights().end();
  }));

  const size_t applications = Sent(testserver::kApplySyncRightRequest);
  EXPECT_EQ(0, session->Apply(true));
  EXPECT_EQ(applications, Sent(testserver::kApplySyncRightRequest));

  ASSERT_EQ(0, session->Send(QConfSyncState([] {
    ConfSyncState state;
    *state.mutable_data() = Layout(16);
    return state;
  }())));
  ASSERT_TRUE(PumpUntil([] { return HeardByCarl() == 16; }));
  // The room does not hand the own layout back as another's.
  EXPECT_EQ(std::vector<std::string>{}, log.TakeNow());

  ASSERT_EQ(0, session->Apply(false));
  EXPECT_EQ(std::vector<std::string>{"syncer "}, log.Take(1));
  EXPECT_FALSE(session->is_own_syncer());
  EXPECT_FALSE(session->IsAuthorised("chair"));
  wrapper->RemoveObserver(&answers);
  // The granted application wants the own layout; its withdrawal does not.
  EXPECT_EQ((std::vector<bool>{true, false}), answers.wanted);
}

// Chair grants bob the syncer part: the own client follows him, each of
// his layouts is told once, forcing the room is told and lets nobody
// refuse, and the own refusal stops the following of an unforced
// synchronisation only.
TEST_F(LayoutSyncSessionRoomTest, APeersLayoutsAreFollowedUnlessRefused) {
  LayoutSyncSession* session = sync();
  SignalLog log(session);
  BobSyncs();
  EXPECT_EQ((std::vector<std::string>{"syncer bob", "follows"}), log.Take(2));
  EXPECT_TRUE(session->IsAuthorised("bob"));
  EXPECT_FALSE(session->IsApplying("bob"));
  EXPECT_TRUE(session->another_syncs());
  EXPECT_FALSE(session->is_own_syncer());
  EXPECT_EQ(0, session->Authorize("bob", true));
  EXPECT_TRUE(session->follows());
  EXPECT_TRUE(session->may_refuse());
  EXPECT_TRUE(session->MayApply());

  BobSends(16);
  EXPECT_EQ(std::vector<std::string>{"layout 16"}, log.Take(1));
  BobSends(17);
  EXPECT_EQ(std::vector<std::string>{"layout 17"}, log.Take(1));
  EXPECT_EQ(17u, session->layout().frames(0).layout());

  ASSERT_EQ(0, session->SetForced(true));
  EXPECT_EQ(std::vector<std::string>{"forced"}, log.Take(1));
  EXPECT_TRUE(session->forced());
  EXPECT_FALSE(session->may_refuse());
  const size_t switches = Sent(testserver::kSetRoomAttributeRequest);
  EXPECT_EQ(0, session->SetForced(true));
  EXPECT_EQ(switches, Sent(testserver::kSetRoomAttributeRequest));

  // Refusing while the room forces changes nothing; let go, the refusal
  // holds.
  room_->center()->set_whiteboard_editable(true);
  session->RecheckFollowing();
  EXPECT_TRUE(session->follows());
  EXPECT_TRUE(session->MayApply());
  ASSERT_EQ(0, session->SetForced(false));
  EXPECT_EQ((std::vector<std::string>{"not forced", "does not follow"}),
            log.Take(2));
  EXPECT_FALSE(session->MayApply());
  EXPECT_TRUE(session->may_refuse());
  // A refusing client is still told of the syncer's layouts; its frames
  // ask MayApply before they follow.
  BobSends(18);
  EXPECT_EQ(std::vector<std::string>{"layout 18"}, log.Take(1));

  room_->center()->set_whiteboard_editable(false);
  session->RecheckFollowing();
  EXPECT_EQ(std::vector<std::string>{"follows"}, log.TakeNow());

  ASSERT_EQ(0, session->Authorize("bob", false));
  EXPECT_EQ((std::vector<std::string>{"syncer ", "does not follow"}),
            log.Take(2));
  EXPECT_FALSE(session->IsAuthorised("bob"));
  EXPECT_FALSE(session->another_syncs());
}

// What the session refuses changes nothing: a layout of the own client
// while bob syncs is not sent, a grant to an account not in the room is
// not asked, and a layout that names anybody but the room's syncer (carl,
// the own account, or anybody while nobody syncs) is not told; bob's
// next layout still is, once.
TEST_F(LayoutSyncSessionRoomTest, LayoutsFromOthersThanTheSyncerAreRefused) {
  LayoutSyncSession* session = sync();
  SignalLog log(session);

  PushLayoutFrom("bob", 13);
  EXPECT_EQ(std::vector<std::string>{}, log.TakeNow());

  BobSyncs();
  EXPECT_EQ((std::vector<std::string>{"syncer bob", "follows"}), log.Take(2));
  BobSends(16);
  EXPECT_EQ(std::vector<std::string>{"layout 16"}, log.Take(1));
  ASSERT_TRUE(PumpUntil([] { return HeardByCarl() == 16; }));

  const size_t layouts = Sent(testserver::kSyncLayoutRequest);
  ConfSyncState own;
  *own.mutable_data() = Layout(9);
  EXPECT_EQ(LayoutSyncSession::kNotSyncer, session->Send(QConfSyncState(own)));
  EXPECT_EQ(layouts, Sent(testserver::kSyncLayoutRequest));

  const size_t grants = Sent(testserver::kSyncRightControlRequest);
  EXPECT_EQ(LayoutSyncSession::kNoEngine, session->Authorize("nobody", true));
  EXPECT_EQ(grants, Sent(testserver::kSyncRightControlRequest));
  EXPECT_EQ("bob", session->syncer());

  PushLayoutFrom("carl", 12);
  PushLayoutFrom("chair", 11);
  BobSends(17);
  // Only bob's layout is told: the two before it, handled first, were not.
  EXPECT_EQ(std::vector<std::string>{"layout 17"}, log.Take(1));
  EXPECT_EQ(std::vector<std::string>{}, log.TakeNow());
  // Carl heard bob's layouts only.
  EXPECT_EQ(17, HeardByCarl());
}

// The room names the own client as syncer in a change of its state (the
// keynote part granted with the syncer right): the frames are to send
// their layout when the synchronisation turns on with the own account,
// not for another syncer or a state that was on before; the part taken
// away again, nobody syncs.
TEST_F(LayoutSyncSessionRoomTest, BecomingTheSyncerWantsTheLayoutOnce) {
  LayoutSyncSession* session = sync();
  SignalLog log(session);
  struct Change {
    QConfSyncState previous;
    QConfSyncState current;
  };
  std::vector<Change> changes;
  struct Observer : ConfBusinessWrapper::Observer {
    void OnSyncStateChanged(const QConfSyncState& previous,
                            const QConfSyncState& current) override {
      changes->push_back({previous, current});
    }
    std::vector<Change>* changes = nullptr;
  } observer;
  observer.changes = &changes;
  ConfBusinessWrapper* wrapper = room_->center()->business_wrapper();
  ASSERT_EQ(0, wrapper->AddObserver(&observer));
  const uint32_t flags =
      room_->center()->GetEngine()->GetOwnAttendee().Get().flags();
  PushOwnKeynote(flags | kAttendeeKeynoteSpeaker | kAttendeeSync, true);
  EXPECT_EQ(std::vector<std::string>{"syncer chair"}, log.Take(1));
  EXPECT_TRUE(session->is_own_syncer());
  PushOwnKeynote(flags, false);
  EXPECT_EQ(std::vector<std::string>{"syncer "}, log.Take(1));
  EXPECT_FALSE(session->syncing());
  wrapper->RemoveObserver(&observer);
  ASSERT_EQ(2u, changes.size());
  EXPECT_TRUE(session->WantsLayout(changes[0].previous, changes[0].current));
  EXPECT_FALSE(session->WantsLayout(changes[1].previous, changes[1].current));

  ConfSyncState off, own, other;
  own.set_syncing(true);
  own.set_syncer("chair");
  other.set_syncing(true);
  other.set_syncer("bob");
  struct Case {
    const char* what;
    const ConfSyncState& previous;
    const ConfSyncState& current;
    bool wants;
  } const kCases[] = {
      {"turned on for the own account", off, own, true},
      {"turned on for another", off, other, false},
      {"on before", own, own, false},
      {"handed over from another", other, own, false},
      {"turned off", own, off, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.wants, session->WantsLayout(QConfSyncState(c.previous),
                                            QConfSyncState(c.current)));
  }

  // A grant wants the layout only when it gives the own account the right.
  struct Grant {
    const char* account;
    uint32_t flags;
    bool on;
    bool wants;
  } const kGrants[] = {
      {"chair", kAttendeeSync, true, true},
      {"bob", kAttendeeSync, true, false},
      {"chair", kAttendeeApplyingSync, true, false},
      {"chair", 0, false, false},
  };
  for (const Grant& g : kGrants) {
    SCOPED_TRACE(std::string(g.account) + " " + std::to_string(g.flags));
    EXPECT_EQ(g.wants,
              session->WantsLayoutAfterGrant(g.account, g.flags, g.on));
  }
}

}  // namespace
}  // namespace conf
