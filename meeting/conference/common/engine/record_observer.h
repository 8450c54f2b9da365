// What the record module (the engine's Record interface, whose AddObserver
// takes it) reports to the user interface about its four media outputs
// (screen recording, mixed recording, screen live, mixed live): one
// operation per output and event, each with the output's result record.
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
  // On a close: true when the output stopped for good, false when only the
  // current file was closed to go on in a new one (files split by size or
  // time).
  bool done = false;
  // 0 no error; 1 the file or stream did not open; 2 RTMP time-out; 3 a
  // permanent error; anything else an error of no listed kind.
  int32_t error_kind = 0;
  // The output's file, UTF-8.
  std::string path;
};

class RecordObserver {
 public:
  virtual void OnScreenRecordStarted(const RecordOutputResult& /*result*/) {}
  virtual void OnScreenRecordStopped(const RecordOutputResult& /*result*/) {}
  virtual void OnScreenRecordError(const RecordOutputResult& /*result*/) {}
  virtual void OnMixRecordStarted(const RecordOutputResult& /*result*/) {}
  virtual void OnMixRecordStopped(const RecordOutputResult& /*result*/) {}
  virtual void OnMixRecordError(const RecordOutputResult& /*result*/) {}
  virtual void OnScreenLiveStarted(const RecordOutputResult& /*result*/) {}
  virtual void OnScreenLiveStopped(const RecordOutputResult& /*result*/) {}
  virtual void OnScreenLiveError(const RecordOutputResult& /*result*/) {}
  virtual void OnMixLiveStarted(const RecordOutputResult& /*result*/) {}
  virtual void OnMixLiveStopped(const RecordOutputResult& /*result*/) {}
  virtual void OnMixLiveError(const RecordOutputResult& /*result*/) {}

 protected:
  // Not deleted through this interface.
  virtual ~RecordObserver() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_RECORD_OBSERVER_H_
