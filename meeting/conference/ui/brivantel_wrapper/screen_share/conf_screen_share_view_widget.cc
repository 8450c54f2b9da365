#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_view_widget.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_view_container.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_view_window_container.h"

namespace conf {

namespace {

ConfScreenShareViewWidget* g_view_widget = nullptr;

}  // namespace

ConfScreenShareViewWidget* ConfScreenShareViewWidget::GetInstance(bool create) {
  if (!g_view_widget && create)
    g_view_widget = new ConfScreenShareViewWidget();
  return g_view_widget;
}

ConfScreenShareViewWidget::ConfScreenShareViewWidget() : QWidget(nullptr) {
  setWindowTitle(QCoreApplication::translate("QObject", "Screen share"));
  resize(800, 600);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  container_ = new ConfScreenShareViewContainer();
  layout->addWidget(container_);
}

ConfScreenShareViewWidget::~ConfScreenShareViewWidget() {
  if (g_view_widget == this)
    g_view_widget = nullptr;
}

void ConfScreenShareViewWidget::UpdateSharer(const std::string& account,
                                             bool view) {
  auto found = sharers_.find(account);
  if (!view) {
    if (found == sharers_.end())
      return;
    ConfScreenShareViewWindowContainer* cell = found->second;
    sharers_.erase(found);
    container_->ReleaseWindowContainer(cell);
    return;
  }
  if (found == sharers_.end()) {
    ConfScreenShareViewWindowContainer* cell =
        container_->AcquireWindowContainer();
    if (!cell) {
      ShowTimedPrompt(
          QT_TRANSLATE_NOOP("QObject", "Error"),
          QCoreApplication::translate(
              "QObject", "Not enough window display screen sharing!"));
      return;
    }
    cell->SetSharer(account);
    sharers_[account] = cell;
  }
  show();
}

}  // namespace conf
