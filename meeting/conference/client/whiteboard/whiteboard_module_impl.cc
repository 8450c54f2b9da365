/*
 * Ties the whiteboard meeting to its data-server channel. Channel events start and stop the
 * meeting; received bodies go into it through OnReceiveMessage, and its own commands come back out
 * through SendWBData. The connected_ flag gates sending, the handler timer and the send-ready
 * signal, so it is set before the meeting starts and cleared before it stops. Byte counts gathered
 * on both paths become the rates of the monitor report. The methods that check the sequence must
 * all run on the same one.
 */
#include "meeting/conference/client/whiteboard/whiteboard_module_impl.h"

#include <utility>

#include "base/logging.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/logging_time.h"
#include "meeting/conference/client/whiteboard/whiteboard_messages.h"
#include "meeting/conference/common/data_module/data_module_aio_handlers.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "meeting/whiteboard/common/wb_command.h"

namespace conf {

namespace {

constexpr char kLogTag[] = "wb_meeting";

// Whether the serialised command names `account` as its sender and origin.
bool IsCommandOf(const scoped_refptr<base::WrappedMemory>& block,
                 const std::string& account) {
  // Held in a local because the stream reads straight from this memory.
  base::ReleasableMemory bytes = block->data();
  base::ByteStream stream(bytes.data(), static_cast<size_t>(block->size()));
  try {
    // Only the command's header is read, so the check costs the same for a small edit and a large
    // page chunk.
    wb::WBCommand header(wb::kInvalidCommandType);
    header.Read(stream);
    return header.sender == account && header.origin == account;
  } catch (base::ByteStream::Exception* e) {
    // The stream throws its exception by pointer, so the catcher has to free it. A block too short
    // for a header counts as nobody's command.
    delete e;
    return false;
  }
}

}  // namespace

WhiteboardModuleImpl::WhiteboardModuleImpl(BasicConfSharedData* shared_data,
                                           int32_t conference_mode)
    : DataModule(shared_data),
      basic_data_(shared_data),
      meeting_(std::make_unique<wb::WBMeetingImpl>(conference_mode)) {}

WhiteboardModuleImpl::~WhiteboardModuleImpl() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The meeting holds this module as its sink after Initialize, so it goes first, while the other
  // members still exist.
  meeting_.reset();
}

std::unique_ptr<WhiteboardPlayback>
WhiteboardModuleImpl::CreatePlaybackTrackManager() {
  // The playback gets a bare pointer; the meeting stays owned by this module.
  return std::make_unique<WhiteboardPlayback>(meeting_.get());
}

std::string WhiteboardModuleImpl::OwnAccount() const {
  return shared_data() ? shared_data()->GetOwnAttendee().Get().base().account()
                       : std::string();
}

// ---- business events ----

void WhiteboardModuleImpl::OnBusinessTimer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The finished second is kept apart from the running one, so a report never shows a half-filled
  // count. The copies must come before the zeroing.
  sent_last_second_ = sent_this_second_;
  received_last_second_ = received_this_second_;
  sent_this_second_ = 0;
  received_this_second_ = 0;
}

void WhiteboardModuleImpl::OnRightsChanged(bool allowed) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  meeting_->SetAuthority(allowed);
}

void WhiteboardModuleImpl::SetSyncMode(int32_t mode) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only the low byte counts: 0x101 gives mode 1, and -1 gives 255.
  const int32_t low = mode & 0xFF;
  LOGGING_TIME(logging::LOG_INFO, loggingtime::ROTATION_DAILY, kLogTag)
      << "SetSyncMode value =" << low;
  meeting_->SetSyncMode(low);
}

// ---- the facade ----

int32_t WhiteboardModuleImpl::Release() {
  // Frees nothing; the module's lifetime belongs to whoever holds it.
  return 0;
}

wb::IWBClientEngine* WhiteboardModuleImpl::GetEngine() {
  return meeting_->GetEngine();
}

// ---- DataModule ----

void WhiteboardModuleImpl::FillRemoteMonitor(QConfRemoteMonitor* monitor) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!monitor)
    return;
  // All whiteboard servers in the access server's list, joined by semicolons with none at the end.
  // It stays empty without shared data.
  std::string addresses;
  if (shared_data()) {
    for (const ConfDataServerRunState& entry :
         shared_data()->GetAccessServerRunState().Get().data_servers()) {
      if (entry.server_attribute().type() != kDataServerWhiteboard)
        continue;
      if (!addresses.empty())
        addresses += ";";
      addresses += entry.server_state().address();
    }
  }
  const SelectedDataServer& server = selected_server();
  ConfRemoteMonitor* report = monitor->Mutable();
  report->set_whiteboard_server_address(addresses);
  report->set_cur_whiteboard_server_address(server.address + ":" +
                                            std::to_string(server.port));
  report->mutable_whiteboard_channel()->set_connected(connected_);
  report->mutable_whiteboard_channel()->set_connect_type(udp_ ? "UDP" : "TCP");
  // Bytes of the last full second as kilobits: 1280 bytes * 8 / 1024 = 10.
  const double send_rate = static_cast<double>(sent_last_second_) * 8 / 1024;
  const double receive_rate =
      static_cast<double>(received_last_second_) * 8 / 1024;
  report->set_whiteboard_send_rate(send_rate);
  report->set_whiteboard_receive_rate(receive_rate);
  // Added to the totals already in the report, not set, so shares entered before this call are
  // kept.
  report->set_total_send_rate(report->total_send_rate() + send_rate);
  report->set_total_receive_rate(report->total_receive_rate() + receive_rate);
}

void WhiteboardModuleImpl::OnModuleStartwork() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The start option holds back only the connection; the meeting is still initialised below.
  // Without shared data nothing is held back.
  const bool hold =
      shared_data() &&
      shared_data()->GetStartupOptions().Get().disable_whiteboard();
  EnableConnectServer(!hold);
  LimitingSendRate(true, kSendRateLimit);
  meeting_->Initialize(this);
  // The starting right; later changes come through OnRightsChanged. Without the shared data it is
  // refused.
  meeting_->SetAuthority(basic_data_ &&
                         basic_data_->HasDataOperationPermission());
}

void WhiteboardModuleImpl::OnModuleStopping() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // While the channel is still up.
  if (!connected_)
    return;
  // The identity may be missing; the leave message then carries an empty attendee record instead
  // of being left out.
  std::unique_ptr<ConfAttendeeBase> own = OwnIdentityForCommands();
  const ConfAttendeeBase empty;
  SendCommand(0, kLeaveWhiteboard, [&](base::ByteStream& stream) {
    WriteLeaveWhiteboard(stream, own ? *own : empty);
  });
}

void WhiteboardModuleImpl::OnModuleStopwork() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Cleared first, so that a command the meeting hands over while shutting down is refused by
  // SendWBData.
  connected_ = false;
  meeting_->Shutdown();
}

void WhiteboardModuleImpl::OnHandlerTimer(const base::TimeDelta& /*interval*/,
                                          uint32_t /*tick_count*/) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (connected_)
    meeting_->OnTimer();
}

std::unique_ptr<DataModuleAioHandler> WhiteboardModuleImpl::CreateAioHandler() {
  return std::make_unique<DefaultWhiteboardDataModuleAioHandler>(this);
}

// ---- channel ----

void WhiteboardModuleImpl::OnChannelClosed(int32_t /*index*/) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Unlike the end of work, a lost channel only stops the meeting; the next completed login starts
  // it again.
  connected_ = false;
  meeting_->Stop();
}

void WhiteboardModuleImpl::OnChannelAuthCompleted(int32_t /*index*/,
                                                  bool reliable_udp) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  udp_ = reliable_udp;
  // Set before Start, since SendWBData turns away every command while this is false. The user id
  // also goes in first: it is the same account that SendWBData compares each command's sender and
  // origin with.
  connected_ = true;
  meeting_->SetUserId(OwnAccount());
  meeting_->Start(selected_server().reserved);
}

void WhiteboardModuleImpl::OnChannelSendCompleted(int32_t /*index*/,
                                                  int32_t queued) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The meeting is told to go on only once the queue is down to the backlog limit. In this
  // comparison a negative count becomes a very large one: -1 reads as 4294967295.
  if (static_cast<uint32_t>(queued) <= kMaxBacklog && connected_)
    meeting_->OnSendReady();
}

void WhiteboardModuleImpl::OnReceiveMessage(int32_t /*index*/,
                                            uint16_t id,
                                            const uint8_t* body,
                                            uint32_t length) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (id != kWhiteboardData)
    return;
  // Counted before decoding, so a body the meeting drops is still part of the receive rate.
  // Messages with another id are not counted here.
  received_this_second_ += length;
  AddReceivedBytes(length);
  // The command handler's guard drops a body that does not decode.
  meeting_->OnReceiveWBData(body, length);
}

// ---- record ----

void WhiteboardModuleImpl::OnConfRecordStart(
    const scoped_refptr<rec::IRecorder>& recorder,
    int32_t /*mode*/,
    const std::vector<std::string>& /*accounts*/,
    int32_t flags) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Recordings without shared content leave the whiteboard out, yet the stop call below is passed
  // on for them too.
  if (flags & RecordModule::kRecordSharedContent)
    meeting_->StartRecord(recorder);
}

void WhiteboardModuleImpl::OnConfRecordStop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  meeting_->StopRecord();
}

// ---- the meeting's sink ----

int WhiteboardModuleImpl::SendWBData(
    const scoped_refptr<base::WrappedMemory>& block) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The result is -1 when the channel is down or the send fails, and 0 when the command was sent
  // or deliberately dropped.
  if (!connected_)
    return -1;
  if (!block)
    return 0;
  const std::string account = OwnAccount();
  // The room takes commands of their sender only: nothing leaves in
  // another account's name.
  if (!IsCommandOf(block, account)) {
    LOG(WARNING) << "whiteboard command not of " << account << " dropped";
    // Reported like a sent command, so the meeting does not take the drop for a channel failure.
    return 0;
  }
  // The command's size alone, without the account and conference id written ahead of it.
  const uint32_t size = static_cast<uint32_t>(block->size());
  if (!SendData(0, kWhiteboardData,
                MakeWhiteboardDataPacket(account, ConferenceIdForCommands(),
                                         block))) {
    return -1;
  }
  // Reached only after a successful send, so refused and dropped commands do not raise the send
  // rate.
  AddSentBytes(size);
  sent_this_second_ += size;
  return 0;
}

}  // namespace conf
