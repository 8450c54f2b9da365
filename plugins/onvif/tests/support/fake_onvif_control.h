// The tests' hold on the stand-in "onvif" plug-in (tests/fake_onvif_plugin.cc)
// that is linked as "onvif.so" beside their program: what it answers and
// the log of the calls it had. Each call finds the loaded plug-in anew; with
// no plug-in loaded the setters do nothing and the log reads
// "(not loaded)".
#ifndef PLUGINS_ONVIF_TESTS_SUPPORT_FAKE_ONVIF_CONTROL_H_
#define PLUGINS_ONVIF_TESTS_SUPPORT_FAKE_ONVIF_CONTROL_H_

#include <cstdint>
#include <string>
#include <vector>

namespace onvif::test {

// Whether the plug-in makes instances.
void FakeAllowInstances(bool allowed);
// A search writes an entry per host (ports 80 upwards) as far as the
// caller's count allows, and reports `reported` as the count.
void FakeSearch(int32_t reported, const std::string& hosts_with_spaces);
// A description answers `result`, writes min(reported, 4) profile blocks
// and reports `reported` as the count.
void FakeInfo(int32_t result, int32_t reported, const std::string& name);
// Raw mode: a search and a description answer `bytes` as they stand (the
// first four the reported count or the result, the rest laid over the
// entries or over the block before its port); null ends it.
void FakeRaw(const std::vector<uint8_t>* bytes);
// The handle a PTZ open gives (0: refused).
void FakePtzHandle(int32_t handle);
// The calls since the last time, one a line, and empties the log.
std::string TakeFakeLog();

}  // namespace onvif::test

#endif  // PLUGINS_ONVIF_TESTS_SUPPORT_FAKE_ONVIF_CONTROL_H_
