#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_upload_setting_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vector>

#include "base/file_path.h"
#include "meeting/common/error_text.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_file_share_tasks.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participant_check_rows.h"
#include "widgets/custom_file_dialog.h"
#include "widgets/message_box_widget.h"

namespace conf {

namespace {

constexpr char kPathEdit[] = "path_edit";
constexpr char kShareList[] = "share_list";
constexpr char kSaveButton[] = "save_btn";
constexpr char kCancelButton[] = "cancel_btn";
// Linux file names need no dot: "*" lists every file.
constexpr char kFileFilter[] = QT_TRANSLATE_NOOP("QObject", "All file(*)");

QString Translated(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

ConfBusinessWrapper* UploadSettingBusiness() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->business_wrapper() : nullptr;
}

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

ConfFileShareUploadSettingDialog::ConfFileShareUploadSettingDialog(
    const QFileStore& file,
    QWidget* parent)
    : CustomDialog(parent), file_(file) {
  InitUI();
  if (ConfBusinessWrapper* business = UploadSettingBusiness())
    business->AddObserver(this);
}

ConfFileShareUploadSettingDialog::~ConfFileShareUploadSettingDialog() {
  if (ConfBusinessWrapper* business = UploadSettingBusiness())
    business->RemoveObserver(this);
}

void ConfFileShareUploadSettingDialog::SetupContent(QWidget* workspace) {
  SetTitle(Translated(QT_TRANSLATE_NOOP("QObject", "Share file setting")));
  setWindowTitle(
      Translated(QT_TRANSLATE_NOOP("QObject", "Share file setting")));
  setMinimumWidth(340);
  const ConfTheme theme = DataCenter()->theme();
  const QString style = theme.LoadStyleSheet(QStringLiteral("general.qss")) +
                        theme.LoadStyleSheet(QStringLiteral(
                            "file_share_upload_setting_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  action_group_ = new QButtonGroup(this);
  action_group_->setExclusive(false);
  connect(action_group_, &QButtonGroup::idClicked, this, [this](int id) {
    switch (id) {
      case kSelect:
        SelectFile();
        break;
      case kSelectInvert:
        InvertSelection();
        break;
      case kShare:
        Share();
        break;
      case kCancel:
        reject();
        break;
      default:
        break;
    }
  });
  target_group_ = new QButtonGroup(this);
  target_group_->setExclusive(true);
  connect(target_group_, &QButtonGroup::idClicked, this,
          [this](int id) { SetShareToAll(id == kEveryone); });

  auto* main = new QVBoxLayout(workspace);
  main->setSpacing(10);
  main->setContentsMargins(20, 20, 20, 20);
  auto* grid = new QGridLayout();
  grid->setSpacing(10);
  grid->setContentsMargins(0, 0, 0, 0);

  auto* select = new QPushButton(
      Translated(QT_TRANSLATE_NOOP("QObject", "Select")), workspace);
  action_group_->addButton(select, kSelect);
  grid->addWidget(select, 0, 0);
  auto* path = new QLineEdit(workspace);
  path->setObjectName(QLatin1String(kPathEdit));
  path->setReadOnly(true);
  grid->addWidget(path, 0, 1);

  auto* everyone = new QRadioButton(
      Translated(QT_TRANSLATE_NOOP("QObject", "Share with everyone")),
      workspace);
  everyone->setChecked(true);
  target_group_->addButton(everyone, kEveryone);
  grid->addWidget(everyone, 1, 0, 1, 2);
  auto* someone = new QRadioButton(
      Translated(QT_TRANSLATE_NOOP("QObject", "Share with someone")),
      workspace);
  target_group_->addButton(someone, kSomeone);
  grid->addWidget(someone, 2, 0, 1, 2);

  auto* table = new QTableWidget(workspace);
  table->setObjectName(QLatin1String(kShareList));
  table->setColumnCount(1);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->setShowGrid(false);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  AppendParticipantCheckRows(table);
  connect(table, &QTableWidget::itemClicked, this, &ToggleParticipantCheckRow);
  grid->addWidget(table, 3, 0, 1, 2);

  auto* invert = new QCheckBox(
      Translated(QT_TRANSLATE_NOOP("QObject", "Select invert")), workspace);
  action_group_->addButton(invert, kSelectInvert);
  grid->addWidget(invert, 4, 0, 1, 2);
  main->addLayout(grid);

  auto* bottom = new QHBoxLayout();
  bottom->setSpacing(10);
  bottom->setContentsMargins(5, 0, 5, 0);
  bottom->addStretch();
  auto* share = new QPushButton(
      Translated(QT_TRANSLATE_NOOP("QObject", "Share")), workspace);
  share->setObjectName(QLatin1String(kSaveButton));
  action_group_->addButton(share, kShare);
  bottom->addWidget(share);
  auto* cancel = new QPushButton(
      Translated(QT_TRANSLATE_NOOP("QObject", "Cancel")), workspace);
  cancel->setObjectName(QLatin1String(kCancelButton));
  action_group_->addButton(cancel, kCancel);
  bottom->addWidget(cancel);
  main->addLayout(bottom);

  LoadShareState();
}

bool ConfFileShareUploadSettingDialog::AllowEscapeClose() {
  return true;
}

void ConfFileShareUploadSettingDialog::LoadShareState() {
  QAbstractButton* select = action_group_->button(kSelect);
  auto* path = findChild<QLineEdit*>(QLatin1String(kPathEdit));
  QAbstractButton* everyone = target_group_->button(kEveryone);
  QAbstractButton* someone = target_group_->button(kSomeone);
  auto* table = findChild<QTableWidget*>(QLatin1String(kShareList));
  if (!select || !path || !everyone || !someone || !table)
    return;
  const FileShareDownloadStateEntry* entry =
      DataCenter()->file_share_tasks()->FindFileDownloadState(file_);
  if (!entry) {
    select->setEnabled(true);
    path->setEnabled(true);
    everyone->setChecked(true);
    SetShareToAll(true);
    return;
  }
  select->setEnabled(false);
  path->setEnabled(false);
  path->setText(FromUtf8(file_->filename()));
  path->setCursorPosition(0);
  // The room's answer flags a file that everybody receives; otherwise its
  // states name the receivers.
  const bool all = entry->value != 0;
  (all ? everyone : someone)->setChecked(true);
  SetShareToAll(all);
  if (all)
    return;
  for (int row = 0; row < table->rowCount(); ++row) {
    QTableWidgetItem* item = table->item(row, 0);
    if (!item)
      continue;
    const std::string account =
        item->data(Qt::UserRole).toString().toStdString();
    for (const QFileDownloadState& state : entry->states) {
      if (state->downloader() == account) {
        item->setCheckState(Qt::Checked);
        break;
      }
    }
  }
}

void ConfFileShareUploadSettingDialog::SetShareToAll(bool all) {
  if (auto* table = findChild<QTableWidget*>(QLatin1String(kShareList)))
    table->setEnabled(!all);
  if (QAbstractButton* invert = action_group_->button(kSelectInvert))
    invert->setEnabled(!all);
}

void ConfFileShareUploadSettingDialog::InvertSelection() {
  auto* table = findChild<QTableWidget*>(QLatin1String(kShareList));
  for (int row = 0; table && row < table->rowCount(); ++row)
    ToggleParticipantCheckRow(table->item(row, 0));
}

void ConfFileShareUploadSettingDialog::SelectFile() {
  ConfSettingData* settings = DataCenter()->settings();
  const QString folder =
      settings ? settings->file_share.last_open_path : QString();
  QString filter = Translated(kFileFilter);
  const QString chosen = CustomFileDialog::GetOpenFileName(
      this, QString(), folder, filter, &filter);
  if (chosen.isEmpty())
    return;
  // A file that cannot be measured counts as empty.
  const QFileInfo info(chosen);
  if (!info.isFile() || info.size() <= 0) {
    MessageBoxWidget::Critical(
        this, Translated(QT_TRANSLATE_NOOP("QObject", "Error")),
        Translated(QT_TRANSLATE_NOOP("QObject", "Cannot upload empty file!")));
    return;
  }
  if (auto* path = findChild<QLineEdit*>(QLatin1String(kPathEdit))) {
    path->setText(chosen);
    path->setCursorPosition(0);
  }
  const QString chosen_folder = QDir::toNativeSeparators(info.path());
  if (settings && settings->file_share.last_open_path != chosen_folder) {
    settings->file_share.last_open_path = chosen_folder;
    settings->Save();
  }
}

void ConfFileShareUploadSettingDialog::Share() {
  auto* path = findChild<QLineEdit*>(QLatin1String(kPathEdit));
  QAbstractButton* everyone = target_group_->button(kEveryone);
  auto* table = findChild<QTableWidget*>(QLatin1String(kShareList));
  if (!path || !everyone || !table) {
    MessageBoxWidget::Critical(
        this, Translated(QT_TRANSLATE_NOOP("QObject", "Error")),
        Translated(QT_TRANSLATE_NOOP("QObject", "UI error!")));
    return;
  }
  const bool change = !file_->filename().empty();
  if (!change && path->text().isEmpty()) {
    MessageBoxWidget::Critical(
        this, Translated(QT_TRANSLATE_NOOP("QObject", "Error")),
        Translated(
            QT_TRANSLATE_NOOP("QObject", "Please select file to share!")));
    return;
  }
  std::vector<std::string> receivers;
  if (!everyone->isChecked()) {
    for (int row = 0; row < table->rowCount(); ++row) {
      QTableWidgetItem* item = table->item(row, 0);
      if (item && item->checkState() == Qt::Checked) {
        const QByteArray account = item->data(Qt::UserRole).toString().toUtf8();
        receivers.emplace_back(account.constData(),
                               static_cast<size_t>(account.size()));
      }
    }
    if (receivers.empty()) {
      MessageBoxWidget::Critical(
          this, Translated(QT_TRANSLATE_NOOP("QObject", "Error")),
          Translated(
              QT_TRANSLATE_NOOP("QObject", "Please select users to share!")));
      return;
    }
  }
  if (change) {
    Business* business = EngineBusiness();
    // Not in the room: the business module's own code for it.
    const int32_t error =
        business ? business->ModifyFileShareReceivers(file_, receivers) : -2008;
    if (error != 0) {
      MessageBoxWidget::Critical(
          this, Translated(QT_TRANSLATE_NOOP("QObject", "Error")),
          FailureText(error));
      return;
    }
    SetWaiting(true);
    return;
  }
  const QByteArray utf8 = path->text().toUtf8();
  const base::FilePath file = base::FilePath::FromUTF8Unsafe(
      base::StringPiece(utf8.constData(), static_cast<size_t>(utf8.size())));
  if (ConfControlCenter* control = DataCenter()->control_center())
    emit control->sig_AddUploadFileTask(file, receivers);
  accept();
}

void ConfFileShareUploadSettingDialog::SetWaiting(bool waiting) {
  waiting_ = waiting;
  const bool someone = target_group_->button(kSomeone) &&
                       target_group_->button(kSomeone)->isChecked();
  if (QAbstractButton* share = action_group_->button(kShare))
    share->setEnabled(!waiting);
  // The file of a receiver change is fixed: its choice stays off.
  if (QAbstractButton* select = action_group_->button(kSelect))
    select->setEnabled(!waiting && file_->filename().empty());
  for (QAbstractButton* target : target_group_->buttons())
    target->setEnabled(!waiting);
  if (QAbstractButton* invert = action_group_->button(kSelectInvert))
    invert->setEnabled(!waiting && someone);
  if (auto* table = findChild<QTableWidget*>(QLatin1String(kShareList)))
    table->setEnabled(!waiting && someone);
}

QString ConfFileShareUploadSettingDialog::FailureText(int32_t error) {
  return Translated(
             QT_TRANSLATE_NOOP(
                 "QObject",
                 "Modify file share receiver failure! %1(Error code %2)"))
      .arg(GetErrorText(error))
      .arg(error);
}

void ConfFileShareUploadSettingDialog::OnModifyFileShareReceiverResult(
    int32_t result,
    const QFileStore& /*file*/) {
  if (!waiting_)
    return;
  SetWaiting(false);
  if (result != 0) {
    MessageBoxWidget::Critical(
        this, Translated(QT_TRANSLATE_NOOP("QObject", "Error")),
        FailureText(result), QString(), false);
    return;
  }
  accept();
}

void ConfFileShareUploadSettingDialog::OnFileGone(const QFileStore& file) {
  if (IsSameSharedFile(file, file_))
    reject();
}

void ConfFileShareUploadSettingDialog::OnRemoveFileShareResult(
    int32_t result,
    const QFileStore& file) {
  // The own client withdrew the file meanwhile.
  if (result == 0)
    OnFileGone(file);
}

void ConfFileShareUploadSettingDialog::OnFileShareRemoved(
    const std::string& /*account*/,
    const QFileStore& file) {
  OnFileGone(file);
}

}  // namespace conf
