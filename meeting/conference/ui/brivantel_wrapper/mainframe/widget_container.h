// WidgetContainer: a holder of at most one widget, named
// "widget_container", in a row layout without spacing or margins. The
// workspace's slots and the popped-out video window are such holders; the
// held widget moves between holders while the holders themselves stay.
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_WIDGET_CONTAINER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_WIDGET_CONTAINER_H_

#include <QWidget>

class QHBoxLayout;

namespace conf {

class WidgetContainer : public QWidget {
 public:
  explicit WidgetContainer(QWidget* parent);
  WidgetContainer(const WidgetContainer&) = delete;
  WidgetContainer& operator=(const WidgetContainer&) = delete;
  ~WidgetContainer() override;

  QHBoxLayout* row() const { return row_; }

  // Adds |child| to the row (stretch 0) and records it as the held widget.
  void Hold(QWidget* child);
  // Removes the held widget from the row, gives it no parent, clears the
  // field and returns it; null when none is held.
  QWidget* TakeWidget();

  // The held widget; its users set it after adding a widget to the row.
  QWidget* widget = nullptr;

 private:
  QHBoxLayout* row_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_WIDGET_CONTAINER_H_
