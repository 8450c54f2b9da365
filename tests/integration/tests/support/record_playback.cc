#include "tests/integration/tests/support/record_playback.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <thread>

#include "base/file_util.h"
#include "base/lock.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "base/waitable_event.h"
#include "core/jbase/byte_stream.h"
#include "core/jrtc/voice/voice_engine.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "core/vv/video/video_engine.h"
#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "core/vv/vv_engine.h"
#include "core/vv/vv_thread_pool.h"
#include "gtest/gtest.h"
#include "media/audio/audio_manager.h"
#include "media/audio/audio_thread_impl.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/engine/video_render_subscription.h"
#include "meeting/conference/play/conf_play_shared.h"
#include "meeting/conference/play/player/conf_play_business_manager.h"
#include "meeting/conference/play/player/conf_play_control.h"
#include "meeting/conference/play/player/conf_play_desktop_shared_manager.h"
#include "meeting/conference/play/player/conf_play_video_manager.h"
#include "meeting/conference/play/player/conf_play_voice_manager.h"
#include "meeting/conference/play/player/conf_play_whiteboard_manager.h"
#include "meeting/conference/record/record_session_life_index_obj.h"
#include "meeting/conference/record/record_storage.h"
#include "meeting/screenshare/core/decoder_observer.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "tests/integration/tests/support/pulse_room_devices.h"
#include "tests/integration/whiteboard_digest.h"

namespace integration {
namespace {

class Business : public play::IBusinessObserver {
 public:
  explicit Business(PlayedRecord* played) : played_(played) {}
  void OnPlayTextMessage(uint32_t,
                         const std::string&,
                         const std::string&,
                         const conf::QConfTextMessage& message) override {
    played_->texts.emplace_back(message.Get().sender(),
                                message.Get().message_list_size() > 0
                                    ? message.Get().message_list(0).content()
                                    : std::string());
  }
  void OnPlaySyncState(uint32_t, const conf::QConfSyncData&) override {
    ++played_->sync_states;
  }

 private:
  PlayedRecord* const played_;
};

// The desktop share's viewer: counts the decoded pictures (decoder thread).
class ShareViewer : public ss::DecoderObserver {
 public:
  explicit ShareViewer(base::WaitableEvent* wake) : wake_(wake) {}
  int GetObserverType() override { return kPixels; }
  void OnDeskFrameDecodedARGBData(std::unique_ptr<base::CopyOnWriteBuffer>,
                                  int width,
                                  int height) override {
    base::AutoLock hold(lock_);
    ++pictures_;
    width_ = width;
    height_ = height;
    wake_->Signal();
  }
  void OnDeskFrameDecodedVideoFrame(std::unique_ptr<vv::VideoFrame>) override {}
  int pictures() {
    base::AutoLock hold(lock_);
    return pictures_;
  }
  void Collect(PlayedRecord* played) {
    base::AutoLock hold(lock_);
    played->share_pictures = pictures_;
    played->share_width = width_;
    played->share_height = height_;
  }

 private:
  base::WaitableEvent* const wake_;
  base::Lock lock_;
  int pictures_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// Subscribes every video session as it begins, a probe as its renderer.
class Viewers : public play::ITrackObserver {
 public:
  Viewers(play::PlayVideoManager* manager, PlayedRecord* played)
      : manager_(manager), played_(played) {}
  ~Viewers() override {
    for (auto& [id, view] : views_)
      view.subscription->SetRenderer(nullptr);
  }
  void OnTrackBegin(uint32_t id,
                    int32_t,
                    int32_t,
                    const std::string& first,
                    const std::string&) override {
    played_->video_senders[id] = first;
    conf::VideoRenderSubscription* made = nullptr;
    manager_->Subscribe(id, &made);
    EXPECT_NE(made, nullptr) << first;
    if (!made)
      return;
    View& view = views_[id];
    view.subscription.reset(made);
    view.probe = std::make_unique<PictureProbe>();
    view.subscription->SetRenderer(view.probe.get());
  }
  bool Showed(const std::map<uint32_t, int64_t>& pictures) const {
    for (const auto& [id, view] : views_) {
      const auto wanted = pictures.find(id);
      if (view.probe->summary().frames <
          (wanted == pictures.end() ? 1 : wanted->second)) {
        return false;
      }
    }
    return true;
  }
  void Collect() {
    for (const auto& [id, view] : views_)
      played_->pictures[id] = view.probe->summary();
  }

 private:
  struct View {
    std::unique_ptr<conf::VideoRenderSubscription> subscription;
    std::unique_ptr<PictureProbe> probe;
  };
  play::PlayVideoManager* const manager_;
  PlayedRecord* const played_;
  std::map<uint32_t, View> views_;
};

// The media engine's root over the test's library engine of the voice.
class VoiceRoot : public vv::VVEngineInterface {
 public:
  explicit VoiceRoot(jrtc::EngineInterface* engine) : engine_(engine) {}
  jrtc::EngineInterface* GetJRtcEngine() const override { return engine_; }

 private:
  jrtc::EngineInterface* const engine_;
};

// The level monitor's client (on the voice engine's thread): the highest
// stream level of each report goes to what `target` names at the time. The
// play thread redirects the reports and reads the last one meanwhile.
class Levels : public vv::AudioMonitorInterface::Client {
 public:
  explicit Levels(PlayedRecord* played)
      : played_(played), target_(&played->quiet_level) {}
  void OnAudioLevels(const vv::AudioLevels& levels) override {
    base::AutoLock hold(lock_);
    ++played_->level_reports;
    uint32_t highest = 0;
    last_.clear();
    for (const auto& [stream, level] : levels.stream_levels) {
      highest = std::max(highest, level);
      last_[stream] = level;
    }
    if (last_only_)
      *target_ = highest;
    else
      *target_ = std::max(*target_, highest);
  }
  // Later reports raise `*target`, or with `last_only` replace it.
  void Into(uint32_t* target, bool last_only) {
    base::AutoLock hold(lock_);
    target_ = target;
    last_only_ = last_only;
  }
  void Stop() { Into(&ignored_, false); }
  // The last report's level of each stream.
  std::map<int32_t, uint32_t> last() const {
    base::AutoLock hold(lock_);
    return last_;
  }
  // Ends the quiet before any voice, unless a turn took the reports.
  void EndQuiet() {
    base::AutoLock hold(lock_);
    if (target_ == &played_->quiet_level) {
      target_ = &ignored_;
      last_only_ = false;
    }
  }

 private:
  mutable base::Lock lock_;
  PlayedRecord* const played_;
  uint32_t* target_;
  bool last_only_ = false;
  uint32_t ignored_ = 0;
  std::map<int32_t, uint32_t> last_;
};

// The voice face's turns while the record plays: once every sender's
// session has begun, each turn mutes as it says and listens on another
// thread (the sound server's recordings block) until the loudspeaker plays
// exactly the unmuted senders' tones or the turn's time is up; the play
// thread goes on handing objects over meanwhile. As a turn ends, the level
// monitor's last report tells which streams had gone silent.
class VoiceTurns : public play::ITrackObserver {
 public:
  VoiceTurns(play::PlayVoiceManager* manager,
             const PlayOptions& options,
             PlayedRecord* played,
             Levels* levels,
             base::WaitableEvent* wake)
      : manager_(manager),
        options_(options),
        played_(played),
        levels_(levels),
        wake_(wake) {}
  ~VoiceTurns() override {
    if (listener_.joinable())
      listener_.join();
  }

  void OnTrackBegin(uint32_t id,
                    int32_t,
                    int32_t,
                    const std::string& first,
                    const std::string&) override {
    played_->voice_senders[id] = first;
    ids_[first] = id;
  }
  void OnTrackEnd(uint32_t, int32_t, int32_t) override {}

  // On the play thread, between objects: ends a turn whose listening has
  // ended and begins the next. Without `more`, the record has no more
  // objects, and no turn begins.
  void Advance(bool more) {
    if (listening_ && listened_.load()) {
      listener_.join();
      listening_ = false;
      const std::map<int32_t, uint32_t> last = levels_->last();
      turn_.streams = last.size();
      for (const auto& [stream, level] : last) {
        if (level == 0)
          turn_.silent_streams.insert(stream);
      }
      played_->voice_turns.push_back(turn_);
      levels_->Stop();
      Mute(turns_[next_], false);
      ++next_;
    }
    if (listening_ || !more || !options_.devices || next_ >= std::size(turns_))
      return;
    for (const auto& [first, hz] : options_.tones) {
      if (!ids_.count(first))
        return;
    }
    Begin(turns_[next_]);
  }
  // Whether a turn still listens.
  bool listening() const { return listening_; }

 private:
  struct Turn {
    const char* name;
    // How the face mutes: "id" one sender by session id, "name" one by
    // first name, "all" every session; nothing with none.
    const char* how;
    const char* muted;
  };
  static constexpr Turn turns_[] = {
      {"every sender heard", "", ""},
      {"alice muted by id", "id", "alice"},
      {"bob muted by first name", "name", "bob"},
      {"all muted", "all", ""},
  };

  void Mute(const Turn& turn, bool mute) {
    const std::string how = turn.how;
    if (how == "id") {
      EXPECT_EQ(manager_->SetSessionFlag(ids_.at(turn.muted), mute), 0);
    } else if (how == "name") {
      EXPECT_EQ(manager_->SetNamedSessionFlag(turn.muted, mute), 0);
    } else if (how == "all") {
      EXPECT_EQ(manager_->SetAllSessionsFlag(mute), 0);
    }
  }
  void Begin(const Turn& turn) {
    Mute(turn, true);
    const std::string how = turn.how;
    std::map<double, bool> wanted;
    for (const auto& [first, hz] : options_.tones)
      wanted[hz] = how != "all" && first != turn.muted;
    if (how.empty())
      levels_->Into(&played_->playing_level, false);
    else if (how == "all")
      levels_->Into(&played_->muted_level, true);
    turn_ = VoiceTurn();
    turn_.name = turn.name;
    listened_ = false;
    listening_ = true;
    listener_ = std::thread([this, wanted] {
      bool failed = false;
      turn_.as_wanted = options_.devices->ListenUntil(
          options_.loudspeaker,
          [this, &wanted](const std::vector<int16_t>& pcm) {
            turn_.last_piece.clear();
            for (const auto& [first, hz] : options_.tones) {
              turn_.last_piece += first + " " +
                                  std::to_string(static_cast<int>(
                                      WindowedTonePowerDb(pcm, hz))) +
                                  " dBFS ";
            }
            std::vector<double> heard_tones;
            for (const auto& [hz, heard] : wanted) {
              if (heard)
                heard_tones.push_back(hz);
            }
            for (const auto& [hz, heard] : wanted) {
              if (heard ? !ToneHeard(pcm, hz, options_.quiet_hz)
                        : !ToneSilent(pcm, hz, heard_tones))
                return false;
            }
            return true;
          },
          kTurnTime, &failed);
      turn_.recorded = !failed;
      listened_ = true;
      wake_->Signal();
    });
  }

  // Voice starts and stops some hundred milliseconds after a change.
  static constexpr base::TimeDelta kTurnTime = base::TimeDelta::FromSeconds(5);

  play::PlayVoiceManager* const manager_;
  const PlayOptions& options_;
  PlayedRecord* const played_;
  Levels* const levels_;
  base::WaitableEvent* const wake_;
  std::map<std::string, uint32_t> ids_;
  size_t next_ = 0;
  bool listening_ = false;
  // Written by the listener before `listened_`, read after it.
  VoiceTurn turn_;
  std::atomic<bool> listened_{false};
  std::thread listener_;
};

class Factory : public play::ITrackManagerFactory {
 public:
  explicit Factory(Business* business) : business_(business) {}
  void CreateBusinessTrackManager(
      std::unique_ptr<play::IBusinessTrackManager>* manager) override {
    auto made = std::make_unique<play::PlayBusinessManager>();
    made->AddBusinessObserver(business_);
    *manager = std::move(made);
  }
  void CreateDesktopSharedTrackManager(
      std::unique_ptr<play::IDesktopSharedTrackManager>* manager) override {
    *manager = std::make_unique<play::PlayDesktopSharedManager>();
  }
  void CreateWhiteboardTrackManager(
      std::unique_ptr<play::IWhiteboardTrackManager>* manager) override {
    *manager = std::make_unique<play::PlayWhiteboardManager>();
  }
  void CreateVideoTrackManager(
      std::unique_ptr<play::IVideoTrackManager>* manager) override {
    auto made = std::make_unique<play::PlayVideoManager>();
    video = made.get();
    *manager = std::move(made);
  }
  void CreateVoiceTrackManager(
      std::unique_ptr<play::IVoiceTrackManager>* manager) override {
    auto made = std::make_unique<play::PlayVoiceManager>();
    voice = made.get();
    *manager = std::move(made);
  }
  play::PlayVideoManager* video = nullptr;
  play::PlayVoiceManager* voice = nullptr;

 private:
  Business* const business_;
};

// Plays the library's voice on the loudspeaker named `sink`; false when
// the library lists no such device.
bool ChoosePlayout(jrtc::EngineInterface* library, const std::string& sink) {
  jrtc::AudioDeviceInterface* devices =
      library->GetVoiceInterface()->GetDeviceInterface();
  for (int16_t i = 0; i < devices->PlayoutDevices(); ++i) {
    jrtc::AudioDeviceNameRecord name;
    if (devices->PlayoutDeviceName(static_cast<uint16_t>(i), &name) == 0 &&
        sink == name.id) {
      return devices->SetPlayoutDevice(static_cast<uint16_t>(i)) == 0;
    }
  }
  return false;
}

// Sets each volume through the voice face and reads it back, and what the
// media library holds; ends at full volume.
void RoundTripVolumes(play::IVoiceTrack* voice,
                      jrtc::EngineInterface* library,
                      PlayedRecord* played) {
  jrtc::AudioDeviceInterface* devices =
      library->GetVoiceInterface()->GetDeviceInterface();
  for (double volume : {0.25, 0.5, 1.0}) {
    EXPECT_EQ(voice->SetVolume(volume), 0) << volume;
    double read = -1;
    EXPECT_EQ(voice->GetVolume(&read), 0) << volume;
    uint32_t speaker = 0;
    uint32_t largest = 0;
    EXPECT_EQ(devices->SpeakerVolume(&speaker), 0);
    EXPECT_EQ(devices->MaxSpeakerVolume(&largest), 0);
    played->volumes.push_back(
        {volume, read, largest ? static_cast<double>(speaker) / largest : -1});
  }
}

}  // namespace

PlayedRecord PlayRecord(const base::FilePath& record,
                        const base::FilePath& work_dir,
                        vv::pipeline_testing::VideoPipelineEnvironment* video,
                        const PlayOptions& options) {
  PlayedRecord played;
  std::string bytes;
  EXPECT_TRUE(base::ReadFileToString(record, &bytes)) << record.value();
  // The storage reads records it was given region by region, as the
  // download centres fill them.
  rec::RecordStorage copy;
  EXPECT_TRUE(copy.OpenForRegions(work_dir.Append("played.emvx")));
  copy.SetFileSize(bytes.size());
  for (int region = 0; region < 3; ++region) {
    int64_t start = 0;
    int64_t length = 0;
    const int found = region == 0   ? copy.GetHeaderRegion(&start, &length)
                      : region == 1 ? copy.GetTableRegion(&start, &length)
                                    : copy.GetDataRegion(&start, &length);
    EXPECT_EQ(found, 0) << "region " << region;
    if (found != 0)
      return played;
    EXPECT_EQ(copy.WriteDownloadedRegion(
                  start, length, length, start,
                  reinterpret_cast<const uint8_t*>(bytes.data()) + start,
                  static_cast<size_t>(length)),
              0);
  }

  // The voice plays through the process's sound, on the engine pools.
  std::unique_ptr<media::AudioManager> audio_manager;
  if (options.devices && !media::AudioManager::Get()) {
    audio_manager = media::AudioManager::Create(
        std::make_unique<media::AudioThreadImpl>(), nullptr);
    EXPECT_NE(audio_manager, nullptr);
  }
  const bool own_pools = !vv::GetAudioThreadPool();
  if (own_pools) {
    EXPECT_TRUE(vv::CreateThreadPools());
  }
  {
    vv::test::VoiceTestEngine voice_library(media::AudioManager::Get());
    VoiceRoot voice_root(&voice_library);
    play::PlayShared shared;
    shared.set_media_engine(&voice_root);
    shared.set_video_engine_maker([video] {
      return std::unique_ptr<vv::VideoEngineInterface>(
          new vv::VideoEngine(video->engine()));
    });
    Business business(&played);
    Factory factory(&business);
    scoped_refptr<play::PlayController> controller =
        base::MakeRefCounted<play::PlayController>(work_dir);
    controller->Init(base::ThreadTaskRunnerHandle::Get());
    // Every manager takes the controller here, on the dispatch thread, the
    // voice manager's engine with it.
    EXPECT_TRUE(shared.CreateTrackManagers(factory, controller.get()));
    Viewers viewers(factory.video, &played);
    if (factory.video)
      factory.video->AddTrack(&viewers);
    ShareViewer share_viewer(video->wake());
    if (options.share) {
      EXPECT_TRUE(
          shared.desktop_shared_track_manager()->Attach(0, &share_viewer));
    }
    Levels levels(&played);
    VoiceTurns turns(factory.voice, options, &played, &levels, video->wake());
    if (factory.voice) {
      factory.voice->AddTrack(&turns);
      if (options.devices) {
        EXPECT_TRUE(ChoosePlayout(
            &voice_library, PulseRoomDevices::OutputOf(options.loudspeaker)));
        RoundTripVolumes(factory.voice, &voice_library, &played);
        EXPECT_EQ(factory.voice->StartAudioMonitor(
                      &levels, base::TimeDelta::FromMilliseconds(50)),
                  0);
      }
    }

    std::vector<uint8_t> buffer(16 << 20);
    int64_t offset = -1;
    uint32_t payload_length = 0;
    bool all_received = false;
    // Each object is handed over at its time from the first on the
    // record's clock (microseconds), as the player plays: the decoders and
    // the sound take them at the pace they were made.
    bool started = false;
    int64_t first_time = 0;
    base::TimeTicks first_tick;
    int64_t first_voice = -1;
    int64_t last_voice = -1;
    while (copy.NextObject(&offset, &payload_length, &all_received) == 0) {
      if (offset >= copy.GetLength())
        break;  // Past the last object.
      uint32_t session_id = 0;
      uint32_t type = 0;
      int64_t time = 0;
      bool key = false;
      if (copy.ReadObject(offset, &session_id, &type, &time, &key,
                          buffer.data(), buffer.size()) != 0) {
        ADD_FAILURE() << "object " << played.objects << " at " << offset;
        break;
      }
      if (!started) {
        started = true;
        first_time = time;
        first_tick = base::TimeTicks::Now();
      }
      const base::TimeTicks due =
          first_tick + base::TimeDelta::FromMicroseconds(time - first_time);
      EXPECT_TRUE(video->RunUntil([&] {
        turns.Advance(true);
        return base::TimeTicks::Now() >= due;
      })) << "object "
          << played.objects;
      ++played.objects;
      const int32_t id = static_cast<int32_t>(session_id);
      if (type % 3 == 1) {
        if (played.voice_senders.count(session_id)) {
          // What the monitor reported so far came before any voice.
          if (first_voice < 0) {
            first_voice = time;
            levels.EndQuiet();
          }
          last_voice = time;
        }
        controller->ProcessSessionDataObj(id, static_cast<int32_t>(type),
                                          buffer.data(), payload_length,
                                          key ? 1 : 0);
      } else {
        base::ByteStream stream(buffer.data(), payload_length);
        rec::RecordSessionLifeIndexObj life;
        life.Read(stream);
        controller->ProcessSessionLiftObj(id, life.kind, life.subflag,
                                          static_cast<int32_t>(type),
                                          life.first_name, life.second_name);
      }
      base::RunLoop().RunUntilIdle();
      turns.Advance(true);
    }
    played.voice_span_ms = (last_voice - first_voice) / 1000;
    EXPECT_TRUE(video->RunUntil([&] {
      turns.Advance(false);
      return viewers.Showed(options.pictures) && !turns.listening() &&
             (!options.share || share_viewer.pictures() > 0);
    }));
    if (factory.voice && options.devices) {
      EXPECT_EQ(factory.voice->StopAudioMonitor(), 0);
    }
    viewers.Collect();
    share_viewer.Collect(&played);
    if (options.share)
      shared.desktop_shared_track_manager()->Detach(0);
    if (wb::IWBClientEngine* board =
            shared.whiteboard_track_manager()->GetWhiteboard();
        board && options.board_doc.is_object()) {
      const wb::IWBDoc* doc = board->FindDocument(
          wb::WBID(options.board_doc.value("number", -1),
                   options.board_doc.value("owner", std::string())));
      if (doc)
        played.board_digest = DocumentDigest(*doc);
    }
    played.open_sessions = controller->SessionCount();
    if (factory.video)
      factory.video->RemoveTrack(&viewers);
    if (factory.voice)
      factory.voice->RemoveTrack(&turns);
    controller->Uninit();
    shared.DestroyTrackManagers();
  }
  if (own_pools)
    vv::DestroyThreadPools();
  return played;
}

}  // namespace integration
