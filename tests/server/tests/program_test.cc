// The brivantel-test-server program as tests start it: it reads its room
// file, names its ports on standard output, serves a client and stops on
// SIGTERM; bad options and files end it with a message and status 2, a
// port it cannot have with status 1.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "tests/server/data_server.h"
#include "tests/server/room_description.h"
#include "tests/server/tests/support/entry_answer.h"
#include "tests/server/tests/support/wire_client.h"

namespace testserver {
namespace {

// The program is looked for in a "program" directory beside the running test binary, so the result
// does not depend on the working directory. For example, /out/tests/run gives
// /out/tests/program/brivantel-test-server. An unreadable link gives an empty string.
std::string ProgramPath() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  // readlink does not end its result with a null byte, so the length it returns has to bound the
  // string.
  if (n <= 0)
    return std::string();
  std::string path(self, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/')) + "/program/brivantel-test-server";
}

// The room the program is started with.
constexpr char kRoomJson[] = R"({
  "conference_id": 4242,
  "name": "Program room",
  "token": "fedcba9876543210",
  "password": "door",
  "roles": {"chair": 2},
  "data_servers": [
    {"kind": 0, "id": 11, "name": "voice-a"},
    {"kind": 1, "id": 12, "name": "video-a", "max_attendees": 30}
  ]
})";

// One run of the program with its output pipes.
class Program {
 public:
  // Forks and runs the program with `args` after its own path as argv[0]. When a pipe or the fork
  // fails, pid_ stays -1, so callers check started() before anything else.
  explicit Program(const std::vector<std::string>& args) {
    int out[2];
    int err[2];
    // Close-on-exec keeps the pipe ends themselves out of the program; dup2 below gives it copies
    // on descriptors 1 and 2 that do survive execv.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
      return;
    const std::string program = ProgramPath();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      dup2(err[1], 2);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(program.c_str()));
      for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      // Reached only when execv failed. _exit skips the exit handlers and stdio buffers copied
      // from the test process, and the parent sees status 127.
      _exit(127);
    }
    // The parent has to give up its write ends, or reading would never meet the end of the stream
    // once the program has gone.
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  // A test that stops early leaves the program running, so it is killed and reaped here. After
  // ExitStatus() the pid is no longer ours and must not be signalled.
  ~Program() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0)
      close(out_);
    if (err_ >= 0)
      close(err_);
  }

  // The first line of standard output, waiting up to 30 s.
  std::string ReadLine() {
    std::string line;
    char c = 0;
    // Reading one byte at a time leaves whatever follows the newline in the pipe. The 30 s apply
    // to each byte; on a timeout or the end of the stream the text gathered so far is returned.
    while (Wait(out_) && read(out_, &c, 1) == 1 && c != '\n')
      line += c;
    return line;
  }
  // All of standard error, until the program closes it.
  std::string ReadErrors() {
    std::string text;
    char buffer[256];
    for (;;) {
      if (!Wait(err_))
        break;
      const ssize_t n = read(err_, buffer, sizeof(buffer));
      if (n <= 0)
        break;
      text.append(buffer, static_cast<size_t>(n));
    }
    return text;
  }
  // The exit status once the program ended (after its pipes closed).
  int ExitStatus() {
    // Blocks until the program ends, with no time limit of its own. Death by a signal gives -1,
    // which keeps it apart from every real exit status.
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_)
      return -1;
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Signal(int number) { kill(pid_, number); }
  bool started() const { return pid_ > 0; }

 private:
  static bool Wait(int fd) {
    pollfd poll_fd = {fd, POLLIN, 0};
    // A closed write end also makes poll return 1, and the read that follows then returns 0, which
    // is how the readers notice the end.
    return poll(&poll_fd, 1, 30000) == 1;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  bool exited_ = false;
};

// Reads the program's first output line: "listening access=5001 voice=5002" gives {access: 5001,
// voice: 5002}. Words without an equals sign are passed over, and a line that does not begin with
// "listening" gives an empty map.
std::map<std::string, uint16_t> ParsePorts(const std::string& line) {
  std::map<std::string, uint16_t> ports;
  std::istringstream words(line);
  std::string word;
  words >> word;
  if (word != "listening")
    return ports;
  while (words >> word) {
    const size_t equals = word.find('=');
    if (equals != std::string::npos) {
      ports[word.substr(0, equals)] =
          static_cast<uint16_t>(std::stoi(word.substr(equals + 1)));
    }
  }
  return ports;
}

TEST(TestServerProgramTest, ServesTheRoomOfItsFileUntilTerminated) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath room_file = dir.GetPath().Append("room.json");
  ASSERT_TRUE(base::WriteFile(room_file, kRoomJson));
  Program program({"--room=" + room_file.value(), "--v=0"});
  ASSERT_TRUE(program.started());
  const std::string line = program.ReadLine();
  const std::map<std::string, uint16_t> ports = ParsePorts(line);
  // Three ports are the access server's and one for each of the two data servers in kRoomJson. The
  // streamed details are evaluated only when the check fails, so the usual path does not wait for
  // the program here.
  ASSERT_EQ(ports.size(), 3u)
      << line << program.ReadErrors() << " status " << program.ExitStatus();
  ASSERT_NE(ports.at("access"), 0);
  ASSERT_NE(ports.at("voice"), 0);
  ASSERT_NE(ports.at("video"), 0);

  // The client's own copy of what kRoomJson says; the id, token and password must match it, as the
  // entry request and the login proof are made from them.
  RoomDescription room;
  room.conference_id = 4242;
  room.token = "fedcba9876543210";
  room.password = "door";
  WireClient client;
  ASSERT_TRUE(client.Connect(ports.at("access")));
  const EntryAnswer answer = EnterRoom(&client, room, "chair");
  ASSERT_EQ(answer.result, 0);
  EXPECT_EQ(answer.own.role(), 2u);
  EXPECT_EQ(answer.attribute.name(), "Program room");
  ASSERT_EQ(answer.access_state.data_servers_size(), 2);
  // Index 1 is the second server of the JSON list, the video one with id 12, so the order of the
  // file is checked too.
  EXPECT_EQ(answer.access_state.data_servers(1).server_attribute().id(), 12u);
  EXPECT_EQ(answer.access_state.data_servers(1).server_state().max_attendees(),
            30u);

  // The data login uses the identity from the entry answer, so the room has to be entered first.
  // Id 11 is the voice server of kRoomJson.
  WireClient voice;
  ASSERT_TRUE(voice.Connect(ports.at("voice")));
  ASSERT_TRUE(voice.Send(
      896, DataLogin(answer.own.base(), 11, 0,
                     ComputeProof(room.token, PasswordDigest(room.password)))));
  auto login = voice.Expect(897);
  ASSERT_TRUE(login);
  BodyReader reader(reinterpret_cast<const uint8_t*>(login->body.data()),
                    login->body.size());
  EXPECT_EQ(reader.I32(), 0);

  program.Signal(SIGTERM);
  // Status 0 shows that the program ended by itself on SIGTERM; had the signal killed it,
  // ExitStatus() would give -1.
  EXPECT_EQ(program.ExitStatus(), 0);
  EXPECT_TRUE(client.WaitClosed());
}

TEST(TestServerProgramTest, RefusesBadOptionsAndFiles) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath bad_json = dir.GetPath().Append("bad.json");
  // The text is cut off after the colon; 18 is its length without the terminating null.
  ASSERT_TRUE(base::WriteFile(bad_json, "{\"conference_id\": ", 18) == 18);
  // A port that is taken.
  const int taken = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(taken, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof(address)),
            0);
  ASSERT_EQ(listen(taken, 1), 0);
  socklen_t length = sizeof(address);
  // The address was bound with port 0, which lets the system choose a free one, so the number has
  // to be read back before it can be passed on.
  getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string taken_port = std::to_string(ntohs(address.sin_port));

  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } const kCases[] = {
      {{"--colour=red"}, 2, "unknown option --colour"},
      {{"stray"}, 2, "unexpected argument"},
      {{"--v=7"}, 2, "--v takes"},
      {{"--access-port=70000"}, 2, "--access-port takes"},
      {{"--data-ports=1,x"}, 2, "--data-ports takes"},
      {{"--data-ports=0,0,0,0,0,0"}, 2, "more ports"},
      {{"--room=" + dir.GetPath().Append("none.json").value()},
       2,
       "cannot read the room file"},
      {{"--room=" + bad_json.value()}, 2, "not JSON"},
      {{"--address=nowhere"}, 1, "not an IP address"},
      {{"--access-port=" + taken_port, "--v=0"}, 1, "cannot listen"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args[0]);
    Program program(c.args);
    ASSERT_TRUE(program.started());
    // Standard error is drained before the status is asked for, so the program cannot hang on a
    // full pipe while the test waits for it to end.
    const std::string errors = program.ReadErrors();
    EXPECT_EQ(program.ExitStatus(), c.status);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
  }
  // The socket stays open until here because the last case needs its port to be in use.
  close(taken);
}

}  // namespace
}  // namespace testserver
