// Reads every record kind in its stream form, and the record lists, from
// arbitrary bytes: no crash, no hang, no allocation beyond the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <google/protobuf/stubs/logging.h>
#include "core/jbase/byte_stream.h"
#include "core/jbase/memory_stream.h"
#include "meeting/conference/common/access_server_run_state_wrapper.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/record_list.h"
#include "meeting/conference/common/run_state_wrapper.h"
#include "meeting/conference/common/subtitle.h"
#include "meeting/conference/common/sync_layout.h"

namespace {

template <typename Record>
void ReadOne(const uint8_t* data, size_t size) {
  // The stream covers only the bytes after the selector; with none left the loop body never runs.
  base::ByteStream stream(data, size);
  try {
    // Reads records back to back until the input is used up. Each read has to consume at least one
    // byte or throw, otherwise this loop would never end.
    while (stream.Tell() < size) {
      // A fresh record each time keeps fields of the previous one from leaking into the next.
      Record record;
      stream >> record;
      // What was read must write back in its stream form.
      base::MemoryStream out;
      out << record;
    }
  } catch (base::ByteStream::Exception* e) {
    // The exception is thrown as a pointer, so the handler owns it; without the delete each
    // refused input would leak and the leak would be reported.
    delete e;
  }
}

template <typename Record>
void ReadList(const uint8_t* data, size_t size) {
  base::ByteStream stream(data, size);
  std::vector<Record> list;
  try {
    conf::ReadRecordList(stream, list);
  } catch (base::ByteStream::Exception* e) {
    delete e;
  }
  // Runs after a refused read too, so a partly filled list must also be writable. It lies outside
  // the try, so an exception from writing escapes as a crash.
  base::MemoryStream out;
  conf::WriteRecordList(out, list);
}

}  // namespace

// Refused messages are the point: protobuf need not report them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Must come before data[0] is read; otherwise --size would also wrap around to a huge value.
  if (size == 0)
    return 0;
  // The first byte picks the record kind and the rest is its input. A first byte of 35 gives 35 %
  // 16 = 3, the attribute case; 31 gives 15, which only the default takes.
  const uint8_t selector = data[0] % 16;
  ++data;
  --size;
  switch (selector) {
    case 0:
      ReadOne<conf::QConfAttendee>(data, size);
      break;
    case 1:
      ReadOne<conf::QConfAttendeeBase>(data, size);
      break;
    case 2: {
      ReadOne<conf::QConfRunState>(data, size);
      // Starts over on the same bytes, because ReadOne keeps its records to itself and the
      // subtitle step needs a decoded state.
      base::ByteStream stream(data, size);
      conf::QConfRunState state;
      try {
        stream >> state;
        conf::QConfSubtitle subtitle;
        conf::ReadRunStateSubtitle(state, &subtitle);
      } catch (base::ByteStream::Exception* e) {
        delete e;
      }
      break;
    }
    case 3:
      ReadOne<conf::QConfAttribute>(data, size);
      break;
    case 4: {
      ReadOne<conf::QConfSyncState>(data, size);
      base::ByteStream stream(data, size);
      // Decodes the same bytes as a different type from the one above, then runs the layout
      // arithmetic on whatever frames came out.
      conf::QConfSyncData sync;
      try {
        stream >> sync;
        for (const auto& frame : sync.Get().frames()) {
          (void)conf::BoundedCellCount(frame);
          (void)conf::ScaleSyncPosition(sync.Get(), frame.position(),
                                        {0, 0, 1920, 1080});
        }
      } catch (base::ByteStream::Exception* e) {
        delete e;
      }
      break;
    }
    case 5:
      ReadOne<conf::QConfRemoteMonitor>(data, size);
      break;
    case 6:
      ReadList<conf::QConfVote>(data, size);
      break;
    case 7:
      ReadList<conf::QSigninInfo>(data, size);
      break;
    case 8:
      ReadOne<conf::QConfGroup>(data, size);
      break;
    case 9:
      ReadList<conf::QFileStore>(data, size);
      break;
    case 10:
      ReadList<conf::QFileDownloadState>(data, size);
      break;
    case 11:
      ReadOne<conf::QConfTextMessage>(data, size);
      break;
    case 12:
      ReadList<conf::QConfWaitEntryAttendee>(data, size);
      break;
    case 13:
      ReadList<conf::QVideoDeviceState>(data, size);
      break;
    case 14:
      // Each call opens its own stream, so all three kinds see the same bytes from the start.
      ReadList<conf::QConfVoiceSpeaker>(data, size);
      ReadList<conf::QConfVideoShower>(data, size);
      ReadList<conf::QConfScreenSharer>(data, size);
      break;
    default: {
      ReadOne<conf::QAccessServerRunState>(data, size);
      base::ByteStream stream(data, size);
      std::vector<int32_t> numbers;
      try {
        conf::ReadInt32List(stream, numbers);
      } catch (base::ByteStream::Exception* e) {
        delete e;
      }
      break;
    }
  }
  return 0;
}
