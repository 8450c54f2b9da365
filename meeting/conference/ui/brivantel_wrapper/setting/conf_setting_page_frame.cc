/*
 * Supplies the pieces the setting pages are put together from, as free functions without state of
 * their own. A page calls BuildSettingPageFrame first, adds groups to the returned column with
 * AddSettingGroup and fills their grids; the Qt parents given along the way own the widgets. What
 * must outlast a call is kept on the widgets, as EnableSettingArea does with dynamic properties,
 * or in the data center, which SettingCenter, SaveSettings and SettingStartupOptions reach.
 */
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_page_frame.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_mix_video_source_setting_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_screen_video_source_setting_widget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "widgets/custom_combo_box.h"
#include "widgets/custom_file_dialog.h"
#include "widgets/custom_scroll_area.h"

namespace conf {

// The page must not have a layout yet, as a widget takes only one. The returned column ends
// without a stretch; a page that wants its groups kept at the top adds one after the last group.
QVBoxLayout* BuildSettingPageFrame(QWidget* page) {
  auto* page_layout = new QVBoxLayout(page);
  page_layout->setSpacing(0);
  page_layout->setContentsMargins(0, 0, 0, 0);
  auto* area = new CustomScrollArea(page);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->installEventFilter(area);
  auto* content = new QWidget(area);
  content->setObjectName(QStringLiteral("setting_page_content"));
  auto* column = new QVBoxLayout(content);
  column->setSpacing(20);
  column->setContentsMargins(10, 10, 10, 10);
  area->setWidget(content);
  page_layout->addWidget(area);
  return column;
}

QGridLayout* AddSettingGroup(QVBoxLayout* content,
                             const QString& title,
                             QGroupBox** box) {
  // The box becomes a child of the widget the column lays out, so the column must already be set
  // on one.
  auto* group = new QGroupBox(title, content->parentWidget());
  auto* grid = new QGridLayout(group);
  grid->setVerticalSpacing(15);
  grid->setContentsMargins(30, 20, 30, 20);
  content->addWidget(group);
  if (box)
    *box = group;
  return grid;
}

CustomComboBox* MakeSettingCombo(QWidget* parent, const char* name) {
  auto* combo = new CustomComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  // Its items drawn by a styled delegate, which the style sheet's item rules
  // reach; the popup is built when it first opens.
  combo->DeferPopup(true);
  return combo;
}

void SelectComboValue(QComboBox* combo, int value) {
  // An unknown value gives index -1, which clears the selection. Setting the index raises
  // currentIndexChanged but not activated, so slots on activated do not run.
  combo->setCurrentIndex(combo->findData(value, Qt::UserRole));
}

void ShowFolderInEdit(QLineEdit* edit, const QString& folder) {
  edit->setText(folder);
  edit->setToolTip(folder);
  // setText leaves the cursor at the end, which would scroll a long path to its tail.
  edit->setCursorPosition(0);
}

void UpdateAdvancedCheckText(QAbstractButton* box) {
  box->setText(box->isChecked() ? QObject::tr("Hide advanced setting")
                                : QObject::tr("Display advanced setting"));
}

QString ChooseSettingFolder(QWidget* parent, const QString& start) {
  const QString folder = CustomFileDialog::GetExistingDirectory(
      parent, QString(), start, QFileDialog::ShowDirsOnly);
  return folder.isEmpty() ? QString() : QDir::toNativeSeparators(folder);
}

namespace {
constexpr char kEnablingChoice[] = "enabling_choice";
constexpr char kAreaToolTip[] = "area_tool_tip";
}  // namespace

void MakeSettingArea(QWidget* area,
                     const QAbstractButton* choice,
                     bool enabled) {
  // The text is copied, so the choice is needed only during this call and a later change of its
  // text is not picked up. It is stored first because EnableSettingArea reads it.
  area->setProperty(kEnablingChoice, choice->text());
  EnableSettingArea(area, enabled);
}

void EnableSettingArea(QWidget* area, bool enabled) {
  area->setEnabled(enabled);
  const QString choice = area->property(kEnablingChoice).toString();
  const QString tip =
      enabled || choice.isEmpty()
          ? QString()
          : QObject::tr("Available when \"%1\" is chosen").arg(choice);
  // Looked up anew at each call, at any depth; a button added later gets its tip at the next call.
  for (QAbstractButton* button : area->findChildren<QAbstractButton*>()) {
    // A tool tip the button has for itself stays.
    const QVariant given = button->property(kAreaToolTip);
    // The property holds the tip set here last. Disabling sets and records the text; enabling then
    // finds tip and record equal and clears both. A button with the own tip "Browse" has no
    // record, or a different one, and is skipped.
    if (!button->toolTip().isEmpty() &&
        (!given.isValid() || given.toString() != button->toolTip()))
      continue;
    button->setToolTip(tip);
    button->setProperty(kAreaToolTip, tip);
  }
}

QButtonGroup* MakeActionGroup(QObject* parent) {
  auto* group = new QButtonGroup(parent);
  // A button group is exclusive by default, and ticking one check box would untick another.
  group->setExclusive(false);
  return group;
}

void OpenVideoSourceSetting(QWidget* page, QWidget* button, bool mix) {
  ConfDataCenter* center = SettingCenter();
  const bool in_use = mix ? center->IsMixVideoSourceInUse()
                          : center->IsScreenVideoSourceInUse();
  // Tested before the button, so the toast appears even when the button is null.
  if (in_use) {
    ShowToast(
        QObject::tr("The current video source is in use and cannot be set."),
        page, kSettingToastMilliseconds);
    return;
  }
  if (!button)
    return;
  // Below the button's bottom left corner; the menu deletes itself.
  CustomMenu* menu =
      mix ? static_cast<CustomMenu*>(new ConfMixVideoSourceSettingWidget(page))
          : new ConfScreenVideoSourceSettingWidget(page);
  menu->PopupAt(button, 7, 9, QPoint());
}

void ForbidOwnWindows(bool forbid, bool from_share_page) {
  if (ConfControlCenter* control = SettingCenter()->control_center()) {
    control->ConfirmShareOwnerUIChange(from_share_page);
    control->ShareOwnerUIWhenScreenShare(!forbid);
  }
}

ConfDataCenter* SettingCenter() {
  return ConfDataCenter::GetInstance(true);
}

void SaveSettings() {
  if (ConfSettingData* settings = SettingCenter()->settings())
    settings->Save();
}

QComboBox* FindSettingCombo(const QWidget* page, const char* name) {
  // Searches all descendants, so it reaches into the scroll area and its groups; a name must be
  // unique within its page.
  return page->findChild<QComboBox*>(QString::fromLatin1(name));
}

std::optional<QConfStartupOptions> SettingStartupOptions() {
  return ConfDataCenter::GetInstance(true)->GetStartupOptions();
}

}  // namespace conf
