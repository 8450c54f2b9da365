#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_theme.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_task_list.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_view_list.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/file_share_table_support.h"
#include "widgets/custom_file_dialog.h"
#include "widgets/message_box_widget.h"

namespace conf {

namespace {

// Linux names need no dot: "*" lists files without an extension too.
constexpr char kAllFilesFilter[] = QT_TRANSLATE_NOOP("QObject", "All file(*)");
constexpr int kBarSpacing = 5;
constexpr int kBarMarginX = 15;
constexpr int kBarMarginY = 5;
constexpr int kFileTableStretch = 3;
constexpr int kTaskAreaStretch = 1;

ConfControlCenter* ShareControl() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->control_center() : nullptr;
}

bool MayShareFiles() {
  ConfControlCenter* control = ShareControl();
  return control && control->CheckDataOperation();
}

QString RememberedUploadFolder() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ConfSettingData* settings = center ? center->settings() : nullptr;
  return settings ? settings->file_share.last_open_path : QString();
}

void RememberUploadFolder(const QString& folder) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ConfSettingData* settings = center ? center->settings() : nullptr;
  if (!settings || settings->file_share.last_open_path == folder)
    return;
  settings->file_share.last_open_path = folder;
  settings->Save();
}

QWidget* MakeFileShareBar(const char* name,
                          QWidget* parent,
                          QHBoxLayout** layout) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(QString::fromLatin1(name));
  *layout = new QHBoxLayout(bar);
  (*layout)->setSpacing(kBarSpacing);
  (*layout)->setContentsMargins(kBarMarginX, kBarMarginY, kBarMarginX,
                                kBarMarginY);
  return bar;
}

}  // namespace

ConfFileShareWindow::ConfFileShareWindow() : BaseWidget(nullptr) {
  setObjectName(QStringLiteral("file_share_window"));
  InitUI();
  ConfDataCenter::GetInstance(true)->SetDockableWindow(
      ConfDockableKind::kFileShare, this);
}

ConfFileShareWindow::~ConfFileShareWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (center->GetDockableWindow(ConfDockableKind::kFileShare) == this)
      center->SetDockableWindow(ConfDockableKind::kFileShare, nullptr);
  }
}

QString ConfFileShareWindow::FileFilter() {
  return FileShareText(kAllFilesFilter);
}

QAbstractButton* ConfFileShareWindow::button(ButtonId id) const {
  return buttons_->button(id);
}

void ConfFileShareWindow::InitUI() {
  setAcceptDrops(true);
  const ConfTheme theme = ConfDataCenter::GetInstance(true)->theme();
  const QString style = theme.LoadStyleSheet(QStringLiteral("general.qss")) +
                        theme.LoadStyleSheet(QStringLiteral("file_share.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  buttons_ = new QButtonGroup(this);
  buttons_->setExclusive(false);
  connect(buttons_, &QButtonGroup::idClicked, this,
          &ConfFileShareWindow::OnButtonClicked);

  auto* main_layout = new QVBoxLayout(this);
  main_layout->setSpacing(0);
  main_layout->setContentsMargins(0, 0, 0, 0);

  struct Button {
    const char* name;
    const char* text;
    ButtonId id;
    bool enabled;
  };
  const auto add_buttons = [this](QWidget* bar, QHBoxLayout* layout,
                                  std::initializer_list<Button> list) {
    for (const Button& entry : list) {
      auto* push = new QPushButton(FileShareText(entry.text), bar);
      push->setObjectName(QString::fromLatin1(entry.name));
      push->setEnabled(entry.enabled);
      buttons_->addButton(push, entry.id);
      layout->addWidget(push);
    }
  };

  QHBoxLayout* view_layout = nullptr;
  QWidget* view_bar = MakeFileShareBar("fileshare_viewbar", this, &view_layout);
  add_buttons(view_bar, view_layout,
              {{"share_button", QT_TRANSLATE_NOOP("QObject", "Share"),
                kShareButton, true},
               {"download_button", QT_TRANSLATE_NOOP("QObject", "Download"),
                kDownloadButton, false},
               {"delete_button", QT_TRANSLATE_NOOP("QObject", "Delete"),
                kDeleteButton, false}});
  view_layout->addStretch();
  auto* task_panel = new QCheckBox(view_bar);
  task_panel->setObjectName(QStringLiteral("task_panel_button"));
  task_panel->setChecked(true);
  buttons_->addButton(task_panel, kTaskPanelButton);
  view_layout->addWidget(task_panel);
  main_layout->addWidget(view_bar);

  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->setObjectName(QStringLiteral("fileshare_splitter"));
  splitter_->setHandleWidth(2);
  splitter_->setChildrenCollapsible(false);
  view_list_ = new ConfFileShareViewList(splitter_);
  view_list_->setObjectName(QStringLiteral("fileshare_view_list"));
  connect(view_list_, &QTableWidget::itemSelectionChanged, this,
          &ConfFileShareWindow::OnViewSelectionChanged);
  splitter_->addWidget(view_list_);

  task_widget_ = new QWidget(splitter_);
  task_widget_->setObjectName(QStringLiteral("fileshare_task_widget"));
  auto* task_layout = new QVBoxLayout(task_widget_);
  task_layout->setSpacing(0);
  task_layout->setContentsMargins(0, 0, 0, 0);
  QHBoxLayout* bar_layout = nullptr;
  QWidget* task_bar =
      MakeFileShareBar("fileshare_taskbar", task_widget_, &bar_layout);
  bar_layout->addStretch();
  add_buttons(task_bar, bar_layout,
              {{"all_start_button", QT_TRANSLATE_NOOP("QObject", "All start"),
                kAllStartButton, true},
               {"all_pause_button", QT_TRANSLATE_NOOP("QObject", "All pause"),
                kAllPauseButton, true},
               {"cleanup_completed_button",
                QT_TRANSLATE_NOOP("QObject", "Cleanup completed"),
                kCleanupCompletedButton, true}});
  task_layout->addWidget(task_bar);
  task_list_ = new ConfFileShareTaskList(task_widget_);
  task_list_->setObjectName(QStringLiteral("fileshare_task_list"));
  task_layout->addWidget(task_list_);
  splitter_->addWidget(task_widget_);
  splitter_->setStretchFactor(0, kFileTableStretch);
  splitter_->setStretchFactor(1, kTaskAreaStretch);
  main_layout->addWidget(splitter_);

  if (ConfControlCenter* control = ShareControl()) {
    connect(control, &ConfControlCenter::sig_PrepareJoinGroupDiscussion, this,
            [this](uint32_t) { OnPrepareJoinGroupDiscussion(); });
  }
}

void ConfFileShareWindow::OnButtonClicked(int id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  switch (id) {
    case kShareButton:
      ShareByDialog();
      break;
    case kDownloadButton:
      view_list_->DownloadSelectedFiles();
      break;
    case kDeleteButton:
      view_list_->DeleteSelectedFiles();
      break;
    case kTaskPanelButton:
      task_widget_->setVisible(button(kTaskPanelButton)->isChecked());
      break;
    case kAllStartButton:
      task_list_->StartAllTasks();
      break;
    case kAllPauseButton:
      task_list_->PauseAllTasks();
      break;
    case kCleanupCompletedButton:
      task_list_->CleanupCompletedTasks();
      break;
    default:
      break;
  }
}

void ConfFileShareWindow::ShareByDialog() {
  if (!MayShareFiles())
    return;
  QString filter = FileFilter();
  const QString path = CustomFileDialog::GetOpenFileName(
      this, QString(), RememberedUploadFolder(), filter, &filter);
  if (!path.isEmpty())
    UploadFile(path);
}

bool ConfFileShareWindow::UploadFile(const QString& path) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfControlCenter* control = ShareControl();
  if (!control)
    return false;
  if (!control->CheckFileShareCount(static_cast<uint32_t>(
          view_list_->rowCount() > 0 ? view_list_->rowCount() : 0))) {
    return false;
  }
  // A file that cannot be read (a dangling link, no rights) counts as
  // empty: there would be nothing to send.
  const QFileInfo info(path);
  const int64_t size = info.exists() ? info.size() : 0;
  if (size <= 0) {
    MessageBoxWidget::Critical(
        this, FileShareText(QT_TRANSLATE_NOOP("QObject", "Error")),
        FileShareText(
            QT_TRANSLATE_NOOP("QObject", "Cannot upload empty file!")));
    return false;
  }
  if (!control->CheckFileShareSize(static_cast<uint64_t>(size)))
    return false;
  const QByteArray utf8 = path.toUtf8();
  emit control->sig_AddUploadFileTask(
      base::FilePath::FromUTF8Unsafe(base::StringPiece(
          utf8.constData(), static_cast<size_t>(utf8.size()))),
      std::vector<std::string>());
  RememberUploadFolder(info.absolutePath());
  return true;
}

void ConfFileShareWindow::dragEnterEvent(QDragEnterEvent* event) {
  event->acceptProposedAction();
}

void ConfFileShareWindow::dropEvent(QDropEvent* event) {
  if (!MayShareFiles())
    return;
  const QMimeData* mime = event->mimeData();
  if (!mime)
    return;
  // Only the first regular file of a drop is shared.
  for (const QUrl& url : mime->urls()) {
    if (!url.isLocalFile())
      continue;
    const QString path = url.toLocalFile();
    if (QFileInfo(path).isFile()) {
      UploadFile(path);
      return;
    }
  }
}

void ConfFileShareWindow::OnViewSelectionChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::set<int> rows;
  for (const QTableWidgetItem* item : view_list_->selectedItems())
    rows.insert(item->row());
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const bool privileged = center->IsSelfSpeechUnrestricted();
  bool download = false;
  bool remove = false;
  for (const int row : rows) {
    if (!view_list_->item(row, ConfFileShareViewList::kRecordColumn))
      continue;
    download = true;
    if (!remove) {
      remove = privileged ||
               center->IsSelfAccount(view_list_->RowFile(row).Get().sharer());
    }
  }
  button(kDownloadButton)->setEnabled(download);
  button(kDeleteButton)->setEnabled(remove);
}

void ConfFileShareWindow::OnPrepareJoinGroupDiscussion() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  view_list_->clearContents();
  view_list_->setRowCount(0);
  task_list_->PauseAllTasks();
  task_list_->clearContents();
  task_list_->setRowCount(0);
}

}  // namespace conf
