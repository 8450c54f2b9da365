// Whole-file and directory operations on paths.
#ifndef BASE_FILE_UTIL_H_
#define BASE_FILE_UTIL_H_

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <string>

#include "base/file.h"
#include "base/file_enumerator.h"
#include "base/file_path.h"
#include "base/string_piece.h"

namespace base {

// An absolute, symlink-free form of `input`; empty when it does not exist.
FilePath MakeAbsoluteFilePath(const FilePath& input);

bool PathExists(const FilePath& path);
bool PathIsWritable(const FilePath& path);
bool DirectoryExists(const FilePath& path);
bool IsDirectoryEmpty(const FilePath& dir_path);
bool IsLink(const FilePath& file_path);

// Deletes a file, or a directory (with all its contents when `recursive`).
// A path that does not exist counts as deleted. Symbolic links are removed,
// never followed.
bool DeleteFile(const FilePath& path, bool recursive);

// Moves or renames, replacing an existing target file (across file systems
// too, by copying).
bool Move(const FilePath& from_path, const FilePath& to_path);
// rename(2): same file system only.
bool ReplaceFile(const FilePath& from_path,
                 const FilePath& to_path,
                 File::Error* error);
// Copies one regular file, replacing the target; keeps the permission bits.
bool CopyFile(const FilePath& from_path, const FilePath& to_path);
// Copies a directory (its contents too when `recursive`) to `to_path`.
bool CopyDirectory(const FilePath& from_path,
                   const FilePath& to_path,
                   bool recursive);

// Creates the directory and any missing parents. True when it exists
// afterwards.
bool CreateDirectoryAndGetError(const FilePath& full_path, File::Error* error);
bool CreateDirectory(const FilePath& full_path);

bool GetFileSize(const FilePath& file_path, int64_t* file_size);
bool GetFileInfo(const FilePath& file_path, File::Info* info);
// The sum of the sizes of the files below `root_path`.
int64_t ComputeDirectorySize(const FilePath& root_path);

// Reads a whole regular file (a link is followed); anything else (a FIFO,
// a device, a folder) fails at once. `contents` may be null to only test
// readability.
bool ReadFileToString(const FilePath& path, std::string* contents);
// As above, but fails (with the first `max_size` bytes in `contents`) when
// the file is larger than `max_size`.
bool ReadFileToStringWithMaxSize(const FilePath& path,
                                 std::string* contents,
                                 size_t max_size);
// Reads up to `max_size` bytes; returns the count or -1.
int ReadFile(const FilePath& filename, char* data, int max_size);
// Creates or truncates the file and writes `size` bytes; returns the bytes
// written or -1.
int WriteFile(const FilePath& filename, const char* data, int size);
bool WriteFile(const FilePath& filename, StringPiece data);
bool AppendToFile(const FilePath& filename, const char* data, int size);

// The temporary folder: $TMPDIR or /tmp.
bool GetTempDir(FilePath* path);
FilePath GetHomeDir();
bool GetCurrentDirectory(FilePath* path);
bool SetCurrentDirectory(const FilePath& path);

// Creates a new, empty file with a unique name (owner-only permissions).
bool CreateTemporaryFile(FilePath* path);
bool CreateTemporaryFileInDir(const FilePath& dir, FilePath* temp_file);
// As above, and opens it for reading and writing ("w+"); null on failure.
FILE* CreateAndOpenTemporaryFileInDir(const FilePath& dir, FilePath* path);
// Creates a new directory with a unique name starting with `prefix`.
bool CreateNewTempDirectory(const FilePath::StringType& prefix,
                            FilePath* new_temp_path);
bool CreateTemporaryDirInDir(const FilePath& base_dir,
                             const FilePath::StringType& prefix,
                             FilePath* new_dir);

FILE* OpenFile(const FilePath& filename, const char* mode);
bool CloseFile(FILE* file);

}  // namespace base

#endif  // BASE_FILE_UTIL_H_
