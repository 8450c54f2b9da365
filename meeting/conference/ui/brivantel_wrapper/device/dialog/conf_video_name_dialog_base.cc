#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_video_name_dialog_base.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

constexpr int kNameDialogWidth = 380;
constexpr int kNameDialogHeight = 150;

QString NameDialogText(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

}  // namespace

ConfVideoNameDialogBase::ConfVideoNameDialogBase(vv::DeviceIdentity device,
                                                 bool return_only,
                                                 const Texts& texts,
                                                 QWidget* parent)
    : CustomDialog(parent),
      device_(device),
      return_only_(return_only),
      texts_(texts) {}

ConfVideoNameDialogBase::~ConfVideoNameDialogBase() = default;

void ConfVideoNameDialogBase::SetDefaultName(const QString& name) {
  default_name_ = name;
}

void ConfVideoNameDialogBase::SetName(const QString& name) {
  current_name_ = name;
  if (auto* edit = findChild<QLineEdit*>(QStringLiteral("name_eidt")))
    edit->setText(name);
}

void ConfVideoNameDialogBase::SetupContent(QWidget* workspace) {
  SetTitle(NameDialogText(texts_.title));
  auto* column = new QVBoxLayout(workspace);
  column->setSpacing(10);
  column->setContentsMargins(20, 20, 20, 20);
  column->addWidget(new QLabel(NameDialogText(texts_.prompt), workspace));

  auto* edit = new QLineEdit(workspace);
  edit->setObjectName(QStringLiteral("name_eidt"));
  column->addWidget(edit);

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(10);
  buttons->setContentsMargins(5, 0, 5, 0);
  auto* default_button =
      new QPushButton(QObject::tr("Default_name"), workspace);
  default_button->setObjectName(QStringLiteral("default_btn"));
  buttons->addWidget(default_button);
  buttons->addStretch();
  auto* save = new QPushButton(QObject::tr("Save"), workspace);
  save->setObjectName(QStringLiteral("save_btn"));
  save->setEnabled(false);
  buttons->addWidget(save);
  auto* cancel = new QPushButton(QObject::tr("Cancel"), workspace);
  cancel->setObjectName(QStringLiteral("cancel_btn"));
  buttons->addWidget(cancel);
  column->addLayout(buttons);

  connect(edit, &QLineEdit::textChanged, this,
          &ConfVideoNameDialogBase::OnNameEdited);
  connect(default_button, &QPushButton::clicked, this,
          &ConfVideoNameDialogBase::OnDefaultNameClicked);
  connect(save, &QPushButton::clicked, this,
          &ConfVideoNameDialogBase::OnSaveClicked);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(kNameDialogWidth, kNameDialogHeight);
}

void ConfVideoNameDialogBase::OnNameEdited(const QString& text) {
  if (auto* save = findChild<QPushButton*>(QStringLiteral("save_btn")))
    save->setEnabled(text != current_name_);
}

void ConfVideoNameDialogBase::OnDefaultNameClicked() {
  if (auto* edit = findChild<QLineEdit*>(QStringLiteral("name_eidt")))
    edit->setText(default_name_);
}

void ConfVideoNameDialogBase::OnSaveClicked() {
  auto* edit = findChild<QLineEdit*>(QStringLiteral("name_eidt"));
  if (!edit) {
    MessageBoxWidget::Critical(this, QObject::tr("Error"),
                               QObject::tr("UI error!"));
    return;
  }
  const QString text = edit->text();
  if (text.isEmpty()) {
    MessageBoxWidget::Critical(this, QObject::tr("Error"),
                               NameDialogText(texts_.empty_name));
    return;
  }
  if (return_only_) {
    result_name_ = text;
    accept();
    return;
  }
  const int code = ApplyName(text.toStdString());
  if (code != 0) {
    MessageBoxWidget::Critical(this, QObject::tr("Error"),
                               ErrorCodeText(texts_.failure, code));
    return;
  }
  accept();
}

}  // namespace conf
