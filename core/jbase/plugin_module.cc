#include "core/jbase/plugin_module.h"

#include <cstdio>
#include <string>

#include "base/logging.h"

namespace base {
namespace {

template <typename Function>
Function Lookup(NativeLibrary library, const char* name) {
  return reinterpret_cast<Function>(
      GetFunctionPointerFromNativeLibrary(library, name));
}

}  // namespace

PluginModule::PluginModule() = default;

PluginModule::PluginModule(const FilePath& path) {
  Load(path);
}

PluginModule::~PluginModule() {
  Unload();
}

bool PluginModule::Load(const FilePath& path) {
  if (IsLoaded())
    return false;
  NativeLibraryLoadError error;
  NativeLibrary library = LoadNativeLibrary(path, &error);
  if (!library) {
    const std::string text = error.ToString();
    std::printf("load %s Error=%s.\n", path.AsUTF8Unsafe().c_str(),
                text.c_str());
    std::fflush(stdout);
    return false;
  }
  initialize_ = Lookup<MtpInitializeFunction>(library, kMtpInitializeName);
  uninitialize_ =
      Lookup<MtpUninitializeFunction>(library, kMtpUninitializeName);
  get_interface_name_ =
      Lookup<MtpGetInterfaceNameFunction>(library, kMtpGetInterfaceNameName);
  create_instance_ =
      Lookup<MtpCreateInstanceFunction>(library, kMtpCreateInstanceName);
  destroy_instance_ =
      Lookup<MtpDestroyInstanceFunction>(library, kMtpDestroyInstanceName);
  if (!initialize_ || !uninitialize_ || !get_interface_name_ ||
      !create_instance_ || !destroy_instance_ || !initialize_()) {
    Clear();
    UnloadNativeLibrary(library);
    return false;
  }
  library_ = library;
  return true;
}

bool PluginModule::Unload() {
  if (!IsLoaded())
    return false;
  uninitialize_();
  NativeLibrary library = library_;
  Clear();
  UnloadNativeLibrary(library);
  return true;
}

bool PluginModule::GetInterfaceName(int index, char* buffer, int size) {
  DCHECK(IsLoaded());
  return get_interface_name_(index, buffer, size);
}

void* PluginModule::CreateInstance(const char* interface_name) {
  DCHECK(IsLoaded());
  return create_instance_(interface_name);
}

void PluginModule::DestroyInstance(void* instance) {
  DCHECK(IsLoaded());
  destroy_instance_(instance);
}

void PluginModule::Clear() {
  initialize_ = nullptr;
  uninitialize_ = nullptr;
  get_interface_name_ = nullptr;
  create_instance_ = nullptr;
  destroy_instance_ = nullptr;
  library_ = nullptr;
}

}  // namespace base
