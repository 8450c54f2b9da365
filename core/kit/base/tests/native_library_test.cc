/*
 * Loads shared libraries at run time, looks up exported symbols by name and calls them through
 * typed function pointers. The tests cover a plugin built for them, a system library, failing
 * loads and the naming helpers. Each successful load is paired with an unload, and failures show
 * up as a null handle plus text in the error object.
 */
#include "base/native_library.h"

#include <string>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(NativeLibraryTest, LoadsPluginAndCallsExports) {
  NativeLibraryLoadError error;
  NativeLibrary library =
      LoadNativeLibrary(FilePath(BRV_TEST_PLUGIN_PATH), &error);
  ASSERT_TRUE(library) << error.ToString();
  using AddFunction = int (*)(int, int);
  using NameFunction = const char* (*)();
  auto add = reinterpret_cast<AddFunction>(
      GetFunctionPointerFromNativeLibrary(library, "brv_test_plugin_add"));
  auto name = reinterpret_cast<NameFunction>(
      GetFunctionPointerFromNativeLibrary(library, "brv_test_plugin_name"));
  // Both pointers are asserted before use, since calling through a null function pointer would
  // crash the whole test binary.
  ASSERT_TRUE(add);
  ASSERT_TRUE(name);
  EXPECT_EQ(5, add(2, 3));
  EXPECT_EQ(std::string("test plugin"), name());
  EXPECT_EQ(nullptr,
            GetFunctionPointerFromNativeLibrary(library, "no_such_export"));
  // Unloading comes last because add and name point into code of the loaded library.
  UnloadNativeLibrary(library);
}

TEST(NativeLibraryTest, LoadsSystemLibrary) {
  NativeLibraryLoadError error;
  NativeLibrary libm = LoadNativeLibrary(FilePath("libm.so.6"), &error);
  ASSERT_TRUE(libm) << error.ToString();
  using CosFunction = double (*)(double);
  auto cos_fn = reinterpret_cast<CosFunction>(
      GetFunctionPointerFromNativeLibrary(libm, "cos"));
  ASSERT_TRUE(cos_fn);
  EXPECT_DOUBLE_EQ(1.0, cos_fn(0.0));
  UnloadNativeLibrary(libm);
}

TEST(NativeLibraryTest, FailuresAreReported) {
  ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  NativeLibraryLoadError error;
  EXPECT_EQ(nullptr,
            LoadNativeLibrary(temp_dir.GetPath().Append("missing.so"), &error));
  EXPECT_NE(std::string::npos, error.ToString().find("missing.so"));

  // This file exists, so the load fails on its content and not on a missing path.
  FilePath not_elf = temp_dir.GetPath().Append("fake.so");
  ASSERT_TRUE(WriteFile(not_elf, "this is not an ELF file"));
  NativeLibraryLoadError bad;
  EXPECT_EQ(nullptr, LoadNativeLibrary(not_elf, &bad));
  EXPECT_FALSE(bad.ToString().empty());
  // The error argument is optional: a failing load with null still just returns null.
  EXPECT_EQ(nullptr, LoadNativeLibrary(not_elf, nullptr));

  UnloadNativeLibrary(nullptr);  // Ignored.
  EXPECT_EQ(nullptr, GetFunctionPointerFromNativeLibrary(nullptr, "x"));
}

TEST(NativeLibraryTest, Names) {
  EXPECT_EQ("libonvif.so", GetNativeLibraryName("onvif"));
  EXPECT_EQ("vlc.so", GetLoadableModuleName("vlc"));
}

}  // namespace
}  // namespace base
