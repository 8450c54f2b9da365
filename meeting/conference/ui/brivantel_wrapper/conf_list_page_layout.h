// The layout of the client's dialogs that list their pages on the left and
// show one on the right: the list "item_list" of a fixed width, the
// "v_split_bar" beside it and the stacked layout "stackedLayout" of the
// pages, built into a dialog's workspace. The style sheets rely on the
// names. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_LIST_PAGE_LAYOUT_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_LIST_PAGE_LAYOUT_H_

#include <QString>

class QListWidget;
class QStackedLayout;
class QWidget;

namespace conf {

struct ConfListPageLayout {
  QListWidget* list = nullptr;
  QStackedLayout* stack = nullptr;
};

ConfListPageLayout BuildListPageLayout(QWidget* workspace, int list_width);
// Appends a centred entry whose user-role data is `page`.
void AddListPageEntry(QListWidget* list, const QString& text, int page);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_LIST_PAGE_LAYOUT_H_
