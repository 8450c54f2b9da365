// The media player back ends that run while the media engine runs: the
// playback core's host operations, and the "vlc" plug-in, loaded from the
// program's folder through the plug-in registry. Called by the media engine's
// start and stop on their thread.
#ifndef CORE_VV_PLAYER_BACKENDS_H_
#define CORE_VV_PLAYER_BACKENDS_H_

namespace vv {

// Loads the plug-in, then installs the playback core's host. False when the
// plug-in did not load; the players then have no VLC back end.
bool StartPlayerBackends();
// Unloads the plug-in, then shuts the playback core down.
void StopPlayerBackends();

// The plug-in file, "vlc" with the plug-in extension in the program's
// folder. A missing or unloadable file is no error. False when not loaded.
bool LoadVLCPlugin();
void UnloadVLCPlugin();
// True while the plug-in registry holds the loaded module "vlc".
bool IsVLCAvailable();

}  // namespace vv

#endif  // CORE_VV_PLAYER_BACKENDS_H_
