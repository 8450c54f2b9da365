// What the answer and push callbacks and the business observers reported,
// as one line per event ("25 0 host 0 2 1": the callback's entry or the
// observer operation's name, then its arguments), so that tests compare
// whole sequences.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_ANSWER_RECORDER_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_ANSWER_RECORDER_H_

#include <sstream>
#include <string>
#include <vector>

#include "meeting/conference/common/business/business_answer_callbacks.h"
#include "meeting/conference/common/business/business_observer.h"

namespace conf {

inline void AppendEventPart(std::ostringstream* out, const std::string& s) {
  *out << ' ' << (s.empty() ? "''" : s);
}
inline void AppendEventPart(std::ostringstream* out, const char* s) {
  AppendEventPart(out, std::string(s));
}
inline void AppendEventPart(std::ostringstream* out, bool b) {
  *out << ' ' << (b ? 1 : 0);
}
template <typename T>
void AppendEventPart(std::ostringstream* out, const T& value) {
  *out << ' ' << value;
}

// The pieces joined by single spaces; an empty text shows as ''.
template <typename First, typename... Rest>
std::string Event(const First& first, const Rest&... rest) {
  std::ostringstream out;
  out << first;
  (AppendEventPart(&out, rest), ...);
  return out.str();
}

// Sets every callback to append its event to `calls`.
void RecordAnswerCallbacks(BusinessAnswerCallbacks* callbacks,
                           std::vector<std::string>* calls);

class RecordingAnswerObserver : public BusinessObserver {
 public:
  void OnRightsChanged(bool speech_allowed) override;
  void OnClusterGroupChanged(const QAccessServerRunState& state) override;
  void OnConfAttributeChanged(const QConfAttribute& old_attribute,
                              const QConfAttribute& attribute,
                              const QConfRunState& old_run_state,
                              const QConfRunState& run_state) override;
  void OnVoiceSpeakerActive(const std::string& account,
                            const QConfVoiceSpeaker& speaker) override;
  void OnVoiceSpeakerInactive(const std::string& account,
                              const QConfVoiceSpeaker& speaker) override;
  void OnVideoShowerAdded(const QConfVideoShower& shower) override;
  void OnVideoShowerFailed(const std::string& account,
                           uint32_t device) override;
  void OnVideoShareChanged(const std::string& account, bool shared) override;
  void OnRemotePreviewPermissionChanged(const std::string& account,
                                        uint32_t device_id,
                                        bool prohibited) override;
  void OnVideoDeviceStateChanged(const std::string& account,
                                 uint32_t device_id,
                                 int32_t rotation,
                                 bool flag_a,
                                 bool flag_b) override;
  void OnVideoDevicePreviewChanged(const std::string& account,
                                   uint32_t device_id,
                                   bool previewing) override;
  void OnVideoDeviceShowNameChanged(const std::string& account,
                                    uint32_t device_id,
                                    const std::string& text) override;
  void OnMainVideoChanged(const std::string& account,
                          uint32_t device_id) override;
  void OnVideoDeviceListChanged(const std::string& account) override;
  void OnVideoShowerList(const std::string& text,
                         const std::vector<QConfVideoShower>& showers) override;
  void OnVideoShowerRequest(const std::string& text_a,
                            const std::string& text_b,
                            uint32_t value,
                            bool flag) override;
  void OnNicknameChanged(const std::string& account,
                         const std::string& name) override;
  void OnScreenShareStarted(const QConfScreenSharer& sharer) override;
  void OnScreenShareStopped(const std::string& account) override;
  void OnAttendeeValueChanged(const std::string& account,
                              uint32_t device_id) override;
  void OnSpeakStateChanged(const std::string& account, int32_t state) override;
  void OnBeingControlled(const std::string& controller, bool on) override;
  void OnControlling(const std::string& sharer, bool on) override;
  void OnDataServerOnline(const ConfDataServerRunState& server) override;
  void OnDataServerOffline(const ConfDataServerRunState& server) override;
  void OnDateServerAttendeeChanged(uint32_t server_id,
                                   int32_t server_kind,
                                   int32_t attendee_count) override;
  void OnSyncRightChanged(bool holds) override;

  std::vector<std::string> events;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_ANSWER_RECORDER_H_
