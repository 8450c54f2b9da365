// A key-sequence editor that takes exactly one key chord (Ctrl+Shift+A, not
// "Ctrl+A, Ctrl+B"), for the hot-key settings. A chord is finished when its
// first key (normally the modifier) is released: sig_EditFinished() then
// reports a changed, non-empty sequence; a chord that leaves nothing (a
// modifier pressed and released alone) restores the previous sequence
// without a signal. UI thread only.
#ifndef WIDGETS_CUSTOM_KEY_SEQUENCE_EDIT_H_
#define WIDGETS_CUSTOM_KEY_SEQUENCE_EDIT_H_

#include <QKeySequence>
#include <QKeySequenceEdit>

class QKeyEvent;
class QWidget;

class CustomKeySequenceEdit : public QKeySequenceEdit {
  Q_OBJECT

 public:
  explicit CustomKeySequenceEdit(QWidget* parent);
  ~CustomKeySequenceEdit() override;

 signals:
  void sig_EditFinished();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  // The key that began the chord being typed; -1 while none is.
  int first_key_ = -1;
  // The sequence from before the chord being typed.
  QKeySequence saved_;
};

#endif  // WIDGETS_CUSTOM_KEY_SEQUENCE_EDIT_H_
