/*
 * Sorts files into groups by comparing a lower-cased extension with fixed lists. No extension
 * stands in two lists, so the order in which a caller tries the tests does not change the answer;
 * a new entry should keep that true.
 */
#include "meeting/whiteboard/analyser/analyser_extensions.h"

#include <algorithm>
#include <initializer_list>

#include "base/string_util.h"

namespace wb {

namespace {

// Compares whole strings: ".docx" does not match ".doc", and an empty extension matches no list
// because each entry starts with a dot.
bool IsOneOf(const std::string& ext,
             std::initializer_list<const char*> entries) {
  return std::any_of(entries.begin(), entries.end(),
                     [&ext](const char* entry) { return ext == entry; });
}

}  // namespace

// The lists hold lower-case entries only, so "Plan.PDF" has to become ".pdf" here before any test
// can match it.
std::string GetLowerCaseExtension(const base::FilePath& path) {
  return base::ToLowerASCII(path.FinalExtension());
}

bool IsTextExtension(const std::string& ext) {
  return IsOneOf(ext, {".txt", ".cpp", ".cc", ".bat", ".ini", ".reg", ".asp",
                       ".php", ".log", ".c", ".h", ".dart", ".hpp", ".java"});
}

bool IsImageExtension(const std::string& ext) {
  return IsOneOf(ext, {".jpg", ".png", ".bmp", ".gif", ".jpeg", ".tif", ".tiff",
                       ".wmf", ".emf"});
}

bool IsCadExtension(const std::string& ext) {
  return IsOneOf(ext, {".dwg", ".dws", ".dwt", ".dxf"});
}

bool IsWordExtension(const std::string& ext) {
  return IsOneOf(ext, {".doc", ".dot", ".rtf", ".mht", ".dotx", ".docx"});
}

bool IsPresentationExtension(const std::string& ext) {
  return IsOneOf(ext, {".ppt", ".pot", ".pps", ".pptx"});
}

bool IsSpreadsheetExtension(const std::string& ext) {
  return IsOneOf(ext, {".xls", ".csv", ".xlsx"});
}

bool IsWpsWriterExtension(const std::string& ext) {
  return IsOneOf(ext, {".wps", ".wpt"});
}

bool IsWpsPresentationExtension(const std::string& ext) {
  return IsOneOf(ext, {".dps", ".dpt"});
}

bool IsWpsSpreadsheetExtension(const std::string& ext) {
  return IsOneOf(ext, {".ett", ".et"});
}

// ".xps" counts as PDF here, so SelectAnalyserFace accepts it without asking for an office
// program.
bool IsPdfExtension(const std::string& ext) {
  return IsOneOf(ext, {".pdf", ".xps"});
}

bool IsDicomExtension(const std::string& ext) {
  return ext == ".dcm";
}

// Mind the near twins: ".xsl" belongs here, ".xls" to the spreadsheets.
bool IsWebDocumentExtension(const std::string& ext) {
  return IsOneOf(ext, {".html", ".htm", ".xml", ".xsl"});
}

bool IsWhiteboardFileExtension(const std::string& ext) {
  return ext == ".ewb";
}

}  // namespace wb
