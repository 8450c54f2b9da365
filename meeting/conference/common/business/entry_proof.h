// The proof a client shows the access server on entry: the first 16 bytes of
// the room token encrypted with AES-256 (one block, no chaining, as the
// server checks it) under the first 32 characters of the password's
// lower-case hexadecimal MD5 text.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_ENTRY_PROOF_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_ENTRY_PROOF_H_

#include <cstddef>
#include <string>

namespace conf {

constexpr size_t kEntryProofSize = 16;
constexpr size_t kEntryProofKeySize = 32;

// The 32-character lower-case hexadecimal MD5 text of `plain_password`.
std::string PasswordDigest(const std::string& plain_password);

// False, with `proof` left empty, when `token` is shorter than 16 bytes or
// `password_digest` shorter than 32: a shorter text cannot make the proof
// the server expects, and nothing is read past its end.
bool ComputeEntryProof(const std::string& token,
                       const std::string& password_digest,
                       std::string* proof);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_ENTRY_PROOF_H_
