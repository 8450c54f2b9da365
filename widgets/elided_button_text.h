// A push button whose caption can outgrow it (a tab with a count in a panel
// of fixed width): the caption is drawn elided in its middle to fit the
// button's contents, which keeps a trailing count in sight, and is then
// kept whole in its tool tip. The button's text stays whole. UI thread
// only.
#ifndef WIDGETS_ELIDED_BUTTON_TEXT_H_
#define WIDGETS_ELIDED_BUTTON_TEXT_H_

class QPushButton;

// From now on, for as long as `button` lives.
void ElideButtonText(QPushButton* button);

#endif  // WIDGETS_ELIDED_BUTTON_TEXT_H_
