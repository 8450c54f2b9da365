// ConfMediaPlayerHomePage: the media player's first page, where media
// enter the playlist: "Open files", "Open folder" and "Open url" (also run
// by the control center's sig_OpenMediaFiles, sig_OpenMediaFolder and
// sig_OpenMediaUrl), and media files or folders dropped on it. Each action
// asks for the data-operation right before and after its dialog. The file
// dialogs start in the remembered media folder and remember the new one. A
// left-button release asks for the full-screen control strip.
//
// UI thread only; the dialogs are modal.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_HOME_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_HOME_PAGE_H_

#include <QStringList>

#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"

namespace conf {

class ConfMediaPlayerHomePage : public BaseWidget {
 public:
  explicit ConfMediaPlayerHomePage(QWidget* parent);
  ConfMediaPlayerHomePage(const ConfMediaPlayerHomePage&) = delete;
  ConfMediaPlayerHomePage& operator=(const ConfMediaPlayerHomePage&) = delete;
  ~ConfMediaPlayerHomePage() override;

  void OpenFiles();
  void OpenFolder();
  void OpenUrl();

  // The media files directly in `folder` in name order (no links, no
  // sub-folders), as absolute paths.
  static QStringList FolderMediaFiles(const QString& folder);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void InitUI();
  // Stores `folder` as the remembered media folder, saving when it changed.
  void RememberFolder(const QString& folder);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_HOME_PAGE_H_
