#include "core/jbase/json_document.h"

#include <utility>

#include "base/json_file_value_serializer.h"
#include "base/json_string_value_serializer.h"
#include "base/json_writer.h"
#include "base/string_piece.h"

namespace base {

JsonDocument::JsonDocument()
    : JsonDocument(std::make_unique<DictionaryValue>()) {}

JsonDocument::JsonDocument(std::unique_ptr<Value> root)
    : owned_root_(std::move(root)), root_(owned_root_.get()) {}

JsonDocument::JsonDocument(JsonDocument&& other) noexcept {
  *this = std::move(other);
}

JsonDocument& JsonDocument::operator=(JsonDocument&& other) noexcept {
  path_ = std::move(other.path_);
  owned_root_ = std::move(other.owned_root_);
  is_view_ = other.is_view_;
  root_ = std::exchange(other.root_, nullptr);
  return *this;
}

JsonDocument::~JsonDocument() = default;

JsonDocument JsonDocument::FromString(const std::string& text) {
  JSONStringValueDeserializer deserializer(text, 0);
  return JsonDocument(deserializer.Deserialize(nullptr, nullptr));
}

JsonDocument JsonDocument::FromFile(const FilePath& path) {
  JSONFileValueDeserializer deserializer(path, 0);
  JsonDocument document(deserializer.Deserialize(nullptr, nullptr));
  document.path_ = path;
  return document;
}

JsonDocument JsonDocument::Wrap(Value* root) {
  JsonDocument document(nullptr);
  document.is_view_ = true;
  document.root_ = root;
  return document;
}

JsonDocument JsonDocument::Wrap(DictionaryValue* root) {
  return Wrap(static_cast<Value*>(root));
}

void JsonDocument::Reset() {
  if (is_view_)
    return;
  owned_root_ = std::make_unique<DictionaryValue>();
  root_ = owned_root_.get();
}

bool JsonDocument::SaveToFile(const FilePath& path) const {
  if (!root_)
    return false;
  JSONFileValueSerializer serializer(path);
  return serializer.Serialize(*root_);
}

bool JsonDocument::Save() const {
  if (!root_ || path_.empty())
    return false;
  return SaveToFile(path_);
}

std::string JsonDocument::ToStyledString() const {
  std::string text;
  if (!root_)
    return text;
  JSONStringValueSerializer serializer(&text);
  serializer.set_pretty_print(true);
  if (!serializer.Serialize(*root_))
    text.clear();
  return text;
}

std::string JsonDocument::ToString() const {
  std::string text;
  if (!root_ || !JSONWriter::Write(*root_, &text))
    text.clear();
  return text;
}

const Value* JsonDocument::Find(const KeyPath& path, Value::Type type) const {
  if (!root_ || !root_->is_dict() || path.empty())
    return nullptr;
  std::vector<StringPiece> steps(path.begin(), path.end());
  return static_cast<const Value*>(root_)->FindPathOfType(steps, type);
}

const Value* JsonDocument::FindKey(const std::string& key,
                                   Value::Type type) const {
  if (!root_ || !root_->is_dict())
    return nullptr;
  return static_cast<const Value*>(root_)->FindKeyOfType(key, type);
}

std::string JsonDocument::GetString(const std::string& key,
                                    const std::string& default_value) const {
  const Value* value = FindKey(key, Value::Type::STRING);
  return value ? value->GetString() : default_value;
}

int JsonDocument::GetInt(const std::string& key, int default_value) const {
  const Value* value = FindKey(key, Value::Type::INTEGER);
  return value ? value->GetInt() : default_value;
}

std::string JsonDocument::GetStringAtPath(
    const KeyPath& path,
    const std::string& default_value) const {
  const Value* value = Find(path, Value::Type::STRING);
  return value ? value->GetString() : default_value;
}

int JsonDocument::GetIntAtPath(const KeyPath& path, int default_value) const {
  const Value* value = Find(path, Value::Type::INTEGER);
  return value ? value->GetInt() : default_value;
}

bool JsonDocument::GetBoolAtPath(const KeyPath& path,
                                 bool default_value) const {
  const Value* value = Find(path, Value::Type::BOOLEAN);
  return value ? value->GetBool() : default_value;
}

double JsonDocument::GetDoubleAtPath(const KeyPath& path,
                                     double default_value) const {
  const Value* value = Find(path, Value::Type::DOUBLE);
  return value ? value->GetDouble() : default_value;
}

DictionaryValue* JsonDocument::SetDictionary(const std::string& key) {
  if (!root_ || !root_->is_dict())
    return nullptr;
  Value* value = root_->FindKeyOfType(key, Value::Type::DICTIONARY);
  if (!value)
    value = root_->SetKey(key, Value(Value::Type::DICTIONARY));
  DictionaryValue* dictionary = nullptr;
  value->GetAsDictionary(&dictionary);
  return dictionary;
}

}  // namespace base
