/*
 * Shows one row per hot key the room keeps, with its key, its state and a conflict mark. Edits are
 * not written to the settings here: the slots send them to the control center and then call
 * RefreshHotKeyRows, which reads the stored entries back, so the widgets show what was kept and
 * whether the key registered. Rows are indexed by hot key type, not by grid position. A type the
 * room lacks gets no widgets, which the methods detect by a null pointer in its row.
 */
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_hot_key_setting_page.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/kit/hotkey/qhotkey.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_hot_key_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_page_frame.h"
#include "widgets/custom_combo_box.h"
#include "widgets/custom_key_sequence_edit.h"

namespace conf {
namespace {

constexpr char kConflictMark[] = "X";
constexpr char kNoConflict[] = " ";

// Which rows the room keeps; every row without a start-up options record.
std::array<bool, kHotkeyCount> PresentRows(
    const std::optional<QConfStartupOptions>& options) {
  // Indexed by hot key type. std::array starts out uninitialized, so it is filled before single
  // entries are changed.
  std::array<bool, kHotkeyCount> present;
  present.fill(true);
  if (!options)
    return present;
  const ConfStartupOptions& room = options->Get();
  present[HOTKEY_SCREEN_SHARE] = !room.disable_screen_share();
  // The row goes only when all four flags are set; one cleared flag keeps it.
  present[HOTKEY_RECORD] =
      !(room.record_restriction_10() && room.disable_mix_record() &&
        room.record_restriction_12() && room.disable_screen_record());
  present[HOTKEY_VIDEO_TOUR] = !room.disable_video_rounds();
  // Switching needs at least one of the three modules. With only the whiteboard disabled, the
  // video screen, media player and file share rows stay and the whiteboard row goes; with all
  // three disabled, all four rows go.
  const bool switching =
      !(room.disable_whiteboard() && room.disable_file_share() &&
        room.disable_media_player());
  present[HOTKEY_SWITCH_VIDEO_SCREEN] = switching;
  present[HOTKEY_SWITCH_WHITEBOARD] = switching && !room.disable_whiteboard();
  present[HOTKEY_SWITCH_MEDIA_PLAYER] =
      switching && !room.disable_media_player();
  present[HOTKEY_SWITCH_FILE_SHARE] = switching && !room.disable_file_share();
  return present;
}

// Gives nullptr without settings or for a type outside the table, so a caller can pass an
// unchecked type if it tests the result.
const HotKeyEntry* StoredEntry(int type) {
  ConfSettingData* settings = SettingCenter()->settings();
  if (!settings || type < 0 || type >= kHotkeyCount)
    return nullptr;
  return &settings->hot_keys.current_set()[type];
}

}  // namespace

ConfHotKeySettingPage::ConfHotKeySettingPage(QWidget* parent)
    : QWidget(parent) {
  InitUI();
}

ConfHotKeySettingPage::~ConfHotKeySettingPage() = default;

void ConfHotKeySettingPage::InitUI() {
  ConfSettingData* settings = SettingCenter()->settings();
  if (!settings)
    return;
  QVBoxLayout* content = BuildSettingPageFrame(this);
  QWidget* host = content->parentWidget();
  auto* open = new QCheckBox(QObject::tr("Open hot key"), host);
  open->setObjectName(QStringLiteral("open_hotkey"));
  open->setChecked(settings->hot_keys.open());
  content->addWidget(open);

  auto* keys = new QWidget(host);
  keys->setObjectName(QStringLiteral("key_widget"));
  // Only the key area is disabled while hot keys are off. The check box lies outside it, so it can
  // still turn them on again.
  keys->setEnabled(settings->hot_keys.open());
  auto* grid = new QGridLayout(keys);
  grid->setVerticalSpacing(15);
  grid->setContentsMargins(0, 0, 0, 0);
  const std::array<bool, kHotkeyCount> present =
      PresentRows(SettingStartupOptions());
  // Counted apart from `type`, so a missing hot key leaves no empty grid line. If type 1 is
  // absent, type 2 moves to grid row 1 but keeps its place in rows_.
  int grid_row = 0;
  for (int type = 0; type < kHotkeyCount; ++type) {
    if (present[type])
      AddHotKeyRow(grid, type, grid_row++);
  }
  auto* reset = new QPushButton(QObject::tr("Reset"), keys);
  reset->setObjectName(QStringLiteral("reset_button"));
  // After the loop grid_row is one past the last row, which puts the button below them.
  grid->addWidget(reset, grid_row, 2, Qt::AlignRight);
  content->addWidget(keys);
  content->addStretch();

  // clicked comes from the user's action and not from setChecked, so setting the box in code does
  // not call the slot.
  connect(open, &QCheckBox::clicked, this,
          &ConfHotKeySettingPage::slot_OpenHotKeyClicked);
  connect(reset, &QPushButton::clicked, this,
          &ConfHotKeySettingPage::slot_Reset);
}

// Builds the widgets of one type and records them in rows_. It needs settings and a valid type, as
// InitUI ensures, because the stored entry is used without a null check. The signals are connected
// last, so filling in the stored values does not call the slots.
void ConfHotKeySettingPage::AddHotKeyRow(QGridLayout* grid,
                                         int type,
                                         int grid_row) {
  const HotKeyEntry* entry = StoredEntry(type);
  QWidget* parent = grid->parentWidget();
  Row& row = rows_[type];
  row.label = new QLabel(
      QCoreApplication::translate("QObject", HotkeyLabel(type)), parent);
  row.edit = new CustomKeySequenceEdit(parent);
  // All rows share the same slots. The edit and the combo both carry the type as a property, from
  // which SenderRow finds the row.
  row.edit->setProperty(kHotKeyTypeProperty, type);
  row.edit->setKeySequence(entry->key);
  row.state = MakeSettingCombo(parent, "hotkey_state_combo");
  row.state->setProperty(kHotKeyTypeProperty, type);
  row.state->addItem(QObject::tr("Not used"), HOTKEY_STATE_NOT_USED);
  row.state->addItem(QObject::tr("Program hotkey"), HOTKEY_STATE_PROGRAM);
  row.state->addItem(QObject::tr("Global hotkey"), HOTKEY_STATE_GLOBAL);
  SelectComboValue(row.state, entry->state);
  row.conflict = new QLabel(parent);
  row.conflict->setObjectName(QStringLiteral("conflict_label"));
  grid->addWidget(row.label, grid_row, 0);
  grid->addWidget(row.edit, grid_row, 1);
  grid->addWidget(row.state, grid_row, 2);
  grid->addWidget(row.conflict, grid_row, 3);
  // Has to follow the creation of the conflict label, since the call returns early without one.
  UpdateConflictLabel(type, entry->state);
  connect(row.edit, &CustomKeySequenceEdit::sig_EditFinished, this,
          &ConfHotKeySettingPage::slot_KeyEditFinished);
  connect(row.state, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &ConfHotKeySettingPage::slot_StateChanged);
}

// Compares the wanted state with what is really registered. A program key needs an enabled
// shortcut and a global key a registered QHotkey; a missing object counts as not registered.
void ConfHotKeySettingPage::UpdateConflictLabel(int type, int state) {
  QLabel* label = rows_[type].conflict;
  ConfDataCenter* center = SettingCenter();
  ConfSettingData* settings = center->settings();
  if (!label || !settings)
    return;
  // Starts as true so that an unused key, or any key while hot keys are off, shows no mark.
  bool registered = true;
  if (settings->hot_keys.open() && state == HOTKEY_STATE_PROGRAM) {
    const QShortcut* shortcut = center->hot_keys().GetShortcut(type);
    registered = shortcut && shortcut->isEnabled();
  } else if (settings->hot_keys.open() && state == HOTKEY_STATE_GLOBAL) {
    const QHotkey* hot_key = center->hot_keys().GetHotKey(type);
    registered = hot_key && hot_key->isRegistered();
  }
  label->setText(QString::fromLatin1(registered ? kNoConflict : kConflictMark));
  // The mark says why: a function this version leaves out registers no
  // key; any other key is held by another program or hot key.
  const HotKeyEntry* entry = StoredEntry(type);
  label->setToolTip(registered ? QString()
                    : entry && entry->unavailable
                        ? UnavailableWindowToolTip()
                        : QObject::tr("This key is already taken by another "
                                      "program or hot key."));
}

// Goes over all rows, not just the edited one, because switching hot keys on or off can change
// every mark.
void ConfHotKeySettingPage::RefreshHotKeyRows() {
  for (int type = 0; type < kHotkeyCount; ++type) {
    Row& row = rows_[type];
    const HotKeyEntry* entry = StoredEntry(type);
    if (!row.edit || !entry)
      continue;
    // The key is set before the state. If selecting the state calls slot_StateChanged, that slot
    // sends the key found in the edit, which must be the stored one by then.
    row.edit->setKeySequence(entry->key);
    // A changed state re-sends the stored entry, which changes nothing.
    SelectComboValue(row.state, entry->state);
    UpdateConflictLabel(type, entry->state);
  }
}

// sender() is set only while a slot runs for a signal, so this works from the two edit slots and
// gives nullptr on a direct call.
const ConfHotKeySettingPage::Row* ConfHotKeySettingPage::SenderRow(
    int* type) const {
  const QObject* source = sender();
  if (!source)
    return nullptr;
  bool ok = false;
  *type = source->property(kHotKeyTypeProperty).toInt(&ok);
  // `ok` tells a missing property from type 0, as both would read as 0.
  if (!ok || *type < 0 || *type >= kHotkeyCount || !rows_[*type].edit)
    return nullptr;
  return &rows_[*type];
}

void ConfHotKeySettingPage::slot_OpenHotKeyClicked(bool open) {
  if (auto* keys = findChild<QWidget*>(QStringLiteral("key_widget")))
    keys->setEnabled(open);
  // The control center stores, saves and tells the frames when it changed.
  if (ConfControlCenter* control = SettingCenter()->control_center())
    control->OpenHotKey(open);
  // Comes after OpenHotKey, because the marks are read from the registered keys and the stored
  // open flag.
  RefreshHotKeyRows();
}

// Sends the new key with the state the row shows, as SetHotKey takes both together.
void ConfHotKeySettingPage::slot_KeyEditFinished() {
  int type = 0;
  const Row* row = SenderRow(&type);
  ConfControlCenter* control = SettingCenter()->control_center();
  if (!row || !control)
    return;
  control->SetHotKey(
      static_cast<HotkeyType>(type),
      static_cast<HotkeyState>(row->state->currentData(Qt::UserRole).toInt()),
      row->edit->keySequence());
  RefreshHotKeyRows();
}

// The counterpart of slot_KeyEditFinished: the new state goes out with the key in the edit. Index
// -1 means the combo was cleared and is ignored.
void ConfHotKeySettingPage::slot_StateChanged(int index) {
  int type = 0;
  const Row* row = SenderRow(&type);
  ConfControlCenter* control = SettingCenter()->control_center();
  if (!row || !control || index < 0)
    return;
  control->SetHotKey(static_cast<HotkeyType>(type),
                     static_cast<HotkeyState>(
                         row->state->itemData(index, Qt::UserRole).toInt()),
                     row->edit->keySequence());
  RefreshHotKeyRows();
}

// Sends the default entry for each shown row that differs from it in key or state. Rows already at
// their default are skipped, and so are types without a row, which keep their stored entry.
void ConfHotKeySettingPage::slot_Reset() {
  ConfDataCenter* center = SettingCenter();
  ConfSettingData* settings = center->settings();
  ConfControlCenter* control = center->control_center();
  if (!settings || !control)
    return;
  bool sent = false;
  for (int type = 0; type < kHotkeyCount; ++type) {
    const Row& row = rows_[type];
    if (!row.edit)
      continue;
    const HotKeyEntry& preset = settings->hot_keys.default_set()[type];
    if (preset.key == row.edit->keySequence() &&
        row.state->currentIndex() == row.state->findData(preset.state)) {
      continue;
    }
    control->SetHotKey(static_cast<HotkeyType>(type),
                       static_cast<HotkeyState>(preset.state), preset.key);
    sent = true;
  }
  // One refresh after the loop covers all the changes; if nothing was sent, the rows already show
  // the defaults.
  if (sent)
    RefreshHotKeyRows();
}

}  // namespace conf
