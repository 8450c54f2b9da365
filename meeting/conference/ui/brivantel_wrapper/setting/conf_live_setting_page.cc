/*
 * Builds the live settings form from the stored settings and writes edits back as they happen.
 * InitUI() has AddLiveKind() make one block for each kind the start-up options allow. Check boxes
 * and push buttons share the group buttons_, whose ids select the action in slot_ButtonClicked();
 * the radio buttons sit in a second, exclusive group whose toggles store the kind and enable its
 * block. slot_LiveTypeToggled() finds the blocks by object name, so the names set in AddLiveKind()
 * must match those it looks up.
 */
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_live_setting_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_page_frame.h"

namespace conf {
namespace {

// toStdString() encodes as UTF-8, and the page reads the text back with fromStdString(), so
// non-ASCII text survives the round trip.
void StoreText(std::string* stored, const QString& text) {
  StoreSetting(stored, text.toStdString());
}

}  // namespace

ConfLiveSettingPage::ConfLiveSettingPage(bool embedded, QWidget* parent)
    : QWidget(parent), embedded_(embedded) {
  InitUI();
}

ConfLiveSettingPage::~ConfLiveSettingPage() = default;

void ConfLiveSettingPage::InitUI() {
  // Made before the early return, so buttons_ is set even when there are no settings and the page
  // stays empty.
  buttons_ = MakeActionGroup(this);
  connect(buttons_, &QButtonGroup::idClicked, this,
          &ConfLiveSettingPage::slot_ButtonClicked);
  ConfDataCenter* center = SettingCenter();
  ConfSettingData* settings = center->settings();
  if (!settings)
    return;
  QVBoxLayout* content = BuildSettingPageFrame(this);
  QWidget* host = content->parentWidget();
  if (!embedded_) {
    auto* show = new QCheckBox(
        QObject::tr("Pop up settings dialog box before live"), host);
    show->setObjectName(QStringLiteral("show_record_setting_dialog"));
    show->setChecked(settings->live.show_setting);
    buttons_->addButton(show, kShowSetting);
    content->addWidget(show);
  }
  auto* kinds = new QButtonGroup(this);
  kinds->setExclusive(true);
  if (const std::optional<QConfStartupOptions> options =
          SettingStartupOptions()) {
    if (!options->Get().disable_mix_live())
      AddLiveKind(content, kinds, kMixLive);
    if (!options->Get().disable_screen_live())
      AddLiveKind(content, kinds, kScreenLive);
  }
  // Connected after AddLiveKind() has set the radio buttons: setChecked() emits toggled signals
  // too, and an earlier connection would run the storing slot while the form is still being built.
  connect(kinds, &QButtonGroup::idToggled, this,
          &ConfLiveSettingPage::slot_LiveTypeToggled);
  if (ConfControlCenter* control = center->control_center()) {
    connect(control, &ConfControlCenter::sig_ShareOwnerUIWhenScreenShare, this,
            &ConfLiveSettingPage::slot_ShareOwnerUIWhenScreenShare);
  }
}

void ConfLiveSettingPage::AddLiveKind(QVBoxLayout* content,
                                      QButtonGroup* kinds,
                                      int kind) {
  // Dereferenced below without a test; InitUI() has already returned if there are no settings.
  ConfSettingData* settings = SettingCenter()->settings();
  const bool mix = kind == kMixLive;
  const auto& stored = mix ? settings->live.mix : settings->live.screen;
  // If live_type is neither 4 nor 2, no radio button starts checked and both blocks start
  // disabled.
  const bool chosen = settings->live.live_type == kind;
  QWidget* host = content->parentWidget();
  auto* radio = new QRadioButton(mix ? QObject::tr("Mix live broadcast")
                                     : QObject::tr("Screen live broadcast"),
                                 host);
  radio->setChecked(chosen);
  kinds->addButton(radio, kind);
  content->addWidget(radio);

  auto* widget = new QWidget(host);
  widget->setObjectName(mix ? QStringLiteral("mix_widget")
                            : QStringLiteral("screen_widget"));
  widget->setEnabled(chosen);
  auto* grid = new QGridLayout(widget);
  grid->setVerticalSpacing(15);
  grid->setContentsMargins(30, 0, 0, 0);
  grid->addWidget(new QLabel(QObject::tr("Live address:"), widget), 0, 0);
  auto* address = new QTextEdit(widget);
  address->setObjectName(mix ? QStringLiteral("mix_live_address_edit")
                             : QStringLiteral("screen_live_address_edit"));
  // Filled before textChanged is connected at the end of this method, so loading the stored
  // address does not store it again.
  address->setText(QString::fromStdString(stored.address));
  grid->addWidget(address, 0, 1, 1, 2);
  grid->addWidget(new QLabel(QObject::tr("Live code:"), widget), 1, 0);
  auto* code = new QLineEdit(widget);
  code->setObjectName(mix ? QStringLiteral("mix_live_code_edit")
                          : QStringLiteral("screen_live_code_edit"));
  // A stream key: masked except while it is being typed.
  code->setEchoMode(QLineEdit::PasswordEchoOnEdit);
  code->setText(QString::fromStdString(stored.code));
  code->setCursorPosition(0);
  grid->addWidget(code, 1, 1);
  auto* source = new QPushButton(QObject::tr("Setting"), widget);
  buttons_->addButton(source, mix ? kMixSource : kScreenSource);
  grid->addWidget(source, 1, 2);
  if (!mix) {
    auto* own_ui =
        new QCheckBox(QObject::tr("Prohibit live broadcast of its own program "
                                  "interface(Multi display not supported)"),
                      widget);
    // The box states the opposite of the setting: share_owner_ui true shows it unchecked.
    own_ui->setChecked(!settings->screen_share.share_owner_ui);
    buttons_->addButton(own_ui, kForbidOwnUi);
    grid->addWidget(own_ui, 2, 0, 1, 3);
  }
  content->addWidget(widget);
  MakeSettingArea(widget, radio, chosen);

  if (mix) {
    // The edit is kept in a member because QTextEdit::textChanged carries no text; the slot has to
    // read it from the widget. QLineEdit::textChanged passes the new text along.
    mix_address_edit_ = address;
    connect(address, &QTextEdit::textChanged, this,
            &ConfLiveSettingPage::slot_MixAddressChanged);
    connect(code, &QLineEdit::textChanged, this,
            &ConfLiveSettingPage::slot_MixCodeChanged);
  } else {
    screen_address_edit_ = address;
    connect(address, &QTextEdit::textChanged, this,
            &ConfLiveSettingPage::slot_ScreenAddressChanged);
    connect(code, &QLineEdit::textChanged, this,
            &ConfLiveSettingPage::slot_ScreenCodeChanged);
  }
}

void ConfLiveSettingPage::slot_ButtonClicked(int id) {
  ConfDataCenter* center = SettingCenter();
  ConfSettingData* settings = center->settings();
  QAbstractButton* button = buttons_->button(id);
  if (!button || !settings)
    return;
  // idClicked arrives after a check box has changed state, so this is the new value. The source
  // buttons are not checkable and ignore it.
  const bool checked = button->isChecked();
  switch (id) {
    case kShowSetting:
      if (settings->live.show_setting != checked) {
        settings->live.show_setting = checked;
        settings->Save();
      }
      return;
    case kMixSource:
    case kScreenSource:
      OpenVideoSourceSetting(this, buttons_->button(id), id == kMixSource);
      return;
    case kForbidOwnUi:
      ForbidOwnWindows(checked, false);
      return;
    default:
      return;
  }
}

// A change of kind calls this twice, once for each radio button. Going from mixed to screen gives
// (2, true), which stores 2 and enables "screen_widget", and (4, false), which stores nothing and
// disables "mix_widget". Storing on the "on" call alone keeps the result independent of the order
// of the two.
void ConfLiveSettingPage::slot_LiveTypeToggled(int id, bool on) {
  ConfSettingData* settings = SettingCenter()->settings();
  if (!settings)
    return;
  if (on && settings->live.live_type != id) {
    settings->live.live_type = id;
    settings->Save();
  }
  const char* name = id == kMixLive      ? "mix_widget"
                     : id == kScreenLive ? "screen_widget"
                                         : nullptr;
  if (!name)
    return;
  if (auto* widget = findChild<QWidget*>(QString::fromLatin1(name)))
    EnableSettingArea(widget, on);
}

void ConfLiveSettingPage::slot_MixAddressChanged() {
  if (ConfSettingData* settings = SettingCenter()->settings();
      settings && mix_address_edit_) {
    // Plain text is stored, so formatting pasted into the rich text edit is dropped.
    StoreText(&settings->live.mix.address, mix_address_edit_->toPlainText());
  }
}

void ConfLiveSettingPage::slot_ScreenAddressChanged() {
  if (ConfSettingData* settings = SettingCenter()->settings();
      settings && screen_address_edit_) {
    StoreText(&settings->live.screen.address,
              screen_address_edit_->toPlainText());
  }
}

void ConfLiveSettingPage::slot_MixCodeChanged(const QString& text) {
  if (ConfSettingData* settings = SettingCenter()->settings())
    StoreText(&settings->live.mix.code, text);
}

void ConfLiveSettingPage::slot_ScreenCodeChanged(const QString& text) {
  if (ConfSettingData* settings = SettingCenter()->settings())
    StoreText(&settings->live.screen.code, text);
}

void ConfLiveSettingPage::slot_ShareOwnerUIWhenScreenShare(bool share) {
  // setChecked() emits no idClicked, so following a change made elsewhere does not call
  // ForbidOwnWindows() again. The button is null when the screen kind was not built.
  if (QAbstractButton* box = buttons_->button(kForbidOwnUi))
    box->setChecked(!share);
}

}  // namespace conf
