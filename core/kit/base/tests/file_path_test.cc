/*
 * Tests path handling as pure text work: splitting, joining, extensions, component comparison and
 * encoding conversion. Most checks are tables or one-line calls with literal paths, and none of
 * them needs the named files to exist.
 */
#include "base/file_path.h"

#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(FilePathTest, DirNameAndBaseName) {
  struct Case {
    const char* path;
    const char* dir;
    const char* base;
  } cases[] = {
      {"", ".", ""},
      {"aa", ".", "aa"},
      {"/aa/bb", "/aa", "bb"},
      {"/aa/bb/", "/aa", "bb"},
      {"/aa/bb//", "/aa", "bb"},
      {"/aa/bb/ccc", "/aa/bb", "ccc"},
      {"/aa", "/", "aa"},
      {"/aa/", "/", "aa"},
      {"/", "/", "/"},
      {"aa/", ".", "aa"},
      {"aa/bb", "aa", "bb"},
      {"aa//bb", "aa", "bb"},
  };
  // Trailing and repeated separators are ignored when splitting, so "/aa/bb//" gives "/aa" and
  // "bb". A path without a directory part yields ".", and the root is both its own directory and
  // its own base name.
  for (const Case& c : cases) {
    FilePath path(c.path);
    EXPECT_EQ(c.dir, path.DirName().value()) << c.path;
    EXPECT_EQ(c.base, path.BaseName().value()) << c.path;
  }
}

TEST(FilePathTest, Append) {
  EXPECT_EQ("/a/b", FilePath("/a").Append("b").value());
  // Only one separator ends up between the parts, whether or not the left side already has one.
  EXPECT_EQ("/a/b", FilePath("/a/").Append("b").value());
  EXPECT_EQ("/b", FilePath("/").Append("b").value());
  EXPECT_EQ("b", FilePath("").Append("b").value());
  // A left side of "." is dropped instead of giving "./b/c".
  EXPECT_EQ("b/c", FilePath(".").Append("b/c").value());
  EXPECT_EQ("/a", FilePath("/a").Append("").value());
  EXPECT_EQ("/a/x.txt", FilePath("/a").Append(FilePath("x.txt")).value());
  // Text after an embedded NUL is dropped.
  EXPECT_EQ("/a/bc",
            FilePath("/a").Append(StringPiece("bc\0/../etc", 10)).value());
}

TEST(FilePathTest, Extensions) {
  struct Case {
    const char* path;
    const char* extension;
    const char* final_extension;
    const char* removed;
  } cases[] = {
      {"/a/b.txt", ".txt", ".txt", "/a/b"},
      {"/a.b/c", "", "", "/a.b/c"},
      {"foo.tar.gz", ".tar.gz", ".gz", "foo"},
      {"foo.backup.gz", ".gz", ".gz", "foo.backup"},
      {"foo.", ".", ".", "foo"},
      {".", "", "", "."},
      {"..", "", "", ".."},
      {"/a/onvif.dll", ".dll", ".dll", "/a/onvif"},
  };
  // Extension() keeps a double ending such as ".tar.gz" together but not ".backup.gz", while
  // FinalExtension() takes the last dot alone. Dots in a directory name do not count, and "." and
  // ".." have no extension.
  for (const Case& c : cases) {
    FilePath path(c.path);
    EXPECT_EQ(c.extension, path.Extension()) << c.path;
    EXPECT_EQ(c.final_extension, path.FinalExtension()) << c.path;
    EXPECT_EQ(c.removed, path.RemoveExtension().value()) << c.path;
  }
  EXPECT_EQ("/a/b.png", FilePath("/a/b.jpg").ReplaceExtension("png").value());
  // The dot in the argument is optional, and a path without an extension gains one.
  EXPECT_EQ("/a/b.png", FilePath("/a/b").ReplaceExtension(".png").value());
  EXPECT_EQ("/a/b", FilePath("/a/b.jpg").ReplaceExtension("").value());
  // ".." names no file that could take an extension, so the result is empty.
  EXPECT_EQ("", FilePath("..").ReplaceExtension("x").value());
  EXPECT_EQ("/a/b.jpg.gz", FilePath("/a/b.jpg").AddExtension("gz").value());
  EXPECT_EQ("foo (1).jpg",
            FilePath("foo.jpg").InsertBeforeExtension(" (1)").value());
  // Letter case is ignored in the match.
  EXPECT_TRUE(FilePath("x.JPG").MatchesExtension(".jpg"));
  EXPECT_FALSE(FilePath("x.JPG").MatchesExtension(".png"));
}

TEST(FilePathTest, ComponentsAndParents) {
  std::vector<std::string> expected = {"/", "a", "b"};
  EXPECT_EQ(expected, FilePath("/a//b/").GetComponents());
  EXPECT_TRUE(FilePath("/a").IsParent(FilePath("/a/b")));
  EXPECT_TRUE(FilePath("/").IsParent(FilePath("/a")));
  // Parents are matched by whole components, not by string prefix, so "/ab" is not below "/a".
  EXPECT_FALSE(FilePath("/a").IsParent(FilePath("/ab")));
  // A path is not its own parent.
  EXPECT_FALSE(FilePath("/a").IsParent(FilePath("/a")));
  FilePath rel("base");
  // Appends the part below the parent to what rel already holds, so "base" becomes "base/b/c".
  EXPECT_TRUE(FilePath("/a").AppendRelativePath(FilePath("/a/b/c"), &rel));
  EXPECT_EQ("base/b/c", rel.value());
  EXPECT_TRUE(FilePath("a/../b").ReferencesParent());
  // Only a component that is exactly ".." counts, not a name that begins with two dots.
  EXPECT_FALSE(FilePath("a/..b").ReferencesParent());
}

TEST(FilePathTest, MiscProperties) {
  EXPECT_TRUE(FilePath("/x").IsAbsolute());
  EXPECT_FALSE(FilePath("x/y").IsAbsolute());
  EXPECT_EQ("/x/", FilePath("/x").AsEndingWithSeparator().value());
  EXPECT_TRUE(FilePath("/x/").EndsWithSeparator());
  EXPECT_EQ("/x", FilePath("/x///").StripTrailingSeparators().value());
  // The root keeps one separator, as stripping it too would leave an empty path.
  EXPECT_EQ("/", FilePath("///").StripTrailingSeparators().value());
  FilePath utf8 = FilePath::FromUTF8Unsafe("/tmp/\xC3\xA4");
  EXPECT_EQ(u"/tmp/\u00E4", utf8.AsUTF16Unsafe());
  EXPECT_EQ(utf8, FilePath::FromUTF16Unsafe(u"/tmp/\u00E4"));
  // Text that is not pure ASCII comes back as an empty string, not as a partial conversion.
  EXPECT_EQ("", utf8.MaybeAsASCII());
  EXPECT_LT(FilePath("a"), FilePath("b"));
  std::ostringstream out;
  out << FilePath("/p");
  EXPECT_EQ("/p", out.str());
}

}  // namespace
}  // namespace base
