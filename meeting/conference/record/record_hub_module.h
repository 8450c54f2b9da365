// The client record module in the hub's record slot, the first the hub
// makes and among the last it deletes: the engine's Record interface
// forwards here, the screen and mixed streams as the module's live
// outputs, the two recorder commands as the mixed recording's layout and
// fill mode. Lives on the hub's thread.
#ifndef MEETING_CONFERENCE_RECORD_RECORD_HUB_MODULE_H_
#define MEETING_CONFERENCE_RECORD_RECORD_HUB_MODULE_H_

#include <memory>
#include <string>
#include <vector>

#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/hub_module.h"
#include "meeting/conference/record/client_record_module.h"

namespace conf {

class RecordHubModule : public HubModule, public Record {
 public:
  // The program's media recorders without a desktop or own voice, or those
  // of `media`.
  explicit RecordHubModule(ConfRecorderFactory recorders);
  RecordHubModule(ConfRecorderFactory recorders, RecordMediaSources media);
  RecordHubModule(const RecordHubModule&) = delete;
  RecordHubModule& operator=(const RecordHubModule&) = delete;
  ~RecordHubModule() override;

  ClientRecordModule* record() { return &module_; }

  // HubModule:
  Record* record_interface() override;
  RecordModule* record_module() override;
  void OnLocalVoiceSourceChanged(bool added) override;

  // Record:
  int32_t Release() override;
  int32_t AddObserver(RecordObserver* observer) override;
  int32_t RemoveObserver(RecordObserver* observer) override;
  int32_t StartConfRecord(const std::string& path,
                          int32_t mode,
                          const std::vector<std::string>& accounts,
                          int32_t flags) override;
  int32_t StopConfRecord() override;
  int32_t StartScreenRecord(const std::string& file,
                            const RecordParameters& parameters) override;
  int32_t StopScreenRecord() override;
  int32_t StartScreenStream(const std::string& target,
                            const RecordParameters& parameters) override;
  int32_t StopScreenStream() override;
  int32_t StartMixRecord(const std::string& file,
                         const RecordParameters& parameters) override;
  int32_t StopMixRecord() override;
  int32_t StartMixStream(const std::string& target,
                         const RecordParameters& parameters) override;
  int32_t StopMixStream() override;
  int32_t RecorderCommand6(uint32_t value) override;
  int32_t RecorderCommand7(uint32_t value) override;
  int32_t StartSinglePointRecord(const std::string& file,
                                 const RecordParameters& parameters) override;
  int32_t StopSinglePointRecord() override;
  int32_t GetRecordState() override;
  // The engine's names of the module's live queries.
  bool IsRecordBusy() override;
  bool IsRecordActive() override;
  bool IsRecording() override;
  bool IsScreenLiveActive() override;

 private:
  ClientRecordModule module_;
};

// What the media recordings take from the engine whose hub makes the slot;
// the hub's modules made later are looked up when a recording starts.
using RecordMediaSourcesFactory =
    base::RepeatingCallback<RecordMediaSources(SharedData* hub)>;

// The record slot's factory: the program's conference recorders, or those
// `recorders` makes; the program's conference recorders with the media
// sources that `media` gives for the hub.
HubModuleFactory RecordHubModuleFactory();
HubModuleFactory RecordHubModuleFactory(ConfRecorderFactory recorders);
HubModuleFactory RecordHubModuleFactory(RecordMediaSourcesFactory media);

}  // namespace conf

#endif  // MEETING_CONFERENCE_RECORD_RECORD_HUB_MODULE_H_
