#include "meeting/conference/ui/include/secret_switches.h"

#include <cstring>
#include <string_view>

#include "base/command_line.h"
#include "base/string_util.h"

namespace conf {

namespace {

constexpr std::string_view kSecretSwitches[] = {"rp", "pp", "rtoken"};

bool IsSecretName(std::string_view name) {
  const std::string lower = base::ToLowerASCII(name);
  for (std::string_view secret : kSecretSwitches) {
    if (lower == secret)
      return true;
  }
  return false;
}

}  // namespace

int HideSecretSwitches(int argc, char** argv) {
  int hidden = 0;
  for (int i = 1; i < argc && argv[i]; ++i) {
    char* arg = argv[i];
    if (std::strcmp(arg, "--") == 0)
      break;
    std::string_view text(arg);
    size_t prefix = text.rfind("--", 0) == 0 ? 2 : (text.rfind('-', 0) == 0);
    if (prefix == 0)
      continue;
    const size_t equals = text.find('=', prefix);
    if (equals == std::string_view::npos)
      continue;
    if (!IsSecretName(text.substr(prefix, equals - prefix)))
      continue;
    std::memset(arg + equals + 1, '*', text.size() - equals - 1);
    ++hidden;
  }
  return hidden;
}

bool InitCommandLineHidingSecrets(int argc, char** argv) {
  if (!base::CommandLine::Init(argc, argv))
    return false;
  HideSecretSwitches(argc, argv);
  return true;
}

}  // namespace conf
