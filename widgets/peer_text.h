// How a window shows a text that another participant chose (a name, a
// topic, a message) when it sits in a sentence or a row of the window's own
// texts. Such a text may hold any character: bidirectional controls that
// would reverse the text around it, or what Qt's automatic text format
// would read as markup. Pure functions; any thread.
#ifndef WIDGETS_PEER_TEXT_H_
#define WIDGETS_PEER_TEXT_H_

#include <QString>

// The text inside a Unicode isolate (FSI U+2068 ... PDI U+2069): whatever
// its own direction or its controls, the sentence around it keeps its
// order. Isolate controls of the text itself are left out, so that none of
// them closes the isolate early. An empty text stays empty.
QString IsolatedPeerText(const QString& text);

// A tool tip that shows `text` as it is written. Qt reads a tool tip as
// rich text when it looks like markup: such a text is escaped once and
// marked as rich text; any other is left as it is (escaping it would show
// its entities, "A &amp; B").
QString PlainToolTip(const QString& text);

#endif  // WIDGETS_PEER_TEXT_H_
