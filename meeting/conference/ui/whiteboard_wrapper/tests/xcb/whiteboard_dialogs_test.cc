// The new-document dialog and the view menu over the views of an engine of
// an in-process room, on a private X server with openbox: the dialog's
// refusals keep it open and store nothing, a valid "New" stores only what
// changed; the view menu's fits, zoom row and thumbnails reach the views.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "meeting/conference/ui/whiteboard_wrapper/tests/support/whiteboard_test_room.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_more_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_setting_data.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_view_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_new_document_dialog.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "tests/xvfb/xvfb_environment.h"
#include "widgets/message_box_widget.h"

namespace {

using wb_testing::QuietSetting;

const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1280, .height = 900, .window_manager = true});

class WhiteboardDialogsTest : public wb_testing::WhiteboardRoomTest {
 protected:
  void SetUp() override {
    ASSERT_NE(kDisplay, nullptr);
    wb_launcher::WhiteboardSetting setting = QuietSetting();
    setting.show_new_dialog = true;
    ASSERT_TRUE(Start(setting));
  }
  WbSettingData* Setting() {
    return WbDataCenter::GetInstance(false)->setting();
  }
};

// Clicks "New" with the fields set; an error box that opens is closed
// from the queue its loop runs. True when the dialog accepted.
bool Confirm(WhiteboardNewDocumentDialog* dialog,
             const QString& name,
             const QString& pages,
             int size_index,
             bool no_prompt,
             bool* box_shown) {
  dialog->findChild<QLineEdit*>("name_edit")->setText(name);
  dialog->findChild<QLineEdit*>("page_edit")->setText(pages);
  dialog->findChild<QComboBox*>("doc_size_combo")->setCurrentIndex(size_index);
  dialog->findChild<QCheckBox*>("show_check")->setChecked(no_prompt);
  *box_shown = false;
  QMetaObject::invokeMethod(
      dialog,
      [box_shown] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
          if (auto* box = qobject_cast<MessageBoxWidget*>(w);
              box && box->isVisible()) {
            *box_shown = true;
          }
        }
        MessageBoxWidget::CloseAll();
      },
      Qt::QueuedConnection);
  dialog->OnNew();
  return dialog->result() == QDialog::Accepted;
}

TEST_F(WhiteboardDialogsTest, TheNewDocumentDialogRefusesAndStoresOnlyChanges) {
  Setting()->page_size = kWbPageSizeA3;
  Setting()->page_number = 10;
  struct Case {
    const char* name;
    const char* pages;
    int size_index;
    bool accepted;
  } kCases[] = {
      {"", "5", 1, false},    {"a/b", "5", 1, false}, {"a\"b", "5", 1, false},
      {"a:b", "5", 1, false}, {"ok", "0", 1, false},  {"ok", "", 1, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.pages);
    WhiteboardNewDocumentDialog dialog(nullptr);
    bool box = false;
    EXPECT_EQ(Confirm(&dialog, c.name, c.pages, c.size_index, false, &box),
              c.accepted);
    EXPECT_TRUE(box) << "the refusal is shown";
    EXPECT_TRUE(dialog.name().isEmpty());
  }
  EXPECT_TRUE(launcher_.saved.empty());

  {
    // Unchanged values save nothing; 16 characters pass, a 17th is cut.
    WhiteboardNewDocumentDialog dialog(nullptr);
    bool box = false;
    ASSERT_TRUE(Confirm(&dialog, "abcdefghijklmnopq", "10", 0, false, &box));
    EXPECT_FALSE(box);
    EXPECT_EQ(dialog.name(), "abcdefghijklmnop");
    EXPECT_TRUE(launcher_.saved.empty());
  }
  {
    // A4, 5 pages and "Don't prompt again" are stored and saved.
    WhiteboardNewDocumentDialog dialog(nullptr);
    bool box = false;
    ASSERT_TRUE(Confirm(&dialog, "Lesson", "5", 1, true, &box));
    EXPECT_EQ(dialog.name(), "Lesson");
    ASSERT_EQ(launcher_.saved.size(), 1u);
    EXPECT_EQ(launcher_.saved[0].document_size, kWbPageSizeA4);
    EXPECT_EQ(launcher_.saved[0].document_page_number, 5);
    EXPECT_FALSE(launcher_.saved[0].show_new_dialog);
  }
  // A stored size of neither A3 nor A4 selects none and stores A3.
  Setting()->page_size = 7;
  WhiteboardNewDocumentDialog dialog(nullptr);
  EXPECT_EQ(dialog.findChild<QComboBox*>("doc_size_combo")->currentIndex(), -1);
  EXPECT_EQ(dialog.findChild<QLineEdit*>("page_edit")->text(), "5");
  EXPECT_TRUE(dialog.findChild<QCheckBox*>("show_check")->isChecked());
}

TEST_F(WhiteboardDialogsTest, TheViewMenuReachesTheViews) {
  QWidget host;
  host.resize(800, 600);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  WhiteboardWrapper* wrapper = WbWrapper();
  ASSERT_TRUE(wrapper->Initialize(&host));
  const wb::WBID id = NewDocument(bob_, "board", 2, 1);
  alice_->engine.SetActiveDocument(alice_->engine.FindDocument(id));
  ASSERT_TRUE(WaitFor([] {
    wb::IWBToolBar::Target* tools = WbToolBarTarget();
    return tools && tools->GetDocPageCount() == 2;
  }));
  wb::IWBToolBar::Target* tools = WbToolBarTarget();

  {
    WBViewMenu menu(&host);
    auto* reset = menu.findChild<QPushButton*>("zoom_reset_button");
    ASSERT_NE(reset, nullptr);
    menu.OnZoomReset();
    EXPECT_EQ(reset->text(), "100%");
    menu.OnZoomIn();
    EXPECT_EQ(reset->text(), "125%");
    // Free zoom: neither fit is checked.
    for (QAction* action : menu.fit_group()->actions())
      EXPECT_FALSE(action->isChecked()) << action->text().toStdString();
    menu.OnFitActionTriggered(menu.findChild<QAction*>("fit_width_action"));
  }
  {
    WBViewMenu menu(&host);
    EXPECT_TRUE(menu.findChild<QAction*>("fit_width_action")->isChecked());
    EXPECT_FALSE(menu.findChild<QAction*>("fit_window_action")->isChecked());
  }
  const bool shown = tools->IsThumbnailShown();
  {
    WBViewMenu menu(&host);
    EXPECT_EQ(menu.findChild<QAction*>("thumbnail_action")->isChecked(), shown);
    menu.OnThumbnailTriggered();
  }
  ASSERT_TRUE(WaitFor([&] { return tools->IsThumbnailShown() != shown; }));
  wrapper->Uninitialize();
}

// Saving from the more menu writes the file chosen; the name proposed is
// the document's made safe, so another participant's "../../x" proposes
// "x.ewb"; a current document changed while the dialog runs saves
// nothing.
TEST_F(WhiteboardDialogsTest, TheMoreMenuSavesTheChosenFile) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  QWidget host;
  host.resize(800, 600);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  ASSERT_TRUE(WbWrapper()->Initialize(&host));
  const wb::WBID id = NewDocument(bob_, "../../x", 2, 1);
  alice_->engine.SetActiveDocument(alice_->engine.FindDocument(id));
  ASSERT_TRUE(WaitFor([&] {
    wb::IWBTabBar::Target* tabs = WbTabBarTarget();
    return tabs && tabs->GetCurrentTabInfo().id == id;
  }));
  QString proposed;
  WBMoreMenu::SetSaveFileChooserForTesting([&](QWidget*, const QString& name) {
    proposed = name;
    return out.path() + "/" + name;
  });
  {
    WBMoreMenu menu(id, &host);
    menu.SaveDocument();
  }
  EXPECT_EQ(proposed, "x.ewb");
  // The file chosen, not a folder named after the document.
  const QString saved = out.path() + "/x.ewb";
  EXPECT_TRUE(WaitFor([&] { return QFileInfo(saved).size() > 0; }))
      << saved.toStdString();
  EXPECT_FALSE(QFileInfo::exists(out.path() + "/x"));
  EXPECT_FALSE(QFileInfo::exists(out.path() + "/../x.ewb"));

  // The current document changes while the dialog is open: nothing saved.
  const wb::WBID other = NewDocument(bob_, "other", 1, 2);
  WBMoreMenu::SetSaveFileChooserForTesting([&](QWidget*, const QString& name) {
    alice_->engine.SetActiveDocument(alice_->engine.FindDocument(other));
    Settle();
    return out.path() + "/late/" + name;
  });
  {
    WBMoreMenu menu(id, &host);
    menu.SaveDocument();
  }
  Settle();
  EXPECT_FALSE(QFileInfo::exists(out.path() + "/late"));
  WBMoreMenu::SetSaveFileChooserForTesting(nullptr);
  WbWrapper()->Uninitialize();
}

// A second picture export of the document asked for while the first runs
// says so, and writes nothing.
TEST_F(WhiteboardDialogsTest, ASecondPictureExportSaysTheFirstStillRuns) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  QWidget host;
  host.resize(800, 600);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  ASSERT_TRUE(WbWrapper()->Initialize(&host));
  const wb::WBID id = NewDocument(bob_, "pages", 3, 1);
  alice_->engine.SetActiveDocument(alice_->engine.FindDocument(id));
  ASSERT_TRUE(WaitFor([&] {
    wb::IWBTabBar::Target* tabs = WbTabBarTarget();
    return tabs && tabs->GetCurrentTabInfo().id == id &&
           room_.EveryoneLoaded(1);
  }));
  QStringList chosen = {out.path() + "/first.png", out.path() + "/second.png"};
  WBMoreMenu::SetSaveFileChooserForTesting(
      [&](QWidget*, const QString&) { return chosen.takeFirst(); });
  QStringList toasts;
  {
    WBMoreMenu menu(id, &host);
    menu.SaveDocument();
    menu.SaveDocument();
    for (QLabel* label : menu.findChildren<QLabel*>("message_label"))
      toasts.append(label->text());
  }
  EXPECT_EQ(toasts,
            QStringList{"The document is still being saved as pictures"});
  EXPECT_TRUE(WaitFor([&] {
    return QFileInfo::exists(out.path() + "/first_3.png") ||
           QFileInfo::exists(out.path() + "/first3.png") ||
           QDir(out.path()).entryList({"first*.png"}).size() == 3;
  }));
  EXPECT_TRUE(QDir(out.path()).entryList({"second*"}).isEmpty());
  WBMoreMenu::SetSaveFileChooserForTesting(nullptr);
  WbWrapper()->Uninitialize();
}

// Renaming from the more menu: "Rename" is enabled only by a changed text,
// a new name reaches the other participant, and a name another
// participant gives while the dialog is open is kept.
TEST_F(WhiteboardDialogsTest, TheMoreMenuRenamesAndKeepsAnotherRename) {
  QWidget host;
  host.resize(800, 600);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  ASSERT_TRUE(WbWrapper()->Initialize(&host));
  const wb::WBID id = NewDocument(bob_, "board", 1, 1);
  ASSERT_TRUE(WaitFor([&] {
    wb::IWBTabBar::Target* tabs = WbTabBarTarget();
    return tabs && tabs->GetTabInfo(id).id == id;
  }));
  // Answers the dialog that the menu runs: `text` typed, then `before`
  // runs and "Rename" is clicked when it is enabled.
  bool enabled_unchanged = true;
  const auto answer = [&](const QString& text, std::function<void()> before) {
    QMetaObject::invokeMethod(
        &host,
        [&, text, before] {
          for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || !dialog->isVisible())
              continue;
            auto* edit = dialog->findChild<QLineEdit*>("text_eidt");
            auto* save = dialog->findChild<QPushButton*>("save_btn");
            if (!edit || !save)
              continue;
            enabled_unchanged = save->isEnabled();
            edit->setText(text);
            if (before)
              before();
            if (save->isEnabled())
              save->click();
            else
              dialog->reject();
          }
        },
        Qt::QueuedConnection);
  };
  {
    answer("Lesson 4", nullptr);
    WBMoreMenu menu(id, &host);
    menu.ChangeDocumentName();
  }
  EXPECT_FALSE(enabled_unchanged) << "Rename needs a changed text";
  ASSERT_TRUE(WaitFor([&] {
    wb::IWBDoc* doc = bob_->engine.FindDocument(id);
    return doc && doc->GetInfo().name == "Lesson 4";
  }));
  {
    // Bob's own rename arrives while the dialog is open: his stands.
    answer("Mine", [&] {
      bob_->engine.FindDocument(id)->SetDocName("Bob's");
      Settle();
    });
    WBMoreMenu menu(id, &host);
    menu.ChangeDocumentName();
  }
  Settle();
  EXPECT_TRUE(WaitFor([&] {
    return alice_->engine.FindDocument(id)->GetInfo().name == "Bob's";
  }));
  Settle();
  EXPECT_EQ(bob_->engine.FindDocument(id)->GetInfo().name, "Bob's");
  WbWrapper()->Uninitialize();
}

}  // namespace
