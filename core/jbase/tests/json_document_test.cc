/*
 * Checks JsonDocument's lookups, edits, ownership and file handling, mostly by parsing a short
 * text, acting on it and comparing values or the compact output. Three kinds of root behave
 * differently: a dictionary answers lookups, another value such as a list gives the defaults but
 * still prints, and the null root left by a failed parse gives the defaults and prints an empty
 * string. The round-trip test writes into a temporary directory, where Save relies on the path
 * that FromFile remembered.
 */
#include "core/jbase/json_document.h"

#include <memory>
#include <string>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(JsonDocumentTest, TypedLookupsMatchOnlyTheirOwnType) {
  JsonDocument doc = JsonDocument::FromString(
      R"({"a": {"b": 5, "d": 2.5, "t": true, "s": "x"}, "n": 7,
          "name": "room"})");
  ASSERT_NE(doc.root(), nullptr);
  EXPECT_EQ(doc.GetIntAtPath({"a", "b"}, 0), 5);
  // The value at b is the integer 5, and a double lookup does not convert it: the default -1.0
  // comes back.
  EXPECT_EQ(doc.GetDoubleAtPath({"a", "b"}, -1.0), -1.0);
  EXPECT_EQ(doc.GetDoubleAtPath({"a", "d"}, 0.0), 2.5);
  EXPECT_TRUE(doc.GetBoolAtPath({"a", "t"}, false));
  EXPECT_FALSE(doc.GetBoolAtPath({"a", "b"}, false));
  EXPECT_EQ(doc.GetStringAtPath({"a", "s"}, "def"), "x");
  // The path tries to step into a string, which has no children, so the default is returned.
  EXPECT_EQ(doc.GetStringAtPath({"a", "s", "deeper"}, "def"), "def");
  EXPECT_EQ(doc.GetIntAtPath({"missing", "b"}, 3), 3);
  EXPECT_EQ(doc.GetInt("a", 0), 0);
  EXPECT_EQ(doc.GetInt("n", 0), 7);
  EXPECT_EQ(doc.GetString("name", ""), "room");
  EXPECT_EQ(doc.GetString("n", "def"), "def");
}

TEST(JsonDocumentTest, UnparsableTextLeavesNoRoot) {
  for (const char* text : {"{", "", "{\"a\": 1,}", "nul", "{'a': 1}"}) {
    SCOPED_TRACE(text);
    JsonDocument doc = JsonDocument::FromString(text);
    EXPECT_EQ(doc.root(), nullptr);
    EXPECT_EQ(doc.GetInt("a", 9), 9);
    EXPECT_EQ(doc.GetStringAtPath({"a"}, "d"), "d");
    EXPECT_EQ(doc.SetDictionary("a"), nullptr);
    EXPECT_EQ(doc.ToString(), "");
    EXPECT_EQ(doc.ToStyledString(), "");
    EXPECT_FALSE(doc.SaveToFile(FilePath("/nonexistent-dir/x.json")));
  }
}

TEST(JsonDocumentTest, NonDictionaryRootAnswersDefaults) {
  JsonDocument doc = JsonDocument::FromString("[1, 2]");
  ASSERT_NE(doc.root(), nullptr);
  EXPECT_EQ(doc.GetInt("a", 4), 4);
  EXPECT_EQ(doc.GetIntAtPath({"a"}, 4), 4);
  EXPECT_EQ(doc.SetDictionary("a"), nullptr);
  EXPECT_EQ(doc.ToString(), "[1,2]");
}

TEST(JsonDocumentTest, SetDictionaryReplacesOtherValuesOnly) {
  JsonDocument doc =
      JsonDocument::FromString(R"({"num": 3, "dict": {"k": 1}})");
  // A number gives way to an empty dictionary, while the existing dictionary below keeps its k.
  DictionaryValue* replaced = doc.SetDictionary("num");
  ASSERT_NE(replaced, nullptr);
  EXPECT_TRUE(replaced->empty());
  DictionaryValue* kept = doc.SetDictionary("dict");
  ASSERT_NE(kept, nullptr);
  int k = 0;
  EXPECT_TRUE(kept->GetInteger("k", &k));
  EXPECT_EQ(k, 1);
  DictionaryValue* fresh = doc.SetDictionary("new");
  ASSERT_NE(fresh, nullptr);
  fresh->SetInteger("x", 2);
  EXPECT_EQ(doc.GetIntAtPath({"new", "x"}, 0), 2);
  EXPECT_EQ(doc.ToString(), R"({"dict":{"k":1},"new":{"x":2},"num":{}})");
}

TEST(JsonDocumentTest, ResetOnlyTouchesOwnedTrees) {
  DictionaryValue tree;
  tree.SetInteger("keep", 1);
  JsonDocument view = JsonDocument::Wrap(&tree);
  EXPECT_FALSE(view.owned());
  // Reset leaves a wrapped tree alone, since the tree on the stack belongs to the caller and not
  // to the document.
  view.Reset();
  EXPECT_EQ(view.root(), &tree);
  EXPECT_EQ(view.GetInt("keep", 0), 1);

  JsonDocument owned = JsonDocument::FromString(R"({"gone": 1})");
  EXPECT_TRUE(owned.owned());
  owned.Reset();
  EXPECT_EQ(owned.GetInt("gone", 0), 0);
  EXPECT_EQ(owned.ToString(), "{}");

  // A default-constructed document prints {}, unlike one whose parse failed, which prints nothing.
  JsonDocument empty;
  EXPECT_EQ(empty.ToString(), "{}");
}

TEST(JsonDocumentTest, FilesRoundTripAndSaveNeedsAPath) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const FilePath path = dir.GetPath().AppendASCII("conf.json");

  JsonDocument parsed = JsonDocument::FromString(R"({"a": {"b": "c"}})");
  // A document parsed from a string has no path for Save to use; SaveToFile is given one.
  EXPECT_FALSE(parsed.Save());
  ASSERT_TRUE(parsed.SaveToFile(path));

  JsonDocument loaded = JsonDocument::FromFile(path);
  EXPECT_EQ(loaded.path(), path);
  EXPECT_EQ(loaded.GetStringAtPath({"a", "b"}, ""), "c");
  loaded.SetDictionary("extra");
  ASSERT_TRUE(loaded.Save());
  // The returned pointer leads into the temporary document's tree, which lives to the end of this
  // statement, so empty() can still use it.
  EXPECT_TRUE(JsonDocument::FromFile(path).SetDictionary("extra")->empty());

  JsonDocument missing = JsonDocument::FromFile(dir.GetPath().AppendASCII("x"));
  EXPECT_EQ(missing.root(), nullptr);
  EXPECT_FALSE(missing.Save());

  ASSERT_TRUE(WriteFile(path, "{broken"));
  EXPECT_EQ(JsonDocument::FromFile(path).root(), nullptr);
}

TEST(JsonDocumentTest, StyledAndCompactText) {
  JsonDocument doc = JsonDocument::FromString(R"({"a":[1,2],"b":"x"})");
  EXPECT_EQ(doc.ToString(), R"({"a":[1,2],"b":"x"})");
  const std::string styled = doc.ToStyledString();
  EXPECT_NE(styled.find('\n'), std::string::npos);
  EXPECT_EQ(JsonDocument::FromString(styled).ToString(), doc.ToString());
}

TEST(JsonDocumentTest, MovedDocumentKeepsItsTree) {
  JsonDocument a = JsonDocument::FromString(R"({"v": 1})");
  JsonDocument b = std::move(a);
  EXPECT_EQ(b.GetInt("v", 0), 1);
  JsonDocument c;
  c = std::move(b);
  EXPECT_EQ(c.GetInt("v", 0), 1);
}

}  // namespace
}  // namespace base
