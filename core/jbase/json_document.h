// One JSON value tree of the kit together with the file it came from, with
// typed lookups that answer a default for a missing value or another type.
#ifndef CORE_JBASE_JSON_DOCUMENT_H_
#define CORE_JBASE_JSON_DOCUMENT_H_

#include <memory>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/values.h"

namespace base {

class JsonDocument {
 public:
  using KeyPath = std::vector<std::string>;

  // An owned empty dictionary.
  JsonDocument();
  // Takes the tree over.
  explicit JsonDocument(std::unique_ptr<Value> root);
  JsonDocument(JsonDocument&& other) noexcept;
  JsonDocument& operator=(JsonDocument&& other) noexcept;
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;
  ~JsonDocument();

  // Strict JSON; no root when the text does not parse.
  static JsonDocument FromString(const std::string& text);
  // Keeps |path|; no root when the file is missing or does not parse.
  static JsonDocument FromFile(const FilePath& path);
  // A view on a tree somebody else keeps alive.
  static JsonDocument Wrap(Value* root);
  static JsonDocument Wrap(DictionaryValue* root);

  // An owned document gets a new empty dictionary; a view stays as it is.
  void Reset();

  bool SaveToFile(const FilePath& path) const;
  // False without a file path.
  bool Save() const;
  // Pretty-printed; empty when the tree cannot be written.
  std::string ToStyledString() const;
  // Compact; empty without a root.
  std::string ToString() const;

  std::string GetString(const std::string& key,
                        const std::string& default_value) const;
  int GetInt(const std::string& key, int default_value) const;
  std::string GetStringAtPath(const KeyPath& path,
                              const std::string& default_value) const;
  int GetIntAtPath(const KeyPath& path, int default_value) const;
  bool GetBoolAtPath(const KeyPath& path, bool default_value) const;
  double GetDoubleAtPath(const KeyPath& path, double default_value) const;
  // The dictionary under |key|, stored new (replacing another value) when
  // missing; null without a root dictionary.
  DictionaryValue* SetDictionary(const std::string& key);

  Value* root() const { return root_; }
  bool owned() const { return !is_view_; }
  const FilePath& path() const { return path_; }

 private:
  const Value* Find(const KeyPath& path, Value::Type type) const;
  const Value* FindKey(const std::string& key, Value::Type type) const;

  FilePath path_;
  // Set for an owned document; |root_| then points into it.
  std::unique_ptr<Value> owned_root_;
  bool is_view_ = false;
  Value* root_ = nullptr;
};

}  // namespace base

#endif  // CORE_JBASE_JSON_DOCUMENT_H_
