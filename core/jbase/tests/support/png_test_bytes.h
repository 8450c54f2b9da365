// Hand-made PNG files for tests of the PNG decoder's refusals: a header that
// claims any size, followed by whatever image data a test gives it.
#ifndef CORE_JBASE_TESTS_SUPPORT_PNG_TEST_BYTES_H_
#define CORE_JBASE_TESTS_SUPPORT_PNG_TEST_BYTES_H_

#include <array>
#include <cstdint>
#include <vector>

namespace base {
namespace test {

// A PNG signature and a valid IHDR chunk for an 8-bit RGBA picture.
std::vector<uint8_t> PngHeaderClaiming(uint32_t width, uint32_t height);

// Appends a chunk of `type` (four letters) with a correct CRC.
void AppendPngChunk(std::vector<uint8_t>* png,
                    const char* type,
                    const std::vector<uint8_t>& data);

// A picture of one RGBA colour, encoded by the program's own PNG encoder.
std::vector<uint8_t> PngOfOneColour(int width,
                                    int height,
                                    const std::array<uint8_t, 4>& rgba);

}  // namespace test
}  // namespace base

#endif  // CORE_JBASE_TESTS_SUPPORT_PNG_TEST_BYTES_H_
