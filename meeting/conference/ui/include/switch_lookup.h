// The switches of a command line by lower-case name, read the way the
// start-up parameters read them: text as it stands (UTF-8), numbers as
// ASCII decimal text (decimal_text.h), flags true exactly for the number 1.
#ifndef MEETING_CONFERENCE_UI_INCLUDE_SWITCH_LOOKUP_H_
#define MEETING_CONFERENCE_UI_INCLUDE_SWITCH_LOOKUP_H_

#include <cstdint>
#include <map>
#include <string>

#include "meeting/conference/ui/include/decimal_text.h"

namespace base {
class CommandLine;
}

namespace conf {

// The switches by lower-case name. When one name is given in several
// spellings, the all-lower-case one wins, then the one that sorts last.
class SwitchLookup {
 public:
  explicit SwitchLookup(const base::CommandLine& command_line);

  bool Has(const std::string& name) const { return switches_.count(name); }

  // The value as UTF-8 text (the command line's native form already is).
  bool Text(const std::string& name, std::string* out) const {
    auto it = switches_.find(name);
    if (it == switches_.end())
      return false;
    *out = it->second.value;
    return true;
  }

  // Numbers are ASCII text; any other value counts as empty, hence 0.
  std::string Ascii(const std::string& name) const;

  template <typename T>
  bool Unsigned(const std::string& name, T* out) const {
    if (!Has(name))
      return false;
    *out = static_cast<T>(ParseLeadingUnsigned(Ascii(name)));
    return true;
  }

  bool Signed(const std::string& name, int32_t* out) const {
    if (!Has(name))
      return false;
    *out = static_cast<int32_t>(ParseLeadingSigned(Ascii(name)));
    return true;
  }

  // Present: true exactly when the number is 1.
  bool Flag(const std::string& name, bool* out) const {
    if (!Has(name))
      return false;
    *out = ParseLeadingSigned(Ascii(name)) == 1;
    return true;
  }

 private:
  struct Entry {
    std::string value;
    // Spelt in lower case on the command line.
    bool exact = false;
  };
  std::map<std::string, Entry> switches_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_INCLUDE_SWITCH_LOOKUP_H_
