#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_search_tree.h"

#include <optional>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

ConfParticipantsSearchTree::ConfParticipantsSearchTree(QWidget* parent)
    : ConfParticipantsBaseTree(parent) {
  // After the base's own connection, so the own row is renamed first.
  if (ConfControlCenter* control =
          ConfDataCenter::GetInstance(true)->control_center()) {
    connect(control, &ConfControlCenter::sig_UpdateNickname, this,
            [this](std::string old_name, std::string new_name) {
              OnNameChanged(SelfAccount(), old_name, new_name);
            });
  }
}

ConfParticipantsSearchTree::~ConfParticipantsSearchTree() = default;

bool ConfParticipantsSearchTree::Matches(const std::string& name) const {
  return name.find(search_text_) != std::string::npos;
}

void ConfParticipantsSearchTree::Reload(
    const std::vector<std::string>& accounts) {
  Clear();
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  for (const std::string& account : accounts) {
    if (const std::optional<QConfAttendee> attendee =
            center->FindAttendee(account))
      UpdateAttendee(*attendee);
  }
}

void ConfParticipantsSearchTree::OnNameChanged(const std::string& account,
                                               const std::string& old_name,
                                               const std::string& new_name) {
  if (search_text_.empty())
    return;
  if (!Matches(new_name)) {
    RemoveItem(account);
    return;
  }
  if (Matches(old_name))
    return;
  if (const std::optional<QConfAttendee> attendee =
          ConfDataCenter::GetInstance(true)->FindAttendee(account))
    UpdateAttendee(*attendee);
}

void ConfParticipantsSearchTree::OnNicknameChanged(
    const std::string& account,
    const std::string& old_nickname,
    const std::string& new_nickname) {
  SetName(account, new_nickname);
  OnNameChanged(account, old_nickname, new_nickname);
}

}  // namespace conf
