#include "widgets/custom_key_sequence_edit.h"

#include <QKeyEvent>

CustomKeySequenceEdit::CustomKeySequenceEdit(QWidget* parent)
    : QKeySequenceEdit(parent) {}

CustomKeySequenceEdit::~CustomKeySequenceEdit() = default;

void CustomKeySequenceEdit::keyPressEvent(QKeyEvent* event) {
  if (first_key_ == -1) {
    first_key_ = event->key();
    saved_ = keySequence();
  }
  QKeySequenceEdit::keyPressEvent(event);
  // Only the first chord is kept. Setting the sequence also ends the
  // chord in Qt's own bookkeeping, after which the next key would start a
  // new sequence and replace this one; so it is set only when a second
  // chord has actually come in.
  const QKeySequence typed = keySequence();
  if (typed.count() > 1)
    setKeySequence(QKeySequence(typed[0]));
}

void CustomKeySequenceEdit::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == first_key_) {
    first_key_ = -1;
    const QKeySequence typed = keySequence();
    // Setting the sequence (even to itself) also ends Qt's chord, so the
    // next key starts a new one at once instead of adding to this one.
    const bool emptied = typed.isEmpty() && typed != saved_;
    setKeySequence(emptied ? saved_ : typed);
    if (!emptied && typed != saved_)
      emit sig_EditFinished();
    saved_ = QKeySequence();
  }
  QKeySequenceEdit::keyReleaseEvent(event);
}
