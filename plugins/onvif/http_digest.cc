#include "plugins/onvif/http_digest.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <string_view>

#include "plugins/onvif/digest_functions.h"
#include "plugins/onvif/text_util.h"

namespace onvif {
namespace {

struct Challenge {
  std::string scheme;                             // lower case
  std::map<std::string, std::string> parameters;  // names in lower case
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

// The challenges of one header value: schemes each followed by their
// name=value parameters, separated by commas.
std::vector<Challenge> SplitChallenges(std::string_view text) {
  std::vector<Challenge> challenges;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (IsSpace(text[i]) || text[i] == ','))
      ++i;
    const size_t start = i;
    while (i < text.size() && !IsSpace(text[i]) && text[i] != '=' &&
           text[i] != ',') {
      ++i;
    }
    const std::string token = AsciiLower(text.substr(start, i - start));
    while (i < text.size() && IsSpace(text[i]))
      ++i;
    if (i < text.size() && text[i] == '=') {
      ++i;
      while (i < text.size() && IsSpace(text[i]))
        ++i;
      std::string value;
      if (i < text.size() && text[i] == '"') {
        for (++i; i < text.size() && text[i] != '"'; ++i) {
          if (text[i] == '\\' && i + 1 < text.size())
            ++i;
          value.push_back(text[i]);
        }
        ++i;
      } else {
        while (i < text.size() && text[i] != ',' && !IsSpace(text[i]))
          value.push_back(text[i++]);
      }
      if (!challenges.empty() && !token.empty())
        challenges.back().parameters.emplace(token, std::move(value));
    } else if (!token.empty()) {
      challenges.push_back(Challenge{token, {}});
    }
  }
  return challenges;
}

// Whether the comma-separated qop list names "auth".
bool ListsAuth(std::string_view list) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string_view::npos)
      end = list.size();
    if (AsciiLower(TrimSpaces(list.substr(start, end - start))) == "auth")
      return true;
    start = end + 1;
  }
  return false;
}

bool Accept(const Challenge& candidate, DigestChallenge* challenge) {
  if (candidate.scheme != "digest")
    return false;
  const auto& parameters = candidate.parameters;
  for (const auto& [name, value] : parameters) {
    if (HasControlCharacters(value))
      return false;
  }
  DigestChallenge result;
  auto find = [&parameters](const char* name) -> const std::string* {
    auto it = parameters.find(name);
    return it == parameters.end() ? nullptr : &it->second;
  };
  if (const std::string* algorithm = find("algorithm")) {
    const std::string lower = AsciiLower(*algorithm);
    if (lower == "md5-sess")
      result.session = true;
    else if (lower != "md5")
      return false;
  }
  if (const std::string* qop = find("qop")) {
    if (!ListsAuth(*qop))
      return false;
    result.qop_auth = true;
  }
  const std::string* nonce = find("nonce");
  if (!nonce || nonce->empty())
    return false;
  result.nonce = *nonce;
  if (const std::string* realm = find("realm"))
    result.realm = *realm;
  if (const std::string* opaque = find("opaque"))
    result.opaque = *opaque;
  *challenge = std::move(result);
  return true;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\')
      quoted.push_back('\\');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

}  // namespace

bool ParseDigestChallenge(const std::vector<std::string>& header_values,
                          DigestChallenge* challenge) {
  for (const std::string& value : header_values) {
    for (const Challenge& candidate : SplitChallenges(value)) {
      if (Accept(candidate, challenge))
        return true;
    }
  }
  return false;
}

std::string DigestAuthorization(const DigestChallenge& challenge,
                                const std::string& user,
                                const std::string& password,
                                const std::string& method,
                                const std::string& uri,
                                const std::string& cnonce,
                                int nonce_count) {
  char count[16];
  std::snprintf(count, sizeof(count), "%08x", nonce_count);
  std::string ha1 = Md5Hex(user + ":" + challenge.realm + ":" + password);
  if (challenge.session)
    ha1 = Md5Hex(ha1 + ":" + challenge.nonce + ":" + cnonce);
  const std::string ha2 = Md5Hex(method + ":" + uri);
  const std::string response =
      challenge.qop_auth ? Md5Hex(ha1 + ":" + challenge.nonce + ":" + count +
                                  ":" + cnonce + ":auth:" + ha2)
                         : Md5Hex(ha1 + ":" + challenge.nonce + ":" + ha2);
  std::string header =
      "Digest username=" + Quoted(user) + ", realm=" + Quoted(challenge.realm) +
      ", nonce=" + Quoted(challenge.nonce) + ", uri=" + Quoted(uri) +
      ", response=\"" + response +
      "\", algorithm=" + (challenge.session ? "MD5-sess" : "MD5");
  if (challenge.qop_auth) {
    header += ", cnonce=" + Quoted(cnonce) + ", nc=" + count + ", qop=auth";
  }
  if (!challenge.opaque.empty())
    header += ", opaque=" + Quoted(challenge.opaque);
  return header;
}

}  // namespace onvif
