/*
 * Checks the loading of plug-in libraries at three levels: a single PluginModule, a ModuleManager
 * that holds modules by name, and the component functions that map numeric ids to modules. The
 * test plug-ins append a line to a log file when their exports are called, and the tests compare
 * that log to prove which calls arrived and in what order. The fixture passes the log's path and
 * the failure switches through environment variables, so they must be set before the call they are
 * meant to affect.
 */
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "core/jbase/component_registry.h"
#include "core/jbase/module_manager.h"
#include "core/jbase/plugin_module.h"
#include "core/jbase/tests/plugins/test_plugin_instance.h"

#include <gtest/gtest.h>

namespace base {
namespace {

namespace fs = std::filesystem;

// Both paths come from macros set outside the source: one plug-in has the full set of exports, the
// other lacks some.
const char kComplete[] = BRV_TEST_PLUGIN_PATH;
const char kIncomplete[] = BRV_TEST_PLUGIN_INCOMPLETE_PATH;

// Each test gets a fresh call log of the test plug-ins.
class PluginRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brv_plugin_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    folder_ = pattern;
    log_ = folder_ / "calls.log";
    setenv("BRV_TEST_PLUGIN_LOG", log_.c_str(), 1);
    // The failure switches are cleared here because a test that sets one does not unset it, and
    // the environment is shared by the whole process.
    unsetenv("BRV_TEST_PLUGIN_FAIL_INIT");
    unsetenv("BRV_TEST_PLUGIN_FAIL_NAME");
  }

  void TearDown() override {
    unsetenv("BRV_TEST_PLUGIN_LOG");
    fs::remove_all(folder_);
  }

  std::vector<std::string> Calls() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }

  static bool IsMapped(const char* path) {
    // RTLD_NOLOAD returns a handle only if the library is already in the process. That handle adds
    // a reference, so it must be closed, or the check itself would keep the library mapped.
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
      return false;
    dlclose(handle);
    return true;
  }

  fs::path folder_;
  fs::path log_;
};

TEST_F(PluginRegistryTest, ModuleLoadsCreatesAndUnloads) {
  PluginModule module;
  EXPECT_FALSE(module.IsLoaded());
  EXPECT_FALSE(module.Unload());
  ASSERT_TRUE(module.Load(FilePath(kComplete)));
  EXPECT_TRUE(module.IsLoaded());
  char name[256];
  std::memset(name, 0, sizeof(name));
  ASSERT_TRUE(module.GetInterfaceName(0, name, sizeof(name)));
  EXPECT_STREQ(kTestPluginInterfaceName, name);
  void* instance = module.CreateInstance(name);
  ASSERT_NE(nullptr, instance);
  EXPECT_STREQ(kTestPluginInterfaceName,
               static_cast<TestPluginInstance*>(instance)->InterfaceName());
  // The instance goes before the module is unloaded, because its code lives in the library.
  module.DestroyInstance(instance);
  EXPECT_TRUE(module.Unload());
  EXPECT_FALSE(module.IsLoaded());
  EXPECT_FALSE(module.Unload());
  // "name 0 256" records the index asked for and the size of the buffer. The refused second Unload
  // adds no further "uninit".
  EXPECT_EQ(
      (std::vector<std::string>{"init", "name 0 256", "create brv.test.Echo",
                                "destroy", "uninit"}),
      Calls());
}

TEST_F(PluginRegistryTest, MissingExportReleasesTheLibrarySilently) {
  testing::internal::CaptureStdout();
  PluginModule module;
  EXPECT_FALSE(module.Load(FilePath(kIncomplete)));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  EXPECT_FALSE(module.IsLoaded());
  // The exports are checked before any is called, so not even "init" is logged, and the library is
  // released again.
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(IsMapped(kIncomplete));
}

// The block ends the module's life before the log is read, so an "uninit" from the destructor
// would show up. A failed start must leave only "init" and an unmapped library.
TEST_F(PluginRegistryTest, FailedInitializeIsNeverUninitialized) {
  setenv("BRV_TEST_PLUGIN_FAIL_INIT", "1", 1);
  {
    PluginModule module{FilePath(kComplete)};
    EXPECT_FALSE(module.IsLoaded());
  }
  EXPECT_EQ((std::vector<std::string>{"init"}), Calls());
  EXPECT_FALSE(IsMapped(kComplete));
}

TEST_F(PluginRegistryTest, MissingFilePrintsOneLoadFailure) {
  const std::string path = (folder_ / "absent.so").string();
  testing::internal::CaptureStdout();
  PluginModule module;
  EXPECT_FALSE(module.Load(FilePath(path)));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(0u, printed.find("load " + path + " Error=")) << printed;
  // The loader's own error text stands between "Error=" and the final dot. It varies, so only the
  // start, the end, the single newline and a length above that of an empty message are checked.
  EXPECT_EQ(".\n", printed.substr(printed.size() - 2));
  EXPECT_EQ(printed.find('\n'), printed.size() - 1);
  EXPECT_GT(printed.size(), ("load " + path + " Error=.\n").size());
}

TEST_F(PluginRegistryTest, ManagerLoadsAPathOnce) {
  ModuleManager manager;
  std::string name = "untouched";
  ASSERT_TRUE(manager.LoadModule(FilePath(kComplete), &name));
  // The name is filled in only when the path was already loaded: the first call succeeds and
  // leaves the string alone, the second sets it and causes no second "init".
  EXPECT_EQ("untouched", name);
  ASSERT_TRUE(manager.LoadModule(FilePath(kComplete), &name));
  EXPECT_EQ("brv_test_plugin", name);
  EXPECT_EQ((std::vector<std::string>{"init"}), Calls());
  PluginModule* module = manager.FindModule("brv_test_plugin");
  ASSERT_NE(nullptr, module);
  EXPECT_TRUE(module->IsLoaded());
  // Names must match in full; a leading part finds nothing.
  EXPECT_EQ(nullptr, manager.FindModule("brv_test"));

  manager.UnloadModule("brv_test_plugin");
  EXPECT_EQ(nullptr, manager.FindModule("brv_test_plugin"));
  manager.UnloadModule("brv_test_plugin");  // Unknown now: nothing happens.
  EXPECT_EQ((std::vector<std::string>{"init", "uninit"}), Calls());
}

TEST_F(PluginRegistryTest, SameNameFromAnotherFolderDoesNotLoadTwice) {
  const fs::path copy = folder_ / "brv_test_plugin.so";
  // The copy is a separate file to the loader but gives the same module name. The manager must
  // refuse it without mapping it and keep the first module.
  fs::copy_file(kComplete, copy);
  {
    ModuleManager manager;
    ASSERT_TRUE(manager.LoadModule(FilePath(kComplete)));
    EXPECT_FALSE(manager.LoadModule(FilePath(copy.string())));
    EXPECT_FALSE(IsMapped(copy.c_str()));
    EXPECT_EQ((std::vector<std::string>{"init"}), Calls());
    EXPECT_NE(nullptr, manager.FindModule("brv_test_plugin"));
  }
  // The manager's end unloads what it holds.
  EXPECT_EQ((std::vector<std::string>{"init", "uninit"}), Calls());
}

// The name starts after the last slash of either kind and loses only its last extension, so
// "lib.x.so" gives "lib.x". A dot in a folder name, as in "b.c", is not taken for an extension.
TEST(ModuleManagerTest, ModuleNames) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"/opt/brivantel/onvif.so", "onvif"},
      {"onvif.so", "onvif"},
      {"C:\\Program Files\\x\\vlc.dll", "vlc"},
      {"/a/b.c/dcmtk", "dcmtk"},
      {"/a/lib.x.so", "lib.x"},
      {"/a/", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.name, ModuleManager::ModuleNameFromPath(c.path)) << c.path;
}

TEST_F(PluginRegistryTest, ComponentsRegisterCreateAndDestroy) {
  // The component functions work on state shared by the process, and "init" must appear in this
  // test's log, so no earlier test may have left this plug-in registered.
  ASSERT_TRUE(RegisterComponent(10, "brv_test_plugin"));
  // A second id with the same name shares the loaded module.
  ASSERT_TRUE(RegisterComponent(11, "brv_test_plugin"));
  // A known id keeps its first name and loads nothing.
  EXPECT_TRUE(RegisterComponent(10, "brv_test_plugin_incomplete"));
  EXPECT_EQ((std::vector<std::string>{"init"}), Calls());

  void* instance = CreateComponentInstance(10);
  ASSERT_NE(nullptr, instance);
  EXPECT_STREQ(kTestPluginInterfaceName,
               static_cast<TestPluginInstance*>(instance)->InterfaceName());
  // The instance was made through id 10 but is destroyed through 11, which works because both ids
  // lead to one module.
  DestroyComponentInstance(11, instance);
  EXPECT_EQ((std::vector<std::string>{"init", "name 0 256",
                                      "create brv.test.Echo", "destroy"}),
            Calls());

  // Unknown ids reach no export.
  EXPECT_EQ(nullptr, CreateComponentInstance(99));
  DestroyComponentInstance(99, nullptr);
  setenv("BRV_TEST_PLUGIN_FAIL_NAME", "1", 1);
  EXPECT_EQ(nullptr, CreateComponentInstance(10));
  // Four calls were logged before; the failed name request is the fifth, and no "create" follows
  // it.
  EXPECT_EQ(5u, Calls().size());  // Asked for the name, created nothing.
  EXPECT_EQ("name 0 256", Calls().back());
}

TEST_F(PluginRegistryTest, ComponentRegistrationFailures) {
  testing::internal::CaptureStdout();
  // An empty or null name is refused before any load is tried, so nothing is printed.
  EXPECT_FALSE(RegisterComponent(20, ""));
  EXPECT_FALSE(RegisterComponent(20, nullptr));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());

  testing::internal::CaptureStdout();
  EXPECT_FALSE(RegisterComponent(21, "brv_no_such_plugin"));
  EXPECT_FALSE(RegisterComponent(21, "brv_no_such_plugin"));
  const std::string printed = testing::internal::GetCapturedStdout();
  // One load-failure line per try: the id stays free for the next one.
  EXPECT_EQ(2, std::count(printed.begin(), printed.end(), '\n')) << printed;
  // The component name is turned into a file name by adding ".so" and a folder in front.
  EXPECT_NE(std::string::npos, printed.find("/brv_no_such_plugin.so Error="));
  EXPECT_EQ(nullptr, CreateComponentInstance(21));

  // A plug-in without every export is a failed load, silently.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(RegisterComponent(22, "brv_test_plugin_incomplete"));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace base
