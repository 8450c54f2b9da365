/*
 * Gates the start of a live broadcast on the stored settings. StoredChoiceProblem() compares the
 * stored live type and address with the start-up options; ShouldOpen() uses it to decide whether
 * the dialog is needed, and OnLiveClicked() uses it again before accepting. No values pass
 * directly between the page and the dialog: the embedded page writes edits into the shared
 * settings, and the check reads them from there.
 */
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_live_setting_dialog.h"

#include <optional>

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_live_setting_page.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_page_frame.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_start_confirm_row.h"

namespace conf {
namespace {

constexpr const char* kNoLiveType =
    QT_TRANSLATE_NOOP("QObject",
                      "At least one live type needs to be selected.");
constexpr const char* kNoLiveAddress =
    QT_TRANSLATE_NOOP("QObject", "Live address cannot be empty.");

}  // namespace

ConfLiveSettingDialog::ConfLiveSettingDialog(QWidget* parent)
    : CustomDialog(parent) {
  InitUI();
}

ConfLiveSettingDialog::~ConfLiveSettingDialog() = default;

// Missing settings or options count as no usable type. A kind matches when its disable option is
// off and live_type equals its constant, so a stored 4 while mixed live is disabled fails both
// tests and reaches the last return. The address is tested for the chosen kind alone, and an empty
// live code is not reported.
QString ConfLiveSettingDialog::StoredChoiceProblem() {
  ConfSettingData* settings = SettingCenter()->settings();
  const std::optional<QConfStartupOptions> options = SettingStartupOptions();
  if (!settings || !options)
    return QObject::tr(kNoLiveType);
  const ConfSettingData::Live& live = settings->live;
  if (!options->Get().disable_mix_live() &&
      live.live_type == ConfLiveSettingPage::kMixLive) {
    return live.mix.address.empty() ? QObject::tr(kNoLiveAddress) : QString();
  }
  if (!options->Get().disable_screen_live() &&
      live.live_type == ConfLiveSettingPage::kScreenLive) {
    return live.screen.address.empty() ? QObject::tr(kNoLiveAddress)
                                       : QString();
  }
  return QObject::tr(kNoLiveType);
}

bool ConfLiveSettingDialog::ShouldOpen() {
  ConfSettingData* settings = SettingCenter()->settings();
  // Without settings the second test still yields true, because StoredChoiceProblem() then returns
  // a message.
  return (settings && settings->live.show_setting) ||
         !StoredChoiceProblem().isEmpty();
}

void ConfLiveSettingDialog::CloseWidget() {
  reject();
}

void ConfLiveSettingDialog::SetupContent(QWidget* workspace) {
  SetTitle(QObject::tr("Live setting"));
  setWindowTitle(QObject::tr("Live setting"));
  setMinimumWidth(500);
  const std::optional<QConfStartupOptions> options = SettingStartupOptions();
  // With both kinds allowed the page holds two blocks, hence the larger minimum height.
  if (options && !options->Get().disable_mix_live() &&
      !options->Get().disable_screen_live()) {
    setMinimumHeight(560);
  }
  const ConfTheme theme = SettingCenter()->theme();
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("setting_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  auto* column = new QVBoxLayout(workspace);
  column->setSpacing(15);
  column->setContentsMargins(20, 20, 20, 20);
  column->addWidget(new ConfLiveSettingPage(true, workspace));
  ConfSettingData* settings = SettingCenter()->settings();
  QPushButton* live =
      AddStartConfirmRow(this, column, settings && settings->live.show_setting,
                         QObject::tr("Live"));
  connect(live, &QPushButton::clicked, this,
          &ConfLiveSettingDialog::OnLiveClicked);
}

void ConfLiveSettingDialog::OnLiveClicked() {
  auto* box = findChild<QCheckBox*>(QStringLiteral("not_show_check"));
  ConfSettingData* settings = SettingCenter()->settings();
  if (!box || !settings) {
    ShowStartError(this, QObject::tr("UI error!"));
    return;
  }
  const QString problem = StoredChoiceProblem();
  if (!problem.isEmpty()) {
    ShowStartError(this, problem);
    return;
  }
  // Written after the check, so a refused start leaves show_setting as it was.
  StoreShowSetting(box, &settings->live.show_setting);
  accept();
}

}  // namespace conf
