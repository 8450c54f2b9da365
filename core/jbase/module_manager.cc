#include "core/jbase/module_manager.h"

#include <utility>

namespace base {

// static
ModuleManager* ModuleManager::GetInstance() {
  static ModuleManager* const instance = new ModuleManager();
  return instance;
}

ModuleManager::ModuleManager() = default;

ModuleManager::~ModuleManager() {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto& [name, entry] : modules_)
    entry->module->Unload();
  modules_.clear();
}

// static
std::string ModuleManager::ModuleNameFromPath(const std::string& utf8_path) {
  const size_t slash = utf8_path.find_last_of("/\\");
  std::string base =
      slash == std::string::npos ? utf8_path : utf8_path.substr(slash + 1);
  const size_t dot = base.rfind('.');
  if (dot != std::string::npos)
    base.erase(dot);
  return base;
}

bool ModuleManager::LoadModule(const FilePath& path, std::string* name) {
  const std::string utf8_path = path.AsUTF8Unsafe();
  std::lock_guard<std::mutex> hold(lock_);
  for (const auto& [module_name, entry] : modules_) {
    if (entry->path == utf8_path) {
      if (name)
        *name = module_name;
      return true;
    }
  }
  auto entry = std::make_unique<ModuleEntry>();
  entry->path = utf8_path;
  entry->name = ModuleNameFromPath(utf8_path);
  // Loading a second library under a taken name would initialise it and then
  // either replace (and leak) the first or be leaked itself.
  if (modules_.count(entry->name))
    return false;
  entry->module = std::make_unique<PluginModule>();
  if (!entry->module->Load(path))
    return false;
  std::string key = entry->name;
  modules_.emplace(std::move(key), std::move(entry));
  return true;
}

PluginModule* ModuleManager::FindModule(const std::string& name) {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = modules_.find(name);
  return it == modules_.end() ? nullptr : it->second->module.get();
}

void ModuleManager::UnloadModule(const std::string& name) {
  std::unique_ptr<ModuleEntry> entry;
  {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = modules_.find(name);
    if (it == modules_.end())
      return;
    entry = std::move(it->second);
    modules_.erase(it);
  }
  entry->module->Unload();
}

}  // namespace base
