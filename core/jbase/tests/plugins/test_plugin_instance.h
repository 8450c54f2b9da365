// What the test plug-ins' instances offer to the registry tests.
#ifndef CORE_JBASE_TESTS_PLUGINS_TEST_PLUGIN_INSTANCE_H_
#define CORE_JBASE_TESTS_PLUGINS_TEST_PLUGIN_INSTANCE_H_

class TestPluginInstance {
 public:
  virtual ~TestPluginInstance() = default;
  // The interface name the instance was created for.
  virtual const char* InterfaceName() const = 0;
};

// The interface name the test plug-ins report for index 0.
constexpr char kTestPluginInterfaceName[] = "brv.test.Echo";

#endif  // CORE_JBASE_TESTS_PLUGINS_TEST_PLUGIN_INSTANCE_H_
