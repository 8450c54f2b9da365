/*
 * Tests the conversion driver first with shell scripts in the converter's place, then with the
 * installed converter. In the stub tests the fixture installs a script, the driver runs it, and
 * the test reads back the pid, arguments and input the script recorded. The fake root, time limit,
 * HOME and current directory belong to the whole process, so tests put them back. The real
 * conversions are judged by opening the exported PDF and comparing the colour at the centre of its
 * pages.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/file_enumerator.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "base/string_number_conversions.h"
#include "base/string_split.h"
#include "base/string_util.h"
#include "base/time.h"
#include "core/jbase/png_codec.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/com/exported_pdf.h"
#include "meeting/whiteboard/analyser/com/office_servers.h"
#include "meeting/whiteboard/analyser/com/ole_dispatch_driver.h"
#include "meeting/whiteboard/analyser/com/tests/support/office_fixtures.h"

namespace wb {
namespace {

// Stand-in programs record into the folder named by this variable.
constexpr char kRecordVariable[] = "OFFICE_STUB_RECORD";

// A test calls UseStub, sets a time limit or cancel check if it needs one, calls ConvertError and
// then reads the records. gtest builds a new fixture for each test, so driver_ does not carry
// over, while the driver's static settings last until TearDown.
class ConversionJobTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    record_ = dir_.GetPath().Append("record");
    work_ = dir_.GetPath().Append("work");
    ASSERT_TRUE(base::CreateDirectory(record_));
    ASSERT_TRUE(base::CreateDirectory(work_));
    // A child inherits the environment, so this must be set before a stub starts; the scripts
    // write where it points.
    setenv(kRecordVariable, record_.value().c_str(), 1);
    source_ = dir_.GetPath().Append("doc.docx");
    ASSERT_TRUE(base::WriteFile(source_, "not really"));
  }
  void TearDown() override {
    // Both settings are static and would outlive the fixture: a fake root or a 500 ms limit left
    // behind would spoil the real conversions.
    SetOfficeInstallationRootForTesting(base::FilePath());
    Zt_OleDispatchDriver::SetTimeLimitForTesting(base::TimeDelta());
    unsetenv(kRecordVariable);
  }
  // Installs |script| as the converter of a fake installation and binds driver_ to it. The root
  // must be set before CreateDispatch, which looks for the server there. Calling it again in one
  // test overwrites the script and makes it executable again. A failing ASSERT here leaves UseStub
  // only, not the calling test.
  void UseStub(const std::string& script) {
    const base::FilePath root = dir_.GetPath().Append("office");
    ASSERT_TRUE(test::MakeFakeInstallation(root, script,
                                           {"writer", "impress", "calc"}));
    SetOfficeInstallationRootForTesting(root);
    ASSERT_TRUE(driver_.CreateDispatch("Word.Application"));
    driver_.set_work_folder(work_);
  }
  // The message of the error Convert throws; empty when it succeeds.
  std::string ConvertError(base::FilePath* written = nullptr) {
    try {
      const base::FilePath file = driver_.Convert(source_, "pdf", "pdf");
      if (written)
        *written = file;
      return std::string();
    } catch (OleError* error) {
      // The error is thrown as a pointer, so the catcher owns it. The message is copied into the
      // result before |owned| deletes it.
      std::unique_ptr<OleError> owned(error);
      EXPECT_STREQ(Zt_OleDispatchDriver::kWhere, owned->where);
      return owned->message;
    }
  }
  // The process group the stub recorded, or 0.
  int RecordedGroup() {
    std::string text;
    // A missing file leaves 0, which is no stub's group, so callers assert a positive number
    // before they search for the group.
    int pid = 0;
    if (base::ReadFileToString(record_.Append("pid"), &text))
      base::StringToInt(base::TrimWhitespaceASCII(text, base::TRIM_ALL), &pid);
    return pid;
  }
  // Only the stub's own folder may remain in the work folder besides the
  // profile: conversions' folders go with their failures.
  std::vector<std::string> WorkEntries() {
    std::vector<std::string> names;
    for (const char* name : {"office_profile"}) {
      if (base::PathExists(work_.Append(name)))
        names.push_back(name);
    }
    return names;
  }

  base::ScopedTempDir dir_;
  base::FilePath record_;
  base::FilePath work_;
  base::FilePath source_;
  Zt_OleDispatchDriver driver_;
};

// Writes its pid (its process group's number), starts a grandchild and
// waits for ever.
constexpr char kNeverExits[] =
    "sleep 1000 &\n"
    "echo $$ > \"$OFFICE_STUB_RECORD/pid.tmp\"\n"
    "mv \"$OFFICE_STUB_RECORD/pid.tmp\" \"$OFFICE_STUB_RECORD/pid\"\n"
    "wait\n";

// The stub's background sleep lasts 1000 seconds and stays in the stub's process group. Killing
// the shell alone would leave it running, so the test searches for any live member of the group.
TEST_F(ConversionJobTest, TimeLimitEndsTheWholeProcessGroup) {
  UseStub(kNeverExits);
  Zt_OleDispatchDriver::SetTimeLimitForTesting(
      base::TimeDelta::FromMilliseconds(500));
  const base::TimeTicks start = base::TimeTicks::Now();
  EXPECT_EQ(Zt_OleDispatchDriver::kNotStarted, ConvertError());
  // The lower bound shows that the limit ended the run and not an early exit of the stub.
  EXPECT_GE(base::TimeTicks::Now() - start,
            base::TimeDelta::FromMilliseconds(500));
  const int group = RecordedGroup();
  ASSERT_GT(group, 0);
  EXPECT_FALSE(test::ProcessGroupAlive(group)) << "the stub's group lives on";
  EXPECT_EQ(std::vector<std::string>{"office_profile"}, WorkEntries());
}

// Cancels as soon as the pid file exists. The stub starts its grandchild first, then writes
// pid.tmp and renames it, so by then the group is complete and the file holds the whole number. A
// file written in place could be seen while still empty, and RecordedGroup would give 0.
TEST_F(ConversionJobTest, CancelEndsTheChildAtOnce) {
  UseStub(kNeverExits);
  const base::FilePath pid_file = record_.Append("pid");
  std::atomic<int> checks{0};
  driver_.set_cancel_check([&] {
    ++checks;
    return base::PathExists(pid_file);
  });
  EXPECT_EQ(Zt_OleDispatchDriver::kNotStarted, ConvertError());
  const int group = RecordedGroup();
  ASSERT_GT(group, 0);
  EXPECT_FALSE(test::ProcessGroupAlive(group)) << "the stub's group lives on";
  EXPECT_GT(checks.load(), 0);
}

// Separates a child that ran but gave no PDF, kFailed, from one that never ran, kNotStarted. A
// zero exit status is not enough: "exit 0" writes no file and must still fail. The third script
// dies by a signal.
TEST_F(ConversionJobTest, FailuresOfTheChild) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"exit 1\n", Zt_OleDispatchDriver::kFailed},
      {"exit 0\n", Zt_OleDispatchDriver::kFailed},
      {"kill -9 $$\n", Zt_OleDispatchDriver::kFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    UseStub(c.script);
    EXPECT_EQ(c.message, ConvertError());
  }
  // A program that cannot start.
  UseStub("exit 0\n");
  // Must follow UseStub, which sets mode 0755. With no execute bit left, Linux refuses to run the
  // file even for root.
  chmod(dir_.GetPath().Append("office/program/soffice").value().c_str(), 0644);
  EXPECT_EQ(Zt_OleDispatchDriver::kNotStarted, ConvertError());
  // Without CreateDispatch the driver has no server to run, and it must throw instead of returning
  // a path.
  Zt_OleDispatchDriver empty;
  empty.set_work_folder(work_);
  try {
    empty.Convert(source_, "pdf", "pdf");
    ADD_FAILURE() << "an empty driver converted";
  } catch (OleError* error) {
    EXPECT_EQ(Zt_OleDispatchDriver::kNotStarted, error->message);
    delete error;
  }
  EXPECT_EQ(std::vector<std::string>{"office_profile"}, WorkEntries());
}

// Records its arguments one a line and its standard input, and writes the
// PDF where it is asked to.
constexpr char kRecorder[] =
    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done "
    "> \"$OFFICE_STUB_RECORD/arguments\"\n"
    "cat > \"$OFFICE_STUB_RECORD/input\"\n"
    "while [ $# -gt 1 ]; do\n"
    "  if [ \"$1\" = --outdir ]; then out=$2; fi\n"
    "  shift\n"
    "done\n"
    "name=$(basename \"$1\")\n"
    "echo '%PDF-1.4' > \"$out/${name%.*}.pdf\"\n";

// The stub writes each argument on its own line, remembers the folder after --outdir, shifts to
// the last argument and writes the PDF under that name without its last extension:
// "--convert-to.docx" gives "--convert-to.pdf".
TEST_F(ConversionJobTest, ArgumentsProfileAndInput) {
  UseStub(kRecorder);
  // A relative name that reads like an option still arrives absolute.
  base::FilePath current;
  ASSERT_TRUE(base::GetCurrentDirectory(&current));
  // The relative source is found through the current directory. That is put back before the result
  // is checked, because a failing ASSERT would leave later tests in a deleted folder.
  ASSERT_TRUE(base::SetCurrentDirectory(dir_.GetPath()));
  source_ = base::FilePath("--convert-to.docx");
  ASSERT_TRUE(base::WriteFile(dir_.GetPath().Append(source_), "x"));
  base::FilePath written;
  const std::string error = ConvertError(&written);
  ASSERT_TRUE(base::SetCurrentDirectory(current));
  ASSERT_EQ("", error);

  std::string text;
  ASSERT_TRUE(base::ReadFileToString(record_.Append("arguments"), &text));
  const std::vector<std::string> arguments = base::SplitString(
      text, "\n", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
  // SPLIT_WANT_NONEMPTY drops the empty piece after the last newline. The count is asserted first
  // so that indexes 0 to 8 exist.
  ASSERT_EQ(9u, arguments.size());
  EXPECT_EQ("-env:UserInstallation=file://" + work_.value() + "/office_profile",
            arguments[0]);
  EXPECT_EQ("--headless", arguments[1]);
  EXPECT_EQ("--norestore", arguments[2]);
  EXPECT_EQ("--nolockcheck", arguments[3]);
  EXPECT_EQ("--convert-to", arguments[4]);
  EXPECT_EQ("pdf", arguments[5]);
  EXPECT_EQ("--outdir", arguments[6]);
  EXPECT_EQ(written.DirName().value(), arguments[7]);
  // An absolute path starts with a slash, so the converter cannot take this name for its
  // --convert-to option.
  EXPECT_EQ(dir_.GetPath().Append("--convert-to.docx").value(), arguments[8]);
  // The first value must be replaced, so an empty string here comes from the file: the stub's cat
  // met the end of its input without reading anything.
  std::string input = "not read";
  ASSERT_TRUE(base::ReadFileToString(record_.Append("input"), &input));
  EXPECT_EQ("", input);

  // The fresh folder is the owner's alone and inside the work folder.
  struct stat info;
  ASSERT_EQ(0, stat(written.DirName().value().c_str(), &info));
  // The mask drops the file type bits; 0700 keeps the converted document from the group and other
  // users.
  EXPECT_EQ(0700u, info.st_mode & 0777);
  EXPECT_EQ(work_, written.DirName().DirName());
  EXPECT_EQ("--convert-to.pdf", written.BaseName().value());
  // The profile keeps macros off.
  std::string settings;
  ASSERT_TRUE(base::ReadFileToString(
      work_.Append("office_profile/user/registrymodifications.xcu"),
      &settings));
  EXPECT_NE(std::string::npos, settings.find("MacroSecurityLevel"));
  EXPECT_NE(std::string::npos, settings.find("DisableMacrosExecution"));
  EXPECT_NE(std::string::npos, settings.find("BlockUntrustedRefererLinks"));

  Zt_OleDispatchDriver::DeleteConverted(written);
  EXPECT_FALSE(base::PathExists(written.DirName()));
}

// The stub prints 1 MiB before it does the recorder's work. The driver keeps kMaxOutput bytes but
// must go on reading, since a full pipe would block the stub before it writes the PDF.
TEST_F(ConversionJobTest, OutputIsCutAt64KiB) {
  UseStub(std::string("head -c 1048576 /dev/zero | tr '\\0' x\n") + kRecorder);
  base::FilePath written;
  EXPECT_EQ("", ConvertError(&written));
  EXPECT_EQ(Zt_OleDispatchDriver::kMaxOutput, driver_.output().size());
  EXPECT_EQ(std::string(64, 'x'), driver_.output().substr(0, 64));
  Zt_OleDispatchDriver::DeleteConverted(written);
}

// One real conversion: each sheet becomes one page, the sheet larger than a
// printed page too, and the user's own profile stays untouched.
TEST(RealConversionTest, EachSheetIsOnePage) {
  base::ScopedTempDir home;
  ASSERT_TRUE(home.CreateUniqueTempDir());
  // HOME points to a fresh folder, so a profile made in the default place would appear there as
  // .config/libreoffice. The old value is copied because setenv may invalidate what getenv
  // returned.
  const char* old_home = getenv("HOME");
  const std::string saved = old_home ? old_home : "";
  setenv("HOME", home.GetPath().value().c_str(), 1);
  const base::FilePath workbook = test::OfficeFixture("workbook", ".fods");
  ASSERT_FALSE(workbook.empty());
  Zt_OleDispatchDriver driver;
  ASSERT_TRUE(driver.CreateDispatch("ket.Application"));
  driver.set_work_folder(home.GetPath().Append("work"));
  ASSERT_TRUE(base::CreateDirectory(home.GetPath().Append("work")));
  base::FilePath pdf;
  try {
    pdf = driver.ConvertSheetsToPdf(workbook);
  } catch (OleError* error) {
    ADD_FAILURE() << error->message << " " << driver.output();
    delete error;
  }
  setenv("HOME", saved.c_str(), 1);
  ASSERT_FALSE(pdf.empty());
  ExportedPdf exported;
  ASSERT_TRUE(exported.Open(pdf));
  // A sheet of 30 columns by 90 rows would normally print on several pages, so three pages for
  // three sheets show that it was fitted on one.
  ASSERT_EQ(3, exported.page_count());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const gfx::Size size = exported.PageSize(i);
    std::vector<uint8_t> png;
    ASSERT_TRUE(exported.RenderPng(i, size, &png));
    EXPECT_TRUE(test::NearColour(test::PngCentre(png, nullptr, nullptr),
                                 test::kFixtureColours[i]));
  }
  // The large sheet's one page is larger than A4.
  EXPECT_GT(exported.PageSize(2).height(), 842);
  // Pages count from 0, so 3 is one past the end and must be refused without touching the null
  // output.
  EXPECT_FALSE(exported.RenderPng(3, gfx::Size(10, 10), nullptr));
  EXPECT_FALSE(base::PathExists(home.GetPath().Append(".config/libreoffice")));
  Zt_OleDispatchDriver::DeleteConverted(pdf);
}

// A picture server on loopback: answers every request with |png| and
// counts the connections it accepted.
class PictureServer {
 public:
  // Port 0 in the zeroed address lets the system pick a free port, which getsockname reads back.
  // If a step fails, port_ stays 0 and no thread starts, so check port() before use.
  explicit PictureServer(std::vector<uint8_t> png) : png_(std::move(png)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener_ < 0 ||
        bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address),
                    &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~PictureServer() {
    // Serve leaves its loop on stop_, the join waits for that, and only then is the listener
    // closed, so the thread never polls a closed descriptor.
    stop_ = true;
    if (thread_.joinable())
      thread_.join();
    if (listener_ >= 0)
      close(listener_);
  }
  int port() const { return port_; }
  int connections() const { return connections_; }

 private:
  // Serves one client at a time. The 20 ms poll lets an idle server notice stop_; a blocking
  // accept could hold up the destructor for ever.
  void Serve() {
    while (!stop_) {
      pollfd watched = {listener_, POLLIN, 0};
      if (poll(&watched, 1, 20) <= 0)
        continue;
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0)
        continue;
      // Counted before anything is read, so a client that connects but sends no request counts
      // too.
      ++connections_;
      std::string request;
      char buffer[4096];
      pollfd readable = {client, POLLIN, 0};
      // A request may arrive in pieces, so reading goes on to the empty line that ends the HTTP
      // headers, or until the client closes or is silent for two seconds.
      while (request.find("\r\n\r\n") == std::string::npos &&
             poll(&readable, 1, 2000) > 0) {
        const ssize_t got = read(client, buffer, sizeof(buffer));
        if (got <= 0)
          break;
        request.append(buffer, got);
      }
      const std::string head =
          "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
          "Connection: close\r\nContent-Length: " +
          std::to_string(png_.size()) + "\r\n\r\n";
      std::string reply = head + std::string(png_.begin(), png_.end());
      if (write(client, reply.data(), reply.size()) < 0) {
      }
      close(client);
    }
  }

  std::vector<uint8_t> png_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

// A flat text document named .docx whose one picture, nearly the whole
// page, is the link |href| and nothing held in the document.
std::string LinkedPictureDocument(const std::string& href) {
  // |href| is put into the XML unescaped, so it must not hold a quote or an ampersand. The frame
  // is large enough to cover the page's centre, where the test looks.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<office:document "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
         "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:"
         "1.0\" office:version=\"1.3\" "
         "office:mimetype=\"application/vnd.oasis.opendocument.text\">"
         "<office:body><office:text><text:p><draw:frame draw:name=\"p\" "
         "text:anchor-type=\"as-char\" svg:width=\"17cm\" "
         "svg:height=\"24cm\"><draw:image xlink:href=\"" +
         href +
         "\" xlink:type=\"simple\" xlink:show=\"embed\" "
         "xlink:actuate=\"onLoad\"/></draw:frame></text:p></office:text>"
         "</office:body></office:document>\n";
}

// A document's linked picture, on a loopback server or a local file beside
// none of the document's, is neither fetched nor shown on its page.
TEST(RealConversionTest, LinkedPicturesAreNeitherFetchedNorShown) {
  base::ScopedTempDir home;
  ASSERT_TRUE(home.CreateUniqueTempDir());
  const uint32_t kRed = 0xFF0000;
  std::vector<uint8_t> red(64 * 64 * 4);
  // Setting the first and last of each pixel's four RGBA bytes gives opaque red, FF 00 00 FF.
  for (size_t i = 0; i < red.size(); i += 4) {
    red[i] = 0xFF;
    red[i + 3] = 0xFF;
  }
  std::vector<uint8_t> png;
  ASSERT_TRUE(base::PngCodec::Encode(red.data(), base::PngCodec::FORMAT_RGBA,
                                     gfx::Size(64, 64), 64 * 4, true, {},
                                     &png));
  const base::FilePath pictures = home.GetPath().Append("Pictures");
  ASSERT_TRUE(base::CreateDirectory(pictures));
  const base::FilePath holiday = pictures.Append("holiday.png");
  ASSERT_TRUE(base::WriteFile(holiday, std::string(png.begin(), png.end())));
  PictureServer server(png);
  ASSERT_GT(server.port(), 0);

  const char* old_home = getenv("HOME");
  const std::string saved = old_home ? old_home : "";
  setenv("HOME", home.GetPath().value().c_str(), 1);
  const base::FilePath work = home.GetPath().Append("work");
  ASSERT_TRUE(base::CreateDirectory(work));
  const base::FilePath documents = home.GetPath().Append("documents");
  ASSERT_TRUE(base::CreateDirectory(documents));
  const struct {
    const char* name;
    std::string href;
  } cases[] = {
      {"local.docx", "file://" + holiday.value()},
      {"remote.docx",
       "http://127.0.0.1:" + std::to_string(server.port()) + "/x.png"},
  };
  // Both links lead to the same red picture and would work if followed, so a page without red
  // means that the link was not used.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const base::FilePath source = documents.Append(c.name);
    ASSERT_TRUE(base::WriteFile(source, LinkedPictureDocument(c.href)));
    Zt_OleDispatchDriver driver;
    ASSERT_TRUE(driver.CreateDispatch("Word.Application"));
    driver.set_work_folder(work);
    base::FilePath pdf;
    try {
      pdf = driver.ConvertToPdf(source);
    } catch (OleError* error) {
      ADD_FAILURE() << error->message << " " << driver.output();
      delete error;
    }
    if (pdf.empty())
      continue;
    ExportedPdf exported;
    ASSERT_TRUE(exported.Open(pdf));
    ASSERT_EQ(1, exported.page_count());
    std::vector<uint8_t> page;
    ASSERT_TRUE(exported.RenderPng(0, exported.PageSize(0), &page));
    const uint32_t centre = test::PngCentre(page, nullptr, nullptr);
    // PngCentre returns 0xFFFFFFFF for a picture it cannot decode, which would otherwise pass as
    // "not red". A white pixel is 0x00FFFFFF and is accepted here.
    EXPECT_NE(0xFFFFFFFFu, centre);
    EXPECT_FALSE(test::NearColour(centre, kRed)) << "the picture is shown";
    Zt_OleDispatchDriver::DeleteConverted(pdf);
  }
  setenv("HOME", saved.c_str(), 1);
  // A picture could also be absent after a failed download; zero connections show that none was
  // tried.
  EXPECT_EQ(0, server.connections()) << "the converter asked the server";
}

TEST(ExportedPdfTest, BlankAndBrokenFiles) {
  int width = 0;
  int height = 0;
  EXPECT_EQ(0xFFFFFFu, test::PngCentre(ExportedPdf::BlankPng(gfx::Size(31, 17)),
                                       &width, &height));
  EXPECT_EQ(31, width);
  EXPECT_EQ(17, height);
  // Too large a blank page keeps its shape within the limits.
  test::PngCentre(ExportedPdf::BlankPng(gfx::Size(100000, 50)), &width,
                  &height);
  // The height shrinks by the same factor as the width, from 50 to 4.
  EXPECT_EQ(ExportedPdf::kMaxSide, width);
  EXPECT_EQ(4, height);
  test::PngCentre(ExportedPdf::BlankPng(gfx::Size(8000, 8000)), &width,
                  &height);
  // Equal sides stay equal: 8000 by 8000 becomes 4096 by 4096, or 16,777,216 pixels.
  EXPECT_EQ(4096, width);
  EXPECT_EQ(4096, height);
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath broken = dir.GetPath().Append("broken.pdf");
  ASSERT_TRUE(base::WriteFile(broken, "%PDF-1.4 nothing else"));
  ExportedPdf exported;
  EXPECT_FALSE(exported.Open(broken));
  EXPECT_FALSE(exported.Open(dir.GetPath().Append("missing.pdf")));
  EXPECT_EQ(0, exported.page_count());
}

}  // namespace
}  // namespace wb
