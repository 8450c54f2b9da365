/*
 * Stores, classifies, parses, prints and compares IP addresses. An address is a byte array plus a
 * length, and the length alone decides the family: 4 is IPv4, 16 is IPv6, anything else is
 * invalid. Literals are read by inet_pton, and the CIDR and URL host parsers build on that same
 * path, while printing is done by hand here. Comparisons across families first widen the IPv4 side
 * to its IPv4-mapped IPv6 form, so that prefix matching only ever works on two byte arrays of
 * equal length.
 */
#include "net/ip_address.h"

#include <arpa/inet.h>
#include <string.h>

#include <algorithm>

#include "base/logging.h"

namespace net {

namespace {

constexpr uint8_t kIPv4MappedPrefix[] = {0, 0, 0, 0, 0,    0,
                                         0, 0, 0, 0, 0xff, 0xff};

// The longest text inet_pton could accept ("ffff:...:255.255.255.255").
constexpr size_t kMaxLiteralLength = 45;

// May leave `bytes` resized even when it fails, so the caller must pass a scratch object and drop
// it on false.
bool ParseWithInetPton(std::string_view literal, IPAddressBytes* bytes) {
  // inet_pton needs a terminated string; an embedded NUL must not cut the
  // text short and let trailing junk through.
  if (literal.empty() || literal.size() > kMaxLiteralLength ||
      literal.find('\0') != std::string_view::npos) {
    return false;
  }
  const std::string text(literal);
  // A colon occurs in every IPv6 literal and in no IPv4 one, so it picks the family. The size has
  // to be set here because inet_pton writes only the bytes.
  if (text.find(':') != std::string::npos) {
    bytes->Resize(IPAddress::kIPv6AddressSize);
    return inet_pton(AF_INET6, text.c_str(), bytes->data()) == 1;
  }
  bytes->Resize(IPAddress::kIPv4AddressSize);
  return inet_pton(AF_INET, text.c_str(), bytes->data()) == 1;
}

void AppendIPv4(const IPAddressBytes& bytes, std::string* out) {
  for (size_t i = 0; i < 4; ++i) {
    if (i)
      out->push_back('.');
    out->append(std::to_string(bytes[i]));
  }
}

// Shortest form: the first longest run of two or more zero groups becomes
// "::", groups in lower-case hex without leading zeros.
void AppendIPv6(const IPAddressBytes& bytes, std::string* out) {
  uint16_t groups[8];
  for (size_t i = 0; i < 8; ++i)
    groups[i] = static_cast<uint16_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);

  int best_start = -1, best_len = 0;
  for (int i = 0; i < 8;) {
    if (groups[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && groups[j] == 0)
      ++j;
    // The strict comparison keeps the first of two equal runs: 1:0:0:2:0:0:3:4 prints as
    // 1::2:0:0:3:4. A lone zero group is never shortened.
    if (j - i > best_len && j - i >= 2) {
      best_start = i;
      best_len = j - i;
    }
    i = j;
  }

  static const char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 8; ++i) {
    if (i == best_start) {
      out->append("::");
      // Together with the loop's ++i this lands on the first group after the run. For 2001:db8::1
      // the run starts at 2 with length 5, so i becomes 6 and then 7.
      i += best_len - 1;
      continue;
    }
    // No colon before the first group, nor right after "::", which already ends in one. Without a
    // run the sum is -1 and matches no index.
    if (i != 0 && i != best_start + best_len)
      out->push_back(':');
    char buf[4];
    int n = 0;
    uint16_t g = groups[i];
    // Digits come out lowest first and are pushed in reverse below. The do-while makes a zero
    // group print as "0".
    do {
      buf[n++] = kHex[g & 0xf];
      g >>= 4;
    } while (g);
    while (n)
      out->push_back(buf[--n]);
  }
}

// `prefix_bits` must not exceed the length of either array. Whole bytes are compared first, then
// the leftover high bits: for 10 bits, full is 1, rest is 2 and the mask is 0xc0.
bool PrefixBitsMatch(const IPAddressBytes& a,
                     const IPAddressBytes& b,
                     size_t prefix_bits) {
  const size_t full = prefix_bits / 8;
  if (!std::equal(a.begin(), a.begin() + full, b.begin()))
    return false;
  const size_t rest = prefix_bits % 8;
  // Needed before indexing: with a full-length prefix, a[full] would be one past the end and fail
  // the CHECK.
  if (rest == 0)
    return true;
  const uint8_t mask = static_cast<uint8_t>(0xff << (8 - rest));
  return (a[full] & mask) == (b[full] & mask);
}

// Decimal digits only, at most three of them.
bool ParsePrefixLength(std::string_view text, size_t* value) {
  // The length limit rules out overflow. A value such as 999 passes here and is refused by
  // ParseCIDRBlock's check against the address size.
  if (text.empty() || text.size() > 3)
    return false;
  size_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
    v = v * 10 + static_cast<size_t>(c - '0');
  }
  *value = v;
  return true;
}

}  // namespace

IPAddressBytes::IPAddressBytes() : bytes_{}, size_(0) {}

IPAddressBytes::IPAddressBytes(const uint8_t* data, size_t data_len)
    : IPAddressBytes() {
  Assign(data, data_len);
}

void IPAddressBytes::Assign(const uint8_t* data, size_t data_len) {
  // A null pointer is accepted only with length 0; otherwise it gives an empty object, just as too
  // many bytes do.
  if (data_len > bytes_.size() || (data_len && !data)) {
    size_ = 0;
    return;
  }
  size_ = static_cast<uint8_t>(data_len);
  if (data_len)
    memcpy(bytes_.data(), data, data_len);
}

void IPAddressBytes::Resize(size_t size) {
  CHECK_LE(size, bytes_.size());
  // Bytes past size_ can be left over from an earlier, longer value, so growing has to clear them.
  if (size > size_)
    memset(bytes_.data() + size_, 0, size - size_);
  size_ = static_cast<uint8_t>(size);
}

uint8_t& IPAddressBytes::operator[](size_t pos) {
  CHECK_LT(pos, size_);
  return bytes_[pos];
}

const uint8_t& IPAddressBytes::operator[](size_t pos) const {
  CHECK_LT(pos, size_);
  return bytes_[pos];
}

void IPAddressBytes::push_back(uint8_t val) {
  if (size_ < bytes_.size())
    bytes_[size_++] = val;
}

bool IPAddressBytes::operator<(const IPAddressBytes& other) const {
  // Length decides before content, which puts every 4-byte address ahead of every 16-byte one.
  if (size_ != other.size_)
    return size_ < other.size_;
  return std::lexicographical_compare(begin(), end(), other.begin(),
                                      other.end());
}

bool IPAddressBytes::operator==(const IPAddressBytes& other) const {
  return size_ == other.size_ && std::equal(begin(), end(), other.begin());
}

IPAddress::IPAddress() = default;

IPAddress::IPAddress(const IPAddressBytes& address) : ip_address_(address) {}

// Any length up to 16 is stored, so 5 bytes give an address that is not empty but is not valid
// either.
IPAddress::IPAddress(const uint8_t* address, size_t address_len)
    : ip_address_(address, address_len) {}

IPAddress::IPAddress(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  const uint8_t bytes[] = {b0, b1, b2, b3};
  ip_address_.Assign(bytes, sizeof(bytes));
}

IPAddress::IPAddress(uint8_t b0,
                     uint8_t b1,
                     uint8_t b2,
                     uint8_t b3,
                     uint8_t b4,
                     uint8_t b5,
                     uint8_t b6,
                     uint8_t b7,
                     uint8_t b8,
                     uint8_t b9,
                     uint8_t b10,
                     uint8_t b11,
                     uint8_t b12,
                     uint8_t b13,
                     uint8_t b14,
                     uint8_t b15) {
  const uint8_t bytes[] = {b0, b1, b2,  b3,  b4,  b5,  b6,  b7,
                           b8, b9, b10, b11, b12, b13, b14, b15};
  ip_address_.Assign(bytes, sizeof(bytes));
}

bool IPAddress::IsZero() const {
  if (!IsValid())
    return false;
  return std::all_of(ip_address_.begin(), ip_address_.end(),
                     [](uint8_t b) { return b == 0; });
}

bool IPAddress::IsIPv4MappedIPv6() const {
  return IsIPv6() && IPAddressStartsWith(*this, kIPv4MappedPrefix);
}

bool IPAddress::IsLoopback() const {
  if (IsIPv4())
    return ip_address_[0] == 127;
  // In the mapped form the IPv4 address occupies bytes 12 to 15.
  if (IsIPv4MappedIPv6())
    return ip_address_[12] == 127;
  return *this == IPv6Localhost();
}

bool IPAddress::IsLinkLocal() const {
  if (IsIPv4())
    return ip_address_[0] == 169 && ip_address_[1] == 254;
  if (IsIPv4MappedIPv6())
    return ip_address_[12] == 169 && ip_address_[13] == 254;
  // The mask keeps the top two bits of the second byte, so fe80 through febf match and fec0 does
  // not.
  return IsIPv6() && ip_address_[0] == 0xfe && (ip_address_[1] & 0xc0) == 0x80;
}

bool IPAddress::AssignFromIPLiteral(std::string_view ip_literal) {
  // Parsing into a local keeps a half-written result out of ip_address_ on failure.
  IPAddressBytes parsed;
  if (!ParseWithInetPton(ip_literal, &parsed)) {
    ip_address_.Resize(0);
    return false;
  }
  ip_address_ = parsed;
  return true;
}

std::vector<uint8_t> IPAddress::CopyBytesToVector() const {
  return std::vector<uint8_t>(ip_address_.begin(), ip_address_.end());
}

std::string IPAddress::ToString() const {
  std::string out;
  if (IsIPv4())
    AppendIPv4(ip_address_, &out);
  else if (IsIPv6())
    AppendIPv6(ip_address_, &out);
  return out;
}

IPAddress IPAddress::IPv4Localhost() {
  return IPAddress(127, 0, 0, 1);
}

IPAddress IPAddress::IPv6Localhost() {
  return IPAddress(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
}

IPAddress IPAddress::AllZeros(size_t num_zero_bytes) {
  IPAddress address;
  // Larger counts return an empty address instead of tripping the CHECK in Resize.
  if (num_zero_bytes <= kIPv6AddressSize)
    address.ip_address_.Resize(num_zero_bytes);
  return address;
}

IPAddress IPAddress::IPv4AllZeros() {
  return AllZeros(kIPv4AddressSize);
}

IPAddress IPAddress::IPv6AllZeros() {
  return AllZeros(kIPv6AddressSize);
}

bool IPAddress::operator==(const IPAddress& that) const {
  return ip_address_ == that.ip_address_;
}

bool IPAddress::operator!=(const IPAddress& that) const {
  return !(*this == that);
}

bool IPAddress::operator<(const IPAddress& that) const {
  return ip_address_ < that.ip_address_;
}

std::string IPAddressToStringWithPort(const IPAddress& address, uint16_t port) {
  std::string text = address.ToString();
  if (text.empty())
    return text;
  if (address.IsIPv6())
    text = "[" + text + "]";
  return text + ":" + std::to_string(port);
}

std::string IPAddressToPackedString(const IPAddress& address) {
  // The explicit length matters, since address bytes may be zero. The result has 4 or 16
  // characters for a valid address.
  return std::string(reinterpret_cast<const char*>(address.bytes().data()),
                     address.size());
}

IPAddress ConvertIPv4ToIPv4MappedIPv6(const IPAddress& address) {
  if (!address.IsIPv4())
    return IPAddress();
  // Twelve prefix bytes plus four address bytes fill the object exactly, so push_back drops
  // nothing.
  IPAddressBytes bytes(kIPv4MappedPrefix, sizeof(kIPv4MappedPrefix));
  for (uint8_t b : address.bytes())
    bytes.push_back(b);
  return IPAddress(bytes);
}

IPAddress ConvertIPv4MappedIPv6ToIPv4(const IPAddress& address) {
  if (!address.IsIPv4MappedIPv6())
    return IPAddress();
  return IPAddress(address.bytes().data() + sizeof(kIPv4MappedPrefix),
                   IPAddress::kIPv4AddressSize);
}

bool ParseCIDRBlock(std::string_view cidr_literal,
                    IPAddress* ip_address,
                    size_t* prefix_length_in_bits) {
  const size_t slash = cidr_literal.find('/');
  if (slash == std::string_view::npos)
    return false;
  IPAddress address;
  size_t prefix = 0;
  if (!address.AssignFromIPLiteral(cidr_literal.substr(0, slash)) ||
      !ParsePrefixLength(cidr_literal.substr(slash + 1), &prefix) ||
      prefix > address.size() * 8) {
    return false;
  }
  *ip_address = address;
  *prefix_length_in_bits = prefix;
  return true;
}

bool ParseURLHostnameToAddress(std::string_view hostname,
                               IPAddress* ip_address) {
  IPAddress address;
  if (hostname.size() >= 2 && hostname.front() == '[' &&
      hostname.back() == ']') {
    if (!address.AssignFromIPLiteral(hostname.substr(1, hostname.size() - 2)) ||
        !address.IsIPv6()) {
      return false;
    }
  } else if (!address.AssignFromIPLiteral(hostname) || !address.IsIPv4()) {
    return false;
  }
  *ip_address = address;
  return true;
}

bool IPAddressMatchesPrefix(const IPAddress& ip_address,
                            const IPAddress& ip_prefix,
                            size_t prefix_length_in_bits) {
  if (!ip_address.IsValid() || !ip_prefix.IsValid() ||
      prefix_length_in_bits > ip_prefix.size() * 8) {
    return false;
  }
  // Both sizes are valid here, so a mismatch means one IPv4 and one IPv6. Converting the IPv4 side
  // makes the sizes equal, and the recursion goes one level deep.
  if (ip_address.size() != ip_prefix.size()) {
    if (ip_address.IsIPv4()) {
      // The length already counts bits of the IPv6 prefix, so it is passed on unchanged.
      return IPAddressMatchesPrefix(ConvertIPv4ToIPv4MappedIPv6(ip_address),
                                    ip_prefix, prefix_length_in_bits);
    }
    // The IPv4 prefix now sits behind 96 mapped bits, so a /8 becomes a /104.
    return IPAddressMatchesPrefix(ip_address,
                                  ConvertIPv4ToIPv4MappedIPv6(ip_prefix),
                                  96 + prefix_length_in_bits);
  }
  return PrefixBitsMatch(ip_address.bytes(), ip_prefix.bytes(),
                         prefix_length_in_bits);
}

size_t CommonPrefixLength(const IPAddress& a1, const IPAddress& a2) {
  if (a1.size() != a2.size())
    return 0;
  for (size_t i = 0; i < a1.size(); ++i) {
    const uint8_t diff = a1.bytes()[i] ^ a2.bytes()[i];
    if (!diff)
      continue;
    size_t bit = 0;
    for (uint8_t probe = 0x80; !(diff & probe); probe >>= 1)
      ++bit;
    return i * 8 + bit;
  }
  return a1.size() * 8;
}

size_t MaskPrefixLength(const IPAddress& mask) {
  IPAddress all_ones = mask;
  for (uint8_t& b : all_ones.bytes())
    b = 0xff;
  return CommonPrefixLength(mask, all_ones);
}

}  // namespace net
