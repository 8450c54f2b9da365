#include "widgets/custom_file_dialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDesktopWidget>
#include <QHeaderView>
#include <QRect>
#include <QSizeGrip>
#include <QTreeView>
#include <QUrl>

#include "widgets/elided_combo_text.h"
#include "widgets/embedded_qt_dialog.h"
#include "widgets/heap_dialog.h"
#include "widgets/localized_file_model.h"

namespace {

// Room for the folder list and the detail columns, as Qt's dialog opens
// with no size of its own saved.
constexpr QSize kInitialSize(640, 440);
// The characters a name filter's box asks room for; a longer filter
// ("All supported files(*.ewb;*.txt;...)") is elided.
constexpr int kFilterChars = 24;
// Of the screen's available area, what the dialog opens in at most.
constexpr double kMostOfScreen = 0.9;

}  // namespace

CustomFileDialog::CustomFileDialog(QWidget* parent,
                                   const QString& caption,
                                   const QString& directory,
                                   const QString& filter)
    : CustomDialog(parent),
      caption_(caption),
      directory_(directory),
      filter_(filter) {
  InitUI();
  const QRect screen = QApplication::desktop()->availableGeometry(
      parent != nullptr ? parent : this);
  resize(sizeHint()
             .expandedTo(kInitialSize)
             .boundedTo(screen.size() * kMostOfScreen));
}

CustomFileDialog::~CustomFileDialog() = default;

void CustomFileDialog::SetupContent(QWidget* workspace) {
  files_ = new QFileDialog(workspace, caption_, directory_, filter_);
  files_->setOption(QFileDialog::DontUseNativeDialog, true);
  // The frame's grip below resizes the whole window instead.
  files_->setSizeGripEnabled(false);
  // Sizes and dates in the program's locale, before the views are sized.
  files_->setProxyModel(new LocalizedFileModel(files_->locale(), files_));
  FitDetailColumns();
  if (auto* filters =
          files_->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
    ElideComboText(filters, kFilterChars);
  QVBoxLayout* column = EmbedQtDialog(this, workspace, files_);
  // The frame has no border a window manager could resize it by.
  auto* grip = new QSizeGrip(workspace);
  grip->setObjectName(QStringLiteral("size_grip"));
  column->addWidget(grip, 0, Qt::AlignRight | Qt::AlignBottom);
  // Shown explicitly, so that it puts the keyboard focus in its name field
  // as it does as a window.
  files_->show();
}

void CustomFileDialog::FitDetailColumns() {
  // Qt sizes the detail columns for short English texts ("128.88 GB",
  // "10/29/81 02:02PM"), which cuts a byte count, a long date or a
  // translation; these columns follow the widest text the view shows as the
  // folder's listing fills it, and the name takes the width left.
  auto* details = files_->findChild<QTreeView*>(QStringLiteral("treeView"));
  if (details == nullptr)
    return;
  QHeaderView* header = details->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
}

QStringList CustomFileDialog::Choose(QWidget* parent,
                                     const QString& caption,
                                     const QString& directory,
                                     const QString& filter,
                                     QString* selected_filter,
                                     QFileDialog::Options options,
                                     QFileDialog::FileMode mode,
                                     QFileDialog::AcceptMode accept) {
  auto* dialog = new CustomFileDialog(parent, caption, directory, filter);
  QFileDialog* files = dialog->file_dialog();
  files->setFileMode(mode);
  files->setAcceptMode(accept);
  files->setOptions(options | QFileDialog::DontUseNativeDialog);
  if (selected_filter && !selected_filter->isEmpty())
    files->selectNameFilter(*selected_filter);
  QStringList chosen;
  ExecOnHeap<CustomFileDialog>(dialog, [&](CustomFileDialog* done) {
    if (selected_filter)
      *selected_filter = done->file_dialog()->selectedNameFilter();
    for (const QUrl& url : done->file_dialog()->selectedUrls())
      chosen.append(url.toLocalFile());
  });
  return chosen;
}

QString CustomFileDialog::GetOpenFileName(QWidget* parent,
                                          const QString& caption,
                                          const QString& directory,
                                          const QString& filter,
                                          QString* selected_filter,
                                          QFileDialog::Options options) {
  return Choose(parent, caption, directory, filter, selected_filter, options,
                QFileDialog::ExistingFile, QFileDialog::AcceptOpen)
      .value(0);
}

QStringList CustomFileDialog::GetOpenFileNames(QWidget* parent,
                                               const QString& caption,
                                               const QString& directory,
                                               const QString& filter,
                                               QString* selected_filter,
                                               QFileDialog::Options options) {
  return Choose(parent, caption, directory, filter, selected_filter, options,
                QFileDialog::ExistingFiles, QFileDialog::AcceptOpen);
}

QString CustomFileDialog::GetSaveFileName(QWidget* parent,
                                          const QString& caption,
                                          const QString& directory,
                                          const QString& filter,
                                          QString* selected_filter,
                                          QFileDialog::Options options) {
  return Choose(parent, caption, directory, filter, selected_filter, options,
                QFileDialog::AnyFile, QFileDialog::AcceptSave)
      .value(0);
}

QString CustomFileDialog::GetExistingDirectory(QWidget* parent,
                                               const QString& caption,
                                               const QString& directory,
                                               QFileDialog::Options options) {
  return Choose(parent, caption, directory, QString(), nullptr, options,
                QFileDialog::Directory, QFileDialog::AcceptOpen)
      .value(0);
}
