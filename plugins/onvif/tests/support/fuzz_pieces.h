// How the plug-in's fuzz targets cut their input into the answers they play
// back: pieces separated by kFuzzPieceMark, at most `max` of them (the rest
// joins the last).
#ifndef PLUGINS_ONVIF_TESTS_SUPPORT_FUZZ_PIECES_H_
#define PLUGINS_ONVIF_TESTS_SUPPORT_FUZZ_PIECES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace onvif::test {

constexpr char kFuzzPieceMark[] = "\n@@\n";

std::vector<std::string> SplitFuzzPieces(std::string_view input, size_t max);

}  // namespace onvif::test

#endif  // PLUGINS_ONVIF_TESTS_SUPPORT_FUZZ_PIECES_H_
