// A tiny shared object for the native-library test: plain C exports.
extern "C" {

__attribute__((visibility("default"))) int brv_test_plugin_add(int a, int b) {
  return a + b;
}

__attribute__((visibility("default"))) const char* brv_test_plugin_name() {
  return "test plugin";
}

}  // extern "C"
