// What every media player window takes from the data center: the control
// center that carries the media commands, the current theme's style sheets
// and images, and the toast over a bar.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_LOOK_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_LOOK_H_

#include <initializer_list>

#include <QString>

class QMimeData;
class QWidget;

namespace conf {

class ConfControlCenter;
class ConfSettingData;

// Null before the data center made its control center.
ConfControlCenter* MediaControl();
// Null before the data center loaded its settings.
ConfSettingData* MediaSettings();

// The named sheets of the current theme, one after the other.
QString MediaStyleSheet(std::initializer_list<const char*> names);
// Sets the sheets on `widget` unless their text is empty.
void ApplyMediaStyleSheet(QWidget* widget,
                          std::initializer_list<const char*> names);
// The embedded path of a theme image ("mediaplayer/remove.png").
QString MediaImagePath(const char* name);

// Adds the dropped media files, and those directly inside dropped folders
// in name order, to the playlist as local files.
void AddDroppedMedia(const QMimeData* mime);

// Keypad codes of the pop-up kit (CalcPopupPosition, CustomMenu): the
// anchor's point, and on which side of it the pop-up lies.
inline constexpr int kAnchorTopLeft = 1;
inline constexpr int kAnchorTopCentre = 2;
inline constexpr int kAnchorTopRight = 3;
inline constexpr int kAboveLeft = 1;
inline constexpr int kAboveCentred = 2;
inline constexpr int kAboveRight = 3;

// Media player failures stay this long over their bar.
inline constexpr int kMediaToastMs = 3000;

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_LOOK_H_
