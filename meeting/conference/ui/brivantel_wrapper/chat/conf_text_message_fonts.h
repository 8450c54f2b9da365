// The text chat's two fonts, kept among the settings' fonts: the body font
// of the input and of every message shown, and the font of the messages'
// headers. The chat's font button replaces the body font for the rest of
// the run (the process); it is never saved. Without settings both are the
// built-in "microsoft yahei", 9 points, normal weight.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_CONF_TEXT_MESSAGE_FONTS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_CONF_TEXT_MESSAGE_FONTS_H_

#include <QFont>
#include <QString>

#include <string>

namespace conf {

// Their places in the settings' list of fonts.
inline constexpr int kChatFontIndex = 4;
inline constexpr int kChatHeaderFontIndex = 5;

QFont ChatFont();
QFont ChatHeaderFont();
void SetChatFont(const QFont& font);
// The family a message's face name `facename` (from a peer) is shown in:
// the local font database's own spelling of that family, or, when the
// database has none of that name (or the name is empty), the theme's face
// (the application font's family); never the user's own chat font. Only
// installed families come out, so however many names peers send, the
// view's fonts stay few.
QString ShownFontFamily(const std::string& facename);
// `font` with the installed family and style it is drawn in, when its own
// family is not installed (the font dialog opens on what the user sees).
QFont DrawnFont(const QFont& font);
void ResetChatFontForTesting();

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_CONF_TEXT_MESSAGE_FONTS_H_
