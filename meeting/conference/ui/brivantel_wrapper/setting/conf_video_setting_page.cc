/*
 * Builds the video page and keeps it in step with the control center in both directions. InitUI
 * fills the controls from the video module and the stored settings; a user's action then goes
 * through a slot to the control center, whose signals bring changes back through
 * ConnectControlCenter. Boxes and combos report through idClicked and activated, which setting
 * them in code does not raise, so such an update is not sent back; the slider is blocked for that
 * purpose. Controls are looked up by name or button id and may be missing, since the room's
 * options decide which are built.
 */
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_video_setting_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_page_frame.h"
#include "widgets/clicked_slider.h"
#include "widgets/custom_combo_box.h"

namespace conf {
namespace {

// Null without a wrapper or when the wrapper has no video; InitUI then shows defaults such as an
// unticked box or a scale of 0.
Video* VideoModule() {
  ConfVideoWrapper* wrapper = SettingCenter()->video_wrapper();
  return wrapper ? wrapper->video() : nullptr;
}

// Takes up the spare width of the row, so that it does not go to the combo beside it. The grid it
// is added to owns it.
QSpacerItem* Spacer() {
  return new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// Combo data of the text type and back: the combo offers "No text" (0,
// the module's -1) and "Show video name" (1, the module's 0).
std::optional<int> TypeOfData(int data) {
  // Only 0 and 1 need translating; 2 and 3 are the same on both sides. Other data gives none, and
  // the slot then sends nothing.
  switch (data) {
    case 0:
      return -1;
    case 1:
      return 0;
    case 2:
    case 3:
      return data;
    default:
      return std::nullopt;
  }
}

// The inverse of TypeOfData: -1 gives 0, 0 gives 1, and 2 and 3 stay. Type 1 gives none; passed
// through unchanged it would select "Show video name", whose data is 1.
std::optional<int> DataOfType(int type) {
  switch (type) {
    case 0:
      return 1;
    case 2:
    case 3:
      return type;
    case -1:
      return 0;
    default:
      return std::nullopt;
  }
}

}  // namespace

ConfVideoSettingPage::ConfVideoSettingPage(QWidget* parent) : QWidget(parent) {
  InitUI();
}

ConfVideoSettingPage::~ConfVideoSettingPage() = default;

void ConfVideoSettingPage::InitUI() {
  // Made before the early return below, so buttons_ is set even when the page stays empty for want
  // of settings.
  buttons_ = MakeActionGroup(this);
  connect(buttons_, &QButtonGroup::idClicked, this,
          &ConfVideoSettingPage::slot_ButtonClicked);

  ConfDataCenter* center = SettingCenter();
  ConfSettingData* settings = center->settings();
  Video* video = VideoModule();
  if (!settings)
    return;
  QVBoxLayout* content = BuildSettingPageFrame(this);
  QWidget* host = content->parentWidget();

  // Video text.
  QGridLayout* text_grid =
      AddSettingGroup(content, QObject::tr("Video text setting"));
  QWidget* text_box = text_grid->parentWidget();
  CustomComboBox* text_type = MakeSettingCombo(text_box, "text_type_combo");
  // Without a module the combo is given -1, the module's value for "No text".
  FillVideoTextCombo(text_type, video ? video->GetVideoTextType() : -1);
  text_grid->addWidget(new QLabel(QObject::tr("Text display:"), text_box), 0,
                       0);
  text_grid->addWidget(text_type, 0, 1);
  text_grid->addItem(Spacer(), 0, 2);
  CustomComboBox* text_position =
      MakeSettingCombo(text_box, "text_position_combo");
  FillTextPositionCombo(text_position, settings->video.text.position);
  text_grid->addWidget(new QLabel(QObject::tr("Text position:"), text_box), 1,
                       0);
  text_grid->addWidget(text_position, 1, 1);

  // Other settings.
  QGridLayout* other_grid =
      AddSettingGroup(content, QObject::tr("Other setting"));
  QWidget* other_box = other_grid->parentWidget();
  auto* volume_bar = new QCheckBox(
      QObject::tr("Display volume bar on video window"), other_box);
  volume_bar->setChecked(settings->video.volume_bar);
  buttons_->addButton(volume_bar, kVolumeBar);
  other_grid->addWidget(volume_bar, 0, 0, 1, 3);
  CustomComboBox* fill_mode =
      MakeSettingCombo(other_box, "video_fill_mode_combo");
  FillFillModeCombo(fill_mode, settings->video.fill_mode);
  other_grid->addWidget(
      new QLabel(QObject::tr("Video filling mode:"), other_box), 1, 0);
  other_grid->addWidget(fill_mode, 1, 1);
  other_grid->addWidget(
      new QLabel(QObject::tr("Video snapshot path:"), other_box), 2, 0);
  auto* path_edit = new QLineEdit(other_box);
  path_edit->setObjectName(QStringLiteral("video_snapshots_path_edit"));
  path_edit->setReadOnly(true);
  ShowFolderInEdit(
      path_edit, QString::fromStdString(center->GetVideoSnapshotDir().value()));
  other_grid->addWidget(path_edit, 2, 1);
  auto* select = new QPushButton(QObject::tr("Select"), other_box);
  select->setObjectName(QStringLiteral("video_snapshots_path_button"));
  buttons_->addButton(select, kSnapshotFolder);
  other_grid->addWidget(select, 2, 2);

  // A child of the content widget, not of the advanced group, so it stays visible while that group
  // is hidden. It starts unticked, which matches the hide() below.
  auto* show_advanced = new QCheckBox(host);
  show_advanced->setObjectName(QStringLiteral("show_advanced_check"));
  UpdateAdvancedCheckText(show_advanced);
  buttons_->addButton(show_advanced, kShowAdvanced);
  content->addWidget(show_advanced);

  // Advanced switches; the room may take the coding ones away.
  QGroupBox* advanced = nullptr;
  QGridLayout* advanced_grid = AddSettingGroup(
      content, QObject::tr("Video advanced setting"), &advanced);
  advanced->setObjectName(QStringLiteral("advanced_widget"));
  advanced->hide();
  int row = 0;
  // Puts a box across columns 0 to 2 of the next free row. The row is captured by reference, so
  // controls left out leave no gap: with nothing forced the acquisition card box lands in row 6,
  // without start-up options in row 2.
  auto add_box = [&](const QString& text, int id, bool on) {
    auto* box = new QCheckBox(text, advanced);
    box->setChecked(on);
    buttons_->addButton(box, id);
    advanced_grid->addWidget(box, row++, 0, 1, 3);
  };
  add_box(QObject::tr("Anti jitter rendering"), kJitter,
          video && video->IsVideoJitterEnabled());
  add_box(QObject::tr("Preview activation detection"), kPreviewDetection,
          video && video->IsPreviewActivityDetectionEnabled());
  const std::optional<QConfStartupOptions> options = SettingStartupOptions();
  // No options means no coding controls at all. With them, each force flag drops its own control,
  // and the one for the rate control drops the quality slider too.
  if (options) {
    const ConfStartupOptions& room = options->Get();
    if (!room.force_svc_send()) {
      add_box(QObject::tr("Scalable video coding send"), kSvcSend,
              video && video->IsSVCSendEnabled());
    }
    if (!room.force_full_video_receive()) {
      CustomComboBox* svc_recv =
          MakeSettingCombo(advanced, "svc_recv_type_combo");
      FillBitstreamCombo(svc_recv, video ? video->GetSVCRecvType() : 0);
      advanced_grid->addWidget(
          new QLabel(QObject::tr("Scalable video coding receive:"), advanced),
          row, 0);
      advanced_grid->addWidget(svc_recv, row, 1);
      // The row advances with the last cell, so label, combo and spacer share one row.
      advanced_grid->addItem(Spacer(), row++, 2);
      connect(svc_recv, qOverload<int>(&QComboBox::activated), this,
              &ConfVideoSettingPage::slot_SvcRecvTypeActivated);
    }
    if (!room.force_video_rc_mode()) {
      CustomComboBox* rc_mode =
          MakeSettingCombo(advanced, "encode_rc_mode_combo");
      FillRateControlCombo(rc_mode, video ? video->GetEncodeRCMode() : 0);
      advanced_grid->addWidget(
          new QLabel(QObject::tr("Coding control mode:"), advanced), row, 0);
      advanced_grid->addWidget(rc_mode, row, 1);
      advanced_grid->addItem(Spacer(), row++, 2);
      connect(rc_mode, qOverload<int>(&QComboBox::activated), this,
              &ConfVideoSettingPage::slot_EncodeRcModeActivated);

      auto* slider = new ClickedSlider(Qt::Horizontal, advanced);
      slider->setObjectName(QStringLiteral("quality_scale_slider"));
      slider->setRange(0, 100);
      slider->setSingleStep(1);
      slider->setPageStep(10);
      // A drag is reported when it ends, not at each step, which spares the control center a call
      // per step.
      slider->setTracking(false);
      slider->click_enabled = true;
      // Set before the slider is connected, so loading the value does not write it back. The label
      // is therefore filled by hand below.
      slider->setValue(
          static_cast<int>((video ? video->GetQualityScale() : 0) * 100));
      auto* value_label = new QLabel(advanced);
      value_label->setObjectName(QStringLiteral("quality_scale_value_label"));
      advanced_grid->addWidget(
          new QLabel(QObject::tr("Quality scale:"), advanced), row, 0);
      advanced_grid->addWidget(slider, row, 1, 1, 2);
      advanced_grid->addWidget(value_label, row++, 3);
      UpdateQualityScaleLabel(slider->value());
      connect(slider, &ClickedSlider::sig_ValueChanged, this,
              &ConfVideoSettingPage::slot_QualityScaleChanged);
    }
  }
  // Its state comes from the stored settings, not from the module, and it is offered whatever the
  // room's options say.
  add_box(QObject::tr("Compatible acquisition card(need to restart client)"),
          kCaptureCard, settings->video.advanced.compatible_acquisition_card);
  // Without the developer switch no button has this id, and SetBox ignores sig_ShowVideoDebugInfo.
  if (center->developer_switch()) {
    add_box(QObject::tr("Display video information on video window"),
            kDebugInfo, video && video->IsVideoDebugInfoShown());
  }
  // Keeps the groups at the top when the page is taller than they are.
  content->addStretch();

  // activated is raised by a user's choice, even of the row already selected, but not by
  // setCurrentIndex.
  connect(text_type, qOverload<int>(&QComboBox::activated), this,
          &ConfVideoSettingPage::slot_TextTypeActivated);
  connect(text_position, qOverload<int>(&QComboBox::activated), this,
          &ConfVideoSettingPage::slot_TextPositionActivated);
  connect(fill_mode, qOverload<int>(&QComboBox::activated), this,
          &ConfVideoSettingPage::slot_FillModeActivated);
  ConnectControlCenter();
}

void ConfVideoSettingPage::ConnectControlCenter() {
  ConfControlCenter* control = SettingCenter()->control_center();
  if (!control)
    return;
  using CC = ConfControlCenter;
  // Passing the page as context ends each connection with it, so no lambda runs on a deleted page
  // while the control center lives on.
  connect(
      control, &CC::sig_SetVideoTextType, this,
      [this](PvShowTextInVideoType type) {
        const std::optional<int> data = DataOfType(type);
        auto* combo = findChild<QComboBox*>(QStringLiteral("text_type_combo"));
        if (!data || !combo)
          return;
        SelectComboValue(combo, *data);
        if (auto* position =
                findChild<QComboBox*>(QStringLiteral("text_position_combo"))) {
          // Goes by the row, not the data: selecting the first row disables the position combo,
          // another row enables it.
          position->setEnabled(combo->currentIndex() != 0);
        }
      });
  connect(control, &CC::sig_DisplayVideoVolumeBar, this,
          [this](bool on) { SetBox(kVolumeBar, on); });
  connect(control, &CC::sig_EnableVideoJitter, this,
          [this](bool on) { SetBox(kJitter, on); });
  connect(control, &CC::sig_EnablePreviewActivityDetection, this,
          [this](bool on) { SetBox(kPreviewDetection, on); });
  connect(control, &CC::sig_EnableSVCSend, this,
          [this](bool on) { SetBox(kSvcSend, on); });
  connect(control, &CC::sig_ShowVideoDebugInfo, this,
          [this](bool on) { SetBox(kDebugInfo, on); });
  connect(control, &CC::sig_VideoFillWindowMode, this,
          [this](int mode) { SelectValue("video_fill_mode_combo", mode); });
  connect(control, &CC::sig_SetSVCRecvType, this,
          [this](SVCBitStreamReceiveType type) {
            SelectValue("svc_recv_type_combo", type);
          });
  connect(control, &CC::sig_SetEncodeRCMode, this,
          [this](vv::VideoRateControlMode mode) {
            SelectValue("encode_rc_mode_combo", static_cast<int>(mode));
          });
  connect(control, &CC::sig_SetQualityScale, this, [this](double scale) {
    auto* slider =
        findChild<ClickedSlider*>(QStringLiteral("quality_scale_slider"));
    if (!slider)
      return;
    // Keeps setValue from running slot_QualityScaleChanged, which would send the scale back to
    // where it came from. The label must then be updated by hand; it takes the slider's own value,
    // which the range holds between 0 and 100.
    const QSignalBlocker blocker(slider);
    slider->setValue(static_cast<int>(scale * 100));
    UpdateQualityScaleLabel(slider->value());
  });
}

void ConfVideoSettingPage::SetBox(int id, bool on) {
  // The boxes for scalable sending and debug information may not exist, and their signals then
  // change nothing. setChecked raises toggled but not idClicked, so slot_ButtonClicked does not
  // run.
  if (QAbstractButton* box = buttons_->button(id))
    box->setChecked(on);
}

void ConfVideoSettingPage::SelectValue(const char* combo_name, int value) {
  auto* combo = findChild<QComboBox*>(QString::fromLatin1(combo_name));
  if (!combo)
    return;
  // Unlike SelectComboValue, an unknown value keeps the current row instead of clearing the
  // selection.
  const int index = combo->findData(value, Qt::UserRole);
  if (index >= 0)
    combo->setCurrentIndex(index);
}

void ConfVideoSettingPage::UpdateQualityScaleLabel(int value) {
  if (auto* label =
          findChild<QLabel*>(QStringLiteral("quality_scale_value_label"))) {
    // Only %1 is replaced and the last % stays, so 75 shows as "75%".
    label->setText(QStringLiteral("%1%").arg(value));
  }
}

// The snapshot folder and the advanced toggle are handled on the page itself. The other ids pass
// the new state to the control center and do nothing without one.
void ConfVideoSettingPage::slot_ButtonClicked(int id) {
  ConfDataCenter* center = SettingCenter();
  ConfControlCenter* control = center->control_center();
  ConfSettingData* settings = center->settings();
  QAbstractButton* button = buttons_->button(id);
  if (!button || !settings)
    return;
  // A box has already changed when idClicked arrives, so this is its new state. The "Select"
  // button is not checkable; its case does not use the value.
  const bool on = button->isChecked();
  switch (id) {
    case kVolumeBar:
      if (control)
        control->DisplayVideoVolumeBar(on);
      return;
    case kSnapshotFolder: {
      const QString folder = ChooseSettingFolder(
          this, QString::fromStdString(center->GetVideoSnapshotDir().value()));
      if (folder.isEmpty())
        return;
      if (auto* edit = findChild<QLineEdit*>(
              QStringLiteral("video_snapshots_path_edit"))) {
        ShowFolderInEdit(edit, folder);
      }
      // Choosing the stored folder again causes no save.
      if (settings->video.snapshots_path != folder) {
        settings->video.snapshots_path = folder;
        settings->Save();
      }
      return;
    }
    case kShowAdvanced:
      // A matter of view only: the state is not stored, and a new page starts with the group
      // hidden.
      if (auto* advanced =
              findChild<QWidget*>(QStringLiteral("advanced_widget"))) {
        advanced->setVisible(on);
      }
      UpdateAdvancedCheckText(button);
      return;
    case kJitter:
      if (control)
        control->EnableVideoJitter(on);
      return;
    case kPreviewDetection:
      if (control)
        control->EnablePreviewActivityDetection(on);
      return;
    case kSvcSend:
      if (control)
        control->EnableSVCSend(on);
      return;
    case kCaptureCard:
      // Read when the client starts; nothing else changes now.
      if (control)
        control->SetCompatibleAcquisitionCard(on);
      return;
    case kDebugInfo:
      if (control)
        control->ShowVideoDebugInfo(on);
      return;
    default:
      return;
  }
}

void ConfVideoSettingPage::slot_TextTypeActivated(int index) {
  auto* combo = findChild<QComboBox*>(QStringLiteral("text_type_combo"));
  ConfControlCenter* control = SettingCenter()->control_center();
  if (!combo || index < 0 || !control)
    return;
  // The item holds the combo's number, which TypeOfData turns into the module's: choosing "No
  // text" sends -1, not 0.
  const std::optional<int> type =
      TypeOfData(combo->itemData(index, Qt::UserRole).toInt());
  if (!type)
    return;
  const int code = control->SetVideoTextType(*type);
  if (code != 0) {
    ShowToast(
        ErrorCodeText(
            QT_TRANSLATE_NOOP("QObject",
                              "Set video text type failure! %1(Error code %2)"),
            code),
        this, kSettingToastMilliseconds);
  }
}

void ConfVideoSettingPage::slot_TextPositionActivated(int index) {
  auto* combo = findChild<QComboBox*>(QStringLiteral("text_position_combo"));
  ConfDataCenter* center = SettingCenter();
  ConfControlCenter* control = center->control_center();
  ConfSettingData* settings = center->settings();
  if (!combo || index < 0 || !control || !settings)
    return;
  // The offsets are carried over from the settings, so that choosing a position replaces only the
  // position.
  ConfControlCenter::VideoTextPosition position;
  position.position = combo->itemData(index, Qt::UserRole).toInt();
  position.x_offset = settings->video.text.x_offset;
  position.y_offset = settings->video.text.y_offset;
  const int code =
      control->SetVideoTextConfig(settings->GetVideoTextConfig(), position);
  if (code != 0) {
    ShowToast(
        ErrorCodeText(
            QT_TRANSLATE_NOOP(
                "QObject", "Set video text config failure! %1(Error code %2)"),
            code),
        this, kSettingToastMilliseconds);
  }
}

void ConfVideoSettingPage::slot_FillModeActivated(int index) {
  auto* combo = findChild<QComboBox*>(QStringLiteral("video_fill_mode_combo"));
  ConfControlCenter* control = SettingCenter()->control_center();
  // itemData reads Qt::UserRole by default, the same role SelectValue searches, so both directions
  // use one set of numbers.
  if (combo && index >= 0 && control)
    control->SetVideoFillWindowMode(combo->itemData(index).toInt());
}

void ConfVideoSettingPage::slot_SvcRecvTypeActivated(int index) {
  auto* combo = findChild<QComboBox*>(QStringLiteral("svc_recv_type_combo"));
  ConfControlCenter* control = SettingCenter()->control_center();
  if (combo && index >= 0 && control)
    control->SetSVCRecvType(combo->itemData(index).toInt());
}

void ConfVideoSettingPage::slot_EncodeRcModeActivated(int index) {
  auto* combo = findChild<QComboBox*>(QStringLiteral("encode_rc_mode_combo"));
  ConfControlCenter* control = SettingCenter()->control_center();
  if (combo && index >= 0 && control)
    control->SetEncodeRCMode(combo->itemData(index).toInt());
}

void ConfVideoSettingPage::slot_QualityScaleChanged(int value) {
  // The slider counts in percent and the control center in fractions: 75 is sent as 0.75.
  if (ConfControlCenter* control = SettingCenter()->control_center())
    control->SetQualityScale(value / 100.0);
  // Done with or without a control center, so the label follows the slider either way.
  UpdateQualityScaleLabel(value);
}

}  // namespace conf
