#include "meeting/conference/common/engine/hub_module_tables.h"

namespace conf {

using K = HubModuleKind;

const HubModuleKind kHubCreationOrder[kHubModuleCount] = {
    K::kRecord,   K::kBusiness,  K::kExternalDevice, K::kVideo,
    K::kVoice,    K::kFileShare, K::kScreenShare,    K::kWhiteboard,
    K::kIPCamera, K::kIPStream,  K::kMediaPlay,      K::kPtz,
    K::kPlayback,
};

const HubServiceEntry kHubServices[6] = {
    {K::kBusiness, 11, false, 64, false},
    {K::kVideo, 13, true, 64, true},
    {K::kVoice, 12, true, 64, true},
    {K::kFileShare, 17, true, 64, true},
    {K::kScreenShare, 15, true, 64, true},
    {K::kWhiteboard, 14, false, 64, true},
};

const HubModuleKind kHubObserverRemovalOrder[5] = {
    K::kWhiteboard, K::kScreenShare, K::kFileShare, K::kVideo, K::kVoice,
};

const HubModuleKind kHubDeregistrationOrder[6] = {
    K::kWhiteboard, K::kScreenShare, K::kFileShare,
    K::kVoice,      K::kVideo,       K::kBusiness,
};

const HubModuleKind kHubShutdownOrder[kHubModuleCount - 1] = {
    K::kIPCamera,    K::kIPStream,       K::kMediaPlay, K::kFileShare,
    K::kScreenShare, K::kWhiteboard,     K::kPtz,       K::kVoice,
    K::kVideo,       K::kExternalDevice, K::kBusiness,  K::kRecord,
};

const HubModuleKind kHubDestructionOrder[kHubModuleCount] = {
    K::kExternalDevice, K::kPlayback, K::kPtz,        K::kMediaPlay,
    K::kIPStream,       K::kIPCamera, K::kWhiteboard, K::kFileShare,
    K::kScreenShare,    K::kVoice,    K::kVideo,      K::kRecord,
    K::kBusiness,
};

const HubServiceEntry* FindHubService(HubModuleKind module) {
  for (const HubServiceEntry& entry : kHubServices) {
    if (entry.module == module)
      return &entry;
  }
  return nullptr;
}

}  // namespace conf
