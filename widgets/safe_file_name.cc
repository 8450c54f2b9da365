#include "widgets/safe_file_name.h"

#include <QChar>

namespace conf {

namespace {

constexpr std::string_view kRefused = "\\/:*?\"<>|";

bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at the start of |text| and
// its code point, or 0 when none starts there.
size_t DecodeUtf8(std::string_view text, char32_t* code_point) {
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length)
    return 0;
  for (size_t i = 1; i < length; ++i) {
    if (!IsUtf8Continuation(text[i]))
      return 0;
    value = (value << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return 0;
  *code_point = value;
  return length;
}

// Characters that change how a name shows rather than what it says: the
// C1 controls, format characters such as the direction overrides and
// isolates (a name that shows as "exe.gpj"), and line and paragraph
// separators.
bool IsInvisibleOrControl(char32_t code_point) {
  switch (QChar::category(static_cast<uint>(code_point))) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string MakeSafeFileName(std::string_view text) {
  const size_t last = text.find_last_of("/\\");
  if (last != std::string_view::npos)
    text.remove_prefix(last + 1);
  std::string name;
  name.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
      char32_t code_point = 0;
      const size_t length = DecodeUtf8(text.substr(i), &code_point);
      if (length > 0 && IsInvisibleOrControl(code_point)) {
        name.push_back('_');
        i += length;
        continue;
      }
      // Other characters, and bytes that are no character, stay as they
      // are.
      const size_t kept = length > 0 ? length : 1;
      name.append(text.substr(i, kept));
      i += kept;
      continue;
    }
    name.push_back(
        u < 0x20 || u == 0x7F || kRefused.find(c) != kRefused.npos ? '_' : c);
    ++i;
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
