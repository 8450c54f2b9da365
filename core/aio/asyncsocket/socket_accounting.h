// What a socket tells its engine about its traffic: the per-session byte
// counters of the traffic statistics and the records of the traffic dumps.
// Each call finds the engine's statistics or dump hooks through the shared
// state it is given and does nothing when the engine has none.
#ifndef CORE_AIO_ASYNCSOCKET_SOCKET_ACCOUNTING_H_
#define CORE_AIO_ASYNCSOCKET_SOCKET_ACCOUNTING_H_

#include <cstdint>
#include <string>

#include "base/ref_counted.h"
#include "core/aio/io_context.h"

class IoESharedData;

namespace aio {

bool RegisterTrafficKey(IoESharedData* shared, uint32_t key);
void UnregisterTrafficKey(IoESharedData* shared, uint32_t key);
void AddSentBytes(IoESharedData* shared, uint32_t key, uint32_t bytes);
void AddReceivedBytes(IoESharedData* shared, uint32_t key, uint32_t bytes);

void StartSendDump(IoESharedData* shared,
                   int32_t session_id,
                   const std::string& path);
void StartRecvDump(IoESharedData* shared,
                   int32_t session_id,
                   const std::string& path);
void StopSendDump(IoESharedData* shared, int32_t session_id);
void StopRecvDump(IoESharedData* shared, int32_t session_id);
void RecordSend(IoESharedData* shared,
                int32_t session_id,
                scoped_refptr<IoEContext> context);
void RecordRecv(IoESharedData* shared,
                int32_t session_id,
                scoped_refptr<IoEContext> context);

}  // namespace aio

#endif  // CORE_AIO_ASYNCSOCKET_SOCKET_ACCOUNTING_H_
