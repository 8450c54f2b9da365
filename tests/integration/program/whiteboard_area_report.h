// Where the whiteboard's controls are, printed for a test that drives the
// program from outside with the X server's pointer: the windows draw their
// widgets without child X windows, so the server cannot tell where a
// button is. Each look prints, for every control whose place changed, one
// line
//
//   widget_area name=<name> window=<X window id> x=<x> y=<y> width=<w>
//       height=<h> checked=<0 or 1>
//
// (on one line) in the X server's pixels from its top-level window's
// corner, 0 x 0 when it is no longer shown; checked is 1 for a shown
// button that is checked. The controls: the main frame's
// "whiteboard_button", the document tabs ("wb_doc_tabbar#<index>"), the
// document tool bar's "doc_mark_button", the view tool bar's tools and
// its "screenshots_button" (their object names), the graphical menu's entries
// ("wb_graphical_menu#<entry number>") and the page area, the view set's main
// window
// ("wb_page_area"). Lines go to standard output, flushed at once. UI thread
// only.
#ifndef TESTS_INTEGRATION_PROGRAM_WHITEBOARD_AREA_REPORT_H_
#define TESTS_INTEGRATION_PROGRAM_WHITEBOARD_AREA_REPORT_H_

#include <QRect>
#include <QWidget>

#include <map>
#include <string>
#include <utility>

namespace integration {

class WhiteboardAreaReport {
 public:
  // Looks at every top-level window's controls and prints the changes.
  void Look();

 private:
  using Key = std::pair<std::string, WId>;
  struct Place {
    QRect rect;
    bool checked = false;
  };
  void Note(std::map<Key, Place>* now,
            const std::string& name,
            QWidget* top,
            const QRect& in_top,
            bool checked = false);

  std::map<Key, Place> reported_;
};

}  // namespace integration

#endif  // TESTS_INTEGRATION_PROGRAM_WHITEBOARD_AREA_REPORT_H_
