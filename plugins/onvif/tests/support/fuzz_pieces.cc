/*
 * Cuts at the marks from the front, and gives at least one piece, even for empty input.
 */
#include "plugins/onvif/tests/support/fuzz_pieces.h"

namespace onvif::test {

std::vector<std::string> SplitFuzzPieces(std::string_view input, size_t max) {
  std::vector<std::string> pieces;
  const std::string_view mark(kFuzzPieceMark);
  // With `max` 2, two marks give one cut.
  while (pieces.size() + 1 < max) {
    const size_t at = input.find(mark);
    if (at == std::string_view::npos)
      break;
    pieces.emplace_back(input.substr(0, at));
    input.remove_prefix(at + mark.size());
  }
  pieces.emplace_back(input);
  return pieces;
}

}  // namespace onvif::test
