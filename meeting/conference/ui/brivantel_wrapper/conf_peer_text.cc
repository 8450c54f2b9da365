#include "meeting/conference/ui/brivantel_wrapper/conf_peer_text.h"

namespace conf {

void CutText(QString* text, int length) {
  if (text->size() <= length)
    return;
  if (length > 0 && text->at(length - 1).isHighSurrogate())
    --length;
  text->truncate(length);
}

QString ShownText(const std::string& text, int length, bool* cut) {
  // A character takes at most four bytes of UTF-8.
  const size_t max_bytes = static_cast<size_t>(length) * 4;
  const bool too_long = text.size() > max_bytes;
  QString shown = QString::fromUtf8(
      text.data(), static_cast<int>(too_long ? max_bytes : text.size()));
  const bool cutting = too_long || shown.size() > length;
  if (cutting) {
    CutText(&shown, length);
    shown.append(QChar(kCutMark));
  }
  if (cut)
    *cut = cutting;
  return shown;
}

}  // namespace conf
