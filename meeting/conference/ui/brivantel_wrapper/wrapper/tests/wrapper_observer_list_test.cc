// The wrappers' observer list: scripted cases of the registration and walk
// rules, and seeded random sequences of adds, removals and walks (also from
// inside walks, nested) compared call by call with a reference model of
// the rules.
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_observer_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace conf {
namespace {

class Listener {
 public:
  virtual void OnEvent(int walk) = 0;

 protected:
  ~Listener() = default;
};

// A listener that logs "name@walk" and then runs its reaction, if any.
class Scripted final : public Listener {
 public:
  Scripted(std::string name, std::vector<std::string>* log)
      : name_(std::move(name)), log_(log) {}
  void OnEvent(int walk) override {
    log_->push_back(name_ + "@" + std::to_string(walk));
    if (reaction)
      reaction(walk);
  }
  std::function<void(int)> reaction;

 private:
  const std::string name_;
  std::vector<std::string>* const log_;
};

struct Owner {
  WrapperObserverList<Listener> list;
  void Walk(int walk) { list.Notify(&Listener::OnEvent, walk); }
};

struct ScriptCase {
  const char* name;
  // Sets up `owner`, the listeners a, b and c (not added), and runs.
  std::function<void(std::unique_ptr<Owner>&, Scripted&, Scripted&, Scripted&)>
      run;
  std::vector<std::string> expected;
};

TEST(WrapperObserverListTest, ScriptedCases) {
  const ScriptCase kCases[] = {
      {"an observer added twice is called once",
       [](auto& o, Scripted& a, Scripted&, Scripted&) {
         o->list.Add(&a);
         o->list.Add(&a);
         o->Walk(1);
       },
       {"a@1"}},
      {"removing itself during a walk: not called again, the rest are",
       [](auto& o, Scripted& a, Scripted& b, Scripted&) {
         a.reaction = [&](int) { o->list.Remove(&a); };
         o->list.Add(&a);
         o->list.Add(&b);
         o->Walk(1);
         EXPECT_FALSE(o->list.Has(&a));
         o->Walk(2);
       },
       {"a@1", "b@1", "b@2"}},
      {"removing a later observer during a walk prevents its call",
       [](auto& o, Scripted& a, Scripted& b, Scripted& c) {
         a.reaction = [&](int) { o->list.Remove(&b); };
         o->list.Add(&a);
         o->list.Add(&b);
         o->list.Add(&c);
         o->Walk(1);
       },
       {"a@1", "c@1"}},
      {"an observer added during a walk is reached by it, last",
       [](auto& o, Scripted& a, Scripted& b, Scripted& c) {
         a.reaction = [&](int walk) {
           if (walk == 1)
             o->list.Add(&c);
         };
         o->list.Add(&a);
         o->list.Add(&b);
         o->Walk(1);
       },
       {"a@1", "b@1", "c@1"}},
      {"a removal in a nested walk holds for the outer walk",
       [](auto& o, Scripted& a, Scripted& b, Scripted& c) {
         a.reaction = [&](int walk) {
           if (walk == 1)
             o->Walk(2);
         };
         b.reaction = [&](int walk) {
           if (walk == 2)
             o->list.Remove(&c);
         };
         o->list.Add(&a);
         o->list.Add(&b);
         o->list.Add(&c);
         o->Walk(1);
         EXPECT_FALSE(o->list.Has(&c));
       },
       {"a@1", "a@2", "b@2", "b@1"}},
      {"destroying the owner ends the walk after that call",
       [](auto& o, Scripted& a, Scripted& b, Scripted& c) {
         b.reaction = [&](int) { o.reset(); };
         o->list.Add(&a);
         o->list.Add(&b);
         o->list.Add(&c);
         o->Walk(1);
         EXPECT_EQ(nullptr, o);
       },
       {"a@1", "b@1"}},
      {"a walk over an empty list calls nobody",
       [](auto& o, Scripted& a, Scripted&, Scripted&) {
         o->Walk(1);
         o->list.Add(&a);
         o->list.Remove(&a);
         o->Walk(2);
       },
       {}},
  };
  for (const ScriptCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    auto owner = std::make_unique<Owner>();
    Scripted a("a", &log), b("b", &log), c_listener("c", &log);
    c.run(owner, a, b, c_listener);
    EXPECT_EQ(c.expected, log);
  }
}

// The rules as a reference: entries in registration order, emptied by a
// removal during a walk and dropped when the outermost walk ends; a walk
// goes on to the list's current end.
class ModelList {
 public:
  void Add(int id) {
    for (const std::optional<int>& e : entries_) {
      if (e == id)
        return;
    }
    entries_.push_back(id);
  }
  void Remove(int id) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i] == id) {
        if (walks_ > 0)
          entries_[i].reset();
        else
          entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  void Walk(const std::function<void(int)>& call) {
    if (entries_.empty())
      return;
    ++walks_;
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i])
        call(*entries_[i]);
    }
    if (--walks_ == 0) {
      std::vector<std::optional<int>> kept;
      for (const std::optional<int>& e : entries_) {
        if (e)
          kept.push_back(e);
      }
      entries_ = kept;
    }
  }

 private:
  std::vector<std::optional<int>> entries_;
  int walks_ = 0;
};

// One step of a sequence: add, remove or walk; a call runs the steps of
// its reaction, taken from the script in call order.
struct Step {
  enum Kind { kAdd, kRemove, kWalk } kind;
  int id;
};

struct Script {
  std::vector<Step> top;
  // The reaction of the n-th call overall.
  std::vector<std::vector<Step>> reactions;
};

Script MakeScript(uint32_t seed) {
  std::mt19937 random(seed);
  auto step = [&] {
    const int kind = static_cast<int>(random() % 3);
    return Step{static_cast<Step::Kind>(kind), static_cast<int>(random() % 5)};
  };
  Script script;
  for (int i = 0; i < 12; ++i)
    script.top.push_back(step());
  for (int i = 0; i < 200; ++i) {
    std::vector<Step> reaction;
    const int n = static_cast<int>(random() % 3);
    for (int j = 0; j < n; ++j)
      reaction.push_back(step());
    script.reactions.push_back(reaction);
  }
  return script;
}

// Runs the script on either list and logs "id@depth" per call. Walks nest
// at most three deep, and a sequence makes at most 200 calls.
template <typename AddFn, typename RemoveFn, typename WalkFn>
std::vector<std::string> RunScript(const Script& script,
                                   AddFn add,
                                   RemoveFn remove,
                                   WalkFn walk) {
  std::vector<std::string> log;
  int depth = 0;
  std::function<void(const std::vector<Step>&)> run;
  const std::function<void(int)> on_call = [&](int id) {
    log.push_back(std::to_string(id) + "@" + std::to_string(depth));
    if (log.size() <= script.reactions.size())
      run(script.reactions[log.size() - 1]);
  };
  run = [&](const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      if (s.kind == Step::kAdd) {
        add(s.id);
      } else if (s.kind == Step::kRemove) {
        remove(s.id);
      } else if (depth < 3 && log.size() < script.reactions.size()) {
        ++depth;
        walk(on_call);
        --depth;
      }
    }
  };
  run(script.top);
  return log;
}

class IdListener final : public Listener {
 public:
  int id = 0;
  std::function<void(int)>* call = nullptr;
  void OnEvent(int) override { (*call)(id); }
};

TEST(WrapperObserverListTest, RandomSequencesFollowTheRules) {
  size_t calls = 0;
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    SCOPED_TRACE(seed);
    const Script script = MakeScript(seed);

    ModelList model;
    const std::vector<std::string> expected = RunScript(
        script, [&](int id) { model.Add(id); },
        [&](int id) { model.Remove(id); },
        [&](const std::function<void(int)>& call) { model.Walk(call); });

    WrapperObserverList<Listener> list;
    IdListener listeners[5];
    std::function<void(int)> current;
    for (int i = 0; i < 5; ++i) {
      listeners[i].id = i;
      listeners[i].call = &current;
    }
    const std::vector<std::string> got = RunScript(
        script, [&](int id) { list.Add(&listeners[id]); },
        [&](int id) { list.Remove(&listeners[id]); },
        [&](const std::function<void(int)>& call) {
          // Nested walks share the one call target; restore it after.
          std::function<void(int)> outer = current;
          current = call;
          list.Notify(&Listener::OnEvent, 0);
          current = outer;
        });
    ASSERT_EQ(expected, got);
    calls += got.size();
  }
  // The sequences do walk, and nested walks happen.
  EXPECT_GT(calls, 10000u);
}

}  // namespace
}  // namespace conf
