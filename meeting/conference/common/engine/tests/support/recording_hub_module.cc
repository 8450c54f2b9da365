#include "meeting/conference/common/engine/tests/support/recording_hub_module.h"

#include <memory>
#include <utility>

#include "base/bind.h"
#include "core/vv/video/tests/support/fake_external_devices.h"
#include "meeting/conference/common/engine/shared_data.h"
#include "meeting/conference/common/engine/tests/support/voice_source_stub.h"

namespace conf {

namespace {

class NamedFileCamera : public HubFileCamera {
 public:
  NamedFileCamera(std::string path, uint16_t id, HubEventLog* log)
      : path_(std::move(path)), log_(log), device_(id, nullptr) {}
  ~NamedFileCamera() override { log_->Add("file camera " + path_ + " closed"); }

  vv::ExternalVideoDeviceInterface* camera() override { return &device_; }

 private:
  const std::string path_;
  HubEventLog* const log_;
  vv::pipeline_testing::FakeFrameDevice device_;
};

class RecordingHubMediaEngine : public HubMediaEngine {
 public:
  explicit RecordingHubMediaEngine(HubEventLog* log) : log_(log) {
    log_->Add("media start");
  }
  ~RecordingHubMediaEngine() override { log_->Add("media stop"); }

  void SetCaptureFrameRate(int32_t frames_per_second) override {
    log_->Add("frame rate " + std::to_string(frames_per_second));
  }
  void SetScreenCaptureOption(bool enable) override {
    log_->Add(std::string("screen option ") + (enable ? "on" : "off"));
  }
  bool SelectScreenSource(int32_t source_id) override {
    log_->Add("screen source " + std::to_string(source_id));
    return source_id >= 0;
  }
  bool SelectWindowSource(int32_t source_id) override {
    log_->Add("window source " + std::to_string(source_id));
    return source_id >= 0;
  }
  void SetExcludeOwnWindows(bool exclude) override {
    log_->Add(std::string("exclude own windows ") + (exclude ? "on" : "off"));
  }
  vv::ExternalAudioDeviceInterface* AcquireLoopbackSource(
      const std::string& name) override {
    log_->Add("loopback acquire " + name);
    loopback_ =
        std::make_unique<VoiceSourceStub>(name.empty() ? "Loopback" : name);
    return loopback_.get();
  }
  void ReleaseLoopbackSource() override {
    log_->Add("loopback release");
    loopback_.reset();
  }
  std::unique_ptr<HubFileCamera> CreateFileCamera(
      const std::string& path,
      const std::string& /*name*/) override {
    if (path.ends_with(".bad")) {
      log_->Add("file camera " + path + " refused");
      return nullptr;
    }
    log_->Add("file camera " + path + " as " + std::to_string(next_camera_id_));
    return std::make_unique<NamedFileCamera>(path, next_camera_id_++, log_);
  }

 private:
  HubEventLog* const log_;
  std::unique_ptr<VoiceSourceStub> loopback_;
  uint16_t next_camera_id_ = 1;
};

std::unique_ptr<HubModule> MakeRecordingHubModule(HubModuleKind kind,
                                                  HubEventLog* log,
                                                  SharedData* hub) {
  log->Add(std::string("create ") + HubModuleName(kind) +
           (hub == SharedData::Instance() ? "" : " (foreign hub)"));
  return std::make_unique<RecordingHubModule>(kind, log);
}

std::unique_ptr<HubMediaEngine> MakeRecordingHubMediaEngine(HubEventLog* log,
                                                            bool starts,
                                                            SharedData*) {
  if (!starts) {
    log->Add("media failed");
    return nullptr;
  }
  return std::make_unique<RecordingHubMediaEngine>(log);
}

}  // namespace

void HubEventLog::Add(const std::string& line) {
  base::AutoLock hold(lock_);
  lines_.push_back(line);
}

std::vector<std::string> HubEventLog::Take() {
  base::AutoLock hold(lock_);
  return std::exchange(lines_, {});
}

RecordingHubModule::RecordingHubModule(HubModuleKind kind, HubEventLog* log)
    : kind_(kind), log_(log) {}

RecordingHubModule::~RecordingHubModule() {
  log_->Add(std::string("delete ") + HubModuleName(kind_));
}

aio::Handler* RecordingHubModule::GetHandler() {
  switch (kind_) {
    case HubModuleKind::kBusiness:
    case HubModuleKind::kVideo:
    case HubModuleKind::kVoice:
    case HubModuleKind::kFileShare:
    case HubModuleKind::kScreenShare:
    case HubModuleKind::kWhiteboard:
      return this;
    default:
      return nullptr;
  }
}

void RecordingHubModule::AddDataServerObserver(DataServerObserver* observer) {
  observer_ = observer;
  log_->Add(std::string("observe ") + HubModuleName(kind_));
}

void RecordingHubModule::RemoveDataServerObserver(
    DataServerObserver* observer) {
  if (observer_ == observer)
    observer_ = nullptr;
  log_->Add(std::string("unobserve ") + HubModuleName(kind_));
}

void RecordingHubModule::OnLocalPreviewStateChanged(uint32_t device,
                                                    bool previewing) {
  log_->Add(std::string(HubModuleName(kind_)) + ": local preview " +
            std::to_string(device) + (previewing ? " on" : " off"));
}

void RecordingHubModule::OnRemotePreviewStateChanged(const std::string& account,
                                                     uint32_t device,
                                                     bool previewing) {
  log_->Add(std::string(HubModuleName(kind_)) + ": remote preview " + account +
            " " + std::to_string(device) + (previewing ? " on" : " off"));
}

void RecordingHubModule::OnLocalSpeakStateChanged() {
  log_->Add(std::string(HubModuleName(kind_)) + ": local speaking");
}

void RecordingHubModule::OnRemoteSpeakStateChanged(const std::string& account) {
  log_->Add(std::string(HubModuleName(kind_)) + ": remote speaking " + account);
}

void RecordingHubModule::OnLocalVoiceSourceChanged(bool added) {
  log_->Add(std::string(HubModuleName(kind_)) + ": local voice " +
            (added ? "on" : "off"));
}

void RecordingHubModule::AddVoiceSource(
    vv::ExternalAudioDeviceInterface* source) {
  log_->Add(std::string(HubModuleName(kind_)) + ": add source " +
            source->GetDeviceName().name);
}

void RecordingHubModule::RemoveVoiceSource(
    vv::ExternalAudioDeviceInterface* source) {
  log_->Add(std::string(HubModuleName(kind_)) + ": remove source " +
            source->GetDeviceName().name);
}

bool RecordingHubModule::AddExternalCamera(
    vv::ExternalVideoDeviceInterface* camera) {
  if (kind_ != HubModuleKind::kVideo)
    return false;
  log_->Add(std::string(HubModuleName(kind_)) + ": add camera " +
            std::to_string(camera->GetId()));
  return true;
}

void RecordingHubModule::RemoveExternalCamera(
    vv::ExternalVideoDeviceInterface* camera) {
  log_->Add(std::string(HubModuleName(kind_)) + ": remove camera " +
            std::to_string(camera->GetId()));
}

void RecordingHubModule::OnInitialize(aio::IoEService* service,
                                      aio::ServiceCallbacks*) {
  log_->Add(std::string("start ") + HubModuleName(kind_) + " as " +
            std::to_string(service->GetServiceId()));
}

void RecordingHubModule::OnUninitialize() {
  log_->Add(std::string("stop ") + HubModuleName(kind_));
}

HubModuleFactories RecordingHubModuleFactories(
    HubEventLog* log,
    const std::set<HubModuleKind>& kinds) {
  HubModuleFactories factories;
  for (int i = 0; i < kHubModuleCount; ++i) {
    const HubModuleKind kind = static_cast<HubModuleKind>(i);
    if (kinds.empty() || kinds.count(kind)) {
      factories[i] = base::BindRepeating(&MakeRecordingHubModule, kind, log);
    }
  }
  return factories;
}

HubMediaEngineFactory RecordingHubMediaEngineFactory(HubEventLog* log,
                                                     bool starts) {
  return base::BindRepeating(&MakeRecordingHubMediaEngine, log, starts);
}

}  // namespace conf
