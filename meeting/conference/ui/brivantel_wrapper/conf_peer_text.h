// How the windows show a text that another participant wrote: a message is
// shown up to a bound, cut where it passes, and the cut is marked. A
// QTextEdit breaks a word too long for a line anywhere, which takes time
// that grows with the square of the word's length: a message of one word of
// 4,000 characters is laid out in a tenth of a second, one of 20,000 in
// seconds, while a business message may carry megabytes. The chat and the
// waiting room share these bounds. Pure functions; any thread.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_PEER_TEXT_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_PEER_TEXT_H_

#include <string>

#include <QString>

namespace conf {

// What one message may add to a view, in UTF-16 units.
inline constexpr int kMaxShownTextLength = 4000;
// Marks a name or message cut short.
inline constexpr char16_t kCutMark = 0x2026;

// Cuts `text` to at most `length` UTF-16 units, never inside a character.
void CutText(QString* text, int length);

// The UTF-8 `text` as shown: at most `length` UTF-16 units of it, with the
// cut mark after them when it was longer (`*cut` then true); only as much of
// it is decoded as can be shown. Invalid UTF-8 becomes the replacement
// character.
QString ShownText(const std::string& text, int length, bool* cut = nullptr);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_PEER_TEXT_H_
