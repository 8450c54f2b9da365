// The process-wide set of loaded plug-in shared objects, each held under its
// module name (the file name without its extension: ".../onvif.so" gives
// "onvif").
#ifndef CORE_JBASE_MODULE_MANAGER_H_
#define CORE_JBASE_MODULE_MANAGER_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/file_path.h"
#include "core/jbase/plugin_module.h"

namespace base {

class ModuleManager {
 public:
  struct ModuleEntry {
    std::string name;
    // UTF-8 form of the full path the module was loaded from.
    std::string path;
    std::unique_ptr<PluginModule> module;
  };

  // Made on first use, never destroyed: modules registered as components stay
  // loaded until the process ends.
  static ModuleManager* GetInstance();

  ModuleManager();
  ModuleManager(const ModuleManager&) = delete;
  ModuleManager& operator=(const ModuleManager&) = delete;
  // Unloads every module in name order.
  ~ModuleManager();

  // Loads and initialises the plug-in at `path`. A path that is already loaded
  // (byte-wise equal) returns true at once, writing its module name to `name`
  // when given, and initialises nothing again. A path whose module name is
  // already taken by a plug-in from another path is refused (false) without
  // loading it, so the first one stays and nothing is loaded twice.
  bool LoadModule(const FilePath& path, std::string* name = nullptr);
  // The loaded module of that name, or null.
  PluginModule* FindModule(const std::string& name);
  // Unloads and forgets the module; an unknown name does nothing.
  void UnloadModule(const std::string& name);

  // The module name a path gives: its last component without the final dot
  // and what follows.
  static std::string ModuleNameFromPath(const std::string& utf8_path);

 private:
  std::mutex lock_;
  std::map<std::string, std::unique_ptr<ModuleEntry>> modules_;
};

}  // namespace base

#endif  // CORE_JBASE_MODULE_MANAGER_H_
