// The installation's secrets: the 32-byte parameter-file key and the
// 16-byte vector that the parameter file and the stream ciphers share. They
// are configuration of the installation, shared with its launchers and its
// upgrader, and never part of the code: one installation file (JSON,
// readable by its owner only) holds them as Base64 text,
//
//   {"startup": {"parameter_file_key": "..."},
//    "media": {"stream_cipher_iv": "..."}}
//
// and is read once at start, before the engine starts. Without it an
// encrypted parameter file fails at its key and media payloads do not
// encipher. Neither value is ever logged or shown. Any thread may read them.
#ifndef MEETING_CONFERENCE_UI_INCLUDE_INSTALLATION_SECRETS_H_
#define MEETING_CONFERENCE_UI_INCLUDE_INSTALLATION_SECRETS_H_

#include <cstddef>
#include <string>

#include "base/file_path.h"

namespace conf {

inline constexpr size_t kParameterFileKeySize = 32;
inline constexpr char kParameterFileKeySetting[] = "startup.parameter_file_key";

// "conf/installation.json" in the program's folder (the parent of the
// executable's bin/); empty when the executable's folder is unknown.
base::FilePath DefaultInstallationFilePath();

// Reads the file once per process: later calls read nothing and answer
// whether the first one succeeded. The file must be a regular file of this
// user, not a link, that no one else may read; both values must decode to
// their exact sizes. On success the stream-cipher vector is set too. A
// failure is logged without any value and leaves both secrets unset.
bool LoadInstallationSecrets(const base::FilePath& path);

// The key, or empty while none was read.
std::string ParameterFileKey();
// The vector (the stream ciphers' one), or empty while none is set.
std::string ParameterFileIv();

// Forgets both secrets and allows another read (tests).
void ResetInstallationSecretsForTesting();

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_INCLUDE_INSTALLATION_SECRETS_H_
