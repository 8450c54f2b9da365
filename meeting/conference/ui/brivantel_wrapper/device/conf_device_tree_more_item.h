// ConfDeviceTreeMoreItem: the more button of a device row of the device tree:
// its menu acts on the device (the audio menu on loudspeakers and microphones,
// the video menu on cameras and external video devices). The row is not owned;
// the button goes with the row's item widget. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_MORE_ITEM_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_MORE_ITEM_H_

#include <QWidget>

class QTreeWidgetItem;

namespace conf {

class ConfDeviceTreeMoreItem : public QWidget {
  Q_OBJECT

 public:
  ConfDeviceTreeMoreItem(QTreeWidgetItem* row, QWidget* parent);
  ConfDeviceTreeMoreItem(const ConfDeviceTreeMoreItem&) = delete;
  ConfDeviceTreeMoreItem& operator=(const ConfDeviceTreeMoreItem&) = delete;
  ~ConfDeviceTreeMoreItem() override;

  QTreeWidgetItem* row() const { return row_; }

 public slots:
  void slot_More();

 private:
  void InitUI();

  QTreeWidgetItem* const row_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_MORE_ITEM_H_
