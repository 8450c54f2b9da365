#include "tests/integration/callback_lines.h"

#include <cstdint>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace integration {

namespace {

nlohmann::json AccountsOf(const std::vector<conf::QConfAttendee>& attendees) {
  nlohmann::json accounts = nlohmann::json::array();
  for (const conf::QConfAttendee& attendee : attendees)
    accounts.push_back(attendee.Get().base().account());
  return accounts;
}

// One printed call: the event's name and its arguments.
class Printer {
 public:
  explicit Printer(LineSink sink) : sink_(std::move(sink)) {}

  void Print(const char* event, nlohmann::json fields) const {
    fields["event"] = event;
    // Texts from the server may hold bytes that are not UTF-8; they are
    // replaced rather than ending the client.
    sink_(
        fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }

 private:
  LineSink sink_;
};

}  // namespace

conf::BusinessCallbacks PrintingCallbacks(LineSink sink) {
  const auto printer = std::make_shared<Printer>(std::move(sink));
  conf::BusinessCallbacks callbacks;
  callbacks.on_connection_lost = [printer](int32_t error) {
    printer->Print("connection_lost", {{"error", error}});
  };
  callbacks.on_entry_result = [printer](int32_t result) {
    printer->Print("entry_result", {{"result", result}});
  };
  callbacks.on_exit_result = [printer](int32_t result) {
    printer->Print("exit_result", {{"result", result}});
  };
  callbacks.on_attribute_changed = [printer](const conf::QConfAttribute&,
                                             const conf::QConfAttribute& now) {
    printer->Print("attribute_changed", {{"name", now.Get().name()}});
  };
  callbacks.on_run_state_changed = [printer](const conf::QConfRunState&,
                                             const conf::QConfRunState& now) {
    printer->Print("run_state_changed",
                   {{"attendee_count", now.Get().attendee_count()},
                    {"mode_flags", now.Get().mode_flags()}});
  };
  callbacks.on_sync_state_changed = [printer](const conf::QConfSyncState&,
                                              const conf::QConfSyncState& now) {
    printer->Print("sync_state_changed", {{"syncer", now.Get().syncer()}});
  };
  callbacks.on_own_attendee = [printer](const conf::QConfAttendee& own) {
    printer->Print("own_attendee", {{"account", own.Get().base().account()},
                                    {"flags", own.Get().flags()},
                                    {"role", own.Get().role()}});
  };
  callbacks.on_attendees_added =
      [printer](const std::vector<conf::QConfAttendee>& added) {
        printer->Print("attendees_added", {{"accounts", AccountsOf(added)}});
      };
  callbacks.on_attendees_removed =
      [printer](const std::vector<std::string>& accounts) {
        printer->Print("attendees_removed", {{"accounts", accounts}});
      };
  callbacks.on_attendees_changed = [printer](
                                       const std::vector<conf::QConfAttendee>&,
                                       const std::vector<conf::QConfAttendee>&
                                           received) {
    printer->Print("attendees_changed", {{"accounts", AccountsOf(received)}});
  };
  callbacks.on_votes = [printer](const std::vector<conf::ConfVote>& votes) {
    printer->Print("votes", {{"count", votes.size()}});
  };
  callbacks.on_group = [printer](const conf::ConfGroup& group) {
    printer->Print("group", {{"groups", group.grouping_list_size()}});
  };
  callbacks.on_apply_speak = [printer](int32_t result, const std::string&,
                                       uint32_t, uint32_t, bool apply) {
    printer->Print("apply_speak", {{"result", result}, {"apply", apply}});
  };
  callbacks.on_control_speak = [printer](int32_t result, const std::string&,
                                         uint32_t, uint32_t, bool) {
    printer->Print("control_speak", {{"result", result}});
  };
  callbacks.on_speak_changed = [printer](const std::string& account, uint32_t,
                                         uint32_t flags, bool) {
    printer->Print("speak_changed", {{"account", account}, {"flags", flags}});
  };
  return callbacks;
}

}  // namespace integration
