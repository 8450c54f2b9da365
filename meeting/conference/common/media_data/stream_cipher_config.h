// The process-wide initialisation vector of the stream ciphers. It is a
// secret of the installation (every client and data server of a deployment
// holds the same 16 bytes, and the start-up parameter file is read with it),
// so it is never built into the code: whoever reads the installation's
// configuration sets it before the first stream key is used. Until then no
// stream cipher initialises and every payload fails to encipher or decipher.
// Any thread may read or set it.
#ifndef MEETING_CONFERENCE_COMMON_MEDIA_DATA_STREAM_CIPHER_CONFIG_H_
#define MEETING_CONFERENCE_COMMON_MEDIA_DATA_STREAM_CIPHER_CONFIG_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace conf {

inline constexpr size_t kStreamCipherIvSize = 16;

// The name of the installation setting that holds the vector.
inline constexpr char kStreamCipherIvSetting[] = "media.stream_cipher_iv";

// Takes exactly 16 bytes; anything else is refused and leaves the vector
// as it was.
bool SetStreamCipherIv(std::string_view iv);

// The vector, or empty while none is set.
std::string StreamCipherIv();

// Why no stream cipher can be set up, naming the setting that is missing;
// empty once the vector is set. Senders refuse to start a stream with it.
std::string StreamCipherSetupError();

// Forgets the vector (tests, and an installation that drops its secret).
void ClearStreamCipherIv();

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_MEDIA_DATA_STREAM_CIPHER_CONFIG_H_
