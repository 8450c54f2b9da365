// The two name dialogs of a video device over the program's engine in a
// room: one table over both classes and both modes, worked through their
// widgets as the user would.
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_change_video_device_name_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_change_video_name_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/modal_closer.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

// The label is the trace text and also part of the name typed in the first test. Distinct labels
// matter there: the applied and returned rows of one class work on the same camera, so the
// returned row can tell its own name from the one the applied row stored.
struct Case {
  const char* label;
  bool device_name;  // ConfChangeVideoDeviceNameDialog, else the show name
  bool return_only;
};
constexpr Case kCases[] = {
    {"device name, applied", true, false},
    {"device name, returned", true, true},
    {"display name, applied", false, false},
    {"display name, returned", false, true},
};

// Both change signals feed one list, so a test can check what was applied without asking which
// dialog class sent it.
class ConfVideoNameDialogsTest : public AvRoomEnteredTest {
 public:
  void SetUp() override {
    AvRoomEnteredTest::SetUp();
    // A skip or fatal failure in the base SetUp only leaves that function. Without this check the
    // connections below would run without a room having been entered.
    if (IsSkipped() || HasFatalFailure())
      return;
    QObject::connect(control(), &ConfControlCenter::sig_ChangeVideoDeviceName,
                     [this](vv::DeviceIdentity, std::string name) {
                       applied_.push_back(name);
                     });
    QObject::connect(control(), &ConfControlCenter::sig_ChangeVideoShowName,
                     [this](vv::DeviceIdentity, std::string name) {
                       applied_.push_back(name);
                     });
  }

  // Builds the row's dialog and shows it without a modal loop, so the test keeps control and works
  // the widgets itself. The dialog has no parent, which leaves the returned pointer as its sole
  // owner.
  std::unique_ptr<ConfVideoNameDialogBase> Make(const Case& c,
                                                vv::DeviceIdentity device) {
    std::unique_ptr<ConfVideoNameDialogBase> dialog;
    if (c.device_name) {
      dialog = std::make_unique<ConfChangeVideoDeviceNameDialog>(
          device, c.return_only, nullptr);
    } else {
      dialog = std::make_unique<ConfChangeVideoNameDialog>(
          device, c.return_only, nullptr);
    }
    // The two names differ on purpose: taking the default must change the text and so turn Save
    // on.
    dialog->SetDefaultName("Default");
    dialog->SetName("Current");
    dialog->show();
    return dialog;
  }

  // Reads back from the own record the very name the row's class changes, the device name or the
  // show text.
  std::string OwnName(const Case& c, vv::DeviceIdentity device) {
    return c.device_name ? Own().GetVideoDeviceName(device.value)
                         : Own().GetVideoDeviceShowText(device.value);
  }

  std::vector<std::string> applied_;
};

QLineEdit* Edit(QWidget* dialog) {
  return dialog->findChild<QLineEdit*>("name_eidt");
}
QPushButton* Button(QWidget* dialog, const char* name) {
  return dialog->findChild<QPushButton*>(name);
}

TEST_F(ConfVideoNameDialogsTest, SaveFollowsTheTextAndTheMode) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // The fixture lives through all rows. Without the clear, the third row would still find "
    // device name, applied" from the first row and its one-element comparison would fail.
    applied_.clear();
    const vv::DeviceIdentity device = Camera(1);
    std::unique_ptr<ConfVideoNameDialogBase> dialog = Make(c, device);
    QLineEdit* edit = Edit(dialog.get());
    QPushButton* save = Button(dialog.get(), "save_btn");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(edit->text(), "Current");
    EXPECT_FALSE(save->isEnabled());

    // Save is on only while the text differs from the name in force.
    edit->setText("Other");
    EXPECT_TRUE(save->isEnabled());
    edit->setText("Current");
    EXPECT_FALSE(save->isEnabled());
    QTest::mouseClick(Button(dialog.get(), "default_btn"), Qt::LeftButton);
    EXPECT_EQ(edit->text(), "Default");
    EXPECT_TRUE(save->isEnabled());

    // An empty name is refused with the class's message; the dialog stays.
    edit->clear();
    // A click on a disabled QPushButton does nothing, so the button is forced on to make sure the
    // click reaches the dialog's own check for an empty name.
    save->setEnabled(true);
    const QString refusal = CloseMessageBoxDuring([&] { save->click(); });
    EXPECT_EQ(refusal, c.device_name ? "Video device name cannot be empty!"
                                     : "Video display name cannot be empty!");
    EXPECT_TRUE(dialog->isVisible());
    // A dialog that has not finished also reports Rejected. This only rules out acceptance; the
    // visibility check shows that it is still open.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);

    // Blanks are a name.
    const std::string typed = std::string("  ") + c.label;
    // The two leading blanks must survive: "  device name, applied" is expected back unchanged, so
    // any trimming on the way would fail the comparisons below.
    edit->setText(QString::fromStdString(typed));
    EXPECT_EQ(CloseMessageBoxDuring([&] { save->click(); }), QString());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The modes exclude each other: a returned name is read through GetName and nothing is sent,
    // while an applied name goes out by signal and leaves GetName empty.
    if (c.return_only) {
      EXPECT_EQ(dialog->GetName().toStdString(), typed);
      EXPECT_TRUE(applied_.empty());
      EXPECT_NE(OwnName(c, device), typed);
    } else {
      EXPECT_TRUE(dialog->GetName().isEmpty());
      EXPECT_EQ(applied_, std::vector<std::string>{typed});
      // The signal has been recorded by the time the click returns, but the own record is polled
      // while events run, as its update may come later.
      EXPECT_TRUE(PumpUntil([&] { return OwnName(c, device) == typed; }));
    }
  }
}

TEST_F(ConfVideoNameDialogsTest, ARefusedNameKeepsTheDialogOpen) {
  // No device of the own record has this identity.
  const vv::DeviceIdentity missing{0x0000ABCDu};
  for (const Case& c : kCases) {
    // A dialog that only returns the name asks nothing of the engine, so there is no refusal to
    // provoke.
    if (c.return_only)
      continue;
    SCOPED_TRACE(c.label);
    std::unique_ptr<ConfVideoNameDialogBase> dialog = Make(c, missing);
    Edit(dialog.get())->setText("Named");
    const QString text = CloseMessageBoxDuring(
        [&] { Button(dialog.get(), "save_btn")->click(); });
    // Only the fixed start of the message and the presence of a code are checked, so the test does
    // not depend on which error the engine gives.
    EXPECT_TRUE(text.startsWith(c.device_name
                                    ? "Change video device name failure! "
                                    : "Change video display name failure! "))
        << text.toStdString();
    EXPECT_TRUE(text.contains("(Error code ")) << text.toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Edit(dialog.get())->text(), "Named");
    EXPECT_TRUE(applied_.empty());
  }
}

TEST_F(ConfVideoNameDialogsTest, EscapeAndTheCloseButtonReject) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    for (bool escape : {true, false}) {
      std::unique_ptr<ConfVideoNameDialogBase> dialog = Make(c, Camera(0));
      Edit(dialog.get())->setText("Never applied");
      if (escape) {
        // sendEvent delivers the key before it returns and does not take ownership, so the event
        // can live on the stack and the result can be checked at once.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog.get(), &key);
      } else {
        QPushButton* close = Button(dialog.get(), "close_btn");
        ASSERT_NE(close, nullptr);
        close->click();
      }
      EXPECT_FALSE(dialog->isVisible());
      EXPECT_EQ(dialog->result(), QDialog::Rejected);
      // "Never applied" was typed before, yet even the rows that return the name must give nothing
      // after a rejection.
      EXPECT_TRUE(dialog->GetName().isEmpty());
    }
  }
  // One check after the loops covers all eight dialogs, four rows closed in two ways, because the
  // list is not cleared in between.
  EXPECT_TRUE(applied_.empty());
}

}  // namespace
}  // namespace conf
