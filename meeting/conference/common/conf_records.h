// The copy-on-write holders of the conference records, one class per record
// type so that each can be told apart in signals and overloads, and the
// stream-record holders whose fresh state differs from the message default.
#ifndef MEETING_CONFERENCE_COMMON_CONF_RECORDS_H_
#define MEETING_CONFERENCE_COMMON_CONF_RECORDS_H_

#include <cstdint>

#include "meeting/conference/common/copy_on_write_pb_proxy.h"
#include "meeting/conference/common/pb/conf_attendee_base.pb.h"
#include "meeting/conference/common/pb/conf_attribute.pb.h"
#include "meeting/conference/common/pb/conf_data_server_run_state.pb.h"
#include "meeting/conference/common/pb/conf_flow_statistics.pb.h"
#include "meeting/conference/common/pb/conf_group.pb.h"
#include "meeting/conference/common/pb/conf_remote_monitor.pb.h"
#include "meeting/conference/common/pb/conf_screen_sharer.pb.h"
#include "meeting/conference/common/pb/conf_startup_options.pb.h"
#include "meeting/conference/common/pb/conf_subtitle.pb.h"
#include "meeting/conference/common/pb/conf_sync_state.pb.h"
#include "meeting/conference/common/pb/conf_text_message.pb.h"
#include "meeting/conference/common/pb/conf_video_shower.pb.h"
#include "meeting/conference/common/pb/conf_voice_speaker.pb.h"
#include "meeting/conference/common/pb/conf_vote.pb.h"
#include "meeting/conference/common/pb/conf_wait_entry_attendee.pb.h"
#include "meeting/conference/common/pb/file_download_state.pb.h"
#include "meeting/conference/common/pb/file_store.pb.h"
#include "meeting/conference/common/pb/signin_info.pb.h"
#include "meeting/conference/common/pb/stream_state.pb.h"
#include "meeting/conference/common/protobuf_stream.h"

namespace conf {

// All ones: "no stream" in the stream records' field 1.
inline constexpr uint32_t kNoStream = 0xFFFFFFFFu;

// Makes a real class, not an alias, so two holders never count as the same type. The using line
// takes over the constructors of the base; the default constructor is not inherited but generated.
// The macro ends without a semicolon, so each use below supplies its own.
#define CONF_DECLARE_RECORD_PROXY(Name, Message)           \
  class Name : public base::CopyOnWritePBProxy<Message> {  \
   public:                                                 \
    using CopyOnWritePBProxy<Message>::CopyOnWritePBProxy; \
  }

CONF_DECLARE_RECORD_PROXY(QConfAttendeeBase, ConfAttendeeBase);
CONF_DECLARE_RECORD_PROXY(QConfAttribute, ConfAttribute);
CONF_DECLARE_RECORD_PROXY(QConfSubtitle, ConfSubtitle);
CONF_DECLARE_RECORD_PROXY(QConfSyncState, ConfSyncState);
// ConfSyncState_Data is the C++ name protobuf gives to the message Data nested in ConfSyncState.
CONF_DECLARE_RECORD_PROXY(QConfSyncData, ConfSyncState_Data);
CONF_DECLARE_RECORD_PROXY(QConfRemoteMonitor, ConfRemoteMonitor);
CONF_DECLARE_RECORD_PROXY(QConfVote, ConfVote);
CONF_DECLARE_RECORD_PROXY(QSigninInfo, SigninInfo);
CONF_DECLARE_RECORD_PROXY(QConfGroup, ConfGroup);
// Also a nested message: AttendeeInfo inside ConfGroup.
CONF_DECLARE_RECORD_PROXY(QConfGroupAttendeeInfo, ConfGroup_AttendeeInfo);
CONF_DECLARE_RECORD_PROXY(QFileStore, FileStore);
CONF_DECLARE_RECORD_PROXY(QFileDownloadState, FileDownloadState);
CONF_DECLARE_RECORD_PROXY(QConfTextMessage, ConfTextMessage);
CONF_DECLARE_RECORD_PROXY(QConfWaitEntryAttendee, ConfWaitEntryAttendee);
// The holder's name lacks the Conf that its message has, unlike the other holders in this list.
CONF_DECLARE_RECORD_PROXY(QDataServerRunState, ConfDataServerRunState);
CONF_DECLARE_RECORD_PROXY(QConfStartupOptions, ConfStartupOptions);
CONF_DECLARE_RECORD_PROXY(QStreamState, StreamState);
CONF_DECLARE_RECORD_PROXY(QConfFlowStatistics, ConfFlowStatistics);

#undef CONF_DECLARE_RECORD_PROXY

// A fresh holder names no stream (field 1 all ones) and no account.
class QConfVideoShower : public base::CopyOnWritePBProxy<ConfVideoShower> {
 public:
  // Runs for a default-constructed holder only. The constructors inherited below bypass this body,
  // so a holder made through them does not get kNoStream from here. Code that resets a record by
  // assigning a fresh holder gets "no stream", while a fresh plain message would have the
  // message's own default in that field.
  QConfVideoShower() { Mutable()->set_stream_id(kNoStream); }
  using CopyOnWritePBProxy<ConfVideoShower>::CopyOnWritePBProxy;
};

// Starts in the same state as QConfVideoShower but is a type of its own, so an overload for one
// does not take the other.
class QConfScreenSharer : public base::CopyOnWritePBProxy<ConfScreenSharer> {
 public:
  QConfScreenSharer() { Mutable()->set_stream_id(kNoStream); }
  using CopyOnWritePBProxy<ConfScreenSharer>::CopyOnWritePBProxy;
};

// The one value record: message and stream object in one; copies copy.
class QConfVoiceSpeaker : public base::ProtobufStream<ConfVoiceSpeaker> {
 public:
  // As with the two holders above, the marker is set by default construction only.
  QConfVoiceSpeaker() { Mutable()->set_stream_id(kNoStream); }
  // Takes the message as it is: its stream id is kept and not replaced by kNoStream, even if it
  // was never set. Being explicit, it does not let a bare message turn into a holder unnoticed in
  // a call.
  explicit QConfVoiceSpeaker(const ConfVoiceSpeaker& message)
      : ProtobufStream(message) {}
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_CONF_RECORDS_H_
