/*
 * Fills and searches the table that turns an emoji id into its image and name. LoadEmoji picks one
 * path pattern for the theme and passes each index through AddEmoji, which stores the entry that
 * Find later hands out as a pointer into the map.
 */
#include "meeting/conference/ui/brivantel_wrapper/emoji_manager.h"

#include <QCoreApplication>
#include <QString>

namespace conf {
namespace {

// The names' source texts, by id; translated when the table is filled.
const char* const kEmojiNames[EmojiManager::kEmojiCount] = {
    QT_TRANSLATE_NOOP("QObject", "emoji_Like"),
    QT_TRANSLATE_NOOP("QObject", "emoji_OK"),
    QT_TRANSLATE_NOOP("QObject", "emoji_Applause"),
    QT_TRANSLATE_NOOP("QObject", "emoji_Raise hands"),
    QT_TRANSLATE_NOOP("QObject", "emoji_Flowers"),
};

QString EmojiImageFormat(const std::string& theme) {
  if (theme == "dark")
    return QStringLiteral(":/dark/res/dark/emoji/%1.png");
  if (theme == "classic")
    return QStringLiteral(":/classic/res/classic/emoji/%1.png");
  return QStringLiteral(":/light/res/light/emoji/%1.png");
}

}  // namespace

EmojiManager::EmojiManager() = default;

EmojiManager::~EmojiManager() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void EmojiManager::LoadEmoji(const std::string& theme) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // One pattern serves the whole loop: with "dark" and i = 3, arg() replaces %1 and gives
  // ":/dark/res/dark/emoji/3.png".
  const QString format = EmojiImageFormat(theme);
  for (int i = 0; i < kEmojiCount; ++i) {
    AddEmoji(std::to_string(i), format.arg(i).toStdString(),
             QCoreApplication::translate("QObject", kEmojiNames[i])
                 .toUtf8()
                 .toStdString());
  }
}

const EmojiInfo* EmojiManager::Find(const std::string& id) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = emoji_.find(id);
  return it == emoji_.end() ? nullptr : it->second.get();
}

void EmojiManager::AddEmoji(const std::string& id,
                            const std::string& image_path,
                            const std::string& name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Leaving the first entry alone keeps pointers from Find valid. It also means that a second
  // LoadEmoji with another theme changes no image.
  if (emoji_.count(id))
    return;
  emoji_[id] = std::make_unique<EmojiInfo>(EmojiInfo{id, image_path, name});
}

}  // namespace conf
