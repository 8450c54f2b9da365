// Qt's own dialogs (file, font, colour) inside the client's dialog frame:
// the Qt dialog becomes a child widget filling the frame's workspace, the
// frame wears its title and ends when it does. UI thread only.
#ifndef WIDGETS_EMBEDDED_QT_DIALOG_H_
#define WIDGETS_EMBEDDED_QT_DIALOG_H_

class CustomDialog;
class QDialog;
class QVBoxLayout;
class QWidget;

// Lays `inner` (a child of `workspace`) into `frame`'s `workspace`: OK,
// Cancel, Escape and the like end `frame` with the same result, and the
// frame's title follows `inner`'s. The column it stands in, for what goes
// below it; the caller shows `inner` once it is complete.
QVBoxLayout* EmbedQtDialog(CustomDialog* frame,
                           QWidget* workspace,
                           QDialog* inner);

#endif  // WIDGETS_EMBEDDED_QT_DIALOG_H_
