#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_dialog.h"

#include <algorithm>
#include <list>
#include <optional>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_more_video_setting_page_parts.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_operation_page.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_ptz_page.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_video_page.h"

namespace conf {
namespace {

std::list<ConfMoreVideoSettingDialog*>& MoreVideoDialogs() {
  static std::list<ConfMoreVideoSettingDialog*> dialogs;
  return dialogs;
}

bool SameKey(const ConfMoreVideoSettingDialog* dialog,
             int frame_index,
             const std::string& account,
             vv::DeviceIdentity device) {
  return dialog->GetFrameIndex() == frame_index &&
         dialog->GetAccount() == account && dialog->GetDeviceId() == device;
}

}  // namespace

ConfMoreVideoSettingDialog::ConfMoreVideoSettingDialog(
    int frame_index,
    const std::string& account,
    vv::DeviceIdentity device,
    vv::VideoRotation rotation,
    vv::MirrorState mirror,
    QWidget* parent)
    : CustomDialog(parent),
      ConfMoreVideoSettingTarget(frame_index,
                                 account,
                                 device,
                                 rotation,
                                 mirror) {
  InitUI();
}

ConfMoreVideoSettingDialog::~ConfMoreVideoSettingDialog() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::list<ConfMoreVideoSettingDialog*>& dialogs = MoreVideoDialogs();
  auto it = std::find_if(dialogs.begin(), dialogs.end(),
                         [this](const ConfMoreVideoSettingDialog* dialog) {
                           return SameKey(dialog, GetFrameIndex(), GetAccount(),
                                          GetDeviceId());
                         });
  if (it != dialogs.end())
    dialogs.erase(it);
}

ConfMoreVideoSettingDialog* ConfMoreVideoSettingDialog::Find(
    int frame_index,
    const std::string& account,
    vv::DeviceIdentity device) {
  for (ConfMoreVideoSettingDialog* dialog : MoreVideoDialogs()) {
    if (SameKey(dialog, frame_index, account, device))
      return dialog;
  }
  return nullptr;
}

void ConfMoreVideoSettingDialog::AddToList(ConfMoreVideoSettingDialog* dialog) {
  MoreVideoDialogs().push_back(dialog);
}

void ConfMoreVideoSettingDialog::CloseFrameDialogs(int frame_index) {
  std::list<ConfMoreVideoSettingDialog*>& dialogs = MoreVideoDialogs();
  for (auto it = dialogs.begin(); it != dialogs.end();) {
    if ((*it)->GetFrameIndex() != frame_index) {
      ++it;
      continue;
    }
    ConfMoreVideoSettingDialog* dialog = *it;
    it = dialogs.erase(it);
    dialog->close();
  }
}

void ConfMoreVideoSettingDialog::CloseAllDialogs() {
  // Closing deletes a dialog later, which then leaves the list: walk a
  // copy.
  const std::list<ConfMoreVideoSettingDialog*> dialogs = MoreVideoDialogs();
  for (ConfMoreVideoSettingDialog* dialog : dialogs)
    dialog->close();
}

int ConfMoreVideoSettingDialog::Count() {
  return static_cast<int>(MoreVideoDialogs().size());
}

void ConfMoreVideoSettingDialog::CloseDialog() {
  close();
}

void ConfMoreVideoSettingDialog::SetupContent(QWidget* workspace) {
  SetTitle(QObject::tr("More video setting"));
  setAttribute(Qt::WA_DeleteOnClose);
  const ConfTheme theme = ConfDataCenter::GetInstance(true)->theme();
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("video_more_setting_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  page_group_ = new QButtonGroup(this);
  page_group_->setExclusive(true);
  connect(page_group_, &QButtonGroup::idClicked, this,
          &ConfMoreVideoSettingDialog::OnPageButtonClicked);

  auto* column = new QVBoxLayout(workspace);
  column->setSpacing(10);
  column->setContentsMargins(20, 20, 20, 20);
  auto* tabs = new QHBoxLayout();
  tabs->setSpacing(5);
  tabs->setContentsMargins(0, 0, 0, 0);
  auto* video_tab = new QPushButton(QObject::tr("Video"), workspace);
  video_tab->setObjectName(QStringLiteral("video_page_button"));
  video_tab->setCheckable(true);
  video_tab->setChecked(true);
  page_group_->addButton(video_tab, kVideoPage);
  tabs->addWidget(video_tab);
  auto* operation_tab = new QPushButton(QObject::tr("Operation"), workspace);
  operation_tab->setObjectName(QStringLiteral("operation_page_button"));
  operation_tab->setCheckable(true);
  page_group_->addButton(operation_tab, kOperationPage);
  tabs->addWidget(operation_tab);
  if (HasPtzTab()) {
    auto* ptz_tab = new QPushButton(QObject::tr("Ptz control"), workspace);
    ptz_tab->setObjectName(QStringLiteral("ptz_page_button"));
    ptz_tab->setCheckable(true);
    page_group_->addButton(ptz_tab, kPtzPage);
    tabs->addWidget(ptz_tab);
  }
  tabs->addStretch();
  column->addLayout(tabs);

  auto* pages = new QStackedLayout();
  pages->setObjectName(QStringLiteral("stackedLayout"));
  pages->setSpacing(0);
  pages->setContentsMargins(0, 0, 0, 0);
  pages->addWidget(new ConfMoreVideoSettingVideoPage(this, workspace));
  pages->addWidget(new ConfMoreVideoSettingOperationPage(this, workspace));
  // Built even without its tab: for another attendee it asks for the
  // camera's presets at once.
  pages->addWidget(new ConfMoreVideoSettingPtzPage(this, workspace));
  column->addLayout(pages);
}

bool ConfMoreVideoSettingDialog::HasPtzTab() const {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfAttendee> target =
      center->FindAttendee(GetAccount());
  if (!target || target->GetVideoDevicePtzType(GetDeviceId().value) == 0)
    return false;
  if (center->IsSelfAccount(GetAccount()))
    return true;
  const std::optional<QConfAttendee> own =
      center->FindAttendee(center->GetSelfAccount());
  return own && IsPrivilegedAttendee(own->Get().role(), own->Get().flags());
}

void ConfMoreVideoSettingDialog::OnPageButtonClicked(int id) {
  if (auto* pages = findChild<QStackedLayout*>(QStringLiteral("stackedLayout")))
    pages->setCurrentIndex(id);
}

}  // namespace conf
