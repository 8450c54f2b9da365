// base::FilePath: a path held as the file system's own bytes (UTF-8 on this
// platform), with '/' as the separator. Purely textual: nothing here touches
// the file system.
#ifndef BASE_FILE_PATH_H_
#define BASE_FILE_PATH_H_

#include <stddef.h>

#include <iosfwd>
#include <string>
#include <vector>

#include "base/string16.h"
#include "base/string_piece.h"

#define FILE_PATH_LITERAL(x) x
#define PRFilePath "s"

namespace base {

class FilePath {
 public:
  using CharType = char;
  using StringType = std::string;
  using StringPieceType = StringPiece;

  static constexpr CharType kSeparators[] = "/";
  static constexpr size_t kSeparatorsLength = 2;
  static constexpr CharType kCurrentDirectory[] = ".";
  static constexpr CharType kParentDirectory[] = "..";
  static constexpr CharType kExtensionSeparator = '.';

  FilePath();
  FilePath(const FilePath& that);
  explicit FilePath(StringPieceType path);
  ~FilePath();
  FilePath& operator=(const FilePath& that);
  FilePath(FilePath&& that) noexcept;
  FilePath& operator=(FilePath&& that) noexcept;

  bool operator==(const FilePath& that) const { return path_ == that.path_; }
  bool operator!=(const FilePath& that) const { return path_ != that.path_; }
  bool operator<(const FilePath& that) const { return path_ < that.path_; }

  const StringType& value() const { return path_; }
  bool empty() const { return path_.empty(); }
  void clear() { path_.clear(); }

  static bool IsSeparator(CharType character) { return character == '/'; }

  // The components from the root down: "/a/b" gives "/", "a", "b".
  void GetComponents(std::vector<StringType>* components) const;
  std::vector<StringType> GetComponents() const;

  // True when this path is a proper ancestor of `child` ("/a" of "/a/b",
  // not of "/ab").
  bool IsParent(const FilePath& child) const;
  // With this path a parent of `child`, appends the part of `child` below
  // it to `path` (or to nothing when `path` is null); false otherwise.
  bool AppendRelativePath(const FilePath& child, FilePath* path) const;

  // The folder: "/a/b" -> "/a", "/a" -> "/", "a" -> ".", "/" -> "/".
  FilePath DirName() const;
  // The last component: "/a/b/" -> "b", "/" -> "/".
  FilePath BaseName() const;

  // The extension with its dot: "a/b.txt" -> ".txt"; common double
  // extensions stay whole ("x.tar.gz" -> ".tar.gz"). Empty when there is none.
  StringType Extension() const;
  // Only the part after the last dot: "x.tar.gz" -> ".gz".
  StringType FinalExtension() const;
  FilePath RemoveExtension() const;
  FilePath RemoveFinalExtension() const;
  // "foo.jpg" + " (1)" -> "foo (1).jpg".
  FilePath InsertBeforeExtension(StringPieceType suffix) const;
  FilePath InsertBeforeExtensionASCII(StringPiece suffix) const;
  // Adds an extension, with a dot when it has none. Empty for "." and "..".
  FilePath AddExtension(StringPieceType extension) const;
  // Replaces the extension (or adds one). Empty for "." and "..".
  FilePath ReplaceExtension(StringPieceType extension) const;
  // Compares Extension() with `extension`, ignoring ASCII case.
  bool MatchesExtension(StringPieceType extension) const;

  // Appends a relative component with one separator between. Appending to
  // "." answers the component itself. Text after an embedded NUL is dropped.
  FilePath Append(StringPieceType component) const;
  FilePath Append(const FilePath& component) const;
  FilePath AppendASCII(StringPiece component) const;

  bool IsAbsolute() const;
  bool EndsWithSeparator() const;
  FilePath AsEndingWithSeparator() const;
  // Removes trailing separators, keeping a lone "/".
  FilePath StripTrailingSeparators() const;
  // True when some component is "..".
  bool ReferencesParent() const;

  string16 LossyDisplayName() const;
  // The path when it is pure ASCII, else the empty string.
  std::string MaybeAsASCII() const;
  std::string AsUTF8Unsafe() const;
  string16 AsUTF16Unsafe() const;
  static FilePath FromUTF8Unsafe(StringPiece utf8);
  static FilePath FromUTF16Unsafe(StringPiece16 utf16);

  // Separators are already '/' here; kept for code written for both kinds.
  FilePath NormalizePathSeparators() const { return *this; }

  static int CompareIgnoreCase(StringPieceType string1,
                               StringPieceType string2);
  static bool CompareEqualIgnoreCase(StringPieceType string1,
                                     StringPieceType string2) {
    return CompareIgnoreCase(string1, string2) == 0;
  }

 private:
  void StripTrailingSeparatorsInternal();

  StringType path_;
};

std::ostream& operator<<(std::ostream& out, const FilePath& file_path);
// Lets GoogleTest print paths in failure messages.
void PrintTo(const FilePath& path, std::ostream* out);

}  // namespace base

namespace std {

template <>
struct hash<base::FilePath> {
  size_t operator()(const base::FilePath& f) const {
    return hash<base::FilePath::StringType>()(f.value());
  }
};

}  // namespace std

#endif  // BASE_FILE_PATH_H_
