/*
 * Gates the start of a recording on the stored record type. IsStoredTypeAllowed() checks that type
 * against the start-up options; ShouldOpen() uses it to decide whether the dialog is needed, and
 * OnRecordClicked() uses it again before accepting. The embedded page and the dialog share the
 * settings object, so the choice made on the page is read from there and not from its widgets.
 */
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_record_setting_dialog.h"

#include <optional>

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_record_setting_page.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_page_frame.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_start_confirm_row.h"

namespace conf {
namespace {

// The page's form without its own pop-up box.
constexpr int kDialogPageMode = 1;

// The type must match a kind whose own disable option is off. A stored kScreenRecord with screen
// recording disabled gives false even if mixed recording is allowed, and so does a value that is
// neither kind.
bool RecordTypeAllowed(const QConfStartupOptions& options, int32_t type) {
  return (!options.Get().disable_mix_record() &&
          type == ConfRecordSettingPage::kMixRecord) ||
         (!options.Get().disable_screen_record() &&
          type == ConfRecordSettingPage::kScreenRecord);
}

}  // namespace

ConfRecordSettingDialog::ConfRecordSettingDialog(QWidget* parent)
    : CustomDialog(parent) {
  InitUI();
}

ConfRecordSettingDialog::~ConfRecordSettingDialog() = default;

bool ConfRecordSettingDialog::IsStoredTypeAllowed() {
  ConfSettingData* settings = SettingCenter()->settings();
  const std::optional<QConfStartupOptions> options = SettingStartupOptions();
  return settings && options &&
         RecordTypeAllowed(*options, settings->record.record_type);
}

bool ConfRecordSettingDialog::ShouldOpen() {
  ConfSettingData* settings = SettingCenter()->settings();
  // Missing settings open the dialog too, since IsStoredTypeAllowed() is then false.
  return (settings && settings->record.show_setting) || !IsStoredTypeAllowed();
}

void ConfRecordSettingDialog::CloseWidget() {
  reject();
}

void ConfRecordSettingDialog::SetupContent(QWidget* workspace) {
  SetTitle(QObject::tr("Recording setting"));
  setWindowTitle(QObject::tr("Recording setting"));
  setMinimumWidth(500);
  const std::optional<QConfStartupOptions> options = SettingStartupOptions();
  // With both kinds allowed the page holds two blocks, hence the larger minimum height.
  if (options && !options->Get().disable_mix_record() &&
      !options->Get().disable_screen_record()) {
    setMinimumHeight(610);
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
  column->addWidget(new ConfRecordSettingPage(kDialogPageMode, workspace));
  ConfSettingData* settings = SettingCenter()->settings();
  QPushButton* record = AddStartConfirmRow(
      this, column, settings && settings->record.show_setting,
      QObject::tr("Recording"));
  connect(record, &QPushButton::clicked, this,
          &ConfRecordSettingDialog::OnRecordClicked);
}

void ConfRecordSettingDialog::OnRecordClicked() {
  auto* box = findChild<QCheckBox*>(QStringLiteral("not_show_check"));
  ConfSettingData* settings = SettingCenter()->settings();
  if (!box || !settings) {
    ShowStartError(this, QObject::tr("UI error!"));
    return;
  }
  // The page stores the type when a radio button is toggled, so the stored value is the current
  // selection. On refusal the dialog stays open for another choice.
  if (!IsStoredTypeAllowed()) {
    ShowStartError(
        this, QObject::tr("At least one recording type needs to be selected."));
    return;
  }
  // Reached only with an allowed type, so a refused start does not change show_setting.
  StoreShowSetting(box, &settings->record.show_setting);
  accept();
}

}  // namespace conf
