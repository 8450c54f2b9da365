// Loading shared objects (dlopen) and finding their exports.
#ifndef BASE_NATIVE_LIBRARY_H_
#define BASE_NATIVE_LIBRARY_H_

#include <string>

#include "base/file_path.h"
#include "base/string_piece.h"

namespace base {

using NativeLibrary = void*;

struct NativeLibraryLoadError {
  // The loader's text (dlerror()).
  std::string ToString() const { return message; }

  // errno after the failed dlopen; the loader does not always set one.
  int code = 0;
  std::string message;
};

struct NativeLibraryOptions {
  // RTLD_DEEPBIND: the library prefers its own symbols to the program's.
  bool prefer_own_symbols = false;
};

// Loads the shared object at `library_path` (resolving all symbols at
// once); null on failure, with the reason in `error` when given.
NativeLibrary LoadNativeLibrary(const FilePath& library_path,
                                NativeLibraryLoadError* error);
NativeLibrary LoadNativeLibraryWithOptions(const FilePath& library_path,
                                           const NativeLibraryOptions& options,
                                           NativeLibraryLoadError* error);
// Null is ignored.
void UnloadNativeLibrary(NativeLibrary library);
// Null when the library does not export `name`.
void* GetFunctionPointerFromNativeLibrary(NativeLibrary library,
                                          StringPiece name);
// "lib" + name + ".so".
std::string GetNativeLibraryName(StringPiece name);
// name + ".so", for plug-ins that are not named like libraries.
std::string GetLoadableModuleName(StringPiece name);

}  // namespace base

#endif  // BASE_NATIVE_LIBRARY_H_
