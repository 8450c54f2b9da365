// The data center's part of the text chat: the emoji table and the chat's
// side window, which the chat library registers.
#include "meeting/conference/ui/brivantel_wrapper/brivantel_log.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/emoji_manager.h"

namespace conf {

void ConfDataCenter::InitEmojiData() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!emoji_manager_)
    emoji_manager_ = std::make_unique<EmojiManager>();
  if (!emoji_manager_) {
    BRIVANTEL_LOG(LOG_ERROR) << "init emoji data failure!";
    return;
  }
  emoji_manager_->LoadEmoji(parameters_->theme);
}

bool ConfDataCenter::CreateTextMessageWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const ConfSideWindowMaker make =
      ConfWindowRegistry::Get<ConfWindow::kTextMessageWindow>();
  return make && make();
}

}  // namespace conf
