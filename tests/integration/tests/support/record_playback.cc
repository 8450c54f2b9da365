#include "tests/integration/tests/support/record_playback.h"

#include <memory>

#include "base/file_util.h"
#include "base/lock.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "base/waitable_event.h"
#include "core/jbase/byte_stream.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "core/vv/video/video_engine.h"
#include "gtest/gtest.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/engine/video_render_subscription.h"
#include "meeting/conference/play/conf_play_shared.h"
#include "meeting/conference/play/player/conf_play_business_manager.h"
#include "meeting/conference/play/player/conf_play_control.h"
#include "meeting/conference/play/player/conf_play_desktop_shared_manager.h"
#include "meeting/conference/play/player/conf_play_video_manager.h"
#include "meeting/conference/record/record_session_life_index_obj.h"
#include "meeting/conference/record/record_storage.h"
#include "meeting/screenshare/core/decoder_observer.h"

namespace integration {
namespace {

// Takes every object and asks for the next.
template <typename Face>
class Drain : public Face {
 public:
  explicit Drain(size_t* count) : count_(count) {}
  int OnSessionBegin(uint32_t id,
                     int32_t kind,
                     int32_t,
                     const std::string&,
                     const std::string&) override {
    this->NeedMoreData(id, kind);
    return 0;
  }
  void OnSessionEnd(uint32_t, int32_t, int32_t) override {}
  void ResetSession(int32_t) override {}
  void Reset() override {}
  void OnSessionData(uint32_t id,
                     int32_t kind,
                     int32_t,
                     const uint8_t*,
                     uint32_t,
                     uint8_t) override {
    ++*count_;
    this->NeedMoreData(id, kind);
  }

 private:
  size_t* const count_;
};

class DrainedBoard : public Drain<play::IWhiteboardTrackManager> {
 public:
  using Drain::Drain;
  wb::IWBClientEngine* GetWhiteboard() override { return nullptr; }
};

class DrainedVoice : public Drain<play::IVoiceTrackManager> {
 public:
  using Drain::Drain;
  int StartAudioMonitor(vv::AudioMonitorInterface::Client*,
                        const base::TimeDelta&) override {
    return -2000;
  }
  int StopAudioMonitor() override { return -2000; }
  int SetVolume(double) override { return -2000; }
  int GetVolume(double*) override { return -2000; }
  int SetSessionFlag(uint32_t, bool) override { return -2000; }
  int SetNamedSessionFlag(const std::string&, bool) override { return -2000; }
  int SetAllSessionsFlag(bool) override { return 0; }
  int GetSessionFlag(uint32_t, bool*) override { return -2000; }
  int GetNamedSessionFlag(const std::string&, bool*) override { return -2000; }
  int GetAllSessionsFlag(bool*) override { return 0; }
  void SetPlayFilter(const std::vector<std::string>&) override {}
};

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

class Factory : public play::ITrackManagerFactory {
 public:
  Factory(PlayedRecord* played, Business* business)
      : played_(played), business_(business) {}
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
    *manager = std::make_unique<DrainedBoard>(&played_->drained);
  }
  void CreateVideoTrackManager(
      std::unique_ptr<play::IVideoTrackManager>* manager) override {
    auto made = std::make_unique<play::PlayVideoManager>();
    video = made.get();
    *manager = std::move(made);
  }
  void CreateVoiceTrackManager(
      std::unique_ptr<play::IVoiceTrackManager>* manager) override {
    *manager = std::make_unique<DrainedVoice>(&played_->drained);
  }
  play::PlayVideoManager* video = nullptr;

 private:
  PlayedRecord* const played_;
  Business* const business_;
};

}  // namespace

PlayedRecord PlayRecord(const base::FilePath& record,
                        const base::FilePath& work_dir,
                        vv::pipeline_testing::VideoPipelineEnvironment* video,
                        const std::map<uint32_t, int64_t>& pictures,
                        bool share) {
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

  play::PlayShared shared;
  shared.set_video_engine_maker([video] {
    return std::unique_ptr<vv::VideoEngineInterface>(
        new vv::VideoEngine(video->engine()));
  });
  Business business(&played);
  Factory factory(&played, &business);
  scoped_refptr<play::PlayController> controller =
      base::MakeRefCounted<play::PlayController>(work_dir);
  controller->Init(base::ThreadTaskRunnerHandle::Get());
  // The voice stand-in is made last; every manager takes the controller.
  EXPECT_TRUE(shared.CreateTrackManagers(factory, controller.get()));
  Viewers viewers(factory.video, &played);
  if (factory.video)
    factory.video->AddTrack(&viewers);
  ShareViewer share_viewer(video->wake());
  EXPECT_TRUE(shared.desktop_shared_track_manager()->Attach(0, &share_viewer));

  std::vector<uint8_t> buffer(16 << 20);
  int64_t offset = -1;
  uint32_t payload_length = 0;
  bool all_received = false;
  while (copy.NextObject(&offset, &payload_length, &all_received) == 0) {
    if (offset >= copy.GetLength())
      break;  // Past the last object.
    uint32_t session_id = 0;
    uint32_t type = 0;
    int64_t time = 0;
    bool key = false;
    if (copy.ReadObject(offset, &session_id, &type, &time, &key, buffer.data(),
                        buffer.size()) != 0) {
      ADD_FAILURE() << "object " << played.objects << " at " << offset;
      break;
    }
    ++played.objects;
    const int32_t id = static_cast<int32_t>(session_id);
    if (type % 3 == 1) {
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
  }
  EXPECT_TRUE(video->RunUntil([&] {
    return viewers.Showed(pictures) && (!share || share_viewer.pictures() > 0);
  }));
  viewers.Collect();
  share_viewer.Collect(&played);
  shared.desktop_shared_track_manager()->Detach(0);
  played.open_sessions = controller->SessionCount();
  if (factory.video)
    factory.video->RemoveTrack(&viewers);
  controller->Uninit();
  shared.DestroyTrackManagers();
  return played;
}

}  // namespace integration
