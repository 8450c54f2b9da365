/*
 * Feeds handwritten SOAP replies to the parsers, with no camera or socket involved. Most replies
 * are wrapped by Envelope() and given to the parser of one answer, which returns false when the
 * document is not that answer and otherwise fills its output. A missing preset or a senseless
 * number is no failure: the parser returns true and gives an empty text or a zero. The last test
 * goes one layer down, to the XML walker and the escaping of text.
 */
#include "plugins/onvif/reply_parsers.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "plugins/onvif/xml_walker.h"

namespace onvif {
namespace {

// The prefixes are unusual on purpose of the tests: names have to be matched without them. The
// header has a child of its own, so a parser that takes the first element it meets would fail. The
// body is inserted as it stands, without escaping.
std::string Envelope(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<SOAP-ENV:Envelope "
         "xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" "
         "xmlns:x=\"urn:x\"><SOAP-ENV:Header><x:Any/></SOAP-ENV:Header>"
         "<SOAP-ENV:Body>" +
         body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

TEST(ReplyParsersTest, TheExpectedAnswerIsRead) {
  DeviceInformation info;
  // Space around a text is trimmed and entities are decoded, so " Acme " and "Cam &amp; Co" come
  // out ready for display.
  ASSERT_TRUE(ParseDeviceInformation(
      Envelope("<x:GetDeviceInformationResponse><x:Manufacturer> Acme "
               "</x:Manufacturer><x:Model>Cam &amp; Co</x:Model>"
               "</x:GetDeviceInformationResponse>"),
      &info));
  EXPECT_EQ(info.manufacturer, "Acme");
  EXPECT_EQ(info.model, "Cam & Co");

  Capabilities capabilities;
  // The PTZ element inside Extension comes first and has to be passed over. The address counts
  // only where PTZ is directly under Capabilities, so matching the last names of the path is not
  // enough.
  ASSERT_TRUE(ParseCapabilities(
      Envelope("<x:GetCapabilitiesResponse><x:Capabilities><x:Media><x:XAddr>"
               "http://m/</x:XAddr></x:Media><x:Extension><x:PTZ><x:XAddr>"
               "http://not-this/</x:XAddr></x:PTZ></x:Extension><x:PTZ>"
               "<x:XAddr>http://p/</x:XAddr></x:PTZ></x:Capabilities>"
               "</x:GetCapabilitiesResponse>"),
      &capabilities));
  EXPECT_EQ(capabilities.media, "http://m/");
  EXPECT_EQ(capabilities.ptz, "http://p/");

  std::string uri;
  // Inside CDATA the & stands for itself, so the address has to come through unchanged.
  ASSERT_TRUE(ParseStreamUri(
      Envelope("<x:GetStreamUriResponse><x:MediaUri><x:Uri><![CDATA["
               "rtsp://cam/1?a=b&c=d]]></x:Uri></x:MediaUri>"
               "</x:GetStreamUriResponse>"),
      &uri));
  EXPECT_EQ(uri, "rtsp://cam/1?a=b&c=d");
  EXPECT_TRUE(ParseEmptyReply(Envelope("<x:StopResponse/>"), "StopResponse"));
}

TEST(ReplyParsersTest, ProfilesAreKeptUpToTheBound) {
  std::string profiles;
  // Seven profiles against a bound of five: the first five are kept in order, and the rest are
  // dropped without an error. Only profile 1 has a PTZConfiguration. Profile 2 gives its rate as
  // "2.5", which is read as 2.
  for (int i = 0; i < 7; ++i) {
    const std::string n = std::to_string(i);
    profiles += "<x:Profiles token=\"p" + n +
                "\"><x:VideoEncoderConfiguration><x:Resolution><x:Width>" +
                std::to_string(100 + i) + "</x:Width><x:Height>" +
                std::to_string(50 + i) +
                "</x:Height></x:Resolution><x:RateControl><x:FrameRateLimit>" +
                n + (i == 2 ? ".5" : "") +
                "</x:FrameRateLimit></x:RateControl>"
                "</x:VideoEncoderConfiguration>" +
                (i == 1 ? "<x:PTZConfiguration/>" : "") + "</x:Profiles>";
  }
  std::vector<MediaProfile> found;
  ASSERT_TRUE(ParseProfiles(Envelope("<x:GetProfilesResponse>" + profiles +
                                     "</x:GetProfilesResponse>"),
                            5, &found));
  ASSERT_EQ(found.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(found[i].token, "p" + std::to_string(i));
    EXPECT_EQ(found[i].width, 100 + i);
    EXPECT_EQ(found[i].height, 50 + i);
    EXPECT_EQ(found[i].frame_rate, i);
    EXPECT_EQ(found[i].ptz, i == 1);
  }
}

TEST(ReplyParsersTest, NumbersOutsideReasonAreZero) {
  // A bad number costs only its own field; the profile stays. "1e9" and "12x" must not be read as
  // 1 and 12, and "100001" has digits only but is too large.
  for (const char* text : {"-1", "abc", "", "1e9", "100001", "12x"}) {
    SCOPED_TRACE(text);
    std::vector<MediaProfile> found;
    ASSERT_TRUE(ParseProfiles(
        Envelope("<x:GetProfilesResponse><x:Profiles token=\"t\">"
                 "<x:VideoEncoderConfiguration><x:Resolution><x:Width>" +
                 std::string(text) +
                 "</x:Width></x:Resolution></x:VideoEncoderConfiguration>"
                 "</x:Profiles></x:GetProfilesResponse>"),
        5, &found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].width, 0);
  }
}

TEST(ReplyParsersTest, PresetsAreFoundByTokenThenByName) {
  // "3" is the name of the first preset and the token of the second. One pass that takes whichever
  // matches first would give "a"; the token has to win over the whole list. Two presets are called
  // "home", and the first, "b", is the one found.
  const std::string presets = Envelope(
      "<x:GetPresetsResponse><x:Preset token=\"a\"><x:Name>3</x:Name>"
      "</x:Preset><x:Preset token=\"3\"><x:Name>other</x:Name></x:Preset>"
      "<x:Preset token=\"b\"><x:Name>home</x:Name></x:Preset>"
      "<x:Preset token=\"c\"><x:Name>home</x:Name></x:Preset>"
      "</x:GetPresetsResponse>");
  struct Case {
    const char* token;
    const char* name;
    const char* found;
  } kCases[] = {
      {"3", "3", "3"}, {"zz", "3", "a"},      {"", "home", "b"},
      {"b", "", "b"},  {"zz", "nowhere", ""}, {"", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.token) + "/" + c.name);
    // Starts with a text of its own to show that "not found" is written as an empty string. Empty
    // search texts match nothing.
    std::string found = "unset";
    ASSERT_TRUE(FindPreset(presets, c.token, c.name, &found));
    EXPECT_EQ(found, c.found);
  }
}

TEST(ReplyParsersTest, FaultsOtherAnswersAndBadXmlFail) {
  // Well-formed, but 70 levels deep, which is more than the walker accepts.
  std::string nested;
  for (int i = 0; i < 70; ++i)
    nested = "<x:D>" + nested + "</x:D>";
  // Only one StopResponse directly in the Body of an Envelope counts. A fault, another answer, two
  // answers or none, a document cut short, a DTD, a missing Envelope, and input that is empty or
  // not XML all give false.
  const std::string kCases[] = {
      Envelope("<SOAP-ENV:Fault><SOAP-ENV:Code/></SOAP-ENV:Fault>"),
      Envelope("<x:GetProfilesResponse/>"),
      Envelope("<x:StopResponse/><x:StopResponse/>"),
      Envelope(""),
      "<Envelope><Body><StopResponse>",
      "<?xml version=\"1.0\"?><!DOCTYPE Envelope [<!ENTITY e \"x\">]>"
      "<Envelope><Body><StopResponse>&e;</StopResponse></Body></Envelope>",
      Envelope("<x:StopResponse>" + nested + "</x:StopResponse>"),
      "<Body><StopResponse/></Body>",
      "",
      "\xff\xfe<",
  };
  for (const std::string& xml : kCases) {
    SCOPED_TRACE(xml.substr(0, 200));
    EXPECT_FALSE(ParseEmptyReply(xml, "StopResponse"));
  }
  // Without prefixes it is the same answer.
  EXPECT_TRUE(ParseEmptyReply(
      "<Envelope><Body><StopResponse/></Body></Envelope>", "StopResponse"));
}

TEST(ReplyParsersTest, WalkerGivesLocalNamesAttributesAndOwnText) {
  // The record holds both kinds of callback in the order they come. Attributes are found without
  // their prefix, and an absent one reads as empty. B's text is "onetwo": the parts on both sides
  // of its child are joined, so it is complete only at the end. EndsWith({"R", "B"}) compares the
  // end of the path and so holds for B, but not for C below it or R above it.
  std::vector<std::string> seen;
  ASSERT_TRUE(WalkXml(
      "<a:R xmlns:a=\"urn:a\"><a:B k=\"v\" a:q=\"w\">one<C/>two</a:B></a:R>",
      [&](const XmlElement& element) {
        seen.push_back("start " + element.name() + " k=" +
                       element.Attribute("k") + " q=" + element.Attribute("q"));
        return true;
      },
      [&](const XmlElement& element) {
        seen.push_back("end " + element.name() + " '" + element.text + "' " +
                       std::to_string(element.EndsWith({"R", "B"})));
        return true;
      }));
  EXPECT_EQ(seen, (std::vector<std::string>{"start R k= q=", "start B k=v q=w",
                                            "start C k= q=", "end C '' 0",
                                            "end B 'onetwo' 1", "end R '' 0"}));
  EXPECT_EQ(XmlEscape("<a & 'b' \"c\">"),
            "&lt;a &amp; &apos;b&apos; &quot;c&quot;&gt;");
}

}  // namespace
}  // namespace onvif
