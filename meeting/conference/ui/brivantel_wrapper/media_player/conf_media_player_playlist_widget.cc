/*
 * Creates the single playlist pop-up on demand, lays out its title row and table, and places it
 * next to an anchor. The process-wide pointer is set by GetInstance and cleared by the destructor,
 * so FindInstance can be asked at any time without creating anything. The buttons, Escape and the
 * media notice hide the window rather than destroy it, which keeps the table and its play order
 * alive between pop-ups.
 */
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playlist_widget.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_look.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playlist.h"
#include "widgets/desktop_helpers.h"

namespace conf {

namespace {

// Returns a reference to the pointer, so that GetInstance and the destructor can change it through
// the same function.
ConfMediaPlayerPlaylistWidget*& Instance() {
  static ConfMediaPlayerPlaylistWidget* instance = nullptr;
  return instance;
}

ConfBusinessWrapper* BusinessWrapper() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->business_wrapper() : nullptr;
}

}  // namespace

ConfMediaPlayerPlaylistWidget* ConfMediaPlayerPlaylistWidget::GetInstance() {
  ConfMediaPlayerPlaylistWidget*& instance = Instance();
  if (!instance) {
    auto* made = new ConfMediaPlayerPlaylistWidget();
    // Set only after the constructor has returned; until then FindInstance still gives null.
    instance = made;
  }
  return instance;
}

ConfMediaPlayerPlaylistWidget* ConfMediaPlayerPlaylistWidget::FindInstance() {
  return Instance();
}

// There is no parent widget to delete the pop-up. It registers as an observer last, so a notice
// finds the content set up.
ConfMediaPlayerPlaylistWidget::ConfMediaPlayerPlaylistWidget()
    : CustomDialog(nullptr) {
  set_draggable(false);
  set_close_on_deactivate(true);
  InitUI();
  if (ConfBusinessWrapper* wrapper = BusinessWrapper())
    wrapper->AddObserver(this);
}

ConfMediaPlayerPlaylistWidget::~ConfMediaPlayerPlaylistWidget() {
  // The wrapper nulls the entry while it notifies.
  if (ConfBusinessWrapper* wrapper = BusinessWrapper())
    wrapper->RemoveObserver(this);
  // Once this is cleared, the next GetInstance call makes a new pop-up.
  if (Instance() == this)
    Instance() = nullptr;
}

void ConfMediaPlayerPlaylistWidget::SetupContent(QWidget* workspace) {
  setWindowFlag(Qt::Popup, true);
  SetTitleBarVisible(false);
  setMinimumSize(300, 400);
  ApplyMediaStyleSheet(this, {"general.qss", "media_player_playlist.qss"});

  auto* box = new QVBoxLayout(workspace);
  box->setSpacing(0);
  box->setContentsMargins(0, 0, 0, 0);

  auto* title_bar = new QWidget(this);
  title_bar->setObjectName(QStringLiteral("title_bar"));
  auto* title_box = new QHBoxLayout(title_bar);
  title_box->setSpacing(0);
  title_box->setContentsMargins(2, 2, 2, 2);
  // This stretch and the equal one given to the button layout keep the title in the middle.
  title_box->addStretch(1);
  auto* title =
      new QLabel(QCoreApplication::translate("QObject", "Playlist"), title_bar);
  title->setObjectName(QStringLiteral("title_label"));
  title->setAlignment(Qt::AlignCenter);
  title_box->addWidget(title);
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(0);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch();
  auto* clear_up = new QPushButton(title_bar);
  clear_up->setObjectName(QStringLiteral("clear_up_btn"));
  auto* close = new QPushButton(title_bar);
  close->setObjectName(QStringLiteral("close_btn"));
  buttons->addWidget(clear_up);
  buttons->addWidget(close);
  title_box->addLayout(buttons, 1);
  // The control center is looked up at the click, not captured, as it may be absent by then.
  connect(clear_up, &QPushButton::clicked, this, [] {
    if (ConfControlCenter* control = MediaControl())
      control->MediaStop();
  });
  connect(close, &QPushButton::clicked, this, [this] { hide(); });

  box->addWidget(title_bar);
  playlist_ = new ConfMediaPlayerPlaylist(this);
  playlist_->setObjectName(QStringLiteral("playlist_list"));
  // Entries added before this table existed never reached it by signal, so they are read from the
  // settings. The table has connected itself by now and gets later ones by signal.
  playlist_->LoadStoredEntries();
  box->addWidget(playlist_);
}

// The size is settled first because the position is worked out from it. Activation comes after
// show(), since a hidden window cannot become active.
void ConfMediaPlayerPlaylistWidget::PopupAt(const QRect& anchor) {
  adjustSize();
  move(CalcPopupPosition(this, size(), anchor, kAnchorTopRight, kAboveLeft,
                         QPoint(0, 0)));
  show();
  activateWindow();
}

// Goes through close(), so unlike the other ways out it delivers a close event.
void ConfMediaPlayerPlaylistWidget::CloseWidget() {
  close();
}

// The hiding is done here; returning false keeps the dialog from closing as well.
bool ConfMediaPlayerPlaylistWidget::AllowEscapeClose() {
  hide();
  return false;
}

// Hides for whatever account or path is reported; the arguments play no part.
void ConfMediaPlayerPlaylistWidget::OnMediaPlayStarted(
    const std::string& /*account*/,
    const std::string& /*media_path*/,
    int32_t /*value*/) {
  hide();
}

}  // namespace conf
