#include "meeting/conference/ui/brivantel_wrapper/file_share/file_progress_widget.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace conf {

FileProgressWidget::FileProgressWidget() : QWidget() {
  InitUI();
}

FileProgressWidget::~FileProgressWidget() = default;

void FileProgressWidget::InitUI() {
  setObjectName(QStringLiteral("file_list_widget"));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(2);
  layout->setContentsMargins(3, 3, 3, 3);
  progress_bar_ = new QProgressBar(this);
  progress_bar_->setObjectName(QStringLiteral("progress_bar"));
  progress_bar_->setOrientation(Qt::Horizontal);
  progress_bar_->setMinimum(0);
  progress_bar_->setMaximum(100);
  progress_bar_->setValue(0);
  progress_bar_->hide();
  layout->addWidget(progress_bar_);
  size_label_ = new QLabel(this);
  size_label_->setObjectName(QStringLiteral("file_size_label"));
  size_label_->setAlignment(Qt::AlignCenter);
  layout->addWidget(size_label_);
}

void FileProgressWidget::SetProgress(int64_t current, int64_t total) {
  // A byte count over 2 GiB would wrap into a negative maximum.
  SetProgress64(current, total);
}

void FileProgressWidget::SetProgress64(int64_t current, int64_t total) {
  if (current == total) {
    progress_bar_->hide();
    return;
  }
  while (total > kLargestTotal) {
    total /= 1024;
    current /= 1024;
  }
  ShowProgress(current, total);
}

void FileProgressWidget::ShowProgress(int64_t current, int64_t total) {
  progress_bar_->show();
  if (progress_bar_->maximum() != static_cast<int>(total))
    progress_bar_->setMaximum(static_cast<int>(total));
  progress_bar_->setValue(static_cast<int>(current));
}

}  // namespace conf
