#include "meeting/conference/ui/include/installation_secrets.h"

#include <sys/stat.h>

#include <mutex>

#include "base/base64.h"
#include "base/path_service.h"
#include "base/values.h"
#include "core/jbase/json_document.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"
#include "meeting/conference/ui/include/own_file.h"
#include "meeting/conference/ui/include/startup_log.h"

namespace conf {

namespace {

// An installation file is a few lines; anything much larger is not one.
constexpr size_t kMaxInstallationFileSize = 64 * 1024;

struct InstallationState {
  std::mutex lock;
  bool attempted = false;
  bool loaded = false;
  std::string parameter_file_key;
};

InstallationState& State() {
  static InstallationState* state = new InstallationState;
  return *state;
}

// The decoded value of a Base64 string at `path`, when it has `size` bytes.
bool DecodeSecret(const base::JsonDocument& document,
                  std::initializer_list<base::StringPiece> path,
                  size_t size,
                  std::string* out) {
  const base::Value* value =
      document.root()->FindPathOfType(path, base::Value::Type::STRING);
  std::string decoded;
  if (!value || !base::Base64Decode(value->GetString(), &decoded) ||
      decoded.size() != size) {
    return false;
  }
  *out = std::move(decoded);
  return true;
}

bool ReadInstallationFile(const base::FilePath& path,
                          std::string* key,
                          std::string* iv) {
  const OwnFile file = ReadOwnFile(path, kMaxInstallationFileSize);
  if (file.status != OwnFile::Status::kRead) {
    CONF_EXE_PARAM_LOG(LOG_ERROR)
        << "installation file unreadable: " << path.value();
    return false;
  }
  if (file.mode & (S_IRWXG | S_IRWXO)) {
    CONF_EXE_PARAM_LOG(LOG_ERROR)
        << "installation file open to other users, not used: " << path.value();
    return false;
  }
  const base::JsonDocument document =
      base::JsonDocument::FromString(file.contents);
  if (!document.root() || !document.root()->is_dict()) {
    CONF_EXE_PARAM_LOG(LOG_ERROR)
        << "installation file is no JSON object: " << path.value();
    return false;
  }
  if (!DecodeSecret(document, {"startup", "parameter_file_key"},
                    kParameterFileKeySize, key)) {
    CONF_EXE_PARAM_LOG(LOG_ERROR)
        << "installation file lacks a valid " << kParameterFileKeySetting
        << ": " << path.value();
    return false;
  }
  if (!DecodeSecret(document, {"media", "stream_cipher_iv"},
                    kStreamCipherIvSize, iv)) {
    CONF_EXE_PARAM_LOG(LOG_ERROR)
        << "installation file lacks a valid " << kStreamCipherIvSetting << ": "
        << path.value();
    return false;
  }
  return true;
}

}  // namespace

base::FilePath DefaultInstallationFilePath() {
  // The program folder holds bin/ with the executable beside conf/.
  base::FilePath exe_dir;
  if (!base::PathService::Get(base::DIR_EXE, &exe_dir) || exe_dir.empty())
    return base::FilePath();
  return exe_dir.DirName().Append("conf").Append("installation.json");
}

bool LoadInstallationSecrets(const base::FilePath& path) {
  InstallationState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  if (state.attempted)
    return state.loaded;
  state.attempted = true;
  std::string key;
  std::string iv;
  if (!ReadInstallationFile(path, &key, &iv))
    return false;
  if (!SetStreamCipherIv(iv))
    return false;
  state.parameter_file_key = std::move(key);
  state.loaded = true;
  return true;
}

std::string ParameterFileKey() {
  InstallationState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  return state.parameter_file_key;
}

std::string ParameterFileIv() {
  return StreamCipherIv();
}

void ResetInstallationSecretsForTesting() {
  InstallationState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  state.attempted = false;
  state.loaded = false;
  state.parameter_file_key.clear();
  ClearStreamCipherIv();
}

}  // namespace conf
