#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_fullscreen_control_widget.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_commands.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_look.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_menu_button.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playlist_widget.h"

namespace conf {

ConfMediaPlayerFullscreenControlWidget::ConfMediaPlayerFullscreenControlWidget(
    QWidget* parent)
    : QWidget(parent) {
  InitUI();
}

ConfMediaPlayerFullscreenControlWidget::
    ~ConfMediaPlayerFullscreenControlWidget() = default;

void ConfMediaPlayerFullscreenControlWidget::InitUI() {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_DeleteOnClose);
  ApplyMediaStyleSheet(this,
                       {"general.qss", "media_player_control_widget.qss"});
  buttons_ = new QButtonGroup(this);
  connect(buttons_, &QButtonGroup::idClicked, this,
          &ConfMediaPlayerFullscreenControlWidget::OnButtonClicked);
  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(4, 4, 4, 4);
  auto* control = new QWidget(this);
  control->setObjectName(QStringLiteral("control_widget"));
  auto* inner = new QVBoxLayout(control);
  inner->setSpacing(0);
  inner->setContentsMargins(20, 20, 20, 20);
  auto* row = new QHBoxLayout();
  row->setSpacing(20);
  row->setContentsMargins(0, 0, 0, 0);
  auto* menu = new ConfMediaPlayerMenuButton(control);
  menu->setObjectName(QStringLiteral("menu_button"));
  menu->setToolTip(QCoreApplication::translate("QObject", "Menu"));
  menu->anchor_code = kAnchorTopLeft;
  menu->popup_code = kAboveRight;
  row->addWidget(menu);
  for (const MediaCommandButton& command : kMediaCommandButtons) {
    AddMediaCommandButton(command, static_cast<int>(command.command), control,
                          buttons_, row);
  }
  auto* playlist = new QPushButton(control);
  playlist->setObjectName(QStringLiteral("playlist_button"));
  playlist->setToolTip(QCoreApplication::translate("QObject", "Playlist"));
  buttons_->addButton(playlist, kPlaylist);
  row->addWidget(playlist);
  inner->addLayout(row);
  outer->addWidget(control);
  if (ConfControlCenter* center = MediaControl()) {
    connect(center, &ConfControlCenter::sig_ChangeMediaPlayState, this,
            &ConfMediaPlayerFullscreenControlWidget::ShowState);
  }
}

void ConfMediaPlayerFullscreenControlWidget::OnButtonClicked(int id) {
  if (id == kPlaylist) {
    if (QAbstractButton* button = buttons_->button(kPlaylist)) {
      ConfMediaPlayerPlaylistWidget::GetInstance()->PopupAt(
          QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
    }
    return;
  }
  if (id >= kPrevious && id <= kNext)
    EmitMediaCommand(static_cast<MediaCommand>(id));
}

void ConfMediaPlayerFullscreenControlWidget::FadeIn() {
  StopHideTimer();
  if (fade_out_)
    fade_out_->stop();
  if (fade_in_ && fade_in_->state() == QAbstractAnimation::Running)
    return;
  if (fade_in_) {
    fade_in_->setStartValue(windowOpacity());
  } else {
    fade_in_ = new QPropertyAnimation(this, "windowOpacity", this);
    fade_in_->setDuration(kFadeMs);
    fade_in_->setStartValue(0.0);
    fade_in_->setEndValue(1.0);
    connect(fade_in_, &QPropertyAnimation::finished, this,
            &ConfMediaPlayerFullscreenControlWidget::StartHideTimer);
  }
  fade_in_->start();
  show();
}

void ConfMediaPlayerFullscreenControlWidget::FadeOut(bool immediately) {
  if (fade_in_)
    fade_in_->stop();
  if (immediately) {
    hide();
    return;
  }
  if (fade_out_ && fade_out_->state() == QAbstractAnimation::Running)
    return;
  if (!fade_out_) {
    fade_out_ = new QPropertyAnimation(this, "windowOpacity", this);
    fade_out_->setDuration(kFadeMs);
    fade_out_->setEndValue(0.0);
    connect(fade_out_, &QPropertyAnimation::finished, this, &QWidget::hide);
  }
  fade_out_->start();
}

void ConfMediaPlayerFullscreenControlWidget::StartHideTimer() {
  if (!hide_timer_) {
    hide_timer_ = new QTimer(this);
    hide_timer_->setSingleShot(true);
    connect(hide_timer_, &QTimer::timeout, this, [] {
      if (ConfControlCenter* control = MediaControl())
        emit control->sig_ShowMediaPlayFullscreenControlWidget(false);
    });
  }
  if (!hovered_)
    hide_timer_->start(kHideDelayMs);
}

void ConfMediaPlayerFullscreenControlWidget::StopHideTimer() {
  if (hide_timer_ && hide_timer_->isActive())
    hide_timer_->stop();
}

void ConfMediaPlayerFullscreenControlWidget::enterEvent(QEvent* event) {
  hovered_ = true;
  // A hide already asked for would fade the strip out under the pointer.
  StopHideTimer();
  if (ConfControlCenter* control = MediaControl())
    emit control->sig_ShowMediaPlayFullscreenControlWidget(true);
  QWidget::enterEvent(event);
}

void ConfMediaPlayerFullscreenControlWidget::leaveEvent(QEvent* event) {
  hovered_ = false;
  StartHideTimer();
  QWidget::leaveEvent(event);
}

void ConfMediaPlayerFullscreenControlWidget::ShowState(MediaPlayState state) {
  for (const MediaCommandButton& command : kMediaCommandButtons) {
    ApplyMediaCommandState(command.command, state,
                           buttons_->button(static_cast<int>(command.command)));
  }
}

}  // namespace conf
