// The hub's fixed orders: in which order the modules are created, registered
// as network services, detached from the data-server observer, deregistered
// and deleted. Every slot is listed whether or not its module exists.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_HUB_MODULE_TABLES_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_HUB_MODULE_TABLES_H_

#include <cstdint>

#include "meeting/conference/common/engine/hub_module.h"

namespace conf {

struct HubServiceEntry {
  HubModuleKind module;
  uint8_t service_id;
  // False: the service runs on the registering (user-interface) thread.
  bool own_thread;
  int max_sessions;
  // Data modules take the hub's data-server observer once registered.
  bool data_server_observer;
};

// Record, business, external device, video, voice, file share, screen
// share, whiteboard, IP camera, IP stream, media play, PTZ, playback.
extern const HubModuleKind kHubCreationOrder[kHubModuleCount];
// Business 11, video 13, voice 12, file share 17, screen share 15,
// whiteboard 14, external device 18 (on a thread of its own, for the
// net-render hosts' discovery and connections).
extern const HubServiceEntry kHubServices[7];
// Whiteboard, screen share, file share, video, voice.
extern const HubModuleKind kHubObserverRemovalOrder[5];
// Services 18, 14, 15, 17, 12, 13, 11: the external device module first, as
// it forwards what the video and voice modules have.
extern const HubModuleKind kHubDeregistrationOrder[7];
// Shutdown deletes every module but playback, users before what they use:
// media play before video and voice, whose sources it holds.
extern const HubModuleKind kHubShutdownOrder[kHubModuleCount - 1];
// The destructor deletes what remains.
extern const HubModuleKind kHubDestructionOrder[kHubModuleCount];

// The registration entry of a module, or null for one that is no service.
const HubServiceEntry* FindHubService(HubModuleKind module);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_HUB_MODULE_TABLES_H_
