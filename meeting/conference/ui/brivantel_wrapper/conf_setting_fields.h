// The scalar settings of ConfSettingData as one table: each with its key path
// in the settings file, the member it lives in and its built-in default. The
// defaults, the reading from all three files and the writing of the user
// file all walk this table, so a setting is named once.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SETTING_FIELDS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SETTING_FIELDS_H_

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"

namespace conf {

// A colour, stored in the file as three integers "<key>_r", "<key>_g" and
// "<key>_b".
struct RgbMember {
  Rgb* rgb;
};

struct SettingField {
  using Member = std::variant<bool*,
                              int32_t*,
                              uint16_t*,
                              double*,
                              std::string*,
                              RgbMember,
                              FrameValues*>;
  // Text members are reset only when they have a default.
  using Default = std::variant<std::monostate, int64_t, double, const char*>;

  // Dot-separated keys from the file's root.
  const char* path;
  Member member;
  Default built_in;
};

// Every scalar setting of `settings`, hot keys aside (ConfHotKeys owns
// "hotkey"), in file order.
std::vector<SettingField> ScalarSettingFields(ConfSettingData* settings);

// A device identity or a path: read from the user file only.
struct UserOnlyField {
  const char* path;
  std::variant<std::string*, QString*> member;
};

// The identities, then every path setting, in file order.
std::vector<UserOnlyField> UserOnlyTextFields(ConfSettingData* settings);

// The key path split at its dots.
std::vector<std::string> SettingKeys(const char* path);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SETTING_FIELDS_H_
