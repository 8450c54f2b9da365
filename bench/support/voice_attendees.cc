#include "bench/support/voice_attendees.h"

#include "base/bind.h"
#include "core/vv/voice/audio_processing.h"
#include "core/vv/voice/voice_engine.h"
#include "meeting/conference/client/common/record_user_filter.h"
#include "meeting/conference/common/conf_records.h"

namespace bench {

bool JoinVoice(ConferenceRoom* room,
               const std::string& account,
               int32_t packet_time_ms,
               std::unique_ptr<VoiceAttendee>* out,
               std::string* error) {
  return JoinVoiceOnDevices(room, account, packet_time_ms, nullptr, false, out,
                            error);
}

bool JoinVoiceOnDevices(ConferenceRoom* room,
                        const std::string& account,
                        int32_t packet_time_ms,
                        media::AudioManager* audio_manager,
                        bool processing,
                        std::unique_ptr<VoiceAttendee>* out,
                        std::string* error) {
  *out = std::make_unique<VoiceAttendee>();
  VoiceAttendee* attendee = out->get();
  attendee->account = account;
  attendee->library =
      std::make_unique<vv::test::VoiceTestEngine>(audio_manager);
  attendee->module = room->Register(std::make_unique<conf::VoiceModuleProbe>(
      room->SharedDataFor(account),
      vv::CreateVoiceEngine(attendee->library.get())));
  if (!attendee->module) {
    *error = account + "'s voice module was not registered";
    return false;
  }
  if (!processing) {
    // The signal must reach the encoder as it was spoken.
    vv::AudioProcessingInterface* steps =
        attendee->module->voice_engine()->GetAudioProcessing();
    steps->EnableAutomaticGainControl(false);
    steps->EnableNoiseSuppression(false);
    steps->EnableEchoControl(false);
    steps->EnableHighPassFilter(false);
  }
  // Voice activity detection stays as the module starts it (on): silence
  // is not sent, as in a room.
  if (attendee->module->SetCodec(conf::VoiceCodecKind("opus"),
                                 conf::VoicePacketTimeCode(packet_time_ms)) !=
      0) {
    *error = "Opus takes no packet time of " + std::to_string(packet_time_ms) +
             " ms";
    return false;
  }
  attendee->module->OnStartwork(room->Info(account));
  return true;
}

bool WaitVoiceOnline(const std::vector<VoiceAttendee*>& attendees) {
  for (VoiceAttendee* attendee : attendees) {
    conf::VoiceModuleProbe* module = attendee->module;
    if (!module->WaitFor([module] { return module->channel_online(); }))
      return false;
  }
  return true;
}

bool GrantSpeech(const std::vector<VoiceAttendee*>& everyone,
                 VoiceAttendee* speaker,
                 uint32_t stream_id) {
  conf::QConfVoiceSpeaker record;
  record.Mutable()->set_account(speaker->account);
  record.Mutable()->set_stream_id(stream_id);
  speaker->module->OnSpeakStateChanged(speaker->account,
                                       conf::kAttendeeSpeakingFlag);
  for (VoiceAttendee* attendee : everyone)
    attendee->module->OnVoiceSpeakerAdded(speaker->account, record);
  conf::VoiceModuleProbe* module = speaker->module;
  return module->WaitFor([module] { return module->IsLocalVoiceActive(); });
}

VoiceFrameClock::VoiceFrameClock(const base::TickClock* clock)
    : clock_(clock) {}

void VoiceFrameClock::Start() {
  start_ = clock_->NowTicks();
  done_ = 0;
}

void VoiceFrameClock::CatchUp(const std::function<void(int64_t)>& frame) {
  const int64_t due = (clock_->NowTicks() - start_).InMilliseconds() / 10 + 1;
  while (done_ < due)
    frame(done_++);
}

VoicePacer::VoicePacer(std::function<void(int64_t)> frame)
    : frame_(std::move(frame)) {}

VoicePacer::~VoicePacer() = default;

void VoicePacer::Start(base::RepeatingClosure after_frames) {
  after_ = std::move(after_frames);
  clock_.Start();
  timer_.Start(FROM_HERE, base::TimeDelta::FromMilliseconds(5),
               base::BindRepeating(&VoicePacer::Tick, base::Unretained(this)));
}

void VoicePacer::Stop() {
  timer_.Stop();
}

void VoicePacer::Tick() {
  clock_.CatchUp(frame_);
  if (after_)
    after_.Run();
}

}  // namespace bench
