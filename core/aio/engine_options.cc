#include "core/aio/engine_options.h"

#include "core/aio/drive_model.h"

namespace aio {

EngineOptions MakeDefaultEngineOptions(bool profile) {
  EngineOptions options;
  options.iocp_drive = 1;
  options.select_drive = GetAioDriveModel() == 1 ? 1 : 0;
  options.rudp_drives = 1;
  options.ipc_drive = profile ? 1 : 0;
  options.network_status = profile ? 0 : 1;
  options.rudp_speed_test = profile ? 0 : 1;
  options.wsa_event_drive = profile ? 0 : 1;
  options.proxy_table_size = 256;
  options.rudp_table_size = profile ? 8192 : 256;
  options.reserved12 = 256;
  return options;
}

}  // namespace aio
