#include "widgets/message_prompt_widget.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "widgets/id_slot_table.h"

namespace {

struct PromptDefaults {
  QString style_sheet;
  QString close_tooltip;
  int width = 240;
  int height = 140;
};

PromptDefaults& PromptDefaultsNow() {
  static PromptDefaults defaults;
  return defaults;
}

IdSlotTable<MessagePromptWidget*>& PromptTable() {
  static IdSlotTable<MessagePromptWidget*> table(
      MessagePromptWidget::kTableCapacity);
  return table;
}

}  // namespace

MessagePromptWidget::MessagePromptWidget() : QWidget(nullptr) {
  const PromptDefaults& defaults = PromptDefaultsNow();
  setObjectName("MessagePromptWidget");
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_DeleteOnClose, true);
  setStyleSheet(defaults.style_sheet);
  setFixedSize(defaults.width, defaults.height);

  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(1, 1, 1, 1);

  auto* title_bar = new QWidget(this);
  title_bar->setObjectName("title_bar");
  title_bar->setFixedHeight(28);
  auto* title_layout = new QHBoxLayout(title_bar);
  title_layout->setSpacing(0);
  title_layout->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(title_bar);
  title->setObjectName("title_label");
  title->setTextFormat(Qt::PlainText);
  title_layout->addWidget(title, 0);
  title_layout->addStretch();
  auto* close = new QPushButton(title_bar);
  close->setObjectName("close_btn");
  close->setToolTip(defaults.close_tooltip);
  title_layout->addWidget(close, 0);
  layout->addWidget(title_bar, 0);

  auto* text_row = new QHBoxLayout();
  text_row->setSpacing(0);
  text_row->setContentsMargins(5, 5, 5, 5);
  auto* text = new QTextEdit(this);
  text->setObjectName("text_edit");
  text->setEnabled(false);
  text_row->addWidget(text);
  layout->addLayout(text_row, 0);

  auto* button_row = new QHBoxLayout();
  button_row->setSpacing(10);
  button_row->setContentsMargins(5, 0, 5, 5);
  button_row->addStretch();
  auto* left = new QPushButton(this);
  left->setObjectName("left_button");
  left->hide();
  button_row->addWidget(left);
  auto* right = new QPushButton(this);
  right->setObjectName("right_button");
  right->hide();
  button_row->addWidget(right);
  button_row->addStretch();
  layout->addLayout(button_row, 0);

  buttons_ = new QButtonGroup(this);
  buttons_->setExclusive(false);
  buttons_->addButton(close, kClosed);
  buttons_->addButton(left, kLeft);
  buttons_->addButton(right, kRight);
  connect(buttons_, &QButtonGroup::idClicked, this,
          [this](int code) { OnAnswer(code); });

  // Every prompt slides to the same place, worked out from the size of the
  // primary screen's available area alone: at its right edge, above the
  // control bar's strip.
  QRect area;
  if (QScreen* screen = QGuiApplication::primaryScreen())
    area = screen->availableGeometry();
  const int w = area.width();
  const int h = area.height();
  slide_ = new QPropertyAnimation(this, "pos", this);
  slide_->setStartValue(QPoint(w - defaults.width, h));
  slide_->setEndValue(QPoint(
      w - defaults.width, std::max(0, h - defaults.height - kBottomClearance)));
  slide_->setDuration(kSlideMs);
  connect(slide_, &QPropertyAnimation::finished, this,
          [this] { OnSlideFinished(); });
}

MessagePromptWidget::~MessagePromptWidget() {
  // A prompt deleted without closing (at shut-down, say) leaves no stale
  // entry behind.
  if (prompt_id_ != -1)
    PromptTable().Release(prompt_id_);
}

int MessagePromptWidget::Prompt(
    const QString& title,
    const QString& text,
    int auto_close_ms,
    const QString& left_text,
    const QString& right_text,
    const base::RepeatingCallback<void(int)>* on_answer) {
  IdSlotTable<MessagePromptWidget*>& table = PromptTable();
  const int id = table.NextFreeId();
  if (id == -1)
    return -1;
  auto* prompt = new MessagePromptWidget();
  prompt->findChild<QLabel*>("title_label")->setText(title);
  prompt->findChild<QTextEdit*>("text_edit")->setPlainText(text);
  prompt->auto_close_ms_ = auto_close_ms;
  struct {
    const char* name;
    const QString& text;
  } answers[] = {{"left_button", left_text}, {"right_button", right_text}};
  for (const auto& answer : answers) {
    if (answer.text.isEmpty())
      continue;
    auto* button = prompt->findChild<QPushButton*>(answer.name);
    button->setText(answer.text);
    button->show();
  }
  if (on_answer)
    prompt->result_callback_ = *on_answer;
  prompt->show();
  prompt->slide_->start(QAbstractAnimation::KeepWhenStopped);
  if (prompt->auto_close_timer_)
    prompt->auto_close_timer_->stop();
  prompt->prompt_id_ = id;
  table.Insert(id, prompt);
  return id;
}

void MessagePromptWidget::SetDefaults(const QString& style_sheet,
                                      const QString& close_tooltip,
                                      int width,
                                      int height) {
  PromptDefaultsNow() = {style_sheet, close_tooltip, width, height};
}

void MessagePromptWidget::SetStyleSheet(const QString& style_sheet) {
  PromptDefaultsNow().style_sheet = style_sheet;
}

void MessagePromptWidget::CloseById(int id) {
  IdSlotTable<MessagePromptWidget*>& table = PromptTable();
  const std::optional<MessagePromptWidget*> prompt = table.Find(id);
  if (!prompt)
    return;
  (*prompt)->prompt_id_ = -1;
  (*prompt)->CloseNow();
  table.Release(id);
}

void MessagePromptWidget::CloseAll() {
  IdSlotTable<MessagePromptWidget*>& table = PromptTable();
  table.ForEachInUse([](int, MessagePromptWidget* prompt) {
    prompt->prompt_id_ = -1;
    prompt->CloseNow();
  });
  table.Clear();
}

void MessagePromptWidget::OnSlideFinished() {
  if (auto_close_ms_ <= 0) {
    if (auto_close_timer_)
      auto_close_timer_->stop();
    return;
  }
  if (!auto_close_timer_) {
    auto_close_timer_ = new QTimer(this);
    auto_close_timer_->setSingleShot(true);
    // Never early: the prompt promises at least its time.
    auto_close_timer_->setTimerType(Qt::PreciseTimer);
    connect(auto_close_timer_, &QTimer::timeout, this,
            [this] { OnAnswer(kTimedOut); });
  }
  auto_close_timer_->start(auto_close_ms_);
}

void MessagePromptWidget::OnAnswer(int code) {
  if (result_callback_)
    result_callback_.Run(code);
  CloseNow();
}

void MessagePromptWidget::CloseNow() {
  if (slide_->state() == QAbstractAnimation::Running)
    slide_->stop();
  if (auto_close_timer_)
    auto_close_timer_->stop();
  close();
}

void MessagePromptWidget::closeEvent(QCloseEvent* event) {
  if (prompt_id_ != -1) {
    PromptTable().Release(prompt_id_);
    prompt_id_ = -1;
  }
  event->accept();
}
