#include "meeting/conference/ui/brivantel_wrapper/conf_waiting_room_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTime>
#include <QVBoxLayout>

#include "base/logging.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_peer_text.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_timer.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

constexpr int32_t kRemovedFromWaitingRoom = -2044;
constexpr size_t kHeaderFont = 5;
constexpr size_t kMessageFont = 4;

QFont SettingFont(size_t index) {
  const ConfSettingData* settings =
      ConfDataCenter::GetInstance(true)->settings();
  return settings ? settings->fonts[index] : QFont();
}

}  // namespace

ConfWaitingRoomDialog::ConfWaitingRoomDialog() {
  InitUI();
}

ConfWaitingRoomDialog::~ConfWaitingRoomDialog() = default;

void ConfWaitingRoomDialog::SetupContent(QWidget* workspace) {
  SetDialogTitle(QObject::tr("Waiting room"));
  setMinimumSize(700, 500);
  ApplyGeneralStyleSheet();

  auto* layout = new QVBoxLayout(workspace);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  row->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(row);

  auto* left = new QVBoxLayout;
  left->setSpacing(10);
  left->setContentsMargins(20, 20, 20, 20);
  left->addStretch();
  auto* notice = new QLabel(
      QObject::tr("The current conference room has been locked and the "
                  "administrator has been informed. Please wait for the "
                  "administrator to handle."),
      workspace);
  notice->setWordWrap(true);
  left->addWidget(notice);
  auto* time_row = new QHBoxLayout;
  time_row->setSpacing(10);
  time_row->setContentsMargins(10, 10, 10, 10);
  time_row->addWidget(new QLabel(QObject::tr("Waiting time:"), workspace));
  time_label_ = new QLabel(workspace);
  time_label_->setObjectName("time_label");
  time_row->addWidget(time_label_);
  left->addLayout(time_row);
  left->addStretch();
  auto* test_button =
      new QPushButton(QObject::tr("Audio and video test"), workspace);
  test_button->setObjectName("save_btn");
  // While waiting there is time to check the loudspeaker and microphone.
  connect(test_button, &QPushButton::clicked, this, [] {
    if (ConfControlCenter* control =
            ConfDataCenter::GetInstance(true)->control_center())
      control->ShowAVTestDialog(1);
  });
  left->addWidget(test_button, 0, Qt::AlignCenter);
  row->addLayout(left, 1);

  auto* divider = new QWidget(workspace);
  divider->setObjectName("v_split_bar");
  auto* divider_layout = new QHBoxLayout(divider);
  divider_layout->setContentsMargins(1, 0, 0, 0);
  row->addWidget(divider, 0);

  auto* right = new QVBoxLayout;
  right->setSpacing(10);
  right->setContentsMargins(20, 20, 20, 20);
  right->addWidget(new QLabel(QObject::tr("Sytem message"), workspace), 0,
                   Qt::AlignCenter);
  message_view_ = new QTextEdit(workspace);
  message_view_->setObjectName("output_edit");
  message_view_->setReadOnly(true);
  right->addWidget(message_view_);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  buttons->setContentsMargins(5, 0, 5, 0);
  buttons->addStretch();
  auto* exit_button =
      new QPushButton(QObject::tr("Exit waiting room"), workspace);
  exit_button->setObjectName("save_btn");
  exit_button->setDefault(true);
  buttons->addWidget(exit_button);
  right->addLayout(buttons);
  row->addLayout(right, 1);
  connect(exit_button, &QPushButton::clicked, this, [this] {
    if (AllowEscapeClose())
      reject();
  });

  timer_ = new ConfTimer(this);
  connect(timer_, &QTimer::timeout, this,
          &ConfWaitingRoomDialog::UpdateWaitingTime);
  timer_->start(1000);
}

void ConfWaitingRoomDialog::UpdateWaitingTime() {
  time_label_->setText(timer_->Tick());
}

bool ConfWaitingRoomDialog::AllowEscapeClose() {
  if (MessageBoxWidget::Question(
          this, QObject::tr("Prompt"),
          QObject::tr("Whether to exit the waiting room?")) !=
      MessageBoxWidget::kYes) {
    return false;
  }
  LeaveConference();
  return true;
}

void ConfWaitingRoomDialog::OnEnterConference(int32_t result) {
  if (result == 0) {
    accept();
    return;
  }
  const QString text =
      result == kRemovedFromWaitingRoom
          ? QObject::tr(
                "The administrator has removed you from the waiting "
                "room.")
          : EntryFailureText(result);
  MessageBoxWidget::Critical(this, QObject::tr("Error"), text);
  reject();
}

void ConfWaitingRoomDialog::OnWaitingRoomMessage(const std::string& text) {
  QTextCharFormat header_format;
  header_format.setForeground(QColor(0, 114, 193));
  header_format.setFont(SettingFont(kHeaderFont));
  QTextCursor cursor = message_view_->textCursor();
  if (!cursor.atEnd()) {
    cursor.movePosition(QTextCursor::End);
    message_view_->setTextCursor(cursor);
  }
  cursor.insertText(QObject::tr("System message:(%1)")
                        .arg(QTime::currentTime().toString(Qt::TextDate)),
                    header_format);
  QTextFrameFormat frame_format;
  frame_format.setTopMargin(5);
  frame_format.setBottomMargin(5);
  frame_format.setLeftMargin(10);
  cursor.insertFrame(frame_format);
  QTextCharFormat message_format;
  message_format.setForeground(Qt::black);
  message_format.setFont(SettingFont(kMessageFont));
  // The administrators' text is inserted as plain text, never read as
  // markup, and cut as the chat cuts a message.
  bool cut = false;
  const QString shown = ShownText(text, kMaxShownTextLength, &cut);
  if (cut) {
    LOG(WARNING) << "A waiting-room message of " << text.size()
                 << " bytes is shown cut short";
  }
  cursor.insertText(shown, message_format);
  // Each message is its header and its frame: the oldest goes with its
  // frame.
  QTextDocument* document = message_view_->document();
  while (document->rootFrame()->childFrames().size() > kMaxKeptMessages) {
    const QTextFrame* oldest = document->rootFrame()->childFrames().first();
    QTextCursor remove(document);
    remove.setPosition(0);
    remove.setPosition(oldest->lastPosition() + 1, QTextCursor::KeepAnchor);
    remove.removeSelectedText();
  }
  message_view_->verticalScrollBar()->setValue(
      message_view_->verticalScrollBar()->maximum());
}

}  // namespace conf
