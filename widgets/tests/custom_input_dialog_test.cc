#include "widgets/custom_input_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "gtest/gtest.h"
#include "widgets/tests/support/pointer.h"
#include "widgets/tests/support/test_app.h"
#include "widgets/tests/support/wait.h"

namespace {

using widgets_testing::MouseClick;
using widgets_testing::RunUntil;

constexpr int kDialogWaitMs = 10000;

QLineEdit* InputEdit(CustomInputDialog& dialog) {
  return dialog.findChild<QLineEdit*>("text_eidt");
}
QPushButton* InputButton(CustomInputDialog& dialog, const char* name) {
  return dialog.findChild<QPushButton*>(name);
}

// Runs the dialog modally and does `act` once it shows; a dialog still
// open afterwards is ended with 7.
int RunInputDialog(CustomInputDialog& dialog,
                   const std::function<void()>& act) {
  QTimer::singleShot(0, &dialog, [&] {
    if (RunUntil([&] { return dialog.isVisible(); }, kDialogWaitMs))
      act();
    if (dialog.isVisible())
      dialog.done(7);
  });
  return dialog.exec();
}

class CustomInputDialogTest : public ::testing::Test {
 protected:
  QApplication* app_ = widgets_testing::TestApp();
};

TEST_F(CustomInputDialogTest, TextAfterSaveAndTheInitialTextOtherwise) {
  enum class End { kSaveButton, kReturn, kCancelButton, kCloseButton, kEscape };
  struct Case {
    const char* what;
    End end;
    int result;
    const char* text;
  } kCases[] = {
      {"save button", End::kSaveButton, QDialog::Accepted, "Team red"},
      {"Return", End::kReturn, QDialog::Accepted, "Team red"},
      {"cancel button", End::kCancelButton, QDialog::Rejected, "Team"},
      {"close button", End::kCloseButton, QDialog::Rejected, "Team"},
      {"Escape", End::kEscape, QDialog::Rejected, "Team"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CustomInputDialog dialog("Team", false, nullptr);
    dialog.SetButtonTexts("Rename", "Cancel");
    const int result = RunInputDialog(dialog, [&] {
      QLineEdit* edit = InputEdit(dialog);
      edit->setFocus();
      edit->end(false);
      QTest::keyClicks(edit, " red");
      switch (c.end) {
        case End::kSaveButton:
          MouseClick(InputButton(dialog, "save_btn"), QPoint(5, 5));
          break;
        case End::kReturn:
          QTest::keyClick(edit, Qt::Key_Return);
          break;
        case End::kCancelButton:
          MouseClick(InputButton(dialog, "cancel_btn"), QPoint(5, 5));
          break;
        case End::kCloseButton:
          MouseClick(InputButton(dialog, "close_btn"), QPoint(5, 5));
          break;
        case End::kEscape:
          QTest::keyClick(edit, Qt::Key_Escape);
          break;
      }
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(dialog.GetText(), c.text);
  }
}

TEST_F(CustomInputDialogTest, RequiredChangeEnablesSaveOnlyForANewText) {
  CustomInputDialog dialog("Slides", true, nullptr);
  QPushButton* save = InputButton(dialog, "save_btn");
  QLineEdit* edit = InputEdit(dialog);
  EXPECT_EQ(edit->text(), "Slides");
  EXPECT_FALSE(save->isEnabled());
  int result = RunInputDialog(dialog, [&] {
    edit->setFocus();
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_2);
    EXPECT_TRUE(save->isEnabled());
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_FALSE(save->isEnabled());
    // Case counts.
    edit->selectAll();
    QTest::keyClicks(edit, "slides");
    EXPECT_TRUE(save->isEnabled());
    edit->setText("Slides");
    EXPECT_FALSE(save->isEnabled());
    // Return does not save while the text is unchanged.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
  });
  EXPECT_EQ(result, 7);
  EXPECT_EQ(dialog.GetText(), "Slides");
}

TEST_F(CustomInputDialogTest, WithoutRequiredChangeEvenAnEmptyTextSaves) {
  CustomInputDialog dialog(QString(), false, nullptr);
  EXPECT_TRUE(InputButton(dialog, "save_btn")->isEnabled());
  const int result = RunInputDialog(
      dialog, [&] { QTest::keyClick(InputEdit(dialog), Qt::Key_Return); });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dialog.GetText(), QString());
}

TEST_F(CustomInputDialogTest, SettersShapeTheParts) {
  CustomInputDialog dialog("old", false, nullptr);
  auto* label = dialog.findChild<QLabel*>("input_label");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isHidden());
  dialog.SetInputLabel("Please enter a password.");
  EXPECT_FALSE(label->isHidden());
  EXPECT_EQ(label->text(), "Please enter a password.");

  dialog.SetPasswordMode(true);
  EXPECT_EQ(InputEdit(dialog)->echoMode(), QLineEdit::Password);
  dialog.SetPasswordMode(false);
  EXPECT_EQ(InputEdit(dialog)->echoMode(), QLineEdit::Normal);

  dialog.SetButtonTexts("Add", "Cancel");
  dialog.SetButtonTexts("OK", QString());
  EXPECT_EQ(InputButton(dialog, "save_btn")->text(), "OK");
  EXPECT_EQ(InputButton(dialog, "cancel_btn")->text(), "Cancel");
  EXPECT_TRUE(InputButton(dialog, "save_btn")->isDefault());

  // SetText changes the line edit, not the text answered after a cancel.
  dialog.SetText("shown");
  EXPECT_EQ(InputEdit(dialog)->text(), "shown");
  EXPECT_EQ(dialog.GetText(), "old");
  dialog.SetTitle("Rename document");
  EXPECT_EQ(dialog.findChild<QLabel*>("title_label")->text(),
            "Rename document");
}

}  // namespace
