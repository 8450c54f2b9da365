// A plug-in for the registry tests. Every call is appended as one line to the
// file named by BRV_TEST_PLUGIN_LOG (so calls stay visible after the library
// is unloaded); BRV_TEST_PLUGIN_FAIL_INIT and BRV_TEST_PLUGIN_FAIL_NAME make
// mtpInitialize or mtpGetInterfaceName fail. Built without mtpDestroyInstance
// when BRV_TEST_PLUGIN_OMIT_DESTROY is defined.
//
// No std::to_string here: its "unique" symbols would keep the library mapped
// after dlclose, and the tests check that a failed load releases it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/jbase/tests/plugins/test_plugin_instance.h"

namespace {

void Record(const std::string& line) {
  const char* path = std::getenv("BRV_TEST_PLUGIN_LOG");
  if (!path || !*path)
    return;
  if (FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

bool Flag(const char* name) {
  const char* value = std::getenv(name);
  return value && std::strcmp(value, "1") == 0;
}

class EchoInstance : public TestPluginInstance {
 public:
  explicit EchoInstance(const char* name) : name_(name) {}
  const char* InterfaceName() const override { return name_.c_str(); }

 private:
  std::string name_;
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) bool mtpInitialize() {
  Record("init");
  return !Flag("BRV_TEST_PLUGIN_FAIL_INIT");
}

__attribute__((visibility("default"))) void mtpUninitialize() {
  Record("uninit");
}

__attribute__((visibility("default"))) bool mtpGetInterfaceName(int index,
                                                                char* buffer,
                                                                int size) {
  char line[64];
  std::snprintf(line, sizeof(line), "name %d %d", index, size);
  Record(line);
  if (Flag("BRV_TEST_PLUGIN_FAIL_NAME") || index != 0 ||
      size <= static_cast<int>(sizeof(kTestPluginInterfaceName))) {
    return false;
  }
  std::memcpy(buffer, kTestPluginInterfaceName,
              sizeof(kTestPluginInterfaceName));
  return true;
}

__attribute__((visibility("default"))) void* mtpCreateInstance(
    const char* name) {
  Record(std::string("create ") + name);
  if (std::strcmp(name, kTestPluginInterfaceName) != 0)
    return nullptr;
  return static_cast<TestPluginInstance*>(new EchoInstance(name));
}

#if !defined(BRV_TEST_PLUGIN_OMIT_DESTROY)
__attribute__((visibility("default"))) void mtpDestroyInstance(void* instance) {
  Record("destroy");
  delete static_cast<TestPluginInstance*>(instance);
}
#endif

}  // extern "C"
