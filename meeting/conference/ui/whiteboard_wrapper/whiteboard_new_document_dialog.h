// WhiteboardNewDocumentDialog: asks for a new document's name, page size
// and page count, and offers to stop asking. A valid "New" stores size,
// count and the prompt setting (saved only when one changed) and keeps the
// name for the caller; anything else changes nothing. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_NEW_DOCUMENT_DIALOG_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_NEW_DOCUMENT_DIALOG_H_

#include <QString>

#include "widgets/custom_dialog.h"

class WhiteboardNewDocumentDialog : public CustomDialog {
 public:
  static constexpr int kMaxNameLength = 16;

  explicit WhiteboardNewDocumentDialog(QWidget* parent);
  ~WhiteboardNewDocumentDialog() override;

  // The confirmed name; empty until "New" succeeded.
  const QString& name() const { return name_; }

  void OnNew();

 protected:
  void SetupContent(QWidget* workspace) override;

 private:
  QString name_;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_NEW_DOCUMENT_DIALOG_H_
