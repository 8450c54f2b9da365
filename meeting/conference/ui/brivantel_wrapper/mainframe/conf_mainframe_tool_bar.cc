#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_tool_bar.h"

#include <optional>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVariant>

#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_count_down_timer.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_layout_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_timer.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_network_signal_window.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_layout_dialog.h"

namespace conf {
namespace {

ConfDataCenter* ToolBarCenter() {
  return ConfDataCenter::GetInstance(true);
}

QHBoxLayout* ToolBarBox(int spacing) {
  auto* box = new QHBoxLayout();
  box->setSpacing(spacing);
  box->setContentsMargins(0, 0, 0, 0);
  return box;
}

// The video panel can be folded unless the four recording switches of the
// start-up options are all set (or there are no options).
bool OffersLeftPanelButton(const std::optional<QConfStartupOptions>& options) {
  if (!options)
    return false;
  const ConfStartupOptions& o = options->Get();
  return !(o.record_restriction_10() && o.disable_mix_record() &&
           o.record_restriction_12() && o.disable_screen_record());
}

}  // namespace

ConfMainframeToolBar::ConfMainframeToolBar(int frame_index, QWidget* parent)
    : BaseWidget(parent), frame_index_(frame_index) {
  InitUI();
  if (ConfBusinessWrapper* business = ToolBarCenter()->business_wrapper())
    business->AddObserver(this);
}

ConfMainframeToolBar::~ConfMainframeToolBar() {
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (ConfBusinessWrapper* business = center->business_wrapper())
      business->RemoveObserver(this);
  }
}

void ConfMainframeToolBar::InitUI() {
  ConfDataCenter* center = ToolBarCenter();
  const std::optional<QConfStartupOptions> options =
      center->GetStartupOptions();
  buttons_ = new QButtonGroup(this);
  buttons_->setExclusive(false);
  connect(buttons_, &QButtonGroup::idClicked, this,
          &ConfMainframeToolBar::OnButtonClicked);

  auto* outer = new QHBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(15, 1, 15, 1);
  QHBoxLayout* left = ToolBarBox(15);
  QHBoxLayout* middle = ToolBarBox(0);
  QHBoxLayout* right = ToolBarBox(15);

  auto* layout_button = new QPushButton(this);
  layout_button->setObjectName(QStringLiteral("switch_layout_button"));
  layout_button->setToolTip(QObject::tr("Switch layout"));
  buttons_->addButton(layout_button, kSwitchLayout);
  left->addWidget(layout_button);

  network_signal_button_ = new QPushButton(this);
  network_signal_button_->setObjectName(
      QStringLiteral("network_signal_button"));
  // Resting the pointer on the indicator shows the delay and traffic.
  network_signal_button_->installEventFilter(this);
  buttons_->addButton(network_signal_button_, kNetworkSignal);
  left->addWidget(network_signal_button_);

  lock_button_ = new QPushButton(this);
  lock_button_->setObjectName(QStringLiteral("lock_button"));
  lock_button_->setToolTip(
      QObject::tr("The current conference room is locked"));
  lock_button_->hide();
  left->addWidget(lock_button_);
  left->addStretch();

  count_down_label_ = new QLabel(this);
  count_down_label_->setObjectName(QStringLiteral("remain_time_label"));
  count_down_label_->hide();
  middle->addWidget(count_down_label_);
  // What runs in the frame besides the meeting: a video round tour and,
  // in the primary frame, a live stream, each a marked label while on.
  auto add_state = [&](const char* name, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setProperty("running_state", true);
    label->hide();
    middle->addWidget(label, 0, Qt::AlignVCenter);
    return label;
  };
  round_tour_label_ =
      add_state("round_tour_state_label",
                QStringLiteral("\u25CF ") + QObject::tr("Video round tour"));
  live_label_ = add_state("live_state_label",
                          QStringLiteral("\u25CF ") + QObject::tr("Live"));

  right->addStretch();
  meeting_time_label_ = new QLabel(this);
  meeting_time_label_->setObjectName(QStringLiteral("meeting_time_label"));
  meeting_time_label_->setToolTip(QObject::tr("Meeting time"));
  meeting_time_label_->hide();
  right->addWidget(meeting_time_label_, 0, Qt::AlignVCenter);

  auto add_box = [&](const char* name, const QString& tip, int id) {
    auto* box = new QCheckBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(tip);
    buttons_->addButton(box, id);
    right->addWidget(box);
    return box;
  };
  const ConfSettingData* settings = center->settings();
  QCheckBox* pinning =
      add_box("pinning_button", QObject::tr("Auto hide"), kPinning);
  pinning->setChecked(settings &&
                      settings->general.pinning_bar_when_fullscreen);
  pinning->hide();
  add_box("fullscreen_button", QObject::tr("Fullscreen"), kFullScreen);
  if (OffersLeftPanelButton(options)) {
    add_box("left_panel_button", QObject::tr("Hide video panel"), kLeftPanel);
  }
  add_box("right_panel_button", QObject::tr("Hide right panel"), kRightPanel);

  outer->addLayout(left, 1);
  outer->addLayout(middle, 0);
  outer->addLayout(right, 1);

  SetNetworkSignal(true);

  ConfControlCenter* cc = center->control_center();
  if (!cc)
    return;
  using CC = ConfControlCenter;
  if (frame_index_ == 0) {
    connect(cc, &CC::sig_EnterConference, this,
            &ConfMainframeToolBar::OnConferenceEntered);
    connect(cc, &CC::sig_EndConferenceCountDown, this,
            &ConfMainframeToolBar::OnEndConferenceCountDown);
    connect(cc, &CC::sig_PrepareJoinGroupDiscussion, this,
            &ConfMainframeToolBar::OnPrepareJoinGroupDiscussion);
    connect(cc, &CC::sig_LiveState, live_label_, &QWidget::setVisible);
  }
  connect(cc, &CC::sig_VideoRoundTour, this, [this](int frame_index, bool on) {
    if (frame_index == frame_index_)
      round_tour_label_->setVisible(on);
  });
  connect(cc, &CC::sig_FullScreenState, this,
          &ConfMainframeToolBar::OnFullScreenState);
  connect(cc, &CC::sig_PinningBar, this, &ConfMainframeToolBar::OnPinningBar);
  connect(cc, &CC::sig_FoldLeftPanel, this,
          &ConfMainframeToolBar::OnFoldLeftPanel);
  connect(cc, &CC::sig_FoldRightPanel, this,
          &ConfMainframeToolBar::OnFoldRightPanel);
  connect(cc, &CC::sig_ChangeLayout, this,
          &ConfMainframeToolBar::OnChangeLayout);
}

void ConfMainframeToolBar::OnButtonClicked(int id) {
  QAbstractButton* button = buttons_->button(id);
  if (!button)
    return;
  ConfDataCenter* center = ToolBarCenter();
  ConfControlCenter* cc = center->control_center();
  const bool checked = button->isChecked();
  switch (id) {
    case kSwitchLayout: {
      const bool existed = ConfLayoutDialog::GetInstance(this, false);
      ConfLayoutDialog* dialog = ConfLayoutDialog::GetInstance(this, true);
      if (!existed)
        dialog->adjustSize();
      dialog->show();
      dialog->raise();
      dialog->activateWindow();
      return;
    }
    case kNetworkSignal:
      // The pop-up follows the pointer, not clicks.
      return;
    case kPinning: {
      if (cc)
        cc->PinningBar(frame_index_, checked);
      ConfSettingData* settings = center->settings();
      if (settings &&
          settings->general.pinning_bar_when_fullscreen != checked) {
        settings->general.pinning_bar_when_fullscreen = checked;
        settings->Save();
      }
      return;
    }
    case kFullScreen:
      // The control center keeps the primary frame's request as well.
      if (cc)
        cc->FullScreen(frame_index_, checked);
      return;
    case kLeftPanel:
      if (cc)
        cc->FoldLeftPanel(frame_index_, checked);
      return;
    case kRightPanel:
      if (cc)
        cc->FoldRightPanel(frame_index_, checked);
      return;
    default:
      return;
  }
}

void ConfMainframeToolBar::OnFullScreenState(int frame_index, bool full) {
  if (frame_index != frame_index_)
    return;
  if (QAbstractButton* button = buttons_->button(kFullScreen)) {
    button->setChecked(full);
    button->setToolTip(full ? QObject::tr("Exit fullscreen")
                            : QObject::tr("Fullscreen"));
  }
  if (QAbstractButton* button = buttons_->button(kPinning))
    button->setVisible(full);
}

void ConfMainframeToolBar::OnPinningBar(int frame_index, bool pinned) {
  if (frame_index != frame_index_)
    return;
  if (QAbstractButton* button = buttons_->button(kPinning))
    button->setChecked(pinned);
}

void ConfMainframeToolBar::OnFoldLeftPanel(int frame_index, bool fold) {
  if (frame_index != frame_index_)
    return;
  if (QAbstractButton* button = buttons_->button(kLeftPanel)) {
    button->setChecked(fold);
    button->setToolTip(fold ? QObject::tr("Show video panel")
                            : QObject::tr("Hide video panel"));
  }
}

void ConfMainframeToolBar::OnFoldRightPanel(int frame_index, bool fold) {
  if (frame_index != frame_index_)
    return;
  if (QAbstractButton* button = buttons_->button(kRightPanel)) {
    button->setChecked(fold);
    button->setToolTip(fold ? QObject::tr("Show right panel")
                            : QObject::tr("Hide right panel"));
  }
}

void ConfMainframeToolBar::OnChangeLayout(int frame_index,
                                          PvConferenceLayout layout) {
  if (frame_index != frame_index_)
    return;
  if (QAbstractButton* button = buttons_->button(kLeftPanel))
    button->setEnabled(layout == kStandardLayout);
}

void ConfMainframeToolBar::OnConferenceEntered(bool /*is_first_enter*/) {
  if (const std::optional<QConfRunState> run_state =
          ToolBarCenter()->GetRunState())
    lock_button_->setVisible(run_state->IsLocked());
  StartMeetingTime();
}

void ConfMainframeToolBar::StartMeetingTime() {
  if (!meeting_timer_) {
    meeting_timer_ = new ConfTimer(this);
    connect(meeting_timer_, &QTimer::timeout, this,
            &ConfMainframeToolBar::UpdateMeetingTime);
  }
  meeting_time_label_->show();
  // A further entry without a group change goes on counting.
  meeting_timer_->start(kClockIntervalMs);
}

void ConfMainframeToolBar::UpdateMeetingTime() {
  if (meeting_timer_)
    meeting_time_label_->setText(meeting_timer_->Tick());
}

void ConfMainframeToolBar::OnEndConferenceCountDown(int remaining_seconds) {
  if (remaining_seconds == 0)
    return;
  delete count_down_timer_;
  count_down_timer_ = new ConfCountDownTimer(remaining_seconds, this);
  count_down_timer_->start(kClockIntervalMs);
  connect(count_down_timer_, &QTimer::timeout, this,
          &ConfMainframeToolBar::UpdateCountDown);
  count_down_label_->show();
  UpdateCountDown();
}

void ConfMainframeToolBar::UpdateCountDown() {
  if (!count_down_timer_)
    return;
  count_down_label_->setText(
      QObject::tr("Countdown to the end of the meeting: %1")
          .arg(count_down_timer_->GetTimeText()));
  if (count_down_timer_->remaining() < 0) {
    count_down_timer_->stop();
    count_down_label_->hide();
  }
}

void ConfMainframeToolBar::StopCountDown() {
  if (!count_down_timer_)
    return;
  count_down_timer_->stop();
  count_down_label_->hide();
}

void ConfMainframeToolBar::OnPrepareJoinGroupDiscussion(uint32_t /*group_id*/) {
  // The meeting goes on in the groups: its time keeps counting through the
  // moves.
  StopCountDown();
}

void ConfMainframeToolBar::SetNetworkSignal(bool has_signal) {
  const QString style = ToolBarCenter()->theme().LoadStyleSheet(
      has_signal ? QStringLiteral("network_signal_button.qss")
                 : QStringLiteral("network_no_signal_button.qss"));
  if (!style.isEmpty())
    network_signal_button_->setStyleSheet(style);
}

void ConfMainframeToolBar::OnConnectionStateChanged(int32_t /*result*/) {
  if (frame_index_ == 0)
    SetNetworkSignal(false);
}

void ConfMainframeToolBar::OnEnterConference(int32_t result) {
  if (frame_index_ == 0)
    SetNetworkSignal(result == 0);
}

void ConfMainframeToolBar::OnRunStateChanged(const QConfRunState& previous,
                                             const QConfRunState& current) {
  if (previous.IsLocked() != current.IsLocked())
    lock_button_->setVisible(current.IsLocked());
}

void ConfMainframeToolBar::ShowAnimated() {
  slider_.SlideIn(QPoint(0, 0));
}

void ConfMainframeToolBar::HideAnimated() {
  slider_.SlideOut(QPoint(0, -height()));
}

void ConfMainframeToolBar::StopAnimations() {
  slider_.Stop();
}

bool ConfMainframeToolBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == network_signal_button_) {
    if (event->type() == QEvent::Enter) {
      // Below the indicator, clear of the tool bar.
      const QPoint below(0, network_signal_button_->height() + 10);
      ConfNetworkSignalWindow::GetInstance(this, true)
          ->ShowAt(network_signal_button_->mapToGlobal(below));
    } else if (event->type() == QEvent::Leave) {
      if (ConfNetworkSignalWindow* popup =
              ConfNetworkSignalWindow::GetInstance(nullptr, false))
        popup->StartHideTimer();
    }
  }
  return BaseWidget::eventFilter(watched, event);
}

}  // namespace conf
