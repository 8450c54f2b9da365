// ConfDeviceTreeAddItem: the add button of the device tree's "Local device" and
// "External device" rows: its menu adds the stereo mixer (local) or a web
// camera, network stream or virtual file camera (external). The row is not
// owned; the button goes with the row's item widget. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_ADD_ITEM_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_ADD_ITEM_H_

#include <QWidget>

class QTreeWidgetItem;

namespace conf {

class ConfDeviceTreeAddItem : public QWidget {
  Q_OBJECT

 public:
  ConfDeviceTreeAddItem(QTreeWidgetItem* row, QWidget* parent);
  ConfDeviceTreeAddItem(const ConfDeviceTreeAddItem&) = delete;
  ConfDeviceTreeAddItem& operator=(const ConfDeviceTreeAddItem&) = delete;
  ~ConfDeviceTreeAddItem() override;

  QTreeWidgetItem* row() const { return row_; }

 public slots:
  void slot_Add();

 private:
  void InitUI();

  QTreeWidgetItem* const row_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_ADD_ITEM_H_
