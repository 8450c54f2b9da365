// The text chat's two fonts, kept among the settings' fonts: the body font
// of the input and of every message shown, and the font of the messages'
// headers. The chat's font button replaces the body font for the rest of
// the run (the process); it is never saved. Without settings both are the
// built-in "microsoft yahei", 9 points, normal weight.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_TEXT_MESSAGE_FONTS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_TEXT_MESSAGE_FONTS_H_

#include <QFont>

namespace conf {

// Their places in the settings' list of fonts.
inline constexpr int kChatFontIndex = 4;
inline constexpr int kChatHeaderFontIndex = 5;

QFont ChatFont();
QFont ChatHeaderFont();
void SetChatFont(const QFont& font);
void ResetChatFontForTesting();

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_TEXT_MESSAGE_FONTS_H_
