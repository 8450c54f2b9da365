/*
 * Brings the two player back ends up and down together: the plug-in through the module manager,
 * the playback core through its own init and uninit calls. No state is kept here; whether the
 * plug-in is present is asked of the module manager by name each time.
 */
#include "core/vv/player_backends.h"

#include <string>

#include "base/base_paths.h"
#include "base/file_path.h"
#include "base/path_service.h"
#include "core/jbase/component_registry.h"
#include "core/jbase/module_manager.h"
#include "core/vv/media_player/ffplay/ffplay.h"
#include "core/vv/media_player/ffplay/ffplay_host.h"

namespace vv {

namespace {

// Serves both as the file's base name when loading and as the key for finding and unloading the
// module, so the two must stay equal.
constexpr char kVlcPluginName[] = "vlc";

}  // namespace

bool LoadVLCPlugin() {
  base::FilePath folder;
  if (!base::PathService::Get(base::DIR_MODULE, &folder))
    return false;
  const base::FilePath path = folder.Append(base::FilePath::FromUTF8Unsafe(
      std::string(kVlcPluginName) + base::kPluginFileExtension));
  return base::ModuleManager::GetInstance()->LoadModule(path, nullptr);
}

void UnloadVLCPlugin() {
  base::ModuleManager::GetInstance()->UnloadModule(kVlcPluginName);
}

bool IsVLCAvailable() {
  return base::ModuleManager::GetInstance()->FindModule(kVlcPluginName) !=
         nullptr;
}

bool StartPlayerBackends() {
  const bool vlc = LoadVLCPlugin();
  // Runs whether or not the plug-in loaded; only the plug-in's result is returned.
  InitFFmpegPlayer();
  return vlc;
}

void StopPlayerBackends() {
  UnloadVLCPlugin();
  FFPlayUninit();
}

}  // namespace vv
