// The base of the client's item trees. It hands every left-button mouse
// event and every hover event over its viewport to its CustomTreeDelegate
// (which records the mouse state in the item and hit-tests the item's parts)
// and reports the item and the part: a release as sig_ItemClicked (with the
// part when one was hit), a double click as sig_ItemDoubleClicked, hovering
// as sig_ItemHover. Events outside any item report nothing; with a delegate
// that is no CustomTreeDelegate the view reports nothing at all. UI thread
// only.
#ifndef WIDGETS_CUSTOM_TREE_VIEW_H_
#define WIDGETS_CUSTOM_TREE_VIEW_H_

#include <QModelIndex>
#include <QTreeView>

class CustomTreeDelegate;
class QEvent;
class QStyleOptionViewItem;
class QWidget;

class CustomTreeView : public QTreeView {
  Q_OBJECT

 public:
  explicit CustomTreeView(QWidget* parent);
  ~CustomTreeView() override;

 signals:
  void sig_ItemClicked(const QModelIndex& index);
  void sig_ItemClicked(const QModelIndex& index, int role);
  void sig_ItemDoubleClicked(const QModelIndex& index);
  void sig_ItemHover(const QModelIndex& index, int role);

 protected:
  bool viewportEvent(QEvent* event) override;

 private:
  // The delegate for `index` with the item's style option written into
  // `option`; null when the delegate is no CustomTreeDelegate.
  CustomTreeDelegate* ItemDelegateFor(const QModelIndex& index,
                                      QStyleOptionViewItem* option) const;
};

#endif  // WIDGETS_CUSTOM_TREE_VIEW_H_
