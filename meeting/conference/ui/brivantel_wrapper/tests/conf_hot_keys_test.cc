/*
 * Checks how the current and the default hot key sets are filled from JSON settings and written
 * back. Both begin as the built-in keys; the default file touches only the default set, while the
 * user file and then the fixed file are laid over the current one. Lists are positional: an
 * element belongs to the type with the same index, so a skipped element must not shift the ones
 * after it.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_hot_keys.h"

#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/scoped_temp_dir.h"
#include "base/values.h"
#include "core/jbase/json_document.h"
#include "gtest/gtest.h"

namespace conf {

// gtest finds this through argument-dependent lookup, so it stays outside the unnamed namespace.
// It prints the state and the key, but not the unavailable mark.
void PrintTo(const HotKeyEntry& entry, std::ostream* os) {
  *os << "{" << entry.state << ", "
      << entry.key.toString(QKeySequence::PortableText).toStdString() << "}";
}

namespace {

HotKeyEntry Entry(int32_t state, const char* key) {
  return {state, QKeySequence::fromString(key, QKeySequence::PortableText)};
}

// Text without a root fails the test but does not stop it. Callers that pass root() straight on do
// so within one full expression, while the temporary document is still alive.
base::JsonDocument Settings(const std::string& json) {
  base::JsonDocument document = base::JsonDocument::FromString(json);
  EXPECT_TRUE(document.root()) << json;
  return document;
}

// A key list of `count` elements, element i giving state 2 and Ctrl+F<i+1>.
std::string ListOf(int count) {
  std::string list = "{\"hotkey\":{\"key_list\":[";
  for (int i = 0; i < count; ++i) {
    list += std::string(i ? "," : "") + "{\"state\":2,\"key\":\"Ctrl+F" +
            std::to_string(i + 1) + "\"}";
  }
  return list + "]}}";
}

TEST(ConfHotKeysTest, BothSetsStartWithTheBuiltInKeys) {
  const char* kKeys[kHotkeyCount] = {
      "Alt+S", "Alt+E", "Alt+B", "Alt+V", "Alt+D", "Alt+R", "Alt+T",
      "Alt+1", "Alt+2", "Alt+3", "Alt+4", "Alt+5", "Alt+6", "Alt+M"};
  const ConfHotKeys hot_keys;
  EXPECT_TRUE(hot_keys.open());
  for (int type = 0; type < kHotkeyCount; ++type) {
    SCOPED_TRACE(type);
    EXPECT_EQ(Entry(1, kKeys[type]), hot_keys.current_set()[type]);
    EXPECT_EQ(Entry(1, kKeys[type]), hot_keys.default_set()[type]);
    // fromString gives an empty sequence for a key it cannot read, and two empty ones would
    // compare equal above; this keeps a bad table entry from passing.
    EXPECT_FALSE(hot_keys.current_set()[type].key.isEmpty());
  }
  EXPECT_STREQ("Apply/Cancel speak:", HotkeyLabel(HOTKEY_APPLY_SPEAK));
  EXPECT_STREQ("Switch main video:", HotkeyLabel(HOTKEY_SWITCH_MAIN_VIDEO));
  // kHotkeyCount is one past the last type. Its label must be an empty string and not null, which
  // EXPECT_STREQ would tell apart.
  EXPECT_STREQ("", HotkeyLabel(kHotkeyCount));
}

TEST(ConfHotKeysTest, TheDefaultFileChangesOnlyWhatAResetReturnsTo) {
  ConfHotKeys hot_keys;
  hot_keys.ApplyDefaultFile(*Settings(ListOf(1)).root());
  EXPECT_EQ(Entry(1, "Alt+S"), hot_keys.current_set()[0]);
  EXPECT_EQ(Entry(2, "Ctrl+F1"), hot_keys.default_set()[0]);
  // A list of one element reaches index 0 only, so type 1 keeps its built-in key.
  EXPECT_EQ(Entry(1, "Alt+E"), hot_keys.default_set()[1]);
}

struct ListCase {
  const char* name;
  std::string json;
  // The current set's entries that differ from the built-in ones.
  std::vector<std::pair<int, HotKeyEntry>> changed;
};

TEST(ConfHotKeysTest, ReadsUserKeyLists) {
  // What twenty elements must come to: types 0 to 13 get Ctrl+F1 to Ctrl+F14, and elements 14 to
  // 19 have no type to go to.
  std::vector<std::pair<int, HotKeyEntry>> all;
  for (int i = 0; i < kHotkeyCount; ++i)
    all.push_back({i, Entry(2, ("Ctrl+F" + std::to_string(i + 1)).c_str())});
  // In the row of mixed elements, the 1, the "x" and the object whose state is a string leave
  // types 0 to 2 alone but use up their positions. The unreadable key therefore lands on type 3
  // and the empty one on type 4, each storing its state with an empty sequence.
  const ListCase kCases[] = {
      {"three elements change types 0 to 2",
       ListOf(3),
       {{0, Entry(2, "Ctrl+F1")},
        {1, Entry(2, "Ctrl+F2")},
        {2, Entry(2, "Ctrl+F3")}}},
      {"an element without key keeps its type and the next still counts",
       R"({"hotkey":{"key_list":[{"state":0,"key":"Ctrl+A"},{"state":2},
           {"state":7,"key":"Shift+X"}]}})",
       {{0, Entry(0, "Ctrl+A")}, {2, Entry(7, "Shift+X")}}},
      {"twenty elements use the first fourteen", ListOf(20), all},
      {"elements of other types count as positions",
       R"({"hotkey":{"key_list":[1,"x",{"state":"2","key":"A"},
           {"state":2,"key":"not a key at all+"}, {"state":1,"key":""}]}})",
       {{3, {2, QKeySequence()}}, {4, {1, QKeySequence()}}}},
      {"a list that is no array", R"({"hotkey":{"key_list":{"0":1}}})", {}},
      {"no list", R"({"hotkey":{}})", {}},
  };
  for (const ListCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ConfHotKeys hot_keys;
    hot_keys.ApplyUserFile(*Settings(c.json).root());
    HotKeySet expected = BuiltInHotKeys();
    for (const auto& [type, entry] : c.changed)
      expected[type] = entry;
    for (int type = 0; type < kHotkeyCount; ++type) {
      SCOPED_TRACE(type);
      EXPECT_EQ(expected[type], hot_keys.current_set()[type]);
    }
    EXPECT_EQ(BuiltInHotKeys(), hot_keys.default_set());
  }
}

TEST(ConfHotKeysTest, TheFixedFileWinsOverTheUserFile) {
  ConfHotKeys hot_keys;
  hot_keys.ApplyUserFile(*Settings(ListOf(3)).root());
  hot_keys.ApplyFixedFile(
      *Settings(R"({"hotkey":{"key_list":[{"state":1,"key":"Ctrl+Q"}]}})")
           .root());
  EXPECT_EQ(Entry(1, "Ctrl+Q"), hot_keys.current_set()[0]);
  // The fixed file wins type by type: its single element replaces type 0 and leaves the user's
  // type 1 in place.
  EXPECT_EQ(Entry(2, "Ctrl+F2"), hot_keys.current_set()[1]);
}

TEST(ConfHotKeysTest, ASavedFileLoadsBackTheSameSet) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  ConfHotKeys saved;
  saved.ApplyUserFile(*Settings(ListOf(5)).root());
  saved.mutable_current_set()[13] = Entry(0, "Ctrl+Shift+M");
  saved.mutable_current_set()[12] = {1, QKeySequence()};
  saved.set_open(false);
  base::JsonDocument document;
  saved.Write(document.root());
  const base::FilePath path = dir.GetPath().Append("user.json");
  ASSERT_TRUE(document.SaveToFile(path));

  const base::JsonDocument reread = base::JsonDocument::FromFile(path);
  ASSERT_TRUE(reread.root());
  // The fallback is true, so false can only have come from the file.
  EXPECT_FALSE(reread.GetBoolAtPath({"hotkey", "open"}, true));
  const base::Value* list = reread.root()->FindPath({"hotkey", "key_list"});
  ASSERT_TRUE(list && list->is_list());
  // The whole set is written, not just the entries that were changed, which keeps positions and
  // types in step.
  EXPECT_EQ(static_cast<size_t>(kHotkeyCount), list->GetList().size());
  const base::Value& last = list->GetList()[HOTKEY_SWITCH_MAIN_VIDEO];
  EXPECT_EQ("Ctrl+Shift+M", last.FindKey("key")->GetString());
  EXPECT_EQ(0, last.FindKey("state")->GetInt());
  // A cleared key is written as an empty string and not left out, because an element without a key
  // would leave type 12 at its built-in Alt+6 on loading.
  EXPECT_EQ(
      "",
      list->GetList()[HOTKEY_SWITCH_FULLSCREEN].FindKey("key")->GetString());
  ConfHotKeys loaded;
  loaded.ApplyUserFile(*reread.root());
  EXPECT_EQ(saved.current_set(), loaded.current_set());
}

TEST(ConfHotKeysTest, SetDefaultHotKeysRestoresBothSets) {
  ConfHotKeys hot_keys;
  hot_keys.ApplyDefaultFile(*Settings(ListOf(2)).root());
  hot_keys.ApplyUserFile(*Settings(ListOf(4)).root());
  hot_keys.SetDefaultHotKeys();
  // The keys from the default file go as well: the reset returns to the built-in set and not to
  // what ApplyDefaultFile loaded.
  EXPECT_EQ(BuiltInHotKeys(), hot_keys.default_set());
  EXPECT_EQ(BuiltInHotKeys(), hot_keys.current_set());
}

}  // namespace
}  // namespace conf
