#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>

#include <optional>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {
namespace {

QFont BuiltInChatFont() {
  QFont font(QStringLiteral("microsoft yahei"), 9);
  font.setWeight(QFont::Normal);
  return font;
}

ConfSettingData* FontSettings() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->settings() : nullptr;
}

// The font button's choice: kept apart from the settings, whose fonts are
// written with them.
std::optional<QFont>& ChosenChatFont() {
  static std::optional<QFont> font;
  return font;
}

// Longer than any family name a font database holds.
constexpr size_t kMaxFaceNameBytes = 256;

// The installed families by their case-folded names, read once.
const QHash<QString, QString>& InstalledFamilies() {
  static const QHash<QString, QString> families = [] {
    QHash<QString, QString> by_folded;
    for (const QString& family : QFontDatabase().families())
      by_folded.insert(family.toCaseFolded(), family);
    return by_folded;
  }();
  return families;
}

// The theme's face: the family the application's font is drawn in, which
// the own lines of the chat show too.
QString ThemeFamily() {
  return QFontInfo(QGuiApplication::font()).family();
}

}  // namespace

QString ShownFontFamily(const std::string& facename) {
  // Names longer than any family are no family: the default face.
  const QString name =
      facename.size() > kMaxFaceNameBytes
          ? QString()
          : QString::fromUtf8(facename.data(),
                              static_cast<int>(facename.size()));
  const QString installed = InstalledFamilies().value(name.toCaseFolded());
  // The font system's stand-in for a missing face is often a serif one
  // (its match for "SimSun", say): the theme's face reads alike with the
  // rest of the window.
  return installed.isEmpty() ? ThemeFamily() : installed;
}

QFont DrawnFont(const QFont& font) {
  if (InstalledFamilies().contains(font.family().toCaseFolded()))
    return font;
  const QFontInfo drawn(font);
  QFont shown = font;
  shown.setFamily(drawn.family());
  shown.setStyleName(drawn.styleName());
  return shown;
}

QFont ChatFont() {
  if (ChosenChatFont())
    return *ChosenChatFont();
  ConfSettingData* settings = FontSettings();
  return settings ? settings->fonts[kChatFontIndex] : BuiltInChatFont();
}

QFont ChatHeaderFont() {
  ConfSettingData* settings = FontSettings();
  return settings ? settings->fonts[kChatHeaderFontIndex] : BuiltInChatFont();
}

void SetChatFont(const QFont& font) {
  ChosenChatFont() = font;
}

void ResetChatFontForTesting() {
  ChosenChatFont().reset();
}

}  // namespace conf
