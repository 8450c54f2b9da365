// The network library's codes that have a user text of the program's own:
// NET_ERROR_TEXT(code, English text), sorted by code, descending. The texts
// are translation sources (context "QObject"); the list is included with
// different definitions of the macro, so it has no include guard.

NET_ERROR_TEXT(-15, "Unable to connect to the server")
NET_ERROR_TEXT(-101, "Network connection lost")
NET_ERROR_TEXT(-102, "Network connection refused")
NET_ERROR_TEXT(-108, "Invalid server address")
NET_ERROR_TEXT(-118, "Connection timed out")
NET_ERROR_TEXT(-803, "DNS resolution timeout")
