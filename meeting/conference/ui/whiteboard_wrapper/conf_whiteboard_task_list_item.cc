/*
 * Builds one task row out of Qt widgets and keeps pointers only to the two parts that change
 * later, the bar and the name. The dialog feeds it through SetName and SetProgress; the Cancel
 * button merely emits sig_Remove with the document's id, and the row itself removes nothing.
 */
#include "meeting/conference/ui/whiteboard_wrapper/conf_whiteboard_task_list_item.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"

ConfWhiteboardTaskListItem::ConfWhiteboardTaskListItem(const wb::WBID& document,
                                                       bool saving)
    : QWidget(nullptr), document_(document), saving_(saving) {
  // Runs after the initialisers because it reads saving_ to choose the state text.
  InitUI();
}

ConfWhiteboardTaskListItem::~ConfWhiteboardTaskListItem() = default;

void ConfWhiteboardTaskListItem::InitUI() {
  setObjectName("wb_task_widget");
  auto* row = new QHBoxLayout(this);
  row->setSpacing(10);
  row->setContentsMargins(10, 10, 10, 2);
  auto* column = new QVBoxLayout();
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);
  progress_bar_ = new QProgressBar(this);
  progress_bar_->setObjectName("task_progress_bar");
  progress_bar_->setFixedHeight(16);
  // An empty range makes Qt show a busy bar until SetProgress brings a maximum other than 0.
  progress_bar_->setRange(0, 0);
  column->addWidget(progress_bar_);
  name_label_ = new QLabel(this);
  name_label_->setObjectName("doc_name_label");
  name_label_->setMaximumWidth(220);
  name_label_->setTextFormat(Qt::PlainText);
  column->addWidget(name_label_);
  row->addLayout(column, 1);
  auto* state =
      new QLabel(saving_ ? WbTr(QT_TRANSLATE_NOOP("QObject", "Saving"))
                         : WbTr(QT_TRANSLATE_NOOP("QObject", "Analyzing")),
                 this);
  state->setObjectName("state_label");
  state->setMinimumWidth(80);
  state->setAlignment(Qt::AlignCenter);
  row->addWidget(state, 0, Qt::AlignCenter);
  auto* cancel =
      new QPushButton(WbTr(QT_TRANSLATE_NOOP("QObject", "Cancel")), this);
  cancel->setObjectName("cancel_button");
  row->addWidget(cancel, 0, Qt::AlignCenter);
  connect(cancel, &QPushButton::clicked, this,
          [this] { emit sig_Remove(document_); });
}

void ConfWhiteboardTaskListItem::SetName(const QString& text) {
  name_label_->setText(text);
}

void ConfWhiteboardTaskListItem::SetProgress(int value, int maximum) {
  // The maximum goes first: QProgressBar ignores a value outside its range, so 15 of 20 would be
  // lost on a bar still ending at 10.
  if (progress_bar_->maximum() != maximum)
    progress_bar_->setMaximum(maximum);
  progress_bar_->setValue(value);
}
