// JSON files as a base::ValueSerializer / ValueDeserializer.
#ifndef BASE_JSON_FILE_VALUE_SERIALIZER_H_
#define BASE_JSON_FILE_VALUE_SERIALIZER_H_

#include <stddef.h>

#include <memory>
#include <string>

#include "base/file_path.h"
#include "base/values.h"

class JSONFileValueSerializer : public base::ValueSerializer {
 public:
  explicit JSONFileValueSerializer(const base::FilePath& json_file_path);
  JSONFileValueSerializer(const JSONFileValueSerializer&) = delete;
  JSONFileValueSerializer& operator=(const JSONFileValueSerializer&) = delete;
  ~JSONFileValueSerializer() override;

  // Writes `root` pretty-printed, replacing the file. False when the tree
  // cannot be written as JSON or the file cannot be written whole.
  bool Serialize(const base::Value& root) override;
  bool SerializeAndOmitBinaryValues(const base::Value& root);

 private:
  bool SerializeInternal(const base::Value& root, bool omit_binary_values);

  const base::FilePath json_file_path_;
};

class JSONFileValueDeserializer : public base::ValueDeserializer {
 public:
  // Errors beyond the JSONReader ones.
  enum JsonFileError {
    JSON_NO_ERROR = 0,
    JSON_ACCESS_DENIED = 1000,
    JSON_CANNOT_READ_FILE,
    JSON_FILE_LOCKED,
    JSON_NO_SUCH_FILE,
    JSON_FILE_TOO_LARGE,
  };

  static const char kAccessDenied[];
  static const char kCannotReadFile[];
  static const char kFileLocked[];
  static const char kNoSuchFile[];
  static const char kFileTooLarge[];

  // Files above this size are refused rather than read into memory.
  static constexpr size_t kDefaultMaxFileSize = 64 * 1024 * 1024;

  // `options` are JSONParserOptions.
  explicit JSONFileValueDeserializer(const base::FilePath& json_file_path,
                                     int options = 0);
  JSONFileValueDeserializer(const JSONFileValueDeserializer&) = delete;
  JSONFileValueDeserializer& operator=(const JSONFileValueDeserializer&) =
      delete;
  ~JSONFileValueDeserializer() override;

  // Null on failure; `error_code` gets a JsonFileError or a
  // JSONReader::JsonParseError, `error_message` its text (both may be null).
  std::unique_ptr<base::Value> Deserialize(int* error_code,
                                           std::string* error_message) override;

  static const char* GetErrorMessageForCode(int error_code);

  void set_max_file_size(size_t max_size) { max_file_size_ = max_size; }
  // The size of the file last read.
  size_t get_last_read_size() const { return last_read_size_; }

 private:
  int ReadFileToString(std::string* json_string);

  const base::FilePath json_file_path_;
  const int options_;
  size_t max_file_size_ = kDefaultMaxFileSize;
  size_t last_read_size_ = 0;
};

#endif  // BASE_JSON_FILE_VALUE_SERIALIZER_H_
