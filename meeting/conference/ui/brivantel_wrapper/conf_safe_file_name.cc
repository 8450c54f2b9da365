#include "meeting/conference/ui/brivantel_wrapper/conf_safe_file_name.h"

namespace conf {

namespace {

constexpr std::string_view kRefused = "\\/:*?\"<>|";

bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string MakeSafeFileName(std::string_view text) {
  const size_t last = text.find_last_of("/\\");
  if (last != std::string_view::npos)
    text.remove_prefix(last + 1);
  std::string name;
  name.reserve(text.size());
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    name.push_back(
        u < 0x20 || u == 0x7F || kRefused.find(c) != kRefused.npos ? '_' : c);
  }
  if (name.size() > kMaxSafeFileNameBytes) {
    size_t cut = kMaxSafeFileNameBytes;
    // Never end inside a character.
    while (cut > 0 && IsUtf8Continuation(name[cut]))
      --cut;
    name.resize(cut);
  }
  if (name.empty() || name == "." || name == "..")
    return "_";
  return name;
}

}  // namespace conf
