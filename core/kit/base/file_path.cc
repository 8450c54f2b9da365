/*
 * Edits paths purely as text: nothing here touches the file system, so ".." and links are not
 * resolved. Apart from assignment, the public operations leave the object alone and return a new
 * path or string. The extension methods take BaseName() first and share one function that finds
 * where the extension starts, while the component methods split at separators and so ignore
 * doubled ones.
 */
#include "base/file_path.h"

#include <ostream>

#include "base/string_util.h"
#include "base/utf_string_conversions.h"

namespace base {

namespace {

bool IsEmptyOrSpecialCase(const std::string& path) {
  return path.empty() || path == FilePath::kCurrentDirectory ||
         path == FilePath::kParentDirectory;
}

// Where the extension starts in the base name `path` (npos for none); with
// `double_extensions` "x.tar.gz" gives the position of ".tar".
size_t ExtensionSeparatorPosition(const std::string& path,
                                  bool double_extensions) {
  // The dots in these two names are not extension separators.
  if (path == FilePath::kCurrentDirectory || path == FilePath::kParentDirectory)
    return std::string::npos;
  size_t last_dot = path.rfind(FilePath::kExtensionSeparator);
  // A leading dot counts as a separator, so the extension of ".profile" is the whole name.
  // Returning here for position 0 also keeps `last_dot - 1` below from wrapping round.
  if (last_dot == std::string::npos || last_dot == 0 || !double_extensions)
    return last_dot;
  static const char* const kCommonDoubleExtensionSuffixes[] = {"gz", "z", "bz2",
                                                               "bz", "xz"};
  // The part between the two dots may have one to four characters. In "x.tar.gz" the dots are at 1
  // and 5, a distance of 4, which passes; in "a.backup.gz" they are 7 apart, so only ".gz" counts.
  size_t penultimate_dot =
      path.rfind(FilePath::kExtensionSeparator, last_dot - 1);
  if (penultimate_dot == std::string::npos || penultimate_dot == 0)
    return last_dot;
  // Only a short first part counts ("a.tar.gz", not "a.backup.gz").
  if (last_dot - penultimate_dot > 5 || last_dot - penultimate_dot < 2)
    return last_dot;
  StringPiece suffix = StringPiece(path).substr(last_dot + 1);
  for (const char* known : kCommonDoubleExtensionSuffixes) {
    if (EqualsCaseInsensitiveASCII(suffix, known))
      return penultimate_dot;
  }
  return last_dot;
}

}  // namespace

constexpr FilePath::CharType FilePath::kSeparators[];
constexpr FilePath::CharType FilePath::kCurrentDirectory[];
constexpr FilePath::CharType FilePath::kParentDirectory[];

FilePath::FilePath() = default;
FilePath::FilePath(const FilePath& that) = default;
FilePath::FilePath(StringPieceType path) : path_(path) {
  // Cuts at the first NUL, where a C system call would stop reading, so the stored text and the
  // path actually opened agree.
  size_t nul_pos = path_.find('\0');
  if (nul_pos != StringType::npos)
    path_.erase(nul_pos);
}
FilePath::~FilePath() = default;
FilePath& FilePath::operator=(const FilePath& that) = default;
FilePath::FilePath(FilePath&& that) noexcept = default;
FilePath& FilePath::operator=(FilePath&& that) noexcept = default;

void FilePath::GetComponents(std::vector<StringType>* components) const {
  *components = GetComponents();
}

std::vector<FilePath::StringType> FilePath::GetComponents() const {
  std::vector<StringType> parts;
  if (path_.empty())
    return parts;
  // Keeps absolute and relative paths apart: "/a//b/" gives the separator, "a" and "b", while
  // "a/b" gives only "a" and "b".
  if (IsSeparator(path_[0]))
    parts.push_back(kSeparators);
  size_t start = 0;
  while (start < path_.size()) {
    size_t end = path_.find('/', start);
    if (end == StringType::npos)
      end = path_.size();
    // An empty stretch, from a leading, doubled or trailing separator, adds no part.
    if (end > start)
      parts.push_back(path_.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool FilePath::IsParent(const FilePath& child) const {
  // A null output path asks for the comparison alone.
  return AppendRelativePath(child, nullptr);
}

bool FilePath::AppendRelativePath(const FilePath& child, FilePath* path) const {
  std::vector<StringType> parent_parts = GetComponents();
  std::vector<StringType> child_parts = child.GetComponents();
  // A path is not its own parent, and an empty path is no one's parent.
  if (parent_parts.empty() || parent_parts.size() >= child_parts.size())
    return false;
  // Comparing whole parts keeps "/a" from being taken as a parent of "/ab".
  for (size_t i = 0; i < parent_parts.size(); ++i) {
    if (parent_parts[i] != child_parts[i])
      return false;
  }
  // Written only after every parent part has matched, so a failure leaves `*path` unchanged. With
  // parent "/a", child "/a/b/c" and `*path` "/x", the result is "/x/b/c".
  if (path) {
    for (size_t i = parent_parts.size(); i < child_parts.size(); ++i)
      *path = path->Append(child_parts[i]);
  }
  return true;
}

FilePath FilePath::DirName() const {
  FilePath new_path(*this);
  new_path.StripTrailingSeparatorsInternal();
  size_t last_separator = new_path.path_.rfind('/');
  // A bare name lies in the current directory, so "a" gives "."; "/a" keeps its first character
  // and gives "/"; "/a/b/" loses its last separator and gives "/a".
  if (last_separator == StringType::npos) {
    new_path.path_ = kCurrentDirectory;
  } else if (last_separator == 0) {
    new_path.path_.resize(1);
  } else {
    new_path.path_.resize(last_separator);
  }
  // Doubled separators leave one behind: "a//b" is cut to "a/" above and becomes "a" here.
  new_path.StripTrailingSeparatorsInternal();
  if (new_path.path_.empty())
    new_path.path_ = kCurrentDirectory;
  return new_path;
}

FilePath FilePath::BaseName() const {
  FilePath new_path(*this);
  new_path.StripTrailingSeparatorsInternal();
  size_t last_separator = new_path.path_.rfind('/');
  // The second test spares the root: in "/" the only separator is also the last character, so the
  // name stays "/".
  if (last_separator != StringType::npos &&
      last_separator < new_path.path_.size() - 1) {
    new_path.path_.erase(0, last_separator + 1);
  }
  return new_path;
}

FilePath::StringType FilePath::Extension() const {
  FilePath base(BaseName());
  // Accepts double extensions, so "x.tar.gz" gives ".tar.gz"; FinalExtension() gives ".gz".
  size_t dot = ExtensionSeparatorPosition(base.path_, true);
  if (dot == StringType::npos)
    return StringType();
  return base.path_.substr(dot);
}

FilePath::StringType FilePath::FinalExtension() const {
  FilePath base(BaseName());
  size_t dot = ExtensionSeparatorPosition(base.path_, false);
  if (dot == StringType::npos)
    return StringType();
  return base.path_.substr(dot);
}

FilePath FilePath::RemoveExtension() const {
  StringType ext = Extension();
  if (ext.empty())
    return *this;
  // Cuts by length from the end: "/d/x.tar.gz" has 11 characters and its extension 7, which leaves
  // the 4 of "/d/x".
  return FilePath(StringPiece(path_).substr(0, path_.size() - ext.size()));
}

FilePath FilePath::RemoveFinalExtension() const {
  StringType ext = FinalExtension();
  if (ext.empty())
    return *this;
  return FilePath(StringPiece(path_).substr(0, path_.size() - ext.size()));
}

FilePath FilePath::InsertBeforeExtension(StringPieceType suffix) const {
  if (suffix.empty())
    return *this;
  // An empty path, "." and ".." have no name to extend, so the result is an empty path. An empty
  // suffix has already returned the path unchanged, even for these.
  if (IsEmptyOrSpecialCase(BaseName().value()))
    return FilePath();
  // Taking the extension off and putting it back turns "x.tar.gz" with "_1" into "x_1.tar.gz".
  StringType ext = Extension();
  StringType ret = RemoveExtension().value();
  ret.append(suffix);
  ret.append(ext);
  return FilePath(ret);
}

FilePath FilePath::InsertBeforeExtensionASCII(StringPiece suffix) const {
  return InsertBeforeExtension(suffix);
}

FilePath FilePath::AddExtension(StringPieceType extension) const {
  if (IsEmptyOrSpecialCase(BaseName().value()))
    return FilePath();
  if (extension.empty() || extension == StringPiece("."))
    return *this;
  StringType str = path_;
  // Adds a dot only when neither side has one: "x" and "x." with "txt" both give "x.txt".
  if (extension[0] != kExtensionSeparator &&
      (str.empty() || str.back() != kExtensionSeparator)) {
    str.push_back(kExtensionSeparator);
  }
  str.append(extension);
  return FilePath(str);
}

FilePath FilePath::ReplaceExtension(StringPieceType extension) const {
  if (IsEmptyOrSpecialCase(BaseName().value()))
    return FilePath();
  // Removes a double extension as a whole, so replacing that of "x.tar.gz" with "zip" gives
  // "x.zip".
  FilePath no_ext = RemoveExtension();
  if (extension.empty() || extension == StringPiece("."))
    return no_ext;
  StringType str = no_ext.value();
  if (extension[0] != kExtensionSeparator)
    str.push_back(kExtensionSeparator);
  str.append(extension);
  return FilePath(str);
}

bool FilePath::MatchesExtension(StringPieceType extension) const {
  // `extension` needs its leading dot, and a double one must be given in full: "x.tar.gz" matches
  // ".tar.gz" but not ".gz".
  return EqualsCaseInsensitiveASCII(Extension(), extension);
}

FilePath FilePath::Append(StringPieceType component) const {
  StringPieceType appended = component;
  size_t nul_pos = component.find('\0');
  if (nul_pos != StringPieceType::npos)
    appended = component.substr(0, nul_pos);
  if (appended.empty())
    return *this;
  // Drops the "." instead of building "./name", so appending "a" to "." gives "a".
  if (path_ == kCurrentDirectory)
    return FilePath(appended);
  FilePath new_path(*this);
  new_path.StripTrailingSeparatorsInternal();
  // An empty path gets no separator, since that would turn a relative result into an absolute one.
  // A component that starts with a separator is joined as it is: "a" with "/b" gives "a/b".
  if (!new_path.path_.empty() && !IsSeparator(new_path.path_.back()) &&
      !IsSeparator(appended[0])) {
    new_path.path_.push_back('/');
  }
  new_path.path_.append(appended);
  return new_path;
}

FilePath FilePath::Append(const FilePath& component) const {
  return Append(StringPieceType(component.value()));
}

FilePath FilePath::AppendASCII(StringPiece component) const {
  return Append(component);
}

bool FilePath::IsAbsolute() const {
  return !path_.empty() && IsSeparator(path_[0]);
}

bool FilePath::EndsWithSeparator() const {
  return !path_.empty() && IsSeparator(path_.back());
}

FilePath FilePath::AsEndingWithSeparator() const {
  // An empty path stays empty; adding a separator would make it the root.
  if (empty() || EndsWithSeparator())
    return *this;
  FilePath new_path(*this);
  new_path.path_.push_back('/');
  return new_path;
}

FilePath FilePath::StripTrailingSeparators() const {
  FilePath new_path(*this);
  new_path.StripTrailingSeparatorsInternal();
  return new_path;
}

bool FilePath::ReferencesParent() const {
  for (const StringType& part : GetComponents()) {
    // Only a whole part counts, so "a/..b" does not refer to a parent.
    if (part == kParentDirectory)
      return true;
  }
  return false;
}

string16 FilePath::LossyDisplayName() const {
  return UTF8ToUTF16(path_);
}

std::string FilePath::MaybeAsASCII() const {
  // An empty result can mean an empty path or one with non-ASCII characters.
  return IsStringASCII(path_) ? path_ : std::string();
}

std::string FilePath::AsUTF8Unsafe() const {
  // Returns the stored bytes unchanged, without checking that they are valid UTF-8.
  return path_;
}

string16 FilePath::AsUTF16Unsafe() const {
  return UTF8ToUTF16(path_);
}

// static
FilePath FilePath::FromUTF8Unsafe(StringPiece utf8) {
  return FilePath(utf8);
}

// static
FilePath FilePath::FromUTF16Unsafe(StringPiece16 utf16) {
  return FilePath(UTF16ToUTF8(utf16));
}

// static
int FilePath::CompareIgnoreCase(StringPieceType string1,
                                StringPieceType string2) {
  return CompareCaseInsensitiveASCII(string1, string2);
}

void FilePath::StripTrailingSeparatorsInternal() {
  // Stops at one character, so "/" and "///" both end as "/" and the root is never lost.
  while (path_.size() > 1 && IsSeparator(path_.back()))
    path_.pop_back();
}

std::ostream& operator<<(std::ostream& out, const FilePath& file_path) {
  return out << file_path.value();
}

void PrintTo(const FilePath& path, std::ostream* out) {
  *out << path.value();
}

}  // namespace base
