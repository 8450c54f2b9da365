// The waiting room page of the participants window: "Reject all" and
// "Allow all" above the waiting list, and below it a receiver list ("All"
// and one entry per waiting attendee), a text box and "Send", which sends
// the box's plain text to the chosen waiting attendee or to all of them.
// The window feeds it from the room's waiting-room notices. The widgets
// are found again by their object names; an operation whose widget is
// missing does nothing. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_WAITING_ROOM_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_WAITING_ROOM_PAGE_H_

#include <string>
#include <vector>

#include <QWidget>

#include "meeting/conference/common/conf_records.h"

class QButtonGroup;
class QComboBox;
class QTextEdit;

namespace conf {

class ConfWaitingList;

class ConfWaitingRoomPage : public QWidget {
 public:
  enum ButtonId {
    kRejectAllButton = 0,
    kAllowAllButton = 1,
    kSendButton = 2,
  };
  static constexpr int kToastMs = 3000;

  explicit ConfWaitingRoomPage(QWidget* parent);
  ~ConfWaitingRoomPage() override;

  void OnButtonClicked(int id);
  // An attendee starts (`add`) or stops waiting.
  void UpdateWaitingAttendee(const std::string& account,
                             const std::string& name,
                             bool add);
  // The receiver list holds "All" and the list's attendees in its order.
  void UpdateReceiverCombo(const std::vector<QConfWaitEntryAttendee>& list);
  void AddReceiver(const std::string& account, const std::string& name);
  void RemoveReceiver(const std::string& account);
  void Reload(const std::vector<QConfWaitEntryAttendee>& list);

  ConfWaitingList* waiting_list() const { return list_; }
  int row_count() const;

 private:
  void InitUI();
  QComboBox* Combo() const;
  QTextEdit* TextEdit() const;
  void SendMessage();

  QButtonGroup* group_ = nullptr;
  ConfWaitingList* list_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_WAITING_ROOM_PAGE_H_
