/*
 * Fills the page from the stored general settings and writes each user change back to the same
 * ConfSettingData. InitUI makes the combos and check boxes, selects the stored values and connects
 * the slots last. A combo slot looks its combo up by the name it was made with, reads the item's
 * data and hands it to a store helper; StoreChoice saves only when something differs. The main
 * layout and the video screen are linked: both slots can write the first frame layout value, so a
 * change to one has to be checked against the other.
 */
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_general_setting_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_page_frame.h"
#include "widgets/custom_combo_box.h"

namespace conf {
namespace {

// The two negative values are item data for entries that are not real codes. They cannot collide
// with the tables below, whose codes start at 0 or 1. SelectChoice also takes kLastSetting as "no
// fallback".
constexpr int kLastSetting = -1;
// In the main layout combo this one item stands for all the video screens, codes 3 to 20. It
// reaches the stored settings only when the page has no video screen combo to take a real code
// from.
constexpr int kVideoScreen = -2;
constexpr int kStandardLayout = 1;
constexpr int kTrainingLayout = 2;
// The two ends of the codes the video screen combo accepts. Each code in the range needs a row in
// kScreenLayouts, because the text found there goes to AddItem without a null check.
constexpr int kFirstVideoScreen = 3;
constexpr int kLastVideoScreen = 20;
// Item data of the fold combos. It runs against the stored bool: Hide is 0 but is stored as true
// (folded), Show is 1 and is stored as false.
constexpr int kFoldHide = 0;
constexpr int kFoldShow = 1;
// A code of kPanelModules. Code 1 in kDataModules is the whiteboard, so the two module lists must
// not be mixed.
constexpr int kTextMessageModule = 1;

// The text is the untranslated source string. It is translated when an item is added, so the
// tables can be compile-time constants and still follow the language installed at that time.
struct CodeText {
  int code;
  const char* text;
};

// The screen layout codes the frames, the video area and the settings
// share.
constexpr CodeText kScreenLayouts[] = {
    {1, QT_TRANSLATE_NOOP("QObject", "Standard layout")},
    {2, QT_TRANSLATE_NOOP("QObject", "Training layout")},
    {3, QT_TRANSLATE_NOOP("QObject", "L screen")},
    {4, QT_TRANSLATE_NOOP("QObject", "Reverse L screen")},
    {5, QT_TRANSLATE_NOOP("QObject", "Ring screen")},
    {6, QT_TRANSLATE_NOOP("QObject", "PiP screen")},
    {7, QT_TRANSLATE_NOOP("QObject", "Positive triangle")},
    {8, QT_TRANSLATE_NOOP("QObject", "Inverted triangle")},
    {9, QT_TRANSLATE_NOOP("QObject", "Main screen (left)")},
    {10, QT_TRANSLATE_NOOP("QObject", "Main screen (right)")},
    {11, QT_TRANSLATE_NOOP("QObject", "One to n screen")},
    {12, QT_TRANSLATE_NOOP("QObject", "Two to n screen")},
    {13, QT_TRANSLATE_NOOP("QObject", "Free screen")},
    {14, QT_TRANSLATE_NOOP("QObject", "One screen")},
    {15, QT_TRANSLATE_NOOP("QObject", "Two screen")},
    {16, QT_TRANSLATE_NOOP("QObject", "Four screen")},
    {17, QT_TRANSLATE_NOOP("QObject", "Nine screen")},
    {18, QT_TRANSLATE_NOOP("QObject", "Sixteen screen")},
    {19, QT_TRANSLATE_NOOP("QObject", "TwentyFive screen")},
    {20, QT_TRANSLATE_NOOP("QObject", "Self adaption")},
};

// InitUI tests these codes as literal 1, 2 and 3 against the room's switches, so a renumbering has
// to be made there too.
constexpr CodeText kDataModules[] = {
    {1, QT_TRANSLATE_NOOP("QObject", "Whiteboard")},
    {2, QT_TRANSLATE_NOOP("QObject", "Media play")},
    {3, QT_TRANSLATE_NOOP("QObject", "File share")},
};

// Code 0 is a real module here, so 0 must not be read as "nothing chosen".
constexpr CodeText kPanelModules[] = {
    {0, QT_TRANSLATE_NOOP("QObject", "Participants")},
    {1, QT_TRANSLATE_NOOP("QObject", "Text message")},
    {2, QT_TRANSLATE_NOOP("QObject", "My device")},
};

// Offered whole and in this order by the three video combos, which have no "Last setting" item.
constexpr CodeText kVideoOpenTypes[] = {
    {0, QT_TRANSLATE_NOOP("QObject", "Disable")},
    {1, QT_TRANSLATE_NOOP("QObject", "Main video")},
    {2, QT_TRANSLATE_NOOP("QObject", "All video")},
};

// The context has to be the one given to QT_TRANSLATE_NOOP in the tables; with another context the
// lookup misses and the English source text is shown.
QString Tr(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

// Gives nullptr for a code the table lacks. The module loops in InitUI rely on this to leave out
// stored list entries they have no text for.
const char* TextOf(const CodeText* table, size_t size, int code) {
  for (size_t i = 0; i < size; ++i) {
    if (table[i].code == code)
      return table[i].text;
  }
  return nullptr;
}

// Takes the length from the array type, so callers cannot pass a wrong size. It works on the
// arrays themselves, not on a pointer to one.
template <size_t N>
const char* TextOf(const CodeText (&table)[N], int code) {
  return TextOf(table, N, code);
}

// addItem keeps the data under Qt::UserRole, the role that DataAt and SelectChoice read.
void AddItem(QComboBox* combo, const char* text, int data) {
  combo->addItem(Tr(text), data);
}

// Selects "Last setting" when `use_last`, else the value's item, else
// `fallback`'s item (none for kLastSetting).
void SelectChoice(QComboBox* combo, bool use_last, int value, int fallback) {
  // The stored value is not looked at here, though it stays in the settings while "Last setting"
  // is chosen.
  if (use_last) {
    SelectComboValue(combo, kLastSetting);
    return;
  }
  // The value can lack an item although it was once chosen, for example data module 2 in a room
  // that has media play disabled.
  const int index = combo->findData(value, Qt::UserRole);
  if (index >= 0) {
    combo->setCurrentIndex(index);
    return;
  }
  // Index -1 leaves the combo blank, so the user sees that the stored value is not on offer
  // instead of a wrong choice.
  combo->setCurrentIndex(
      fallback == kLastSetting ? -1 : combo->findData(fallback, Qt::UserRole));
}

// The combo's item data at `index`; nullopt for index -1 or a missing
// combo.
std::optional<int> DataAt(const QWidget* page, const char* name, int index) {
  // The index test matters because item data for -1 would be an invalid QVariant, and toInt()
  // would turn that into 0, a valid code in several combos.
  QComboBox* combo = FindSettingCombo(page, name);
  if (!combo || index < 0)
    return std::nullopt;
  return combo->itemData(index, Qt::UserRole).toInt();
}

// Writes and saves only if the flag or the value differs, so picking the current choice again
// costs no save. `stored` has to lie inside the settings SettingCenter() returns: that object is
// the one saved, and it is used here without a null check.
template <typename T>
void StoreChoice(UseLastChoice<T>* stored, bool use_last, const T& value) {
  if (stored->use_last == use_last && stored->value == value)
    return;
  stored->use_last = use_last;
  stored->value = value;
  SettingCenter()->settings()->Save();
}

// Changes element 0 only. The array is copied first so that the other elements are compared and
// stored unchanged.
void StoreFrameChoice(UseLastChoice<FrameValues>* stored,
                      bool use_last,
                      int32_t first) {
  FrameValues values = stored->value;
  values[0] = first;
  StoreChoice(stored, use_last, values);
}

}  // namespace

ConfGeneralSettingPage::ConfGeneralSettingPage(QWidget* parent)
    : QWidget(parent) {
  InitUI();
}

ConfGeneralSettingPage::~ConfGeneralSettingPage() = default;

// Reads the settings once, at construction. Rows depend on the room's start-up options, and a row
// that is left out keeps a null combo pointer, which connect_combo skips. Without settings the
// page stays empty and no slot is connected.
void ConfGeneralSettingPage::InitUI() {
  ConfDataCenter* center = SettingCenter();
  ConfSettingData* settings = center->settings();
  if (!settings)
    return;
  const ConfSettingData::General& general = settings->general;
  // Without a record has_data_area is false too, which drops the module, video screen and video
  // container rows.
  const std::optional<QConfStartupOptions> options = SettingStartupOptions();
  // The data area exists when the room keeps one of its modules.
  const bool has_data_area =
      options && !(options->Get().disable_whiteboard() &&
                   options->Get().disable_media_player() &&
                   options->Get().disable_file_share());

  QVBoxLayout* content = BuildSettingPageFrame(this);

  QGridLayout* init_grid =
      AddSettingGroup(content, QObject::tr("Init ui setting"));
  QWidget* init_box = init_grid->parentWidget();
  // The stretching spacer in column 2 takes the spare width, so labels and combos stay together on
  // the left.
  init_grid->addItem(
      new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0,
      2);
  // Counts the rows really added, so a row that is left out makes no gap in the grid.
  int row = 0;
  auto add_row = [&](const QString& label, QComboBox* combo) {
    init_grid->addWidget(new QLabel(label, init_box), row, 0);
    init_grid->addWidget(combo, row, 1);
    ++row;
  };

  CustomComboBox* layout_combo =
      MakeSettingCombo(init_box, "default_layout_combo");
  AddItem(layout_combo, QT_TRANSLATE_NOOP("QObject", "Last setting"),
          kLastSetting);
  // Codes 1 and 2 need the data area. From a layout list of 1, 2, 3, 7 they alone get items of
  // their own here; 3 and 7 are reached through "Video screen".
  if (has_data_area) {
    for (int32_t code : settings->layout_list) {
      if (code == kStandardLayout || code == kTrainingLayout)
        AddItem(layout_combo, TextOf(kScreenLayouts, code), code);
    }
  }
  // Added in every case, since SelectChoice below needs it as the fallback item.
  AddItem(layout_combo, QT_TRANSLATE_NOOP("QObject", "Video screen"),
          kVideoScreen);
  // A stored 7 has no item in this combo, so findData gives -1 and the fallback selects "Video
  // screen". A stored 1 selects "Standard layout", or "Video screen" as well when there is no data
  // area.
  SelectChoice(layout_combo, general.frame_layout.use_last,
               general.frame_layout.value[0], kVideoScreen);
  add_row(QObject::tr("Default main layout:"), layout_combo);

  CustomComboBox* module_combo = nullptr;
  if (has_data_area) {
    module_combo = MakeSettingCombo(init_box, "default_module_combo");
    AddItem(module_combo, QT_TRANSLATE_NOOP("QObject", "Last setting"),
            kLastSetting);
    // has_data_area is true only when a record exists, so the optional holds a value here.
    const ConfStartupOptions& room = options->Get();
    for (int32_t module : settings->data_module_list) {
      const bool off = (module == 1 && room.disable_whiteboard()) ||
                       (module == 2 && room.disable_media_player()) ||
                       (module == 3 && room.disable_file_share());
      // A module needs a known text and must be on in the room. With the whiteboard disabled, a
      // list of 1, 2, 3 yields the items 2 and 3.
      if (const char* text = TextOf(kDataModules, module); text && !off)
        AddItem(module_combo, text, module);
    }
    // There is no fallback here: a stored module the room has switched off leaves the combo blank
    // until the user picks another.
    SelectChoice(module_combo, general.data_module.use_last,
                 general.data_module.value[0], kLastSetting);
    add_row(QObject::tr("Default module:"), module_combo);
  }

  CustomComboBox* video_layout_combo = nullptr;
  // Depends on the options record alone, so the row also appears in a room without a data area.
  if (options) {
    video_layout_combo =
        MakeSettingCombo(init_box, "default_video_layout_combo");
    // The list can hold up to 19 entries, "Last setting" and codes 3 to 20, so the popup scrolls
    // after six.
    video_layout_combo->setMaxVisibleItems(6);
    AddItem(video_layout_combo, QT_TRANSLATE_NOOP("QObject", "Last setting"),
            kLastSetting);
    for (int32_t code : settings->layout_list) {
      if (code >= kFirstVideoScreen && code <= kLastVideoScreen)
        AddItem(video_layout_combo, TextOf(kScreenLayouts, code), code);
    }
    SelectChoice(video_layout_combo, general.video_layout.use_last,
                 general.video_layout.value[0], kLastSetting);
    add_row(QObject::tr("Default video screen:"), video_layout_combo);
  }

  // Both fold combos carry the same three items. use_last is tested first, so the stored bool
  // counts only when it is false: use_last=false with value=true selects "Hide", with value=false
  // "Show".
  auto make_fold_combo = [&](const char* name,
                             const UseLastChoice<bool>& choice) {
    CustomComboBox* combo = MakeSettingCombo(init_box, name);
    AddItem(combo, QT_TRANSLATE_NOOP("QObject", "Last setting"), kLastSetting);
    AddItem(combo, QT_TRANSLATE_NOOP("QObject", "Hide"), kFoldHide);
    AddItem(combo, QT_TRANSLATE_NOOP("QObject", "Show"), kFoldShow);
    SelectComboValue(combo, choice.use_last ? kLastSetting
                            : choice.value  ? kFoldHide
                                            : kFoldShow);
    return combo;
  };
  CustomComboBox* video_container_combo = nullptr;
  if (has_data_area) {
    video_container_combo = make_fold_combo("hide_video_container_combo",
                                            general.fold_video_container);
    add_row(QObject::tr("Video container:"), video_container_combo);
  }
  CustomComboBox* right_panel_combo =
      make_fold_combo("hide_right_panel_combo", general.fold_right_panel);
  add_row(QObject::tr("Right panel:"), right_panel_combo);

  CustomComboBox* panel_module_combo =
      MakeSettingCombo(init_box, "right_panel_module_combo");
  AddItem(panel_module_combo, QT_TRANSLATE_NOOP("QObject", "Last setting"),
          kLastSetting);
  // Text message is left out without an options record as well, while the other known modules
  // stay. A stored text message choice then shows as a blank combo.
  for (int32_t module : settings->function_panel_module_list) {
    if (module == kTextMessageModule &&
        (!options || options->Get().disable_text_message())) {
      continue;
    }
    if (const char* text = TextOf(kPanelModules, module))
      AddItem(panel_module_combo, text, module);
  }
  SelectChoice(panel_module_combo, general.function_panel_module.use_last,
               general.function_panel_module.value, kLastSetting);
  add_row(QObject::tr("Right panel default module:"), panel_module_combo);

  CustomComboBox* window_state_combo =
      MakeSettingCombo(init_box, "window_state_combo");
  AddItem(window_state_combo, QT_TRANSLATE_NOOP("QObject", "Last setting"),
          kLastSetting);
  // The data values 0, 1 and 2 are stored as frame_window_state as they are, so changing them
  // would alter the meaning of settings already saved.
  AddItem(window_state_combo, QT_TRANSLATE_NOOP("QObject", "Normal window"), 0);
  AddItem(window_state_combo, QT_TRANSLATE_NOOP("QObject", "Maximize window"),
          1);
  AddItem(window_state_combo,
          QT_TRANSLATE_NOOP("QObject", "Full screen window"), 2);
  SelectChoice(window_state_combo, general.frame_window_state.use_last,
               general.frame_window_state.value, kLastSetting);
  add_row(QObject::tr("Window state:"), window_state_combo);

  QGridLayout* operate_grid =
      AddSettingGroup(content, QObject::tr("Init operate setting"));
  QWidget* operate_box = operate_grid->parentWidget();
  auto* buttons = new QButtonGroup(operate_box);
  // The group exists to give both boxes one signal with an id. It must not be exclusive, or
  // checking one box would uncheck the other.
  buttons->setExclusive(false);
  auto* auto_speak =
      new QCheckBox(QObject::tr("Auto apply speak"), operate_box);
  auto_speak->setChecked(general.auto_apply_speak);
  // The ids 0 and 1 are what slot_OperateToggled uses to choose the setting.
  buttons->addButton(auto_speak, 0);
  operate_grid->addWidget(auto_speak, 0, 0, 1, 2);
  auto* auto_video =
      new QCheckBox(QObject::tr("Auto share video"), operate_box);
  auto_video->setChecked(general.auto_share_video);
  buttons->addButton(auto_video, 1);
  operate_grid->addWidget(auto_video, 1, 0, 1, 2);
  operate_grid->addItem(
      new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0,
      2);
  // One line of the table below. `name` has to match the string the combo's slot looks up, or the
  // slot finds no combo and stores nothing.
  struct OpenTypeRow {
    const char* label;
    const char* name;
    int32_t value;
  };
  // The order decides the index in open_combos, and the connects at the end pair those indexes
  // with their slots. Moving a line here means moving its slot there.
  const OpenTypeRow open_rows[] = {
      {QT_TRANSLATE_NOOP("QObject", "Auto preview owner video:"),
       "preview_owner_video_combo", general.preview_owner_video_type},
      {QT_TRANSLATE_NOOP("QObject", "Auto preview speaker video:"),
       "preview_speaker_video_combo", general.preview_speaker_video_type},
      {QT_TRANSLATE_NOOP("QObject", "Auto close speaker video:"),
       "close_speaker_video_combo", general.close_speaker_video_type},
  };
  QComboBox* open_combos[3] = {};
  // Grid rows 0 and 1 hold the check boxes. The combos take rows 2, 3 and 4, and subtracting 2
  // gives their array indexes 0, 1 and 2.
  int open_row = 2;
  for (const OpenTypeRow& open : open_rows) {
    CustomComboBox* combo = MakeSettingCombo(operate_box, open.name);
    for (const CodeText& type : kVideoOpenTypes)
      AddItem(combo, type.text, type.code);
    SelectComboValue(combo, open.value);
    operate_grid->addWidget(new QLabel(Tr(open.label), operate_box), open_row,
                            0);
    operate_grid->addWidget(combo, open_row, 1);
    open_combos[open_row - 2] = combo;
    ++open_row;
  }
  // Takes the spare height below the groups, so they stay at the top of the page.
  content->addStretch();

  // Everything is selected before the handlers listen, so building the
  // page stores nothing.
  using Page = ConfGeneralSettingPage;
  // qOverload picks the int form of currentIndexChanged, which Qt 5 also declares with a QString.
  // The null check covers the rows the room does not have.
  auto connect_combo = [this](QComboBox* combo, void (Page::*slot)(int)) {
    if (combo) {
      connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
              slot);
    }
  };
  connect_combo(layout_combo, &Page::slot_DefaultLayoutChanged);
  connect_combo(module_combo, &Page::slot_DefaultModuleChanged);
  connect_combo(video_layout_combo, &Page::slot_DefaultVideoLayoutChanged);
  connect_combo(video_container_combo, &Page::slot_VideoContainerChanged);
  connect_combo(right_panel_combo, &Page::slot_RightPanelChanged);
  connect_combo(panel_module_combo, &Page::slot_RightPanelModuleChanged);
  connect_combo(window_state_combo, &Page::slot_WindowStateChanged);
  connect_combo(open_combos[0], &Page::slot_PreviewOwnerVideoChanged);
  connect_combo(open_combos[1], &Page::slot_PreviewSpeakerVideoChanged);
  connect_combo(open_combos[2], &Page::slot_CloseSpeakerVideoChanged);
  connect(buttons, &QButtonGroup::idToggled, this, &Page::slot_OperateToggled);
}

// Stores the main layout for the first frame. "Video screen" is turned into the concrete code of
// the screen in use, so the setting usually holds a code from 1 to 20 and not the item's own -2.
void ConfGeneralSettingPage::slot_DefaultLayoutChanged(int index) {
  const std::optional<int> data = DataAt(this, "default_layout_combo", index);
  ConfSettingData* settings = SettingCenter()->settings();
  if (!data || !settings)
    return;
  UseLastChoice<FrameValues>* stored = &settings->general.frame_layout;
  // Sets only the flag; the last explicit layout is kept as the value.
  if (*data == kLastSetting) {
    StoreFrameChoice(stored, true, stored->value[0]);
    return;
  }
  if (*data != kVideoScreen) {
    StoreFrameChoice(stored, false, *data);
    return;
  }
  // With no video screen combo to ask, the placeholder -2 itself is stored. The page shows it as
  // "Video screen" again, since that is the item's data.
  int32_t value = kVideoScreen;
  if (QComboBox* video = FindSettingCombo(this, "default_video_layout_combo")) {
    value = video->currentData(Qt::UserRole).toInt();
    // A blank combo yields 0 and "Last setting" yields -1, neither of which is a video screen, so
    // the current layout of frame 0 is taken from the screen tables. With the combo on code 7, 7
    // is stored.
    if (video->currentIndex() < 0 || value == kLastSetting)
      value = SettingCenter()->screen_tables().GetFrameVideoLayout(0);
  }
  StoreFrameChoice(stored, false, value);
}

// "Last setting" stores the module that frame 0 has now in the screen tables, unlike the main
// layout slot, which keeps its old value.
void ConfGeneralSettingPage::slot_DefaultModuleChanged(int index) {
  const std::optional<int> data = DataAt(this, "default_module_combo", index);
  ConfSettingData* settings = SettingCenter()->settings();
  if (!data || !settings)
    return;
  if (*data == kLastSetting) {
    StoreFrameChoice(&settings->general.data_module, true,
                     SettingCenter()->screen_tables().GetFrameDataModule(0));
  } else {
    StoreFrameChoice(&settings->general.data_module, false, *data);
  }
}

// Picking a video screen while the main layout is "Video screen" must change both settings,
// because the main layout holds the concrete screen code. For example, picking 9 then sets element
// 0 of video_layout and of frame_layout to 9; with the main layout on "Standard layout" only
// video_layout changes.
void ConfGeneralSettingPage::slot_DefaultVideoLayoutChanged(int index) {
  const std::optional<int> data =
      DataAt(this, "default_video_layout_combo", index);
  ConfSettingData* settings = SettingCenter()->settings();
  if (!data || !settings)
    return;
  ConfSettingData::General& general = settings->general;
  bool use_last = false;
  int32_t code = *data;
  FrameValues frame_layout = general.frame_layout.value;
  // This branch leaves frame_layout as it is, so a main layout of "Video screen" keeps the code
  // stored before.
  if (code == kLastSetting) {
    use_last = true;
    code = SettingCenter()->screen_tables().GetFrameVideoLayout(0);
  } else if (QComboBox* layout = FindSettingCombo(this, "default_layout_combo");
             layout &&
             layout->currentData(Qt::UserRole).toInt() == kVideoScreen) {
    frame_layout[0] = code;
  }
  FrameValues video_layout = general.video_layout.value;
  video_layout[0] = code;
  // Both settings are compared and written together instead of through StoreChoice, so a linked
  // change leads to one save. frame_layout.use_last is not touched.
  if (general.video_layout.use_last == use_last &&
      general.video_layout.value == video_layout &&
      general.frame_layout.value == frame_layout) {
    return;
  }
  general.video_layout.use_last = use_last;
  general.video_layout.value = video_layout;
  general.frame_layout.value = frame_layout;
  settings->Save();
}

// "Hide" stores true and "Show" false. "Last setting" keeps the old bool and only sets the flag.
void ConfGeneralSettingPage::slot_VideoContainerChanged(int index) {
  const std::optional<int> data =
      DataAt(this, "hide_video_container_combo", index);
  ConfSettingData* settings = SettingCenter()->settings();
  if (!data || !settings)
    return;
  UseLastChoice<bool>* stored = &settings->general.fold_video_container;
  StoreChoice(stored, *data == kLastSetting,
              *data == kLastSetting ? stored->value : *data == kFoldHide);
}

// Maps its items as the video container slot does, but onto fold_right_panel.
void ConfGeneralSettingPage::slot_RightPanelChanged(int index) {
  const std::optional<int> data = DataAt(this, "hide_right_panel_combo", index);
  ConfSettingData* settings = SettingCenter()->settings();
  if (!data || !settings)
    return;
  UseLastChoice<bool>* stored = &settings->general.fold_right_panel;
  StoreChoice(stored, *data == kLastSetting,
              *data == kLastSetting ? stored->value : *data == kFoldHide);
}

void ConfGeneralSettingPage::slot_RightPanelModuleChanged(int index) {
  const std::optional<int> data =
      DataAt(this, "right_panel_module_combo", index);
  ConfSettingData* settings = SettingCenter()->settings();
  if (!data || !settings)
    return;
  UseLastChoice<int32_t>* stored = &settings->general.function_panel_module;
  // Naming the type fixes T, so the call does not depend on int and int32_t being the same type
  // during deduction.
  StoreChoice<int32_t>(stored, *data == kLastSetting,
                       *data == kLastSetting ? stored->value : *data);
}

// Stores 0, 1 or 2 from the item data; "Last setting" keeps the earlier state beside the flag.
void ConfGeneralSettingPage::slot_WindowStateChanged(int index) {
  const std::optional<int> data = DataAt(this, "window_state_combo", index);
  ConfSettingData* settings = SettingCenter()->settings();
  if (!data || !settings)
    return;
  UseLastChoice<int32_t>* stored = &settings->general.frame_window_state;
  StoreChoice<int32_t>(stored, *data == kLastSetting,
                       *data == kLastSetting ? stored->value : *data);
}

// The setting is a plain number without a use-last flag, so the item's code from kVideoOpenTypes
// goes straight to StoreSetting. The next two slots work the same way on their own fields.
void ConfGeneralSettingPage::slot_PreviewOwnerVideoChanged(int index) {
  const std::optional<int> data =
      DataAt(this, "preview_owner_video_combo", index);
  if (ConfSettingData* settings = SettingCenter()->settings(); data && settings)
    StoreSetting<int32_t>(&settings->general.preview_owner_video_type, *data);
}

void ConfGeneralSettingPage::slot_PreviewSpeakerVideoChanged(int index) {
  const std::optional<int> data =
      DataAt(this, "preview_speaker_video_combo", index);
  if (ConfSettingData* settings = SettingCenter()->settings(); data && settings)
    StoreSetting<int32_t>(&settings->general.preview_speaker_video_type, *data);
}

void ConfGeneralSettingPage::slot_CloseSpeakerVideoChanged(int index) {
  const std::optional<int> data =
      DataAt(this, "close_speaker_video_combo", index);
  if (ConfSettingData* settings = SettingCenter()->settings(); data && settings)
    StoreSetting<int32_t>(&settings->general.close_speaker_video_type, *data);
}

// The ids come from addButton in InitUI. An id other than 0 or 1 stores nothing, so a new check
// box needs a branch here.
void ConfGeneralSettingPage::slot_OperateToggled(int id, bool on) {
  ConfSettingData* settings = SettingCenter()->settings();
  if (!settings)
    return;
  if (id == 0)
    StoreSetting(&settings->general.auto_apply_speak, on);
  else if (id == 1)
    StoreSetting(&settings->general.auto_share_video, on);
}

}  // namespace conf
