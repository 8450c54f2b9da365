#include "meeting/conference/common/engine/tests/support/recording_hub_module.h"

#include <memory>
#include <utility>

#include "base/bind.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

namespace {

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

 private:
  HubEventLog* const log_;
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
