#include "meeting/download/download_server.h"

#include "meeting/download/download_server_impl.h"

namespace download {

std::unique_ptr<DownloadServer> CreateDownloadServer(
    DownloadServer::Transport* transport) {
  return std::make_unique<DownloadServerImpl>(transport);
}

}  // namespace download
