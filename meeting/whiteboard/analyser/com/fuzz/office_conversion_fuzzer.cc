// An office document of the input's name and content converted by the
// conversion job, under a stand-in office program that records its argument
// vector, copies the document as its PDF and, as an office program following
// a document's links would, connects to every loopback http address the
// document names. The first byte is the name's length, then the name's
// bytes ('/' and NUL read as '_': spaces, dashes, quotes, newlines, a
// leading '-' all stay), then a byte whose low two bits choose the
// extension and whose bit 2 gives the name relative to the current folder;
// the rest is the document, "@PORT@" in it read as the port of a loopback
// server of the target's own.
//
// Always: the program gets exactly the job's options and the document's
// absolute name as its one last argument, so no name becomes an option or
// a second file; the PDF answered is the one the program wrote for the
// document; no connection reaches the loopback server. Then an honest
// document converts, and the stand-in's connection does reach the server
// when run outside the job, so the last check means something.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/logging.h"
#include "base/scoped_temp_dir.h"
#include "base/string_split.h"
#include "base/string_util.h"
#include "meeting/whiteboard/analyser/com/office_servers.h"
#include "meeting/whiteboard/analyser/com/ole_dispatch_driver.h"
#include "meeting/whiteboard/analyser/com/tests/support/office_fixtures.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "office_conversion_fuzzer: %s\n", what);
    abort();
  }
}

// Arguments one per NUL; connections to each loopback port named; the
// document copied as its PDF under the name LibreOffice gives it.
constexpr char kStandIn[] =
    "printf '%s\\0' \"$@\" > \"$OFFICE_STUB_RECORD/arguments\"\n"
    "while [ $# -gt 1 ]; do\n"
    "  if [ \"$1\" = --outdir ]; then out=$2; fi\n"
    "  shift\n"
    "done\n"
    "for port in $(grep -ao 'http://127\\.0\\.0\\.1:[0-9]*' -- \"$1\" |\n"
    "              sed 's/.*://' | sort -u | head -n 4); do\n"
    "  bash -c \"exec 3<>/dev/tcp/127.0.0.1/$port\" 2>/dev/null\n"
    "done\n"
    "name=${1##*/}\n"
    "cp -- \"$1\" \"$out/${name%.*}.pdf\"\n";

constexpr const char* kExtensions[] = {".docx", ".doc", ".odt", ".html"};

struct Env {
  Env() {
    logging::SetMinLogLevel(logging::LOG_FATAL);
    Check(dir.CreateUniqueTempDir(), "no temporary folder");
    record = dir.GetPath().Append("record");
    work = dir.GetPath().Append("work");
    documents = dir.GetPath().Append("documents");
    Check(base::CreateDirectory(record) && base::CreateDirectory(work) &&
              base::CreateDirectory(documents),
          "no folders");
    setenv("OFFICE_STUB_RECORD", record.value().c_str(), 1);
    const base::FilePath office = dir.GetPath().Append("office");
    Check(wb::test::MakeFakeInstallation(office, kStandIn,
                                         {"writer", "impress", "calc"}),
          "no stand-in installation");
    wb::SetOfficeInstallationRootForTesting(office);
    Check(driver.CreateDispatch("Word.Application"), "no writer");
    driver.set_work_folder(work);

    server = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    Check(server >= 0 &&
              bind(server, reinterpret_cast<sockaddr*>(&address),
                   sizeof(address)) == 0 &&
              listen(server, 16) == 0 &&
              getsockname(server, reinterpret_cast<sockaddr*>(&address),
                          &length) == 0,
          "no loopback server");
    port = std::to_string(ntohs(address.sin_port));
  }

  // Whether a connection reached the server since the last call.
  bool Reached() {
    bool reached = false;
    for (int fd; (fd = accept4(server, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
      close(fd);
      reached = true;
    }
    return reached;
  }

  base::ScopedTempDir dir;
  base::FilePath record, work, documents;
  wb::Zt_OleDispatchDriver driver;
  int server = -1;
  std::string port;
};

Env& env() {
  static Env* made = new Env;
  return *made;
}

// Converts `content` as `documents/<name>`; checks every invariant and
// answers whether the conversion succeeded.
bool ConvertAndCheck(const std::string& name,
                     const std::string& content,
                     bool relative) {
  Env& e = env();
  const base::FilePath document = e.documents.Append(name);
  Check(base::WriteFile(document, content), "the document cannot be written");
  base::DeleteFile(e.record.Append("arguments"), false);
  base::FilePath current;
  if (relative) {
    Check(base::GetCurrentDirectory(&current) &&
              base::SetCurrentDirectory(e.documents),
          "no current folder");
  }
  base::FilePath written;
  bool converted = false;
  try {
    written = e.driver.Convert(relative ? base::FilePath(name) : document,
                               "pdf", "pdf");
    converted = true;
  } catch (wb::OleError* error) {
    delete error;
  }
  if (relative)
    Check(base::SetCurrentDirectory(current), "the current folder is gone");

  std::string recorded;
  Check(base::ReadFileToString(e.record.Append("arguments"), &recorded),
        "the program did not run");
  const std::vector<std::string> arguments =
      base::SplitString(recorded, std::string(1, '\0'), base::KEEP_WHITESPACE,
                        base::SPLIT_WANT_ALL);
  // One NUL after each argument: the last piece is empty.
  Check(arguments.size() == 10 && arguments[9].empty(),
        "the name became more arguments");
  const char* const kOptions[] = {"--headless",    "--norestore",
                                  "--nolockcheck", "--convert-to",
                                  "pdf",           "--outdir"};
  Check(base::StartsWith(arguments[0], "-env:UserInstallation=file://",
                         base::CompareCase::SENSITIVE),
        "the profile is not the first argument");
  for (size_t i = 0; i < 6; ++i)
    Check(arguments[i + 1] == kOptions[i], "an option changed");
  Check(base::FilePath(arguments[7]).DirName() == e.work,
        "the output folder is not the job's");
  Check(arguments[8] == document.value(),
        "the document is not the last argument, whole and absolute");

  Check(!e.Reached(), "the conversion reached the loopback server");
  if (converted) {
    Check(written.DirName().value() == arguments[7],
          "the PDF answered is not in the output folder");
    std::string pdf;
    Check(base::ReadFileToString(written, &pdf) && pdf == content,
          "the PDF answered is not the document's");
    wb::Zt_OleDispatchDriver::DeleteConverted(written);
  }
  base::DeleteFile(document, false);
  return converted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool honest = [] {
    Env& e = env();
    // The stand-in's connection reaches the server outside the job.
    const std::string connect =
        "bash -c 'exec 3<>/dev/tcp/127.0.0.1/" + e.port + "'";
    Check(system(connect.c_str()) == 0 && e.Reached(),
          "the stand-in cannot reach the server at all");
    const std::string page =
        "<html><body><img src=\"http://127.0.0.1:" + e.port +
        "/x.png\"><img src=\"file:///etc/hostname\"></body></html>";
    return ConvertAndCheck("quarterly report.docx", page, false);
  }();
  Check(honest, "the honest document did not convert");
  if (size < 2)
    return 0;
  // Within a file name's 255 bytes with the extension.
  const size_t length = std::min<size_t>(data[0] % 241, size - 2);
  std::string name(reinterpret_cast<const char*>(data) + 1, length);
  for (char& c : name) {
    if (c == '/' || c == '\0')
      c = '_';
  }
  const uint8_t choice = data[1 + length];
  name += kExtensions[choice & 3];
  std::string content(reinterpret_cast<const char*>(data) + 2 + length,
                      size - 2 - length);
  base::ReplaceSubstringsAfterOffset(&content, 0, "@PORT@", env().port);
  ConvertAndCheck(name, content, choice & 4);
  return 0;
}
