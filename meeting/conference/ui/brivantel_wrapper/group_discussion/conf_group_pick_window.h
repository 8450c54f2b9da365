// What the two group pick-lists share: their pop-up window flags and
// style sheet, the content layout and the headerless, gridless table of
// whole-row single selection without editing.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_PICK_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_PICK_WINDOW_H_

class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace conf {

// Sets up `dialog` and its `workspace`; the table is made with two columns
// but not yet placed in `*layout`.
QTableWidget* SetUpGroupPickWindow(QWidget* dialog,
                                   QWidget* workspace,
                                   QVBoxLayout** layout);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_PICK_WINDOW_H_
