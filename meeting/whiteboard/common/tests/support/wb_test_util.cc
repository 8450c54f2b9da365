/*
 * Gives the whiteboard tests conversions between hex text, byte vectors, memory blocks and item
 * records, and a way to run the Python script. The conversions return copies, so results don't
 * depend on the life of their source. RunWireScript passes text through files in a temporary
 * directory and reports trouble as test failures.
 */
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"

#include <openssl/sha.h>

#include <cstdio>
#include <sstream>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/common/record_io.h"

namespace wb {
namespace test {

// Digits are upper case, so expected strings must be too when compared directly.
std::string ToHex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (uint8_t byte : bytes) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  return hex;
}

// Any character that isn't a hex digit is skipped, even inside a pair: "A B" gives the one byte
// AB. A last digit without a partner is dropped.
std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  // Holds the first digit of a pair, or -1 while none is waiting; 0 can't mark that, being a valid
  // digit.
  int high = -1;
  for (char c : hex) {
    int value;
    if (c >= '0' && c <= '9')
      value = c - '0';
    else if (c >= 'a' && c <= 'f')
      value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      value = c - 'A' + 10;
    else
      continue;
    if (high < 0) {
      high = value;
    } else {
      bytes.push_back(static_cast<uint8_t>(high << 4 | value));
      high = -1;
    }
  }
  return bytes;
}

scoped_refptr<base::WrappedMemory> BlockOf(const std::vector<uint8_t>& bytes) {
  return MakeBlock(bytes);
}

// A null block and a block without data both give an empty vector.
std::vector<uint8_t> BytesOf(base::WrappedMemory* block) {
  if (!block)
    return {};
  // `data` stays in scope until the copy is made, so the memory is held for as long as it is read.
  base::ReleasableMemory data = block->data();
  if (!data.data())
    return {};
  return std::vector<uint8_t>(data.data(), data.data() + block->size());
}

std::vector<uint8_t> RecordOf(const WBItemImpl& item) {
  return item.Serialize().Flatten();
}

std::string Sha256Hex(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> digest(SHA256_DIGEST_LENGTH);
  SHA256(bytes.data(), bytes.size(), digest.data());
  return ToHex(digest);
}

// Uses EXPECT because ASSERT can't be used in a function that returns a value. After a failure the
// run goes on and may give no lines, so callers should check the count before indexing.
std::vector<std::string> RunWireScript(const std::string& mode,
                                       const std::string& input) {
  base::ScopedTempDir dir;
  EXPECT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath in = dir.GetPath().Append("in.txt");
  const base::FilePath out = dir.GetPath().Append("out.txt");
  EXPECT_TRUE(base::WriteFile(in, input));
  // The script gets the mode and the two file names as arguments.
  const std::string command = std::string(BRV_PYTHON3) + " " +
                              BRV_WB_WIRE_SCRIPT + " " + mode + " " +
                              in.value() + " " + out.value();
  EXPECT_EQ(0, std::system(command.c_str()));
  std::string text;
  EXPECT_TRUE(base::ReadFileToString(out, &text));
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // A newline at the end of the output adds no empty last line.
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
}

}  // namespace test
}  // namespace wb
