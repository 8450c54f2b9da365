// Arbitrary addresses, users and passwords (the input's first two line
// breaks part them) through the stream address helpers. A login put into an
// address is put there whole: adding it again changes nothing, stripping it
// gives the address without any login, and a log line of the address loses
// it as well; no result grows beyond what the escapes allow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/vv/ptz/stream_url.h"

namespace {

void Check(bool condition) {
  if (!condition)
    std::abort();
}

// "scheme://authority" of an address that has one, the login left out.
std::string Head(const std::string& url) {
  const size_t mark = url.find("://");
  const size_t end = url.find_first_of("/?#", mark + 3);
  return url.substr(0, end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t first = input.find('\n');
  const size_t second =
      first == std::string::npos ? first : input.find('\n', first + 1);
  const std::string url = input.substr(0, first);
  const std::string user = first == std::string::npos
                               ? ""
                               : input.substr(first + 1, second - first - 1);
  const std::string password =
      second == std::string::npos ? "" : input.substr(second + 1);

  // Log lines only ever lose text.
  Check(vv::StripCredentialsInText(input).size() <= input.size());
  const std::string stripped = vv::StripUrlCredentials(url);
  Check(stripped.size() <= url.size());
  Check(vv::StripUrlCredentials(stripped) == stripped);

  const std::string added = vv::AddUrlCredentials(url, user, password);
  if (user.empty()) {
    Check(added == url);
    return 0;
  }
  if (added.empty())
    return 0;
  // Every byte of the login escapes to at most three, plus "@", ":" and "/".
  Check(added.size() <= url.size() + 3 * (user.size() + password.size()) + 3);
  Check(vv::AddUrlCredentials(added, user, password) == added);
  const std::string bare = vv::StripUrlCredentials(added);
  Check(bare != added);
  Check(vv::StripUrlCredentials(bare) == bare);
  Check(vv::AddUrlCredentials(bare, user, password) == added);
  // A log line that names the address names it without its login.
  const std::string head = Head(bare);
  Check(vv::StripCredentialsInText(added).compare(0, head.size(), head) == 0);
  Check(vv::StripCredentialsInText("opening '" + added + "'")
            .compare(0, 9 + head.size(), "opening '" + head) == 0);
  return 0;
}
