#include "meeting/conference/ui/brivantel_wrapper/conf_text_message_fonts.h"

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

}  // namespace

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
