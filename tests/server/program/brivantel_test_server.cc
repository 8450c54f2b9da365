// brivantel-test-server: the loopback conference servers as a program, for
// tests that start them as a process and for running them by hand.
//
//   brivantel-test-server [--room=room.json] [--address=127.0.0.1]
//       [--access-port=N] [--data-ports=N,N,...] [--v=0|1|2]
//
// --data-ports gives the ports of the room's data servers in the order of
// the description (0 or a missing entry: a free port). --v: 0 warnings and
// errors, 1 also information (default), 2 everything. Once listening, one
// line on standard output names the ports:
//   listening access=PORT voice=PORT video=PORT ...
// example-room.json beside this file is a room to start from. The program
// runs until SIGINT or SIGTERM; SIGUSR1 ends the room as its host would
// (every attendee is told, later entries are refused). Exit status 0 after
// a signal,
// 2 for bad options or a bad room file, 1 when the servers cannot start.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "base/at_exit.h"
#include "base/command_line.h"
#include "base/file_util.h"
#include "base/logging.h"
#include "base/string_split.h"
#include "tests/server/room_description.h"
#include "tests/server/test_server.h"

namespace {

constexpr size_t kMaxRoomFileSize = 1 << 20;

const char* const kKindNames[testserver::kDataServerKindCount] = {
    "voice", "video", "whiteboard", "screen-share", "file-share"};

bool ParsePort(const std::string& text, uint16_t* port) {
  if (text.empty() || text.size() > 5 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
  if (value > 65535)
    return false;
  *port = static_cast<uint16_t>(value);
  return true;
}

int Usage(const std::string& why) {
  std::cerr << "brivantel-test-server: " << why << "\n"
            << "usage: brivantel-test-server [--room=FILE] [--address=IP] "
               "[--access-port=N] [--data-ports=N,N,...] [--v=0|1|2]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  base::AtExitManager at_exit;
  base::CommandLine::Init(argc, argv);
  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();
  static const char* const kSwitches[] = {"room", "address", "access-port",
                                          "data-ports", "v"};
  for (const auto& item : command_line.GetSwitches()) {
    bool known = false;
    for (const char* name : kSwitches)
      known = known || item.first == name;
    if (!known)
      return Usage("unknown option --" + item.first);
  }
  if (!command_line.GetArgs().empty())
    return Usage("unexpected argument");

  const std::string verbosity = command_line.GetSwitchValueASCII("v");
  if (verbosity == "0")
    logging::SetMinLogLevel(logging::LOG_WARNING);
  else if (verbosity == "2")
    logging::SetMinLogLevel(logging::LOG_VERBOSE);
  else if (verbosity.empty() || verbosity == "1")
    logging::SetMinLogLevel(logging::LOG_INFO);
  else
    return Usage("--v takes 0, 1 or 2");

  testserver::RoomDescription room;
  if (command_line.HasSwitch("room")) {
    const base::FilePath path = command_line.GetSwitchValuePath("room");
    std::string json;
    if (!base::ReadFileToStringWithMaxSize(path, &json, kMaxRoomFileSize))
      return Usage("cannot read the room file " + path.value());
    std::string error;
    if (!testserver::ParseRoomDescription(json, &room, &error))
      return Usage("room file " + path.value() + ": " + error);
  }

  testserver::ServerOptions options;
  if (command_line.HasSwitch("address"))
    options.address = command_line.GetSwitchValueASCII("address");
  if (command_line.HasSwitch("access-port") &&
      !ParsePort(command_line.GetSwitchValueASCII("access-port"),
                 &options.access_port)) {
    return Usage("--access-port takes a port number");
  }
  if (command_line.HasSwitch("data-ports")) {
    for (const std::string& piece :
         base::SplitString(command_line.GetSwitchValueASCII("data-ports"), ",",
                           base::TRIM_WHITESPACE, base::SPLIT_WANT_ALL)) {
      uint16_t port = 0;
      if (!ParsePort(piece, &port))
        return Usage("--data-ports takes port numbers separated by commas");
      options.data_ports.push_back(port);
    }
    if (options.data_ports.size() > room.data_servers.size())
      return Usage("--data-ports names more ports than the room has servers");
  }

  // The signals are taken by sigwait below, never by a handler.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  testserver::TestServer server(room);
  std::string error;
  if (!server.Start(options, &error)) {
    std::cerr << "brivantel-test-server: " << error << "\n";
    return 1;
  }
  std::string line = "listening access=" + std::to_string(server.access_port());
  for (size_t i = 0; i < room.data_servers.size(); ++i) {
    line += " ";
    line += kKindNames[room.data_servers[i].kind];
    line += "=" + std::to_string(server.data_port_at(i));
  }
  std::cout << line << std::endl;

  int signal_number = 0;
  while (sigwait(&signals, &signal_number) == 0 && signal_number == SIGUSR1)
    server.EndRoom();
  server.Stop();
  return 0;
}
