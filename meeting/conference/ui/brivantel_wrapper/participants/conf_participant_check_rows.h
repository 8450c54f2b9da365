// The check-box rows of the dialogs that choose participants: one row per
// online participant other than the own account, unchecked, showing the
// participant's display name (empty when the data center does not know
// the account) and keeping the account as text in the item's user role.
// Only a click handler ticks (ToggleParticipantCheckRow), so that a click
// on the box itself is not undone by the view.
//
// UI thread only; the participant tree answers the account question during
// the control center's emission.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANT_CHECK_ROWS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANT_CHECK_ROWS_H_

class QTableWidget;
class QTableWidgetItem;

namespace conf {

// Appends the rows of the online participants but the own account, in the
// participant tree's order.
void AppendParticipantCheckRows(QTableWidget* table);

// Unchecked becomes checked and checked unchecked; partly checked stays.
void ToggleParticipantCheckRow(QTableWidgetItem* item);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANT_CHECK_ROWS_H_
