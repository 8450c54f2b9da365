/*
 * Checks both halves of HTTP Digest authentication: picking a challenge out of a reply's header
 * values, and computing the Authorization header that answers it. ParseDigestChallenge fills a
 * DigestChallenge, which DigestAuthorization then combines with the credentials, method and path.
 * The client nonce and the request count are passed in, so the expected headers are reproducible.
 */
#include "plugins/onvif/http_digest.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace onvif {
namespace {

// RFC 2617's own example.
TEST(HttpDigestTest, AnswersTheRfcExample) {
  DigestChallenge challenge;
  ASSERT_TRUE(ParseDigestChallenge(
      {"Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", "
       "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
       "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\""},
      &challenge));
  EXPECT_EQ(challenge.realm, "testrealm@host.com");
  EXPECT_TRUE(challenge.qop_auth);
  EXPECT_FALSE(challenge.session);
  // Of the offered "auth,auth-int" the answer picks auth, and the count 1 is written as eight
  // hexadecimal digits, nc=00000001.
  EXPECT_EQ(
      DigestAuthorization(challenge, "Mufasa", "Circle Of Life", "GET",
                          "/dir/index.html", "0a4f113b", 1),
      "Digest username=\"Mufasa\", realm=\"testrealm@host.com\", "
      "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", uri=\"/dir/index.html\", "
      "response=\"6629fae49393a05397450978507c4ef1\", algorithm=MD5, "
      "cnonce=\"0a4f113b\", nc=00000001, qop=auth, "
      "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"");
}

TEST(HttpDigestTest, OnlyAnswerableDigestChallengesAreTaken) {
  // The first answerable Digest challenge wins, even after a Basic one in the same header. SHA-256
  // is passed over for the MD5 challenge behind it, and a qop of auth-int alone is refused. A
  // nonce must be present and not empty, while the realm may be missing. A carriage return inside
  // a value refuses the challenge, and names and algorithms match in any case.
  struct Case {
    std::vector<std::string> headers;
    bool taken;
    const char* nonce;
  } kCases[] = {
      {{"Basic realm=\"cam\""}, false, ""},
      {{"Basic realm=\"cam\"", "Digest realm=\"cam\", nonce=\"n1\""},
       true,
       "n1"},
      {{"Basic realm=\"cam\", Digest realm=\"cam\", nonce=\"n2\", qop=auth"},
       true,
       "n2"},
      {{"Digest realm=\"cam\", nonce=\"n3\", algorithm=SHA-256",
        "Digest realm=\"cam\", nonce=\"n4\", algorithm=MD5"},
       true,
       "n4"},
      {{"Digest realm=\"cam\", nonce=\"n5\", qop=\"auth-int\""}, false, ""},
      {{"Digest realm=\"cam\""}, false, ""},
      {{"Digest realm=\"cam\", nonce=\"\""}, false, ""},
      {{"Digest realm=\"c\ram\", nonce=\"n6\""}, false, ""},
      {{"Negotiate abc==, Digest nonce=\"n7\""}, true, "n7"},
      {{"DIGEST NONCE=\"n8\", ALGORITHM=md5-sess"}, true, "n8"},
      {{""}, false, ""},
      {{}, false, ""},
  };
  for (const Case& c : kCases) {
    // Calling back() on an empty vector is undefined, so the case without headers gets a fixed
    // name.
    SCOPED_TRACE(c.headers.empty() ? "none" : c.headers.back());
    DigestChallenge challenge;
    EXPECT_EQ(ParseDigestChallenge(c.headers, &challenge), c.taken);
    if (c.taken) {
      EXPECT_EQ(challenge.nonce, c.nonce);
    }
  }
}

TEST(HttpDigestTest, QuotedValuesAreUnescapedAndEscapedAgain) {
  DigestChallenge challenge;
  ASSERT_TRUE(ParseDigestChallenge(
      {"Digest realm=\"a \\\"quoted\\\" realm\", nonce=abc"}, &challenge));
  // The realm is stored without its backslashes and gets them back in the answer; a bare quote
  // there would end the value early. The user name is escaped the same way.
  EXPECT_EQ(challenge.realm, "a \"quoted\" realm");
  EXPECT_EQ(challenge.nonce, "abc");
  const std::string header =
      DigestAuthorization(challenge, "us\"er", "pw", "POST", "/p", "c", 1);
  EXPECT_NE(header.find("username=\"us\\\"er\""), std::string::npos);
  EXPECT_NE(header.find("realm=\"a \\\"quoted\\\" realm\""), std::string::npos);
  // Without qop the older form: no cnonce, count or qop.
  EXPECT_EQ(header.find("cnonce"), std::string::npos);
  // The password enters only the hash and must not appear in the header.
  EXPECT_EQ(header.find("pw"), std::string::npos);
}

TEST(HttpDigestTest, SessionAlgorithmHashesTheNonces) {
  // The two challenges differ only in the algorithm, and both are answered with the same
  // credentials and client nonce. MD5-sess also mixes the server's and the client's nonce into the
  // hash of the credentials.
  DigestChallenge plain, session;
  ASSERT_TRUE(
      ParseDigestChallenge({"Digest realm=r, nonce=n, qop=auth"}, &plain));
  ASSERT_TRUE(ParseDigestChallenge(
      {"Digest realm=r, nonce=n, qop=auth, algorithm=MD5-sess"}, &session));
  EXPECT_TRUE(session.session);
  const std::string a =
      DigestAuthorization(plain, "u", "p", "POST", "/x", "c", 1);
  const std::string b =
      DigestAuthorization(session, "u", "p", "POST", "/x", "c", 1);
  EXPECT_NE(a.substr(a.find("response=")), b.substr(b.find("response=")));
  EXPECT_NE(b.find("algorithm=MD5-sess"), std::string::npos);
}

}  // namespace
}  // namespace onvif
