// The business handler as an observer of the conference record: a record
// with business data (flag 16) opens two business sessions named with the
// own account and name, subflag 1 for the text messages and subflag 2 for
// the synchronised layouts, and the handler copies its entries into them
// through this object, which adapts the recorder to the handler's record
// sink. Lives on the handler's (the UI) thread, where the record module
// tells it and the handler writes.
#ifndef MEETING_CONFERENCE_RECORD_BUSINESS_RECORD_OBSERVER_H_
#define MEETING_CONFERENCE_RECORD_BUSINESS_RECORD_OBSERVER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "meeting/conference/client/common/record_module_observer.h"
#include "meeting/conference/common/business/business_record_sink.h"
#include "meeting/conference/common/engine/business_hub_module.h"

namespace conf {

class BusinessHandler;

class BusinessRecordObserver : public RecordModule::Observer,
                               public BusinessRecordSink {
 public:
  // The session subflags of the two business streams.
  static constexpr int32_t kTextSubflag = 1;
  static constexpr int32_t kLayoutSubflag = 2;

  // `handler` outlives this object.
  explicit BusinessRecordObserver(BusinessHandler* handler);
  BusinessRecordObserver(const BusinessRecordObserver&) = delete;
  BusinessRecordObserver& operator=(const BusinessRecordObserver&) = delete;
  // Stops feeding a running record.
  ~BusinessRecordObserver() override;

  // RecordModule::Observer:
  void OnConfRecordStart(const scoped_refptr<rec::IRecorder>& recorder,
                         int32_t mode,
                         const std::vector<std::string>& accounts,
                         int32_t flags) override;
  void OnConfRecordStop() override;
  void OnConfRecordPause() override;
  void OnConfRecordContinue() override;

  // BusinessRecordSink: one entry as a data object of its session.
  void Write(int32_t stream_id,
             scoped_refptr<base::RefCountedMemory> block,
             int32_t count) override;

 private:
  int32_t OpenSession(int32_t subflag,
                      const std::string& account,
                      const std::string& name);

  BusinessHandler* const handler_;
  scoped_refptr<rec::IRecorder> recorder_;
  int32_t text_session_ = -1;
  int32_t layout_session_ = -1;
  SEQUENCE_CHECKER(sequence_checker_);
};

// The business slot whose handler feeds the conference record.
class RecordingBusinessHubModule : public BusinessHubModule {
 public:
  explicit RecordingBusinessHubModule(SharedData* hub);
  ~RecordingBusinessHubModule() override;

  BusinessRecordObserver* record_observer() { return &observer_; }

  // HubModule:
  void AddRecordObserverTo(RecordModule* record) override;
  void RemoveRecordObserverFrom(RecordModule* record) override;

 private:
  BusinessRecordObserver observer_;
};

// The business slot's factory for a program that records.
std::unique_ptr<HubModule> CreateRecordingBusinessHubModule(SharedData* hub);

}  // namespace conf

#endif  // MEETING_CONFERENCE_RECORD_BUSINESS_RECORD_OBSERVER_H_
