#include "meeting/conference/common/engine/hub_module_tables.h"

namespace conf {

// Short name for the tables of this file.
using HubSlot = HubModuleKind;

const HubModuleKind kHubCreationOrder[kHubModuleCount] = {
    HubSlot::kRecord,      HubSlot::kBusiness,   HubSlot::kExternalDevice,
    HubSlot::kVideo,       HubSlot::kVoice,      HubSlot::kFileShare,
    HubSlot::kScreenShare, HubSlot::kWhiteboard, HubSlot::kIPCamera,
    HubSlot::kIPStream,    HubSlot::kMediaPlay,  HubSlot::kPtz,
    HubSlot::kPlayback,
};

const HubServiceEntry kHubServices[7] = {
    {HubSlot::kBusiness, 11, false, 64, false},
    {HubSlot::kVideo, 13, true, 64, true},
    {HubSlot::kVoice, 12, true, 64, true},
    {HubSlot::kFileShare, 17, true, 64, true},
    {HubSlot::kScreenShare, 15, true, 64, true},
    {HubSlot::kWhiteboard, 14, false, 64, true},
    {HubSlot::kExternalDevice, 18, true, 64, false},
};

const HubModuleKind kHubObserverRemovalOrder[5] = {
    HubSlot::kWhiteboard, HubSlot::kScreenShare, HubSlot::kFileShare,
    HubSlot::kVideo,      HubSlot::kVoice,
};

const HubModuleKind kHubDeregistrationOrder[7] = {
    HubSlot::kExternalDevice, HubSlot::kWhiteboard, HubSlot::kScreenShare,
    HubSlot::kFileShare,      HubSlot::kVoice,      HubSlot::kVideo,
    HubSlot::kBusiness,
};

const HubModuleKind kHubShutdownOrder[kHubModuleCount - 1] = {
    HubSlot::kIPCamera,    HubSlot::kIPStream,
    HubSlot::kMediaPlay,   HubSlot::kFileShare,
    HubSlot::kScreenShare, HubSlot::kWhiteboard,
    HubSlot::kPtz,         HubSlot::kVoice,
    HubSlot::kVideo,       HubSlot::kExternalDevice,
    HubSlot::kBusiness,    HubSlot::kRecord,
};

const HubModuleKind kHubDestructionOrder[kHubModuleCount] = {
    HubSlot::kExternalDevice, HubSlot::kPlayback,  HubSlot::kPtz,
    HubSlot::kMediaPlay,      HubSlot::kIPStream,  HubSlot::kIPCamera,
    HubSlot::kWhiteboard,     HubSlot::kFileShare, HubSlot::kScreenShare,
    HubSlot::kVoice,          HubSlot::kVideo,     HubSlot::kRecord,
    HubSlot::kBusiness,
};

const HubServiceEntry* FindHubService(HubModuleKind module) {
  for (const HubServiceEntry& entry : kHubServices) {
    if (entry.module == module)
      return &entry;
  }
  return nullptr;
}

}  // namespace conf
