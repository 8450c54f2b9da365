/*
 * Turns an account, a stream id and a salt into an AES key and runs a CBC cipher with it. Init has
 * to succeed before Encrypt or Decrypt do any work. A later Init replaces the key, and if it fails
 * both calls refuse again.
 */
#include "meeting/conference/common/media_data/stream_key.h"

#include <utility>

#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace conf {

std::string StreamKeyText(std::string_view account, uint32_t stream_id) {
  std::string text(account);
  text += '.';
  text += std::to_string(stream_id);
  return text;
}

std::unique_ptr<crypto::SymmetricKey> DeriveStreamKey(std::string_view account,
                                                      uint32_t stream_id,
                                                      std::string_view salt) {
  return crypto::SymmetricKey::DeriveKeyFromPasswordUsingPbkdf2(
      crypto::SymmetricKey::AES, StreamKeyText(account, stream_id), salt,
      kStreamKeyIterations, kStreamKeyBits);
}

StreamCipher::StreamCipher() = default;
StreamCipher::~StreamCipher() = default;

bool StreamCipher::Init(std::string_view account,
                        uint32_t stream_id,
                        std::string_view salt,
                        std::string_view iv) {
  // Cleared first, so that each early return below leaves the cipher refusing work.
  initialized_ = false;
  // The encryptor points at the key, so it goes first.
  encryptor_.reset();
  key_ = DeriveStreamKey(account, stream_id, salt);
  if (!key_)
    return false;
  // The copy must outlive the Init call below, whose view points into it. With no vector
  // configured it stays empty, and Init fails on it.
  const std::string configured = iv.empty() ? StreamCipherIv() : std::string();
  auto encryptor = std::make_unique<crypto::Encryptor>();
  if (!encryptor->Init(key_.get(), crypto::Encryptor::CBC,
                       iv.empty() ? std::string_view(configured) : iv)) {
    return false;
  }
  encryptor_ = std::move(encryptor);
  initialized_ = true;
  return true;
}

bool StreamCipher::Encrypt(std::string_view plaintext,
                           std::string* ciphertext) {
  // The flag is tested first because encryptor_ is null until Init succeeds.
  return initialized_ && encryptor_->Encrypt(plaintext, ciphertext);
}

bool StreamCipher::Decrypt(std::string_view ciphertext,
                           std::string* plaintext) {
  return initialized_ && encryptor_->Decrypt(ciphertext, plaintext);
}

bool StreamCipher::Decrypt(const uint8_t* data,
                           size_t length,
                           std::string* plaintext) {
  // Null with zero length passes on as an empty ciphertext; only null with a length is refused.
  if (!data && length)
    return false;
  return Decrypt(std::string_view(reinterpret_cast<const char*>(data), length),
                 plaintext);
}

}  // namespace conf
