// The file-share module in its hub slot: the hub registers the module as
// network service 17 on a thread of its own; the holder follows the
// business module for it (the start and stop of work and the data-server
// events, as every data module's holder does) and gives the engine's facade
// the module's FileShare face.
//
// Made and destroyed on the hub's (user-interface) thread, after and before
// the business module.
#ifndef MEETING_CONFERENCE_CLIENT_FILESHARE_FILE_SHARE_HUB_MODULE_H_
#define MEETING_CONFERENCE_CLIENT_FILESHARE_FILE_SHARE_HUB_MODULE_H_

#include <memory>

#include "meeting/conference/client/fileshare/file_share_module_impl.h"
#include "meeting/conference/common/engine/data_hub_module.h"

namespace conf {

class FileShareHubModule : public DataHubModule {
 public:
  FileShareHubModule(SharedData* hub,
                     std::unique_ptr<FileShareModuleImpl> module);
  FileShareHubModule(const FileShareHubModule&) = delete;
  FileShareHubModule& operator=(const FileShareHubModule&) = delete;
  ~FileShareHubModule() override;

  FileShareModuleImpl* file_share();

  // HubModule:
  FileShare* file_share_interface() override;
};

// The factory of the file-share slot.
HubModuleFactory FileShareHubModuleFactory(
    FileShareModuleImpl::Options options = FileShareModuleImpl::Options());

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_FILESHARE_FILE_SHARE_HUB_MODULE_H_
