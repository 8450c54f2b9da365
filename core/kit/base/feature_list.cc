/*
 * Answers feature queries from one process-wide map of overrides, falling back to the default in
 * the Feature that is passed in. Start-up fills the map, and every access takes the lock stored
 * beside it, so a concurrent query sees either the old set or the new one.
 */
#include "base/feature_list.h"

#include <map>
#include <vector>

#include "base/lazy_instance.h"
#include "base/lock.h"
#include "base/string_split.h"

namespace base {

namespace {

struct FeatureOverrides {
  Lock lock;
  std::map<std::string, bool> enabled;
};

LazyInstance<FeatureOverrides>::Leaky g_feature_overrides =
    LAZY_INSTANCE_INITIALIZER;

std::vector<std::string> SplitFeatureNames(const std::string& names) {
  return SplitString(names, ",", TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY);
}

}  // namespace

// static
void FeatureList::InitializeInstance(const std::string& enable_features,
                                     const std::string& disable_features) {
  FeatureOverrides& overrides = g_feature_overrides.Get();
  AutoLock lock(overrides.lock);
  overrides.enabled.clear();
  for (const std::string& name : SplitFeatureNames(enable_features))
    overrides.enabled[name] = true;
  // Runs second so that it overwrites: "A,B" enabled with "B" disabled leaves A true and B false.
  for (const std::string& name : SplitFeatureNames(disable_features))
    overrides.enabled[name] = false;
}

// static
bool FeatureList::IsEnabled(const Feature& feature) {
  FeatureOverrides& overrides = g_feature_overrides.Get();
  AutoLock lock(overrides.lock);
  // Matches by the name's text, so two Feature objects with equal names share an override.
  auto it = overrides.enabled.find(feature.name);
  if (it != overrides.enabled.end())
    return it->second;
  return feature.default_state == FEATURE_ENABLED_BY_DEFAULT;
}

// static
void FeatureList::ClearInstanceForTesting() {
  FeatureOverrides& overrides = g_feature_overrides.Get();
  AutoLock lock(overrides.lock);
  overrides.enabled.clear();
}

}  // namespace base
