// What the sockets call while a session's traffic dump is switched on: thin
// forwards to the long-running worker of the socket's own engine. Stateless
// apart from that engine; made at start-up before any drive exists and
// deleted at stop after the drives are gone.
#ifndef CORE_AIO_DUMP_HOOKS_H_
#define CORE_AIO_DUMP_HOOKS_H_

#include <cstdint>

#include "base/ref_counted.h"

class IoESharedData;

namespace aio {
class IoEContext;
}

class DumpHooks {
 public:
  // `shared_data` is the engine the hooks belong to; it outlives them.
  explicit DumpHooks(IoESharedData* shared_data);
  DumpHooks(const DumpHooks&) = delete;
  DumpHooks& operator=(const DumpHooks&) = delete;
  ~DumpHooks();

  // Each does nothing while the engine has no worker.
  void RecordSendToDump(int32_t session_id,
                        scoped_refptr<aio::IoEContext> context);
  void RecordRecvToDump(int32_t session_id,
                        scoped_refptr<aio::IoEContext> context);
  void StartSendDump(int32_t session_id, const char* path);
  void StartRecvDump(int32_t session_id, const char* path);
  void StopSendDump(int32_t session_id);
  void StopRecvDump(int32_t session_id);

 private:
  IoESharedData* const shared_data_;
};

#endif  // CORE_AIO_DUMP_HOOKS_H_
