#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_document_page.h"

#include <QVBoxLayout>

#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_document_toolbar.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"

WhiteboardDocumentPage::WhiteboardDocumentPage(QWidget* parent)
    : QWidget(parent) {
  InitUI();
  if (WhiteboardWrapper* wrapper = WbDataCenter::GetInstance(true)->wrapper())
    wrapper->AddObserver(this);
}

WhiteboardDocumentPage::~WhiteboardDocumentPage() {
  if (WbDataCenter* center = WbDataCenter::GetInstance(false)) {
    if (WhiteboardWrapper* wrapper = center->wrapper()) {
      wrapper->RemoveObserver(this);
      wrapper->Uninitialize();
    }
  }
}

void WhiteboardDocumentPage::InitUI() {
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  const QString sheet = center->LoadStyleSheet("whiteboard_view.qss");
  if (!sheet.isEmpty())
    setStyleSheet(sheet);
  auto* column = new QVBoxLayout(this);
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);
  auto* toolbar = new WhiteboardDocumentToolbar(this);
  toolbar->setObjectName("doc_toolbar");
  column->addWidget(toolbar, 0);
  container_ = new QWidget(this);
  container_->setObjectName("wb_views_container");
  // The views fill the page below the tool bar.
  column->addWidget(container_, 1);
  if (WhiteboardWrapper* wrapper = center->wrapper())
    wrapper->Initialize(container_);
}

void WhiteboardDocumentPage::OnQueryPopupMenu(bool* visible, bool* handled) {
  if (visible)
    *visible = false;
  if (handled)
    *handled = true;
}
