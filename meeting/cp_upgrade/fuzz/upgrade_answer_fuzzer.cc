// The upgrade client's decoder of the answer command: any body either
// reaches the observer as one whole answer or is refused with the byte
// stream's exception, never more.
#include <cstddef>
#include <cstdint>
#include <string>

#include <google/protobuf/stubs/logging.h>

#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/cp_upgrade/client_to_uc_client_handler.h"

namespace {

class CountingObserver : public cp_upgrade::ClientToUC_ClientHandler::Observer {
 public:
  void OnGetUpgradeInfoRespond(const scoped_refptr<aio::Session>&,
                               uint64_t,
                               uint64_t,
                               int32_t,
                               uint64_t,
                               const std::string& product_id,
                               uint32_t,
                               uint32_t,
                               const std::string& build_version,
                               const cp_db_data::upgrade_info& info) override {
    ++answers;
    bytes +=
        product_id.size() + build_version.size() + info.description().size();
  }
  int answers = 0;
  size_t bytes = 0;
};

}  // namespace

// Refused messages are the point: protobuf need not report them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  cp_upgrade::ClientToUC_ClientHandler handler;
  CountingObserver observer;
  handler.AddObserver(&observer);
  // The first byte picks the command and is not part of the body, so both
  // the request and the answer path see every body.
  const uint16_t command = (data[0] & 1) ? 4034 : 4672;
  ++data;
  --size;
  try {
    handler.HandlePdu(nullptr, command, data, static_cast<uint32_t>(size));
  } catch (base::ByteStream::Exception* e) {
    delete e;
  }
  handler.RemoveObserver(&observer);
  if (observer.answers > 1 || observer.bytes > size)
    __builtin_trap();
  return 0;
}
