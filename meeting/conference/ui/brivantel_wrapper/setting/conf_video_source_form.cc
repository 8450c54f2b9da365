#include "meeting/conference/ui/brivantel_wrapper/setting/conf_video_source_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <utility>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "widgets/clicked_slider.h"
#include "widgets/custom_combo_box.h"
#include "widgets/custom_menu.h"

namespace conf {

namespace {

void SaveVideoSourceSettings() {
  if (ConfSettingData* settings = ConfDataCenter::GetInstance(true)->settings())
    settings->Save();
}

}  // namespace

QGridLayout* BuildVideoSourceForm(CustomMenu* menu, const QString& title) {
  auto* form = new QWidget(menu);
  auto* column = new QVBoxLayout(form);
  column->setSpacing(10);
  column->setContentsMargins(20, 20, 20, 20);
  auto* box = new QGroupBox(title, form);
  column->addWidget(box);
  auto* grid = new QGridLayout(box);
  grid->setVerticalSpacing(15);
  grid->setContentsMargins(30, 20, 30, 20);
  auto* action = new QWidgetAction(menu);
  action->setDefaultWidget(form);
  // Clicks inside the form leave the menu open.
  action->setProperty("no_hide", true);
  menu->addAction(action);
  return grid;
}

void SelectVideoSourceItem(CustomComboBox* combo, int32_t value) {
  combo->setCurrentIndex(combo->findData(value, Qt::UserRole));
}

CustomComboBox* AddVideoSourceCombo(
    QGridLayout* grid,
    int row,
    const QString& caption,
    const char* name,
    bool on_index_change,
    const std::function<void(CustomComboBox*)>& fill,
    std::function<int32_t()> stored,
    std::function<void(int32_t)> store) {
  QWidget* parent = grid->parentWidget();
  grid->addWidget(new QLabel(caption, parent), row, 0);
  auto* combo = new CustomComboBox(parent);
  combo->setObjectName(QLatin1String(name));
  combo->setItemDelegate(new QStyledItemDelegate(combo));
  grid->addWidget(combo, row, 1);
  // Filled and selected before the handler listens, so that nothing is
  // written by building the form.
  fill(combo);
  SelectVideoSourceItem(combo, stored());
  auto handler = [combo, stored = std::move(stored),
                  store = std::move(store)](int index) {
    if (index < 0)
      return;
    const int32_t value = combo->itemData(index, Qt::UserRole).toInt();
    if (value == stored())
      return;
    store(value);
    SaveVideoSourceSettings();
  };
  if (on_index_change) {
    QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged),
                     combo, handler);
  } else {
    QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo,
                     handler);
  }
  return combo;
}

ClickedSlider* AddVideoSourceSlider(QGridLayout* grid,
                                    int row,
                                    const QString& caption,
                                    const char* name,
                                    const char* label_name,
                                    int minimum,
                                    int maximum,
                                    int page_step,
                                    bool tracking,
                                    std::function<int32_t()> stored,
                                    std::function<void(int32_t)> store) {
  QWidget* parent = grid->parentWidget();
  grid->addWidget(new QLabel(caption, parent), row, 0);
  auto* slider = new ClickedSlider(Qt::Horizontal, parent);
  slider->setObjectName(QLatin1String(name));
  slider->setSingleStep(1);
  slider->setRange(minimum, maximum);
  slider->setPageStep(page_step);
  slider->setTracking(tracking);
  slider->setValue(stored());
  grid->addWidget(slider, row, 1);
  auto* value = new QLabel(QString::number(stored()), parent);
  value->setObjectName(QLatin1String(label_name));
  value->setFixedWidth(50);
  grid->addWidget(value, row, 2);
  QObject::connect(
      slider, &QSlider::valueChanged, slider,
      [value, stored = std::move(stored), store = std::move(store)](int now) {
        if (now != stored()) {
          store(now);
          SaveVideoSourceSettings();
        }
        value->setText(QString::number(now));
      });
  return slider;
}

}  // namespace conf
