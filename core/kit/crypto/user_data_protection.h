// Seals small secrets (device passwords in a settings file) for the current
// user, standing in for the desktop's per-user data protection: AES-256-GCM
// under a 32-byte key kept in an owner-only file of the user's private data
// folder, apart from the files that hold the sealed values, so that a copied
// settings file does not carry its key. The key is made on the first Seal().
// Anything in the key's place that is not an owner's regular 32-byte file
// (another size, a folder, a link, a FIFO) is never waited on nor used: the
// first Seal() moves it aside to "user_data.key.unusable" and makes a new
// key, under which the values sealed before do not open.
//
// Sealed form: 12-byte nonce, cipher text, 16-byte tag. A value sealed under
// another key (another user, another machine, a key file made anew) does not
// open.
//
// Not thread-safe; one object per user of the key file.
#ifndef CRYPTO_USER_DATA_PROTECTION_H_
#define CRYPTO_USER_DATA_PROTECTION_H_

#include <string>
#include <string_view>

#include "base/file_path.h"

namespace crypto {

class UserDataProtection {
 public:
  explicit UserDataProtection(const base::FilePath& key_file);
  UserDataProtection(const UserDataProtection&) = delete;
  UserDataProtection& operator=(const UserDataProtection&) = delete;
  // Wipes the key bytes.
  ~UserDataProtection();

  // "<$XDG_DATA_HOME, else ~/.local/share>/<folder>/user_data.key".
  static base::FilePath DefaultKeyFile(const std::string& folder);

  // False when the key can be neither read nor made; `sealed` is then left
  // alone.
  bool Seal(std::string_view plaintext, std::string* sealed);
  // False without a key file, for a malformed value or one that does not
  // authenticate under this key; `plaintext` is then left alone.
  bool Open(std::string_view sealed, std::string* plaintext);

  const base::FilePath& key_file() const { return key_file_; }

 private:
  // Reads the key file; with `create`, makes it when it does not exist or
  // cannot be used (moving the unusable one aside first).
  bool LoadKey(bool create);

  const base::FilePath key_file_;
  std::string key_;
};

}  // namespace crypto

#endif  // CRYPTO_USER_DATA_PROTECTION_H_
