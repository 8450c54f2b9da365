// An IPv4 or IPv6 address held as its network-order bytes, with the text
// forms the rest of the program prints and parses.
#ifndef NET_IP_ADDRESS_H_
#define NET_IP_ADDRESS_H_

#include <stddef.h>
#include <stdint.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// Up to 16 bytes in place, so that copying an address never allocates.
class IPAddressBytes {
 public:
  IPAddressBytes();
  IPAddressBytes(const uint8_t* data, size_t data_len);

  // Copies `data_len` bytes; more than 16 leaves the object empty.
  void Assign(const uint8_t* data, size_t data_len);

  size_t size() const { return size_; }
  // Grows with zero bytes or shrinks; at most 16.
  void Resize(size_t size);
  bool empty() const { return size_ == 0; }

  const uint8_t* data() const { return bytes_.data(); }
  uint8_t* data() { return bytes_.data(); }
  const uint8_t* begin() const { return bytes_.data(); }
  const uint8_t* end() const { return bytes_.data() + size_; }
  uint8_t* begin() { return bytes_.data(); }
  uint8_t* end() { return bytes_.data() + size_; }

  uint8_t& operator[](size_t pos);
  const uint8_t& operator[](size_t pos) const;

  // Appends one byte; a full (16-byte) object stays as it is.
  void push_back(uint8_t val);

  bool operator<(const IPAddressBytes& other) const;
  bool operator==(const IPAddressBytes& other) const;
  bool operator!=(const IPAddressBytes& other) const {
    return !(*this == other);
  }

 private:
  std::array<uint8_t, 16> bytes_;
  uint8_t size_;
};

class IPAddress {
 public:
  enum : size_t { kIPv4AddressSize = 4, kIPv6AddressSize = 16 };

  // An empty (invalid) address.
  IPAddress();
  explicit IPAddress(const IPAddressBytes& address);
  IPAddress(const uint8_t* address, size_t address_len);
  template <size_t N>
  explicit IPAddress(const uint8_t (&address)[N]) : IPAddress(address, N) {}
  // IPv4 from its four bytes in network order.
  IPAddress(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);
  // IPv6 from its sixteen bytes in network order.
  IPAddress(uint8_t b0,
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
            uint8_t b15);

  bool IsIPv4() const { return ip_address_.size() == kIPv4AddressSize; }
  bool IsIPv6() const { return ip_address_.size() == kIPv6AddressSize; }
  // 4 or 16 bytes.
  bool IsValid() const { return IsIPv4() || IsIPv6(); }
  // Valid and all bytes zero (0.0.0.0 or ::).
  bool IsZero() const;
  // ::ffff:a.b.c.d
  bool IsIPv4MappedIPv6() const;
  // 127.0.0.0/8 and ::1 (also through the IPv4-mapped form).
  bool IsLoopback() const;
  // 169.254.0.0/16 and fe80::/10 (also through the IPv4-mapped form).
  bool IsLinkLocal() const;

  bool empty() const { return ip_address_.empty(); }
  size_t size() const { return ip_address_.size(); }

  // Parses "a.b.c.d" (four decimal parts 0-255, no leading zeros) or an IPv6
  // literal without brackets or zone ("::1", "2001:db8::1", "::ffff:1.2.3.4").
  // On failure the address is left empty and false is returned.
  [[nodiscard]] bool AssignFromIPLiteral(std::string_view ip_literal);

  const IPAddressBytes& bytes() const { return ip_address_; }
  IPAddressBytes& bytes() { return ip_address_; }
  std::vector<uint8_t> CopyBytesToVector() const;

  // "192.168.0.1" or the shortest IPv6 form in lower case ("2001:db8::1",
  // "::ffff:c000:201"); the empty string for an invalid address.
  std::string ToString() const;

  static IPAddress IPv4Localhost();
  static IPAddress IPv6Localhost();
  static IPAddress AllZeros(size_t num_zero_bytes);
  static IPAddress IPv4AllZeros();
  static IPAddress IPv6AllZeros();

  bool operator==(const IPAddress& that) const;
  bool operator!=(const IPAddress& that) const;
  // IPv4 sorts before IPv6; within a family by bytes.
  bool operator<(const IPAddress& that) const;

 private:
  IPAddressBytes ip_address_;
};

using IPAddressList = std::vector<IPAddress>;

// "a.b.c.d:port" or "[v6]:port"; empty for an invalid address.
std::string IPAddressToStringWithPort(const IPAddress& address, uint16_t port);

// The raw bytes as a string.
std::string IPAddressToPackedString(const IPAddress& address);

// a.b.c.d -> ::ffff:a.b.c.d; an invalid result for other input.
IPAddress ConvertIPv4ToIPv4MappedIPv6(const IPAddress& address);
// ::ffff:a.b.c.d -> a.b.c.d; an invalid result for other input.
IPAddress ConvertIPv4MappedIPv6ToIPv4(const IPAddress& address);

// "192.168.0.0/16" or "2001:db8::/32"; the prefix length must fit the family.
[[nodiscard]] bool ParseCIDRBlock(std::string_view cidr_literal,
                                  IPAddress* ip_address,
                                  size_t* prefix_length_in_bits);

// Like AssignFromIPLiteral, but an IPv6 literal must be in brackets, as in a
// URL host ("[::1]").
[[nodiscard]] bool ParseURLHostnameToAddress(std::string_view hostname,
                                             IPAddress* ip_address);

// True when the first `prefix_length_in_bits` bits agree; an IPv4 address
// and an IPv6 prefix (or the reverse) are compared in the IPv4-mapped form.
bool IPAddressMatchesPrefix(const IPAddress& ip_address,
                            const IPAddress& ip_prefix,
                            size_t prefix_length_in_bits);

// Number of leading bits two addresses of the same size have in common.
size_t CommonPrefixLength(const IPAddress& a1, const IPAddress& a2);
// Number of leading one bits of a netmask.
size_t MaskPrefixLength(const IPAddress& mask);

template <size_t N>
bool IPAddressStartsWith(const IPAddress& address, const uint8_t (&prefix)[N]) {
  if (address.size() < N)
    return false;
  for (size_t i = 0; i < N; ++i) {
    if (address.bytes()[i] != prefix[i])
      return false;
  }
  return true;
}

}  // namespace net

#endif  // NET_IP_ADDRESS_H_
