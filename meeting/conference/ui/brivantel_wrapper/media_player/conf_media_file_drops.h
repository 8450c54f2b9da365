// What the media player takes from files and folders dropped on it: media
// files by their extension, and of a folder the media files directly in it.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_FILE_DROPS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_FILE_DROPS_H_

#include <QString>
#include <QStringList>

namespace conf {

// The media player's file-dialog filter; its ten extensions are the media
// files a drop takes.
inline constexpr char kMediaFileFilter[] =
    "*.mp3;*.wma;*.avi;*.mp4;*.mpg;*.mkv;*.wmv;*.rm;*.rmvb;*.flv";

// In the order of |paths|: a file with a media extension (any case) as its
// absolute path; for a folder, the media files directly inside it in name
// order, without sub-folders or symbolic links; nothing for anything else.
QStringList CollectMediaFiles(const QStringList& paths);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_FILE_DROPS_H_
