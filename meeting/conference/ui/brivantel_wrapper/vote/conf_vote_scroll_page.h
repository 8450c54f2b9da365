// The frame both vote pages share: the page's layout holds one scroll area
// ("scrollArea", resizable, no horizontal bar, its own event filter) whose
// content widget the page fills. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_SCROLL_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_SCROLL_PAGE_H_

class QWidget;

namespace conf {

// Lays out `page` and returns the scroll area's content widget, which the
// scroll area takes once the caller set its layout (SetScrollContent).
QWidget* MakeScrollContent(QWidget* page);
// Hands the filled content to the page's scroll area.
void SetScrollContent(QWidget* page, QWidget* content);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_SCROLL_PAGE_H_
