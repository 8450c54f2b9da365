// WhiteboardHomePage: the whiteboard window's page while no document is
// active. "New document" makes an empty document (after the new-document
// dialog while the setting asks for it), "Open document" and a drop of
// files or folders open one file. The same two actions run on the control
// center's sig_NewDocument and sig_OpenDocument, shown or not. The page
// checks the host's right and limits and hands the request to the views'
// tab-bar target; the views announce the result. It remembers which file
// it opened as which document, so that opening a file again that is still
// open shows its tab. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_HOME_PAGE_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_HOME_PAGE_H_

#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>

#include "meeting/whiteboard/common/wb_id.h"

class QDragEnterEvent;
class QDropEvent;
class QMimeData;

class WhiteboardHomePage : public QWidget {
 public:
  explicit WhiteboardHomePage(QWidget* parent);
  WhiteboardHomePage(const WhiteboardHomePage&) = delete;
  WhiteboardHomePage& operator=(const WhiteboardHomePage&) = delete;
  ~WhiteboardHomePage() override;

  void NewDocument();
  void OpenDocument();

  // The files a drop of `mime` offers, in the order they would be tried.
  static QStringList DroppedFiles(const QMimeData* mime);
  // The open dialog's first filter, which it starts with: every kind of
  // file a document opens from.
  static QString AllSupportedFilter();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void InitUI();
  // The host, its data-operation right and the document count; with
  // `check_analysis` also no analysis running.
  bool CheckCommon(bool check_analysis);
  // The size check and the open; a failure shows its toast. A file still
  // open from an earlier open has its tab shown instead.
  bool OpenFile(const QString& path);
  // Shows the tab of the document (or import) opened from the file `key`;
  // false when there is none any more.
  bool ShowOpened(const QString& key);

  // Canonical file path to the document opened from it.
  std::map<QString, wb::WBID> opened_;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_HOME_PAGE_H_
