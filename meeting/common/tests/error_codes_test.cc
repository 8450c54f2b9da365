#include "meeting/common/error_codes.h"

#include <QCoreApplication>
#include <QTranslator>

#include "gtest/gtest.h"
#include "meeting/common/error_text.h"

namespace common {
namespace {

struct NameCase {
  int32_t code;
  const char* name;
  const char* qualified;
};

TEST(ErrorCodes, Names) {
  const NameCase cases[] = {
      {0, "OK", "global::OK"},
      {-102, "ERR_CONNECTION_REFUSED", "net::ERR_CONNECTION_REFUSED"},
      {-105, "ERR_NAME_NOT_RESOLVED", "net::ERR_NAME_NOT_RESOLVED"},
      {-1999, "ERR_<unknown>", "net::ERR_<unknown>"},
      {-2000, "ERR_FAILED", "global::ERR_FAILED"},
      {-2005, "ERR_WAIT", "global::ERR_WAIT"},
      {-2041, "ERR_NO_MAIN_SERVER", "global::ERR_NO_MAIN_SERVER"},
      {-2605, "ERR_GROUP_STOPED", "global::ERR_GROUP_STOPED"},
      {-2050, "ERR_<unknown>", "global::ERR_<unknown>"},
      {-10003, "ERR_CP_SERIALIZE", "global::ERR_CP_SERIALIZE"},
      {-10053, "ERR_<unknown>", "global::ERR_<unknown>"},
      {-10740, "ERR_CP_DEPARTMENT_VISITOR_ALREADY_EXIST",
       "global::ERR_CP_DEPARTMENT_VISITOR_ALREADY_EXIST"},
      {-20000, "ERR_<unknown>", "global::ERR_<unknown>"},
      {5, "ERR_<unknown>", "global::ERR_<unknown>"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(GetErrorName(c.code), c.name) << c.code;
    EXPECT_EQ(GetQualifiedErrorName(c.code), c.qualified) << c.code;
  }
}

TEST(ErrorCodes, NamedConstants) {
  EXPECT_EQ(FAILED, -2000);
  EXPECT_EQ(ENTRY_CONFERENCE_STATE, -2008);
  EXPECT_EQ(USER_NO_EXIST, -2020);
  EXPECT_EQ(NO_MAIN_SERVER, -2041);
  EXPECT_EQ(CP_SERIALIZE, -10003);
  EXPECT_EQ(CP_INVALID_TYPE, -10044);
  EXPECT_EQ(CP_UNSUPPORTED_VERSION, -10045);
  EXPECT_EQ(CP_ALREADY_LATEST_VERSION, -10690);
}

// Every name of the list, counted over both ranges, and the codes with texts.
TEST(ErrorCodes, TableSizes) {
  int conference_names = 0, conference_texts = 0;
  int cloud_names = 0, cloud_texts = 0;
  for (int32_t code = -2000; code >= -10740; --code) {
    if (GetErrorName(code) == "ERR_<unknown>") {
      EXPECT_EQ(GetErrorSourceText(code), nullptr) << code;
      continue;
    }
    const bool has_text = GetErrorSourceText(code) != nullptr;
    if (code > -10000) {
      ++conference_names;
      conference_texts += has_text;
    } else {
      ++cloud_names;
      cloud_texts += has_text;
    }
  }
  EXPECT_EQ(conference_names, 82);
  EXPECT_EQ(conference_texts, 47);
  EXPECT_EQ(cloud_names, 237);
  EXPECT_EQ(cloud_texts, 215);
}

struct TextCase {
  int32_t code;
  const char* text;
};

TEST(ErrorText, Untranslated) {
  const TextCase cases[] = {
      {-2005, "Wait"},
      {-2041, "global::ERR_NO_MAIN_SERVER"},
      {-2008, "global::ERR_ENTRY_CONFERENCE_STATE"},
      {-2009, "Unable to connect to the server"},
      {-15, "Unable to connect to the server"},
      {-101, "Network connection lost"},
      {-102, "Network connection refused"},
      {-108, "Invalid server address"},
      {-118, "Connection timed out"},
      {-803, "DNS resolution timeout"},
      {-105, "net::ERR_NAME_NOT_RESOLVED"},
      {0, "global::OK"},
      {-2050, "global::ERR_<unknown>"},
      {-10053, "global::ERR_<unknown>"},
      {-10003, "Serialization error"},
      {-10103, "global::ERR_CP_DB_INTERNAL"},
      {-10690, "It's the latest version"},
      {7, "net::ERR_<unknown>"},
      {-2000, "Conference false"},
      {-2020, "The user is no longer in the conference room"},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(conf::GetErrorText(c.code).toStdString(), c.text) << c.code;
}

class FakeTranslator : public QTranslator {
 public:
  QString translate(const char* context,
                    const char* source,
                    const char* disambiguation,
                    int n) const override {
    if (QString(context) == "QObject" && !disambiguation && n == -1) {
      if (QString(source) == "Wait")
        return "Bitte warten";
      if (QString(source) == "Connection timed out")
        return "Zeitüberschreitung";
    }
    return QString();
  }
  bool isEmpty() const override { return false; }
};

TEST(ErrorText, TranslatesOnlyTheTable) {
  int argc = 1;
  char name[] = "error_codes_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  FakeTranslator translator;
  ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
  EXPECT_EQ(conf::GetErrorText(-2005), "Bitte warten");
  EXPECT_EQ(conf::GetErrorText(-118), QString::fromUtf8("Zeitüberschreitung"));
  EXPECT_EQ(conf::GetErrorText(-2004), "Password error");
  EXPECT_EQ(conf::GetErrorText(-2041), "global::ERR_NO_MAIN_SERVER");
  QCoreApplication::removeTranslator(&translator);
}

}  // namespace
}  // namespace common
