#include "core/aio/asyncsocket/socket_accounting.h"

#include <utility>

#include "core/aio/dump_hooks.h"
#include "core/aio/shared_data.h"
#include "core/aio/traffic_statistics.h"

namespace aio {

namespace {

IoETrafficStatistics* Statistics(IoESharedData* shared) {
  return shared ? shared->GetTrafficStatistics() : nullptr;
}

DumpHooks* Dumps(IoESharedData* shared) {
  return shared ? shared->GetDumpHooks() : nullptr;
}

}  // namespace

bool RegisterTrafficKey(IoESharedData* shared, uint32_t key) {
  IoETrafficStatistics* statistics = Statistics(shared);
  return statistics ? statistics->Register(key) : false;
}

void UnregisterTrafficKey(IoESharedData* shared, uint32_t key) {
  if (IoETrafficStatistics* statistics = Statistics(shared))
    statistics->Unregister(key);
}

void AddSentBytes(IoESharedData* shared, uint32_t key, uint32_t bytes) {
  if (IoETrafficStatistics* statistics = Statistics(shared))
    statistics->AddSent(key, bytes);
}

void AddReceivedBytes(IoESharedData* shared, uint32_t key, uint32_t bytes) {
  if (IoETrafficStatistics* statistics = Statistics(shared))
    statistics->AddReceived(key, bytes);
}

void StartSendDump(IoESharedData* shared,
                   int32_t session_id,
                   const std::string& path) {
  if (DumpHooks* dumps = Dumps(shared))
    dumps->StartSendDump(session_id, path.c_str());
}

void StartRecvDump(IoESharedData* shared,
                   int32_t session_id,
                   const std::string& path) {
  if (DumpHooks* dumps = Dumps(shared))
    dumps->StartRecvDump(session_id, path.c_str());
}

void StopSendDump(IoESharedData* shared, int32_t session_id) {
  if (DumpHooks* dumps = Dumps(shared))
    dumps->StopSendDump(session_id);
}

void StopRecvDump(IoESharedData* shared, int32_t session_id) {
  if (DumpHooks* dumps = Dumps(shared))
    dumps->StopRecvDump(session_id);
}

void RecordSend(IoESharedData* shared,
                int32_t session_id,
                scoped_refptr<IoEContext> context) {
  if (DumpHooks* dumps = Dumps(shared))
    dumps->RecordSendToDump(session_id, std::move(context));
}

void RecordRecv(IoESharedData* shared,
                int32_t session_id,
                scoped_refptr<IoEContext> context) {
  if (DumpHooks* dumps = Dumps(shared))
    dumps->RecordRecvToDump(session_id, std::move(context));
}

}  // namespace aio
