#include "widgets/peer_text.h"

#include <QTextDocument>

namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;

// LRI, RLI, FSI and PDI.
bool IsIsolateControl(QChar c) {
  return c.unicode() >= 0x2066 && c.unicode() <= 0x2069;
}

}  // namespace

QString IsolatedPeerText(const QString& text) {
  if (text.isEmpty())
    return text;
  QString isolated;
  isolated.reserve(text.size() + 2);
  isolated.append(QChar(kFirstStrongIsolate));
  for (QChar c : text) {
    if (!IsIsolateControl(c))
      isolated.append(c);
  }
  isolated.append(QChar(kPopDirectionalIsolate));
  return isolated;
}

QString PlainToolTip(const QString& text) {
  if (!Qt::mightBeRichText(text))
    return text;
  return QStringLiteral("<qt>") + text.toHtmlEscaped() +
         QStringLiteral("</qt>");
}
