// base::Feature and base::FeatureList: named switches of the program, each
// with a default, that start-up may turn on or off before the subsystems that
// read them start. Reading is safe from any thread.
#ifndef BASE_FEATURE_LIST_H_
#define BASE_FEATURE_LIST_H_

#include <string>

namespace base {

enum FeatureState {
  FEATURE_DISABLED_BY_DEFAULT,
  FEATURE_ENABLED_BY_DEFAULT,
};

struct Feature {
  const char* const name;
  const FeatureState default_state;
};

class FeatureList {
 public:
  // Sets the process's overrides from comma-separated feature names; a name
  // in both lists stays disabled. Replaces earlier overrides.
  static void InitializeInstance(const std::string& enable_features,
                                 const std::string& disable_features);
  // The override of `feature` if there is one, else its default.
  static bool IsEnabled(const Feature& feature);
  // Drops every override.
  static void ClearInstanceForTesting();
};

}  // namespace base

#endif  // BASE_FEATURE_LIST_H_
