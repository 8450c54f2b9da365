// The extension tables by which files are sorted to analysers. Each test
// takes an extension as GetLowerCaseExtension gives it and matches an entry
// only in full.
#ifndef MEETING_WHITEBOARD_ANALYSER_ANALYSER_EXTENSIONS_H_
#define MEETING_WHITEBOARD_ANALYSER_ANALYSER_EXTENSIONS_H_

#include <string>

#include "base/file_path.h"

namespace wb {

// The path's last extension with its dot (empty when there is none), its
// ASCII letters lower-cased.
std::string GetLowerCaseExtension(const base::FilePath& path);

bool IsTextExtension(const std::string& ext);
bool IsImageExtension(const std::string& ext);
bool IsCadExtension(const std::string& ext);
bool IsWordExtension(const std::string& ext);
bool IsPresentationExtension(const std::string& ext);
bool IsSpreadsheetExtension(const std::string& ext);
bool IsWpsWriterExtension(const std::string& ext);
bool IsWpsPresentationExtension(const std::string& ext);
bool IsWpsSpreadsheetExtension(const std::string& ext);
bool IsPdfExtension(const std::string& ext);
bool IsDicomExtension(const std::string& ext);
bool IsWebDocumentExtension(const std::string& ext);
bool IsWhiteboardFileExtension(const std::string& ext);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_ANALYSER_EXTENSIONS_H_
