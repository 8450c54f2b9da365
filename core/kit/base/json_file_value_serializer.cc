/*
 * Connects JSON text in memory with files on disk. Writing turns the value tree into a string
 * first and then writes that string to the path. Reading loads the file under a size limit, maps a
 * failure to a file error code, and otherwise leaves parsing and its errors to
 * JSONStringValueDeserializer.
 */
#include "base/json_file_value_serializer.h"

#include <errno.h>

#include "base/file_util.h"
#include "base/json_string_value_serializer.h"

const char JSONFileValueDeserializer::kAccessDenied[] = "Access denied.";
const char JSONFileValueDeserializer::kCannotReadFile[] = "Can't read file.";
const char JSONFileValueDeserializer::kFileLocked[] = "File locked.";
const char JSONFileValueDeserializer::kNoSuchFile[] = "File doesn't exist.";
const char JSONFileValueDeserializer::kFileTooLarge[] = "File too large.";

JSONFileValueSerializer::JSONFileValueSerializer(
    const base::FilePath& json_file_path)
    : json_file_path_(json_file_path) {}

JSONFileValueSerializer::~JSONFileValueSerializer() = default;

bool JSONFileValueSerializer::Serialize(const base::Value& root) {
  return SerializeInternal(root, false);
}

bool JSONFileValueSerializer::SerializeAndOmitBinaryValues(
    const base::Value& root) {
  return SerializeInternal(root, true);
}

// The text is complete before the file is touched, so a tree that fails to serialize leaves an
// existing file as it was.
bool JSONFileValueSerializer::SerializeInternal(const base::Value& root,
                                                bool omit_binary_values) {
  std::string json_string;
  JSONStringValueSerializer serializer(&json_string);
  serializer.set_pretty_print(true);
  bool result = omit_binary_values
                    ? serializer.SerializeAndOmitBinaryValues(root)
                    : serializer.Serialize(root);
  if (!result)
    return false;
  return base::WriteFile(json_file_path_, json_string);
}

JSONFileValueDeserializer::JSONFileValueDeserializer(
    const base::FilePath& json_file_path,
    int options)
    : json_file_path_(json_file_path), options_(options) {}

JSONFileValueDeserializer::~JSONFileValueDeserializer() = default;

int JSONFileValueDeserializer::ReadFileToString(std::string* json_string) {
  if (!base::ReadFileToStringWithMaxSize(json_file_path_, json_string,
                                         max_file_size_)) {
    // Saved at once, because the PathExists and GetFileSize calls below may overwrite errno.
    int saved_errno = errno;
    // The causes are tried in order: a missing file, then denied access, then size, with the
    // general read error for what remains.
    if (!base::PathExists(json_file_path_))
      return JSON_NO_SUCH_FILE;
    if (saved_errno == EACCES || saved_errno == EPERM)
      return JSON_ACCESS_DENIED;
    int64_t size = 0;
    // size is signed; it is cast once GetFileSize has succeeded, to compare it with the unsigned
    // limit. A file of exactly max_file_size_ bytes is not reported as too large.
    if (base::GetFileSize(json_file_path_, &size) &&
        static_cast<uint64_t>(size) > max_file_size_)
      return JSON_FILE_TOO_LARGE;
    return JSON_CANNOT_READ_FILE;
  }
  // Set on success only, so a failed read leaves the previous size in place.
  last_read_size_ = json_string->size();
  return JSON_NO_ERROR;
}

// static
const char* JSONFileValueDeserializer::GetErrorMessageForCode(int error_code) {
  switch (error_code) {
    case JSON_NO_ERROR:
      return "";
    case JSON_ACCESS_DENIED:
      return kAccessDenied;
    case JSON_CANNOT_READ_FILE:
      return kCannotReadFile;
    case JSON_FILE_LOCKED:
      return kFileLocked;
    case JSON_NO_SUCH_FILE:
      return kNoSuchFile;
    case JSON_FILE_TOO_LARGE:
      return kFileTooLarge;
    // Codes outside JsonFileError, such as the parser's own, have no text here.
    default:
      return "";
  }
}

std::unique_ptr<base::Value> JSONFileValueDeserializer::Deserialize(
    int* error_code,
    std::string* error_str) {
  std::string json_string;
  int error = ReadFileToString(&json_string);
  // A file error ends the call before any parsing; either output pointer may be null.
  if (error != JSON_NO_ERROR) {
    if (error_code)
      *error_code = error;
    if (error_str)
      *error_str = GetErrorMessageForCode(error);
    return nullptr;
  }
  // json_string stays alive until the parse below has returned.
  JSONStringValueDeserializer deserializer(json_string, options_);
  return deserializer.Deserialize(error_code, error_str);
}
