/*
 * Tests JSON in both directions: text parsed into Value trees, trees written back as text, and the
 * serializers that put strings and files around the two. The reader tests cover strict parsing,
 * error codes and positions, the nesting limit and the options that relax the rules. The writer
 * tests compare exact output, so a change in spacing, key order or escaping breaks them. The round
 * trip and serializer tests then join reader and writer and compare the trees.
 */
#include <limits>
#include <memory>
#include <string>

#include "base/file_util.h"
#include "base/json_file_value_serializer.h"
#include "base/json_reader.h"
#include "base/json_string_value_serializer.h"
#include "base/json_writer.h"
#include "base/scoped_temp_dir.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// A failed write is reported against the running test but does not stop it; the caller still gets
// whatever string there is.
std::string Write(const Value& value, int options = 0) {
  std::string json;
  EXPECT_TRUE(JSONWriter::WriteWithOptions(value, options, &json));
  return json;
}

TEST(JSONReaderTest, ReadsValues) {
  std::unique_ptr<Value> root = JSONReader::Read(
      R"({"i": 7, "neg": -3, "d": 1.5, "e": 1e2, "big": 3000000000,
          "s": "a\"b\\\u00e4\n", "t": true, "n": null,
          "l": [1, [2, {}], "x"], "o": {"k": "v"}})");
  ASSERT_TRUE(root);
  ASSERT_TRUE(root->is_dict());
  EXPECT_EQ(7, root->FindKey("i")->GetInt());
  EXPECT_EQ(-3, root->FindKey("neg")->GetInt());
  EXPECT_EQ(1.5, root->FindKey("d")->GetDouble());
  // 1e2 is a whole number, but the exponent makes it a double.
  EXPECT_TRUE(root->FindKey("e")->is_double());
  // Beyond int: a double.
  EXPECT_TRUE(root->FindKey("big")->is_double());
  EXPECT_EQ(3000000000.0, root->FindKey("big")->GetDouble());
  EXPECT_EQ("a\"b\\\xC3\xA4\n", root->FindKey("s")->GetString());
  EXPECT_TRUE(root->FindKey("t")->GetBool());
  EXPECT_TRUE(root->FindKey("n")->is_none());
  EXPECT_EQ(3u, root->FindKey("l")->GetList().size());
  EXPECT_EQ("v", root->FindPath({"o", "k"})->GetString());

  auto scalar = JSONReader::Read("  42  ");
  ASSERT_TRUE(scalar);
  EXPECT_EQ(42, scalar->GetInt());
  // A repeated key keeps the last value.
  auto dup = JSONReader::Read(R"({"a":1,"a":2})");
  ASSERT_TRUE(dup);
  EXPECT_EQ(2, dup->FindKey("a")->GetInt());
  // A byte order mark is skipped.
  EXPECT_TRUE(JSONReader::Read("\xEF\xBB\xBF[1]"));
}

TEST(JSONReaderTest, RejectsMalformedInput) {
  struct Case {
    const char* json;
    JSONReader::JsonParseError error;
  } cases[] = {
      {"", JSONReader::JSON_SYNTAX_ERROR},
      {"{", JSONReader::JSON_SYNTAX_ERROR},
      {"[1,]", JSONReader::JSON_TRAILING_COMMA},
      {"{\"a\":1,}", JSONReader::JSON_TRAILING_COMMA},
      {"{a:1}", JSONReader::JSON_UNQUOTED_DICTIONARY_KEY},
      {"[1] 2", JSONReader::JSON_UNEXPECTED_DATA_AFTER_ROOT},
      {"\"\\q\"", JSONReader::JSON_INVALID_ESCAPE},
      {"\"\\ud800\"", JSONReader::JSON_INVALID_ESCAPE},
      {"\"\xFF\"", JSONReader::JSON_UNSUPPORTED_ENCODING},
      {"[01]", JSONReader::JSON_UNEXPECTED_TOKEN},
      {"1e999", JSONReader::JSON_SYNTAX_ERROR},
      {"[1 2]", JSONReader::JSON_UNEXPECTED_TOKEN},
      {"// comment\n1", JSONReader::JSON_SYNTAX_ERROR},
      {"'single'", JSONReader::JSON_SYNTAX_ERROR},
      {"nul", JSONReader::JSON_SYNTAX_ERROR},
  };
  for (const Case& c : cases) {
    // Starts at a value that is not expected from any case, so a call that fails without setting
    // the code is noticed.
    int code = -1;
    std::string message;
    EXPECT_FALSE(
        JSONReader::ReadAndReturnError(c.json, JSON_PARSE_RFC, &code, &message))
        << c.json;
    EXPECT_NE(JSONReader::JSON_NO_ERROR, code) << c.json;
    EXPECT_EQ(c.error, code) << c.json << " " << message;
    EXPECT_FALSE(message.empty());
  }
}

TEST(JSONReaderTest, OutOfRangeNumbersAreClampedWhenAsked) {
  // A 1 followed by 400 zeros is 1e400, far above the largest double of about 1.8e308.
  const std::string huge = "1" + std::string(400, '0');
  // The string "1e999" under "d" looks like a number out of range, to prove that clamping leaves
  // quoted text alone.
  const std::string text = R"({"a":)" + huge + R"(,"b":-1e999,"c":7,)" +
                           R"("d":"1e999","e":[1e-400,2.5e3]})";
  // Strict reading refuses the document.
  EXPECT_FALSE(JSONReader::Read(text));
  auto root = JSONReader::Read(text, JSON_CLAMP_OUT_OF_RANGE_NUMBERS);
  ASSERT_TRUE(root);
  const Value* a = root->FindKey("a");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->is_double());
  EXPECT_EQ(std::numeric_limits<double>::max(), a->GetDouble());
  const Value* b = root->FindKey("b");
  ASSERT_TRUE(b);
  EXPECT_EQ(-std::numeric_limits<double>::max(), b->GetDouble());
  EXPECT_EQ(7, root->FindKey("c")->GetInt());
  // Strings and numbers in range stay as they are.
  EXPECT_EQ("1e999", root->FindKey("d")->GetString());
  const Value* e = root->FindKey("e");
  ASSERT_TRUE(e && e->is_list());
  // 1e-400 is too small for a double and becomes 0 instead of an error.
  EXPECT_EQ(0.0, e->GetList()[0].GetDouble());
  EXPECT_EQ(2500.0, e->GetList()[1].GetDouble());
  // What is no number stays an error.
  EXPECT_FALSE(JSONReader::Read("[-inf]", JSON_CLAMP_OUT_OF_RANGE_NUMBERS));
  EXPECT_FALSE(JSONReader::Read("[1-2]", JSON_CLAMP_OUT_OF_RANGE_NUMBERS));
}

TEST(JSONReaderTest, ErrorPosition) {
  int code, line, column;
  std::string message;
  EXPECT_FALSE(JSONReader::ReadAndReturnError("{\n  \"a\": tru }", 0, &code,
                                              &message, &line, &column));
  // The newline after the brace puts the bad token "tru" on the second line.
  EXPECT_EQ(2, line);
  EXPECT_GT(column, 1);
  // Finding the text at position 0 means the message begins with it; the exact column is left
  // open.
  EXPECT_EQ(0u, message.find("Line: 2, column: "));
}

TEST(JSONReaderTest, NestingIsBounded) {
  // Exactly kStackMaxDepth open lists are accepted; the extra pair added below goes one over.
  std::string ok = std::string(JSONReader::kStackMaxDepth, '[') +
                   std::string(JSONReader::kStackMaxDepth, ']');
  EXPECT_TRUE(JSONReader::Read(ok));
  std::string too_deep = "[" + ok + "]";
  int code = 0;
  std::string message;
  EXPECT_FALSE(JSONReader::ReadAndReturnError(too_deep, 0, &code, &message));
  EXPECT_EQ(JSONReader::JSON_TOO_MUCH_NESTING, code);
  // Hostile input far beyond the limit fails fast, without recursion.
  std::string hostile(1000000, '[');
  EXPECT_FALSE(JSONReader::Read(hostile));
  // Objects count towards the limit as lists do, and here too no closing bracket is ever reached.
  std::string objects;
  for (int i = 0; i < 100000; ++i)
    objects += "{\"a\":";
  EXPECT_FALSE(JSONReader::Read(objects));
  // A caller may ask for less.
  EXPECT_FALSE(JSONReader::Read("[[[1]]]", 0, 2));
  EXPECT_TRUE(JSONReader::Read("[[1]]", 0, 2));
}

TEST(JSONReaderTest, Options) {
  EXPECT_FALSE(JSONReader::Read("[1, 2,]"));
  // The string ",]" checks that a comma before a bracket is dropped only between values and never
  // inside quotes.
  auto lenient = JSONReader::Read("{\"a\": [1, 2, ], \"s\": \",]\", }",
                                  JSON_ALLOW_TRAILING_COMMAS);
  ASSERT_TRUE(lenient);
  EXPECT_EQ(2u, lenient->FindKey("a")->GetList().size());
  EXPECT_EQ(",]", lenient->FindKey("s")->GetString());

  EXPECT_FALSE(JSONReader::Read("\"a\xFFz\""));
  auto replaced =
      JSONReader::Read("\"a\xFFz\"", JSON_REPLACE_INVALID_CHARACTERS);
  ASSERT_TRUE(replaced);
  // The invalid byte FF is replaced by U+FFFD, which is EF BF BD in UTF-8; its neighbours stay.
  EXPECT_EQ("a\xEF\xBF\xBDz", replaced->GetString());
}

TEST(JSONWriterTest, CompactAndEscaping) {
  DictionaryValue dict;
  dict.SetInteger("int", -5);
  dict.SetDouble("double", 1.0);
  dict.SetDouble("frac", 0.25);
  // The last three bytes are U+2028 in UTF-8. It is written as an escape, as is "<", although JSON
  // would allow both to stand as they are.
  dict.SetString("str", "q\"\\\n\t<\x01\xE2\x80\xA8");
  dict.SetBoolean("b", false);
  dict.Set("null", std::make_unique<Value>());
  auto list = std::make_unique<ListValue>();
  list->AppendInteger(1);
  list->AppendString("x");
  dict.SetList("list", std::move(list));
  // Keys come out sorted, not in the order they were set. The double 1.0 keeps its ".0" so that it
  // is read back as a double and not as an int.
  EXPECT_EQ(
      "{\"b\":false,\"double\":1.0,\"frac\":0.25,\"int\":-5,\"list\":[1,\"x\"],"
      "\"null\":null,\"str\":\"q\\\"\\\\\\n\\t\\u003C\\u0001\\u2028\"}",
      Write(dict));
  EXPECT_EQ("1", Write(Value(1.0),
                       JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION));
  EXPECT_EQ("1e+100", Write(Value(1e100)));
  EXPECT_EQ("-0.5", Write(Value(-0.5)));
  // Invalid UTF-8 in a string is written as U+FFFD.
  EXPECT_EQ("\"a\xEF\xBF\xBD\"", Write(Value(std::string("a\xFF"))));
}

TEST(JSONWriterTest, PrettyPrint) {
  DictionaryValue dict;
  dict.SetInteger("a", 1);
  // The dot in the key makes a path: this sets "x" inside a nested dictionary "n".
  dict.SetInteger("n.x", 2);
  auto list = std::make_unique<ListValue>();
  list->AppendInteger(1);
  list->AppendInteger(2);
  dict.SetList("l", std::move(list));
  EXPECT_EQ(
      "{\n"
      "   \"a\": 1,\n"
      "   \"l\": [ 1, 2 ],\n"
      "   \"n\": {\n"
      "      \"x\": 2\n"
      "   }\n"
      "}\n",
      Write(dict, JSONWriter::OPTIONS_PRETTY_PRINT));
}

TEST(JSONWriterTest, BinaryAndDepth) {
  Value blob(Value::BlobStorage{'a', 'b'});
  std::string json;
  // Binary data has no JSON form, so writing fails unless the caller asks for such values to be
  // left out, as below.
  EXPECT_FALSE(JSONWriter::Write(blob, &json));
  ListValue list;
  list.Append(std::make_unique<Value>(Value::BlobStorage{'x'}));
  list.AppendInteger(3);
  EXPECT_EQ("[3]", Write(list, JSONWriter::OPTIONS_OMIT_BINARY_VALUES));

  Value deep(Value::Type::LIST);
  // Each round wraps the list so far in a new one. Moving instead of copying keeps this from
  // duplicating the whole nest every time. The starting list adds one level, so the result is
  // kMaxDepth + 6 deep.
  for (size_t i = 0; i < JSONWriter::kMaxDepth + 5; ++i) {
    Value outer(Value::Type::LIST);
    outer.GetList().push_back(std::move(deep));
    deep = std::move(outer);
  }
  EXPECT_FALSE(JSONWriter::Write(deep, &json));
}

TEST(JSONTest, RoundTrips) {
  const char* kTexts[] = {
      R"({"a":[1,2.5,"x",true,null,{"b":{}}],"c":"\u00e4","d":-0.125})",
      R"([])",
      R"("just a string")",
      R"({"nested":{"deeper":{"deepest":[[[]]]}}})",
  };
  for (const char* text : kTexts) {
    std::unique_ptr<Value> first = JSONReader::Read(text);
    ASSERT_TRUE(first) << text;
    for (int options : {0, int(JSONWriter::OPTIONS_PRETTY_PRINT)}) {
      std::unique_ptr<Value> second = JSONReader::Read(Write(*first, options));
      ASSERT_TRUE(second) << text;
      // Compares trees and not texts, because spacing and escapes may differ from the input while
      // the values must not.
      EXPECT_EQ(*first, *second) << text;
    }
  }
}

TEST(JSONSerializerTest, StringAndFile) {
  DictionaryValue dict;
  dict.SetString("name", "conf");
  dict.SetInteger("port.tcp", 443);

  std::string json;
  // Writes into the string behind the pointer, so `json` has to outlive the serializer.
  JSONStringValueSerializer string_serializer(&json);
  ASSERT_TRUE(string_serializer.Serialize(dict));
  EXPECT_EQ("{\"name\":\"conf\",\"port\":{\"tcp\":443}}", json);
  JSONStringValueDeserializer string_deserializer(json);
  std::unique_ptr<Value> back =
      string_deserializer.Deserialize(nullptr, nullptr);
  ASSERT_TRUE(back);
  EXPECT_EQ(dict, *back);

  ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  FilePath path = temp_dir.GetPath().Append("settings.json");
  JSONFileValueSerializer file_serializer(path);
  ASSERT_TRUE(file_serializer.Serialize(dict));
  std::string on_disk;
  ASSERT_TRUE(ReadFileToString(path, &on_disk));
  EXPECT_EQ('\n', on_disk.back());  // Pretty printed.
  JSONFileValueDeserializer file_deserializer(path);
  int code = -1;
  std::string message;
  back = file_deserializer.Deserialize(&code, &message);
  ASSERT_TRUE(back) << message;
  EXPECT_EQ(dict, *back);

  JSONFileValueDeserializer missing(temp_dir.GetPath().Append("none.json"));
  EXPECT_FALSE(missing.Deserialize(&code, &message));
  // A missing file has a code of its own, so callers can tell a first start from a damaged file.
  EXPECT_EQ(JSONFileValueDeserializer::JSON_NO_SUCH_FILE, code);
  EXPECT_EQ("File doesn't exist.", message);

  ASSERT_TRUE(WriteFile(path, "{\"broken\": "));
  // The same deserializer reads the file again on each call, so it sees the new contents.
  EXPECT_FALSE(file_deserializer.Deserialize(&code, &message));
  EXPECT_EQ(JSONReader::JSON_SYNTAX_ERROR, code);

  // 101 bytes of valid JSON: the failure below can come only from the limit of 50.
  ASSERT_TRUE(WriteFile(path, std::string(100, ' ') + "1"));
  JSONFileValueDeserializer limited(path);
  limited.set_max_file_size(50);
  EXPECT_FALSE(limited.Deserialize(&code, &message));
  EXPECT_EQ(JSONFileValueDeserializer::JSON_FILE_TOO_LARGE, code);

  JSONFileValueSerializer unwritable(
      temp_dir.GetPath().Append("no_dir").Append("x.json"));
  // Serializing does not create the missing parent directory.
  EXPECT_FALSE(unwritable.Serialize(dict));
}

}  // namespace
}  // namespace base
