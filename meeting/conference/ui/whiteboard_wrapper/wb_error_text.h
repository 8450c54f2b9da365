// The whiteboard's texts: every text of the library is translated in the
// context "QObject"; the text of a whiteboard error code, and the toast
// that reports a failure over a window.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_ERROR_TEXT_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_ERROR_TEXT_H_

#include <QString>

class QWidget;

// `text` translated in the context "QObject".
QString WbTr(const char* text);
// Empty for a code without a text.
QString GetWhiteboardErrorText(int code);
// `format` (context "QObject") with %1 the code's text and %2 the code.
QString WhiteboardErrorMessage(const char* format, int code);
// A 3000 ms toast with `text`, a child of `anchor`, within the screen that
// shows the anchor; without one a window of its own on the primary screen.
void ShowWhiteboardToast(const QString& text, QWidget* anchor);

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_ERROR_TEXT_H_
