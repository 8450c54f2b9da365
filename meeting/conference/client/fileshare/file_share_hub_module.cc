/*
 * Ties the file-share module to its hub slot: the factory builds module and holder around the same
 * hub, and the holder hands the module out again by its own type or as the FileShare interface.
 */
#include "meeting/conference/client/fileshare/file_share_hub_module.h"

#include <utility>

#include "base/bind.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

FileShareHubModule::FileShareHubModule(
    SharedData* hub,
    std::unique_ptr<FileShareModuleImpl> module)
    : DataHubModule(hub->business_handler(), std::move(module)) {}

FileShareHubModule::~FileShareHubModule() = default;

FileShareModuleImpl* FileShareHubModule::file_share() {
  // The data module of this slot is always the module given above.
  return static_cast<FileShareModuleImpl*>(DataHubModule::GetDataModule());
}

FileShare* FileShareHubModule::file_share_interface() {
  return file_share();
}

HubModuleFactory FileShareHubModuleFactory(
    FileShareModuleImpl::Options options) {
  // The options stay bound to the repeating callback, so each run makes a fresh module from the
  // same settings.
  return base::BindRepeating(
      [](const FileShareModuleImpl::Options& options,
         SharedData* hub) -> std::unique_ptr<HubModule> {
        return std::make_unique<FileShareHubModule>(
            hub, std::make_unique<FileShareModuleImpl>(hub, options));
      },
      std::move(options));
}

}  // namespace conf
