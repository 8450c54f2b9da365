/*
 * Builds a one-line text prompt and keeps the answer apart from what is being typed. SetupContent
 * creates and wires the widgets; typing goes through OnTextChanged, which governs the save button,
 * and only OnSave copies the line edit into text_. GetText reads text_ and not the edit, so
 * cancelling discards whatever was typed.
 */
#include "widgets/custom_input_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CustomInputDialog::CustomInputDialog(const QString& text,
                                     bool require_change,
                                     QWidget* parent)
    : CustomDialog(parent), text_(text), require_change_(require_change) {
  // Runs once text_ and require_change_ are set, since SetupContent reads both.
  InitUI();
}

CustomInputDialog::~CustomInputDialog() = default;

void CustomInputDialog::SetupContent(QWidget* workspace) {
  auto* layout = new QVBoxLayout(workspace);
  layout->setSpacing(10);
  layout->setContentsMargins(20, 20, 20, 20);

  input_label_ = new QLabel(workspace);
  input_label_->setObjectName("input_label");
  input_label_->hide();
  layout->addWidget(input_label_, 0);

  edit_ = new QLineEdit(text_, workspace);
  edit_->setObjectName("text_eidt");
  layout->addWidget(edit_, 0);

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(10);
  buttons->setContentsMargins(5, 0, 5, 0);
  buttons->addStretch();
  save_ = new QPushButton(workspace);
  save_->setObjectName("save_btn");
  save_->setDefault(true);
  // The edit starts out equal to text_, and its textChanged is connected only further down, so the
  // starting state is set by hand.
  save_->setEnabled(!require_change_);
  buttons->addWidget(save_);
  cancel_ = new QPushButton(workspace);
  cancel_->setObjectName("cancel_btn");
  buttons->addWidget(cancel_);
  layout->addLayout(buttons, 0);

  connect(edit_, &QLineEdit::textChanged, this,
          [this](const QString& now) { OnTextChanged(now); });
  connect(save_, &QPushButton::clicked, this, [this] { OnSave(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void CustomInputDialog::SetInputLabel(const QString& label) {
  input_label_->setText(label);
  input_label_->show();
}

// Fires textChanged, so the save button is judged again: built with "a", SetText("b") enables it,
// and a cancel still answers "a".
void CustomInputDialog::SetText(const QString& text) {
  edit_->setText(text);
}

void CustomInputDialog::SetPasswordMode(bool password) {
  edit_->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

void CustomInputDialog::SetButtonTexts(const QString& save_text,
                                       const QString& cancel_text) {
  if (!save_text.isEmpty())
    save_->setText(save_text);
  if (!cancel_text.isEmpty())
    cancel_->setText(cancel_text);
}

QString CustomInputDialog::GetText() const {
  return text_;
}

void CustomInputDialog::OnTextChanged(const QString& text) {
  if (require_change_)
    save_->setEnabled(text != text_);
}

void CustomInputDialog::OnSave() {
  // Stored before accept() ends the modal run, because the caller reads GetText() right after it.
  text_ = edit_->text();
  accept();
}
