// EmojiManager: the table of the chat's emoji. An emoji travels in a chat
// record only as its id, a short decimal string ("0" to "4"); each client
// draws it with the image of its own start-up theme. The data center makes
// one table during its initialisation, fills it once (LoadEmoji) and
// deletes it when it is uninitialised.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_EMOJI_MANAGER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_EMOJI_MANAGER_H_

#include <QObject>

#include <map>
#include <memory>
#include <string>

#include "base/sequence_checker.h"

namespace conf {

struct EmojiInfo {
  std::string id;
  // A resource path of the theme's image (":/dark/res/dark/emoji/3.png").
  std::string image_path;
  // The translated name, UTF-8.
  std::string name;
};

class EmojiManager : public QObject {
  Q_OBJECT

 public:
  // How many emoji the table offers: the ids "0" to "4".
  static constexpr int kEmojiCount = 5;

  EmojiManager();
  EmojiManager(const EmojiManager&) = delete;
  EmojiManager& operator=(const EmojiManager&) = delete;
  ~EmojiManager() override;

  // Adds the five emoji of `theme` ("dark", "classic", anything else the
  // light images); ids already present are kept as they are.
  void LoadEmoji(const std::string& theme);
  // Exact match of the id: "03" is not "3". Null when the table lacks it.
  const EmojiInfo* Find(const std::string& id) const;
  // Adds the entry unless the id is present.
  void AddEmoji(const std::string& id,
                const std::string& image_path,
                const std::string& name);
  size_t size() const { return emoji_.size(); }

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  std::map<std::string, std::unique_ptr<EmojiInfo>> emoji_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_EMOJI_MANAGER_H_
