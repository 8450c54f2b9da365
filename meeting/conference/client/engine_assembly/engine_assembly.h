// The hub of the program's engine, assembled: the media engine (with the
// screen and window capturers) that the hub starts before its modules and
// stops after them, and the slot factories: the engine's own business
// module with the video and voice client modules over the media engine's
// root, the screen-share client module over its two capturers, the
// file-share, whiteboard, media play, IP stream and camera-control client
// modules in their slots, and the net-render module in the external device
// slot.
// conf::EngineImpl() is made of these (assembled_engine.cc); tests may give
// them to the engine's other constructor.
//
// A process runs one media engine at a time; the factories run on the
// hub's (user-interface) thread.
#ifndef MEETING_CONFERENCE_CLIENT_ENGINE_ASSEMBLY_ENGINE_ASSEMBLY_H_
#define MEETING_CONFERENCE_CLIENT_ENGINE_ASSEMBLY_ENGINE_ASSEMBLY_H_

#include "meeting/conference/common/engine/hub_module.h"

namespace conf {

class SharedData;
class VoiceModuleImpl;

// Starts an AssembledMediaEngine with the hub's start options; an engine
// that does not start keeps the hub stopped.
HubMediaEngineFactory AssembledHubMediaEngineFactory();

// The slots' factories, for a hub whose media engine is the assembled one.
// Without an engine root (the media library made no engine object, or the
// hub's media engine is another) the video and voice slots stay empty.
HubModuleFactories AssembledHubModuleFactories();

// The voice client module in a started hub's voice slot; null before Init,
// after Shutdown or when the slot holds another module or none.
VoiceModuleImpl* AssembledVoiceModule(SharedData* hub);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_ENGINE_ASSEMBLY_ENGINE_ASSEMBLY_H_
