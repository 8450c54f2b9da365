// ConfMediaPlayerPlaylistWidget: the pop-up holding the media playlist, one
// per process: a title row ("Playlist", "clear_up_btn", "close_btn") above
// the playlist table "playlist_list". The playlist buttons of the media
// bars pop it up above themselves; Escape, the close button, a click
// elsewhere and another participant starting media play hide it, and the
// instance with its table stays for the next pop-up.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYLIST_WIDGET_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYLIST_WIDGET_H_

#include <string>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QRect;

namespace conf {

class ConfMediaPlayerPlaylist;

class ConfMediaPlayerPlaylistWidget : public CustomDialog,
                                      public WidgetManager,
                                      public ConfBusinessWrapper::Observer {
 public:
  // The instance, made (without parent) on first use.
  static ConfMediaPlayerPlaylistWidget* GetInstance();
  // The instance, or null while there is none.
  static ConfMediaPlayerPlaylistWidget* FindInstance();

  ConfMediaPlayerPlaylistWidget(const ConfMediaPlayerPlaylistWidget&) = delete;
  ConfMediaPlayerPlaylistWidget& operator=(
      const ConfMediaPlayerPlaylistWidget&) = delete;
  ~ConfMediaPlayerPlaylistWidget() override;

  // Shown with its bottom-right corner on the anchor's top-right corner
  // (global coordinates), kept on the screen.
  void PopupAt(const QRect& anchor);
  ConfMediaPlayerPlaylist* playlist() const { return playlist_; }

  // WidgetManager.
  void CloseWidget() override;

  // ConfBusinessWrapper::Observer.
  void OnMediaPlayStarted(const std::string& account,
                          const std::string& media_path,
                          int32_t value) override;

 protected:
  void SetupContent(QWidget* workspace) override;
  // Escape hides the pop-up and never closes it.
  bool AllowEscapeClose() override;

 private:
  ConfMediaPlayerPlaylistWidget();

  ConfMediaPlayerPlaylist* playlist_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYLIST_WIDGET_H_
