/*
 * Shows three picture buttons and turns clicks on the first two into calls on the tab bar's
 * target. The constructor fills the background, makes the buttons and lays them out in a row; the
 * slots later read the two target pointers, which are fixed at construction, so a target that is
 * not null has to stay valid as long as buttons can be clicked. Opening also asks the analysis
 * target whether work is pending and runs a modal file dialog before it passes the path on.
 */
#include "meeting/whiteboard/views/qt/wb_views_home_page_window.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <string>

#include "meeting/whiteboard/views/qt/wb_image_resource_cache.h"
#include "meeting/whiteboard/views/qt/wb_qt_conversions.h"
#include "widgets/custom_file_dialog.h"

namespace wb {

namespace {

// Has to match the literal context in the QT_TRANSLATE_NOOP calls below, or translate() finds no
// entry and returns the source text.
constexpr char kHomePageContext[] = "WBViewsHomePageWindow";
constexpr int kButtonSpacing = 60;

// The button starts without a parent; setLayout() in the constructor reparents it to the window,
// which then deletes it.
QPushButton* MakeButton(const char* picture, const char* tool_tip) {
  auto* button = new QPushButton();
  const QPixmap pixmap =
      WbImageResourceCache::PixmapOf(QString::fromLatin1(picture));
  button->setIcon(QIcon(pixmap));
  // Shows the picture at its own size instead of the style's default icon size.
  button->setIconSize(pixmap.size());
  button->setFixedWidth(pixmap.width());
  button->setToolTip(QCoreApplication::translate(kHomePageContext, tool_tip));
  return button;
}

}  // namespace

WBViewsHomePageWindow::WBViewsHomePageWindow(
    QWidget* parent,
    IWBTabBar::Target* tab_bar_target,
    IWBAnalysisWindow::Target* analysis_target,
    uint32_t background)
    : QWidget(parent),
      tabBarTarget_(tab_bar_target),
      analysisTarget_(analysis_target) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::All, backgroundRole(), ToQColor(background));
  setPalette(palette);
  setAutoFillBackground(true);

  newButton_ =
      MakeButton("new-doc-btn.png",
                 QT_TRANSLATE_NOOP("WBViewsHomePageWindow", "New document"));
  openButton_ =
      MakeButton("open-doc-btn.png",
                 QT_TRANSLATE_NOOP("WBViewsHomePageWindow", "Open document"));
  settingButton_ =
      MakeButton("doc-setting-btn.png",
                 QT_TRANSLATE_NOOP("WBViewsHomePageWindow", "Setting"));
  connect(newButton_, SIGNAL(clicked()), this, SLOT(OnNewDoc()));
  connect(openButton_, SIGNAL(clicked()), this, SLOT(OnOpenDoc()));
  connect(settingButton_, SIGNAL(clicked()), this, SLOT(OnSetting()));

  auto* layout = new QHBoxLayout();
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(kButtonSpacing);
  layout->setAlignment(Qt::AlignHCenter);
  layout->addWidget(newButton_);
  layout->addWidget(openButton_);
  layout->addWidget(settingButton_);
  setLayout(layout);
}

WBViewsHomePageWindow::~WBViewsHomePageWindow() = default;

void WBViewsHomePageWindow::OnNewDoc() {
  if (tabBarTarget_)
    tabBarTarget_->NewDocument(kNewDocumentName, nullptr);
}

void WBViewsHomePageWindow::OnOpenDoc() {
  // One document is made or imported at a time: no file is asked for
  // while one is.
  if (!tabBarTarget_ ||
      (analysisTarget_ && analysisTarget_->HasAnalysisTasks()))
    return;
  // The dialog runs its own loop, in which the window may lose its target.
  QPointer<WBViewsHomePageWindow> alive(this);
  const QString chosen = CustomFileDialog::GetOpenFileName(nullptr, QString(),
                                                           QStringLiteral("."));
  // An empty string means the dialog was cancelled. The order matters: alive is tested before
  // tabBarTarget_, since reading a member of a deleted window is undefined behaviour.
  if (chosen.isEmpty() || !alive || !tabBarTarget_)
    return;
  const QByteArray path = chosen.toUtf8();
  tabBarTarget_->OpenDocument(std::string(path.constData(), path.size()),
                              std::string(), nullptr);
}

void WBViewsHomePageWindow::OnSetting() {}

}  // namespace wb
