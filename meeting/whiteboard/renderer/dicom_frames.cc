/*
 * Stateless helpers: one bounds a grey frame's size and widens each byte to a four-byte pixel, and
 * the others treat extension text as bytes, checking it against ASCII letters and digits or
 * trimming it between characters.
 */
#include "meeting/whiteboard/renderer/dicom_frames.h"

#include <algorithm>
#include <cstring>

#include "meeting/whiteboard/renderer/dicom_plugin.h"

namespace wb {

namespace {

constexpr char kDefaultExtension[] = ".dcm";
constexpr size_t kLongestExtension = 15;

bool IsAsciiAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9');
}

}  // namespace

std::vector<uint8_t> ExpandGreyFrame(const uint8_t* grey,
                                     int width,
                                     int height) {
  // Bounding both sides first keeps the result to at most 8192 x 8192 x 4 = 268435456 bytes.
  // `grey` must hold width times height bytes.
  if (!grey || width <= 0 || height <= 0 || width > kDicomLargestSide ||
      height > kDicomLargestSide) {
    return {};
  }
  const size_t pixels =
      static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<uint8_t> out(pixels * 4);
  uint8_t* to = out.data();
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t g = grey[i];
    to[0] = g;
    to[1] = g;
    to[2] = g;
    to[3] = 255;
    to += 4;
  }
  return out;
}

std::string DicomCopyExtension(const WBDocAttributes& attributes) {
  const char* field = reinterpret_cast<const char*>(attributes.bytes) +
                      WBDocAttributes::kExtensionOffset;
  // The length is bounded by the field, as text filling it has no terminating zero.
  const std::string text(field,
                         strnlen(field, WBDocAttributes::kExtensionSize));
  if (text.empty())
    return std::string();
  // Only one dot is dropped, so "..dcm" still holds a dot and gets the default.
  const std::string letters = text[0] == '.' ? text.substr(1) : text;
  if (letters.empty() || letters.size() > kLongestExtension ||
      !std::all_of(letters.begin(), letters.end(), IsAsciiAlphanumeric)) {
    return kDefaultExtension;
  }
  return "." + letters;
}

std::string CutUtf8(const std::string& extension, size_t max_bytes) {
  if (extension.size() <= max_bytes)
    return extension;
  // With ".aé" (4 bytes) and a limit of 3, byte 3 is a continuation, so the end moves to 2 and
  // ".a" remains.
  size_t end = max_bytes;
  // Back over continuation bytes to the start of the character that does
  // not fit whole.
  while (end > 0 && (static_cast<uint8_t>(extension[end]) & 0xC0) == 0x80)
    --end;
  return extension.substr(0, end);
}

}  // namespace wb
