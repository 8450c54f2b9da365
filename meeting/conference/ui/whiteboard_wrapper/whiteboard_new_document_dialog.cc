/*
 * Fills a form from the stored whiteboard settings, checks it when New is pressed and writes the
 * page size, page count and prompt choice back. SetupContent creates the fields and gives them
 * object names, and OnNew finds them again by those names, so the two have to stay in step. The
 * document name is not stored in the settings; the caller takes it from the dialog after
 * acceptance. Cancel changes no setting.
 */
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_new_document_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "meeting/conference/ui/whiteboard_wrapper/wb_control_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_setting_data.h"
#include "widgets/custom_combo_box.h"
#include "widgets/message_box_widget.h"

namespace {

constexpr int kDialogWidth = 350;
constexpr int kMaxPages = 100;
// Characters a file name cannot hold; the double quote is refused too,
// although the message does not list it.
constexpr char kForbidden[] = "\\/:*?\"<>|";

}  // namespace

WhiteboardNewDocumentDialog::WhiteboardNewDocumentDialog(QWidget* parent)
    : CustomDialog(parent) {
  InitUI();
}

WhiteboardNewDocumentDialog::~WhiteboardNewDocumentDialog() = default;

// Builds the fields and buttons inside the given workspace. Missing settings are allowed for: the
// form then starts with no page size chosen, 10 pages and the prompt box unchecked.
void WhiteboardNewDocumentDialog::SetupContent(QWidget* workspace) {
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  const QString sheet = center->LoadStyleSheet("general.qss") +
                        center->LoadStyleSheet("whiteboard_menu.qss");
  if (!sheet.isEmpty())
    setStyleSheet(sheet);
  WbSettingData* setting = center->setting();
  SetTitle(WbTr(QT_TRANSLATE_NOOP("QObject", "New document")));
  setFixedWidth(kDialogWidth);

  auto* column = new QVBoxLayout(workspace);
  column->setSpacing(10);
  column->setContentsMargins(20, 20, 20, 20);

  auto* grid = new QGridLayout();
  grid->setVerticalSpacing(10);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(
      new QLabel(WbTr(QT_TRANSLATE_NOOP("QObject", "Document name:")),
                 workspace),
      0, 0);
  auto* name_edit = new QLineEdit(
      WbTr(QT_TRANSLATE_NOOP("QObject", "New document")), workspace);
  name_edit->setObjectName("name_edit");
  // QLineEdit counts characters here, not UTF-8 bytes, so a name can take more bytes than this
  // limit.
  name_edit->setMaxLength(kMaxNameLength);
  grid->addWidget(name_edit, 0, 1, 1, 2);

  grid->addWidget(
      new QLabel(WbTr(QT_TRANSLATE_NOOP("QObject", "Document size:")),
                 workspace),
      1, 0);
  auto* size_combo = new CustomComboBox(workspace);
  size_combo->setObjectName("doc_size_combo");
  // A combo box's default delegate ignores style sheet rules for the list items; a
  // QStyledItemDelegate applies them.
  size_combo->setItemDelegate(new QStyledItemDelegate(size_combo));
  size_combo->addItem("A3", kWbPageSizeA3);
  size_combo->addItem("A4", kWbPageSizeA4);
  // findData gives -1 when the stored size is neither A3 nor A4, and the combo box then shows no
  // choice.
  size_combo->setCurrentIndex(setting ? size_combo->findData(setting->page_size)
                                      : -1);
  connect(size_combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [](int) {});
  grid->addWidget(size_combo, 1, 1);
  // Takes up the spare width in the third column, so the size box stays narrow while the name
  // field above spans both columns.
  grid->addItem(
      new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 1,
      2);

  grid->addWidget(
      new QLabel(WbTr(QT_TRANSLATE_NOOP("QObject", "Document page number:")),
                 workspace),
      2, 0);
  auto* page_edit = new QLineEdit(workspace);
  page_edit->setObjectName("page_edit");
  // A validator lets unfinished input stand, such as an empty field or 0, which is why OnNew
  // checks the number again.
  page_edit->setValidator(new QIntValidator(1, kMaxPages, page_edit));
  page_edit->setText(QString::number(setting ? setting->page_number : 10));
  grid->addWidget(page_edit, 2, 1);

  auto* show_check = new QCheckBox(
      WbTr(QT_TRANSLATE_NOOP("QObject", "Don't prompt again")), workspace);
  show_check->setObjectName("show_check");
  // The box is the reverse of the setting: show_new_dialog true leaves it unchecked. OnNew
  // reverses it back.
  show_check->setChecked(setting && !setting->show_new_dialog);
  grid->addWidget(show_check, 3, 0, 1, 3);
  column->addLayout(grid, 0);

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(10);
  buttons->setContentsMargins(5, 0, 5, 0);
  buttons->addStretch();
  auto* save =
      new QPushButton(WbTr(QT_TRANSLATE_NOOP("QObject", "New")), workspace);
  save->setObjectName("save_btn");
  // Enter in a field presses New.
  save->setDefault(true);
  auto* cancel =
      new QPushButton(WbTr(QT_TRANSLATE_NOOP("QObject", "Cancel")), workspace);
  cancel->setObjectName("cancel_btn");
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  column->addLayout(buttons, 0);

  connect(save, &QPushButton::clicked, this, [this] { OnNew(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Tests the fields one after the other and stops at the first problem with a message. The dialog
// then stays open with the input kept, and neither name_ nor the settings have changed.
void WhiteboardNewDocumentDialog::OnNew() {
  auto* name_edit = findChild<QLineEdit*>("name_edit");
  auto* size_combo = findChild<CustomComboBox*>("doc_size_combo");
  auto* page_edit = findChild<QLineEdit*>("page_edit");
  auto* show_check = findChild<QCheckBox*>("show_check");
  // Takes the untranslated text and translates it itself, so callers only mark theirs with
  // QT_TRANSLATE_NOOP.
  const auto refuse = [this](const char* text) {
    MessageBoxWidget::Critical(
        this, WbTr(QT_TRANSLATE_NOOP("QObject", "Error")), WbTr(text));
  };
  if (!name_edit || !size_combo || !page_edit || !show_check) {
    refuse(QT_TRANSLATE_NOOP("QObject", "UI error!"));
    return;
  }
  const QString name = name_edit->text();
  if (name.isEmpty()) {
    refuse(QT_TRANSLATE_NOOP("QObject", "Document name cannot be empty!"));
    return;
  }
  const std::string utf8 = name.toStdString();
  // Searching byte by byte works on UTF-8, because the forbidden characters are ASCII and no byte
  // of a multi-byte character falls in that range. "a/b" is refused, while a name with accented
  // letters passes.
  if (utf8.find_first_of(kForbidden) != std::string::npos) {
    refuse(QT_TRANSLATE_NOOP("QObject",
                             "Docment name cannot contain any of the following "
                             "characters: \\ /:*?<>|!"));
    return;
  }
  // toInt gives 0 for an empty or non-numeric text, so the test below refuses these along with 0
  // itself.
  const int pages = page_edit->text().toInt();
  if (pages <= 0) {
    refuse(
        QT_TRANSLATE_NOOP("QObject", "Document pages must be greater than 0!"));
    return;
  }
  // With no size chosen the index is -1 and the size becomes 0; otherwise it is the value stored
  // with the item.
  const int size =
      size_combo->currentIndex() < 0 ? 0 : size_combo->currentData().toInt();
  const bool prompt = !show_check->isChecked();
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  // Writes and saves only when at least one value differs. With 10 pages stored, the same size and
  // the same prompt choice, entering 12 saves, while leaving 10 does not. Without settings this
  // step is skipped and the dialog is still accepted.
  if (WbSettingData* setting = center->setting();
      setting && (setting->page_size != size || setting->page_number != pages ||
                  setting->show_new_dialog != prompt)) {
    setting->page_size = size;
    setting->page_number = pages;
    setting->show_new_dialog = prompt;
    // Without a control center the new values hold in memory but are not saved.
    if (WbControlCenter* control = center->control_center())
      control->SaveSetting();
  }
  // Set before accept, which ends exec, so the caller finds the name as soon as exec returns.
  name_ = name;
  accept();
}
