// The primary frame's conference flows on the offscreen platform: entry
// results, the room's run-state changes, administrators' mutes, removals
// and the leave-wait dialog, the end-of-meeting count-down, kicking out,
// and the hot keys' registration. The program's data center enters a room
// of the loopback servers; the room's events come from its triggers.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/simple_test_clock.h"
#include "base/single_thread_task_runner.h"
#include "gtest/gtest.h"
#include "meeting/common/error_text.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_leave_wait_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/tests/support/mainframe_test_env.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_view_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_viewing.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_window_set.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_live_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_record_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_select_record_user_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/access_server.h"
#include "tests/server/test_server.h"
#include "tests/server/wire.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

// Command numbers as the server's event log stores them. Received() compares them with each logged
// request, so a test can count how often the client sent one.
constexpr uint16_t kApplySpeech = 590;
constexpr uint16_t kLeaveRequest = 579;

// Delayed tasks that run when the test's clock has reached them.
class ClockTaskRunner : public base::SingleThreadTaskRunner {
 public:
  // The clock is borrowed, not owned. It is read when a task is posted and again when due tasks
  // are run, so it has to stay alive for as long as either can happen.
  explicit ClockTaskRunner(base::SimpleTestClock* clock) : clock_(clock) {}

  // Nothing runs here, not even a task without a delay: the due moment is fixed from the clock's
  // present reading and the task waits for RunDueTasks(). A delay of 299 seconds therefore passes
  // only when the test advances its clock.
  bool PostDelayedTask(const base::Location& /*from_here*/,
                       base::OnceClosure task,
                       base::TimeDelta delay) override {
    tasks_.push_back({clock_->Now() + delay, std::move(task)});
    return true;
  }
  // Tasks run only when the test calls RunDueTasks(), so a non-nestable task needs no treatment of
  // its own and shares the same list.
  bool PostNonNestableDelayedTask(const base::Location& from_here,
                                  base::OnceClosure task,
                                  base::TimeDelta delay) override {
    return PostDelayedTask(from_here, std::move(task), delay);
  }
  bool RunsTasksInCurrentSequence() const override { return true; }

  // Runs the tasks whose moment is not after the clock's reading; one due exactly now runs too.
  // They run in the order of posting, not of their due times.
  void RunDueTasks() {
    // Due tasks are moved out before the first one runs. A running task may post another, and that
    // would grow tasks_ and invalidate the iterator of the loop below. Such a new task waits for
    // the next call, even when it is due at once.
    std::vector<Task> due;
    for (auto it = tasks_.begin(); it != tasks_.end();) {
      if (it->when <= clock_->Now()) {
        due.push_back(std::move(*it));
        it = tasks_.erase(it);
      } else {
        ++it;
      }
    }
    for (Task& task : due)
      std::move(task.task).Run();
  }
  size_t pending() const { return tasks_.size(); }
  // The due time of the task posted first among those left, which need not be the earliest one.
  // The list must not be empty, so callers check pending() before.
  base::Time first_due() const { return tasks_.front().when; }

 private:
  // Private because the runner is reference-counted: it is made with MakeRefCounted and goes with
  // its last reference, never by a direct delete or as a local variable.
  ~ClockTaskRunner() override = default;

  struct Task {
    base::Time when;
    base::OnceClosure task;
  };
  base::SimpleTestClock* const clock_;
  std::vector<Task> tasks_;
};

// Entry results as they reach the observers after the frame.
class EntryResults : public ConfBusinessWrapper::Observer {
 public:
  void OnEnterConference(int32_t result) override {
    // The results are kept in order of arrival, so an empty list means that the entry is still
    // undecided. Start() and the tests pump events on that condition.
    results.push_back(result);
    // Sampled inside the notification, so a box that the frame opened straight from its own
    // handler would be caught here. A later result overwrites the value.
    box_while_notified = VisibleBox() != nullptr;
  }
  std::vector<int32_t> results;
  bool box_while_notified = false;
};

// Title and text must both match in full, so the expected strings are built with the same
// translation and arguments as the prompt itself.
bool PromptShows(const QString& title, const QString& text) {
  for (const ShownPrompt& prompt : ShownPrompts()) {
    if (prompt.title == title && prompt.text == text)
      return true;
  }
  return false;
}

// Finds the dialog only while it is visible. A closed dialog that still awaits its deletion gives
// null, which is how the scripts notice that the dialog has gone.
ConfLeaveWaitDialog* LeaveWaitDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = dynamic_cast<ConfLeaveWaitDialog*>(widget);
        dialog && dialog->isVisible())
      return dialog;
  }
  return nullptr;
}

// The shown widget of type T, top-level or not; null without one.
template <typename T>
T* ShownWidget() {
  // Searches all widgets because a dialog may have a parent, and returns the first match. The cast
  // goes by the C++ type, so T needs no Qt meta-object of its own.
  for (QWidget* widget : QApplication::allWidgets()) {
    if (auto* found = dynamic_cast<T*>(widget); found && found->isVisible())
      return found;
  }
  return nullptr;
}

// The label is looked up by its object name. Without it the text is empty, so a comparison fails
// instead of dereferencing null. The dialog itself must not be null.
QString LeaveWaitText(ConfLeaveWaitDialog* dialog) {
  auto* label = dialog->findChild<QLabel*>(QStringLiteral("message_label"));
  return label ? label->text() : QString();
}

// Counts hidden dialogs as well, unlike LeaveWaitDialog(). A second dialog that was created but
// not shown would raise the count above 1.
int LeaveWaitDialogCount() {
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
    count += dynamic_cast<ConfLeaveWaitDialog*>(widget) ? 1 : 0;
  return count;
}

// A test fills room_, calls Start(), drives the client through cc() or the room through server_,
// and ends with Finish(). Tests that need a fresh room for each case call Finish(), TearDown() and
// SetUp() at the end of a round, so the closing SetUp() leaves the fixture ready for the
// framework's own TearDown(). Entries added to room_ survive such a round.
class MainframeFlowsTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureUiThread();
    room_.password = "secret";
    room_.roles["chair"] = 2;
    // A short tick lets the leave-wait dialog's count-down run to its end within a test. The test
    // that needs the dialog to stay open sets a long one instead.
    ConfLeaveWaitDialog::SetTickIntervalForTesting(5);
    // The share's windows as the program arranges them.
    InstallScreenShareWindows();
  }
  // Also runs between the cases of a loop, so it must leave nothing that the next SetUp() does not
  // expect: the clock, the tick interval and the share windows are process-wide settings and are
  // put back here.
  void TearDown() override {
    CloseNotices();
    MessageBoxWidget::CloseAll();
    ConfMainframe::SetCountDownClockForTesting(nullptr, nullptr);
    // The client goes before the server it is connected to, the reverse of the order in Start().
    env_.reset();
    server_.reset();
    ConfLeaveWaitDialog::SetTickIntervalForTesting(0);
    InstallScreenShareWindows(false);
  }

  // The servers, the data center with its primary frame (and a frame of a
  // further screen), and the entry as `account`; true once the entry's
  // result arrived.
  bool Start(const std::string& account, bool wait_entered = true) {
    // The server is built from room_ as it stands now. Roles, end time and attribute settings
    // therefore have to be filled in before Start().
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    if (!server_->Start(testserver::ServerOptions(), &error)) {
      ADD_FAILURE() << error;
      return false;
    }
    env_ = std::make_unique<MainframeTestEnv>(room_.conference_id);
    StartupParameters* parameters = center()->parameters();
    parameters->conf_json = server_->access_address_list();
    parameters->room_token = room_.token;
    parameters->room_password = Md5Hex(room_.password);
    // The password above is passed as its MD5 digest, and this flag marks it so. The room's
    // description keeps the plain text.
    parameters->room_password_md5 = true;
    parameters->account = account;
    parameters->account_name = account + " name";
    // Screen 0 gives the primary frame, which is the one the tests talk to. The frame of screen 1
    // is there so that reactions of both frames, such as two dialogs for one event, would show up.
    frame_ = static_cast<ConfMainframe*>(center()->CreateMainframe(0));
    center()->CreateMainframe(1);
    entries_ = EntryResults();
    // Registered after both frames exist, so that the results reach this observer after them.
    // entries_ was emptied just before, because a restarted fixture uses the same object again.
    center()->business_wrapper()->AddObserver(&entries_);
    // Zero only means that the entry was started. Whether the room accepts it comes later as a
    // result to entries_.
    if (cc()->EnterConferenceRoom(room_.conference_id) != 0)
      return false;
    if (!PumpUntil([&] { return !entries_.results.empty(); }))
      return false;
    // Success alone is not enough for most tests, since they read the run state, which arrives
    // separately. Without wait_entered any result counts, a refusal included.
    return !wait_entered || (entries_.results[0] == 0 && PumpUntil([&] {
                               return center()->GetRunState().has_value();
                             }));
  }
  // The observer is a member of the fixture while the wrapper belongs to env_, so it is
  // unregistered while env_ still exists. Without an environment there is nothing to undo.
  void Finish() {
    if (env_)
      center()->business_wrapper()->RemoveObserver(&entries_);
  }

  ConfDataCenter* center() { return env_->center(); }
  ConfControlCenter* cc() { return env_->control(); }
  // The total since this server was started. A test that has already caused such a request takes
  // the count first and compares with it afterwards.
  size_t Received(const std::string& account, uint16_t command) {
    return server_->events().Count([&](const testserver::ServerEvent& e) {
      return e.type == testserver::ServerEvent::kReceived &&
             e.command == command && e.account == account;
    });
  }
  // Gives the server's own record of the account if it is in the room. An account that is not
  // listed still gets a base with its name, so a push can be aimed at somebody absent.
  conf::ConfAttendeeBase BaseOf(const std::string& account) {
    conf::ConfAttendeeBase base;
    if (const auto attendee = server_->FindAttendee(account))
      base = attendee->base();
    else
      base.set_account(account);
    return base;
  }
  // A participant the room lists without a client of its own.
  void AddListedAttendee(const std::string& account) {
    conf::ConfAttendee bob;
    bob.mutable_base()->set_account(account);
    bob.mutable_base()->set_conf_id(room_.conference_id);
    bob.set_name(account + " name");
    ASSERT_TRUE(server_->AddAttendee(bob));
    ASSERT_TRUE(
        PumpUntil([&] { return center()->FindAttendee(account).has_value(); }));
  }

  // The meeting ends (or, with `kick`, the administrator removes the
  // user) while `asking()` shows a dialog of `request`: the leave closes
  // the frame from inside that dialog's loop; the request returns, and
  // neither the frame nor the dialog is left.
  void EndTheMeetingWhileAsked(const std::function<QWidget*()>& asking,
                               const std::function<void()>& request,
                               bool kick = false) {
    // These pointers turn null when their widgets are destroyed, which a plain pointer such as
    // frame_ could not tell.
    QPointer<QWidget> primary = frame_;
    QPointer<QWidget> dialog;
    UiScript script;
    script
        .Then([&] { return asking() != nullptr; },
              [&] {
                dialog = asking();
                if (!kick) {
                  EXPECT_TRUE(server_->EndRoom());
                  return;
                }
                testserver::BodyWriter push;
                // The push names who acts, then who is affected, then the reason. Reason 0 is the
                // removal by the administrator.
                push.Record(BaseOf("chair")).Record(BaseOf("alice")).I32(0);
                EXPECT_TRUE(server_->Push(
                    "alice", testserver::kRoomOperationPush, push));
              })
        .Then([] { return LeaveWaitDialog() != nullptr; },
              [] {
                // The button ends the waiting at once, so the leave does not depend on the
                // count-down.
                LeaveWaitDialog()
                    ->findChild<QPushButton*>(QStringLiteral("save_btn"))
                    ->click();
              });
    request();
    // Checked without pumping events: both steps must already have run inside the request's own
    // loop by the time it returned.
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(script.timed_out());
    // A widget released with deleteLater() still exists until its deferred deletion is processed.
    // Without this the two pointers below could still be set.
    FlushDeferredDeletes();
    EXPECT_TRUE(primary.isNull());
    EXPECT_TRUE(dialog.isNull());
    Finish();
  }

  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  // Declared after server_, so it is also destroyed before it when the members go in reverse
  // order.
  std::unique_ptr<MainframeTestEnv> env_;
  // Borrowed from the data center and not reset when the frame closes. Tests in which the client
  // leaves watch it through a QPointer instead.
  ConfMainframe* frame_ = nullptr;
  EntryResults entries_;
};

// Eight codes show one box and close the frame. The other three keep it open: -2043 with the
// prompt about the locked meeting, -2040 silently, and -2004 when the client is switching rooms,
// although the same code closes the frame otherwise.
TEST_F(MainframeFlowsTest, EntryResultsEndTheConferenceOrWait) {
  const QString kLocked = QObject::tr(
      "The meeting has been locked, waiting for administrator approval.");
  struct Case {
    int32_t code;
    bool switching;
    bool box;
    bool locked_prompt;
  } kCases[] = {
      {-2044, false, true, false}, {-2038, false, true, false},
      {-2021, false, true, false}, {-2020, false, true, false},
      {-2019, false, true, false}, {-2013, false, true, false},
      {-2012, false, true, false}, {-2004, false, true, false},
      {-2043, false, false, true}, {-2040, false, false, false},
      {-2004, true, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.code << (c.switching ? " switching" : ""));
    room_.refuse = {{"alice", c.code}};
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
    env_ = std::make_unique<MainframeTestEnv>(room_.conference_id);
    // The flag has to be set between the environment's creation and the entry. Start() does both
    // in one call, so this test sets up its client by hand.
    center()->set_switching_room(c.switching);
    StartupParameters* parameters = center()->parameters();
    parameters->conf_json = server_->access_address_list();
    parameters->room_token = room_.token;
    parameters->room_password = Md5Hex(room_.password);
    parameters->room_password_md5 = true;
    parameters->account = "alice";
    QPointer<QWidget> primary = center()->CreateMainframe(0)->window();
    center()->CreateMainframe(1);
    entries_ = EntryResults();
    center()->business_wrapper()->AddObserver(&entries_);
    // A refused entry also starts with 0; the refusal is seen only in the result that follows.
    ASSERT_EQ(cc()->EnterConferenceRoom(room_.conference_id), 0);
    ASSERT_TRUE(PumpUntil([&] { return !entries_.results.empty(); }));
    ASSERT_EQ(entries_.results[0], c.code);
    // The box opens after the notification has returned.
    EXPECT_FALSE(entries_.box_while_notified);
    if (c.box) {
      QString text;
      int boxes = 0;
      UiScript script;
      script.Then([] { return VisibleBox() != nullptr; },
                  [&] {
                    // Both frames learn of the result, so all visible boxes are counted: one from
                    // each frame would give 2. The text is read before the click, because the
                    // click closes the box.
                    for (QWidget* w : QApplication::topLevelWidgets()) {
                      auto* box = qobject_cast<MessageBoxWidget*>(w);
                      boxes += box && box->isVisible() ? 1 : 0;
                    }
                    text = BoxText(VisibleBox());
                    ClickBox(MessageBoxWidget::kOk);
                  });
      ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
      EXPECT_EQ(boxes, 1);
      EXPECT_EQ(text, QObject::tr("Enter the meeting failed! %1(Error code %2)")
                          .arg(GetErrorText(c.code))
                          .arg(c.code));
      // Closed without a question.
      FlushDeferredDeletes();
      EXPECT_TRUE(primary.isNull());
    } else {
      // A box would open only after the notification, so events get a turn first. Otherwise its
      // absence would prove nothing.
      QCoreApplication::processEvents();
      FlushDeferredDeletes();
      EXPECT_EQ(VisibleBox(), nullptr);
      EXPECT_FALSE(primary.isNull());
      EXPECT_EQ(PromptShows(QObject::tr("Prompt"), kLocked), c.locked_prompt);
    }
    // The same order as at the end of a test: the observer first, then the client, then the
    // server. The next case starts with a new room that refuses with another code.
    center()->business_wrapper()->RemoveObserver(&entries_);
    CloseNotices();
    env_.reset();
    server_.reset();
  }
}

// Forbidding speech ends the application of a participant with role 0, and muting all mutes that
// participant's microphone. The chair's role 2 is exempt from both. Neither change may signal data
// operation.
TEST_F(MainframeFlowsTest, RunStateChangesReachSpeechMicrophoneAndShares) {
  struct Case {
    const char* name;
    uint32_t role;
    int32_t kind;  // room attribute switched on
    bool withdraws;
    bool mutes;
  } kCases[] = {
      {"speech forbidden, restricted", 0, 5, true, false},
      {"speech forbidden, chair", 2, 5, false, false},
      {"all mute, restricted", 0, 6, false, true},
      {"all mute, chair", 2, 6, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    room_.roles["alice"] = c.role;
    ASSERT_TRUE(Start("alice"));
    Voice* voice = center()->audio_wrapper()->voice();
    // The microphone starts unmuted, so a muted state afterwards can only come from the room's
    // change.
    ASSERT_EQ(voice->SetMicrophoneMute(false), 0);
    if (c.role == 0) {
      ASSERT_EQ(cc()->ApplySpeak(true), 0);
      // The applying flag must have reached the client before speech is forbidden, or the later
      // check for its absence would pass without any withdrawal.
      ASSERT_TRUE(PumpUntil([&] {
        const auto own = center()->FindAttendee("alice");
        return own && (own->Get().flags() & kAttendeeApplyingSpeak) != 0;
      }));
    }
    // Taken after the application itself, so that only a withdrawal sent by the client adds to it.
    const size_t applications = Received("alice", kApplySpeech);
    QSignalSpy data_operation(cc(), &ConfControlCenter::sig_DataOpChanged);
    ASSERT_TRUE(server_->SetRoomAttribute(c.kind, 1));
    ASSERT_TRUE(PumpUntil([&] {
      const auto run_state = center()->GetRunState();
      // The attribute's number is the position of its bit in the run state: 5 is tested as 32 and
      // 6 as 64.
      return run_state && run_state->HasMode(1u << c.kind);
    }));
    if (c.withdraws) {
      // The application ends: the room withdraws an unprivileged one itself
      // when it forbids speech, and the client withdraws it at most once
      // more when the notice finds it still applying.
      EXPECT_TRUE(PumpUntil([&] {
        const auto own = center()->FindAttendee("alice");
        return own && (own->Get().flags() & kAttendeeApplyingSpeak) == 0;
      }));
      EXPECT_LE(Received("alice", kApplySpeech), applications + 1);
    }
    EXPECT_EQ(voice->IsMicrophoneMuted(), c.mutes);
    EXPECT_EQ(data_operation.count(), 0);
    // Speech mode and synchronisation re-evaluate data operation.
    ASSERT_TRUE(server_->SetRoomAttribute(1, 1));
    // Exactly one signal is expected. Because the count was 0 just before, it belongs to this
    // attribute and not to the one set earlier.
    EXPECT_TRUE(PumpUntil([&] { return data_operation.count() == 1; }));
    Finish();
    TearDown();
    SetUp();
  }
}

// Another participant's share goes to the viewer, never to the notice that
// screen sharing is missing: the run state's changes announce nothing of
// their own (the room's share notices reach the viewer), and a share that
// already runs when the client enters has no notice of its own, so the
// entry hands it to the viewer, which tells that it can be opened.
TEST_F(MainframeFlowsTest, AnotherParticipantsShareGoesToTheViewer) {
  ASSERT_TRUE(Start("alice"));
  const QString unavailable =
      QObject::tr("%1 is not available in this version.").arg("Screen sharing");
  // Builds a run state with just the sharing flag and the sharer, so the steps below can hand the
  // frame a state before and a state after.
  auto state = [](bool sharing, const std::string& sharer) {
    ConfRunState record;
    record.set_value1(1001);
    record.set_mode_flags(sharing ? uint32_t{kRunStateScreenSharing} : 0u);
    record.set_screen_share_oper(sharer);
    return QConfRunState(record);
  };
  struct Step {
    const char* name;
    bool was_sharing;
    std::string was_sharer;
    bool sharing;
    std::string sharer;
  } kSteps[] = {
      {"bob starts", false, "", true, "bob"},
      {"carol takes over", true, "bob", true, "carol"},
      {"the share ends", true, "carol", false, ""},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    CloseNotices();
    // Called directly and without a change in the room, so no share notice arrives along with it
    // and only the frame's own reaction is seen.
    frame_->OnRunStateChanged(state(step.was_sharing, step.was_sharer),
                              state(step.sharing, step.sharer));
    EXPECT_EQ(PromptCount(unavailable), 0u);
  }
  // The three changes have not brought a viewer into being either.
  EXPECT_EQ(ConfScreenShareViewWidget::GetInstance(false), nullptr);

  // With automatic viewing off, the viewer learns of the share but stays hidden and tells the
  // user, which is what the checks below look for.
  center()->settings()->screen_share.auto_view_others_share = false;
  AddListedAttendee("bob");
  ASSERT_TRUE(server_->StartScreenShare("bob").has_value());
  // Any change of the room's attributes sends its run state along.
  ASSERT_TRUE(server_->SetRoomAttribute(1, 1));
  ASSERT_TRUE(PumpUntil([&] {
    const auto run_state = center()->GetRunState();
    return run_state && run_state->IsScreenSharing() &&
           run_state->Get().screen_share_oper() == "bob";
  }));
  CloseNotices();
  // The share began after Start() had entered, so the entry's handler is called once more to meet
  // a share that is already running. The notices were closed just before, so the single prompt
  // counted below comes from this call.
  frame_->OnConferenceEntered(false);
  ConfScreenShareViewWidget* view =
      ConfScreenShareViewWidget::GetInstance(false);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->sharers().count("bob"), 1u);
  EXPECT_FALSE(view->isVisible());
  EXPECT_EQ(PromptCount(QObject::tr(
                "At present, the conference room is sharing the screen. Click "
                "the 'screen sharing' button to view it.")),
            1u);
  EXPECT_EQ(PromptCount(unavailable), 0u);

  // Opened, the viewer takes the main window's place; closed by the
  // window manager, it hands the place back while the share goes on.
  frame_->show();
  // The frame was shown first, since its being hidden now is only meaningful if it was visible
  // before.
  OpenOthersScreenShare("bob");
  EXPECT_TRUE(view->isVisible());
  EXPECT_FALSE(frame_->isVisible());
  // Closing hides the viewer without destroying it. It keeps its list of sharers, which is why it
  // can be opened again below.
  view->close();
  EXPECT_FALSE(view->isVisible());
  EXPECT_TRUE(frame_->isVisible()) << "the main window shows again";
  EXPECT_EQ(view->sharers().count("bob"), 1u);
  // Opened again, it takes the place again.
  OpenOthersScreenShare("bob");
  EXPECT_TRUE(view->isVisible());
  EXPECT_FALSE(frame_->isVisible());
  // The viewer is reached through a static accessor, so the test ends it itself. The pointer must
  // not be used after this.
  delete view;
  Finish();
}

TEST_F(MainframeFlowsTest, AnAdministratorsMuteIsAppliedAndTold) {
  struct Case {
    bool microphone;
    bool mute;
    const char* toast;
  } kCases[] = {
      {true, true, "The administrator mutes your microphone."},
      {true, false, "The administrator turned on your microphone."},
      {false, true, "The administrator mutes your speakers."},
      {false, false, "The administrator turned on your speakers."},
  };
  ASSERT_TRUE(Start("alice"));
  AddListedAttendee("bob");
  Voice* voice = center()->audio_wrapper()->voice();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.toast);
    // The device is first put into the opposite state, so the push has something to change. For
    // the case that turns the microphone on, it is muted here and must be unmuted afterwards.
    ASSERT_EQ(c.microphone ? voice->SetMicrophoneMute(!c.mute)
                           : voice->SetSpeakerMute(!c.mute),
              0);
    // Removes the toasts of the previous case, so that the wait below can only be met by a new
    // one.
    CloseNotices();
    testserver::BodyWriter push;
    // The order of the fields is the acting user, the affected user, microphone or speakers, and
    // mute or unmute.
    push.Record(BaseOf("chair"))
        .Record(BaseOf("alice"))
        .Bool(c.microphone)
        .Bool(c.mute);
    ASSERT_TRUE(server_->Push("alice", testserver::kMutePush, push));
    ASSERT_TRUE(PumpUntil([&] { return ToastShows(QObject::tr(c.toast)); }));
    EXPECT_EQ(
        c.microphone ? voice->IsMicrophoneMuted() : voice->IsSpeakerMuted(),
        c.mute);
    for (const ShownToast& toast : ShownToasts())
      EXPECT_EQ(toast.duration_ms, 3000);
    // Another account's mute changes nothing here.
    testserver::BodyWriter other;
    other.Record(BaseOf("chair"))
        .Record(BaseOf("bob"))
        .Bool(c.microphone)
        .Bool(!c.mute);
    ASSERT_TRUE(server_->Push("alice", testserver::kMutePush, other));
    // An ignored push gives no sign to wait for. Another push is sent after it and events get a
    // turn before the state is read.
    ASSERT_TRUE(server_->PushAccessServerState());
    QTest::qWait(0);
    EXPECT_EQ(
        c.microphone ? voice->IsMicrophoneMuted() : voice->IsSpeakerMuted(),
        c.mute);
  }
  Finish();
}

// The removal's text, the dialog's count-down and the exit at its end.
TEST_F(MainframeFlowsTest, RemovalsLeaveThroughTheLeaveWaitDialog) {
  struct Case {
    int32_t reason;
    bool own;
    const char* text;  // null: no dialog
  } kCases[] = {
      {0, true,
       "You have been invited out of the meeting by the administrator."},
      {0, false, nullptr},
      {1, true, nullptr},  // filled below
      {2, true, "The current meeting has ended."},
      {3, true,
       "You have been invited out of the meeting by the administrator."},
      {4, true,
       "Only default participants are allowed to enter the current "
       "conference room."},
      {5, true, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.reason << (c.own ? "" : " other"));
    ASSERT_TRUE(Start("alice"));
    QString expected = c.text ? QObject::tr(c.text) : QString();
    // This text contains the error text looked up at run time, so the table cannot hold it. For a
    // mute or removal of this kind the table's null is replaced before it is taken to mean that no
    // dialog comes.
    if (c.reason == 1) {
      expected = QObject::tr("About to quit the meeting! %1(Error code %2)")
                     .arg(GetErrorText(-10724))
                     .arg(-10724);
    }
    // Created before the push, because the exit can follow while events are pumped below.
    QSignalSpy exited(cc(), &ConfControlCenter::sig_ExitConference);
    testserver::BodyWriter push;
    push.Record(BaseOf("chair"))
        .Record(BaseOf(c.own ? "alice" : "bob"))
        .I32(c.reason);
    ASSERT_TRUE(server_->Push("alice", testserver::kRoomOperationPush, push));
    // Nothing is expected for another account or for reason 5. The case waits a little for a
    // dialog that should not come, then rebuilds the fixture just as the end of the loop does.
    if (expected.isEmpty()) {
      ASSERT_TRUE(server_->PushAccessServerState());
      QTest::qWait(50);
      EXPECT_EQ(LeaveWaitDialog(), nullptr);
      Finish();
      TearDown();
      SetUp();
      continue;
    }
    QString shown, bar_text;
    std::vector<int> counted;
    int dialogs = 0;
    UiScript script;
    script
        .Then([] { return LeaveWaitDialog() != nullptr; },
              [&] {
                ConfLeaveWaitDialog* dialog = LeaveWaitDialog();
                shown = LeaveWaitText(dialog);
                auto* bar = dialog->findChild<QProgressBar*>("leave_wait_bar");
                bar_text = bar->text();
                // Connected when the bar already stands at 10. The bar signals only real changes,
                // so the first tick, which sets 10 again, is not recorded and the list begins with
                // 9.
                QObject::connect(bar, &QProgressBar::valueChanged,
                                 [&](int value) { counted.push_back(value); });
                dialogs = LeaveWaitDialogCount();
              })
        .Then([] { return LeaveWaitDialog() == nullptr; }, [] {});
    ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(bar_text, QObject::tr("%1 second").arg(10));
    EXPECT_EQ(dialogs, 1);
    // The first tick shows 10 again, then 9 down to 0; the next leaves.
    EXPECT_EQ(counted, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(exited.count(), 1);
    // A removal by the administrator has taken the engine out of the room
    // already; otherwise the server sees the exit.
    if (c.reason != 0) {
      EXPECT_TRUE(
          PumpUntil([&] { return Received("alice", kLeaveRequest) == 1; }));
    }
    EXPECT_NE(center()->GetEngine()->GetBusinessState(), kEntryEntered);
    Finish();
    TearDown();
    SetUp();
  }
}

TEST_F(MainframeFlowsTest, TwoReasonsOpenOneDialogAndEscapeLeavesAtOnce) {
  // The count-down must not end the dialog before both reasons have arrived, so the tick is made
  // very long. TearDown() sets it back.
  ConfLeaveWaitDialog::SetTickIntervalForTesting(60000);
  ASSERT_TRUE(Start("alice"));
  QSignalSpy exited(cc(), &ConfControlCenter::sig_ExitConference);
  int dialogs = 0;
  UiScript script;
  script
      .Then([] { return LeaveWaitDialog() != nullptr; },
            [&] {
              // The end of the room follows the removal while the dialog is
              // open.
              server_->EndRoom();
            })
      // The room's end arrives (the connection closes after it) while
      // the dialog is open.
      .Then(
          [&] {
            // Reason 3 leaves the engine in the room while the dialog waits, so this state changes
            // only when the room's end arrives. With reason 0 the condition would hold too early,
            // and the second reason might not have been seen.
            return center()->GetEngine()->GetBusinessState() != kEntryEntered;
          },
          [&] {
            dialogs = LeaveWaitDialogCount();
            // Escape skips the rest of the waiting. The exit must still be signalled exactly once,
            // although there were two reasons to leave.
            QTest::keyClick(LeaveWaitDialog(), Qt::Key_Escape);
          })
      .Then([] { return LeaveWaitDialog() == nullptr; }, [] {});
  testserver::BodyWriter push;
  push.Record(BaseOf("chair")).Record(BaseOf("alice")).I32(3);
  ASSERT_TRUE(server_->Push("alice", testserver::kRoomOperationPush, push));
  ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(exited.count(), 1);
  Finish();
}

// The end of the room has a text of its own, different from that of a removal with reason 2. It is
// read before the click, which closes the dialog.
TEST_F(MainframeFlowsTest, TheRoomsDeletionLeaves) {
  ASSERT_TRUE(Start("alice"));
  QString shown;
  UiScript script;
  script.Then([] { return LeaveWaitDialog() != nullptr; },
              [&] {
                shown = LeaveWaitText(LeaveWaitDialog());
                LeaveWaitDialog()
                    ->findChild<QPushButton*>(QStringLiteral("save_btn"))
                    ->click();
              });
  QPointer<QWidget> primary = frame_;
  ASSERT_TRUE(server_->EndRoom());
  ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
  EXPECT_EQ(shown, QObject::tr("The current meeting has been deleted."));
  // The exit closes the frame without a question.
  FlushDeferredDeletes();
  EXPECT_TRUE(primary.isNull());
  Finish();
}

// The meeting ends while the record request's setting dialog asks.
TEST_F(MainframeFlowsTest, TheMeetingEndsWhileTheRecordSettingAsks) {
  room_.roles["alice"] = 2;
  ASSERT_TRUE(Start("alice"));
  // With this setting the request opens its dialog first and does not return until the dialog has
  // closed.
  center()->settings()->record.show_setting = true;
  EndTheMeetingWhileAsked([] { return ShownWidget<ConfRecordSettingDialog>(); },
                          [&] { cc()->ConfRecord(true); });
}

// The meeting ends while the mixed recording's choice of participants
// asks.
TEST_F(MainframeFlowsTest, TheMeetingEndsWhileTheParticipantChoiceAsks) {
  room_.roles["alice"] = 2;
  ASSERT_TRUE(Start("alice"));
  ConfSettingData* settings = center()->settings();
  // The setting dialog is skipped, so the choice of participants is the first thing to ask. It
  // takes both the mixed type and the chosen-participants mode below to get there.
  settings->record.show_setting = false;
  settings->record.record_type = 4;          // mixed
  settings->video_source.mix.user_mode = 2;  // chosen participants
  EndTheMeetingWhileAsked(
      [] { return ShownWidget<ConfSelectRecordUserDialog>(); },
      [&] { cc()->ConfRecord(true); });
}

// The meeting ends, or the administrator removes the user, while the live
// request's setting dialog asks.
TEST_F(MainframeFlowsTest, TheMeetingEndsWhileTheLiveSettingAsks) {
  // Each round closes the frame, so the fixture is rebuilt before the next one.
  for (bool kick : {false, true}) {
    SCOPED_TRACE(kick ? "removed" : "ended");
    room_.roles["alice"] = 2;
    ASSERT_TRUE(Start("alice"));
    center()->settings()->live.show_setting = true;
    EndTheMeetingWhileAsked([] { return ShownWidget<ConfLiveSettingDialog>(); },
                            [&] { cc()->ConfLive(true); }, kick);
    TearDown();
    SetUp();
  }
}

TEST_F(MainframeFlowsTest, TheEndOfTheMeetingIsCountedDown) {
  base::SimpleTestClock clock;
  clock.SetNow(base::Time::FromInternalValue(13'410'000'000'000'000));
  auto runner = base::MakeRefCounted<ClockTaskRunner>(&clock);
  // Installed before Start(), so that the frame never measures the remaining time with the real
  // clock.
  ConfMainframe::SetCountDownClockForTesting(&clock, runner);
  room_.attribute_setting = R"({"ExpiredNotifyTime":5})";
  // Time values count microseconds, so the meeting ends 299 seconds after the clock's present
  // reading. The warning splits that into 4 minutes and 59 seconds: 4 times 60 plus 59.
  room_.end_time =
      static_cast<uint64_t>(clock.Now().ToInternalValue()) + 299'000'000;
  ASSERT_TRUE(Start("alice"));
  QSignalSpy count_down(cc(), &ConfControlCenter::sig_EndConferenceCountDown);
  cc()->EnterConference(true);
  ASSERT_GE(count_down.count(), 1);
  EXPECT_EQ(count_down[0][0].toInt(), 299);
  EXPECT_TRUE(PromptShows(
      QObject::tr("Warning"),
      QObject::tr("The current meeting will end in %1 minutes %2 seconds!")
          .arg(4)
          .arg(59)));
  // first_due() needs at least one task. The end is scheduled for the full 299 seconds.
  ASSERT_GE(runner->pending(), 1u);
  EXPECT_EQ(runner->first_due(),
            clock.Now() + base::TimeDelta::FromSeconds(299));
  QString shown;
  UiScript script;
  script.Then([] { return LeaveWaitDialog() != nullptr; },
              [&] {
                shown = LeaveWaitText(LeaveWaitDialog());
                LeaveWaitDialog()->LeaveNow();
              });
  // One second short of the end, the task stays in the runner and no dialog may appear. The
  // further second reaches the due time exactly, which is enough for RunDueTasks().
  clock.Advance(base::TimeDelta::FromSeconds(298));
  runner->RunDueTasks();
  QCoreApplication::processEvents();
  EXPECT_EQ(LeaveWaitDialog(), nullptr);
  clock.Advance(base::TimeDelta::FromSeconds(1));
  runner->RunDueTasks();
  ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
  EXPECT_EQ(shown, QObject::tr("The current meeting has ended."));
  // No seconds left: nothing shown, nothing scheduled.
  const size_t pending = runner->pending();
  CloseNotices();
  QMetaObject::invokeMethod(frame_, "slot_EndConferenceCountDown",
                            Q_ARG(int, 0));
  EXPECT_EQ(runner->pending(), pending);
  EXPECT_TRUE(ShownPrompts().empty());
  Finish();
}

// The answer No comes first, because the participant must still be in the room for the answer Yes
// to remove.
TEST_F(MainframeFlowsTest, KickingOutAnotherParticipantAsksFirst) {
  room_.roles["alice"] = 2;
  ASSERT_TRUE(Start("alice"));
  AddListedAttendee("bob");
  struct Step {
    int answer;
    bool removed;
  } kSteps[] = {{MessageBoxWidget::kNo, false}, {MessageBoxWidget::kYes, true}};
  for (const Step& step : kSteps) {
    QString question;
    UiScript script;
    // Set up before the call, since the question has to be answered while the request waits for
    // it.
    script.AnswerBox(&question, step.answer);
    cc()->KickoutAccount("bob");
    ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
    EXPECT_EQ(question,
              QObject::tr("Are you sure you want to kick (%1) out of the "
                          "conference?")
                  .arg(QStringLiteral("\u2068bob name\u2069")));
    if (!step.removed) {
      // A refusal sends nothing to wait for, so another push and a short pause give a mistaken
      // removal the time to show.
      ASSERT_TRUE(server_->PushAccessServerState());
      QTest::qWait(50);
      EXPECT_TRUE(server_->FindAttendee("bob").has_value());
      continue;
    }
    // The server's list changes first; the prompt follows only when the client has learned of the
    // removal, so each gets its own wait.
    EXPECT_TRUE(PumpUntil([&] { return !server_->FindAttendee("bob"); }));
    EXPECT_TRUE(PumpUntil([&] {
      return PromptShows(QObject::tr("Prompt"),
                         QObject::tr("%1 has been successfully invited out of "
                                     "the conference room by you!")
                             .arg(QStringLiteral("\u2068bob name\u2069")));
    }));
  }
  Finish();
}

TEST_F(MainframeFlowsTest, HotKeysRegisterOnEntryAsTheirTypesAsk) {
  ASSERT_TRUE(Start("alice"));
  ConfSettingData* settings = center()->settings();
  // A reference into the live settings, so changes made here count at registration and the state
  // that SetHotKey() stores can be read back through it.
  HotKeySet& set = settings->hot_keys.mutable_current_set();
  // Types 0 and 1 share a key; type 3 is a global key, which the offscreen
  // platform cannot grab; type 8 is not offered.
  set[1].key = set[0].key;
  set[3].state = HOTKEY_STATE_GLOBAL;
  set[8].unavailable = true;
  ConfHotKeyRegistry& registry = center()->hot_keys();
  cc()->EnterConference(false);
  // Of two types with the same key the lower one gets it: type 0 is registered and type 1 is
  // refused.
  EXPECT_NE(registry.GetShortcut(0), nullptr);
  EXPECT_EQ(registry.GetShortcut(1), nullptr);
  EXPECT_EQ(registry.GetHotKey(3), nullptr);
  EXPECT_EQ(registry.GetShortcut(8), nullptr);
  // A type that was left alone is registered as usual. It also serves below to show that closing
  // removes what was there.
  EXPECT_NE(registry.GetShortcut(13), nullptr);
  EXPECT_EQ(registry.GetShortcut(0)->property(kHotKeyTypeProperty).toInt(), 0);
  // Both refusals are told with the action and the key.
  EXPECT_TRUE(
      PromptShows(QObject::tr("Warning"),
                  QObject::tr("The hot key %1 for %2 could not be registered.")
                      .arg(set[1].key.toString(QKeySequence::NativeText),
                           "Apply/Cancel keynote")));
  EXPECT_TRUE(
      PromptShows(QObject::tr("Warning"),
                  QObject::tr("The hot key %1 for %2 could not be registered.")
                      .arg(set[3].key.toString(QKeySequence::NativeText),
                           "Share/Cancel video")));
  // Switching the lower type off gives its key to the higher one.
  cc()->SetHotKey(HOTKEY_APPLY_SPEAK, HOTKEY_STATE_NOT_USED, set[0].key);
  EXPECT_EQ(registry.GetShortcut(0), nullptr);
  ASSERT_NE(registry.GetShortcut(1), nullptr);
  EXPECT_EQ(set[0].state, HOTKEY_STATE_NOT_USED);
  // A shortcut runs its action through the control center.
  QSignalSpy full_screen(cc(),
                         QOverload<>::of(&ConfControlCenter::sig_FullScreen));
  // The shortcut's signal is emitted directly, so the test depends neither on the focus nor on
  // which key the action has.
  emit registry.GetShortcut(HOTKEY_SWITCH_FULLSCREEN)->activated();
  EXPECT_EQ(full_screen.count(), 1);
  // Closing unregisters; a listener registers nothing on opening.
  cc()->OpenHotKey(false);
  EXPECT_EQ(registry.GetShortcut(13), nullptr);
  Finish();
}

// A started sign-in asks once at a time; "Sign in" sends the own sign-in.
TEST_F(MainframeFlowsTest, TheSignInNoticeShowsOnceAndSignsIn) {
  ASSERT_TRUE(Start("alice"));
  const QString text = QObject::tr("The current meeting is being signed in.");
  // Other boxes may be open, so only visible ones with exactly this text count. The list is built
  // anew on each call and its pointers are good only until the box closes.
  const auto notices = [&] {
    std::vector<MessageBoxWidget*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<MessageBoxWidget*>(widget);
      auto* label = box ? box->findChild<QLabel*>("text_label") : nullptr;
      if (box && box->isVisible() && label && label->text() == text)
        boxes.push_back(box);
    }
    return boxes;
  };
  constexpr uint16_t kSignInRequest = 667;
  // The second round shows that an answered notice does not prevent the next one.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // A second start while the notice shows adds none.
    frame_->OnSigninStateChanged("bob", true, base::Time::Now());
    frame_->OnSigninStateChanged("bob", true, base::Time::Now());
    ASSERT_TRUE(PumpUntil([&] { return notices().size() == 1u; }));
    QPushButton* sign_in = nullptr;
    // The button is recognised by its translated label, since the box offers others as well.
    for (QPushButton* button : notices()[0]->findChildren<QPushButton*>()) {
      if (button->text() == QObject::tr("Sign in"))
        sign_in = button;
    }
    ASSERT_TRUE(sign_in);
    // A stop shows nothing.
    frame_->OnSigninStateChanged("bob", false, base::Time::Now());
    EXPECT_EQ(1u, notices().size());
    // Both rounds use the same server, so the request is counted against what was sent before the
    // click.
    const size_t sent = Received("alice", kSignInRequest);
    sign_in->click();
    EXPECT_TRUE(PumpUntil(
        [&] { return Received("alice", kSignInRequest) == sent + 1; }));
    EXPECT_TRUE(PumpUntil([&] { return notices().empty(); }));
    // Closes whatever boxes are left, so the next round starts without any.
    MessageBoxWidget::CloseAll();
  }
  Finish();
}

}  // namespace
}  // namespace conf
