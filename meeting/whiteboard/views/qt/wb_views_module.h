// The whiteboard views' module entry and exit, and the making of view
// sets. A host calls CreateWBViews once before it makes its view sets and
// DestroyWBViews once when it is done with the whiteboard; in between the
// process has the platform initialiser (pump factories, pictures, Qt
// application), the clipboard the views copy and paste through, the
// caret's blink period, the PDF library and the page renderers started
// with the Qt render engine. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_MODULE_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_MODULE_H_

#include <memory>

#include "meeting/whiteboard/views/ui_base/wb_clipboard.h"

namespace wb {

class IWBClient;
class WBViews;

// `clipboard` may be null (the views then use Qt's); a caret blink period
// below 1 ms takes the desktop's cursor flash time. With `skia_fallback`
// the initialiser keeps kind-1 pump factories inside the Qt ones. A second
// call while the module is up changes nothing and drops `clipboard`.
void CreateWBViews(std::unique_ptr<IWBClipboard> clipboard,
                   int caret_blink_ms,
                   bool skia_fallback);
// Uninitialises every view set still initialised, then shuts the page
// renderers down and drops the clipboard, the initialiser and the PDF
// library's set-up. Nothing before CreateWBViews.
void DestroyWBViews();
// Whether the module is up.
bool IsWBViewsCreated();

// A view set over `engine`, owned by the caller.
std::unique_ptr<WBViews> MakeWBViews(IWBClient* engine);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_MODULE_H_
