// The five plain functions every plug-in shared object exports, by these
// exact names and with C linkage. A plug-in lacking any of them is not loaded.
#ifndef CORE_JBASE_PLUGIN_INTERFACE_H_
#define CORE_JBASE_PLUGIN_INTERFACE_H_

namespace base {

// Called once right after loading; false makes the load fail.
using MtpInitializeFunction = bool (*)();
// Called once when the plug-in is unloaded, never after a failed initialise.
using MtpUninitializeFunction = void (*)();
// Writes the NUL-terminated name of interface `index` into `buffer` (`size`
// bytes, zero-filled by the caller).
using MtpGetInterfaceNameFunction = bool (*)(int index, char* buffer, int size);
// Makes a new instance of the named interface, or returns null.
using MtpCreateInstanceFunction = void* (*)(const char* interface_name);
// Releases an instance made by MtpCreateInstanceFunction.
using MtpDestroyInstanceFunction = void (*)(void* instance);

constexpr char kMtpInitializeName[] = "mtpInitialize";
constexpr char kMtpUninitializeName[] = "mtpUninitialize";
constexpr char kMtpGetInterfaceNameName[] = "mtpGetInterfaceName";
constexpr char kMtpCreateInstanceName[] = "mtpCreateInstance";
constexpr char kMtpDestroyInstanceName[] = "mtpDestroyInstance";

// Size of the buffer handed to MtpGetInterfaceNameFunction.
constexpr int kMtpInterfaceNameSize = 256;

}  // namespace base

#endif  // CORE_JBASE_PLUGIN_INTERFACE_H_
