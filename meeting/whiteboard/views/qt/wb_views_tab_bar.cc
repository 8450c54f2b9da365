#include "meeting/whiteboard/views/qt/wb_views_tab_bar.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "meeting/whiteboard/views/qt/wb_image_resource_cache.h"
#include "meeting/whiteboard/views/qt/wb_views_tab_bar_button.h"
#include "widgets/custom_file_dialog.h"

namespace wb {
namespace {

// The bar's height when the bundle has no tab pictures.
constexpr int kFallbackTabHeight = 30;
constexpr int kHomeTabWidth = 80;
constexpr int kMinTabWidth = 80;
constexpr int kMaxTabWidth = 250;
// Between the last tab and the open-file button.
constexpr int kOpenButtonGap = 10;

bool Matches(const WbTabInfo& a, const WbTabInfo& b) {
  return a.id == b.id && a.fileType == b.fileType;
}

}  // namespace

WBViewsTabBar::WBViewsTabBar(IWBAnalysisWindow::Target* analysis,
                             QWidget* parent)
    : QWidget(parent), analysis_(analysis) {
  leftLayout_ = new QHBoxLayout;
  leftLayout_->setContentsMargins(0, 0, 0, 0);
  leftLayout_->setSpacing(0);
  leftLayout_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  home_ = new WBViewsTabBarButton(
      kTabHome, QPixmap(), QCoreApplication::translate("WBViewsTabBar", "Home"),
      this);
  home_->setFixedHeight(TabHeight());
  home_->setFixedWidth(kHomeTabWidth);
  home_->SetActive(true);
  connect(home_, &WBViewsTabBarButton::onActive, this,
          &WBViewsTabBar::OnActive);
  leftLayout_->addWidget(home_);
  leftLayout_->addSpacing(kOpenButtonGap);

  openButton_ = new QPushButton(this);
  openButton_->setFlat(true);
  const QPixmap add = WbImageResourceCache::PixmapOf(
      QStringLiteral("network_add_connection.png"));
  openButton_->setIcon(QIcon(add));
  openButton_->setIconSize(add.size());
  openButton_->setFixedSize(add.size());
  openButton_->setToolTip(
      QCoreApplication::translate("WBViewsTabBar", "New document"));
  connect(openButton_, SIGNAL(clicked(bool)), this, SLOT(OnOpenDoc()));
  leftLayout_->addWidget(openButton_);

  rightLayout_ = new QHBoxLayout;
  rightLayout_->setContentsMargins(0, 0, 0, 0);
  rightLayout_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addLayout(leftLayout_);
  outer->addLayout(rightLayout_);
}

WBViewsTabBar::~WBViewsTabBar() = default;

int WBViewsTabBar::TabHeight() {
  const QImage centre =
      WbImageResourceCache::ImageOf(QStringLiteral("tab_active_center.png"));
  return centre.isNull() ? kFallbackTabHeight : centre.height();
}

QString WBViewsTabBar::IconName(const std::string& extension) {
  static const std::pair<const char*, std::vector<const char*>> kIcons[] = {
      {"pdf.png", {".pdf"}},
      {"excel.png", {".ett", ".et", ".xls", ".csv", ".xlsx"}},
      {"word.png", {".wps", ".wpt", ".doc", ".dot", ".dotx", ".docx"}},
      {"ppt.png", {".dps", ".dpt", ".ppt", ".pot", ".pps", ".pptx"}},
      {"image.png",
       {".jpg", ".png", ".bmp", ".gif", ".jpeg", ".tif", ".tiff", ".wmf",
        ".emf"}},
  };
  for (const auto& [icon, extensions] : kIcons) {
    for (const char* known : extensions) {
      if (extension == known)
        return QString::fromLatin1(icon);
    }
  }
  return QStringLiteral("script.png");
}

void WBViewsTabBar::ShowHome() {
  if (home_->IsActive())
    return;
  for (WBViewsTabBarButton* tab : tabs_) {
    if (tab->IsActive()) {
      tab->SetActive(false);
      break;
    }
  }
  home_->SetActive(true);
}

void WBViewsTabBar::AddDocument(const WbTabInfo& info) {
  AddTab(kTabDocument, info);
}

void WBViewsTabBar::RemoveDocument(const WbTabInfo& info) {
  RemoveTab(info);
}

void WBViewsTabBar::ActivateDocument(const WbTabInfo& info) {
  ActivateTab(info);
}

void WBViewsTabBar::AddImport(const WbTabInfo& info) {
  AddTab(kTabTask, info);
}

void WBViewsTabBar::RemoveImport(const WbTabInfo& info) {
  RemoveTab(info);
}

void WBViewsTabBar::ActivateImport(const WbTabInfo& info) {
  ActivateTab(info);
}

void WBViewsTabBar::UpdateDocTab(const WbTabInfo&) {}

void WBViewsTabBar::SetDocProgress(const WbTabInfo&, int32_t, int32_t) {}

void WBViewsTabBar::AddTab(int32_t kind, const WbTabInfo& info) {
  auto* tab = new WBViewsTabBarButton(
      kind, WbImageResourceCache::PixmapOf(IconName(info.fileType)),
      QString::fromStdString(info.name), this);
  connect(tab, &WBViewsTabBarButton::onActive, this, &WBViewsTabBar::OnActive);
  connect(tab, &WBViewsTabBarButton::onClose, this, &WBViewsTabBar::OnClose);
  tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  tab->setFixedHeight(TabHeight());
  tab->setMaximumWidth(kMaxTabWidth);
  tab->setMinimumWidth(kMinTabWidth);
  tab->SetTabInfo(info);
  tabs_.push_back(tab);
  // After the home tab and the tabs before it, ahead of the gap and the
  // open-file button.
  leftLayout_->insertWidget(static_cast<int>(tabs_.size()), tab);
}

void WBViewsTabBar::RemoveTab(const WbTabInfo& info) {
  auto found = std::find_if(
      tabs_.begin(), tabs_.end(),
      [&](WBViewsTabBarButton* tab) { return Matches(tab->tab_info(), info); });
  if (found == tabs_.end())
    return;
  WBViewsTabBarButton* tab = *found;
  tabs_.erase(found);
  leftLayout_->removeWidget(tab);
  // The controller may remove a tab from inside that tab's own press (its
  // close icon): the widget goes once the event has been handled.
  tab->disconnect(this);
  tab->hide();
  tab->deleteLater();
}

void WBViewsTabBar::ActivateTab(const WbTabInfo& info) {
  auto found =
      std::find_if(tabs_.begin(), tabs_.end(), [&](WBViewsTabBarButton* tab) {
        return Matches(tab->tab_info(), info) && !tab->IsActive();
      });
  if (found == tabs_.end())
    return;
  (*found)->SetActive(true);
  for (WBViewsTabBarButton* tab : tabs_) {
    if (tab->IsActive() && !Matches(tab->tab_info(), info)) {
      tab->SetActive(false);
      break;
    }
  }
  home_->SetActive(false);
}

void WBViewsTabBar::OnActive(WBViewsTabBarButton* button) {
  if (!target_)
    return;
  WbTabEntry entry;
  entry.kind = button->kind();
  entry.info = button->tab_info();
  target_->ActivateTab(entry);
}

void WBViewsTabBar::OnClose(WBViewsTabBarButton* button) {
  if (!target_)
    return;
  WbTabClose close;
  close.kind = button->kind();
  close.closed = button->tab_info();
  auto self = std::find(tabs_.begin(), tabs_.end(), button);
  if (self != tabs_.end()) {
    auto is_document = [](WBViewsTabBarButton* tab) {
      return tab->kind() == kTabDocument;
    };
    auto after = std::find_if(self + 1, tabs_.end(), is_document);
    if (after != tabs_.end()) {
      close.next = (*after)->tab_info();
    } else {
      auto before = std::find_if(std::make_reverse_iterator(self), tabs_.rend(),
                                 is_document);
      if (before != tabs_.rend())
        close.next = (*before)->tab_info();
    }
  }
  target_->CloseTab(close);
}

void WBViewsTabBar::OnOpenDoc() {
  if (analysis_ && analysis_->HasAnalysisTasks())
    return;
  // The dialog runs its own loop, in which the bar may go or lose its
  // target.
  QPointer<WBViewsTabBar> alive(this);
  const QString chosen = CustomFileDialog::GetOpenFileName(nullptr, QString(),
                                                           QStringLiteral("."));
  if (chosen.isEmpty() || !alive || !target_)
    return;
  target_->OpenDocument(chosen.toUtf8().toStdString(), std::string(), nullptr);
}

}  // namespace wb
