#include "meeting/conference/ui/brivantel_wrapper/remote_setting/conf_remote_setting_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "widgets/clicked_slider.h"
#include "widgets/custom_combo_box.h"
#include "widgets/custom_scroll_area.h"

namespace conf {

QWidget* MakeRemoteSettingContent(QWidget* page) {
  auto* page_layout = new QVBoxLayout(page);
  page_layout->setSpacing(0);
  page_layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new CustomScrollArea(page);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  page_layout->addWidget(scroll);
  auto* content = new QWidget(scroll);
  auto* content_layout = new QVBoxLayout(content);
  content_layout->setSpacing(20);
  content_layout->setContentsMargins(10, 10, 10, 10);
  scroll->setWidget(content);
  return content;
}

void AddRemoteSettingBox(QButtonGroup* group,
                         QGridLayout* grid,
                         int row,
                         int column,
                         int span,
                         int id,
                         const QString& text) {
  auto* box = new QCheckBox(text, grid->parentWidget());
  group->addButton(box, id);
  grid->addWidget(box, row, column, 1, span);
}

QGroupBox* MakeRemoteSettingGroup(const QString& title,
                                  QWidget* parent,
                                  int side_margin,
                                  int top_margin) {
  auto* group = new QGroupBox(title, parent);
  auto* grid = new QGridLayout(group);
  grid->setVerticalSpacing(15);
  grid->setContentsMargins(side_margin, top_margin, side_margin, top_margin);
  return group;
}

QGridLayout* GridOf(QGroupBox* group) {
  return static_cast<QGridLayout*>(group->layout());
}

CustomComboBox* MakeRemoteSettingCombo(const char* name,
                                       QWidget* parent,
                                       int visible) {
  auto* combo = new CustomComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setItemDelegate(new QStyledItemDelegate(combo));
  if (visible > 0)
    combo->setMaxVisibleItems(visible);
  return combo;
}

ClickedSlider* MakeRemoteSettingSlider(const char* name,
                                       int low,
                                       int high,
                                       int page_step,
                                       bool jump_to_click,
                                       QWidget* parent) {
  auto* slider = new ClickedSlider(Qt::Horizontal, parent);
  slider->setObjectName(QString::fromLatin1(name));
  slider->setRange(low, high);
  slider->setSingleStep(1);
  slider->setPageStep(page_step);
  slider->setTracking(false);
  slider->click_enabled = jump_to_click;
  return slider;
}

void SetSliderQuietly(QSlider* slider, int value) {
  const QSignalBlocker blocker(slider);
  slider->setValue(value);
  slider->setSliderPosition(slider->value());
}

ConfRelayMessage* RemoteSettingRelay() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ConfBusinessWrapper* wrapper = center ? center->business_wrapper() : nullptr;
  return wrapper ? wrapper->relay_message() : nullptr;
}

}  // namespace conf
