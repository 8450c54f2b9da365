/*
 * Exercises a tree of dynamically typed values: scalars, dictionaries reached by dotted or
 * explicit paths, and lists reached by index. Containers own the children moved into them and
 * lookups lend pointers to those children, so an edit through such a pointer shows up in the tree.
 * Getters with an out parameter return false for a missing entry or an unsuitable type. The later
 * tests treat trees as a whole, copying, comparing, merging and pruning them.
 */
#include "base/values.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(ValuesTest, TypesAndGetters) {
  // Pins the numbers behind the enumerators, so inserting or reordering one fails here.
  EXPECT_EQ(1, static_cast<int>(Value::Type::BOOLEAN));
  EXPECT_EQ(2, static_cast<int>(Value::Type::INTEGER));
  EXPECT_EQ(3, static_cast<int>(Value::Type::DOUBLE));
  EXPECT_EQ(4, static_cast<int>(Value::Type::STRING));
  EXPECT_EQ(6, static_cast<int>(Value::Type::DICTIONARY));
  EXPECT_EQ(7, static_cast<int>(Value::Type::LIST));

  // A string literal converts to bool by a built-in conversion, which C++ prefers to one that
  // builds a std::string. Value therefore needs an overload that takes the literal directly, or s
  // would hold true.
  Value b(true), i(42), d(2.5), s("text"), s16(u"wide"), none;
  EXPECT_TRUE(b.GetBool());
  EXPECT_EQ(42, i.GetInt());
  EXPECT_EQ(2.5, d.GetDouble());
  EXPECT_EQ(42.0, i.GetDouble());  // An integer reads as a double.
  EXPECT_EQ("text", s.GetString());
  EXPECT_EQ("wide", s16.GetString());
  EXPECT_TRUE(none.is_none());
  EXPECT_STREQ("dictionary", Value::GetTypeName(Value::Type::DICTIONARY));

  int out_int = 0;
  EXPECT_FALSE(d.GetAsInteger(&out_int));
  // A failed getter leaves the output as it was. The double 2.5 isn't cut down to an integer,
  // though the reverse direction below is allowed.
  EXPECT_EQ(0, out_int);
  double out_double = 0;
  EXPECT_TRUE(i.GetAsDouble(&out_double));
  EXPECT_EQ(42.0, out_double);
  string16 out16;
  EXPECT_TRUE(s.GetAsString(&out16));
  EXPECT_EQ(u"text", out16);
  EXPECT_FALSE(i.GetAsString(&out16));
}

TEST(ValuesTest, DottedPaths) {
  DictionaryValue dict;
  // Each dot goes one level down and creates the dictionaries that are missing, so this builds a,
  // then b inside it, then c. The next call finds both and adds name beside c.
  dict.SetInteger("a.b.c", 1);
  dict.SetString("a.b.name", "x");
  dict.SetBoolean("flag", true);
  dict.SetDouble("a.ratio", 0.5);

  int value = 0;
  EXPECT_TRUE(dict.GetInteger("a.b.c", &value));
  EXPECT_EQ(1, value);
  std::string name;
  EXPECT_TRUE(dict.GetString("a.b.name", &name));
  EXPECT_EQ("x", name);
  bool flag = false;
  EXPECT_TRUE(dict.GetBoolean("flag", &flag));
  EXPECT_TRUE(flag);
  double ratio = 0;
  EXPECT_TRUE(dict.GetDouble("a.ratio", &ratio));
  EXPECT_EQ(0.5, ratio);

  EXPECT_FALSE(dict.GetInteger("a.b", &value));  // A dictionary.
  EXPECT_FALSE(dict.GetInteger("a.b.missing", &value));
  EXPECT_FALSE(dict.GetInteger("flag.x", &value));  // Not a dictionary.
  EXPECT_FALSE(dict.GetString("a.b.c", &name));     // Wrong type.

  // A key with a dot is a different thing without path expansion.
  dict.SetWithoutPathExpansion("dotted.key", std::make_unique<Value>(7));
  // The dotted lookup wants a dictionary named "dotted" with a member "key", and there is none;
  // the value sits under the literal ten-character key.
  EXPECT_FALSE(dict.GetInteger("dotted.key", &value));
  EXPECT_TRUE(dict.GetIntegerWithoutPathExpansion("dotted.key", &value));
  EXPECT_EQ(7, value);

  const DictionaryValue* inner = nullptr;
  ASSERT_TRUE(dict.GetDictionary("a.b", &inner));
  // The entries are c and name.
  EXPECT_EQ(2u, inner->size());

  // Setting through a non-dictionary replaces it.
  dict.SetInteger("flag.now", 3);
  EXPECT_TRUE(dict.GetInteger("flag.now", &value));

  // The explicit form takes one key per level and returns null as soon as a step is missing.
  EXPECT_EQ(1, dict.FindPath({"a", "b", "c"})->GetInt());
  EXPECT_EQ(nullptr, dict.FindPath({"a", "x", "c"}));
  EXPECT_EQ(nullptr, dict.FindPathOfType({"a", "b", "c"}, Value::Type::STRING));
  ASSERT_TRUE(dict.SetPath({"p", "q"}, Value(9)));
  EXPECT_EQ(9, dict.FindPath({"p", "q"})->GetInt());
  // Unlike the dotted setters, which replaced the boolean "flag" above, SetPath refuses to go
  // through a value that isn't a dictionary and returns null.
  EXPECT_EQ(nullptr, dict.SetPath({"p", "q", "r"}, Value(1)));  // q is an int.
}

TEST(ValuesTest, RemoveByPath) {
  DictionaryValue dict;
  dict.SetInteger("a.b.c", 1);
  dict.SetInteger("a.d", 2);
  std::unique_ptr<Value> removed;
  // The removed value moves to the caller, who then owns it. Passing null, as below, is for
  // callers who don't want it.
  EXPECT_TRUE(dict.Remove("a.d", &removed));
  EXPECT_EQ(2, removed->GetInt());
  EXPECT_FALSE(dict.Remove("a.d", nullptr));
  // Removing c empties b, and dropping b empties a, because a.d is already gone.
  EXPECT_TRUE(dict.RemovePath("a.b.c", &removed));
  // Emptied dictionaries went with it.
  EXPECT_FALSE(dict.HasKey("a"));
  EXPECT_TRUE(dict.empty());
}

TEST(ValuesTest, ListOperations) {
  ListValue list;
  list.AppendInteger(1);
  list.AppendString("two");
  list.AppendBoolean(true);
  list.Append(std::make_unique<DictionaryValue>());
  EXPECT_EQ(4u, list.GetSize());
  int i = 0;
  EXPECT_TRUE(list.GetInteger(0, &i));
  // A wrong type and an index past the end are reported the same way.
  EXPECT_FALSE(list.GetInteger(1, &i));
  EXPECT_FALSE(list.GetInteger(10, &i));
  DictionaryValue* dict = nullptr;
  ASSERT_TRUE(list.GetDictionary(3, &dict));
  // The pointer refers to the element inside the list, so the second lookup sees this edit.
  dict->SetInteger("k", 5);
  const DictionaryValue* again = nullptr;
  ASSERT_TRUE(list.GetDictionary(3, &again));
  EXPECT_TRUE(again->HasKey("k"));

  // Setting past the end grows the list: it has four elements, so indexes 4 and 5 are filled with
  // none values and the size becomes 7.
  EXPECT_TRUE(list.Set(6, std::make_unique<Value>(6)));
  EXPECT_EQ(7u, list.GetSize());
  const Value* padded = nullptr;
  ASSERT_TRUE(list.Get(5, &padded));
  EXPECT_TRUE(padded->is_none());

  // Compares by value, and a 1 is already at index 0. The 8 is new and gets appended.
  EXPECT_FALSE(list.AppendIfNotPresent(std::make_unique<Value>(1)));
  EXPECT_TRUE(list.AppendIfNotPresent(std::make_unique<Value>(8)));
  size_t index = 0;
  // Removes by value and reports the index where it was found. The overload with an index, used
  // below, hands the element itself to the caller.
  EXPECT_TRUE(list.Remove(Value("two"), &index));
  EXPECT_EQ(1u, index);
  std::unique_ptr<Value> out;
  EXPECT_TRUE(list.Remove(0, &out));
  EXPECT_EQ(1, out->GetInt());
  EXPECT_TRUE(list.Insert(0, std::make_unique<Value>("first")));
  // Insert doesn't pad as Set does, so a position beyond the end fails.
  EXPECT_FALSE(list.Insert(100, std::make_unique<Value>("far")));
  std::string first;
  EXPECT_TRUE(list.GetString(0, &first));
  EXPECT_EQ("first", first);
}

TEST(ValuesTest, DeepCopyEqualityAndIteration) {
  DictionaryValue dict;
  dict.SetInteger("i", 1);
  dict.SetDouble("d", 1.0);
  auto list = std::make_unique<ListValue>();
  list->AppendString("x");
  dict.SetList("l", std::move(list));
  std::unique_ptr<DictionaryValue> copy = dict.CreateDeepCopy();
  EXPECT_EQ(dict, *copy);
  EXPECT_TRUE(dict.Equals(copy.get()));
  // Replaces the list in the copy with an integer. If the two trees shared children, the original
  // would lose its list too.
  copy->SetInteger("l", 2);
  EXPECT_NE(dict, *copy);
  EXPECT_TRUE(dict.FindKey("l")->is_list());  // The original is untouched.
  // An integer never equals a double.
  EXPECT_NE(Value(1), Value(1.0));

  std::vector<std::string> keys;
  for (DictionaryValue::Iterator it(dict); !it.IsAtEnd(); it.Advance())
    keys.push_back(it.key());
  // Iteration follows key order; the entries were added as i, d, l.
  EXPECT_EQ((std::vector<std::string>{"d", "i", "l"}), keys);
  keys.clear();
  for (const auto& item : dict.DictItems())
    keys.push_back(item.first);
  EXPECT_EQ(3u, keys.size());

  std::unique_ptr<Value> owned(dict.DeepCopy());
  // From checks the type at run time and gives the same value back as a dictionary pointer. On a
  // mismatch the result is null, as the last two checks show.
  std::unique_ptr<DictionaryValue> as_dict =
      DictionaryValue::From(std::move(owned));
  ASSERT_TRUE(as_dict);
  EXPECT_EQ(dict, *as_dict);
  EXPECT_EQ(nullptr, DictionaryValue::From(std::make_unique<Value>(1)));
  EXPECT_EQ(nullptr, ListValue::From(std::make_unique<Value>(1)));
}

TEST(ValuesTest, MergeAndEmptyChildren) {
  DictionaryValue base_dict;
  base_dict.SetInteger("a.x", 1);
  base_dict.SetInteger("a.y", 2);
  base_dict.SetString("s", "old");
  DictionaryValue overlay;
  overlay.SetInteger("a.y", 20);
  overlay.SetInteger("a.z", 30);
  overlay.SetString("s", "new");
  // Dictionaries present on both sides are merged key by key: x keeps 1, y changes from 2 to 20
  // and z is added. Other values, such as s, are overwritten by the overlay.
  base_dict.MergeDictionary(&overlay);
  int v = 0;
  EXPECT_TRUE(base_dict.GetInteger("a.x", &v));
  EXPECT_EQ(1, v);
  EXPECT_TRUE(base_dict.GetInteger("a.y", &v));
  EXPECT_EQ(20, v);
  EXPECT_TRUE(base_dict.GetInteger("a.z", &v));
  std::string s;
  EXPECT_TRUE(base_dict.GetString("s", &s));
  EXPECT_EQ("new", s);

  DictionaryValue with_empty;
  with_empty.SetDictionary("e", std::make_unique<DictionaryValue>());
  with_empty.SetList("l", std::make_unique<ListValue>());
  // Gives k a child, so k survives the pruning that drops the empty dictionary and the empty list.
  with_empty.SetInteger("k.v", 1);
  std::unique_ptr<DictionaryValue> pruned =
      with_empty.DeepCopyWithoutEmptyChildren();
  EXPECT_FALSE(pruned->HasKey("e"));
  EXPECT_FALSE(pruned->HasKey("l"));
  EXPECT_TRUE(pruned->HasKey("k"));
}

// The child lives in storage that dict owns, so the assignment has to take its content out before
// releasing the old dictionary. Afterwards dict is itself the integer 5.
TEST(ValuesTest, MoveAssignFromOwnChild) {
  Value dict(Value::Type::DICTIONARY);
  dict.SetKey("child", Value(5));
  // Replacing a value by one of its own members must not read freed data.
  dict = std::move(*dict.FindKey("child"));
  EXPECT_EQ(5, dict.GetInt());
}

}  // namespace
}  // namespace base
