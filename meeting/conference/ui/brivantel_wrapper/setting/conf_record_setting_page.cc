/*
 * Builds the recording settings form from the stored settings and writes edits back as they
 * happen. InitUI() makes a block for each kind the start-up options allow, then
 * BuildStorageGroup() adds file splitting and the save folder. Check boxes and push buttons share
 * the group buttons_, whose ids select the action in slot_ButtonClicked(); record types and split
 * types each have an exclusive group of their own. Several slots find their widgets by object
 * name, so the names set while building must match those looked up later. Signals that report
 * programmatic changes are connected after the initial values are set.
 */
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_record_setting_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_page_frame.h"
#include "widgets/custom_combo_box.h"
#include "widgets/custom_spin_box.h"

namespace conf {
namespace {

// Radio button ids, which also index the spin box array in BuildStorageGroup(). They run opposite
// to the stored values: by time is id 0 but stored as 1, by size is id 1 but stored as 0. Convert
// between them and never store an id directly.
constexpr int kSplitByTime = 0;
constexpr int kSplitBySize = 1;
// `record.split_file.type`: 1 by time, 0 by size.
constexpr int kStoredByTime = 1;
constexpr int kStoredBySize = 0;

// Passes the stored path through GetRecordDir() and returns the result, so the text shown can
// differ from the stored string. Returns an empty string when the folders or the settings are
// missing.
QString RecordFolder() {
  ConfDataCenter* center = SettingCenter();
  const ConfFolders* folders = center->folders();
  ConfSettingData* settings = center->settings();
  if (!folders || !settings)
    return QString();
  return QString::fromStdString(
      folders
          ->GetRecordDir(
              base::FilePath(settings->record.split_file.path.toStdString()))
          .value());
}

// The layout is created without a parent. The caller must install it on a widget or add it to
// another layout, which then takes ownership.
QHBoxLayout* Row() {
  auto* row = new QHBoxLayout();
  row->setSpacing(15);
  row->setContentsMargins(0, 0, 0, 0);
  return row;
}

}  // namespace

ConfRecordSettingPage::ConfRecordSettingPage(int mode, QWidget* parent)
    : QWidget(parent), mode_(mode) {
  InitUI();
}

ConfRecordSettingPage::~ConfRecordSettingPage() = default;

void ConfRecordSettingPage::InitUI() {
  ConfDataCenter* center = SettingCenter();
  ConfSettingData* settings = center->settings();
  // Made before the early return, so buttons_ is set even when there are no settings and the page
  // stays empty.
  buttons_ = MakeActionGroup(this);
  if (!settings)
    return;
  const ConfSettingData::Record& record = settings->record;
  QVBoxLayout* content = BuildSettingPageFrame(this);
  QWidget* host = content->parentWidget();

  // Mode 0 is the form with its own pop-up box; the recording dialog passes 1 and offers that
  // choice in its own row of buttons.
  if (mode_ == 0) {
    auto* show = new QCheckBox(
        QObject::tr("Pop up settings dialog box before recording"), host);
    show->setObjectName(QStringLiteral("show_record_setting_dialog"));
    show->setChecked(record.show_setting);
    buttons_->addButton(show, kShowSetting);
    content->addWidget(show);
  }

  // The ids in this group are the record type values themselves, so slot_RecordTypeToggled() can
  // store the id it receives.
  auto* types = new QButtonGroup(this);
  types->setExclusive(true);
  // Source settings open their menus.
  auto add_source_button = [&](QWidget* parent, QHBoxLayout* row, int id) {
    auto* button = new QPushButton(QObject::tr("Setting"), parent);
    buttons_->addButton(button, id);
    row->addWidget(button);
  };
  // Returns the combo box so that its signal can be connected at the end of InitUI(), once the
  // form is complete.
  auto add_format_combo = [&](QWidget* parent, QHBoxLayout* row,
                              const char* name, int32_t format) {
    row->addWidget(new QLabel(QObject::tr("Record format:"), parent));
    CustomComboBox* combo = MakeSettingCombo(parent, name);
    FillRecordFormatCombo(combo, format);
    row->addWidget(combo);
    return combo;
  };
  // These stay null for a kind that is not allowed, which is why the connections below test them.
  CustomComboBox* mix_format = nullptr;
  CustomComboBox* screen_format = nullptr;
  // Without start-up options neither kind is offered, but the storage group is still built.
  if (const std::optional<QConfStartupOptions> options =
          SettingStartupOptions()) {
    if (!options->Get().disable_mix_record()) {
      auto* radio = new QRadioButton(QObject::tr("Mix record"), host);
      // If the stored type is neither kind, no radio button starts checked and both blocks start
      // disabled.
      radio->setChecked(record.record_type == kMixRecord);
      types->addButton(radio, kMixRecord);
      content->addWidget(radio);
      auto* mix = new QWidget(host);
      mix->setObjectName(QStringLiteral("mix_widget"));
      mix->setEnabled(record.record_type == kMixRecord);
      QHBoxLayout* row = Row();
      row->setContentsMargins(30, 0, 0, 0);
      mix->setLayout(row);
      mix_format =
          add_format_combo(mix, row, "mix_record_format", record.mix.format);
      add_source_button(mix, row, kMixSource);
      row->addStretch();
      content->addWidget(mix);
      MakeSettingArea(mix, radio, record.record_type == kMixRecord);
    }
    if (!options->Get().disable_screen_record()) {
      auto* radio = new QRadioButton(QObject::tr("Screen record"), host);
      radio->setChecked(record.record_type == kScreenRecord);
      types->addButton(radio, kScreenRecord);
      content->addWidget(radio);
      auto* screen = new QWidget(host);
      screen->setObjectName(QStringLiteral("screen_widget"));
      screen->setEnabled(record.record_type == kScreenRecord);
      auto* column = new QVBoxLayout(screen);
      column->setSpacing(5);
      column->setContentsMargins(30, 0, 0, 0);
      QHBoxLayout* row = Row();
      screen_format = add_format_combo(screen, row, "screen_record_format",
                                       record.screen.format);
      add_source_button(screen, row, kScreenSource);
      row->addStretch();
      column->addLayout(row);
      auto* own_ui = new QCheckBox(
          QObject::tr("Prohibit recording of its own program interface(Multi "
                      "display not supported)"),
          screen);
      // The box states the opposite of the setting: share_owner_ui true shows it unchecked.
      own_ui->setChecked(!settings->screen_share.share_owner_ui);
      buttons_->addButton(own_ui, kForbidOwnUi);
      column->addWidget(own_ui);
      // What the box costs a screen recording, before the user finds out.
      auto* note = new QLabel(
          QObject::tr("Without its own interface the screen recording shows "
                      "only what lies behind the program's windows: where "
                      "they fill the screen it is black."),
          screen);
      note->setObjectName(QStringLiteral("own_ui_note_label"));
      note->setWordWrap(true);
      column->addWidget(note);
      content->addWidget(screen);
      MakeSettingArea(screen, radio, record.record_type == kScreenRecord);
    }
  }
  BuildStorageGroup(content);

  connect(buttons_, &QButtonGroup::idClicked, this,
          &ConfRecordSettingPage::slot_ButtonClicked);
  // Connected after the radio buttons have their initial state, because setChecked() also emits
  // toggled signals and would otherwise run the storing slot during construction.
  connect(types, &QButtonGroup::idToggled, this,
          &ConfRecordSettingPage::slot_RecordTypeToggled);
  if (mix_format) {
    // activated reports a choice made by the user and not a change of index by code, so filling
    // the combo box could not trigger a store.
    connect(mix_format, qOverload<int>(&QComboBox::activated), this,
            &ConfRecordSettingPage::slot_MixFormatActivated);
  }
  if (screen_format) {
    connect(screen_format, qOverload<int>(&QComboBox::activated), this,
            &ConfRecordSettingPage::slot_ScreenFormatActivated);
  }
  if (ConfControlCenter* control = center->control_center()) {
    connect(control, &ConfControlCenter::sig_ShareOwnerUIWhenScreenShare, this,
            &ConfRecordSettingPage::slot_ShareOwnerUIWhenScreenShare);
  }
}

void ConfRecordSettingPage::BuildStorageGroup(QVBoxLayout* content) {
  // Relies on InitUI() having checked that the settings exist; they are dereferenced here without
  // a test.
  const ConfSettingData::Record& record = SettingCenter()->settings()->record;
  QGridLayout* grid =
      AddSettingGroup(content, QObject::tr("Record storage setting"));
  grid->setSpacing(15);
  QWidget* box = grid->parentWidget();
  auto* split = new QCheckBox(QObject::tr("Auto split record file"), box);
  split->setChecked(record.split_file.enable);
  buttons_->addButton(split, kAutoSplit);
  grid->addWidget(split, 0, 0);

  auto* split_widget = new QWidget(box);
  split_widget->setObjectName(QStringLiteral("split_widget"));
  // Disabling this container disables the radio buttons and spin boxes inside it, while each keeps
  // its own enabled flag for when splitting is turned on again.
  split_widget->setEnabled(record.split_file.enable);
  auto* split_column = new QVBoxLayout(split_widget);
  split_column->setSpacing(15);
  split_column->setContentsMargins(20, 0, 0, 0);
  auto* split_types = new QButtonGroup(this);
  split_types->setExclusive(true);
  // Describes one way of splitting, so that both rows are built by the same loop. `id` is the
  // radio button's id and the spin box index; `stored_type` is what the settings hold for that
  // way.
  struct SplitRow {
    const char* radio;
    const char* label;
    const char* spin_name;
    const char* suffix;
    int id;
    int stored_type;
    int minimum;
    int maximum;
    int value;
  };
  // Time runs from 5 to 1440 minutes, which is one day, and size from 10 to 9999 with the suffix
  // "M".
  const SplitRow rows[] = {
      {QT_TRANSLATE_NOOP("QObject", "Split by time"),
       QT_TRANSLATE_NOOP("QObject", "Single file time:"), "file_time_spinbox",
       QT_TRANSLATE_NOOP("QObject", "Min"), kSplitByTime, kStoredByTime, 5,
       1440, record.split_file.time},
      {QT_TRANSLATE_NOOP("QObject", "Split by size"),
       QT_TRANSLATE_NOOP("QObject", "Single file size:"), "file_size_spinbox",
       QT_TRANSLATE_NOOP("QObject", "M"), kSplitBySize, kStoredBySize, 10, 9999,
       record.split_file.size},
  };
  // Indexed by radio button id, so the ids must stay 0 and 1 unless the array changes with them.
  CustomSpinBox* spins[2] = {};
  for (const SplitRow& entry : rows) {
    QHBoxLayout* row = Row();
    auto* radio = new QRadioButton(
        QCoreApplication::translate("QObject", entry.radio), split_widget);
    // A stored type of 1 selects the time row and 0 the size row; with another value neither is
    // selected and both spin boxes are disabled.
    const bool chosen = record.split_file.type == entry.stored_type;
    radio->setChecked(chosen);
    split_types->addButton(radio, entry.id);
    row->addWidget(radio);
    row->addStretch();
    auto* label = new QLabel(
        QCoreApplication::translate("QObject", entry.label), split_widget);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(label);
    auto* spin = new CustomSpinBox(split_widget);
    spin->setObjectName(QString::fromLatin1(entry.spin_name));
    // With wrapping, a step up from the maximum goes to the minimum and a step down from the
    // minimum to the maximum: one step up from 1440 minutes gives 5.
    spin->setWrapping(true);
    // The range must be set before the value. A spin box starts with the range 0 to 99, so a
    // stored 1440 set first would be cut to 99. A stored value outside the new range is shown as
    // the nearest limit.
    spin->setRange(entry.minimum, entry.maximum);
    spin->setSingleStep(10);
    spin->setSuffix(QCoreApplication::translate("QObject", entry.suffix));
    spin->setValue(entry.value);
    spin->setEnabled(chosen);
    row->addWidget(spin);
    split_column->addLayout(row);
    spins[entry.id] = spin;
  }
  grid->addWidget(split_widget, 1, 0);
  MakeSettingArea(split_widget, split, record.split_file.enable);

  QHBoxLayout* path_row = Row();
  path_row->addWidget(new QLabel(QObject::tr("Record save path:"), box));
  auto* path = new QLineEdit(box);
  path->setObjectName(QStringLiteral("record_path_edit"));
  // The path cannot be typed; it changes through the "Select" button, handled under kRecordFolder.
  path->setReadOnly(true);
  ShowFolderInEdit(path, RecordFolder());
  path_row->addWidget(path);
  auto* select = new QPushButton(QObject::tr("Select"), box);
  select->setObjectName(QStringLiteral("record_path_button"));
  buttons_->addButton(select, kRecordFolder);
  path_row->addWidget(select);
  grid->addLayout(path_row, 2, 0);

  connect(split_types, &QButtonGroup::idClicked, this,
          &ConfRecordSettingPage::slot_SplitTypeClicked);
  // valueChanged also fires for setValue(), so it is connected after the loop has loaded the
  // stored numbers; building the form then stores nothing.
  connect(spins[kSplitByTime], qOverload<int>(&QSpinBox::valueChanged), this,
          &ConfRecordSettingPage::slot_SplitTimeChanged);
  connect(spins[kSplitBySize], qOverload<int>(&QSpinBox::valueChanged), this,
          &ConfRecordSettingPage::slot_SplitSizeChanged);
}

void ConfRecordSettingPage::slot_ButtonClicked(int id) {
  ConfDataCenter* center = SettingCenter();
  ConfSettingData* settings = center->settings();
  QAbstractButton* button = buttons_->button(id);
  if (!button || !settings)
    return;
  // idClicked arrives after a check box has changed state, so this is the new value. The push
  // buttons are not checkable and ignore it.
  const bool checked = button->isChecked();
  switch (id) {
    case kShowSetting:
      StoreSetting(&settings->record.show_setting, checked);
      return;
    case kMixSource:
    case kScreenSource:
      OpenVideoSourceSetting(this, buttons_->button(id), id == kMixSource);
      return;
    case kForbidOwnUi:
      ForbidOwnWindows(checked, false);
      return;
    case kAutoSplit:
      StoreSetting(&settings->record.split_file.enable, checked);
      // The spin boxes and split types keep their stored values while splitting is off; just the
      // area changes between enabled and disabled.
      if (auto* split = findChild<QWidget*>(QStringLiteral("split_widget")))
        EnableSettingArea(split, checked);
      return;
    case kRecordFolder: {
      const QString folder = ChooseSettingFolder(this, RecordFolder());
      // An empty result means no folder was chosen, so both the shown path and the stored one stay
      // as they are.
      if (folder.isEmpty())
        return;
      if (auto* edit =
              findChild<QLineEdit*>(QStringLiteral("record_path_edit")))
        ShowFolderInEdit(edit, folder);
      // The path sits under split_file but does not depend on splitting: RecordFolder() reads it
      // without looking at split_file.enable.
      StoreSetting(&settings->record.split_file.path, folder);
      return;
    }
    default:
      return;
  }
}

// A change of kind calls this twice, once for each radio button. The call with checked true stores
// the new type and enables its block; the call with checked false stores nothing and disables the
// old block. The result is therefore the same in either order.
void ConfRecordSettingPage::slot_RecordTypeToggled(int id, bool checked) {
  ConfSettingData* settings = SettingCenter()->settings();
  if (!settings)
    return;
  if (checked)
    StoreSetting<int32_t>(&settings->record.record_type, id);
  const char* name = id == kMixRecord      ? "mix_widget"
                     : id == kScreenRecord ? "screen_widget"
                                           : nullptr;
  if (!name)
    return;
  if (auto* widget = findChild<QWidget*>(QString::fromLatin1(name)))
    EnableSettingArea(widget, checked);
}

void ConfRecordSettingPage::slot_MixFormatActivated(int index) {
  auto* combo = findChild<QComboBox*>(QStringLiteral("mix_record_format"));
  ConfSettingData* settings = SettingCenter()->settings();
  if (combo && index >= 0 && settings) {
    // The format is the item's user data, not its row, so the order of the list does not affect
    // what is stored. The index test keeps out -1, which stands for no item.
    StoreSetting<int32_t>(&settings->record.mix.format,
                          combo->itemData(index, Qt::UserRole).toInt());
  }
}

void ConfRecordSettingPage::slot_ScreenFormatActivated(int index) {
  // The search covers this page's own children, so a second page open at the same time does not
  // interfere.
  auto* combo = findChild<QComboBox*>(QStringLiteral("screen_record_format"));
  ConfSettingData* settings = SettingCenter()->settings();
  if (combo && index >= 0 && settings) {
    StoreSetting<int32_t>(&settings->record.screen.format,
                          combo->itemData(index, Qt::UserRole).toInt());
  }
}

// Turns the id into the stored value and lets just the matching spin box be edited: id 0 stores 1
// and enables the time box, id 1 stores 0 and enables the size box. The number in the disabled box
// is kept.
void ConfRecordSettingPage::slot_SplitTypeClicked(int id) {
  ConfSettingData* settings = SettingCenter()->settings();
  if (!settings)
    return;
  StoreSetting<int32_t>(&settings->record.split_file.type,
                        id == kSplitByTime ? kStoredByTime : kStoredBySize);
  if (auto* time = findChild<QWidget*>(QStringLiteral("file_time_spinbox")))
    time->setEnabled(id == kSplitByTime);
  if (auto* size = findChild<QWidget*>(QStringLiteral("file_size_spinbox")))
    size->setEnabled(id == kSplitBySize);
}

// Runs for each change of value, whether typed or stepped, so intermediate numbers are stored as
// well. The range set on the spin box bounds what arrives here.
void ConfRecordSettingPage::slot_SplitTimeChanged(int value) {
  if (ConfSettingData* settings = SettingCenter()->settings())
    StoreSetting<int32_t>(&settings->record.split_file.time, value);
}

void ConfRecordSettingPage::slot_SplitSizeChanged(int value) {
  if (ConfSettingData* settings = SettingCenter()->settings())
    StoreSetting<int32_t>(&settings->record.split_file.size, value);
}

void ConfRecordSettingPage::slot_ShareOwnerUIWhenScreenShare(bool share) {
  // Null when the screen block was not built. setChecked() emits no idClicked, so following a
  // change made elsewhere does not call ForbidOwnWindows() again.
  if (QAbstractButton* box = buttons_->button(kForbidOwnUi))
    box->setChecked(!share);
}

}  // namespace conf
