// Holds the engine's record module for the control center and the windows,
// which start and stop recordings through record(). Observers of the
// recordings register with the module itself.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_RECORD_WRAPPER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_RECORD_WRAPPER_H_

namespace conf {

class Record;

class ConfRecordWrapper {
 public:
  // `record` must outlive the wrapper; it is not owned.
  explicit ConfRecordWrapper(Record* record) : record_(record) {}
  ConfRecordWrapper(const ConfRecordWrapper&) = delete;
  ConfRecordWrapper& operator=(const ConfRecordWrapper&) = delete;
  virtual ~ConfRecordWrapper() = default;

  Record* record() const { return record_; }

 private:
  Record* const record_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_RECORD_WRAPPER_H_
