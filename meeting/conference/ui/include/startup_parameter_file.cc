// Reading the parameter file: plain or encrypted JSON, deleted once read.
// A file that fails to read, decrypt or parse stays where it is, so that
// its launcher can still see what it wrote.

#include <memory>
#include <string>

#include "base/json_reader.h"
#include "base/values.h"
#include "core/jbase/json_document.h"
#include "crypto/encryptor.h"
#include "crypto/symmetric_key.h"
#include "meeting/conference/ui/include/installation_secrets.h"
#include "meeting/conference/ui/include/own_file.h"
#include "meeting/conference/ui/include/startup_log.h"
#include "meeting/conference/ui/include/startup_parameters.h"

namespace conf {

namespace {

// A launcher's parameter file is a few kilobytes.
constexpr size_t kMaxParameterFileSize = 1024 * 1024;

// The cipher under the installation's parameter-file key and vector.
class ParameterFileCipher {
 public:
  // False with the failure's log text.
  bool Init(const char** failure) {
    key_ = crypto::SymmetricKey::Import(crypto::SymmetricKey::AES,
                                        ParameterFileKey());
    if (!key_ || key_->key().size() != kParameterFileKeySize) {
      *failure = "set decrypt key failure!";
      return false;
    }
    if (!encryptor_.Init(key_.get(), crypto::Encryptor::CBC,
                         ParameterFileIv())) {
      *failure = "init encryptor failure!";
      return false;
    }
    return true;
  }
  crypto::Encryptor& encryptor() { return encryptor_; }

 private:
  std::unique_ptr<crypto::SymmetricKey> key_;
  crypto::Encryptor encryptor_;
};

// The JSON text of an encrypted file, or false with the failure's log text.
bool DecryptParameterText(const std::string& cipher_text,
                          std::string* text,
                          const char** failure) {
  if (cipher_text.empty()) {
    *failure = "param file 0 len failure!";
    return false;
  }
  ParameterFileCipher cipher;
  if (!cipher.Init(failure))
    return false;
  if (!cipher.encryptor().Decrypt(cipher_text, text)) {
    *failure = "decrypt failure!";
    return false;
  }
  return true;
}

}  // namespace

bool StartupParameters::WriteEncryptedParameterJson(
    const base::FilePath& path) const {
  const std::string text = ParameterJsonText();
  const char* failure = nullptr;
  ParameterFileCipher cipher;
  std::string cipher_text;
  if (text.empty() || !cipher.Init(&failure) ||
      !cipher.encryptor().Encrypt(text, &cipher_text)) {
    return false;
  }
  return WriteOwnerOnlyFile(path, cipher_text);
}

bool StartupParameters::ReadParameterFile(const base::FilePath& path,
                                          bool encrypted) {
  OwnFile file = ReadOwnFile(path, kMaxParameterFileSize);
  if (file.status != OwnFile::Status::kRead) {
    // Not read whole, so not ours to delete.
    CONF_EXE_PARAM_LOG(LOG_ERROR)
        << "open param file failure! " << path.value();
    return false;
  }

  std::string text;
  const char* failure = nullptr;
  if (encrypted) {
    DecryptParameterText(file.contents, &text, &failure);
  } else {
    text = std::move(file.contents);
  }
  if (!failure) {
    // Launchers may write the text with its terminating NUL.
    const size_t end = text.find('\0');
    if (end != std::string::npos)
      text.resize(end);
    // A number too large for any field is only a value of the wrong type,
    // which the fields ignore; it does not make the whole file unreadable.
    const base::JsonDocument document(
        base::JSONReader::Read(text, base::JSON_CLAMP_OUT_OF_RANGE_NUMBERS));
    if (document.root() && document.root()->is_dict())
      ParseParameterJson(document);
    else
      failure = "invalid json string failure!";
  }
  if (failure) {
    CONF_EXE_PARAM_LOG(LOG_ERROR) << failure << " " << path.value();
    return false;
  }
  // Read whole: the secrets it holds do not stay on disk.
  DeleteOwnFile(path, file);
  CONF_EXE_PARAM_LOG(LOG_INFO)
      << "param file read and deleted: " << path.value();
  return true;
}

void StartupParameters::DiscardParameterFile(const base::FilePath& path) {
  const OwnFile file = ReadOwnFile(path, kMaxParameterFileSize);
  if (file.status != OwnFile::Status::kRead)
    return;
  DeleteOwnFile(path, file);
  CONF_EXE_PARAM_LOG(LOG_INFO) << "param file deleted unread: " << path.value();
}

}  // namespace conf
