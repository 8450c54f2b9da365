// The base of the participant trees: one row per attendee, ordered in four
// blocks (keynote speakers; administrators; speaking participants; the
// other participants), each row's state kept in step with the business
// and video modules' events and the control center's signals, and the
// actions behind a row's icons: a manager takes speech away, grants speech
// or the keynote role, and anyone opens or closes an attendee's main video
// in the primary frame.
//
// The account map holds every row the tree knows, also one that is out of
// the model for lack of an attendee record (it comes back at its next
// placement); the model holds the rows shown. Each row owns its row state.
//
// Joins the business and video wrappers' observers for its lifetime. UI
// thread only: the wrappers and the control center call it synchronously.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_BASE_TREE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_BASE_TREE_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "core/vv/video/device_identity.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_video_wrapper.h"
#include "widgets/custom_tree_view.h"

class QContextMenuEvent;
class QFocusEvent;
class QStandardItem;
class QStandardItemModel;

namespace conf {

class ConfParticipantsTreeDelegate;
class ConfParticipantsTreeItem;

class ConfParticipantsBaseTree : public CustomTreeView,
                                 public ConfBusinessWrapper::Observer,
                                 public ConfVideoWrapper::Observer {
 public:
  explicit ConfParticipantsBaseTree(QWidget* parent);
  ConfParticipantsBaseTree(const ConfParticipantsBaseTree&) = delete;
  ConfParticipantsBaseTree& operator=(const ConfParticipantsBaseTree&) = delete;
  ~ConfParticipantsBaseTree() override;

  // Row operations; accounts are UTF-8 byte strings.
  QStandardItem* FindItem(const std::string& account) const;
  // Refreshes (or makes) the account's row from the record and places it.
  void UpdateAttendee(const QConfAttendee& attendee);
  void RemoveItem(const std::string& account);
  void Clear();
  void UpdateRole(const std::string& account);
  void UpdateSpeakState(const std::string& account,
                        uint32_t old_flags,
                        uint32_t new_flags);
  void UpdateKeynoteState(const std::string& account,
                          uint32_t old_flags,
                          uint32_t new_flags);
  void UpdateVideoIcon(const std::string& account);
  void SetName(const std::string& account, const std::string& name);
  // Accounts whose nickname contains `text` as bytes (case-sensitive), in
  // account order; empty nicknames never match.
  std::vector<std::string> FindAccountsByName(const std::string& text) const;

  // What the tree shows: the accounts of the model's rows, top to bottom,
  // and an account's row state (null when it has no row).
  std::vector<std::string> ShownAccounts() const;
  ConfParticipantsTreeItem* ItemState(const std::string& account) const;
  size_t row_count() const;
  const std::map<std::string, QStandardItem*>& account_map() const {
    return account_map_;
  }
  ConfParticipantsTreeDelegate* delegate() const { return delegate_; }
  QStandardItemModel* model() const { return model_; }

  // ConfBusinessWrapper::Observer.
  void OnSelfAttendeeEnter(const QConfAttendee& own) override;
  void OnApplyKeynoteSpeakerResult(int32_t result,
                                   const std::string& account,
                                   uint32_t old_flags,
                                   uint32_t new_flags,
                                   bool apply) override;
  void OnAuthorizeKeynoteSpeakerResult(int32_t result,
                                       const std::string& account,
                                       uint32_t old_flags,
                                       uint32_t new_flags,
                                       bool grant) override;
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
  void OnMainVideoDeviceChanged(const std::string& account,
                                uint32_t old_device,
                                uint32_t new_device) override;
  void OnShareVideoChanged(const std::string& account, bool shared) override;
  void OnVideoDevicesChanged(const std::string& account,
                             const std::vector<QVideoDeviceState>& old_devices,
                             const std::vector<QVideoDeviceState>& new_devices,
                             uint32_t old_main,
                             uint32_t new_main) override;
  void OnNicknameChanged(const std::string& account,
                         const std::string& old_nickname,
                         const std::string& new_nickname) override;
  void OnRequestScreenShareResult(int32_t result) override;
  void OnScreenShareStarted(const std::string& account) override;
  void OnStopScreenShareResult(int32_t result) override;
  void OnScreenShareStopped(const std::string& account) override;

  // ConfVideoWrapper::Observer.
  void OnVideoDeviceChanged(vv::DeviceIdentity device,
                            bool added,
                            int count,
                            vv::DeviceIdentity previous_main,
                            vv::DeviceIdentity main) override;

  // Control-center signal handlers. The question for the room's accounts
  // is the roster's (session/roster_model.h), not the tree's.
  void OnSelfNicknameUpdated(std::string old_name, std::string new_name);
  void OnVoiceSignalLevel(std::string account, uint32_t level);
  void OnVideoDeviceOpened(std::string account,
                           vv::DeviceIdentity device,
                           int frame_index);
  void OnVideoDeviceClosed(std::string account,
                           vv::DeviceIdentity device,
                           int frame_index);

  // View handlers.
  void OnRowClicked(const QModelIndex& index);
  void OnItemAreaClicked(const QModelIndex& index, int area);
  void OnItemAreaHovered(const QModelIndex& index, int area);

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  // A right click on a row opens the row's settings menu there, as its
  // more icon does.
  void contextMenuEvent(QContextMenuEvent* event) override;

  QStandardItem* CreateItem(const QConfAttendee& attendee);
  // Takes the row out and puts it at the end of its block; a row without
  // an attendee record stays out.
  void PlaceRow(QStandardItem* item);
  void RepaintRow(QStandardItem* item);
  // The own account, empty while it is not known.
  static std::string SelfAccount();

  SEQUENCE_CHECKER(sequence_checker_);

 private:
  void InitTree();
  void SetShareIcon(const std::string& account, bool on);

  std::map<std::string, QStandardItem*> account_map_;
  QStandardItemModel* model_ = nullptr;
  ConfParticipantsTreeDelegate* delegate_ = nullptr;
  QStandardItem* current_item_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_BASE_TREE_H_
