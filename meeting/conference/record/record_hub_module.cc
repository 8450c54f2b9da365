/*
 * Adapts the record interface to the one RecordModule it owns: calls are forwarded, file strings
 * become paths, and module calls whose outcome is not passed on are answered with 0. The factories
 * at the end produce callbacks that build such a module for a hub, with or without media sources.
 * Nothing is cached here, so state queries go to the module each time.
 */
#include "meeting/conference/record/record_hub_module.h"

#include "base/bind.h"
#include "base/file_path.h"
#include "meeting/conference/record/conf_record_impl.h"

namespace conf {

RecordHubModule::RecordHubModule(ConfRecorderFactory recorders)
    : module_(std::move(recorders)) {}

RecordHubModule::RecordHubModule(ConfRecorderFactory recorders,
                                 RecordMediaSources media)
    : module_(std::move(recorders), std::move(media)) {}

RecordHubModule::~RecordHubModule() = default;

// The object is its own interface, so the pointer is valid only as long as this module lives.
Record* RecordHubModule::record_interface() {
  return this;
}

// Points at a member; the caller must not delete it or keep it beyond this object.
RecordModule* RecordHubModule::record_module() {
  return &module_;
}

void RecordHubModule::OnLocalVoiceSourceChanged(bool added) {
  module_.OnLocalVoiceSourceChanged(added);
}

// Frees nothing: the object belongs to the unique_ptr its factory returned, and stays usable after
// this call.
int32_t RecordHubModule::Release() {
  return 0;
}

int32_t RecordHubModule::AddObserver(RecordObserver* observer) {
  module_.AddRecordObserver(observer);
  return 0;
}

int32_t RecordHubModule::RemoveObserver(RecordObserver* observer) {
  module_.RemoveRecordObserver(observer);
  return 0;
}

int32_t RecordHubModule::StartConfRecord(
    const std::string& path,
    int32_t mode,
    const std::vector<std::string>& accounts,
    int32_t flags) {
  return module_.StartConfRecord(base::FilePath(path), mode, accounts, flags);
}

// The 0 says only that the stop was passed on, not how the recording ended; the other stop calls
// answer the same way.
int32_t RecordHubModule::StopConfRecord() {
  module_.StopConfRecord();
  return 0;
}

int32_t RecordHubModule::StartScreenRecord(const std::string& file,
                                           const RecordParameters& parameters) {
  return module_.StartScreenRecord(base::FilePath(file), parameters);
}

int32_t RecordHubModule::StopScreenRecord() {
  module_.StopScreenRecord();
  return 0;
}

// The target goes on as the plain string it is, not as a file path as in StartScreenRecord.
int32_t RecordHubModule::StartScreenStream(const std::string& target,
                                           const RecordParameters& parameters) {
  return module_.StartScreenLive(target, parameters);
}

int32_t RecordHubModule::StopScreenStream() {
  module_.StopScreenLive();
  return 0;
}

int32_t RecordHubModule::StartMixRecord(const std::string& file,
                                        const RecordParameters& parameters) {
  return module_.StartMixRecord(base::FilePath(file), parameters);
}

int32_t RecordHubModule::StopMixRecord() {
  module_.StopMixRecord();
  return 0;
}

int32_t RecordHubModule::StartMixStream(const std::string& target,
                                        const RecordParameters& parameters) {
  return module_.StartMixLive(target, parameters);
}

int32_t RecordHubModule::StopMixStream() {
  module_.StopMixLive();
  return 0;
}

// Values above 2147483647 turn negative in the cast, so 4294967295 reaches the module as -1;
// RecorderCommand7 converts alike.
int32_t RecordHubModule::RecorderCommand6(uint32_t value) {
  module_.SetMixLayout(static_cast<int32_t>(value));
  return 0;
}

int32_t RecordHubModule::RecorderCommand7(uint32_t value) {
  module_.SetMixFillMode(static_cast<int32_t>(value));
  return 0;
}

int32_t RecordHubModule::StartSinglePointRecord(
    const std::string& file,
    const RecordParameters& parameters) {
  return module_.StartSinglePointRecord(base::FilePath(file), parameters);
}

int32_t RecordHubModule::StopSinglePointRecord() {
  module_.StopSinglePointRecord();
  return 0;
}

int32_t RecordHubModule::GetRecordState() {
  return module_.GetRecordState();
}

// Reflects the screen live alone and gives the same answer as IsScreenLiveActive; the mix live is
// asked through IsRecordActive.
bool RecordHubModule::IsRecordBusy() {
  return module_.IsScreenLive();
}

bool RecordHubModule::IsRecordActive() {
  return module_.IsMixLive();
}

bool RecordHubModule::IsRecording() {
  return module_.IsLive();
}

bool RecordHubModule::IsScreenLiveActive() {
  return module_.IsScreenLive();
}

HubModuleFactory RecordHubModuleFactory() {
  // Picks the overload below by its argument. The lambda is needed because CreateConfRecorder's
  // default options are not part of its function type, so a bound pointer would still want them.
  return RecordHubModuleFactory(
      base::BindRepeating([]() { return rec::CreateConfRecorder(); }));
}

HubModuleFactory RecordHubModuleFactory(ConfRecorderFactory recorders) {
  return base::BindRepeating(
      [](const ConfRecorderFactory& recorders,
         SharedData* /*hub*/) -> std::unique_ptr<HubModule> {
        // Copies the bound factory instead of moving it, since the callback may run again for
        // another module.
        return std::make_unique<RecordHubModule>(recorders);
      },
      recorders);
}

HubModuleFactory RecordHubModuleFactory(RecordMediaSourcesFactory media) {
  return base::BindRepeating(
      [](const RecordMediaSourcesFactory& media,
         SharedData* hub) -> std::unique_ptr<HubModule> {
        // The media factory runs here, when a module is built, and not when the callback is made,
        // so each module gets sources made for the hub it was built for.
        return std::make_unique<RecordHubModule>(
            base::BindRepeating([]() { return rec::CreateConfRecorder(); }),
            media.Run(hub));
      },
      media);
}

}  // namespace conf
