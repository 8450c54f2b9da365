// The participants window's search result: a participant tree of the
// attendees whose nickname contains the search text (bytes of UTF-8,
// case-sensitive), kept current as nicknames change. The window writes the
// search text and reloads the tree; every other event is the base tree's.
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_SEARCH_TREE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_SEARCH_TREE_H_

#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_base_tree.h"

namespace conf {

class ConfParticipantsSearchTree : public ConfParticipantsBaseTree {
 public:
  explicit ConfParticipantsSearchTree(QWidget* parent);
  ~ConfParticipantsSearchTree() override;

  const std::string& search_text() const { return search_text_; }
  void set_search_text(const std::string& text) { search_text_ = text; }
  // Empties the tree, then adds each account that still has a record.
  void Reload(const std::vector<std::string>& accounts);
  // Keeps the result current across a rename.
  void OnNameChanged(const std::string& account,
                     const std::string& old_name,
                     const std::string& new_name);

  void OnNicknameChanged(const std::string& account,
                         const std::string& old_nickname,
                         const std::string& new_nickname) override;

 private:
  bool Matches(const std::string& name) const;

  std::string search_text_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_SEARCH_TREE_H_
