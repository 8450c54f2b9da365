/*
 * Builds the whole page in one pass from the constructor, then turns each click into a call or
 * signal of the control center. Both halves share the dialog behind `dialog_`, which holds the
 * account, device, frame, rotation and mirror flags; the handlers read it again at click time
 * rather than keeping copies. Clicks arrive as button group ids: `actions_` carries the ActionId
 * values, while the rotation, preview and switch groups use the angle, the PreviewId and the
 * device id. The handlers find the mirror buttons and the fill mode list again by object name, so
 * those names must match the ones set in InitUI.
 */
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_video_page.h"

#include <optional>
#include <string>

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_account_info.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_more_video_setting_page_parts.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_target.h"
#include "widgets/custom_combo_box.h"
#include "widgets/custom_scroll_area.h"

namespace conf {
namespace {

// The video module's text types of the list's two entries.
constexpr int kNoVideoText = 255;
constexpr int kVideoNameText = 0;
// Each angle is also the button's id in the rotation group and is cast straight to
// vv::VideoRotation, so a click on "90" reaches OnRotationClicked as 90.
constexpr int kRotations[] = {0, 90, 180, 270};

ConfDataCenter* PageCenter() {
  return ConfDataCenter::GetInstance(true);
}

// The leading stretch pushes whatever is added later to the right edge. The row has no parent
// until the caller adds it to a layout, which then owns it.
QHBoxLayout* ButtonRow() {
  auto* row = new QHBoxLayout();
  row->setSpacing(5);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch();
  return row;
}

// The id is what the group's idClicked signal delivers to the handler, so it must be unique within
// the group. The button is returned so that callers can set its first checked state; setChecked
// does not emit idClicked, so this triggers no action.
QPushButton* AddButton(QWidget* parent,
                       QHBoxLayout* row,
                       QButtonGroup* group,
                       int id,
                       const char* name,
                       const QString& text,
                       bool checkable) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setCheckable(checkable);
  group->addButton(button, id);
  row->addWidget(button);
  return button;
}

}  // namespace

// The dialog is not owned and must outlive the page. It must already know its account, device,
// frame, rotation and mirror flags, because InitUI reads them here and the page is not rebuilt
// later.
ConfMoreVideoSettingVideoPage::ConfMoreVideoSettingVideoPage(
    ConfMoreVideoSettingTarget* dialog,
    QWidget* parent)
    : QWidget(parent), dialog_(dialog) {
  InitUI();
}

// The layouts, widgets and button groups are Qt children and go with the page.
ConfMoreVideoSettingVideoPage::~ConfMoreVideoSettingVideoPage() = default;

// Filters the record without asking `shown` about the current device, which is kept even though
// its window is open. With devices 0, 1, 2 and 5, current 1, and 1 and 2 shown, the result is {0,
// 1}: 2 is already shown and 5 is not a local kind. A current device that is missing from the
// record is not added.
std::vector<uint32_t> ConfMoreVideoSettingVideoPage::SwitchCandidates(
    const QConfAttendee& record,
    uint32_t current,
    const std::function<bool(uint32_t)>& shown) {
  std::vector<uint32_t> candidates;
  for (const QVideoDeviceState& state : record.ListVideoDevices()) {
    const uint32_t device = state.Get().device_id();
    if (!ConfDataCenter::IsLocalVideoDevice(device))
      continue;
    if (device == current || !shown(device))
      candidates.push_back(device);
  }
  return candidates;
}

void ConfMoreVideoSettingVideoPage::InitUI() {
  actions_ = new QButtonGroup(this);
  // The group mixes plain push buttons with the checkable mirror buttons, and mirror X and Y may
  // be on together. Exclusive mode would forbid that, so OnButtonClicked keeps "None" in step with
  // the two by hand.
  actions_->setExclusive(false);
  connect(actions_, &QButtonGroup::idClicked, this,
          &ConfMoreVideoSettingVideoPage::OnButtonClicked);

  ConfDataCenter* center = PageCenter();
  const std::string self = center->GetSelfAccount();
  // An empty own account is not looked up. `own` then stays empty and the preview row, if shown,
  // starts on "Allow".
  const std::optional<QConfAttendee> own =
      self.empty() ? std::nullopt : center->FindAttendee(self);
  const std::optional<QConfAttendee> target =
      center->FindAttendee(dialog_->GetAccount());
  const uint32_t device = dialog_->GetDeviceId().value;
  const int frame = dialog_->GetFrameIndex();

  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new CustomScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->installEventFilter(scroll);
  outer->addWidget(scroll);
  auto* content = new QWidget(scroll);
  auto* grid = new QGridLayout(content);
  grid->setSpacing(10);
  grid->setContentsMargins(20, 20, 20, 20);
  // The next free grid row. A label is placed at `row` without advancing it, and the control
  // beside it uses `row++`, so both land on the same line; swapping the two would split them.
  int row = 0;

  grid->addWidget(new QLabel(QObject::tr("Video window"), content), row, 0);
  QHBoxLayout* window_row = ButtonRow();
  AddButton(content, window_row, actions_, kCloseVideo, "close_video_button",
            QObject::tr("Close"), false);
  AddButton(content, window_row, actions_, kPopupVideo, "popup_video_button",
            QObject::tr("Popup"), false);
  grid->addLayout(window_row, row++, 1);

  grid->addWidget(new QLabel(QObject::tr("Rotate and mirror"), content), row,
                  0);
  auto* rotations = new QButtonGroup(this);
  rotations->setExclusive(true);
  QHBoxLayout* rotation_row = ButtonRow();
  for (int angle : kRotations) {
    const std::string name = "rotation_" + std::to_string(angle) + "_button";
    QPushButton* button = AddButton(content, rotation_row, rotations, angle,
                                    name.c_str(), QString::number(angle), true);
    // A stored rotation other than the four angles leaves every button unchecked.
    button->setChecked(angle == dialog_->rotation());
  }
  grid->addLayout(rotation_row, row++, 1);
  connect(rotations, &QButtonGroup::idClicked, this,
          &ConfMoreVideoSettingVideoPage::OnRotationClicked);

  // This row has no label of its own and sits under the rotation row, whose label names both.
  // "None" starts checked exactly when both mirror flags are off, the same rule OnButtonClicked
  // applies after each click.
  QHBoxLayout* mirror_row = ButtonRow();
  AddButton(content, mirror_row, actions_, kMirrorNone, "mirror_none_button",
            QObject::tr("None"), true)
      ->setChecked(!dialog_->mirror_x() && !dialog_->mirror_y());
  AddButton(content, mirror_row, actions_, kMirrorX, "mirror_x_button",
            QString(), true)
      ->setChecked(dialog_->mirror_x());
  AddButton(content, mirror_row, actions_, kMirrorY, "mirror_y_button",
            QString(), true)
      ->setChecked(dialog_->mirror_y());
  grid->addLayout(mirror_row, row++, 1);

  grid->addWidget(new QLabel(QObject::tr("Video text"), content), row, 0);
  auto* text_combo = new CustomComboBox(content);
  text_combo->setObjectName(QStringLiteral("video_text_combo"));
  text_combo->setItemDelegate(new QStyledItemDelegate(text_combo));
  ConfVideoWrapper* video_wrapper = center->video_wrapper();
  // Without a video module the list is filled as for 255, the value OnVideoTextActivated sends for
  // the first entry.
  FillVideoTextCombo(text_combo,
                     video_wrapper && video_wrapper->video()
                         ? video_wrapper->video()->GetVideoTextType()
                         : kNoVideoText);
  grid->addWidget(text_combo, row++, 1, Qt::AlignRight);
  // `activated` fires only when the user picks an entry, so setting the current entry from code
  // does not send a change back to the control center.
  connect(text_combo, qOverload<int>(&QComboBox::activated), this,
          &ConfMoreVideoSettingVideoPage::OnVideoTextActivated);

  grid->addWidget(new QLabel(QObject::tr("Video filling mode"), content), row,
                  0);
  auto* fill_combo = new CustomComboBox(content);
  fill_combo->setObjectName(QStringLiteral("video_fill_mode_combo"));
  fill_combo->setItemDelegate(new QStyledItemDelegate(fill_combo));
  const ConfSettingData* settings = center->settings();
  // Mode 0 stands in when there are no settings. The handler later reads the chosen mode from the
  // entry's item data, so each entry has to carry its mode there.
  FillFillModeCombo(fill_combo, settings ? settings->video.fill_mode : 0);
  grid->addWidget(fill_combo, row++, 1, Qt::AlignRight);
  connect(fill_combo, qOverload<int>(&QComboBox::activated), this,
          &ConfMoreVideoSettingVideoPage::OnFillModeActivated);

  grid->addWidget(MakeSplitBar(content), row++, 0, 1, 2);

  // Set when the preview row or the switch list is added. If neither is, the closing bar is left
  // out, as it would directly follow the one above.
  bool second_bar = false;
  if (center->IsSelfAccount(dialog_->GetAccount())) {
    second_bar = true;
    grid->addWidget(new QLabel(QObject::tr("Disable remote preview"), content),
                    row, 0);
    auto* preview = new QButtonGroup(this);
    preview->setExclusive(true);
    QHBoxLayout* preview_row = ButtonRow();
    QPushButton* prohibit =
        AddButton(content, preview_row, preview, kProhibitPreview,
                  "prohibit_preview_button", QObject::tr("Prohibit"), true);
    QPushButton* allow =
        AddButton(content, preview_row, preview, kAllowPreview,
                  "allow_preview_button", QObject::tr("Allow"), true);
    // The flag is read only if the own record exists and contains this device; in all other cases
    // "Allow" is checked.
    const bool prohibited = own && own->FindVideoDevice(device) &&
                            own->IsVideoDevicePreviewProhibited(device);
    (prohibited ? prohibit : allow)->setChecked(true);
    grid->addLayout(preview_row, row++, 1);
    connect(preview, &QButtonGroup::idClicked, this,
            &ConfMoreVideoSettingVideoPage::OnPreviewClicked);
  }

  if (target) {
    ConfAccountInfo* info = center->GetAccountInfo(dialog_->GetAccount());
    // A device counts as shown when the account has a window entry for it in this frame and that
    // entry has a view. Without account info nothing counts as shown, so all the attendee's local
    // devices become candidates. The callback is used only during this call, so capturing the raw
    // pointer is enough.
    const std::vector<uint32_t> candidates =
        SwitchCandidates(*target, device, [info, frame](uint32_t other) {
          ConfAccountInfo::WindowEntry* entry =
              info ? info->FindDeviceWindow(other, frame, false) : nullptr;
          return entry && entry->view;
        });
    // The list appears only if there is something to switch to. For device 0, {0} gives no list,
    // while {1} and {0, 1} do.
    if (candidates.size() > 1 ||
        (candidates.size() == 1 && candidates.front() != device)) {
      second_bar = true;
      grid->addWidget(new QLabel(QObject::tr("Switch video device"), content),
                      row++, 0, 1, 2);
      auto* switches = new QButtonGroup(this);
      switches->setExclusive(true);
      for (uint32_t candidate : candidates) {
        auto* line = new QHBoxLayout();
        line->setSpacing(10);
        line->setContentsMargins(20, 0, 0, 0);
        // Names come from the attendee, who may call a camera anything.
        auto* name = new QLabel(
            QString::fromStdString(target->GetVideoDeviceName(candidate)),
            content);
        // In its default auto format QLabel would render a name that looks like HTML as markup.
        name->setTextFormat(Qt::PlainText);
        line->addWidget(name);
        auto* button = new QPushButton(QObject::tr("Switch"), content);
        button->setObjectName(QStringLiteral("switch_button"));
        button->setCheckable(true);
        button->setChecked(candidate == device);
        // The device id doubles as the button id, and OnSwitchDeviceClicked casts it back. The
        // button of the current device starts checked, and clicking it changes nothing because the
        // handler returns early.
        switches->addButton(button, static_cast<int>(candidate));
        line->addWidget(button, 1, Qt::AlignRight);
        grid->addLayout(line, row++, 0, 1, 2);
      }
      connect(switches, &QButtonGroup::idClicked, this,
              &ConfMoreVideoSettingVideoPage::OnSwitchDeviceClicked);
    }
  }
  if (second_bar)
    grid->addWidget(MakeSplitBar(content), row++, 0, 1, 2);

  grid->addWidget(new QLabel(QObject::tr("Screenshot saved to file"), content),
                  row, 0);
  auto* save = new QPushButton(QObject::tr("Save"), content);
  save->setObjectName(QStringLiteral("save_to_file_button"));
  // Created without AddButton because it stands alone in its cell, but it joins `actions_` all the
  // same, so its click reaches OnButtonClicked.
  actions_->addButton(save, kSaveToFile);
  grid->addWidget(save, row++, 1, Qt::AlignRight);

  grid->addWidget(
      new QLabel(QObject::tr("Screenshot sent to whiteboard"), content), row,
      0);
  auto* send = new QPushButton(QObject::tr("Send"), content);
  send->setObjectName(QStringLiteral("send_to_wb_button"));
  // The picture goes into the open whiteboard document, which this version
  // may not do yet.
  if (!IsWindowAvailable(ConfWindow::kVideoSnapshotToWhiteboard)) {
    // A disabled button emits no click, so kSendToWhiteboard cannot come from it; the row keeps
    // its place and the tooltip tells why.
    send->setEnabled(false);
    send->setToolTip(UnavailableWindowToolTip());
  }
  actions_->addButton(send, kSendToWhiteboard);
  grid->addWidget(send, row++, 1, Qt::AlignRight);

  // Takes up the spare height below the last row, so the rows stay together at the top instead of
  // spreading out.
  grid->addItem(
      new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), row,
      0);
  // Must come after the content has its layout, as QScrollArea requires; the scroll area then owns
  // the content.
  scroll->setWidget(content);
}

// Reads the video's key from the dialog once, then acts by id. A checkable button has already
// toggled when idClicked arrives, so isChecked() gives the new state. Where a branch closes the
// dialog, that is its last step and nothing of the page is touched afterwards.
void ConfMoreVideoSettingVideoPage::OnButtonClicked(int id) {
  ConfControlCenter* control = PageCenter()->control_center();
  if (!control)
    return;
  const int frame = dialog_->GetFrameIndex();
  const std::string account = dialog_->GetAccount();
  const vv::DeviceIdentity device = dialog_->GetDeviceId();
  auto* none = findChild<QPushButton*>(QStringLiteral("mirror_none_button"));
  auto* mirror_x = findChild<QPushButton*>(QStringLiteral("mirror_x_button"));
  auto* mirror_y = findChild<QPushButton*>(QStringLiteral("mirror_y_button"));
  switch (id) {
    case kCloseVideo:
      control->CloseVideoInWindow(account, device.value, frame, 0);
      dialog_->CloseDialog();
      break;
    case kPopupVideo:
      emit control->sig_PopupVideoDevice(account, device, frame, false);
      dialog_->CloseDialog();
      break;
    case kMirrorNone:
      if (!none)
        return;
      if (!none->isChecked()) {
        // "None" is only ever turned on; clicking it again keeps it.
        none->setChecked(true);
        return;
      }
      // Both flags must be cleared before mirror_state() is read, since the control center gets
      // the state the dialog holds at that moment.
      dialog_->set_mirror_x(false);
      dialog_->set_mirror_y(false);
      control->MirrorVideo(frame, account, device, dialog_->mirror_state());
      // Unchecking from code does not emit idClicked, so this does not come back here as a click
      // on X or Y.
      if (mirror_y)
        mirror_y->setChecked(false);
      if (mirror_x)
        mirror_x->setChecked(false);
      break;
    case kMirrorX:
    case kMirrorY: {
      // X and Y are independent. With X on, a click on Y turns both on and leaves "None"
      // unchecked; turning both off again checks "None" below.
      QPushButton* button = id == kMirrorX ? mirror_x : mirror_y;
      if (!button)
        return;
      if (id == kMirrorX)
        dialog_->set_mirror_x(button->isChecked());
      else
        dialog_->set_mirror_y(button->isChecked());
      control->MirrorVideo(frame, account, device, dialog_->mirror_state());
      if (none)
        none->setChecked(!dialog_->mirror_x() && !dialog_->mirror_y());
      break;
    }
    // Like the mirror actions, the two snapshots leave the dialog open.
    case kSaveToFile:
      emit control->sig_VideoSnapshotToFile(frame, account, device);
      break;
    case kSendToWhiteboard:
      emit control->sig_VideoSnapshotToWhiteboard(frame, account, device);
      break;
    default:
      break;
  }
}

void ConfMoreVideoSettingVideoPage::OnRotationClicked(int angle) {
  // Stored before and regardless of the control center, so the dialog keeps the chosen angle even
  // when no signal can be sent.
  dialog_->set_rotation(angle);
  if (ConfControlCenter* control = PageCenter()->control_center()) {
    emit control->sig_RotateVideo(dialog_->GetFrameIndex(),
                                  dialog_->GetAccount(), dialog_->GetDeviceId(),
                                  static_cast<vv::VideoRotation>(angle));
  }
}

// Code 0 means success and stays silent. Any other code shows a toast whose text follows the
// direction asked for, prohibit or allow.
void ConfMoreVideoSettingVideoPage::OnPreviewClicked(int id) {
  ConfControlCenter* control = PageCenter()->control_center();
  if (!control)
    return;
  const int code = control->DisableRemotePreviewVideo(dialog_->GetDeviceId(),
                                                      id == kProhibitPreview);
  if (code == 0)
    return;
  // QT_TRANSLATE_NOOP only marks the text for extraction and leaves it unchanged, so the
  // untranslated pattern with both placeholders goes to ErrorCodeText.
  ShowToast(
      ErrorCodeText(id == kProhibitPreview
                        ? QT_TRANSLATE_NOOP("QObject",
                                            "Prohibit remote preview video "
                                            "failure! %1(Error code %2)")
                        : QT_TRANSLATE_NOOP("QObject",
                                            "Allow remote preview video "
                                            "failure! %1(Error code %2)"),
                    code),
      this, kToastMs);
}

// Choosing the device already shown returns at once and leaves the dialog open. For any other,
// source and target share the account and frame and only the device differs.
void ConfMoreVideoSettingVideoPage::OnSwitchDeviceClicked(int device) {
  const uint32_t chosen = static_cast<uint32_t>(device);
  if (chosen == dialog_->GetDeviceId().value)
    return;
  if (ConfControlCenter* control = PageCenter()->control_center()) {
    control->MoveVideo(dialog_->GetAccount(), dialog_->GetDeviceId().value,
                       dialog_->GetAccount(), chosen, dialog_->GetFrameIndex(),
                       0);
  }
  // The key no longer names a shown video.
  dialog_->CloseDialog();
}

// Maps the entry to the module's value, which is not the index: entry 0 sends 255 and entry 1
// sends 0. Any other index, such as -1, is ignored, so the entry order in FillVideoTextCombo must
// match this.
void ConfMoreVideoSettingVideoPage::OnVideoTextActivated(int index) {
  int type = 0;
  if (index == 0)
    type = kNoVideoText;
  else if (index == 1)
    type = kVideoNameText;
  else
    return;
  ConfControlCenter* control = PageCenter()->control_center();
  if (!control)
    return;
  const int code = control->SetVideoTextType(type);
  if (code != 0) {
    ShowToast(ErrorCodeText(QT_TRANSLATE_NOOP("QObject",
                                              "Set video text type failure! "
                                              "%1(Error code %2)"),
                            code),
              this, kToastMs);
  }
}

void ConfMoreVideoSettingVideoPage::OnFillModeActivated(int index) {
  auto* combo = findChild<QComboBox*>(QStringLiteral("video_fill_mode_combo"));
  ConfControlCenter* control = PageCenter()->control_center();
  if (index < 0 || !combo || !control)
    return;
  // The mode comes from the entry's data rather than its position, so reordering the list does not
  // change what is sent.
  control->SetVideoFillWindowMode(combo->itemData(index).toInt());
}

}  // namespace conf
