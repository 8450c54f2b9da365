#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_vote_limits.h"

#include <QString>

namespace conf {
namespace {

int Utf16Length(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())).size();
}

std::string Breach(const char* what, int length, int limit) {
  return std::string(what) + " of " + std::to_string(length) +
         " characters, at most " + std::to_string(limit);
}

}  // namespace

std::string VoteLimitBreach(const ConfVote& vote) {
  // The count first: it bounds the work of the option checks below.
  if (vote.option_list_size() > kVoteMaxOptions) {
    return std::to_string(vote.option_list_size()) + " options, at most " +
           std::to_string(kVoteMaxOptions);
  }
  if (const int n = Utf16Length(vote.topic()); n > kVoteTopicMaxChars)
    return Breach("a topic", n, kVoteTopicMaxChars);
  if (const int n = Utf16Length(vote.description());
      n > kVoteDescriptionMaxChars) {
    return Breach("a description", n, kVoteDescriptionMaxChars);
  }
  for (int i = 0; i < vote.option_list_size(); ++i) {
    if (const int n = Utf16Length(vote.option_list(i)); n > kVoteOptionMaxChars)
      return Breach(("option " + std::to_string(i + 1)).c_str(), n,
                    kVoteOptionMaxChars);
  }
  return std::string();
}

ConfVote RefusedVoteStub(const ConfVote& vote) {
  ConfVote stub;
  stub.set_vote_id(vote.vote_id());
  stub.set_state(vote.state());
  stub.set_multiple(vote.multiple());
  stub.set_anonymous(vote.anonymous());
  stub.set_max_choices(vote.max_choices());
  stub.set_sort_key(vote.sort_key());
  stub.set_start_time(vote.start_time());
  stub.set_stop_time(vote.stop_time());
  stub.set_creator(vote.creator());
  stub.set_value13(vote.value13());
  QString topic = QString::fromUtf8(vote.topic().data(),
                                    static_cast<int>(vote.topic().size()));
  if (topic.size() > kVoteTopicMaxChars) {
    int cut = kVoteTopicMaxChars;
    // A surrogate pair stays whole.
    if (topic.at(cut - 1).isHighSurrogate())
      --cut;
    topic.truncate(cut);
  }
  stub.set_topic(topic.toStdString());
  return stub;
}

}  // namespace conf
