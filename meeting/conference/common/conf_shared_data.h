// The state of the conference room the client is in: its own attendee
// record, the other attendees by account, the room's attributes, run state
// and synchronised layout, the access server's run state and the start-up
// options.
//
// The business logic on the hub's thread is the only writer. Any thread may
// read: every getter hands out a copy of the record's copy-on-write holder
// (one atomic increment), taken under the store's lock, so a reader's record
// never dangles nor changes while the writer replaces or edits the stored
// one. Writers change a record by taking a copy, changing the copy (which
// detaches it) and storing it back.
#ifndef MEETING_CONFERENCE_COMMON_CONF_SHARED_DATA_H_
#define MEETING_CONFERENCE_COMMON_CONF_SHARED_DATA_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "meeting/conference/common/access_server_run_state_wrapper.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/run_state_wrapper.h"
#include "meeting/conference/common/shared_data_types.h"

namespace vv {
class ExternalAudioDeviceInterface;
}  // namespace vv

namespace conf {

class ConfSharedDataInterface {
 public:
  virtual bool IsEntered() const = 0;
  virtual QConfAttendee GetOwnAttendee() const = 0;
  virtual std::optional<QConfAttendee> FindAttendee(
      const std::string& account) const = 0;
  virtual QConfAttribute GetAttribute() const = 0;
  virtual QConfRunState GetRunState() const = 0;
  virtual QConfSyncState GetSyncState() const = 0;
  virtual QAccessServerRunState GetAccessServerRunState() const = 0;
  virtual QConfStartupOptions GetStartupOptions() const = 0;
  virtual int32_t GetAttendeeCount() const = 0;
  virtual scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner() = 0;
  virtual const SharedDataOptions* GetOptions() const = 0;
  virtual bool IsInConference() const = 0;

  // Notifications of the business logic; a store without modules ignores
  // them.
  virtual void OnLocalVideoDevicesChanged() {}
  virtual void OnLocalPreviewStateChanged(uint32_t /*device*/,
                                          bool /*previewing*/) {}
  virtual void OnRemotePreviewStateChanged(const std::string& /*account*/,
                                           uint32_t /*device*/,
                                           bool /*previewing*/) {}
  virtual void OnLocalVoiceSourceChanged(bool /*added*/) {}
  virtual void OnLocalSpeakStateChanged() {}
  virtual void OnRemoteSpeakStateChanged(const std::string& /*account*/) {}
  virtual void StartLocalVoice(const QConfVoiceSpeaker& /*source*/) {}
  virtual void StopLocalVoice(const QConfVoiceSpeaker& /*source*/) {}
  // An audio source of another module (a camera's or a stream's sound;
  // not owned, removed before it dies) joins or leaves the room's voice.
  virtual void AddVoiceSource(vv::ExternalAudioDeviceInterface* /*source*/) {}
  virtual void RemoveVoiceSource(vv::ExternalAudioDeviceInterface* /*source*/) {
  }

 protected:
  virtual ~ConfSharedDataInterface() = default;
};

class BasicConfSharedData : public ConfSharedDataInterface {
 public:
  BasicConfSharedData();
  BasicConfSharedData(const BasicConfSharedData&) = delete;
  BasicConfSharedData& operator=(const BasicConfSharedData&) = delete;

  virtual bool FillRemoteMonitor(QConfRemoteMonitor* report);
  virtual bool FillFlowStatistics(QConfFlowStatistics* statistics);
  ~BasicConfSharedData() override;
  virtual void OnOwnAttendeeInitialized() {}
  virtual void OnReset() {}
  // Resolves a host name to its IP addresses as text.
  virtual std::vector<std::string> ResolveHost(const std::string& host) = 0;

  // ConfSharedDataInterface:
  bool IsEntered() const override;
  QConfAttendee GetOwnAttendee() const override;
  std::optional<QConfAttendee> FindAttendee(
      const std::string& account) const override;
  QConfAttribute GetAttribute() const override;
  QConfRunState GetRunState() const override;
  QConfSyncState GetSyncState() const override;
  QAccessServerRunState GetAccessServerRunState() const override;
  QConfStartupOptions GetStartupOptions() const override;
  int32_t GetAttendeeCount() const override;
  const SharedDataOptions* GetOptions() const override;
  // Every other attendee, in no particular order.
  std::vector<QConfAttendee> ListAttendees() const;

  // Writers (the business logic's thread).
  void SetOptions(const SharedDataOptions& options);
  void SetEntered(bool entered);
  void ApplyEntryParams(const EntryConferenceParams& params);
  bool AddAttendee(const QConfAttendee& attendee);
  bool UpdateAttendee(const QConfAttendee& attendee);
  bool RemoveAttendee(const std::string& account);
  void SetOwnAttendee(const QConfAttendee& attendee);
  void SetAttribute(const QConfAttribute& attribute);
  void SetRunState(const QConfRunState& run_state);
  void SetSyncState(const QConfSyncState& sync_state);
  void SetAccessServerRunState(const QAccessServerRunState& state);
  void SetStartupOptions(const QConfStartupOptions& options);
  void Reset();

  bool HasDataOperationPermission() const;
  std::vector<DataServerAddress> GetDataServerAddresses();
  // |address| names the kind, host and port; null when no server or no
  // resolved address matches.
  std::unique_ptr<DataServerAddress> FindDataServerAddress(
      const DataServerAddress& address,
      uint32_t id);

 private:
  using AttendeeMap = std::unordered_map<std::string, QConfAttendee>;

  void ResetRecordsLocked();

  SharedDataOptions options_;
  mutable base::Lock lock_;
  bool entered_ = false;
  QConfAttendee own_attendee_;
  QConfRunState run_state_;
  QConfAttribute attribute_;
  QConfSyncState sync_state_;
  QAccessServerRunState access_server_state_;
  QConfStartupOptions startup_options_;
  AttendeeMap attendees_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_CONF_SHARED_DATA_H_
