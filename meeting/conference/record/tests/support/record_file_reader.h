// Runs the independent Python reader on a record file.
#ifndef MEETING_CONFERENCE_RECORD_TESTS_SUPPORT_RECORD_FILE_READER_H_
#define MEETING_CONFERENCE_RECORD_TESTS_SUPPORT_RECORD_FILE_READER_H_

#include <string>

#include <nlohmann/json.hpp>

#include "core/kit/base/file_path.h"

namespace rec {
namespace test {

// The reader's summary of |path| (version, times, objects with hex
// payloads, sessions, time_index, no_key, tables_missing), or an error
// text in |error| and a null result when the reader refuses the file.
nlohmann::json ReadWithIndependentReader(const base::FilePath& path,
                                         std::string* error);

}  // namespace test
}  // namespace rec

#endif  // MEETING_CONFERENCE_RECORD_TESTS_SUPPORT_RECORD_FILE_READER_H_
