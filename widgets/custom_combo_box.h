// Combo boxes for the settings pages: the mouse wheel never changes their
// choice (a page scrolled under the cursor must not change settings by
// passing over a box) and goes on to the page, which scrolls; they take
// the focus by click or Tab only; and CustomComboBox reports Return and Enter
// with sig_ReturnPressed() instead of handling them itself (an editable box
// confirms its text that way). A box can also leave its popup unbuilt until
// it first opens (DeferPopup). UI thread only.
#ifndef WIDGETS_CUSTOM_COMBO_BOX_H_
#define WIDGETS_CUSTOM_COMBO_BOX_H_

#include <QComboBox>
#include <QFontComboBox>

class QEvent;
class QKeyEvent;
class QWheelEvent;
class QWidget;

class CustomComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit CustomComboBox(QWidget* parent);
  ~CustomComboBox() override;

  // Builds the popup (a frame with its list view and scrollers) when it
  // first opens instead of at the box's first font change, which a style
  // sheet's polish gives every box: on a page of many boxes under a style
  // sheet that popup work is most of what building and showing the page
  // costs. The popup takes the box's font when it is built, as it would
  // have at the font change; with `styled_items` its items are drawn by a
  // QStyledItemDelegate, which a style sheet's item rules reach. For a box
  // that is not editable and whose popup was not built yet.
  void DeferPopup(bool styled_items);

  void showPopup() override;

 signals:
  void sig_ReturnPressed();

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Whether QComboBox built the popup already; it is the box's only child
  // window.
  bool HasPopup() const;

  bool defer_popup_ = false;
  bool styled_items_pending_ = false;
  bool font_pending_ = false;
};

class CustomFontComboBox : public QFontComboBox {
  Q_OBJECT

 public:
  explicit CustomFontComboBox(QWidget* parent);
  ~CustomFontComboBox() override;

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

#endif  // WIDGETS_CUSTOM_COMBO_BOX_H_
