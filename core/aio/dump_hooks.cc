#include "core/aio/dump_hooks.h"

#include <utility>

#include "core/aio/io_context.h"
#include "core/aio/longtime_worker.h"
#include "core/aio/shared_data.h"

DumpHooks::DumpHooks(IoESharedData* shared_data) : shared_data_(shared_data) {}

DumpHooks::~DumpHooks() = default;

namespace {

LongTimeWorker* WorkerOf(IoESharedData* shared_data) {
  return shared_data ? shared_data->GetLongTimeWorker() : nullptr;
}

}  // namespace

void DumpHooks::RecordSendToDump(int32_t session_id,
                                 scoped_refptr<aio::IoEContext> context) {
  if (LongTimeWorker* worker = WorkerOf(shared_data_))
    worker->RecordSend(session_id, std::move(context));
}

void DumpHooks::RecordRecvToDump(int32_t session_id,
                                 scoped_refptr<aio::IoEContext> context) {
  if (LongTimeWorker* worker = WorkerOf(shared_data_))
    worker->RecordRecv(session_id, std::move(context));
}

void DumpHooks::StartSendDump(int32_t session_id, const char* path) {
  if (LongTimeWorker* worker = WorkerOf(shared_data_))
    worker->RegSendDump(session_id, path ? path : "");
}

void DumpHooks::StartRecvDump(int32_t session_id, const char* path) {
  if (LongTimeWorker* worker = WorkerOf(shared_data_))
    worker->RegRecvDump(session_id, path ? path : "");
}

void DumpHooks::StopSendDump(int32_t session_id) {
  if (LongTimeWorker* worker = WorkerOf(shared_data_))
    worker->UnregSendDump(session_id);
}

void DumpHooks::StopRecvDump(int32_t session_id) {
  if (LongTimeWorker* worker = WorkerOf(shared_data_))
    worker->UnregRecvDump(session_id);
}
