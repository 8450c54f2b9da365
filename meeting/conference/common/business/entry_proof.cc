#include "meeting/conference/common/business/entry_proof.h"

#include "base/md5.h"
#include "crypto/aes.h"

namespace conf {

std::string PasswordDigest(const std::string& plain_password) {
  return base::MD5String(plain_password);
}

bool ComputeEntryProof(const std::string& token,
                       const std::string& password_digest,
                       std::string* proof) {
  proof->clear();
  if (token.size() < kEntryProofSize ||
      password_digest.size() < kEntryProofKeySize) {
    return false;
  }
  crypto::Aes aes;
  std::string block;
  if (!aes.Init(password_digest.substr(0, kEntryProofKeySize)) ||
      !aes.Encrypt(token.substr(0, kEntryProofSize), &block) ||
      block.size() < kEntryProofSize) {
    return false;
  }
  proof->assign(block, 0, kEntryProofSize);
  return true;
}

}  // namespace conf
