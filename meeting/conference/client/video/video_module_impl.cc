/*
 * Sorts the room's events, the recording calls and the messages of the video channels to the
 * managers that do the work. Most events compare the account with the own one: own videos go to
 * local_, others to remote_ and record_, while the single-point and mixed recordings hear of both
 * kinds. In the other direction the managers send through this class, which refuses a channel that
 * is not authenticated. The state per channel is atomic and is updated before the managers are
 * told of a change, so what they read back during the notice is already current.
 */
#include "meeting/conference/client/video/video_module_impl.h"

#include <utility>

#include "base/logging.h"
#include "meeting/conference/common/conf_shared_data.h"
#include "meeting/conference/common/data_module/data_module_aio_handlers.h"

namespace conf {

// The two video managers come first because the recording helpers keep raw pointers to them.
// OwnAccount may still be empty at this point, so OnModuleStartwork hands the account out again.
VideoModuleImpl::VideoModuleImpl(ConfSharedDataInterface* shared_data,
                                 vv::VideoEngineInterface* engine,
                                 const base::TickClock* clock)
    : DataModuleVideo(shared_data), clock_(clock) {
  local_ = std::make_unique<LocalVideoManager>(this, engine);
  remote_ = std::make_unique<RemoteVideoManager>(this, engine);
  record_ = std::make_unique<VideoModuleRecordManager>(
      local_.get(), remote_.get(), shared_data, OwnAccount());
  record_devices_ = std::make_unique<VideoRecordStreamDevices>(
      local_.get(), remote_.get(), OwnAccount());
  single_point_record_ =
      std::make_unique<VideoSinglePointRecordManager>(shared_data);
  mixing_record_ = std::make_unique<VideoMixingRecordManager>(
      local_.get(), remote_.get(), shared_data, OwnAccount());
  single_point_record_->AddObserver(record_devices_.get());
}

// Tears down in the reverse direction of the constructor: windows are cut off, the videos stop,
// then the helpers go before the managers they point to.
VideoModuleImpl::~VideoModuleImpl() {
  // Sources still held by windows show nothing more and free nothing here.
  for (VideoRenderSource* source : render_sources_)
    source->ForgetModule();
  render_sources_.clear();
  OnModuleStopwork();
  // Unregistered while both objects still exist, so no pointer to a destroyed observer is left
  // behind.
  single_point_record_->RemoveObserver(record_devices_.get());
  single_point_record_.reset();
  // Its destructor calls Stop, which detaches feeds from local_ and remote_, so both must still be
  // alive here.
  mixing_record_.reset();
  record_devices_.reset();
  record_.reset();
  remote_.reset();
  local_.reset();
}

void VideoModuleImpl::OnTimer() {
  local_->OnTick();
  remote_->OnTick();
  // Options and time are read once, so the local and the remote texts of one tick describe the
  // same moment.
  const VideoTextOptions options = text_options();
  const base::Time now = base::Time::Now();
  local_->BuildStatisticsText(options, now);
  remote_->OnStatisticsTick(options, now);
  // The texts just built, over the previews.
  RefreshPreviewTexts();
  TickViewers();
}

// Own and remote videos alike enter the recording lists; only remote ones go on to record_, after
// remote_ has started them.
void VideoModuleImpl::OnVideoShowerAdded(const ConfVideoShower& shower) {
  AddRecordStream(shower.account(), shower.device());
  if (shower.account() == OwnAccount()) {
    local_->OnVideoShowerAdded(shower);
    return;
  }
  remote_->StartRemoteShowVideo(shower);
  record_->OnVideoShowerAdded(shower);
}

// record_devices_ runs first, as its result is the third argument of the single-point call. A
// video announced twice, by the list and by a single notice, stays one entry in the mix because
// that Add ignores a known pair.
void VideoModuleImpl::AddRecordStream(const std::string& account,
                                      uint32_t device_id) {
  single_point_record_->Add(account, device_id,
                            record_devices_->Add(account, device_id));
  mixing_record_->Add(account, device_id);
}

// The device goes last, after the single-point recording that was given it in AddRecordStream.
void VideoModuleImpl::RemoveRecordStream(const std::string& account,
                                         uint32_t device_id) {
  mixing_record_->Remove(account, device_id);
  single_point_record_->Remove(account, device_id);
  record_devices_->Remove(account, device_id);
}

// flags is a bit set: only the video bit decides here, but the whole word is passed on.
void VideoModuleImpl::OnConfRecordStart(
    const scoped_refptr<rec::IRecorder>& recorder,
    int32_t mode,
    const std::vector<std::string>& accounts,
    int32_t flags) {
  // A record without video leaves the manager as it is.
  if (flags & RecordModule::kRecordVideo)
    record_->Start(recorder, mode, accounts, static_cast<uint32_t>(flags));
}

void VideoModuleImpl::OnConfRecordStop() {
  // A record the video did not join leaves the remote selection alone.
  if (record_->running())
    record_->Stop();
}

// Calling this during a mixed recording replaces the recorder and the selection, as Start stops
// the old one first.
void VideoModuleImpl::OnMixRecordStart(
    vv::MediaRecordInterface* recorder,
    int32_t mode,
    const std::vector<std::string>& accounts) {
  mixing_record_->Start(recorder, mode, accounts);
}

void VideoModuleImpl::OnMixRecordStop() {
  mixing_record_->Stop();
}

// The result code is dropped: with a null context, or while a recording already runs, nothing
// starts and the caller is not told.
void VideoModuleImpl::OnSinglePointRecordStart(
    SinglePointRecordContext* context,
    int32_t mode,
    const std::vector<std::string>& accounts) {
  StartSinglePointRecording(context, mode, accounts);
}

void VideoModuleImpl::OnSinglePointRecordStop() {
  StopSinglePointRecording();
}

void VideoModuleImpl::OnConfRecordPause() {
  record_->Pause();
}

void VideoModuleImpl::OnConfRecordContinue() {
  record_->Continue();
}

int VideoModuleImpl::StartSinglePointRecording(
    SinglePointRecordContext* context,
    int32_t mode,
    const std::vector<std::string>& accounts) {
  if (!context) {
    LOG(INFO) << "video_record: no single-point record context";
    return kRecordNotAvailable;
  }
  // Unlike the mixed recording, a second start is refused with -2000 and the running one keeps its
  // context and selection.
  if (single_point_record_->running())
    return -2000;
  single_point_record_->Start(context, mode, accounts);
  return 0;
}

void VideoModuleImpl::StopSinglePointRecording() {
  single_point_record_->Stop();
}

void VideoModuleImpl::OnVideoShowerList(
    const std::vector<ConfVideoShower>& showers) {
  // Read once for the whole list, since each OwnAccount call fetches the identity anew.
  const std::string own = OwnAccount();
  for (const ConfVideoShower& shower : showers) {
    AddRecordStream(shower.account(), shower.device());
    if (shower.account() != own) {
      remote_->StartRemoteShowVideo(shower);
      record_->OnVideoShowerAdded(shower);
    }
  }
  // The local manager gets the full list, other attendees' videos included, and gets it even when
  // the list is empty.
  local_->OnVideoShowerList(showers);
}

void VideoModuleImpl::OnVideoShowerRemoved(const std::string& account,
                                           uint32_t device_id) {
  // The recordings let go first, so the mix detaches its feed before the video itself is stopped
  // below.
  RemoveRecordStream(account, device_id);
  if (account == OwnAccount()) {
    local_->OnVideoShowerRemoved(device_id);
    return;
  }
  record_->OnVideoShowerRemoved(account, device_id);
  remote_->StopRemoteShowVideo(account, device_id);
}

// Same as the remote branch of OnVideoShowerRemoved but without comparing accounts, so the caller
// must pass a remote one.
void VideoModuleImpl::OnRemoteVideoShowerRemoved(const std::string& account,
                                                 uint32_t device_id) {
  RemoveRecordStream(account, device_id);
  record_->OnVideoShowerRemoved(account, device_id);
  remote_->StopRemoteShowVideo(account, device_id);
}

// The new value reaches only the local manager. For a remote attendee just the account is passed,
// with -1 where OnVideoDevicePermissionChanged names a single device.
void VideoModuleImpl::OnVideoPermissionChanged(const std::string& account,
                                               bool allowed) {
  if (account == OwnAccount())
    local_->SetPermission(allowed);
  else
    remote_->UpdatePreviewProhibited(account, -1);
}

void VideoModuleImpl::OnVideoDevicePermissionChanged(const std::string& account,
                                                     uint32_t device_id) {
  if (account != OwnAccount())
    remote_->UpdatePreviewProhibited(account, device_id);
}

void VideoModuleImpl::OnAttendeeLeft(const std::string& account) {
  // The loop body removes entries from record_devices_, so the ids walked here have to be a list
  // of their own, not a view of its live state.
  for (uint32_t device_id : record_devices_->DeviceIdsOf(account))
    RemoveRecordStream(account, device_id);
  remote_->StopRemoteShowVideo(account, -1);
}

// record_ looks at its whole selection again, while the other two recordings need only the
// account. The mix asks its filter, which reads the shared data, so that data must be updated
// before this call.
void VideoModuleImpl::OnSpeakStateChanged(const std::string& account,
                                          bool /*speaking*/) {
  // The shared data already holds the attendee's new speaking flag.
  record_->OnSpeakingChanged();
  single_point_record_->OnApplySpeak(account);
  mixing_record_->OnApplySpeak(account);
}

std::unique_ptr<DataModuleAioHandler> VideoModuleImpl::CreateAioHandler() {
  return std::make_unique<DefaultVideoDataModuleAioHandler>(this);
}

void VideoModuleImpl::OnModuleStartwork() {
  // Must come before streams join the mix, which tells own cameras from remote ones by this
  // account.
  record_->set_own_account(OwnAccount());
  record_devices_->set_own_account(OwnAccount());
  mixing_record_->set_own_account(OwnAccount());
  work_started_ = true;
  ApplyStartParams();
  if (!shared_data())
    return;
  // The room's limits of video traffic (0: none).
  const ConfStartupOptions& options = shared_data()->GetStartupOptions().Get();
  // A limit of 0 makes no call at all, rather than one that switches limiting off; the receive
  // limit below works alike.
  if (options.video_send_rate_limit())
    LimitingSendRate(true,
                     static_cast<int32_t>(options.video_send_rate_limit()));
  if (options.video_recv_rate_limit())
    LimitingRecvRate(true,
                     static_cast<int32_t>(options.video_recv_rate_limit()));
}

// Also run by the destructor, so it can come twice and StopAll and ClearAll have to bear a
// repeated call.
void VideoModuleImpl::OnModuleStopwork() {
  work_started_ = false;
  local_->StopAll();
  remote_->ClearAll();
}

void VideoModuleImpl::OnChannelClosed(int32_t index) {
  if (index < 0 || index >= kVideoChannelCount)
    return;
  // Cleared before the managers hear of it, so a send they try during the notice is refused.
  // Indexes outside 0 to 3 never reach the array.
  channels_[index].authenticated = 0;
  channels_[index].queued = 0;
  local_->OnChannelClosed(index);
  remote_->OnChannelError(index);
}

void VideoModuleImpl::OnChannelAuthCompleted(int32_t index, bool reliable_udp) {
  if (index < 0 || index >= kVideoChannelCount)
    return;
  // Stored before the authenticated flag, so a thread that sees the channel as ready also reads
  // the right transport. Both precede the notices, in which the managers may already send.
  channels_[index].over_udp = reliable_udp ? 1 : 0;
  channels_[index].authenticated = 1;
  local_->OnChannelAuthCompleted(index);
  remote_->OnChannelAuthCompleted(index);
}

void VideoModuleImpl::OnChannelSendCompleted(int32_t index, int32_t queued) {
  if (index < 0 || index >= kVideoChannelCount)
    return;
  // Stored first, so QueuedSends agrees with the number handed to the local manager.
  channels_[index].queued = queued;
  // The channel's notice: with room on it, the local videos bound to it
  // ask their encoders again at once rather than at the next tick.
  local_->OnChannelNotice(index, queued);
}

void VideoModuleImpl::OnReceiveMessage(int32_t index,
                                       uint16_t id,
                                       const uint8_t* body,
                                       uint32_t length) {
  // Counts the body before its id is looked at, so dropped and unhandled messages count as well.
  AddReceivedBytes(length);
  switch (id) {
    case kRegShowerRespond:
    case kUnregShowerRespond: {
      ShowerAnswer answer;
      // A refusal from the server, with a non-zero result, still parses and goes to the local
      // manager; only a short body or a broken record is dropped.
      if (!ParseShowerAnswer(body, length, &answer)) {
        ++malformed_;
        LOG(WARNING) << "video_local: answer " << id << " of " << length
                     << " bytes does not parse; dropped";
        return;
      }
      local_->OnShowerRespond(id, answer);
      return;
    }
    case kRegPreviewerRespond:
    case kUnregPreviewerRespond:
    case kVideoStream: {
      // The remote manager reports a bad stream only through its counter, so the values around the
      // call are compared: 7 before and 8 after adds one to malformed_.
      const int64_t before = remote_->bad_stream_drops();
      remote_->OnDataMessage(index, id, body, length);
      if (remote_->bad_stream_drops() != before)
        ++malformed_;
      return;
    }
  }
  // 973 to 975 and anything else: no answer is expected.
}

// Any channel outside 0 to 3, such as -1 or 4, counts as not authenticated, which lets the send
// methods skip a range check of their own.
bool VideoModuleImpl::IsChannelAuthenticated(int32_t channel) const {
  return channel >= 0 && channel < kVideoChannelCount &&
         channels_[channel].authenticated.load() != 0;
}

bool VideoModuleImpl::channel_over_udp(int32_t channel) const {
  return channel >= 0 && channel < kVideoChannelCount &&
         channels_[channel].over_udp.load() != 0;
}

// An unknown channel gives 0, the same as an empty queue, so 0 alone does not mean that a send
// would succeed.
int32_t VideoModuleImpl::QueuedSends(int32_t channel) const {
  return channel >= 0 && channel < kVideoChannelCount
             ? channels_[channel].queued.load()
             : 0;
}

bool VideoModuleImpl::SendShowerCommand(int32_t channel,
                                        uint16_t command,
                                        const ConfVideoShower& shower,
                                        int32_t value) {
  if (!IsChannelAuthenticated(channel))
    return false;
  // The writer borrows shower and value by reference and is valid only during this call. For 968
  // on channel 2 with value 1 the body is the conference id, 2, the shower, 1 and 0.
  return SendCommand(channel, command, [&](base::ByteStream& stream) {
    WriteShowerCommand(stream, command, ConferenceIdForCommands(), channel,
                       shower, value);
  });
}

bool VideoModuleImpl::SendLayerRequest(int32_t channel,
                                       const QConfVideoShower& shower,
                                       int32_t layer) {
  if (!IsChannelAuthenticated(channel))
    return false;
  return SendVideoCommand974(shower, layer, channel);
}

bool VideoModuleImpl::SendVideoPacket(int32_t channel,
                                      uint16_t command,
                                      scoped_refptr<aio::PacketBuffer> packet) {
  if (!IsChannelAuthenticated(channel))
    return false;
  // The size is read before the move below empties the pointer; packet must not be null.
  AddSentBytes(packet->GetStream()->size());
  return SendData(channel, command, std::move(packet));
}

uint32_t VideoModuleImpl::ConferenceId() const {
  return ConferenceIdForCommands();
}

// Without a known identity this is empty, and the comparisons above then treat every named account
// as remote.
std::string VideoModuleImpl::OwnAccount() const {
  std::unique_ptr<ConfAttendeeBase> own = OwnIdentityForCommands();
  return own ? own->account() : std::string();
}

std::string VideoModuleImpl::StreamKeySalt() const {
  return shared_data() ? shared_data()->GetAttribute().Get().token()
                       : std::string();
}

// Read from the shared data on each call and not cached, so a change there shows at the next call.
ConfStartupOptions VideoModuleImpl::StartupOptions() const {
  return shared_data() ? shared_data()->GetStartupOptions().Get()
                       : ConfStartupOptions();
}

// Without shared data the answer is false, so full layers are not forced.
bool VideoModuleImpl::FullStreamForced() const {
  return shared_data() &&
         shared_data()->GetStartupOptions().Get().force_full_video_receive();
}

}  // namespace conf
