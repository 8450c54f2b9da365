// base::Value: a JSON-shaped value tree (null, bool, int, double, string,
// binary, dictionary, list), with the dictionary and list facades
// base::DictionaryValue and base::ListValue.
//
// Paths: the DictionaryValue calls without "WithoutPathExpansion" read a
// key such as "a.b.c" as a walk through nested dictionaries; Set* creates
// the dictionaries on the way (replacing other values there).
#ifndef BASE_VALUES_H_
#define BASE_VALUES_H_

#include <stddef.h>
#include <stdint.h>

#include <initializer_list>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/string16.h"
#include "base/string_piece.h"

namespace base {

class DictionaryValue;
class ListValue;
class Value;

class Value {
 public:
  using BlobStorage = std::vector<char>;
  using DictStorage =
      std::map<std::string, std::unique_ptr<Value>, std::less<>>;
  using ListStorage = std::vector<Value>;

  // The numbers are the kit's and show up in callers' type checks.
  enum class Type : unsigned char {
    NONE = 0,
    BOOLEAN,
    INTEGER,
    DOUBLE,
    STRING,
    BINARY,
    DICTIONARY,
    LIST,
  };

  // A binary value holding a copy of `buffer`.
  static std::unique_ptr<Value> CreateWithCopiedBuffer(const char* buffer,
                                                       size_t size);

  Value();
  Value(Value&& that) noexcept;
  explicit Value(Type type);
  explicit Value(bool in_bool);
  explicit Value(int in_int);
  explicit Value(double in_double);
  explicit Value(const char* in_string);
  explicit Value(StringPiece in_string);
  explicit Value(std::string&& in_string) noexcept;
  explicit Value(const char16* in_string16);
  explicit Value(StringPiece16 in_string16);
  explicit Value(const BlobStorage& in_blob);
  explicit Value(BlobStorage&& in_blob) noexcept;
  explicit Value(const DictStorage& in_dict);
  explicit Value(DictStorage&& in_dict) noexcept;
  explicit Value(const ListStorage& in_list);
  explicit Value(ListStorage&& in_list) noexcept;
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
  Value& operator=(Value&& that) noexcept;
  ~Value();

  // "null", "boolean", "integer", "double", "string", "binary",
  // "dictionary", "list".
  static const char* GetTypeName(Type type);

  Value Clone() const;

  Type type() const { return type_; }
  bool is_none() const { return type_ == Type::NONE; }
  bool is_bool() const { return type_ == Type::BOOLEAN; }
  bool is_int() const { return type_ == Type::INTEGER; }
  bool is_double() const { return type_ == Type::DOUBLE; }
  bool is_string() const { return type_ == Type::STRING; }
  bool is_blob() const { return type_ == Type::BINARY; }
  bool is_dict() const { return type_ == Type::DICTIONARY; }
  bool is_list() const { return type_ == Type::LIST; }

  // The typed getters require the matching type (fatal otherwise);
  // GetDouble also takes an integer.
  bool GetBool() const;
  int GetInt() const;
  double GetDouble() const;
  const std::string& GetString() const;
  const BlobStorage& GetBlob() const;
  ListStorage& GetList();
  const ListStorage& GetList() const;

  // Dictionary operations (fatal on other types).
  Value* FindKey(StringPiece key);
  const Value* FindKey(StringPiece key) const;
  Value* FindKeyOfType(StringPiece key, Type type);
  const Value* FindKeyOfType(StringPiece key, Type type) const;
  Value* SetKey(StringPiece key, Value value);
  Value* SetKey(std::string&& key, Value value);
  Value* SetKey(const char* key, Value value);
  bool RemoveKey(StringPiece key);
  // Walks nested dictionaries by the given keys; null when a step is
  // missing or not a dictionary.
  Value* FindPath(std::initializer_list<StringPiece> path);
  Value* FindPath(const std::vector<StringPiece>& path);
  const Value* FindPath(std::initializer_list<StringPiece> path) const;
  const Value* FindPath(const std::vector<StringPiece>& path) const;
  Value* FindPathOfType(std::initializer_list<StringPiece> path, Type type);
  Value* FindPathOfType(const std::vector<StringPiece>& path, Type type);
  const Value* FindPathOfType(std::initializer_list<StringPiece> path,
                              Type type) const;
  const Value* FindPathOfType(const std::vector<StringPiece>& path,
                              Type type) const;
  // Sets the value at the end of the path, creating dictionaries on the
  // way; null when a step exists but is not a dictionary.
  Value* SetPath(std::initializer_list<StringPiece> path, Value value);
  Value* SetPath(const std::vector<StringPiece>& path, Value value);
  bool RemovePath(std::initializer_list<StringPiece> path);
  bool RemovePath(const std::vector<StringPiece>& path);

  // Iteration over (key, value) pairs of a dictionary, in key order.
  class DictItemIterator;
  class dict_iterator_proxy;
  class const_dict_iterator_proxy;
  dict_iterator_proxy DictItems();
  const_dict_iterator_proxy DictItems() const;
  size_t DictSize() const;

  // The GetAs* calls answer false for another type; the out pointer may
  // be null. GetAsDouble also takes an integer.
  bool GetAsBoolean(bool* out_value) const;
  bool GetAsInteger(int* out_value) const;
  bool GetAsDouble(double* out_value) const;
  bool GetAsString(std::string* out_value) const;
  bool GetAsString(string16* out_value) const;
  bool GetAsString(const Value** out_value) const;
  bool GetAsString(StringPiece* out_value) const;
  bool GetAsList(ListValue** out_value);
  bool GetAsList(const ListValue** out_value) const;
  bool GetAsDictionary(DictionaryValue** out_value);
  bool GetAsDictionary(const DictionaryValue** out_value) const;

  // A deep copy on the heap; the caller owns it.
  Value* DeepCopy() const;
  std::unique_ptr<Value> CreateDeepCopy() const;

  // Deep comparison; an integer never equals a double.
  bool Equals(const Value* other) const;
  friend bool operator==(const Value& lhs, const Value& rhs);
  friend bool operator!=(const Value& lhs, const Value& rhs) {
    return !(lhs == rhs);
  }
  friend bool operator<(const Value& lhs, const Value& rhs);

 protected:
  void InternalMoveFrom(Value&& that);
  void CheckType(Type type) const;

  Type type_ = Type::NONE;
  bool bool_value_ = false;
  int int_value_ = 0;
  double double_value_ = 0.0;
  std::string string_value_;
  BlobStorage binary_value_;
  DictStorage dict_;
  ListStorage list_;
};

class Value::DictItemIterator {
 public:
  using Inner = DictStorage::iterator;
  explicit DictItemIterator(Inner it) : it_(it) {}
  std::pair<const std::string&, Value&> operator*() const {
    return {it_->first, *it_->second};
  }
  DictItemIterator& operator++() {
    ++it_;
    return *this;
  }
  bool operator==(const DictItemIterator& other) const {
    return it_ == other.it_;
  }
  bool operator!=(const DictItemIterator& other) const {
    return it_ != other.it_;
  }

 private:
  Inner it_;
};

class Value::dict_iterator_proxy {
 public:
  explicit dict_iterator_proxy(DictStorage* dict) : dict_(dict) {}
  DictItemIterator begin() { return DictItemIterator(dict_->begin()); }
  DictItemIterator end() { return DictItemIterator(dict_->end()); }

 private:
  DictStorage* dict_;
};

class Value::const_dict_iterator_proxy {
 public:
  class Iterator {
   public:
    using Inner = DictStorage::const_iterator;
    explicit Iterator(Inner it) : it_(it) {}
    std::pair<const std::string&, const Value&> operator*() const {
      return {it_->first, *it_->second};
    }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return it_ == other.it_; }
    bool operator!=(const Iterator& other) const { return it_ != other.it_; }

   private:
    Inner it_;
  };
  explicit const_dict_iterator_proxy(const DictStorage* dict) : dict_(dict) {}
  Iterator begin() const { return Iterator(dict_->begin()); }
  Iterator end() const { return Iterator(dict_->end()); }

 private:
  const DictStorage* dict_;
};

class DictionaryValue : public Value {
 public:
  using iterator = DictStorage::iterator;
  using const_iterator = DictStorage::const_iterator;

  // The dictionary inside `value`, or null when it is not one.
  static std::unique_ptr<DictionaryValue> From(std::unique_ptr<Value> value);

  DictionaryValue();
  explicit DictionaryValue(const DictStorage& in_dict);
  explicit DictionaryValue(DictStorage&& in_dict) noexcept;

  bool HasKey(StringPiece key) const;
  size_t size() const { return dict_.size(); }
  bool empty() const { return dict_.empty(); }
  void Clear();

  // Setters by dotted path; they return the stored value.
  Value* Set(StringPiece path, std::unique_ptr<Value> in_value);
  Value* SetBoolean(StringPiece path, bool in_value);
  Value* SetInteger(StringPiece path, int in_value);
  Value* SetDouble(StringPiece path, double in_value);
  Value* SetString(StringPiece path, StringPiece in_value);
  Value* SetString(StringPiece path, const string16& in_value);
  DictionaryValue* SetDictionary(StringPiece path,
                                 std::unique_ptr<DictionaryValue> in_value);
  ListValue* SetList(StringPiece path, std::unique_ptr<ListValue> in_value);

  // Setters for a single key (dots are part of the key).
  Value* SetWithoutPathExpansion(StringPiece key,
                                 std::unique_ptr<Value> in_value);

  // Getters by dotted path; false when missing or of another type. The
  // out pointer may be null. GetDouble also takes an integer.
  bool Get(StringPiece path, const Value** out_value) const;
  bool Get(StringPiece path, Value** out_value);
  bool GetBoolean(StringPiece path, bool* out_value) const;
  bool GetInteger(StringPiece path, int* out_value) const;
  bool GetDouble(StringPiece path, double* out_value) const;
  bool GetString(StringPiece path, std::string* out_value) const;
  bool GetString(StringPiece path, string16* out_value) const;
  bool GetStringASCII(StringPiece path, std::string* out_value) const;
  bool GetBinary(StringPiece path, const Value** out_value) const;
  bool GetBinary(StringPiece path, Value** out_value);
  bool GetDictionary(StringPiece path, const DictionaryValue** out_value) const;
  bool GetDictionary(StringPiece path, DictionaryValue** out_value);
  bool GetList(StringPiece path, const ListValue** out_value) const;
  bool GetList(StringPiece path, ListValue** out_value);

  // Getters for a single key.
  bool GetWithoutPathExpansion(StringPiece key, const Value** out_value) const;
  bool GetWithoutPathExpansion(StringPiece key, Value** out_value);
  bool GetBooleanWithoutPathExpansion(StringPiece key, bool* out_value) const;
  bool GetIntegerWithoutPathExpansion(StringPiece key, int* out_value) const;
  bool GetDoubleWithoutPathExpansion(StringPiece key, double* out_value) const;
  bool GetStringWithoutPathExpansion(StringPiece key,
                                     std::string* out_value) const;
  bool GetStringWithoutPathExpansion(StringPiece key,
                                     string16* out_value) const;
  bool GetDictionaryWithoutPathExpansion(
      StringPiece key,
      const DictionaryValue** out_value) const;
  bool GetDictionaryWithoutPathExpansion(StringPiece key,
                                         DictionaryValue** out_value);
  bool GetListWithoutPathExpansion(StringPiece key,
                                   const ListValue** out_value) const;
  bool GetListWithoutPathExpansion(StringPiece key, ListValue** out_value);

  // Removes by dotted path / single key; the removed value goes to
  // `out_value` when given.
  bool Remove(StringPiece path, std::unique_ptr<Value>* out_value);
  bool RemoveWithoutPathExpansion(StringPiece key,
                                  std::unique_ptr<Value>* out_value);
  // Also removes dictionaries left empty on the way.
  bool RemovePath(StringPiece path, std::unique_ptr<Value>* out_value);
  using Value::RemovePath;

  // A copy without empty dictionaries and lists, at any depth.
  std::unique_ptr<DictionaryValue> DeepCopyWithoutEmptyChildren() const;
  // Copies the entries of `dictionary` in; nested dictionaries merge.
  void MergeDictionary(const DictionaryValue* dictionary);
  void Swap(DictionaryValue* other);

  // Walks the entries in key order.
  class Iterator {
   public:
    explicit Iterator(const DictionaryValue& target);
    Iterator(const Iterator& other);
    ~Iterator();
    bool IsAtEnd() const { return it_ == target_.dict_.end(); }
    void Advance() { ++it_; }
    const std::string& key() const { return it_->first; }
    const Value& value() const { return *it_->second; }

   private:
    const DictionaryValue& target_;
    DictStorage::const_iterator it_;
  };

  iterator begin() { return dict_.begin(); }
  iterator end() { return dict_.end(); }
  const_iterator begin() const { return dict_.begin(); }
  const_iterator end() const { return dict_.end(); }

  DictionaryValue* DeepCopy() const;
  std::unique_ptr<DictionaryValue> CreateDeepCopy() const;
};

class ListValue : public Value {
 public:
  using const_iterator = ListStorage::const_iterator;
  using iterator = ListStorage::iterator;

  // The list inside `value`, or null when it is not one.
  static std::unique_ptr<ListValue> From(std::unique_ptr<Value> value);

  ListValue();
  explicit ListValue(const ListStorage& in_list);
  explicit ListValue(ListStorage&& in_list) noexcept;

  void Clear() { list_.clear(); }
  size_t GetSize() const { return list_.size(); }
  bool empty() const { return list_.empty(); }
  void Reserve(size_t n) { list_.reserve(n); }

  // Stores at `index`, padding with null values; false for a null value.
  bool Set(size_t index, std::unique_ptr<Value> in_value);

  // Getters; false when out of range or of another type. GetDouble also
  // takes an integer.
  bool Get(size_t index, const Value** out_value) const;
  bool Get(size_t index, Value** out_value);
  bool GetBoolean(size_t index, bool* out_value) const;
  bool GetInteger(size_t index, int* out_value) const;
  bool GetDouble(size_t index, double* out_value) const;
  bool GetString(size_t index, std::string* out_value) const;
  bool GetString(size_t index, string16* out_value) const;
  bool GetDictionary(size_t index, const DictionaryValue** out_value) const;
  bool GetDictionary(size_t index, DictionaryValue** out_value);
  bool GetList(size_t index, const ListValue** out_value) const;
  bool GetList(size_t index, ListValue** out_value);
  using Value::GetList;

  bool Remove(size_t index, std::unique_ptr<Value>* out_value);
  // Removes the first element equal to `value`; its index goes to `index`.
  bool Remove(const Value& value, size_t* index);
  iterator Erase(iterator iter, std::unique_ptr<Value>* out_value);

  void Append(std::unique_ptr<Value> in_value);
  void AppendBoolean(bool in_value);
  void AppendInteger(int in_value);
  void AppendDouble(double in_value);
  void AppendString(StringPiece in_value);
  void AppendString(const string16& in_value);
  void AppendStrings(const std::vector<std::string>& in_values);
  // Appends unless an equal value is there; true when appended.
  bool AppendIfNotPresent(std::unique_ptr<Value> in_value);
  // Inserts before `index` (at most GetSize()); false when out of range.
  bool Insert(size_t index, std::unique_ptr<Value> in_value);
  const_iterator Find(const Value& value) const;
  void Swap(ListValue* other);

  iterator begin() { return list_.begin(); }
  iterator end() { return list_.end(); }
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

  ListValue* DeepCopy() const;
  std::unique_ptr<ListValue> CreateDeepCopy() const;

 private:
  bool ContainsValueInList(const Value& value) const;
};

// Writes a value tree somewhere (a string, a file).
class ValueSerializer {
 public:
  virtual ~ValueSerializer();
  virtual bool Serialize(const Value& root) = 0;
};

// Reads a value tree from somewhere. On failure answers null and, when
// asked, an error code and message.
class ValueDeserializer {
 public:
  virtual ~ValueDeserializer();
  virtual std::unique_ptr<Value> Deserialize(int* error_code,
                                             std::string* error_str) = 0;
};

// Pretty-printed JSON, for logs and test failure messages.
std::ostream& operator<<(std::ostream& out, const Value& value);
std::ostream& operator<<(std::ostream& out, const Value::Type& type);

}  // namespace base

#endif  // BASE_VALUES_H_
