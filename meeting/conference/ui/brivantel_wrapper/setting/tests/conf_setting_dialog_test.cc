// The "System setting" dialog and its pages over the data center as the
// program runs it: the real engine with its voice and video modules in a
// room of the loopback servers. The pages are worked through real key and
// mouse events; each change is read back from the engine, from the user's
// settings file (with a fresh settings object) and from the control
// center's signals.
#include <QtTest/qtestspontaneevent.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/json_reader.h"
#include "base/json_writer.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_audio_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_video_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_main_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_page_frame.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_whiteboard_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_file_menu.h"
#include "widgets/clicked_slider.h"
#include "widgets/custom_key_sequence_edit.h"
#include "widgets/tests/support/file_dialog_choice.h"

namespace conf {
namespace {

// Start-up option fields the cases switch on.
constexpr int32_t kNoWhiteboard = 1;
constexpr int32_t kNoScreenShare = 2;
constexpr int32_t kNoFileShare = 3;
constexpr int32_t kNoMediaPlayer = 4;

// The dialog's entries in row order, so a comparison with an expected list checks the order along
// with the texts.
std::vector<std::string> ListTexts(ConfSettingDialog* dialog) {
  std::vector<std::string> texts;
  auto* list = dialog->findChild<QListWidget*>("item_list");
  // The null test sits in the loop condition, so a dialog without the list gives an empty vector
  // and a failed comparison in the caller, not a crash.
  for (int row = 0; list && row < list->count(); ++row)
    texts.push_back(list->item(row)->text().toStdString());
  return texts;
}

// The page on top of the stack, found through the layout's object name. It is null when the dialog
// has no such layout or the layout holds no page, which ShownPageId has to allow for.
QWidget* CurrentPage(ConfSettingDialog* dialog) {
  auto* stack = dialog->findChild<QStackedLayout*>("stackedLayout");
  return stack ? stack->currentWidget() : nullptr;
}

// The page id whose page is shown.
int ShownPageId(ConfSettingDialog* dialog) {
  // GetPage gives null for a page the room does not offer, so the null test comes before the
  // comparison. Without it a missing current page would equal the first page that is not offered:
  // with both null, id 3 would be reported as shown in a room without the whiteboard.
  for (int id = 0; id < ConfSettingDialog::kPageCount; ++id) {
    if (dialog->GetPage(id) && dialog->GetPage(id) == CurrentPage(dialog))
      return id;
  }
  // Page ids start at 0, so -1 equals no expected id and a check against it fails.
  return -1;
}

// Works on the row's rectangle in viewport coordinates. An item view takes its mouse events
// through the viewport, so the click is sent there and not to the list widget itself. The dialog
// must have the list, as it is used here without a null test.
void ClickListRow(ConfSettingDialog* dialog, int row) {
  auto* list = dialog->findChild<QListWidget*>("item_list");
  const QRect rect = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    rect.center());
}

// The shown, modal setting dialogs.
std::vector<ConfSettingDialog*> OpenDialogs() {
  // Visibility decides, so a dialog that Escape has closed but whose deferred deletion is still
  // pending is not returned. The result is a snapshot of plain pointers: it owns nothing and is
  // stale once a dialog is deleted.
  std::vector<ConfSettingDialog*> dialogs;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<ConfSettingDialog*>(widget);
        dialog && dialog->isVisible()) {
      dialogs.push_back(dialog);
    }
  }
  return dialogs;
}

// Chooses the combo's item of `value` as a user does: opens its list,
// walks to the item with the arrow keys and takes it with Return.
void ChooseByKeys(QComboBox* combo, int value) {
  // The value is looked up in the item's user data, not its text, and findData gives -1 when no
  // item has it. The assertions in this helper leave the helper alone; the calling test runs on,
  // so callers check the outcome too.
  const int target = combo->findData(value, Qt::UserRole);
  ASSERT_GE(target, 0) << combo->objectName().toStdString() << " " << value;
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  // The keys below go to the popup's view, so it has to be on screen first; the event loop is run
  // until it is.
  ASSERT_TRUE(PumpUntil([&] { return view->isVisible(); }));
  // One key press moves one row, so a walk needs at most count() - 1 presses and one more round to
  // notice the target. From row 0 to row 3 of four items that is three times Down, and the fourth
  // round breaks. The bound ends the loop if the keys do not move the selection.
  for (int steps = 0; steps <= combo->count(); ++steps) {
    const int row = view->currentIndex().row();
    if (row == target)
      break;
    QTest::keyClick(view, row < target ? Qt::Key_Down : Qt::Key_Up);
  }
  // The loop may also have ended through its bound, so the row is checked before Return takes
  // whatever is current.
  ASSERT_EQ(view->currentIndex().row(), target);
  QTest::keyClick(view, Qt::Key_Return);
}

// Compares the whole text, so callers give it exactly as the page shows it, and returns null when
// no box has it. For boxes that are known by object name the cases use findChild instead.
QCheckBox* BoxByText(QWidget* page, const QString& text) {
  for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
    if (box->text() == text)
      return box;
  }
  return nullptr;
}

// Moves a slider with its arrow keys until it shows `value`.
void SlideByKeys(QSlider* slider, int value) {
  slider->setFocus();
  // A slider from 0 to 30 gets up to 31 rounds: 30 key presses from one end to the other and one
  // round that sees the value. The bound also stops a slider that steps over the value and would
  // swing around it.
  for (int steps = 0; steps <= slider->maximum() - slider->minimum(); ++steps) {
    if (slider->value() == value)
      return;
    QTest::keyClick(slider,
                    slider->value() < value ? Qt::Key_Right : Qt::Key_Left);
  }
}

// A left click at the place of `value` on a slider that jumps to clicks.
void ClickSliderAt(QSlider* slider, int value) {
  // The slider's range must not be zero, since the position is divided by it.
  const int range = slider->maximum() - slider->minimum();
  // The place is rounded up. For 70 on a slider from 0 to 100 that is 201 pixels wide, 70 * 201 /
  // 100 is 140.7, so x is 141. Turned back with a division that rounds down, 141 * 100 / 201 gives
  // 70 again, while pixel 140 would give 69.
  const int x =
      ((value - slider->minimum()) * slider->width() + range - 1) / range;
  QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier,
                    QPoint(x, slider->height() / 2));
}

// The fixture for the dialog cases on top of the room fixture. A case first calls EnterRoom,
// unless it wants to be outside a room, then Open or another opener, works on the page and
// compares the engine with what Reread finds in the file. The maker installed in SetUp has to be
// there before the control center is asked for a dialog.
class SettingDialogTest : public AvRoomTest {
 public:
  void SetUp() override {
    AvRoomTest::SetUp();
    // When the base set-up was skipped or failed, the objects the maker builds on may be missing.
    // The test body does not run then, but gtest still calls TearDown.
    if (IsSkipped() || HasFatalFailure())
      return;
    InstallSettingDialogMaker();
  }

  void TearDown() override {
    // Cases may leave dialogs open, as the one that opens a second and a third does. They go
    // first, while the data center and the engine they show are still there.
    for (ConfSettingDialog* dialog : OpenDialogs())
      delete dialog;
    CloseNotices();
    // Takes back the installation made in SetUp, before the base fixture is torn down.
    InstallSettingDialogMaker(false);
    AvRoomTest::TearDown();
  }

  // Serves the room again with these start-up switches and the chair's
  // role, then enters as chair.
  void EnterRoom(const std::vector<int32_t>& switches, uint32_t role = 2) {
    // The running server is stopped before the room is changed. The new one is built from room_,
    // so the switches and the role have to be in place before it is made; set later, they would
    // not be in the room it was given.
    server_->Stop();
    room_.startup_switches = switches;
    room_.roles["chair"] = role;
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    // This assertion returns from EnterRoom and not from the test, and so does a failure inside
    // Enter. That is why callers follow the call with ASSERT_FALSE(HasFatalFailure()).
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
    Enter("chair");
  }

  // The dialog this opening made.
  ConfSettingDialog* Open(int page) {
    // The control center hands back no pointer, so the new dialog is found as the one that is open
    // now and was not before. Dialogs already open are thereby left out, which lets a case open
    // several in a row.
    const std::vector<ConfSettingDialog*> before = OpenDialogs();
    last_opened_ = nullptr;
    // The call has to come back while the dialog is still shown, or the loop below finds nothing
    // and null is returned.
    control()->ShowSettingDialog(page);
    for (ConfSettingDialog* dialog : OpenDialogs()) {
      if (std::find(before.begin(), before.end(), dialog) == before.end())
        last_opened_ = dialog;
    }
    return last_opened_;
  }

  // Lets a case reach the dialog that RunRows opened. It does not own the dialog: it is set anew
  // by Open and must not be used once the dialog is deleted.
  ConfSettingDialog* last_opened_ = nullptr;

  // The user file read back by a settings object of its own.
  std::unique_ptr<ConfSettingData> Reread() {
    // The values come from the file and not from the settings in use, so a change that was made in
    // memory but not saved shows up as a difference. The object is built anew for each call, so
    // nothing is left over from an earlier read.
    auto fresh = std::make_unique<ConfSettingData>(settings()->config_version(),
                                                   center());
    fresh->Load(settings()->user_file(), base::FilePath(), base::FilePath());
    return fresh;
  }
};

// The list by the room's start-up options and the own role, and the page
// a click on each row shows.
struct ListCase {
  // Becomes the end of the test's name, so it must be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  // False leaves the case outside the room; switches and role are not used then.
  bool enter;
  std::vector<int32_t> switches;
  uint32_t role;
  // Runs parallel to page_ids: a click on the row of entries[i] must show the page page_ids[i].
  std::vector<std::string> entries;
  std::vector<int> page_ids;
};

// Row numbers and page ids part as soon as a page is left out: without the whiteboard, row 3 is
// "Screen share" with page id 4. "Record" goes with 10, 11, 12 and 13 switched together and stays
// when just 10, 11 and 13 are; "Live" goes with 17 and 18 together and stays with 17 alone. "Hot
// key" is listed for role 2 and outside a room, but not for the roles 1 and 6.
const ListCase kListCases[] = {
    // The room's whiteboard runs: its page is listed unless the room
    // switches the whiteboard off.
    {"everything",
     true,
     {},
     2,
     {"General", "Audio", "Video", "Whiteboard", "Screen share", "Record",
      "Live", "Hot key"},
     {0, 1, 2, 3, 4, 5, 6, 7}},
    {"no_whiteboard",
     true,
     {kNoWhiteboard},
     2,
     {"General", "Audio", "Video", "Screen share", "Record", "Live", "Hot key"},
     {0, 1, 2, 4, 5, 6, 7}},
    {"no_share_record_or_live",
     true,
     {kNoScreenShare, 10, 11, 12, 13, 17, 18},
     2,
     {"General", "Audio", "Video", "Whiteboard", "Hot key"},
     {0, 1, 2, 3, 7}},
    {"one_live_kind_off",
     true,
     {17},
     2,
     {"General", "Audio", "Video", "Whiteboard", "Screen share", "Record",
      "Live", "Hot key"},
     {0, 1, 2, 3, 4, 5, 6, 7}},
    {"three_record_kinds_off",
     true,
     {10, 11, 13},
     2,
     {"General", "Audio", "Video", "Whiteboard", "Screen share", "Record",
      "Live", "Hot key"},
     {0, 1, 2, 3, 4, 5, 6, 7}},
    {"role_1",
     true,
     {},
     1,
     {"General", "Audio", "Video", "Whiteboard", "Screen share", "Record",
      "Live"},
     {0, 1, 2, 3, 4, 5, 6}},
    {"role_6",
     true,
     {},
     6,
     {"General", "Audio", "Video", "Whiteboard", "Screen share", "Record",
      "Live"},
     {0, 1, 2, 3, 4, 5, 6}},
    // Outside a room there is neither a start-up options record nor an own
    // record.
    {"no_startup_options",
     false,
     {},
     2,
     {"General", "Audio", "Video", "Hot key"},
     {0, 1, 2, 7}},
};

// Joins the dialog fixture with a table row as the parameter, so each row runs with a server, a
// room and a dialog of its own.
class SettingDialogListTest : public SettingDialogTest,
                              public testing::WithParamInterface<ListCase> {};

TEST_P(SettingDialogListTest, ListsThePagesTheRoomAllows) {
  // A reference into the static table, which outlives the test.
  const ListCase& c = GetParam();
  if (c.enter) {
    EnterRoom(c.switches, c.role);
    ASSERT_FALSE(HasFatalFailure());
  }
  // Opens on page 0, which each case offers, so what is shown after the clicks below comes from
  // the list.
  ConfSettingDialog* dialog = Open(ConfSettingDialog::kGeneral);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ListTexts(dialog), c.entries);
  std::vector<int> shown;
  // The clicks are collected first and compared as a whole, so a failure prints the complete
  // mapping of rows to pages. A row whose click shows no known page adds -1.
  for (size_t row = 0; row < c.entries.size(); ++row) {
    ClickListRow(dialog, static_cast<int>(row));
    shown.push_back(ShownPageId(dialog));
  }
  EXPECT_EQ(shown, c.page_ids);
  // A page that is not listed must not exist either: GetPage has to give null for it. This catches
  // a page that is built but merely kept out of the list.
  for (int id = 0; id < ConfSettingDialog::kPageCount; ++id) {
    const bool offered =
        std::find(c.page_ids.begin(), c.page_ids.end(), id) != c.page_ids.end();
    EXPECT_EQ(dialog->GetPage(id) != nullptr, offered) << id;
  }
}

// Names the tests after the table's rows instead of numbering them, so one room can be picked with
// a filter on its name.
INSTANTIATE_TEST_SUITE_P(Rooms,
                         SettingDialogListTest,
                         testing::ValuesIn(kListCases),
                         [](const testing::TestParamInfo<ListCase>& info) {
                           return std::string(info.param.name);
                         });

// In a room whose whiteboard runs, "Setting" in the whiteboard's file menu
// opens the dialog on the whiteboard's page, with its four switches; each
// of the three the user file keeps is saved there at once, both ways.
TEST_F(SettingDialogTest, TheWhiteboardFileMenusSettingOpensTheWhiteboardPage) {
  EnterRoom({});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(center()->whiteboard_wrapper(), nullptr);
  ASSERT_TRUE(center()->whiteboard_wrapper()->started());
  // The menu opens the dialog without going through Open, so last_opened_ is not set and the new
  // dialog is found here by the same comparison of before and after.
  const std::vector<ConfSettingDialog*> before = OpenDialogs();
  {
    // The menu lives in a block of its own and is gone before the dialog is looked at, so the
    // dialog has to outlive the menu that asked for it.
    WBFileMenu menu(nullptr);
    QAction* setting = nullptr;
    for (QAction* action : menu.actions()) {
      if (action->text() == "Setting")
        setting = action;
    }
    ASSERT_NE(setting, nullptr);
    setting->trigger();
  }
  ConfSettingDialog* dialog = nullptr;
  for (ConfSettingDialog* shown : OpenDialogs()) {
    if (std::find(before.begin(), before.end(), shown) == before.end())
      dialog = shown;
  }
  ASSERT_NE(dialog, nullptr);
  // The shown page and the selected list entry are checked separately, since either could be right
  // without the other.
  EXPECT_EQ(ShownPageId(dialog), ConfSettingDialog::kWhiteboard);
  EXPECT_EQ(dialog->findChild<QListWidget*>("item_list")->currentItem()->text(),
            "Whiteboard");
  QWidget* page = dialog->GetPage(ConfSettingDialog::kWhiteboard);
  ASSERT_NE(page, nullptr);
  // The fourth box, refuse_scale_sync, has to be there, but it is not in the table below, which
  // covers the ones that are read back from the file.
  EXPECT_EQ(page->findChildren<QCheckBox*>().size(), 4);
  ASSERT_NE(page->findChild<QCheckBox*>("refuse_scale_sync"), nullptr);

  // Pairs a box's object name with the setting it controls. The lambdas capture nothing, so they
  // convert to plain function pointers.
  struct Case {
    const char* name;
    bool (*saved)(const ConfSettingData&);
  } const kCases[] = {
      {"show_dialog_when_new_doc",
       [](const ConfSettingData& d) {
         return d.whiteboard.general.show_new_dialog;
       }},
      {"show_dialog_when_close_doc",
       [](const ConfSettingData& d) {
         return d.whiteboard.general.show_close_tip;
       }},
      {"mini_window_when_screenshot",
       [](const ConfSettingData& d) {
         return d.whiteboard.general.screenshot_mini_window;
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto* check = page->findChild<QCheckBox*>(c.name);
    ASSERT_NE(check, nullptr);
    // Starts from whatever state the box has, after checking that the file agrees with it. A box
    // that starts checked must go to unchecked and back; the last click restores the first state,
    // so the rows do not influence each other.
    const bool first = check->isChecked();
    EXPECT_EQ(c.saved(*Reread()), first);
    for (bool expected : {!first, first}) {
      // Clicks near the left edge, where the indicator is. A check box reacts to clicks on its
      // indicator and text, not on the empty space a layout may give it, so the centre of a wide
      // box could miss.
      QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier,
                        QPoint(5, check->height() / 2));
      EXPECT_EQ(check->isChecked(), expected);
      // The file is read right after each click, with no event loop run in between, so the save
      // has to happen within the click.
      EXPECT_EQ(c.saved(*Reread()), expected);
    }
  }
}

// The wheel over a page's boxes and sliders scrolls the page and changes
// none of them; they take the focus by click or Tab, not by the wheel.
TEST_F(SettingDialogTest, TheWheelOverABoxScrollsThePage) {
  EnterRoom({});
  ASSERT_FALSE(HasFatalFailure());
  QPointer<ConfSettingDialog> dialog = Open(ConfSettingDialog::kVideo);
  ASSERT_FALSE(dialog.isNull());
  dialog->show();
  // Low enough for the video page to scroll.
  dialog->setMinimumHeight(200);
  // The small height makes the page taller than its scroll area. Without a scroll range the wheel
  // could not move the page and the check at the end would mean nothing.
  dialog->resize(dialog->width(), 200);
  QWidget* page = dialog->GetPage(ConfSettingDialog::kVideo);
  ASSERT_NE(page, nullptr);
  auto* area = page->findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  // Lets the new size reach the layouts, which is what gives the scroll bar the range read below.
  QCoreApplication::processEvents();
  QScrollBar* bar = area->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the page does not scroll";
  const QList<QComboBox*> combos = page->findChildren<QComboBox*>();
  // Scroll bars are abstract sliders too, so this list also holds the area's own bars; the loop
  // below leaves those out.
  const QList<QAbstractSlider*> sliders =
      page->findChildren<QAbstractSlider*>();
  ASSERT_FALSE(combos.isEmpty());
  // Qt::StrongFocus takes the focus by Tab and click, while Qt::WheelFocus would add the wheel.
  for (QComboBox* combo : combos)
    EXPECT_EQ(combo->focusPolicy(), Qt::StrongFocus)
        << combo->objectName().toStdString();
  for (QAbstractSlider* slider : sliders) {
    if (slider != bar && slider != area->horizontalScrollBar()) {
      EXPECT_EQ(slider->focusPolicy(), Qt::StrongFocus)
          << slider->objectName().toStdString();
    }
  }
  // Looks for a box in which the wheel could change something: shown, enabled and with more than
  // one item. With a single item the index would stay the same anyway.
  QComboBox* combo = nullptr;
  for (QComboBox* candidate : combos) {
    if (candidate->isVisible() && candidate->isEnabled() &&
        candidate->count() > 1) {
      combo = candidate;
      break;
    }
  }
  ASSERT_NE(combo, nullptr);
  // Starts at the top, so the wheel has room to scroll down and a value above 0 afterwards can
  // come from nothing else.
  bar->setValue(0);
  const int index = combo->currentIndex();
  const QPoint at = combo->rect().center();
  // An angle of -120 is one notch of a common mouse wheel turned towards the user: down for the
  // page, to the next item for a combo box that takes it.
  QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // As the window system sends it: only such a wheel goes on to the
  // widgets beneath.
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  // Goes through QApplication::notify, which offers a wheel event that a widget ignores to its
  // parents. Calling the box's handler directly would not reach the scroll area.
  qApp->notify(combo, &wheel);
  EXPECT_EQ(combo->currentIndex(), index);
  EXPECT_GT(bar->value(), 0) << "the page did not scroll";
  EXPECT_FALSE(combo->hasFocus());
  delete dialog;
}

// Covers the fallback to the General page, closing with Escape, the whiteboard's own request and
// several dialogs one after the other. The room has its whiteboard switched off, which is what
// makes page 3 unavailable.
TEST_F(SettingDialogTest, OpensOnTheAskedPageAndClosesWithEscape) {
  EnterRoom({kNoWhiteboard});
  ASSERT_FALSE(HasFatalFailure());
  // Page 3 is not offered: General, selected.
  QPointer<ConfSettingDialog> first = Open(ConfSettingDialog::kWhiteboard);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(ShownPageId(first), ConfSettingDialog::kGeneral);
  auto* list = first->findChild<QListWidget*>("item_list");
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_TRUE(first->isModal());
  EXPECT_EQ(first->windowTitle(), "System setting");
  // Escape closes and deletes it.
  QTest::keyClick(first.data(), Qt::Key_Escape);
  // Closing merely posts the deletion. Deferred deletes are sent here by name, since the test body
  // is not run from an event loop that would return and do it; then the guarded pointer turns
  // null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());

  // The whiteboard's settings request asks for page 3 too: General.
  ASSERT_NE(center()->whiteboard_wrapper(), nullptr);
  const std::vector<ConfSettingDialog*> before = OpenDialogs();
  // Calls the handler of the request directly. Exactly one more dialog must be open afterwards,
  // and it is deleted in the loop, so the next opening starts without it.
  center()->whiteboard_wrapper()->OnOpenSetting();
  const std::vector<ConfSettingDialog*> after = OpenDialogs();
  ASSERT_EQ(after.size(), before.size() + 1);
  for (ConfSettingDialog* dialog : after) {
    if (std::find(before.begin(), before.end(), dialog) == before.end()) {
      EXPECT_EQ(ShownPageId(dialog), ConfSettingDialog::kGeneral);
      delete dialog;
    }
  }

  // A second opening makes a new dialog, here on the audio page.
  QPointer<ConfSettingDialog> second = Open(ConfSettingDialog::kAudio);
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(ShownPageId(second), ConfSettingDialog::kAudio);
  EXPECT_EQ(second->findChild<QListWidget*>("item_list")->currentItem()->text(),
            "Audio");
  // Opened while the second one is still there: each request makes its own dialog and leaves the
  // earlier one in place. Both are left for TearDown to delete.
  QPointer<ConfSettingDialog> third = Open(ConfSettingDialog::kRecord);
  ASSERT_FALSE(third.isNull());
  EXPECT_NE(second.data(), third.data());
  EXPECT_EQ(ShownPageId(third), ConfSettingDialog::kRecord);
}

// One user action on a page and what it must change: the engine's value,
// the setting in the file read back, and the control center's signal.
struct PageRow {
  // Shown in the trace when a check of the row fails.
  const char* name;
  // Gets the page and works it like a user. An assertion that fails in here leaves this function
  // alone; the row's other checks still run.
  std::function<void(QWidget* page)> act;
  // Null when the row has no engine value to ask for. It gets the fixture as a parameter, so rows
  // that need nothing else can be written without a capture.
  std::function<bool(AvRoomTest* t)> engine_has_it;
  // Must be set for each row, as RunRows calls it without a null test. It gets settings freshly
  // read from the file.
  std::function<bool(const ConfSettingData& file)> file_has_it;
  // Counts the row's signal into the int; null when the row emits none.
  std::function<QMetaObject::Connection(ConfControlCenter*, int*)> signal;
};

// Counts the control center's `signal`.
template <typename... Args>
std::function<QMetaObject::Connection(ConfControlCenter*, int*)> Counts(
    void (ConfControlCenter::*signal)(Args...)) {
  // The connection is not made here: the returned function makes it when RunRows calls it with its
  // control center and counter. The signal's pointer is captured by value, since the argument is
  // gone by then. The signal's own arguments are accepted and ignored, so one template serves
  // signals of different signatures.
  return [signal](ConfControlCenter* control, int* count) {
    return QObject::connect(control, signal, [count](Args...) { ++*count; });
  };
}

// Adds the runner for tables of page actions. For each row it starts counting, performs the
// action, then asks the engine, the file and the counter, in that order.
class SettingPageTest : public SettingDialogTest {
 public:
  // Runs the rows on the page of `page_id` in a dialog opened on it.
  void RunRows(int page_id, const std::vector<PageRow>& rows) {
    // The rows share one dialog, so each begins with the state the one before left, and their
    // order in a table can matter. The dialog stays open afterwards, for checks through
    // last_opened_.
    ConfSettingDialog* dialog = Open(page_id);
    ASSERT_NE(dialog, nullptr);
    QWidget* page = dialog->GetPage(page_id);
    ASSERT_NE(page, nullptr);
    for (const PageRow& row : rows) {
      SCOPED_TRACE(row.name);
      int emitted = 0;
      QMetaObject::Connection counting;
      // Connected before the action, so a signal sent during the click is counted.
      if (row.signal)
        counting = row.signal(control(), &emitted);
      row.act(page);
      if (row.engine_has_it) {
        EXPECT_TRUE(row.engine_has_it(this));
      }
      // Holds for each row, also those without an engine value or a signal: whatever a page
      // changes has to be in the file at once.
      EXPECT_TRUE(row.file_has_it(*Reread()));
      if (row.signal) {
        // Exactly one: 0 means that other parts are not told, 2 that the change was sent twice,
        // for instance because the page answered its own update.
        EXPECT_EQ(emitted, 1);
        // The connection writes into this round's local counter, so it must not outlive the round.
        QObject::disconnect(counting);
      }
    }
  }
};

// Clicks the box when it is not yet checked, so calling it again does not fold the advanced part
// away. Pages without such a box give null, which the callers here ignore; that lets the same
// helpers serve pages with and without an advanced part.
QCheckBox* ShowAdvanced(QWidget* page) {
  auto* box = page->findChild<QCheckBox*>("show_advanced_check");
  if (box && !box->isChecked())
    box->click();
  return box;
}

// Unfolds the advanced part first, because a hidden box would not get the click. The texts are the
// English ones, which the dialog must be showing.
void ClickBox(QWidget* page, const char* text) {
  ShowAdvanced(page);
  QCheckBox* box = BoxByText(page, QString::fromUtf8(text));
  ASSERT_NE(box, nullptr) << text;
  // Near the left edge, on the indicator, since the space to the right of the text takes no
  // clicks.
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                    QPoint(8, box->height() / 2));
}

// Unfolds the advanced part if there is one, then walks the named combo box by keys to the item
// whose user data is the value.
void Choose(QWidget* page, const char* combo, int value) {
  ShowAdvanced(page);
  auto* box = page->findChild<QComboBox*>(combo);
  ASSERT_NE(box, nullptr) << combo;
  ChooseByKeys(box, value);
}

TEST_F(SettingPageTest, AudioPageChangesTheVoiceModule) {
  EnterRoom({});
  ASSERT_FALSE(HasFatalFailure());
  // The states before the first click. The rows expect the opposite of these, so the case does not
  // depend on the defaults of the module or of the settings.
  const bool echo = voice()->IsEchoControlEnabled();
  const bool gain = voice()->IsAutomaticGainControlEnabled();
  const bool output = engine()->GetAutoUseNewSpeaker();
  // Speex with the stored 120 ms when the module takes it, else the
  // longest it takes.
  constexpr int32_t kSpeex = 2;
  // Set before the dialog is opened, so the longest delay is the stored one when the codec is
  // changed.
  settings()->audio.advanced.delay_mode = 3;
  int32_t speex_delay = 0;
  // Goes from the longest delay to the shortest and stops at the first that is taken: if 3 is
  // refused and 2 is supported, 2 is expected. A result of 0 means that Speex cannot be used at
  // all, which the assertion below reports before the rows run.
  for (int32_t delay : {3, 2, 1}) {
    if (voice()->IsAudioCodecTypeSupported(kSpeex, delay)) {
      speex_delay = delay;
      break;
    }
  }
  ASSERT_NE(speex_delay, 0);
  // The rows up to the input and output mode check engine, file and signal. The stimulation window
  // has neither an engine value nor a signal here, so the file alone proves it.
  RunRows(
      ConfSettingDialog::kAudio,
      {
          {"echo control",
           [](QWidget* p) { ClickBox(p, "Audio echo control"); },
           [echo](AvRoomTest* t) {
             return t->voice()->IsEchoControlEnabled() == !echo;
           },
           [echo](const ConfSettingData& f) {
             return f.audio.advanced.echo_control == !echo;
           },
           Counts(&ConfControlCenter::sig_EnableEchoControlMode)},
          {"gain control",
           [](QWidget* p) { ClickBox(p, "Audio automatic gain control"); },
           [gain](AvRoomTest* t) {
             return t->voice()->IsAutomaticGainControlEnabled() == !gain;
           },
           [gain](const ConfSettingData& f) {
             return f.audio.advanced.automatic_gain_control == !gain;
           },
           Counts(&ConfControlCenter::sig_EnableAutomaticGainControl)},
          {"new loudspeakers",
           [](QWidget* p) { ClickBox(p, "Auto use new output audio device"); },
           [output](AvRoomTest* t) {
             return t->engine()->GetAutoUseNewSpeaker() == !output;
           },
           [output](const ConfSettingData& f) {
             return f.audio.auto_use_new_output_audio_device == !output;
           },
           Counts(&ConfControlCenter::sig_UseNewAudioOutputDevice)},
          {"codec Speex",
           [](QWidget* p) { Choose(p, "codec_mode_combo", kSpeex); },
           [speex_delay](AvRoomTest* t) {
             // Both parts are compared, as the engine holds mode and delay as one codec type. The
             // constant needs no capture, being a constexpr that is read by value.
             AudioCodecType codec;
             t->voice()->GetAudioCodecType(&codec);
             return codec.codec_mode == kSpeex &&
                    codec.delay_mode == speex_delay;
           },
           [speex_delay](const ConfSettingData& f) {
             return f.audio.advanced.codec_mode == kSpeex &&
                    f.audio.advanced.delay_mode == speex_delay;
           },
           Counts(&ConfControlCenter::sig_SetAudioCodecType)},
          {"io mode 2", [](QWidget* p) { Choose(p, "io_mode_combo", 2); },
           [](AvRoomTest* t) { return t->voice()->GetAudioIoMode() == 2; },
           [](const ConfSettingData& f) {
             return f.audio.advanced.io_mode == 2;
           },
           Counts(&ConfControlCenter::sig_SetAudioIoMode)},
          {"stimulation window 3",
           [](QWidget* p) { Choose(p, "voice_stimulation_window_combo", 3); },
           nullptr,
           [](const ConfSettingData& f) {
             return f.audio.stimulation.window_index == 3;
           },
           nullptr},
      });
  // RunRows left its dialog open with Speex chosen, which is the state the delay list is compared
  // in.
  ConfSettingDialog* dialog = last_opened_;
  QWidget* page = dialog->GetPage(ConfSettingDialog::kAudio);
  // The delay list is what the module allows Speex.
  auto* delays = page->findChild<QComboBox*>("delay_mode_combo");
  std::vector<int> listed;
  for (int i = 0; i < delays->count(); ++i)
    listed.push_back(delays->itemData(i).toInt());
  std::vector<int> allowed;
  // Asked in ascending order, so the comparison also requires the page to list the delays from
  // short to long.
  for (int32_t delay : {1, 2, 3}) {
    if (voice()->IsAudioCodecTypeSupported(kSpeex, delay))
      allowed.push_back(delay);
  }
  EXPECT_EQ(listed, allowed);
  // A change made elsewhere moves the box without a second engine call.
  QCheckBox* echo_box = BoxByText(page, "Audio echo control");
  // The first row left the opposite value, so setting the original one through the control center
  // is a real change, and the box has to turn with it.
  ASSERT_EQ(0, control()->EnableEchoControlMode(echo));
  EXPECT_EQ(echo_box->isChecked(), echo);
}

TEST_F(SettingPageTest, ARefusedCodecShowsTheToastAndTheEngineCodec) {
  EnterRoom({});
  ASSERT_FALSE(HasFatalFailure());
  // A codec the voice module has no coder for with every delay refused.
  AudioCodecType before;
  // Kept to show that both the box and the module are back on this codec after the refusal.
  voice()->GetAudioCodecType(&before);
  constexpr int32_t kIsac = 1;
  ASSERT_FALSE(voice()->IsAudioCodecTypeSupported(kIsac, 1) &&
               voice()->IsAudioCodecTypeSupported(kIsac, 2) &&
               voice()->IsAudioCodecTypeSupported(kIsac, 3));
  ConfSettingDialog* dialog = Open(ConfSettingDialog::kAudio);
  ASSERT_NE(dialog, nullptr);
  QWidget* page = dialog->GetPage(ConfSettingDialog::kAudio);
  // The whole text of the file, taken before the choice. Comparing it afterwards catches any write
  // that changes something, not just one of the codec.
  const std::string saved = SavedText();
  QSignalSpy changed(control(), &ConfControlCenter::sig_SetAudioCodecType);
  Choose(page, "codec_mode_combo", kIsac);
  std::vector<ShownToast> toasts = ShownToasts();
  // One toast for one refused choice. Its text is checked by its beginning and by the place of the
  // error code, leaving the code's value open.
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_TRUE(toasts[0].text.startsWith("Change codec mode failure! "))
      << toasts[0].text.toStdString();
  EXPECT_TRUE(toasts[0].text.contains("(Error code "));
  EXPECT_EQ(toasts[0].duration_ms, 3000);
  auto* codec = page->findChild<QComboBox*>("codec_mode_combo");
  // The user had already moved the box to the refused codec, so it has to go back by itself to
  // what the module really uses.
  EXPECT_EQ(codec->currentData().toInt(), before.codec_mode);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(SavedText(), saved);
  AudioCodecType after;
  voice()->GetAudioCodecType(&after);
  EXPECT_EQ(after.codec_mode, before.codec_mode);
}

TEST_F(SettingPageTest, VideoPageChangesTheVideoModule) {
  EnterRoom({});
  ASSERT_FALSE(HasFatalFailure());
  const bool jitter = video()->IsVideoJitterEnabled();
  const bool detection = video()->IsPreviewActivityDetectionEnabled();
  const bool card = settings()->video.advanced.compatible_acquisition_card;
  // The other rate-control mode than the module's.
  const int rc = 1 - video()->GetEncodeRCMode();
  // In the "no text" row the list's value and the stored one differ: the item with the data 0 is
  // chosen, while the engine and the file must then hold -1. The fill mode is not asked of the
  // engine, but its signal is counted.
  RunRows(
      ConfSettingDialog::kVideo,
      {
          {"jitter", [](QWidget* p) { ClickBox(p, "Anti jitter rendering"); },
           [jitter](AvRoomTest* t) {
             return t->video()->IsVideoJitterEnabled() == !jitter;
           },
           [jitter](const ConfSettingData& f) {
             return f.video.advanced.jitter == !jitter;
           },
           Counts(&ConfControlCenter::sig_EnableVideoJitter)},
          {"preview detection",
           [](QWidget* p) { ClickBox(p, "Preview activation detection"); },
           [detection](AvRoomTest* t) {
             return t->video()->IsPreviewActivityDetectionEnabled() ==
                    !detection;
           },
           [detection](const ConfSettingData& f) {
             return f.video.advanced.preview_activity_detection == !detection;
           },
           Counts(&ConfControlCenter::sig_EnablePreviewActivityDetection)},
          {"SVC receive low",
           [](QWidget* p) { Choose(p, "svc_recv_type_combo", 1); },
           [](AvRoomTest* t) { return t->video()->GetSVCRecvType() == 1; },
           [](const ConfSettingData& f) {
             return f.video.advanced.svc_recv_type == 1;
           },
           Counts(&ConfControlCenter::sig_SetSVCRecvType)},
          {"rate control",
           [rc](QWidget* p) { Choose(p, "encode_rc_mode_combo", rc); },
           [rc](AvRoomTest* t) { return t->video()->GetEncodeRCMode() == rc; },
           [rc](const ConfSettingData& f) {
             return f.video.advanced.encode_rc_mode == rc;
           },
           Counts(&ConfControlCenter::sig_SetEncodeRCMode)},
          {"quality scale 70",
           [](QWidget* p) {
             // A slider in the folded part would not get the click, and this row does not go
             // through ClickBox or Choose, so it unfolds the part itself.
             ShowAdvanced(p);
             auto* slider = p->findChild<QSlider*>("quality_scale_slider");
             ASSERT_NE(slider, nullptr);
             // The page works in percent and the engine in fractions: a click at 70 must show
             // "70%" and arrive as 0.7.
             ClickSliderAt(slider, 70);
             EXPECT_EQ(
                 p->findChild<QLabel*>("quality_scale_value_label")->text(),
                 "70%");
           },
           [](AvRoomTest* t) {
             // Compared with a tolerance, since the percentage becomes a floating point fraction
             // on the way.
             return std::abs(t->video()->GetQualityScale() - 0.7) < 1e-9;
           },
           [](const ConfSettingData& f) {
             return std::abs(f.video.advanced.quality_scale - 0.7) < 1e-9;
           },
           Counts(&ConfControlCenter::sig_SetQualityScale)},
          {"fill mode",
           [](QWidget* p) { Choose(p, "video_fill_mode_combo", 2); }, nullptr,
           [](const ConfSettingData& f) { return f.video.fill_mode == 2; },
           Counts(&ConfControlCenter::sig_VideoFillWindowMode)},
          {"no text", [](QWidget* p) { Choose(p, "text_type_combo", 0); },
           [](AvRoomTest* t) { return t->video()->GetVideoTextType() == -1; },
           [](const ConfSettingData& f) { return f.video.text.type == -1; },
           Counts(&ConfControlCenter::sig_SetVideoTextType)},
          {"capture card",
           [](QWidget* p) {
             ClickBox(p, "Compatible acquisition card(need to restart client)");
           },
           nullptr,
           [card](const ConfSettingData& f) {
             // The file alone is checked: as the box's text says, the choice takes effect after a
             // restart.
             return f.video.advanced.compatible_acquisition_card == !card;
           },
           nullptr},
      });
  ConfSettingDialog* dialog = last_opened_;
  QWidget* page = dialog->GetPage(ConfSettingDialog::kVideo);
  // "No text" greys the position out; a change made elsewhere moves the
  // controls back.
  EXPECT_FALSE(page->findChild<QComboBox*>("text_position_combo")->isEnabled());
  // The rows left the opposite of jitter and the receive type 1. Setting the original value and
  // the type 2 through the control center are therefore real changes that the page has to follow.
  control()->EnableVideoJitter(jitter);
  EXPECT_EQ(BoxByText(page, "Anti jitter rendering")->isChecked(), jitter);
  control()->SetSVCRecvType(2);
  EXPECT_EQ(page->findChild<QComboBox*>("svc_recv_type_combo")->currentData(),
            2);
}

TEST_F(SettingPageTest, ScreenSharePageSetsCaptureAndQuality) {
  EnterRoom({});
  ASSERT_FALSE(HasFatalFailure());
  // The state is asked of the share provider itself, so the row below proves that the click
  // reaches it and not just the settings.
  const bool shared = center()
                          ->screen_share_provider_wrapper()
                          ->provider()
                          ->IsCaptureAudioShared();
  const bool own = settings()->screen_share.share_owner_ui;
  RunRows(
      ConfSettingDialog::kScreenShare,
      {
          {"capture rate 12",
           [](QWidget* p) {
             auto* slider = p->findChild<QSlider*>("screen_capture_fps_slider");
             ASSERT_NE(slider, nullptr);
             // The upper end is part of the check. It also bounds the number of key presses the
             // next line may use.
             EXPECT_EQ(slider->maximum(), 30);
             // Moves in single steps, so the values on the way pass through the page too; engine
             // and file are compared after the last one, at 12.
             SlideByKeys(slider, 12);
             EXPECT_EQ(p->findChild<QLabel*>("capture_fps_label")->text(),
                       "12 Fps");
           },
           [](AvRoomTest* t) {
             return t->engine()->GetCaptureFrameRate() == 12;
           },
           [](const ConfSettingData& f) {
             return f.screen_share.capture_fps == 12;
           },
           nullptr},
          {"encode quality 40",
           [](QWidget* p) {
             SlideByKeys(p->findChild<QSlider*>("screen_encode_quality_slider"),
                         40);
           },
           [](AvRoomTest* t) {
             return t->center()
                        ->screen_share_provider_wrapper()
                        ->provider()
                        ->GetEncoderMode() == 40;
           },
           [](const ConfSettingData& f) {
             return f.screen_share.encode_quality == 40;
           },
           nullptr},
          {"shared sound",
           [](QWidget* p) {
             ClickBox(p, "Share computer sound while sharing");
           },
           [shared](AvRoomTest* t) {
             return t->center()
                        ->screen_share_provider_wrapper()
                        ->provider()
                        ->IsCaptureAudioShared() == !shared;
           },
           [shared](const ConfSettingData& f) {
             return f.screen_share.share_audio == !shared;
           },
           nullptr},
          {"own windows left out",
           [](QWidget* p) {
             ClickBox(p,
                      "Forbid sharing own program interface when sharing(Multi "
                      "display not supported)");
           },
           nullptr,
           [own](const ConfSettingData& f) {
             // The box forbids what the setting allows, so their senses are opposite. Comparing
             // with the negated start value works whichever state the box began in.
             return f.screen_share.share_owner_ui == !own;
           },
           Counts(&ConfControlCenter::sig_ShareOwnerUIWhenScreenShare)},
      });
}

TEST_F(SettingPageTest, RecordAndGeneralPagesStoreTheirChoices) {
  EnterRoom({});
  ASSERT_FALSE(HasFatalFailure());
  // Chosen so that the rows below are real changes: the recording is of type 2 and becomes 4, the
  // splitting of type 1 becomes 0, and the size has room to step from 100. They have to be set
  // before RunRows opens the dialog that shows them.
  settings()->record.record_type = 2;
  settings()->record.split_file.enable = true;
  settings()->record.split_file.type = 1;
  settings()->record.split_file.size = 100;
  RunRows(
      ConfSettingDialog::kRecord,
      {
          {"mixed recording",
           [](QWidget* p) {
             QRadioButton* mix = nullptr;
             for (QRadioButton* radio : p->findChildren<QRadioButton*>()) {
               if (radio->text() == "Mix record")
                 mix = radio;
             }
             ASSERT_NE(mix, nullptr);
             QTest::mouseClick(mix, Qt::LeftButton, Qt::NoModifier,
                               QPoint(8, mix->height() / 2));
             // The choice also decides which group can be edited: the mixed one is enabled and the
             // one for the screen is greyed out.
             EXPECT_TRUE(p->findChild<QWidget*>("mix_widget")->isEnabled());
             EXPECT_FALSE(p->findChild<QWidget*>("screen_widget")->isEnabled());
           },
           nullptr,
           [](const ConfSettingData& f) { return f.record.record_type == 4; },
           nullptr},
          {"as FLV", [](QWidget* p) { Choose(p, "mix_record_format", 1); },
           nullptr,
           [](const ConfSettingData& f) { return f.record.mix.format == 1; },
           nullptr},
          {"as MP4", [](QWidget* p) { Choose(p, "mix_record_format", 0); },
           nullptr,
           [](const ConfSettingData& f) { return f.record.mix.format == 0; },
           nullptr},
          {"split at a size",
           [](QWidget* p) {
             QRadioButton* by_size = nullptr;
             for (QRadioButton* radio : p->findChildren<QRadioButton*>()) {
               if (radio->text() == "Split by size")
                 by_size = radio;
             }
             ASSERT_NE(by_size, nullptr);
             QTest::mouseClick(by_size, Qt::LeftButton, Qt::NoModifier,
                               QPoint(8, by_size->height() / 2));
             // Choosing the split by size enables its number and disables the one for the time.
             // The key press below needs the field enabled and focused.
             auto* size = p->findChild<QSpinBox*>("file_size_spinbox");
             EXPECT_TRUE(size->isEnabled());
             EXPECT_FALSE(
                 p->findChild<QSpinBox*>("file_time_spinbox")->isEnabled());
             size->setFocus();
             QTest::keyClick(size, Qt::Key_Up);
           },
           nullptr,
           [](const ConfSettingData& f) {
             // One press of Up goes from the 100 set above to 110, so the field's step is 10.
             return f.record.split_file.type == 0 &&
                    f.record.split_file.size == 110;
           },
           nullptr},
      });
  // Opens a second dialog, on the General page, while the one for recording is still open.
  RunRows(ConfSettingDialog::kGeneral,
          {
              {"full screen",
               [](QWidget* p) { Choose(p, "window_state_combo", 2); }, nullptr,
               [](const ConfSettingData& f) {
                 // Choosing a fixed state must also clear use_last, or the remembered state would
                 // still be the one in force.
                 return !f.general.frame_window_state.use_last &&
                        f.general.frame_window_state.value == 2;
               },
               nullptr},
              {"video container hidden",
               [](QWidget* p) { Choose(p, "hide_video_container_combo", 0); },
               nullptr,
               [](const ConfSettingData& f) {
                 // The list's value and the stored one have opposite senses: the item with the
                 // data 0 hides the container and is stored as a folded one, that is true.
                 return !f.general.fold_video_container.use_last &&
                        f.general.fold_video_container.value;
               },
               nullptr},
              {"nine screen as the video screen",
               [](QWidget* p) {
                 // The order matters. The item -2 makes the start layout follow the video layout,
                 // so choosing 17 for the video layout afterwards has to show up in both:
                 // video_layout and frame_layout each begin with 17.
                 Choose(p, "default_layout_combo", -2);
                 Choose(p, "default_video_layout_combo", 17);
               },
               nullptr,
               [](const ConfSettingData& f) {
                 return f.general.video_layout.value[0] == 17 &&
                        f.general.frame_layout.value[0] == 17 &&
                        !f.general.frame_layout.use_last;
               },
               nullptr},
              {"auto apply speak",
               [](QWidget* p) { ClickBox(p, "Auto apply speak"); }, nullptr,
               [this](const ConfSettingData& f) {
                 // Compares the file with the settings in memory, which shows that the click was
                 // saved but not in which direction it went.
                 return f.general.auto_apply_speak ==
                        settings()->general.auto_apply_speak;
               },
               nullptr},
          });
}

// What a dialog chose reaches the next start: the data center made anew
// over the same program folder, as the program starts, reads the user's
// file the dialog wrote, its engine starts with the audio choice, and a
// dialog of the new start, in the room again, shows the choices.
TEST_F(SettingPageTest, ANewStartBeginsWithTheDialogsChoices) {
  EnterRoom({});
  ASSERT_FALSE(HasFatalFailure());
  // Taken before the dialog changes it. The opposite value is what the new start has to begin
  // with.
  const bool echo = voice()->IsEchoControlEnabled();
  ConfSettingDialog* dialog = Open(ConfSettingDialog::kGeneral);
  ASSERT_NE(dialog, nullptr);
  QWidget* general = dialog->GetPage(ConfSettingDialog::kGeneral);
  ASSERT_NE(general, nullptr);
  Choose(general, "window_state_combo", 2);
  Choose(general, "hide_video_container_combo", 0);
  Choose(general, "default_layout_combo", -2);
  Choose(general, "default_video_layout_combo", 17);
  // Changes the page within the same dialog, so the choices of two pages are made before it is
  // closed.
  dialog->SetCurrentPage(ConfSettingDialog::kAudio);
  ClickBox(dialog->GetPage(ConfSettingDialog::kAudio), "Audio echo control");
  ASSERT_EQ(voice()->IsEchoControlEnabled(), !echo);
  QPointer<ConfSettingDialog> closed = dialog;
  QTest::keyClick(dialog, Qt::Key_Escape);
  // Waits until the dialog is really deleted and not just hidden, because the data center it works
  // on is destroyed next.
  ASSERT_TRUE(PumpUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return closed.isNull();
  }));

  // The program ends and starts again on its folder.
  center()->Uninit();
  ConfDataCenter::DestroyInstance();
  ConfDataCenter* again = ConfDataCenter::GetInstance(true);
  // Room and language are set before Init, like start parameters; the English texts are needed to
  // find controls by their text.
  again->parameters()->room_id = room_.conference_id;
  again->parameters()->language = "en";
  ASSERT_TRUE(again->Init(nullptr));
  // The new data center has a control center of its own, so the maker is installed again before a
  // dialog can be opened.
  InstallSettingDialogMaker();

  // Read before the room is entered and before a dialog exists, so these values come from what the
  // new start loaded.
  const ConfSettingData::General& read = settings()->general;
  EXPECT_FALSE(read.frame_window_state.use_last);
  EXPECT_EQ(read.frame_window_state.value, 2);
  EXPECT_FALSE(read.fold_video_container.use_last);
  EXPECT_TRUE(read.fold_video_container.value);
  EXPECT_FALSE(read.frame_layout.use_last);
  EXPECT_EQ(read.frame_layout.value[0], 17);
  EXPECT_EQ(read.video_layout.value[0], 17);
  EXPECT_EQ(settings()->audio.advanced.echo_control, !echo);
  // Asked of the new voice module: the stored choice has to be applied at the start, without a
  // visit to the audio page.
  EXPECT_EQ(voice()->IsEchoControlEnabled(), !echo);

  // The room's data area brings the general page's container rows.
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  ConfSettingDialog* shown = Open(ConfSettingDialog::kGeneral);
  ASSERT_NE(shown, nullptr);
  QWidget* page = shown->GetPage(ConfSettingDialog::kGeneral);
  // The same combo values that were chosen before the restart. They check the way back from the
  // stored form, for example from a folded container, stored as true, to the item with the data 0.
  const struct {
    const char* combo;
    int value;
  } kShown[] = {{"window_state_combo", 2},
                {"hide_video_container_combo", 0},
                {"default_layout_combo", -2},
                {"default_video_layout_combo", 17}};
  for (const auto& c : kShown) {
    QComboBox* combo = FindSettingCombo(page, c.combo);
    ASSERT_NE(combo, nullptr) << c.combo;
    EXPECT_EQ(combo->currentData().toInt(), c.value) << c.combo;
  }
}

TEST_F(SettingPageTest, OpeningTheDialogWritesNothing) {
  EnterRoom({});
  ASSERT_FALSE(HasFatalFailure());
  // Comes after entering the room, which may save things of its own, and before the dialog is
  // opened, so what follows is measured against the file as it is here.
  SaveAndAge();
  ConfSettingDialog* dialog = Open(ConfSettingDialog::kGeneral);
  ASSERT_NE(dialog, nullptr);
  // Goes through the whole range of ids, so the pages are shown once and not merely built. Filling
  // their controls must not count as a change by the user.
  for (int id = 0; id < ConfSettingDialog::kPageCount; ++id)
    dialog->SetCurrentPage(id);
  EXPECT_FALSE(SavedFileRewritten());
}

TEST_F(SettingPageTest, FolderChoosersTakeAcceptedFoldersOnly) {
  EnterRoom({});
  ASSERT_FALSE(HasFatalFailure());
  ConfSettingDialog* dialog = Open(ConfSettingDialog::kRecord);
  ASSERT_NE(dialog, nullptr);
  QWidget* page = dialog->GetPage(ConfSettingDialog::kRecord);
  auto* edit = page->findChild<QLineEdit*>("record_path_edit");
  auto* select = page->findChild<QPushButton*>("record_path_button");
  const QString before = edit->text();
  // Lies in the test's own folder and has a space in its name, which must come through unchanged.
  const base::FilePath chosen = dir_.GetPath().AppendASCII("records here");
  // The folder has to exist, since the chooser accepts existing folders.
  ASSERT_TRUE(base::CreateDirectory(chosen));
  struct Case {
    const char* name;
    bool accept;
    QString edit_text;
    QString stored;
  } const kCases[] = {
      {"cancelled", false, before, settings()->record.split_file.path},
      {"accepted", true, QString::fromStdString(chosen.value()),
       QString::fromStdString(chosen.value())},
  };
  // The cancelled round runs first: its expected values are those from before the first click,
  // which the accepted round then changes.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Qt's own folder dialog, answered once it shows.
    bool answered = false;
    // Scheduled before the click, because the click runs the chooser and does not come back until
    // it is answered. The timer fires inside the chooser's own event loop, where the captured
    // locals are still alive.
    QTimer::singleShot(0, [&] {
      PumpUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          auto* chooser = widgets_testing::QtDialogOf<QFileDialog>(widget);
          if (!chooser || !chooser->isVisible())
            continue;
          if (c.accept) {
            widgets_testing::ChooseInFileDialog(
                chooser, QString::fromStdString(chosen.value()));
            // QFileDialog declares accept as protected, while QDialog has it public. The function
            // is virtual, so the call through the base class still runs the chooser's own version.
            static_cast<QDialog*>(chooser)->accept();
          } else {
            chooser->reject();
          }
          answered = true;
          return true;
        }
        return false;
      });
    });
    QTest::mouseClick(select, Qt::LeftButton);
    // Stays false when no chooser was shown, so a button that does nothing cannot pass the
    // cancelled round.
    EXPECT_TRUE(answered);
    EXPECT_EQ(edit->text(), c.edit_text);
    EXPECT_EQ(Reread()->record.split_file.path, c.stored);
  }
}

TEST_F(SettingPageTest, LiveCodesAreMaskedAndStoredAsTyped) {
  EnterRoom({});
  ASSERT_FALSE(HasFatalFailure());
  // Set before the dialog is opened, so the page starts with the mixed stream chosen: its group is
  // enabled and the one for the screen is not.
  settings()->live.live_type = 4;
  ConfSettingDialog* dialog = Open(ConfSettingDialog::kLive);
  ASSERT_NE(dialog, nullptr);
  QWidget* page = dialog->GetPage(ConfSettingDialog::kLive);
  EXPECT_TRUE(page->findChild<QWidget*>("mix_widget")->isEnabled());
  EXPECT_FALSE(page->findChild<QWidget*>("screen_widget")->isEnabled());
  auto* code = page->findChild<QLineEdit*>("mix_live_code_edit");
  ASSERT_NE(code, nullptr);
  // This mode shows the characters while the field is being edited and masks them otherwise.
  EXPECT_EQ(code->echoMode(), QLineEdit::PasswordEchoOnEdit);
  QTest::keyClicks(code, "stream-key-42");
  // In memory the code is held as typed; the sealing applies to the file. Reread gives the same
  // text back, so a new settings object can open what this one sealed.
  EXPECT_EQ(settings()->live.mix.code, "stream-key-42");
  // The file holds the code sealed: neither its text nor its Base64.
  const std::string saved = SavedText();
  EXPECT_EQ(saved.find("stream-key-42"), std::string::npos);
  EXPECT_EQ(saved.find("c3RyZWFtLWtleS00Mg"), std::string::npos);
  EXPECT_EQ(Reread()->live.mix.code, "stream-key-42");
  // An older file with the code in the clear loads it, and its next save
  // seals it.
  std::unique_ptr<base::Value> older = base::JSONReader::Read(saved);
  ASSERT_NE(older, nullptr);
  // Takes the file just saved and replaces this one value, so the rest of the file stays as the
  // program wrote it.
  older->SetPath({"live", "mix", "code"}, base::Value("plain-older-key"));
  std::string older_text;
  ASSERT_TRUE(base::JSONWriter::Write(*older, &older_text));
  ASSERT_TRUE(base::WriteFile(settings()->user_file(), older_text));
  std::unique_ptr<ConfSettingData> old_file = Reread();
  EXPECT_EQ(old_file->live.mix.code, "plain-older-key");
  // Saved by the object that loaded the older file and without changing the code, so loading and
  // saving are enough to seal it.
  ASSERT_TRUE(old_file->Save());
  EXPECT_EQ(SavedText().find("plain-older-key"), std::string::npos);
  EXPECT_EQ(Reread()->live.mix.code, "plain-older-key");
  auto* address = page->findChild<QTextEdit*>("mix_live_address_edit");
  QTest::keyClicks(address, "rtmp://host/app");
  EXPECT_EQ(Reread()->live.mix.address, "rtmp://host/app");
  // The source settings open their menus: no longer marked missing.
  for (QPushButton* button : page->findChildren<QPushButton*>()) {
    if (button->text() == "Setting") {
      EXPECT_NE(button->toolTip(), "Not available in this version");
    }
  }
  // Another part's change of the own-window choice shows here.
  QCheckBox* own = BoxByText(
      page,
      "Prohibit live broadcast of its own program interface(Multi display not "
      "supported)");
  ASSERT_NE(own, nullptr);
  control()->ShareOwnerUIWhenScreenShare(!own->isChecked());
  // The box forbids what the setting allows, so it must show the opposite of the stored value.
  EXPECT_EQ(own->isChecked(), !settings()->screen_share.share_owner_ui);
}

// The dialog's openers in the program's primary frame.
class SettingOpenersTest : public SettingDialogTest {
 public:
  // The order of the steps is part of the set-up: the factory before the frame it makes, the frame
  // before the room, and the announcement of the entry last, because the hot keys are registered
  // then.
  void SetUp() override {
    SettingDialogTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    InstallMainframeFactory();
    // The frame is there when the conference start announces the entry,
    // as in the program: it registers the hot keys then.
    ConfMainframeHost* host = center()->CreateMainframe(0);
    ASSERT_NE(host, nullptr);
    frame_ = host->window();
    frame_->show();
    // Starts the server anew and enters with everything on, while the frame already exists.
    EnterRoom({});
    if (HasFatalFailure())
      return;
    control()->EnterConference(true);
    // The registration may need the event loop, so it is waited for, using the key for speaking as
    // the sign. The cases can then rely on the hot keys from their first line.
    ASSERT_TRUE(PumpUntil([&] {
      return center()->hot_keys().GetShortcut(HOTKEY_APPLY_SPEAK) != nullptr;
    })) << "the frame registered no hot keys";
  }

  void TearDown() override {
    // Before the frame, since a dialog may be its child. Deleting the frame would take the dialog
    // with it, and these pointers would be stale.
    for (ConfSettingDialog* dialog : OpenDialogs())
      delete dialog;
    // The guarded pointer is null if the frame was not made or is already gone, and deleting null
    // does nothing.
    delete frame_.data();
    InstallMainframeFactory(false);
    SettingDialogTest::TearDown();
  }

  // The setting dialog the trigger opened, closed again after the checks.
  ConfSettingDialog* Opened(const std::function<void()>& trigger) {
    // Like Open, but for an opening that is triggered in another way, and it also requires that
    // exactly one dialog appeared. A wrong count is reported without stopping; null comes back
    // when none appeared, so the caller asserts on that. The caller also deletes the dialog.
    const std::vector<ConfSettingDialog*> before = OpenDialogs();
    trigger();
    ConfSettingDialog* opened = nullptr;
    int count = 0;
    for (ConfSettingDialog* dialog : OpenDialogs()) {
      if (std::find(before.begin(), before.end(), dialog) == before.end()) {
        opened = dialog;
        ++count;
      }
    }
    EXPECT_EQ(count, 1);
    return opened;
  }

  QPointer<QWidget> frame_;
};

QAction* ActionByText(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text)
      return action;
  }
  return nullptr;
}

TEST_F(SettingOpenersTest, MenusOpenTheDialogOnTheirPages) {
  struct Case {
    const char* name;
    // Builds the menu with the frame as its parent and triggers the entry. The menu is a local and
    // is gone when the function returns, so the dialog must not depend on it.
    std::function<void(QWidget* frame)> trigger;
    int page;
  } const kCases[] = {
      {"main menu",
       [](QWidget* frame) {
         ConfMainMenu menu(frame);
         QAction* action = menu.FindAction(ConfMainMenu::kSystemSetting);
         ASSERT_NE(action, nullptr);
         EXPECT_TRUE(action->isEnabled());
         action->trigger();
       },
       ConfSettingDialog::kGeneral},
      {"audio device menu",
       [](QWidget* frame) {
         ConfAudioDeviceMenu menu(frame);
         QAction* action = ActionByText(&menu, "More audio setting");
         ASSERT_NE(action, nullptr);
         EXPECT_TRUE(action->isEnabled());
         action->trigger();
       },
       ConfSettingDialog::kAudio},
      {"video device menu",
       [](QWidget* frame) {
         ConfVideoDeviceMenu menu(frame);
         QAction* action = ActionByText(&menu, "More video setting");
         ASSERT_NE(action, nullptr);
         EXPECT_TRUE(action->isEnabled());
         action->trigger();
       },
       ConfSettingDialog::kVideo},
  };
  // Both rounds use the same menus. With the frame shown it has to be the dialog's parent; with
  // the frame hidden the dialog must have none, since a hidden parent could not carry it.
  for (bool hidden : {false, true}) {
    frame_->setVisible(!hidden);
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (hidden ? ", frame hidden" : ""));
      ConfSettingDialog* dialog = Opened([&] { c.trigger(frame_); });
      ASSERT_NE(dialog, nullptr);
      EXPECT_TRUE(dialog->isModal());
      EXPECT_EQ(dialog->parentWidget(), hidden ? nullptr : frame_.data());
      EXPECT_EQ(ShownPageId(dialog), c.page);
      // Closed before the next entry is triggered, so a dialog is open for one case at a time.
      delete dialog;
    }
  }
}

// The hot key rows over the primary frame, which registers the keys.
TEST_F(SettingOpenersTest, HotKeyConflictsAreMarked) {
  ConfSettingDialog* dialog = Open(ConfSettingDialog::kHotKey);
  ASSERT_NE(dialog, nullptr);
  QWidget* page = dialog->GetPage(ConfSettingDialog::kHotKey);
  ASSERT_NE(page, nullptr);
  auto* keys = page->findChild<QWidget*>("key_widget");
  // Takes just the direct children of the widget, which are the ones its grid lays out; mark_of
  // looks them up there.
  QList<QLabel*> marks =
      keys->findChildren<QLabel*>("conflict_label", Qt::FindDirectChildrenOnly);
  const QList<CustomKeySequenceEdit*> edits =
      keys->findChildren<CustomKeySequenceEdit*>();
  const QList<QComboBox*> states = keys->findChildren<QComboBox*>();
  // Every row of a room with everything on.
  ASSERT_EQ(marks.size(), kHotkeyCount);
  ASSERT_EQ(edits.size(), kHotkeyCount);
  // The grid's row number is the hot key's type. The layout gives an item index for a widget, and
  // getItemPosition turns that into the row. The captures are references, so after keys and marks
  // are set to those of a new dialog further down, this function reads the new one. A row without
  // a mark gives "?", which equals neither "X" nor a blank.
  auto mark_of = [&](int type) {
    for (QLabel* mark : marks) {
      const int row = keys->layout()->indexOf(mark);
      int r = 0, column = 0, span_r = 0, span_c = 0;
      static_cast<QGridLayout*>(keys->layout())
          ->getItemPosition(row, &r, &column, &span_r, &span_c);
      if (r == type)
        return mark->text().toStdString();
    }
    return std::string("?");
  };
  // Reset on the defaults sends nothing.
  int sent = 0;
  // The context of the connection. It is declared after the counter and so destroyed before it,
  // which ends the connection while the counter still exists.
  QObject counting;
  QObject::connect(control(), &ConfControlCenter::sig_SetHotKey, &counting,
                   [&](HotkeyType, HotkeyState, QKeySequence) { ++sent; });
  QPushButton* reset = page->findChild<QPushButton*>("reset_button");
  // Only the keys of functions this version leaves out are not
  // registered.
  const auto expected_mark = [&](int type) {
    // The expected state without conflicts: rows marked unavailable in the settings show "X" even
    // on the defaults, the others a blank.
    return settings()->hot_keys.current_set()[type].unavailable ? "X" : " ";
  };
  QTest::mouseClick(reset, Qt::LeftButton);
  EXPECT_EQ(sent, 0);
  for (int type = 0; type < kHotkeyCount; ++type)
    EXPECT_EQ(mark_of(type), expected_mark(type)) << type;

  // Row 2 takes row 0's key: stored, not registered, marked.
  CustomKeySequenceEdit* mute = edits[HOTKEY_LOCAL_MUTE];
  // The field has to have the focus to record the keys typed next.
  mute->setFocus();
  QTest::keyClick(mute, Qt::Key_S, Qt::AltModifier);
  // The conflict does not keep the key from being stored, neither in memory nor in the file.
  EXPECT_EQ(settings()->hot_keys.current_set()[HOTKEY_LOCAL_MUTE].key,
            QKeySequence("Alt+S"));
  EXPECT_EQ(Reread()->hot_keys.current_set()[HOTKEY_LOCAL_MUTE].key,
            QKeySequence("Alt+S"));
  // The mark goes to the row that came second. The row that already held the key keeps it and
  // stays unmarked.
  EXPECT_EQ(mark_of(HOTKEY_LOCAL_MUTE), "X");
  EXPECT_EQ(mark_of(HOTKEY_APPLY_SPEAK), " ");
  // The mark says why under the pointer; no mark, no tip.
  for (QLabel* mark : marks) {
    // Narrows the marked rows to the one for muting, through its row in the grid, since the text
    // about a taken key is expected for a conflict and not for rows that are unavailable.
    if (mark->text() == "X" &&
        !settings()->hot_keys.current_set()[HOTKEY_LOCAL_MUTE].unavailable &&
        keys->layout()->indexOf(mark) >= 0) {
      int r = 0, column = 0, span_r = 0, span_c = 0;
      static_cast<QGridLayout*>(keys->layout())
          ->getItemPosition(keys->layout()->indexOf(mark), &r, &column, &span_r,
                            &span_c);
      if (r == HOTKEY_LOCAL_MUTE) {
        EXPECT_EQ(mark->toolTip(),
                  "This key is already taken by another program or hot key.");
      }
    }
    if (mark->text() == " ") {
      EXPECT_TRUE(mark->toolTip().isEmpty());
    }
  }
  // Row 0 not used: the frame registers the freed key for row 2.
  ChooseByKeys(states[HOTKEY_APPLY_SPEAK], HOTKEY_STATE_NOT_USED);
  // Nothing was done to the mute row itself: giving up the key in one row has to make the page
  // look at the others again.
  EXPECT_EQ(mark_of(HOTKEY_LOCAL_MUTE), " ");
  EXPECT_EQ(settings()->hot_keys.current_set()[HOTKEY_APPLY_SPEAK].state,
            HOTKEY_STATE_NOT_USED);
  // The mute key typed into the frame, with the dialog closed, mutes the
  // microphone.
  delete dialog;
  // Taken before the key press, so the check is for a change and does not depend on whether the
  // microphone started muted.
  const bool muted = voice()->IsMicrophoneMuted();
  frame_->activateWindow();
  // A shortcut of a window works while that window is active, so the key is sent after the window
  // system has made it so.
  ASSERT_TRUE(PumpUntil([&] { return frame_->isActiveWindow(); }));
  QTest::keyClick(frame_, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(PumpUntil([&] { return voice()->IsMicrophoneMuted() != muted; }));
  // Reset brings back the defaults of the rows that differ, which clears
  // the mark.
  dialog = Open(ConfSettingDialog::kHotKey);
  ASSERT_NE(dialog, nullptr);
  // The first dialog is gone and its widgets with it, so page, keys, marks and reset are fetched
  // again. The lists edits and states still point into the old dialog and are not used from here
  // on.
  page = dialog->GetPage(ConfSettingDialog::kHotKey);
  keys = page->findChild<QWidget*>("key_widget");
  marks =
      keys->findChildren<QLabel*>("conflict_label", Qt::FindDirectChildrenOnly);
  reset = page->findChild<QPushButton*>("reset_button");
  // The changes made in the first dialog were counted as well, so the counter starts again for the
  // reset alone.
  sent = 0;
  QTest::mouseClick(reset, Qt::LeftButton);
  // At least two rows differ from the defaults here: the one for speaking by its state and the one
  // for muting by its key.
  EXPECT_GE(sent, 2);
  EXPECT_EQ(settings()->hot_keys.current_set(),
            settings()->hot_keys.default_set());
  for (int type = 0; type < kHotkeyCount; ++type)
    EXPECT_EQ(mark_of(type), expected_mark(type)) << type;
  // Hot keys off: no marks, rows disabled.
  QCheckBox* open = page->findChild<QCheckBox*>("open_hotkey");
  QTest::mouseClick(open, Qt::LeftButton, Qt::NoModifier,
                    QPoint(8, open->height() / 2));
  EXPECT_FALSE(keys->isEnabled());
  EXPECT_FALSE(Reread()->hot_keys.open());
  // Compared with a blank and not with expected_mark, because with the hot keys off the rows
  // marked unavailable show nothing either.
  for (int type = 0; type < kHotkeyCount; ++type)
    EXPECT_EQ(mark_of(type), " ") << type;
}

// The controls a room's start-up options take off the pages.
struct HiddenCase {
  // Becomes the end of the test's name, so it must be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  std::vector<int32_t> switches;
  // The page that is opened and searched. It must be one the room still offers with these
  // switches, or GetPage gives null.
  int page;
  // Object names (or check box and radio texts) that must be there, and
  // those that must not.
  std::vector<const char*> present;
  // Each name here should be one that HasControl finds in a room without the switch. A misspelled
  // name would be absent too and prove nothing.
  std::vector<const char*> absent;
};

// One switch may take more than one control: 76 takes the quality scale along with the rate
// control, and 13 takes the note on the own windows with the screen recording. The pairs 11 and
// 13, and 17 and 18, mirror each other, so what is present in one case is absent in the other.
const HiddenCase kHiddenCases[] = {
    {"svc_send_forced",
     {74},
     ConfSettingDialog::kVideo,
     {"svc_recv_type_combo", "encode_rc_mode_combo"},
     {"Scalable video coding send"}},
    {"svc_receive_forced",
     {75},
     ConfSettingDialog::kVideo,
     {"Scalable video coding send", "encode_rc_mode_combo"},
     {"svc_recv_type_combo"}},
    {"rate_control_forced",
     {76},
     ConfSettingDialog::kVideo,
     {"Scalable video coding send", "svc_recv_type_combo"},
     {"encode_rc_mode_combo", "quality_scale_slider"}},
    // The screen recording says what leaving the program's windows out
    // shows.
    {"mix_record_off",
     {11},
     ConfSettingDialog::kRecord,
     {"Screen record", "screen_widget", "own_ui_note_label"},
     {"Mix record", "mix_widget"}},
    {"screen_record_off",
     {13},
     ConfSettingDialog::kRecord,
     {"Mix record", "mix_widget"},
     {"Screen record", "screen_widget", "own_ui_note_label"}},
    {"mix_live_off",
     {17},
     ConfSettingDialog::kLive,
     {"screen_widget", "Pop up settings dialog box before live"},
     {"mix_widget"}},
    {"screen_live_off",
     {18},
     ConfSettingDialog::kLive,
     {"mix_widget"},
     {"screen_widget"}},
    {"no_data_modules",
     {1, 3, 4},
     ConfSettingDialog::kGeneral,
     {"default_video_layout_combo", "right_panel_module_combo"},
     {"default_module_combo", "hide_video_container_combo"}},
};

class SettingHiddenControlsTest
    : public SettingDialogTest,
      public testing::WithParamInterface<HiddenCase> {};

// Tries the name as an object name first and then as the text of a button, which covers check
// boxes and radio buttons. A control counts as there even if it is hidden or disabled, so an
// absent one must not have been created at all.
bool HasControl(QWidget* page, const char* name) {
  const QString text = QString::fromUtf8(name);
  if (page->findChild<QWidget*>(text))
    return true;
  for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
    if (button->text() == text)
      return true;
  }
  return false;
}

TEST_P(SettingHiddenControlsTest, TheRoomTakesControlsOff) {
  const HiddenCase& c = GetParam();
  EnterRoom(c.switches);
  ASSERT_FALSE(HasFatalFailure());
  ConfSettingDialog* dialog = Open(c.page);
  ASSERT_NE(dialog, nullptr);
  QWidget* page = dialog->GetPage(c.page);
  ASSERT_NE(page, nullptr);
  // Checked along with the absent ones, because an empty page would pass those on its own.
  for (const char* name : c.present)
    EXPECT_TRUE(HasControl(page, name)) << name;
  for (const char* name : c.absent)
    EXPECT_FALSE(HasControl(page, name)) << name;
}

// Names the tests after the table's rows, so a single switch can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Rooms,
                         SettingHiddenControlsTest,
                         testing::ValuesIn(kHiddenCases),
                         [](const testing::TestParamInfo<HiddenCase>& info) {
                           return std::string(info.param.name);
                         });

// Without whiteboard, file share and media player the hot key page has no
// module switches: "Switch video layout:" follows the video tour.
TEST_F(SettingDialogTest, HotKeyRowsFollowTheRoom) {
  EnterRoom({1, 3, 4});
  ASSERT_FALSE(HasFatalFailure());
  ConfSettingDialog* dialog = Open(ConfSettingDialog::kHotKey);
  ASSERT_NE(dialog, nullptr);
  auto* keys = dialog->GetPage(ConfSettingDialog::kHotKey)
                   ->findChild<QWidget*>("key_widget");
  ASSERT_NE(keys, nullptr);
  // The rows are read from the grid and not from the list of child widgets, so the order is the
  // one the user sees.
  auto* grid = static_cast<QGridLayout*>(keys->layout());
  std::vector<std::string> labels;
  for (int row = 0; row < grid->rowCount(); ++row) {
    // A cell without an item gives null, and an item need not hold a label; both are passed over,
    // so just the texts of the first column are collected.
    QLayoutItem* item = grid->itemAtPosition(row, 0);
    if (auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr)
      labels.push_back(label->text().toStdString());
  }
  // The whole list is compared in order, so a switch for a module that is still there, or a gap
  // filled by the wrong row, fails the case.
  EXPECT_EQ(labels, (std::vector<std::string>{
                        "Apply/Cancel speak:", "Apply/Cancel keynote:",
                        "Local mute/Cancel mute:", "Share/Cancel video:",
                        "Start/Stop screen share:", "Start/Stop record:",
                        "Start/Stop video tour:", "Switch video layout:",
                        "Switch fullscreen:", "Switch main video:"}));
}

}  // namespace
}  // namespace conf
