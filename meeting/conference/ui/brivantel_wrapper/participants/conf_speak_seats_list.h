// The speaker queue of a managed room: one seat per attendee who is to
// speak, in queue order (the vertical header numbers them). Column 0 holds
// the display name (the account as Qt::UserRole, the automatic flag as
// Qt::UserRole + 1: a seat the list added because its attendee applied),
// column 1 the state icon (speaking, applying, or the selected look), column
// 2 the remove icon of the selected seat. A click on a state icon gives or
// takes the floor; the seat follows only when the room answers. When the
// first seat's speech ends the position-after-speech option moves it to
// the end, removes it, or moves the selection on. The host reorders seats
// by dragging them within the list; a drop from anywhere else is consumed
// and changes nothing.
//
// It hears of the room as a business observer and of the seats menu and
// the selection dialog through the control center's signals, and tells
// the number of seats with sig_SpeakSeatsAccountCount after every change.
// The options are read from the user settings when a rule needs them.
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_SPEAK_SEATS_LIST_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_SPEAK_SEATS_LIST_H_

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QIcon>
#include <QPoint>
#include <QTableWidget>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"

namespace conf {

class ConfSpeakSeatsList : public QTableWidget,
                           public ConfBusinessWrapper::Observer {
 public:
  enum Column {
    kNameColumn = 0,
    kStateColumn = 1,
    kRemoveColumn = 2,
  };
  static constexpr int kAccountRole = Qt::UserRole;
  static constexpr int kAutomaticRole = Qt::UserRole + 1;
  static constexpr int kIconColumnWidth = 20;
  static constexpr int kToastMs = 3000;
  static constexpr int kPromptMs = 5000;

  // What a seat's state cell shows.
  enum StateIcon {
    kNoIcon = 0,
    kSpeakingIcon,
    kApplyingIcon,
    kSelectedIcon,
  };
  // One seat as a test or the fuzzer sees it.
  struct Seat {
    std::string account;
    bool automatic = false;
    StateIcon state = kNoIcon;
    bool remove_icon = false;
    bool operator==(const Seat& other) const {
      return account == other.account && automatic == other.automatic &&
             state == other.state && remove_icon == other.remove_icon;
    }
  };

  explicit ConfSpeakSeatsList(QWidget* parent);
  ConfSpeakSeatsList(const ConfSpeakSeatsList&) = delete;
  ConfSpeakSeatsList& operator=(const ConfSpeakSeatsList&) = delete;
  ~ConfSpeakSeatsList() override;

  // The seats, top row first.
  std::vector<Seat> Seats() const;
  // The row of the selected seat, or -1.
  int selected_row() const;
  QTableWidgetItem* FindSeat(const std::string& account) const;

  // A drop at `pos` (viewport coordinates) of `mime` dragged from `source`
  // (null: from outside the program): only a row of this list, dragged
  // from here, moves; false when the data holds nothing of the item views'
  // format (the table's own handling then runs), true otherwise.
  bool DropSeat(const class QMimeData* mime,
                const QPoint& pos,
                const QObject* source);

  // Handlers of the control center's signals and the table's clicks.
  void OnCellClicked(int row, int column);
  void RefreshSeats();
  void SetSeatNickname(const std::string& account, const std::string& name);
  void OnGetSeats(std::list<std::pair<std::string, std::string>>& list);
  void OnSetSeats(std::list<std::pair<std::string, std::string>> list);
  void OnEmptySeats();
  void OnSortSeats(bool ascending);
  void OnAddApplySpeakerToSeat(bool add);

  // ConfBusinessWrapper::Observer.
  void OnRunStateChanged(const QConfRunState& previous,
                         const QConfRunState& current) override;
  void OnAttendeesAdded(const std::vector<QConfAttendee>& attendees) override;
  void OnAttendeesUpdated(
      const std::vector<QConfAttendee>& old_records,
      const std::vector<QConfAttendee>& new_records) override;
  void OnAttendeesRemoved(const std::vector<std::string>& accounts) override;
  void OnApplyKeynoteSpeakerResult(int32_t result,
                                   const std::string& account,
                                   uint32_t old_flags,
                                   uint32_t new_flags,
                                   bool apply) override;
  void OnKeynoteSpeakerChanged(const std::string& account,
                               uint32_t old_flags,
                               uint32_t new_flags,
                               bool on) override;
  void OnApplySpeakResult(int32_t result,
                          const std::string& account,
                          uint32_t old_flags,
                          uint32_t new_flags,
                          bool apply) override;
  void OnAuthorizeSpeakResult(int32_t result,
                              const std::string& account,
                              uint32_t old_flags,
                              uint32_t new_flags,
                              bool grant) override;
  void OnSpeakStateChanged(const std::string& account,
                           uint32_t old_flags,
                           uint32_t new_flags,
                           bool on) override;
  void OnSetTempAdministratorResult(int32_t result,
                                    const std::string& account,
                                    uint32_t old_flags,
                                    uint32_t new_flags,
                                    bool grant) override;
  void OnApplyTempAdministratorResult(int32_t result,
                                      const std::string& own_account) override;
  void OnTempAdministratorChanged(const std::string& account,
                                  uint32_t old_flags,
                                  uint32_t new_flags,
                                  bool granted) override;
  void OnNicknameChanged(const std::string& account,
                         const std::string& old_nickname,
                         const std::string& new_nickname) override;

 protected:
  // Drops on the viewport.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void InitUI();
  void AddSeat(const std::string& account, const QString& name, bool automatic);
  void RemoveSeat(int row);
  void RemoveSeatItem(QTableWidgetItem* item);
  void MoveSeatToLast(int row);
  void SelectSeat(int row);
  void DecorateSeat(int row, bool selected);
  void UpdateAttendeeSeat(const std::optional<QConfAttendee>& record,
                          bool speech_changed);
  void AddApplyingSpeakers();
  void ToggleSeatSpeak(int row);
  void LoadRecords(const std::vector<QConfAttendee>& records);
  // The attendee's record: the own one for the own account.
  std::optional<QConfAttendee> RecordOf(const std::string& account) const;
  void SetStateIcon(int row, StateIcon icon);
  void EmitCount();

  // The theme's images, loaded once: by StateIcon, and the remove icon.
  QIcon state_icons_[4];
  QIcon remove_icon_;
  std::map<std::string, QTableWidgetItem*> seats_;
  QTableWidgetItem* selected_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_SPEAK_SEATS_LIST_H_
