// A combo box of someone else's making (Qt's own dialogs) that asks no width
// for its longest item: it shows its current text elided to its width, the
// whole text in its tool tip. Qt's file dialog sized itself by its longest
// name filter, over a thousand pixels wide. UI thread only.
#ifndef WIDGETS_ELIDED_COMBO_TEXT_H_
#define WIDGETS_ELIDED_COMBO_TEXT_H_

class QComboBox;

// From now on, for as long as `combo` lives: its size hint is that of
// `min_chars` characters, and its current text is drawn elided and kept in
// its tool tip.
void ElideComboText(QComboBox* combo, int min_chars);

#endif  // WIDGETS_ELIDED_COMBO_TEXT_H_
