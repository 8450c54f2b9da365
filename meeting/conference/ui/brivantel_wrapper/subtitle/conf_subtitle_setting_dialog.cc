#include "meeting/conference/ui/brivantel_wrapper/subtitle/conf_subtitle_setting_dialog.h"

#include <algorithm>

#include <QColor>
#include <QColorDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "meeting/conference/common/subtitle.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/subtitle/conf_subtitle_window.h"
#include "widgets/clicked_slider.h"
#include "widgets/custom_color_dialog.h"
#include "widgets/custom_combo_box.h"

namespace conf {
namespace {

constexpr uint32_t kRunningState = 1;
constexpr uint32_t kStoppedState = 2;
constexpr int32_t kScrollingStyleCode = 3;
constexpr int kFailureToastMs = 3000;
constexpr int32_t kNoEngineCode = -2000;
constexpr const char* kFailure =
    QT_TRANSLATE_NOOP("QObject",
                      "Set conference subtitles failure! %1(Error code %2)");

ConfSettingData::Subtitle& Style() {
  return ConfDataCenter::GetInstance(true)->settings()->subtitle;
}

ClickedSlider* NewStyleSlider(const char* name,
                              int minimum,
                              int maximum,
                              int page_step,
                              int value,
                              QWidget* parent) {
  auto* slider = new ClickedSlider(Qt::Horizontal, parent);
  slider->setObjectName(QString::fromLatin1(name));
  slider->setRange(minimum, maximum);
  slider->setSingleStep(1);
  slider->setPageStep(page_step);
  // Released values only: dragging sends nothing until the handle is let
  // go.
  slider->setTracking(false);
  slider->click_enabled = false;
  slider->setValue(value);
  return slider;
}

QString AlphaPercentText(uint32_t alpha) {
  return QStringLiteral("%1%").arg(alpha * 100 / 255);
}

uint32_t WithAlpha(uint32_t color, int alpha) {
  return (color & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha & 0xFF) << 24);
}

// The speed's word and value.
QString SpeedText(int32_t speed) {
  const QString value = QString::number(speed);
  return speed < 0    ? QObject::tr("Slow: %1").arg(value)
         : speed == 0 ? QObject::tr("Normal: %1").arg(value)
                      : QObject::tr("Fast: %1").arg(value);
}

void CloseStrip() {
  if (ConfControlCenter* control =
          ConfDataCenter::GetInstance(true)->control_center()) {
    control->CloseSubtitleWindow();
  }
}

}  // namespace

ConfSubtitleSettingDialog::ConfSubtitleSettingDialog(QWidget* parent)
    : CustomDialog(parent) {
  InitUI();
  if (ConfBusinessWrapper* wrapper =
          ConfDataCenter::GetInstance(true)->business_wrapper()) {
    wrapper->AddObserver(this);
  }
}

ConfSubtitleSettingDialog::~ConfSubtitleSettingDialog() {
  if (ConfDataCenter* data_center = ConfDataCenter::GetInstance(false)) {
    if (ConfBusinessWrapper* wrapper = data_center->business_wrapper())
      wrapper->RemoveObserver(this);
  }
}

void ConfSubtitleSettingDialog::SetupContent(QWidget* workspace) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  SetTitle(QObject::tr("Conference subtitles setting"));
  setWindowTitle(QObject::tr("Conference subtitles setting"));
  setAttribute(Qt::WA_DeleteOnClose);
  const ConfTheme theme = center->theme();
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("subtitle_setting_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  auto* column = new QVBoxLayout(workspace);
  column->setSpacing(10);
  column->setContentsMargins(20, 20, 20, 20);
  auto* grid = new QGridLayout();
  grid->setSpacing(10);
  grid->setContentsMargins(0, 0, 0, 0);
  const auto label = [workspace](const QString& text, const char* name) {
    auto* widget = new QLabel(text, workspace);
    if (name)
      widget->setObjectName(QString::fromLatin1(name));
    return widget;
  };
  grid->addWidget(label(QObject::tr("Subtitle content:"), nullptr), 0, 0);
  text_edit_ = new QLineEdit(workspace);
  text_edit_->setObjectName(QStringLiteral("text_edit"));
  grid->addWidget(text_edit_, 0, 1, 1, 4);
  grid->addWidget(label(QObject::tr("Font size:"), nullptr), 1, 0);
  font_size_ = NewStyleSlider("font_size_slider", 0, 10, 1, 2, workspace);
  grid->addWidget(font_size_, 1, 1, 1, 2);
  grid->addWidget(label(QObject::tr("Color:"), nullptr), 2, 0);
  auto* text_color = new QPushButton(QObject::tr("Text"), workspace);
  grid->addWidget(text_color, 2, 1);
  grid->addWidget(label(QObject::tr("Transparency:"), nullptr), 2, 2);
  text_alpha_ =
      NewStyleSlider("text_transparency_slider", 0, 255, 10, 255, workspace);
  grid->addWidget(text_alpha_, 2, 3);
  QLabel* text_percent =
      label(QStringLiteral("100%"), "text_transparency_label");
  text_percent->setFixedWidth(50);
  grid->addWidget(text_percent, 2, 4);
  auto* background = new QPushButton(QObject::tr("Backgroud"), workspace);
  grid->addWidget(background, 3, 1);
  grid->addWidget(label(QObject::tr("Transparency:"), nullptr), 3, 2);
  bk_alpha_ =
      NewStyleSlider("bk_transparency_slider", 0, 255, 10, 255, workspace);
  grid->addWidget(bk_alpha_, 3, 3);
  QLabel* bk_percent = label(QStringLiteral("100%"), "bk_transparency_label");
  bk_percent->setFixedWidth(50);
  grid->addWidget(bk_percent, 3, 4);
  grid->addWidget(label(QObject::tr("Style:"), nullptr), 4, 0);
  style_ = new CustomComboBox(workspace);
  style_->setObjectName(QStringLiteral("style_combo"));
  style_->setItemDelegate(new QStyledItemDelegate(style_));
  FillStyleCombo();
  grid->addWidget(style_, 4, 1);
  grid->addWidget(label(QObject::tr("Speed:"), nullptr), 4, 2);
  speed_ = NewStyleSlider("roll_speed_slider", -5, 5, 1, 0, workspace);
  grid->addWidget(speed_, 4, 3);
  QLabel* speed_label = label(QString(), "roll_speed_label");
  // Wide enough for the widest of its texts: the word alone, its value cut
  // off, would read as a stray colon.
  speed_label->ensurePolished();
  const QFontMetrics metrics(speed_label->font());
  int speed_width = 50;
  for (const QString& text : {SpeedText(-5), SpeedText(0), SpeedText(5)})
    speed_width = std::max(speed_width, metrics.horizontalAdvance(text) + 4);
  speed_label->setFixedWidth(speed_width);
  grid->addWidget(speed_label, 4, 4);
  column->addLayout(grid);

  connect(text_edit_, &QLineEdit::textChanged, this,
          [this](const QString& text) { OnTextChanged(text); });
  connect(text_color, &QPushButton::clicked, this,
          [this] { OnTextColorClicked(); });
  connect(background, &QPushButton::clicked, this,
          [this] { OnBackgroundColorClicked(); });
  connect(style_, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { OnStyleActivated(index); });
  connect(font_size_, &QSlider::valueChanged, this,
          [this](int value) { OnFontSizeChanged(value); });
  connect(text_alpha_, &QSlider::valueChanged, this,
          [this](int value) { OnTextTransparencyChanged(value); });
  connect(bk_alpha_, &QSlider::valueChanged, this,
          [this](int value) { OnBackgroundTransparencyChanged(value); });
  connect(speed_, &QSlider::valueChanged, this,
          [this](int value) { OnSpeedChanged(value); });

  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  row->setContentsMargins(5, 0, 5, 0);
  row->addStretch();
  start_button_ = new QPushButton(workspace);
  start_button_->setObjectName(QStringLiteral("save_btn"));
  connect(start_button_, &QPushButton::clicked, this,
          [this] { OnStartStopClicked(); });
  row->addWidget(start_button_);
  auto* cancel = new QPushButton(QObject::tr("Cancel"), workspace);
  cancel->setObjectName(QStringLiteral("cancel_btn"));
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancelClicked(); });
  row->addWidget(cancel);
  column->addLayout(row);

  FillFromRoom();
  ApplySubtitle();
}

void ConfSubtitleSettingDialog::FillStyleCombo() {
  style_->addItem(QObject::tr("Center"), 0);
  style_->addItem(QObject::tr("Align left"), 1);
  style_->addItem(QObject::tr("Align right"), 2);
  style_->addItem(QObject::tr("Enter from the right"), kScrollingStyleCode);
}

QConfSubtitle ConfSubtitleSettingDialog::RoomRecord(bool* has_run_state) {
  QConfSubtitle subtitle;
  const std::optional<QConfRunState> run_state =
      ConfDataCenter::GetInstance(true)->GetRunState();
  *has_run_state = run_state.has_value();
  if (run_state && !ReadRunStateSubtitle(*run_state, &subtitle))
    subtitle = QConfSubtitle();
  return subtitle;
}

void ConfSubtitleSettingDialog::FillFromRoom() {
  ready_ = false;
  bool has_run_state = false;
  const QConfSubtitle room = RoomRecord(&has_run_state);
  const ConfSubtitle& record = room.Get();
  running_ = record.state() == kRunningState;
  ConfSettingData::Subtitle& style = Style();
  if (record.state() != 0) {
    text_ = record.subtitle_text();
    // The room's record comes from a peer: the settings keep their ranges.
    style.font_size_step =
        static_cast<int32_t>(std::min<uint32_t>(record.font_size(), 10));
    style.text_color = record.text_color();
    style.background_color = record.background_color();
    style.style = static_cast<int32_t>(std::min<uint32_t>(record.style(), 3));
    style.roll_speed = std::clamp(record.roll_speed(), -5, 5);
  }
  text_edit_->setText(QString::fromStdString(text_));
  font_size_->setValue(style.font_size_step);
  text_alpha_->setValue(static_cast<int>(style.text_color >> 24));
  SetLabel("text_transparency_label", AlphaPercentText(style.text_color >> 24));
  bk_alpha_->setValue(static_cast<int>(style.background_color >> 24));
  SetLabel("bk_transparency_label",
           AlphaPercentText(style.background_color >> 24));
  const int index = style_->findData(style.style);
  if (index >= 0)
    style_->setCurrentIndex(index);
  speed_->setValue(style.roll_speed);
  speed_->setEnabled(style.style == kScrollingStyleCode);
  UpdateSpeedLabel();
  UpdateStartButton();
  ready_ = true;
}

QConfSubtitle ConfSubtitleSettingDialog::Record() const {
  const ConfSettingData::Subtitle& style = Style();
  QConfSubtitle subtitle;
  ConfSubtitle* record = subtitle.Mutable();
  record->set_state(running_ ? kRunningState : kStoppedState);
  record->set_subtitle_text(text_);
  record->set_font_size(static_cast<uint32_t>(style.font_size_step));
  record->set_text_color(style.text_color);
  record->set_background_color(style.background_color);
  record->set_style(static_cast<uint32_t>(style.style));
  record->set_roll_speed(style.roll_speed);
  return subtitle;
}

void ConfSubtitleSettingDialog::ApplySubtitle() {
  if (!ready_)
    return;
  const QConfSubtitle subtitle = Record();
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  if (ConfControlCenter* control = center->control_center())
    control->UpdateSubtitleWindow(subtitle);
  bool has_run_state = false;
  const QConfSubtitle room = RoomRecord(&has_run_state);
  if (!has_run_state)
    return;
  const uint32_t state = subtitle.Get().state();
  if (state != kRunningState && state == room.Get().state())
    return;
  std::string bytes;
  if (!subtitle.Get().SerializeToString(&bytes))
    return;
  Business* business = EngineBusiness();
  const int32_t code = business ? business->SetSubtitles(bytes) : kNoEngineCode;
  const bool stop = stop_asked_;
  stop_asked_ = false;
  if (code != 0) {
    ShowFailure(code);
    return;
  }
  ++sent_requests_;
  if (stop)
    stop_request_ = sent_requests_;
}

void ConfSubtitleSettingDialog::ShowFailure(int32_t code) {
  ShowToast(ErrorCodeText(kFailure, code), this, kFailureToastMs);
}

void ConfSubtitleSettingDialog::SetLabel(const char* name,
                                         const QString& text) {
  if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
    label->setText(text);
}

void ConfSubtitleSettingDialog::UpdateSpeedLabel() {
  SetLabel("roll_speed_label", SpeedText(Style().roll_speed));
}

void ConfSubtitleSettingDialog::UpdateStartButton() {
  start_button_->setText(running_ ? QObject::tr("Stop") : QObject::tr("Start"));
}

void ConfSubtitleSettingDialog::OnTextChanged(const QString& text) {
  text_ = text.toStdString();
  ApplySubtitle();
}

void ConfSubtitleSettingDialog::OnFontSizeChanged(int value) {
  Style().font_size_step = value;
  ApplySubtitle();
}

bool ConfSubtitleSettingDialog::PickColor(uint32_t* color) {
  const QColor picked =
      CustomColorDialog::GetColor(QColor::fromRgb(*color & 0x00FFFFFFu), this);
  if (!picked.isValid())
    return false;
  *color = (*color & 0xFF000000u) | (picked.rgb() & 0x00FFFFFFu);
  return true;
}

void ConfSubtitleSettingDialog::OnTextColorClicked() {
  if (PickColor(&Style().text_color))
    ApplySubtitle();
}

void ConfSubtitleSettingDialog::OnTextTransparencyChanged(int value) {
  uint32_t& color = Style().text_color;
  color = WithAlpha(color, value);
  SetLabel("text_transparency_label", AlphaPercentText(color >> 24));
  ApplySubtitle();
}

void ConfSubtitleSettingDialog::OnBackgroundColorClicked() {
  if (PickColor(&Style().background_color))
    ApplySubtitle();
}

void ConfSubtitleSettingDialog::OnBackgroundTransparencyChanged(int value) {
  uint32_t& color = Style().background_color;
  color = WithAlpha(color, value);
  SetLabel("bk_transparency_label", AlphaPercentText(color >> 24));
  ApplySubtitle();
}

void ConfSubtitleSettingDialog::OnStyleActivated(int /*index*/) {
  Style().style = style_->currentData().toInt();
  speed_->setEnabled(Style().style == kScrollingStyleCode);
  ApplySubtitle();
}

void ConfSubtitleSettingDialog::OnSpeedChanged(int value) {
  Style().roll_speed = value;
  UpdateSpeedLabel();
  ApplySubtitle();
}

void ConfSubtitleSettingDialog::OnStartStopClicked() {
  running_ = !running_;
  stop_asked_ = !running_;
  UpdateStartButton();
  ApplySubtitle();
  stop_asked_ = false;
}

void ConfSubtitleSettingDialog::OnCancelClicked() {
  if (!running_)
    CloseStrip();
  close();
}

bool ConfSubtitleSettingDialog::AllowEscapeClose() {
  // While running the strip is the room's live subtitle and stays.
  if (!running_)
    CloseStrip();
  return true;
}

void ConfSubtitleSettingDialog::CloseWidget() {
  close();
}

void ConfSubtitleSettingDialog::OnSetSubtitleResult(
    int32_t result,
    const std::string& /*text*/) {
  ++answered_requests_;
  const bool stop_answered =
      stop_request_ != 0 && answered_requests_ >= stop_request_;
  if (stop_answered)
    stop_request_ = 0;
  if (result == 0) {
    // The room took the stop: the subtitle leaves the screen, and the next
    // edit previews it again.
    if (stop_answered && !running_)
      CloseStrip();
    return;
  }
  ShowFailure(result);
  bool has_run_state = false;
  const QConfSubtitle room = RoomRecord(&has_run_state);
  if (!has_run_state)
    return;
  running_ = room.Get().state() == kRunningState;
  UpdateStartButton();
}

void ConfSubtitleSettingDialog::OnSubtitleChanged(
    const std::string& /*account*/,
    const std::string& /*text*/) {
  FillFromRoom();
}

}  // namespace conf
