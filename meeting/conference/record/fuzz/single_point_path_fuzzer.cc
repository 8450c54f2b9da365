// Recording paths and participant accounts from anywhere through the
// single-point recording's file naming. The input is a path and two
// accounts, separated by NUL bytes. A path that names no file gives no
// name; otherwise every name lies in the path's folder, a plain account
// gives exactly the path with the account before its extension, and the
// two accounts, when they differ, never give the same name.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/kit/base/file_path.h"
#include "meeting/conference/client/common/single_point_record_context.h"

namespace {

using conf::SinglePointRecordContext;

// Not empty, ".", "..", without a separator or control character, and not
// ending as a made name does ('_' and eight hex digits).
bool PlainName(const std::string& account) {
  if (account.empty() || account == "." || account == "..")
    return false;
  if (account.size() >= 9 && account[account.size() - 9] == '_' &&
      account.find_first_not_of("0123456789abcdef", account.size() - 8) ==
          std::string::npos)
    return false;
  for (char c : account) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f)
      return false;
  }
  return true;
}

void Check(const std::string& path, const std::string& account) {
  const std::string name =
      SinglePointRecordContext::ParticipantPath(path, account);
  // A path with separators at its end names the file before them.
  const base::FilePath file = base::FilePath(path).StripTrailingSeparators();
  const std::string base = file.BaseName().value();
  const bool names_file =
      !(base.empty() || base == "/" || base == "." || base == "..");
  if (!names_file) {
    if (!name.empty())
      abort();
    return;
  }
  if (account.empty()) {
    if (name != path)
      abort();
    return;
  }
  // In the recording's folder, under one name of its own.
  const base::FilePath made(name);
  if (made.DirName().value() != file.DirName().value())
    abort();
  const std::string made_base = made.BaseName().value();
  if (made_base.empty() || made_base == "." || made_base == ".." ||
      made_base.find('/') != std::string::npos)
    abort();
  if (PlainName(account) &&
      name != file.RemoveExtension().value() + account + file.Extension())
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size && parts.size() <= 3; ++i) {
    if (data[i] == 0)
      parts.emplace_back();
    else
      parts.back().push_back(static_cast<char>(data[i]));
  }
  parts.resize(3);
  const std::string& path = parts[0];
  Check(path, parts[1]);
  Check(path, parts[2]);
  const std::string first =
      SinglePointRecordContext::ParticipantPath(path, parts[1]);
  const std::string second =
      SinglePointRecordContext::ParticipantPath(path, parts[2]);
  if (parts[1] != parts[2] && !first.empty() && first == second)
    abort();
  return 0;
}
