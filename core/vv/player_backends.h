// The media player back ends that run while the media engine runs: the
// "vlc" plug-in, loaded from the program's folder through the plug-in
// registry. Called by the media engine's start and stop on their thread.
#ifndef CORE_VV_PLAYER_BACKENDS_H_
#define CORE_VV_PLAYER_BACKENDS_H_

namespace vv {

// False when the plug-in did not load; the players then have no VLC back end.
bool StartPlayerBackends();
void StopPlayerBackends();

}  // namespace vv

#endif  // CORE_VV_PLAYER_BACKENDS_H_
