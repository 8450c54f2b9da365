// One loaded plug-in shared object and its five entry points.
#ifndef CORE_JBASE_PLUGIN_MODULE_H_
#define CORE_JBASE_PLUGIN_MODULE_H_

#include "base/file_path.h"
#include "base/native_library.h"
#include "core/jbase/plugin_interface.h"

namespace base {

// Loaded exactly while the library handle is set. Not thread-safe.
class PluginModule {
 public:
  PluginModule();
  // Loads `path` at once; check IsLoaded().
  explicit PluginModule(const FilePath& path);
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;
  // Unloads the module when it is still loaded.
  ~PluginModule();

  // Loads the library, finds the five exports and initialises the plug-in.
  // A library that cannot be loaded prints "load <path> Error=<error>." on
  // standard output; a missing export or a failed mtpInitialize releases the
  // library silently. False leaves the module unloaded.
  bool Load(const FilePath& path);
  // Calls mtpUninitialize and releases the library; false when not loaded.
  bool Unload();
  bool IsLoaded() const { return library_ != nullptr; }

  // Forward to the plug-in; only called on a loaded module.
  bool GetInterfaceName(int index, char* buffer, int size);
  void* CreateInstance(const char* interface_name);
  void DestroyInstance(void* instance);

 private:
  void Clear();

  MtpInitializeFunction initialize_ = nullptr;
  MtpUninitializeFunction uninitialize_ = nullptr;
  MtpGetInterfaceNameFunction get_interface_name_ = nullptr;
  MtpCreateInstanceFunction create_instance_ = nullptr;
  MtpDestroyInstanceFunction destroy_instance_ = nullptr;
  NativeLibrary library_ = nullptr;
};

}  // namespace base

#endif  // CORE_JBASE_PLUGIN_MODULE_H_
