/*
 * Builds one check box per row of a constant table and writes each toggle back to where that value
 * lives. Three switches are bools in the shared WbSettingData, reached through SettingOf for
 * reading and for writing. The fourth is read from the engine and written through the control
 * center, so it takes its own branch both in InitUI and in OnSettingToggled. The enum values tie
 * the parts together: one number is table id, button id and grid row.
 */
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_setting_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "meeting/conference/ui/whiteboard_wrapper/wb_control_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_setting_data.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "widgets/custom_scroll_area.h"

namespace {

// One switch: id is a WhiteboardSettingPage::Switch value, name becomes the check box's object
// name, and text is the untranslated source that InitUI passes through WbTr.
struct SwitchRow {
  int id;
  const char* name;
  const char* text;
};

// Ids must stay distinct, because InitUI uses them as grid rows as well: kRefuseScaleSync, 3,
// lands in the fourth row.
constexpr SwitchRow kSwitches[] = {
    {WhiteboardSettingPage::kShowNewDialog, "show_dialog_when_new_doc",
     QT_TRANSLATE_NOOP(
         "QObject",
         "Attribute dialog box pops up when you create a new whiteboard")},
    {WhiteboardSettingPage::kShowCloseTip, "show_dialog_when_close_doc",
     QT_TRANSLATE_NOOP("QObject",
                       "Prompt confirmation when closing whiteboard")},
    {WhiteboardSettingPage::kMinimizeForScreenshot,
     "mini_window_when_screenshot",
     QT_TRANSLATE_NOOP("QObject",
                       "Minimize the main window for screen capture")},
    {WhiteboardSettingPage::kRefuseScaleSync, "refuse_scale_sync",
     QT_TRANSLATE_NOOP("QObject", "Refuse scale synchronization")},
};

// Null while there is no wrapper or the wrapper has no engine, so a caller tests the result first.
wb::IWBClient* SettingEngine() {
  WhiteboardWrapper* wrapper = WbDataCenter::GetInstance(true)->wrapper();
  return wrapper ? wrapper->engine() : nullptr;
}

// The setting behind switches 0 to 2; null for any other.
bool* SettingOf(WbSettingData* setting, int id) {
  if (!setting)
    return nullptr;
  switch (id) {
    case WhiteboardSettingPage::kShowNewDialog:
      return &setting->show_new_dialog;
    case WhiteboardSettingPage::kShowCloseTip:
      return &setting->show_close_tip;
    case WhiteboardSettingPage::kMinimizeForScreenshot:
      return &setting->screenshot_mini_window;
    default:
      return nullptr;
  }
}

}  // namespace

WhiteboardSettingPage::WhiteboardSettingPage(QWidget* parent)
    : QWidget(parent) {
  InitUI();
}

WhiteboardSettingPage::~WhiteboardSettingPage() = default;

void WhiteboardSettingPage::InitUI() {
  auto* page = new QVBoxLayout(this);
  page->setSpacing(0);
  page->setContentsMargins(0, 0, 0, 0);
  auto* area = new CustomScrollArea(this);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->installEventFilter(area);
  auto* content = new QWidget(area);
  auto* column = new QVBoxLayout(content);
  column->setSpacing(20);
  column->setContentsMargins(10, 10, 10, 10);
  auto* box = new QGroupBox(WbTr(QT_TRANSLATE_NOOP("QObject", "Basic setting")),
                            content);
  auto* group = new QButtonGroup(box);
  // A button group is exclusive by default, which would let only one of the four boxes be on.
  group->setExclusive(false);
  connect(group, &QButtonGroup::idToggled, this,
          [this](int id, bool on) { OnSettingToggled(id, on); });
  auto* grid = new QGridLayout(box);
  grid->setSpacing(15);
  grid->setContentsMargins(30, 20, 30, 20);
  WbSettingData* setting = WbDataCenter::GetInstance(true)->setting();
  wb::IWBClient* engine = SettingEngine();
  for (const SwitchRow& row : kSwitches) {
    auto* check = new QCheckBox(WbTr(row.text), box);
    check->setObjectName(row.name);
    if (row.id == kRefuseScaleSync) {
      // Without an engine the box simply starts unchecked.
      check->setChecked(engine && engine->IsIgnoringRemoteZoom());
    } else if (bool* value = SettingOf(setting, row.id)) {
      check->setChecked(*value);
    }
    // Joins the group only after its state is set. The group's signal is already connected, so
    // checking a box inside it would run OnSettingToggled while the page is still being built.
    group->addButton(check, row.id);
    grid->addWidget(check, row.id, 0);
  }
  column->addWidget(box);
  column->addStretch();
  area->setWidget(content);
  page->addWidget(area);
}

void WhiteboardSettingPage::OnSettingToggled(int id, bool on) {
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  WbControlCenter* hub = center->control_center();
  if (id == kRefuseScaleSync) {
    // The engine's flag and the setting, each written only on a change.
    if (hub)
      hub->SetRefuseScaleSync(on);
    return;
  }
  // Unknown ids and values that already match stop here, so nothing is saved for them. With
  // show_close_tip true, switching id 1 off stores false and then calls SaveSetting once.
  bool* value = SettingOf(center->setting(), id);
  if (!value || *value == on)
    return;
  *value = on;
  if (hub)
    hub->SaveSetting();
}
