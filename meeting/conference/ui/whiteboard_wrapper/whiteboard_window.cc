/*
 * Stacks a tab bar over two pages, home and document, and switches between them as the wrapper
 * reports tab events. The window keeps no list of documents; when one is removed it asks the
 * tab-bar target whether any are left.
 */
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_window.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_document_page.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_home_page.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_tabbar.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"

WhiteboardWindow::WhiteboardWindow(QWidget* parent) : QWidget(parent) {
  // Builds the pages before observing, because the handlers use pages_ at once.
  InitUI();
  if (WhiteboardWrapper* wrapper = WbDataCenter::GetInstance(true)->wrapper())
    wrapper->AddObserver(this);
}

WhiteboardWindow::~WhiteboardWindow() {
  // Asks with false, unlike the rest of the file, and accepts null, so the window can be destroyed
  // when there is no data center.
  if (WbDataCenter* center = WbDataCenter::GetInstance(false)) {
    if (WhiteboardWrapper* wrapper = center->wrapper())
      wrapper->RemoveObserver(this);
  }
}

void WhiteboardWindow::InitUI() {
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  // The window lays its theme's ground under its pages itself, whatever
  // hosts it.
  setObjectName("whiteboard_window");
  setAttribute(Qt::WA_StyledBackground, true);
  const QString sheet = center->LoadStyleSheet("general.qss") +
                        center->LoadStyleSheet("whiteboard.qss");
  if (!sheet.isEmpty())
    setStyleSheet(sheet);

  auto* column = new QVBoxLayout(this);
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);

  auto* tabbar = new WhiteboardTabbar(this);
  tabbar->setObjectName("wb_tabbar");
  column->addWidget(tabbar);

  pages_ = new QStackedLayout();
  pages_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(pages_);
  // The order of these two calls must match kHomePageIndex and kDocumentPageIndex. A stacked
  // layout shows the first widget added, so the window opens on the home page.
  pages_->addWidget(new WhiteboardHomePage(this));
  pages_->addWidget(new WhiteboardDocumentPage(this));
}

void WhiteboardWindow::OnHomeTabActivated() {
  pages_->setCurrentIndex(kHomePageIndex);
}

void WhiteboardWindow::OnDocumentAdded(const wb::WbTabInfo& /*info*/) {
  pages_->setCurrentIndex(kDocumentPageIndex);
}

// Goes home only when no tab is left; with others open the document page stays. A missing wrapper
// or target counts as no tabs.
void WhiteboardWindow::OnDocumentRemoved(const wb::WbTabInfo& /*info*/) {
  WhiteboardWrapper* wrapper = WbDataCenter::GetInstance(true)->wrapper();
  wb::IWBTabBar::Target* target =
      wrapper ? wrapper->GetTabBarTarget() : nullptr;
  if (!target || target->GetTabInfos().empty())
    pages_->setCurrentIndex(kHomePageIndex);
}

void WhiteboardWindow::OnDocumentActivated(const wb::WbTabInfo& /*info*/) {
  pages_->setCurrentIndex(kDocumentPageIndex);
}

// An analysis that starts does not change the page shown.
void WhiteboardWindow::OnAnalyseTaskAdded(const wb::WbTabInfo& /*info*/) {}
