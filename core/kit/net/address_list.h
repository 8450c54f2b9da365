// An ordered list of endpoints, usually the answer of a host lookup, with the
// canonical name the resolver gave.
#ifndef NET_ADDRESS_LIST_H_
#define NET_ADDRESS_LIST_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "net/ip_address.h"
#include "net/ip_endpoint.h"

struct addrinfo;

namespace net {

class AddressList {
 public:
  using iterator = std::vector<IPEndPoint>::iterator;
  using const_iterator = std::vector<IPEndPoint>::const_iterator;

  AddressList();
  explicit AddressList(const IPEndPoint& endpoint);
  AddressList(const AddressList&);
  AddressList& operator=(const AddressList&);
  AddressList(AddressList&&) noexcept;
  AddressList& operator=(AddressList&&) noexcept;
  ~AddressList();

  static AddressList CreateFromIPAddress(const IPAddress& address,
                                         uint16_t port);
  static AddressList CreateFromIPAddressList(const IPAddressList& addresses,
                                             const std::string& canonical_name);
  // Every entry of a getaddrinfo result in order, each with the port it
  // carries; entries of other families are skipped. The canonical name is
  // taken from the head entry.
  static AddressList CreateFromAddrinfo(const struct addrinfo* head);
  // The same endpoints, all with `port`.
  static AddressList CopyWithPort(const AddressList& list, uint16_t port);

  const std::string& canonical_name() const { return canonical_name_; }
  void set_canonical_name(const std::string& canonical_name) {
    canonical_name_ = canonical_name;
  }
  // Uses the first address's text as the canonical name.
  void SetDefaultCanonicalName();

  size_t size() const { return endpoints_.size(); }
  bool empty() const { return endpoints_.empty(); }
  void clear() { endpoints_.clear(); }
  void reserve(size_t count) { endpoints_.reserve(count); }
  size_t capacity() const { return endpoints_.capacity(); }
  IPEndPoint& operator[](size_t index) { return endpoints_[index]; }
  const IPEndPoint& operator[](size_t index) const { return endpoints_[index]; }
  IPEndPoint& front() { return endpoints_.front(); }
  const IPEndPoint& front() const { return endpoints_.front(); }
  IPEndPoint& back() { return endpoints_.back(); }
  const IPEndPoint& back() const { return endpoints_.back(); }
  void push_back(const IPEndPoint& endpoint) { endpoints_.push_back(endpoint); }
  template <typename InputIt>
  void insert(iterator pos, InputIt first, InputIt last) {
    endpoints_.insert(pos, first, last);
  }
  iterator begin() { return endpoints_.begin(); }
  const_iterator begin() const { return endpoints_.begin(); }
  iterator end() { return endpoints_.end(); }
  const_iterator end() const { return endpoints_.end(); }

  const std::vector<IPEndPoint>& endpoints() const { return endpoints_; }
  std::vector<IPEndPoint>& endpoints() { return endpoints_; }

 private:
  std::vector<IPEndPoint> endpoints_;
  std::string canonical_name_;
};

}  // namespace net

#endif  // NET_ADDRESS_LIST_H_
