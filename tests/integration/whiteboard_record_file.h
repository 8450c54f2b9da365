// The headless client's stand-in for the conference record of a
// whiteboard: a recorder that writes every data object of its sessions to
// one file as it comes, each as a u32 length (little-endian) followed by
// its bytes, and the reader of such a file. The whiteboard meeting records
// its snapshot first, then its live commands, so the file replays the
// board from the moment the recording started.
#ifndef TESTS_INTEGRATION_WHITEBOARD_RECORD_FILE_H_
#define TESTS_INTEGRATION_WHITEBOARD_RECORD_FILE_H_

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"
#include "meeting/conference/client/common/conf_recorder.h"

namespace integration {

// Recorded objects larger than this are refused by the reader.
constexpr uint32_t kMaxRecordObject = 64u << 20;
// The reader takes regular files of at most this many bytes.
constexpr int64_t kMaxRecordFile = int64_t{1} << 30;

// Written from the meeting's thread and from its snapshot writer; every
// call takes the recorder's lock.
class WhiteboardRecordFile : public rec::IRecorder {
 public:
  // Null when the file cannot be created.
  static scoped_refptr<WhiteboardRecordFile> Create(const std::string& path);

  // rec::IRecorder:
  int Open(const base::FilePath&) override { return 0; }
  int Pause() override { return 0; }
  int Continue() override { return 0; }
  bool IsPaused() const override { return false; }
  int AddSession(int32_t kind,
                 int32_t sub_kind,
                 const std::string& first_name,
                 const std::string& second_name,
                 int32_t* session_id) override;
  int RemoveSession(int32_t session_id) override;
  int RecordData(int32_t session_id,
                 std::vector<scoped_refptr<base::RefCountedMemory>> buffers,
                 bool key) override;

  // Closes the file; what comes later is dropped.
  void Close();
  // Objects written so far, and whether a write failed.
  size_t objects() const;
  bool failed() const;

 private:
  explicit WhiteboardRecordFile(FILE* file);
  ~WhiteboardRecordFile() override;

  mutable std::mutex lock_;
  FILE* file_;
  int32_t nextSession_ = 0;
  size_t objects_ = 0;
  bool failed_ = false;
};

// The objects of such a file in order; nullopt (and `error` said) for a
// file that cannot be read, a truncated object or one above the limit.
std::optional<std::vector<std::vector<uint8_t>>> ReadWhiteboardRecordFile(
    const std::string& path,
    std::string* error);

}  // namespace integration

#endif  // TESTS_INTEGRATION_WHITEBOARD_RECORD_FILE_H_
