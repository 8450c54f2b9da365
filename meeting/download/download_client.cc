#include "meeting/download/download_client.h"

#include "meeting/download/download_client_impl.h"

namespace download {

std::unique_ptr<DownloadClient> CreateDownloadClient(
    DownloadClient::Transport* transport) {
  return std::make_unique<DownloadClientImpl>(transport);
}

}  // namespace download
