#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_title_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {
namespace {

ConfControlCenter* TitleBarControlCenter() {
  return ConfDataCenter::GetInstance(true)->control_center();
}

}  // namespace

ConfMainframeTitleBar::ConfMainframeTitleBar(int frame_index, QWidget* parent)
    : BaseWidget(parent), frame_index_(frame_index) {
  InitUI();
}

ConfMainframeTitleBar::~ConfMainframeTitleBar() = default;

void ConfMainframeTitleBar::InitUI() {
  installEventFilter(this);
  auto* layout = new QHBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(8, 0, 0, 0);

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("title_icon"));
  icon->setFixedSize(kIconSize, kIconSize);
  const base::FilePath logo =
      ConfDataCenter::GetInstance(true)->theme().GetSkinDir().AppendASCII(
          "logo.png");
  // A missing logo leaves the label empty.
  icon->setPixmap(QPixmap(QString::fromStdString(logo.value())));
  icon->setScaledContents(true);
  layout->addWidget(icon);
  layout->addSpacing(5);

  auto* title = new QLabel(this);
  title->setObjectName(QStringLiteral("title_label"));
  layout->addWidget(title);
  layout->addStretch();

  auto* min_button = new QPushButton(this);
  min_button->setObjectName(QStringLiteral("min_btn"));
  min_button->setToolTip(QObject::tr("Minimize"));
  connect(min_button, &QPushButton::clicked, this,
          &ConfMainframeTitleBar::OnMinimizeClicked);
  layout->addWidget(min_button);

  auto* max_button = new QPushButton(this);
  max_button->setObjectName(QStringLiteral("max_btn"));
  max_button->setToolTip(QObject::tr("Maximize"));
  max_button->setCheckable(true);
  connect(max_button, &QPushButton::clicked, this,
          &ConfMainframeTitleBar::ToggleMaximized);
  layout->addWidget(max_button);

  auto* close_button = new QPushButton(this);
  close_button->setObjectName(QStringLiteral("close_btn"));
  close_button->setToolTip(QObject::tr("Close"));
  connect(close_button, &QPushButton::clicked, this,
          &ConfMainframeTitleBar::OnCloseClicked);
  layout->addWidget(close_button);
}

void ConfMainframeTitleBar::SetTitle(const QString& title) {
  if (auto* label = findChild<QLabel*>(QStringLiteral("title_label")))
    label->setText(title);
}

void ConfMainframeTitleBar::ToggleMaximized() {
  ConfControlCenter* cc = TitleBarControlCenter();
  if (cc) {
    // The frame's slots are reached directly, so the window has its new
    // state when the button follows below.
    if (window()->isMaximized())
      cc->Restore(frame_index_);  // sends the synchronisation state too
    else
      cc->Maximization(frame_index_);
  }
  UpdateMaximizeButton();
}

void ConfMainframeTitleBar::UpdateMaximizeButton() {
  auto* button = findChild<QPushButton*>(QStringLiteral("max_btn"));
  if (!button)
    return;
  const bool maximized = window()->isMaximized();
  button->setChecked(maximized);
  button->setToolTip(maximized ? QObject::tr("Restore")
                               : QObject::tr("Maximize"));
}

bool ConfMainframeTitleBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == this) {
    switch (event->type()) {
      case QEvent::MouseButtonDblClick:
        ToggleMaximized();
        return true;
      // The frame tells every state change of its own (the host's
      // synchronisation, the window manager); a resize of the bar may
      // come first.
      case QEvent::Resize:
        UpdateMaximizeButton();
        return true;
      default:
        break;
    }
  }
  return BaseWidget::eventFilter(watched, event);
}

void ConfMainframeTitleBar::OnMinimizeClicked() {
  if (ConfControlCenter* cc = TitleBarControlCenter())
    cc->Minimization(frame_index_);
}

void ConfMainframeTitleBar::OnCloseClicked() {
  if (ConfControlCenter* cc = TitleBarControlCenter())
    cc->Exit();
}

}  // namespace conf
