// WBMoreMenu: the document tool bar's "More" menu for one document: save
// the current document as a whiteboard file or as page pictures, or rename
// the menu's document. A save writes the file the user chose; the name it
// proposes comes from another participant's document name, so it is made
// safe first. Built for one opening and deleted when it closes. UI thread
// only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_MORE_MENU_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_MORE_MENU_H_

#include <QString>

#include <functional>

#include "meeting/whiteboard/common/wb_id.h"
#include "widgets/custom_menu.h"

class QAction;

class WBMoreMenu : public CustomMenu {
 public:
  enum Entry { kSave = 0, kRename = 1 };
  // Asks for the file to save to, proposing `proposed`; empty cancels.
  using SaveFileChooser =
      std::function<QString(QWidget* parent, const QString& proposed)>;

  WBMoreMenu(const wb::WBID& document, QWidget* parent);
  ~WBMoreMenu() override;

  // Stands in for the save-file dialog (null restores Qt's).
  static void SetSaveFileChooserForTesting(SaveFileChooser chooser);
  // "<name without its last extension>.ewb" made one safe component.
  static QString ProposedFileName(const QString& document_name);

  const wb::WBID& document() const { return document_; }

  void OnActionTriggered(QAction* action);
  void SaveDocument();
  void ChangeDocumentName();

 private:
  void InitUI();

  const wb::WBID document_;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_MORE_MENU_H_
