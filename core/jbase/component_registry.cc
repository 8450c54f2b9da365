#include "core/jbase/component_registry.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "base/file_path.h"
#include "base/path_service.h"
#include "core/jbase/module_manager.h"
#include "core/jbase/plugin_interface.h"

namespace base {
namespace {

struct ComponentTable {
  std::mutex lock;
  std::map<int, std::string> names;
};

ComponentTable& Components() {
  static ComponentTable* const table = new ComponentTable();
  return *table;
}

// The loaded module of a registered component, or null.
PluginModule* FindComponentModule(int id) {
  std::string name;
  {
    ComponentTable& table = Components();
    std::lock_guard<std::mutex> hold(table.lock);
    auto it = table.names.find(id);
    if (it == table.names.end())
      return nullptr;
    name = it->second;
  }
  return ModuleManager::GetInstance()->FindModule(name);
}

}  // namespace

const char kPluginFileExtension[] = ".so";

bool RegisterComponent(int id, const char* name) {
  if (!name || !*name)
    return false;
  ComponentTable& table = Components();
  std::lock_guard<std::mutex> hold(table.lock);
  if (table.names.count(id))
    return true;
  FilePath folder;
  if (!PathService::Get(DIR_MODULE, &folder))
    return false;
  const FilePath path = folder.Append(
      FilePath::FromUTF8Unsafe(std::string(name) + kPluginFileExtension));
  if (!ModuleManager::GetInstance()->LoadModule(path, nullptr))
    return false;
  table.names[id] = name;
  return true;
}

bool RegisterDefaultComponents() {
  RegisterComponent(COMPONENT_ONVIF, "onvif");
  RegisterComponent(COMPONENT_LIVE555, "live555");
  return RegisterComponent(COMPONENT_DCMTK, "dcmtk");
}

void* CreateComponentInstance(int id) {
  PluginModule* module = FindComponentModule(id);
  if (!module || !module->IsLoaded())
    return nullptr;
  char interface_name[kMtpInterfaceNameSize];
  std::memset(interface_name, 0, sizeof(interface_name));
  if (!module->GetInterfaceName(0, interface_name, sizeof(interface_name)))
    return nullptr;
  // A plug-in that filled the whole buffer still hands over a terminated name.
  interface_name[sizeof(interface_name) - 1] = '\0';
  return module->CreateInstance(interface_name);
}

void DestroyComponentInstance(int id, void* instance) {
  PluginModule* module = FindComponentModule(id);
  if (module && module->IsLoaded())
    module->DestroyInstance(instance);
}

}  // namespace base
