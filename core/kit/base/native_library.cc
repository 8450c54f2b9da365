#include "base/native_library.h"

#include <dlfcn.h>
#include <errno.h>

#include "base/logging.h"

namespace base {

NativeLibrary LoadNativeLibrary(const FilePath& library_path,
                                NativeLibraryLoadError* error) {
  return LoadNativeLibraryWithOptions(library_path, NativeLibraryOptions(),
                                      error);
}

NativeLibrary LoadNativeLibraryWithOptions(const FilePath& library_path,
                                           const NativeLibraryOptions& options,
                                           NativeLibraryLoadError* error) {
  int flags = RTLD_NOW;
  if (options.prefer_own_symbols)
    flags |= RTLD_DEEPBIND;
  errno = 0;
  dlerror();  // Clears an earlier message.
  void* dl = dlopen(library_path.value().c_str(), flags);
  if (!dl && error) {
    error->code = errno;
    const char* message = dlerror();
    error->message = message ? message : "unknown dlopen error";
  }
  return dl;
}

void UnloadNativeLibrary(NativeLibrary library) {
  if (!library)
    return;
  if (dlclose(library) != 0)
    DLOG(ERROR) << "dlclose failed: " << dlerror();
}

void* GetFunctionPointerFromNativeLibrary(NativeLibrary library,
                                          StringPiece name) {
  if (!library)
    return nullptr;
  return dlsym(library, std::string(name).c_str());
}

std::string GetNativeLibraryName(StringPiece name) {
  return "lib" + std::string(name) + ".so";
}

std::string GetLoadableModuleName(StringPiece name) {
  return std::string(name) + ".so";
}

}  // namespace base
