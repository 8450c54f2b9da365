/*
 * Checks key derivation and the stream cipher against a fixed key, against the remote video and
 * voice objects, and against a separate Python script. The vector is process-wide, so the fixture
 * sets it before each test and clears it afterwards. The script is exercised in both directions,
 * with the same thousand generated lines written to a text file and its answers read back line by
 * line.
 */
#include "meeting/conference/common/media_data/stream_key.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "base/string_number_conversions.h"
#include "base/string_util.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/media_data/conf_remote_video.h"
#include "meeting/conference/common/media_data/conf_remote_voice.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace conf {
namespace {

// Has to be exactly 16 characters, or SetUp fails; the closing null is not counted when it becomes
// a string view.
constexpr char kTestIv[] = "0123456789abcdef";

// Lower-case hex, as the script reads and writes it.
std::string Hex(const std::string& bytes) {
  // HexEncode writes capitals, hence the loop below; without it the text comparisons with the
  // script's output would fail.
  std::string hex = base::HexEncode(bytes.data(), bytes.size());
  for (char& c : hex)
    c = base::ToLowerASCII(c);
  return hex;
}

std::string Unhex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(base::HexStringToBytes(hex, &bytes));
  return std::string(bytes.begin(), bytes.end());
}

class StreamKeyTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SetStreamCipherIv(kTestIv)); }
  void TearDown() override { ClearStreamCipherIv(); }
};

TEST_F(StreamKeyTest, KeyText) {
  struct Case {
    const char* account;
    uint32_t stream_id;
    const char* text;
  } kCases[] = {
      {"alice", 7, "alice.7"},
      {"", 12, ".12"},
      {"bob", 4294967295u, "bob.4294967295"},
      {"x.y", 0, "x.y.0"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.text, StreamKeyText(c.account, c.stream_id));
}

// The expected key was computed with `openssl kdf -keylen 32 -kdfopt
// digest:SHA1 -kdfopt pass:alice.7 -kdfopt salt:token -kdfopt iter:1000
// PBKDF2`, and agrees with Python's hashlib.pbkdf2_hmac.
TEST_F(StreamKeyTest, DerivationIsStableAndPerStream) {
  auto key = DeriveStreamKey("alice", 7, "token");
  ASSERT_TRUE(key);
  EXPECT_EQ("707e57a47db2a3b1cfc78eff4aff2762efb7cb04fe4d5f0690ed612c6c6e67b9",
            Hex(key->key()));
  auto same = DeriveStreamKey("alice", 7, "token");
  EXPECT_EQ(key->key(), same->key());
  // Changing only the id, or only the salt, has to give another key.
  EXPECT_NE(key->key(), DeriveStreamKey("alice", 8, "token")->key());
  EXPECT_NE(key->key(), DeriveStreamKey("alice", 7, "other")->key());
  EXPECT_TRUE(DeriveStreamKey("", 3, "token"));
}

TEST_F(StreamKeyTest, CipherNeedsTheConfiguredVector) {
  // SetUp has already set the vector, so it must be forgotten to reach the unconfigured state.
  ClearStreamCipherIv();
  StreamCipher cipher;
  EXPECT_FALSE(cipher.Init("alice", 7, "token"));
  // The reason names the setting to fill in.
  EXPECT_NE(std::string::npos,
            StreamCipherSetupError().find(kStreamCipherIvSetting));
  // A refused call must not touch the output, which the marker text shows.
  std::string out = "untouched";
  EXPECT_FALSE(cipher.Encrypt("abc", &out));
  EXPECT_EQ("untouched", out);
  // Five bytes are refused, and the vector stays unset, so the setup error remains.
  EXPECT_FALSE(SetStreamCipherIv("short"));
  EXPECT_FALSE(StreamCipherSetupError().empty());
  ASSERT_TRUE(SetStreamCipherIv(kTestIv));
  EXPECT_EQ("", StreamCipherSetupError());
  // The same object whose first Init failed can be initialised again.
  EXPECT_TRUE(cipher.Init("alice", 7, "token"));
  ASSERT_TRUE(cipher.Encrypt("abc", &out));
  // Padding fills the 3 bytes up to one whole 16-byte block.
  EXPECT_EQ(16u, out.size());
  std::string plain;
  ASSERT_TRUE(cipher.Decrypt(out, &plain));
  EXPECT_EQ("abc", plain);
}

TEST_F(StreamKeyTest, RemoteVideoKeepsKeyForNoStream) {
  StreamCipher sender;
  ASSERT_TRUE(sender.Init("carol", 5, "tok"));
  std::string cipher_text;
  ASSERT_TRUE(sender.Encrypt("frame", &cipher_text));

  ConfRemoteVideo video(2);
  EXPECT_EQ(2, video.channel_index());
  EXPECT_FALSE(video.has_key());
  std::string plain;
  EXPECT_FALSE(
      video.Decrypt(reinterpret_cast<const uint8_t*>(cipher_text.data()),
                    cipher_text.size(), &plain));

  QConfVideoShower shower;
  shower.Mutable()->set_account("carol");
  shower.Mutable()->set_stream_id(5);
  video.SetVideoShower(shower, "tok");
  ASSERT_TRUE(
      video.Decrypt(reinterpret_cast<const uint8_t*>(cipher_text.data()),
                    cipher_text.size(), &plain));
  EXPECT_EQ("frame", plain);

  // A record without a stream replaces the stored one but leaves the key in place, so payloads of
  // stream 5 still decipher afterwards.
  QConfVideoShower none;  // stream id all ones
  none.Mutable()->set_account("carol");
  video.SetVideoShower(none, "tok");
  EXPECT_EQ(kNoStream, video.video_shower().Get().stream_id());
  // Emptied so that "frame" below can only come from this Decrypt, not from the one before.
  plain.clear();
  ASSERT_TRUE(
      video.Decrypt(reinterpret_cast<const uint8_t*>(cipher_text.data()),
                    cipher_text.size(), &plain));
  EXPECT_EQ("frame", plain);

  // Another stream id: the old payload no longer deciphers to itself.
  shower.Mutable()->set_stream_id(6);
  video.SetVideoShower(shower, "tok");
  plain.clear();
  // A wrong key mostly fails on the padding, but about one in 256 leaves a last byte of 1, which
  // counts as valid. So success is allowed as long as the text differs.
  EXPECT_FALSE(
      video.Decrypt(reinterpret_cast<const uint8_t*>(cipher_text.data()),
                    cipher_text.size(), &plain) &&
      plain == "frame");

  video.SetFirstText("one");
  video.SetSecondText("two");
  EXPECT_EQ("one", video.first_text());
  EXPECT_EQ("two", video.second_text());
}

TEST_F(StreamKeyTest, RemoteVoiceDerivesAtConstruction) {
  ConfVoiceSpeaker record;
  record.set_account("dave");
  record.set_stream_id(900);
  ConfRemoteVoice voice(QConfVoiceSpeaker(record), "salt");
  ASSERT_TRUE(voice.has_key());
  EXPECT_TRUE(voice.receive_buffer()->payload_output());
  StreamCipher sender;
  ASSERT_TRUE(sender.Init("dave", 900, "salt"));
  std::string cipher_text, plain;
  // 33 bytes are padded to 48, so this covers more than one chained block.
  ASSERT_TRUE(sender.Encrypt(std::string(33, 'v'), &cipher_text));
  ASSERT_TRUE(
      voice.Decrypt(reinterpret_cast<const uint8_t*>(cipher_text.data()),
                    cipher_text.size(), &plain));
  EXPECT_EQ(std::string(33, 'v'), plain);
  // Not a whole number of blocks.
  EXPECT_FALSE(voice.Decrypt(
      reinterpret_cast<const uint8_t*>(cipher_text.data()), 15, &plain));
}

// MakeLines fills in everything except the ciphertext, which stays empty until the test enciphers
// the payload.
struct KnownAnswerLine {
  std::string account;
  uint32_t stream_id;
  std::string salt;
  std::string payload;
  std::string ciphertext;
};

std::vector<KnownAnswerLine> MakeLines() {
  // The fixed seed gives the same payloads on every run, as the standard prescribes this
  // generator's output.
  std::mt19937 random(22);
  std::vector<KnownAnswerLine> lines;
  const char* const kAccounts[] = {"alice", "", "b\xc3\xb6rje", "user@host",
                                   "x"};
  for (int i = 0; i < 1000; ++i) {
    KnownAnswerLine line;
    line.account = kAccounts[i % 5];
    // Fifty streams, twenty payloads each.
    line.stream_id = i % 50 == 0 ? 4294967294u : 1000u + (i % 50);
    // The salt changes with i % 3 and the stream with i % 50, so the lines use 150 different keys.
    line.salt = "conf-token-" + std::to_string(i % 3);
    // Sizes run from 0 to 1299, so empty payloads and partly filled last blocks can both occur.
    const size_t size = random() % 1300;
    for (size_t n = 0; n < size; ++n)
      line.payload += static_cast<char>(random());
    lines.push_back(std::move(line));
  }
  return lines;
}

// Fields are separated by tabs and lines by newlines. Hex keeps such bytes in a random payload
// from breaking the format; an empty account leaves its field empty.
std::string Describe(const KnownAnswerLine& line, bool with_cipher) {
  std::string text = Hex(line.account) + "\t" + std::to_string(line.stream_id) +
                     "\t" + Hex(line.salt) + "\t" + Hex(kTestIv) + "\t" +
                     Hex(line.payload);
  if (with_cipher)
    text += "\t" + Hex(line.ciphertext);
  return text + "\n";
}

// Both runs use the same two file names in the directory, so they have to follow one another. The
// exit code is checked before the output is read.
std::vector<std::string> RunScript(const base::FilePath& dir,
                                   const char* mode,
                                   const std::string& input) {
  const base::FilePath in = dir.Append("in.txt");
  const base::FilePath out = dir.Append("out.txt");
  EXPECT_TRUE(base::WriteFile(in, input));
  const std::string command = std::string(BRV_PYTHON3) + " " +
                              BRV_STREAM_CIPHER_SCRIPT + " " + mode + " " +
                              in.value() + " " + out.value();
  EXPECT_EQ(0, std::system(command.c_str()));
  std::string text;
  EXPECT_TRUE(base::ReadFileToString(out, &text));
  std::vector<std::string> result;
  std::istringstream stream(text);
  // The newline at the end of the text adds no empty entry, so the result has one entry per output
  // line.
  for (std::string line; std::getline(stream, line);)
    result.push_back(line);
  return result;
}

TEST_F(StreamKeyTest, ThousandPayloadsAgreeWithIndependentImplementation) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  std::vector<KnownAnswerLine> lines = MakeLines();

  // One cipher per stream, as a sender and a receiver keep them.
  std::map<std::string, std::unique_ptr<StreamCipher>> ciphers;
  auto cipher_for = [&](const KnownAnswerLine& line) {
    // The first lookup creates an empty slot, and the reference lets the code below fill it in
    // place. Later lines of the same stream reuse the cipher and skip the 1000 derivation rounds.
    std::unique_ptr<StreamCipher>& cipher =
        ciphers[line.account + "\n" + std::to_string(line.stream_id) + "\n" +
                line.salt];
    if (!cipher) {
      cipher = std::make_unique<StreamCipher>();
      EXPECT_TRUE(cipher->Init(line.account, line.stream_id, line.salt));
    }
    return cipher.get();
  };

  // Ours enciphers, the independent one deciphers.
  std::string input;
  for (KnownAnswerLine& line : lines) {
    // Stored in the line itself, because the second half compares it with the script's ciphertext.
    ASSERT_TRUE(cipher_for(line)->Encrypt(line.payload, &line.ciphertext));
    input += Describe(line, true);
  }
  std::vector<std::string> verdicts =
      RunScript(dir.GetPath(), "decrypt", input);
  // Stops here on a mismatch, as the loop would otherwise pair verdicts with the wrong payloads.
  ASSERT_EQ(lines.size(), verdicts.size());
  for (size_t i = 0; i < verdicts.size(); ++i)
    EXPECT_EQ("ok", verdicts[i]) << i;

  // The independent one enciphers, ours deciphers.
  input.clear();
  for (const KnownAnswerLine& line : lines)
    input += Describe(line, false);
  std::vector<std::string> ciphertexts =
      RunScript(dir.GetPath(), "encrypt", input);
  ASSERT_EQ(lines.size(), ciphertexts.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    // With the key, the vector and the padding fixed, CBC gives one possible ciphertext, so both
    // must match byte for byte. As the ciphers are reused, this also shows that no chaining state
    // passes from one payload to the next.
    EXPECT_EQ(Hex(lines[i].ciphertext), ciphertexts[i]) << i;
    std::string plain;
    ASSERT_TRUE(cipher_for(lines[i])->Decrypt(Unhex(ciphertexts[i]), &plain))
        << i;
    EXPECT_EQ(lines[i].payload, plain) << i;
  }
}

}  // namespace
}  // namespace conf
