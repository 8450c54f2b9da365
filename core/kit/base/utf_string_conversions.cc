#include "base/utf_string_conversions.h"

#include "base/logging.h"
#include "base/utf_string_conversion_utils.h"

namespace base {

namespace {

template <typename SrcChar, typename DestString>
bool ConvertUnicode(const SrcChar* src, size_t src_len, DestString* output) {
  output->clear();
  output->reserve(src_len);
  bool success = true;
  for (size_t i = 0; i < src_len; ++i) {
    uint32_t code_point;
    if (!ReadUnicodeCharacter(src, src_len, &i, &code_point))
      success = false;
    WriteUnicodeCharacter(code_point, output);
  }
  return success;
}

bool IsAscii(StringPiece text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  }
  return true;
}

}  // namespace

bool WideToUTF8(const wchar_t* src, size_t src_len, std::string* output) {
  return ConvertUnicode(src, src_len, output);
}

std::string WideToUTF8(std::wstring_view wide) {
  std::string out;
  ConvertUnicode(wide.data(), wide.size(), &out);
  return out;
}

bool UTF8ToWide(const char* src, size_t src_len, std::wstring* output) {
  return ConvertUnicode(src, src_len, output);
}

std::wstring UTF8ToWide(StringPiece utf8) {
  std::wstring out;
  ConvertUnicode(utf8.data(), utf8.size(), &out);
  return out;
}

bool WideToUTF16(const wchar_t* src, size_t src_len, string16* output) {
  return ConvertUnicode(src, src_len, output);
}

string16 WideToUTF16(std::wstring_view wide) {
  string16 out;
  ConvertUnicode(wide.data(), wide.size(), &out);
  return out;
}

bool UTF16ToWide(const char16* src, size_t src_len, std::wstring* output) {
  return ConvertUnicode(src, src_len, output);
}

std::wstring UTF16ToWide(StringPiece16 utf16) {
  std::wstring out;
  ConvertUnicode(utf16.data(), utf16.size(), &out);
  return out;
}

bool UTF8ToUTF16(const char* src, size_t src_len, string16* output) {
  return ConvertUnicode(src, src_len, output);
}

string16 UTF8ToUTF16(StringPiece utf8) {
  string16 out;
  ConvertUnicode(utf8.data(), utf8.size(), &out);
  return out;
}

bool UTF16ToUTF8(const char16* src, size_t src_len, std::string* output) {
  return ConvertUnicode(src, src_len, output);
}

std::string UTF16ToUTF8(StringPiece16 utf16) {
  std::string out;
  ConvertUnicode(utf16.data(), utf16.size(), &out);
  return out;
}

string16 ASCIIToUTF16(StringPiece ascii) {
  DCHECK(IsAscii(ascii)) << ascii;
  return string16(ascii.begin(), ascii.end());
}

std::string UTF16ToASCII(StringPiece16 utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (char16 c : utf16) {
    DCHECK(c < 0x80);
    out.push_back(static_cast<char>(c));
  }
  return out;
}

}  // namespace base
