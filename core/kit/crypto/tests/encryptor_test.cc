/*
 * Checks CBC encryption with PKCS#7 padding against published vectors, by round trips, with
 * refused input and against the openssl command line tool. The tests import a SymmetricKey, pass
 * it to Encryptor::Init as a raw pointer and keep it alive while the encryptor is in use. The raw
 * Aes cipher gives a second path to the same bytes: one CBC step is XorBlocks with the previous
 * block (the IV for the first) and then Aes::Encrypt. That lets a test work out the padding block
 * by itself, or forge a bad one.
 */
#include "crypto/encryptor.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "crypto/aes.h"
#include "crypto/symmetric_key.h"
#include "crypto/tests/support/hex.h"

namespace crypto {
namespace {

using test::FromHex;
using test::ToHex;

// The result has the length of `a`; `b` is indexed without a check and must be at least as long.
std::string XorBlocks(const std::string& a, const std::string& b) {
  std::string out(a);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char>(out[i] ^ b[i]);
  return out;
}

// Four whole blocks, 64 bytes, in lower case so that the text compares directly with what ToHex
// returns.
const char kNistPlaintext[] =
    "6bc1bee22e409f96e93d7e117393172a"
    "ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef"
    "f69f2445df4f9b17ad2b417be66c3710";
const char kNistIv[] = "000102030405060708090a0b0c0d0e0f";

// NIST SP 800-38A F.2.1 (AES-128) and F.2.5 (AES-256). The vectors have no
// padding; with PKCS#7 a whole block of 0x10 bytes follows, which is the
// next CBC step: E(K, 0x10... XOR last ciphertext block).
TEST(EncryptorTest, NistCbcVectors) {
  struct Case {
    const char* key;
    const char* ciphertext;
  };
  const Case cases[] = {
      {"2b7e151628aed2a6abf7158809cf4f3c",
       "7649abac8119b246cee98e9b12e9197d"
       "5086cb9b507219ee95db113a917678b2"
       "73bed6b8e3c1743b7116e69e22229516"
       "3ff1caa1681fac09120eca307586e1a7"},
      {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       "f58c4c04d6e5f1ba779eabfb5f7bfbd6"
       "9cfc4e967edb808d679f777bc6702c7d"
       "39f23369a9d9bacfa530e26304231461"
       "b2eb05e2c39be9fcda6c19078c6a9d1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto key = SymmetricKey::Import(SymmetricKey::AES, FromHex(c.key));
    ASSERT_TRUE(key);
    Encryptor encryptor;
    ASSERT_TRUE(encryptor.Init(key.get(), Encryptor::CBC, FromHex(kNistIv)));

    std::string ciphertext;
    ASSERT_TRUE(encryptor.Encrypt(FromHex(kNistPlaintext), &ciphertext));
    // The plaintext already fills its blocks, so the padding takes a block of its own: 64 + 16 =
    // 80.
    ASSERT_EQ(80u, ciphertext.size());
    EXPECT_EQ(c.ciphertext, ToHex(ciphertext.substr(0, 64)));

    Aes aes;
    ASSERT_TRUE(aes.Init(key->key()));
    std::string pad_block;
    // Bytes 48 to 63 are the fourth ciphertext block, which CBC mixes into the fifth. The result
    // must equal bytes 64 to 79 of the encryptor's output.
    ASSERT_TRUE(aes.Encrypt(
        XorBlocks(std::string(16, '\x10'), ciphertext.substr(48, 16)),
        &pad_block));
    EXPECT_EQ(ToHex(pad_block), ToHex(ciphertext.substr(64)));

    std::string plaintext;
    ASSERT_TRUE(encryptor.Decrypt(ciphertext, &plaintext));
    EXPECT_EQ(kNistPlaintext, ToHex(plaintext));
  }
}

TEST(EncryptorTest, RoundTripsEveryLengthAroundABlock) {
  auto key = SymmetricKey::Import(SymmetricKey::AES, std::string(32, '\x42'));
  ASSERT_TRUE(key);
  Encryptor encryptor;
  ASSERT_TRUE(encryptor.Init(key.get(), Encryptor::CBC, std::string(16, 'i')));
  // 0 to 33 covers the empty message and both sides of one and two blocks: 15, 16, 17 and 31, 32,
  // 33.
  for (size_t len = 0; len <= 33; ++len) {
    SCOPED_TRACE(len);
    std::string plain(len, '\0');
    // The largest value is 32 * 7 = 224, so no byte repeats within a message and a lost or swapped
    // one shows up.
    for (size_t i = 0; i < len; ++i)
      plain[i] = static_cast<char>(i * 7);
    std::string cipher, back;
    ASSERT_TRUE(encryptor.Encrypt(plain, &cipher));
    // Padding is at least one byte, so a full block grows by another: 0 and 15 give 16, 16 gives
    // 32, 33 gives 48.
    EXPECT_EQ((len / 16 + 1) * 16, cipher.size());
    ASSERT_TRUE(encryptor.Decrypt(cipher, &back));
    EXPECT_EQ(plain, back);
  }
}

TEST(EncryptorTest, InitRefusesBadKeysAndIvs) {
  auto aes128 = SymmetricKey::Import(SymmetricKey::AES, std::string(16, 'k'));
  // Twenty bytes make a valid HMAC key but not an AES one, so Import succeeds and the refusal has
  // to come from Init.
  auto hmac =
      SymmetricKey::Import(SymmetricKey::HMAC_SHA1, std::string(20, 'k'));
  Encryptor encryptor;
  EXPECT_FALSE(encryptor.Init(nullptr, Encryptor::CBC, std::string(16, 'i')));
  EXPECT_FALSE(
      encryptor.Init(aes128.get(), Encryptor::CBC, std::string(15, 'i')));
  EXPECT_FALSE(encryptor.Init(aes128.get(), Encryptor::CBC, ""));
  EXPECT_FALSE(
      encryptor.Init(hmac.get(), Encryptor::CBC, std::string(16, 'i')));
  // The failed Init calls above must not leave the encryptor usable, and a failed Encrypt must
  // leave its output as it was.
  std::string out = "untouched";
  EXPECT_FALSE(encryptor.Encrypt("x", &out));  // Never initialised.
  EXPECT_EQ("untouched", out);
}

TEST(EncryptorTest, DecryptFailsForBadInput) {
  auto key = SymmetricKey::Import(SymmetricKey::AES, std::string(16, 'k'));
  const std::string iv(16, 'v');
  Encryptor encryptor;
  ASSERT_TRUE(encryptor.Init(key.get(), Encryptor::CBC, iv));
  Aes aes;
  ASSERT_TRUE(aes.Init(key->key()));

  // One-block messages whose last plaintext block has the given ending;
  // built with the raw cipher so that only the padding is wrong.
  struct PaddingCase {
    std::string last_block;
    bool valid;
  };
  // The last byte gives the padding length n, and the last n bytes must all equal n. A whole block
  // of 0x10 is valid and stands for an empty message. The refused rows have n = 0, n = 17 (more
  // than a block), and then n = 2, 3 and 15 with a differing byte among those n. The zero is
  // appended as a char, because a string literal would end at it.
  const PaddingCase padding_cases[] = {
      {std::string(15, 'a') + '\x01', true},
      {std::string(16, '\x10'), true},
      {std::string(14, 'a') + "\x02\x02", true},
      {std::string(15, 'a') + '\x00', false},
      {std::string(15, 'a') + '\x11', false},
      {std::string(14, 'a') + "\x03\x02", false},
      {std::string(13, 'a') + "\x02\x03\x03", false},
      {std::string(15, '\x10') + '\x0f', false},
  };
  for (const PaddingCase& c : padding_cases) {
    SCOPED_TRACE(ToHex(c.last_block));
    std::string cipher;
    // CBC by hand for a single block: Decrypt undoes the cipher and the XOR with the IV, and so
    // finds exactly last_block, ending included.
    ASSERT_TRUE(aes.Encrypt(XorBlocks(c.last_block, iv), &cipher));
    std::string plain = "untouched";
    EXPECT_EQ(c.valid, encryptor.Decrypt(cipher, &plain));
    if (!c.valid) {
      EXPECT_EQ("untouched", plain);
    }
  }

  // The text is 16 bytes, so `good` is 32. The cuts below leave 17 and 31 bytes, neither a
  // multiple of 16.
  std::string good;
  ASSERT_TRUE(encryptor.Encrypt("some secret text", &good));
  std::string out = "untouched";
  EXPECT_FALSE(encryptor.Decrypt("", &out));
  EXPECT_FALSE(
      encryptor.Decrypt(good.substr(0, 17), &out));  // Not whole blocks.
  EXPECT_FALSE(encryptor.Decrypt(good.substr(0, good.size() - 1), &out));
  EXPECT_EQ("untouched", out);

  // The same bytes under another key: the padding comes out wrong.
  auto other = SymmetricKey::Import(SymmetricKey::AES, std::string(16, 'K'));
  // Key, IV and text are fixed, so the outcome is the same on every run. With a random wrong key
  // the last block would end in valid padding about once in 256 tries.
  Encryptor wrong;
  ASSERT_TRUE(wrong.Init(other.get(), Encryptor::CBC, iv));
  EXPECT_FALSE(wrong.Decrypt(good, &out));
  EXPECT_EQ("untouched", out);
}

// Runs the openssl command line tool on `input`; false when it can't.
bool RunOpenssl(const std::string& args,
                const std::string& input,
                std::string* output) {
  // mkstemp writes the real name over the X's, so this must be a writable array. The input goes
  // through a file because the pipe opened below carries only the tool's output.
  char path[] = "/tmp/brv_encryptor_test_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0)
    return false;
  // A short write counts as failure; the tool would otherwise process cut-off input and the
  // comparison would mislead.
  const bool written = write(fd, input.data(), input.size()) ==
                       static_cast<ssize_t>(input.size());
  close(fd);
  bool ok = false;
  if (written) {
    const std::string command =
        "openssl " + args + " -in " + path + " 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
      output->clear();
      char buf[4096];
      size_t n;
      // Appends by count, since ciphertext may contain zero bytes.
      while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0)
        output->append(buf, n);
      // pclose waits for the command and returns its status, so output from a run that failed is
      // not taken as a result.
      ok = pclose(pipe) == 0;
    }
  }
  unlink(path);
  return ok;
}

bool HaveOpensslTool() {
  // The shell reports a command it cannot find with a non-zero status, which makes the test skip
  // instead of fail.
  return system("openssl version >/dev/null 2>&1") == 0;
}

TEST(EncryptorTest, MatchesTheOpensslTool) {
  if (!HaveOpensslTool())
    GTEST_SKIP() << "no openssl command";
  struct Case {
    const char* cipher;
    const char* key_hex;
  };
  const Case cases[] = {
      {"aes-128-cbc", "000102030405060708090a0b0c0d0e0f"},
      {"aes-256-cbc",
       "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"},
  };
  const std::string iv_hex = "0f0e0d0c0b0a09080706050403020100";
  // 43 bytes, padded to 48 with five bytes of 0x05.
  const std::string plain = "The quick brown fox jumps over the lazy dog";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cipher);
    std::string expected;
    // With -K and -iv the tool uses the key and IV as given, without a password, so its output can
    // be compared byte for byte.
    ASSERT_TRUE(RunOpenssl(
        std::string("enc -") + c.cipher + " -K " + c.key_hex + " -iv " + iv_hex,
        plain, &expected));
    auto key = SymmetricKey::Import(SymmetricKey::AES, FromHex(c.key_hex));
    Encryptor encryptor;
    ASSERT_TRUE(encryptor.Init(key.get(), Encryptor::CBC, FromHex(iv_hex)));
    std::string ours;
    ASSERT_TRUE(encryptor.Encrypt(plain, &ours));
    EXPECT_EQ(ToHex(expected), ToHex(ours));

    // And the tool reads what we write.
    std::string decrypted;
    ASSERT_TRUE(RunOpenssl(std::string("enc -d -") + c.cipher + " -K " +
                               c.key_hex + " -iv " + iv_hex,
                           ours, &decrypted));
    EXPECT_EQ(plain, decrypted);
  }
}

}  // namespace
}  // namespace crypto
