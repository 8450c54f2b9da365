// base::UnguessableToken: a random 128-bit identifier. The empty token
// (all zero) is never made by Create().
#ifndef BASE_UNGUESSABLE_TOKEN_H_
#define BASE_UNGUESSABLE_TOKEN_H_

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <iosfwd>
#include <string>

namespace base {

class UnguessableToken {
 public:
  static UnguessableToken Create();
  // Rebuilds a token from its two halves; both zero gives the empty token.
  static UnguessableToken Deserialize(uint64_t high, uint64_t low);

  constexpr UnguessableToken() = default;

  uint64_t GetHighForSerialization() const { return high_; }
  uint64_t GetLowForSerialization() const { return low_; }

  bool is_empty() const { return high_ == 0 && low_ == 0; }
  explicit operator bool() const { return !is_empty(); }

  // 32 upper-case hex digits, high half first.
  std::string ToString() const;

  bool operator<(const UnguessableToken& other) const {
    return high_ != other.high_ ? high_ < other.high_ : low_ < other.low_;
  }
  bool operator==(const UnguessableToken& other) const {
    return high_ == other.high_ && low_ == other.low_;
  }
  bool operator!=(const UnguessableToken& other) const {
    return !(*this == other);
  }

 private:
  constexpr UnguessableToken(uint64_t high, uint64_t low)
      : high_(high), low_(low) {}

  uint64_t high_ = 0;
  uint64_t low_ = 0;
};

std::ostream& operator<<(std::ostream& out, const UnguessableToken& token);

// For unordered containers keyed by tokens.
struct UnguessableTokenHash {
  size_t operator()(const UnguessableToken& token) const;
};

}  // namespace base

namespace std {

template <>
struct hash<base::UnguessableToken> {
  size_t operator()(const base::UnguessableToken& token) const {
    return base::UnguessableTokenHash()(token);
  }
};

}  // namespace std

#endif  // BASE_UNGUESSABLE_TOKEN_H_
