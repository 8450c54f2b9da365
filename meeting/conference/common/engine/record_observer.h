// What the record module (the engine's Record interface, whose AddObserver
// takes it) reports to the user interface about its four media outputs
// (screen recording, mixed recording, screen live, mixed live): one
// operation per output and event, each with the output's result record.
// Each file of an output is opened (successfully or not), then saved and
// closed; a file split by size or time is saved and closed, and the next
// one opened. A file that fails while written is closed unsaved, and the
// output runs on until it is stopped.
// The module calls its observers on the UI thread, in the order they were
// added; an observer added twice is called once, and one removed while the
// list is walked is skipped for the rest of that round. Every operation has
// an empty default, so an observer overrides only what it follows.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_RECORD_OBSERVER_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_RECORD_OBSERVER_H_

#include <cstdint>
#include <string>

namespace conf {

// The outcome of one output's event.
struct RecordOutputResult {
  // True when the event succeeded (the file opened, was saved or closed
  // whole).
  bool done = false;
  // 0 no error; 1 the file or stream did not open; 2 RTMP time-out; 3 a
  // permanent error; anything else an error of no listed kind.
  int32_t error_kind = 0;
  // The output's file, UTF-8.
  std::string path;
};

class RecordObserver {
 public:
  virtual void OnScreenRecordOpened(const RecordOutputResult& /*result*/) {}
  virtual void OnScreenRecordSaved(const RecordOutputResult& /*result*/) {}
  virtual void OnScreenRecordClosed(const RecordOutputResult& /*result*/) {}
  virtual void OnMixRecordOpened(const RecordOutputResult& /*result*/) {}
  virtual void OnMixRecordSaved(const RecordOutputResult& /*result*/) {}
  virtual void OnMixRecordClosed(const RecordOutputResult& /*result*/) {}
  virtual void OnScreenLiveOpened(const RecordOutputResult& /*result*/) {}
  virtual void OnScreenLiveSaved(const RecordOutputResult& /*result*/) {}
  virtual void OnScreenLiveClosed(const RecordOutputResult& /*result*/) {}
  virtual void OnMixLiveOpened(const RecordOutputResult& /*result*/) {}
  virtual void OnMixLiveSaved(const RecordOutputResult& /*result*/) {}
  virtual void OnMixLiveClosed(const RecordOutputResult& /*result*/) {}

 protected:
  // Not deleted through this interface.
  virtual ~RecordObserver() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_RECORD_OBSERVER_H_
