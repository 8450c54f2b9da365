// The switch between rooms when the client joins a discussion group or
// returns to the main venue: a loading animation with "Entering the group
// discussion..." or "Returning to the main venue...", the entry of the
// target room, and its outcome. A group that cannot be entered sends the
// client back to the main venue with the same dialog; a refused entry of
// the main venue (or an entry refused at once) ends the conference. The
// user cannot close it. Deleted on close; a business observer for its
// lifetime. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_JOIN_GROUP_PROGRESS_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_JOIN_GROUP_PROGRESS_DIALOG_H_

#include <cstdint>
#include <vector>

#include <QObject>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"

class QLabel;
class QMovie;

namespace conf {

class ConfJoinGroupProgressDialog : public CustomDialog,
                                    public ConfBusinessWrapper::Observer {
  Q_OBJECT

 public:
  static constexpr int kToastMs = 5000;
  static constexpr int kAnimationSize = 50;

  explicit ConfJoinGroupProgressDialog(QWidget* parent);
  ConfJoinGroupProgressDialog(const ConfJoinGroupProgressDialog&) = delete;
  ConfJoinGroupProgressDialog& operator=(const ConfJoinGroupProgressDialog&) =
      delete;
  ~ConfJoinGroupProgressDialog() override;

  // Enters the room `room_id` (a group id, or the main venue's id).
  void Start(uint32_t room_id);
  uint32_t target_room_id() const { return target_; }
  QLabel* text_label() const { return text_label_; }
  QLabel* wait_label() const { return wait_label_; }

  // Made over the primary frame `parent`, centred on its window, shown and
  // started; the makers' entry.
  static bool ShowOver(QWidget* parent, uint32_t room_id);

  // ConfBusinessWrapper::Observer.
  void OnEnterConference(int32_t result) override;
  void OnSelfAttendeeEnter(const QConfAttendee& own) override;
  void OnAttendeesAdded(const std::vector<QConfAttendee>& attendees) override;
  void OnAttendeesUpdated(
      const std::vector<QConfAttendee>& old_records,
      const std::vector<QConfAttendee>& new_records) override;

 signals:
  void sig_EnterResult(int result);

 public slots:
  void slot_EnterResult(int result);

 protected:
  void SetupContent(QWidget* workspace) override;
  bool AllowEscapeClose() override;

 private:
  bool TargetIsVenue() const;

  QLabel* wait_label_ = nullptr;
  QMovie* movie_ = nullptr;
  QLabel* text_label_ = nullptr;
  uint32_t target_ = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_JOIN_GROUP_PROGRESS_DIALOG_H_
