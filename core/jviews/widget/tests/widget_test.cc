/*
 * Checks the child list, ownership, observer notifications and counting queries of Widget, mostly
 * without a layout type. Recorder turns callbacks into one list of strings, so a test can compare
 * their order as well as their number. TrackedWidget reports its own deletion, and Family builds a
 * parent with numbered children. Observers are usually attached after the setup, so that the
 * recorded events come from the call under test.
 */
#include "core/jviews/widget/widget.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace views {
namespace {

// Sets the caller's bool in its destructor, so a test can see the deletion without touching the
// freed widget. The bool must outlive the widget; null turns the report off.
class TrackedWidget : public Widget {
 public:
  explicit TrackedWidget(bool* deleted = nullptr) : deleted_(deleted) {}
  ~TrackedWidget() override {
    if (deleted_)
      *deleted_ = true;
  }

 private:
  bool* deleted_;
};

// Child events carry the child's id, read during the callback, so the child must still exist when
// its removal is reported.
class Recorder : public WidgetObserver {
 public:
  void OnChildWidgetAdded(Widget*, Widget* child) override {
    events.push_back("added " + Name(child));
  }
  void OnChildWidgetRemoved(Widget*, Widget* child) override {
    events.push_back("removed " + Name(child));
  }
  void OnChildWidgetReordered(Widget*, Widget* child) override {
    events.push_back("reordered " + Name(child));
  }
  void OnWidgetBoundsChanged(Widget*) override { events.push_back("bounds"); }
  void OnWidgetLayout(Widget*) override { events.push_back("layout"); }
  // Records how many children the widget still lists at this moment, which shows whether they went
  // before or after the notification.
  void OnWidgetDestroying(Widget* widget) override {
    events.push_back("destroying children=" +
                     std::to_string(widget->child_count()));
  }

  static std::string Name(const Widget* widget) {
    return std::to_string(widget->GetID());
  }
  std::vector<std::string> events;
};

// A parent with children whose ids are 1..count.
struct Family {
  explicit Family(int count) {
    for (int i = 1; i <= count; ++i) {
      Widget* child = new Widget;
      child->SetID(i);
      parent.AddChildWidget(child);
    }
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (int i = 0; i < parent.child_count(); ++i)
      ids.push_back(parent.child_at(i)->GetID());
    return ids;
  }
  // The lookup tries the parent itself first. Its id stays at the default 0, which is why the
  // children's ids start at 1.
  Widget* Child(int id) { return parent.GetWidgetByID(id); }

  // Declared before parent, so it is destroyed later and can still take the parent's last
  // notification. Tests may therefore leave it attached.
  Recorder recorder;
  Widget parent;
};

// A reorder exchanges two children instead of shifting those between them: moving 3 to index 0
// gives 3, 2, 1, 4 and not 3, 1, 2, 4. Index -1 means the last place. An index past the end, or
// the child's current one, changes nothing and sends no event.
TEST(WidgetTest, ReorderExchangesPlaces) {
  struct Case {
    int id, index;
    std::vector<int> want;
  } cases[] = {
      {3, 0, {3, 2, 1, 4}}, {1, -1, {4, 2, 3, 1}}, {2, 1, {1, 2, 3, 4}},
      {2, 4, {1, 2, 3, 4}}, {4, 1, {1, 4, 3, 2}},
  };
  for (const Case& c : cases) {
    Family family(4);
    family.parent.AddObserver(&family.recorder);
    family.parent.ReorderChildWidget(family.Child(c.id), c.index);
    EXPECT_EQ(family.Ids(), c.want);
    bool moved = c.want != std::vector<int>{1, 2, 3, 4};
    EXPECT_EQ(family.recorder.events.size(), moved ? 1u : 0u);
  }
}

// Adding a widget to its present parent never inserts it twice. AddChildWidget leaves it where it
// is, while AddChildWidgetAt treats the call as a reorder.
TEST(WidgetTest, AddingOwnChildIsNothingOrReorder) {
  Family family(2);
  Widget* first = family.Child(1);
  family.parent.AddChildWidget(first);
  EXPECT_EQ(family.Ids(), (std::vector<int>{1, 2}));
  family.parent.AddChildWidgetAt(first, 5);  // reorder past the end: nothing
  EXPECT_EQ(family.Ids(), (std::vector<int>{1, 2}));
  family.parent.AddChildWidgetAt(first, 1);
  EXPECT_EQ(family.Ids(), (std::vector<int>{2, 1}));
}

TEST(WidgetTest, MovingBetweenParentsKeepsTheChild) {
  // Outlives both parents: the child reports its deletion when b goes.
  bool deleted = false;
  Recorder a_recorder, b_recorder;
  Widget a, b;
  auto* child = new TrackedWidget(&deleted);
  child->SetID(9);
  a.AddChildWidget(child);
  a.AddObserver(&a_recorder);
  b.AddObserver(&b_recorder);
  // Adding to b takes the child out of a without deleting it, and each parent's observers hear
  // just their own half of the move.
  b.AddChildWidgetAt(child, 0);
  EXPECT_FALSE(deleted);
  EXPECT_EQ(child->parent(), &b);
  EXPECT_EQ(a_recorder.events, std::vector<std::string>{"removed 9"});
  EXPECT_EQ(b_recorder.events, std::vector<std::string>{"added 9"});
  a.RemoveObserver(&a_recorder);
  b.RemoveObserver(&b_recorder);
}

TEST(WidgetTest, RemoveAllGoesFromTheEnd) {
  Family family(3);
  Widget* kept = family.Child(2);
  // Keeps the widget alive although the call below asks for deletion. It is still detached, and
  // the test has to delete it itself.
  kept->set_owned_by_client();
  family.parent.AddObserver(&family.recorder);
  family.parent.RemoveAllChildWidgets(true);
  EXPECT_EQ(family.recorder.events,
            (std::vector<std::string>{"removed 3", "removed 2", "removed 1"}));
  EXPECT_EQ(kept->parent(), nullptr);
  delete kept;
}

// Types 6, 7, 8 and 9 have fixed capacities of 2, 3, 3 and 5; the others here go by max_children,
// where -1 means no limit. Flagged children take no room: type 9 with four plain and two flagged
// children still accepts one, as 4 < 5. A limit of -2 refuses even the first child, since 0 < -2
// is false.
TEST(WidgetTest, CanAddChildByLayoutType) {
  struct Case {
    int layout_type, max_children, unflagged, flagged;
    bool want;
  } cases[] = {
      {9, -1, 4, 2, true},  {9, -1, 5, 0, false}, {6, -1, 1, 3, true},
      {6, -1, 2, 0, false}, {7, -1, 2, 0, true},  {8, -1, 3, 0, false},
      {0, 0, 0, 0, false},  {0, -1, 50, 0, true}, {0, 3, 2, 5, true},
      {0, 3, 3, 0, false},  {-1, -1, 7, 0, true}, {13, -2, 0, 0, false},
  };
  for (const Case& c : cases) {
    Widget parent;
    parent.SetLayoutType(c.layout_type);
    parent.set_max_children(c.max_children);
    for (int i = 0; i < c.unflagged + c.flagged; ++i) {
      Widget* child = new Widget;
      // The first c.unflagged children are plain and the rest are flagged.
      child->SetFlag(i >= c.unflagged);
      parent.AddChildWidget(child);
    }
    EXPECT_EQ(parent.CanAddChild(), c.want)
        << c.layout_type << " " << c.max_children << " " << c.unflagged;
  }
}

// The trailing count walks back from the end until it meets an unflagged child. In the first case
// it counts the last child, passes the hidden one without counting it, counts the next and stops:
// 2.
TEST(WidgetTest, CountsAndTrailingFlagged) {
  struct Case {
    std::vector<std::pair<bool, bool>> flag_visible;
    int want_trailing;
  } cases[] = {
      {{{false, true}, {true, true}, {true, false}, {true, true}}, 2},
      {{{true, true}, {false, true}}, 0},
      {{}, 0},
      {{{true, false}, {true, true}}, 1},
  };
  for (const Case& c : cases) {
    Widget parent;
    for (auto [flag, visible] : c.flag_visible) {
      Widget* child = new Widget;
      child->SetFlag(flag);
      child->SetVisible(visible);
      parent.AddChildWidget(child);
    }
    EXPECT_EQ(parent.CountTrailingFlaggedChildren(), c.want_trailing);
  }
  // Indexes 0, 2 and 4 are flagged, 0 and 3 are occupied, and 5 is hidden. The hidden child is
  // left out of each count, so the unflagged ones are 1 and 3 alone.
  Widget parent;
  for (int i = 0; i < 6; ++i) {
    Widget* child = new Widget;
    child->SetFlag(i % 2 == 0);
    child->SetOccupied(i % 3 == 0);
    child->SetVisible(i != 5);
    parent.AddChildWidget(child);
  }
  EXPECT_EQ(parent.VisibleChildCount(), 5);
  EXPECT_EQ(parent.CountFlaggedChildren(), 3);
  EXPECT_EQ(parent.CountUnflaggedChildren(), 2);
  EXPECT_EQ(parent.CountOccupiedChildren(), 2);
  EXPECT_EQ(parent.FirstFlaggedChild(), parent.child_at(0));
}

// The start index is part of the search, so 0 finds itself. From 1 the search passes two children
// that are not occupied and a hidden one that is, and ends at 4. A start past the end gives -1.
TEST(WidgetTest, NextShownChildIndex) {
  Widget parent;
  struct Spec {
    bool occupied, visible;
  } specs[] = {
      {true, true}, {false, true}, {true, false}, {false, true}, {true, true}};
  for (const Spec& spec : specs) {
    Widget* child = new Widget;
    child->SetOccupied(spec.occupied);
    child->SetVisible(spec.visible);
    parent.AddChildWidget(child);
  }
  EXPECT_EQ(parent.NextShownChildIndex(0), 0);
  EXPECT_EQ(parent.NextShownChildIndex(1), 4);
  EXPECT_EQ(parent.NextShownChildIndex(2), 4);
  EXPECT_EQ(parent.NextShownChildIndex(5), -1);
}

TEST(WidgetTest, SetBoundsClampsAndNotifies) {
  Recorder recorder;
  Widget widget;
  widget.AddObserver(&recorder);
  // The negative width becomes 0, but the height changes from 0 to 20, so this still counts as a
  // size change and runs a layout.
  widget.SetBounds(5, 5, -10, 20);
  EXPECT_EQ(widget.GetBounds(), gfx::Rect(5, 5, 0, 20));
  widget.SetSize(gfx::Size(30, 40));
  widget.SetPosition(gfx::Point(1, 2));
  EXPECT_EQ(widget.GetBounds(), gfx::Rect(1, 2, 30, 40));
  EXPECT_EQ(widget.GetLocalBounds(), gfx::Rect(0, 0, 30, 40));
  // Observers hear of new bounds first; a size change then runs the layout
  // pass (which reports even without layout type); a move alone does not.
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"bounds", "layout", "bounds", "layout",
                                      "bounds"}));
  widget.RemoveObserver(&recorder);
}

TEST(WidgetTest, DestructionDeletesOwnedChildrenOnly) {
  Recorder recorder;
  bool owned_deleted = false;
  Widget client_owned;
  // This widget lives on the stack, so the parent must not delete it.
  client_owned.set_owned_by_client();
  {
    // The inner scope makes the parent's destructor run before the checks below.
    Widget parent;
    parent.AddChildWidget(new TrackedWidget(&owned_deleted));
    parent.AddChildWidget(&client_owned);
    parent.AddObserver(&recorder);
  }
  EXPECT_TRUE(owned_deleted);
  EXPECT_EQ(client_owned.parent(), nullptr);
  // The parent empties its child list before it tells its observers, and it sends no removal event
  // for the children it drops this way.
  EXPECT_EQ(recorder.events, std::vector<std::string>{"destroying children=0"});
}

// The child's destructor takes it out of the parent's list, so no dangling pointer stays behind.
// The parent's observers hear of it as of any other removal.
TEST(WidgetTest, DestroyingAttachedChildDetachesIt) {
  Recorder recorder;
  Widget parent;
  auto* child = new Widget;
  child->SetID(4);
  parent.AddChildWidget(child);
  parent.AddObserver(&recorder);
  delete child;
  EXPECT_EQ(parent.child_count(), 0);
  EXPECT_EQ(recorder.events, std::vector<std::string>{"removed 4"});
  parent.RemoveObserver(&recorder);
}

TEST(WidgetTest, LayoutIfVisibleOnHiddenWidgetDoesNothing) {
  Recorder recorder;
  Widget widget;
  // Sized before the observer is attached, so the events of this first pass are not recorded.
  widget.SetBounds(0, 0, 100, 100);
  widget.SetLayoutType(0);
  widget.AddObserver(&recorder);
  widget.SetVisible(false);
  widget.LayoutIfVisible();
  EXPECT_TRUE(recorder.events.empty());
  widget.SetVisible(true);
  widget.LayoutIfVisible();
  EXPECT_EQ(recorder.events, std::vector<std::string>{"layout"});
  widget.RemoveObserver(&recorder);
}

// The new child takes the place of the first flagged one, 2 at index 1, and the others keep their
// positions. A child that is itself flagged replaces nothing and goes to the end.
TEST(WidgetTest, ReplacingFlaggedAndRemovingFlagged) {
  Family family(4);
  family.Child(2)->SetFlag(true);
  family.Child(4)->SetFlag(true);
  Widget* fresh = new Widget;
  fresh->SetID(7);
  family.parent.AddChildWidgetReplacingFlagged(fresh);
  EXPECT_EQ(family.Ids(), (std::vector<int>{1, 7, 3, 4}));
  family.parent.RemoveFlaggedChildren();
  EXPECT_EQ(family.Ids(), (std::vector<int>{1, 7, 3}));
  Widget* spare = new Widget;
  spare->SetID(8);
  spare->SetFlag(true);
  family.parent.AddChildWidgetReplacingFlagged(spare);
  EXPECT_EQ(family.Ids(), (std::vector<int>{1, 7, 3, 8}));
}

// One swap sends two events, for the first argument and then for the second. Swapping a child with
// itself sends none.
TEST(WidgetTest, SwapNotifiesBothPerObserver) {
  Family family(3);
  family.parent.AddObserver(&family.recorder);
  family.parent.SwapChildWidgets(family.Child(1), family.Child(3));
  EXPECT_EQ(family.Ids(), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(family.recorder.events,
            (std::vector<std::string>{"reordered 1", "reordered 3"}));
  family.parent.SwapChildWidgets(family.Child(2), family.Child(2));
  EXPECT_EQ(family.recorder.events.size(), 2u);
}

// Contains and GetWidgetByID reach below the direct children, while IndexOfChild does not. The
// root and child both have id 0 here, and the root is returned because a widget checks itself
// before its children.
TEST(WidgetTest, ContainsAndLookup) {
  Widget root;
  Widget* child = new Widget;
  Widget* grandchild = new Widget;
  child->AddChildWidget(grandchild);
  root.AddChildWidget(child);
  grandchild->SetID(5);
  EXPECT_TRUE(root.Contains(grandchild));
  EXPECT_TRUE(root.Contains(&root));
  EXPECT_FALSE(child->Contains(&root));
  EXPECT_EQ(root.GetWidgetByID(5), grandchild);
  EXPECT_EQ(root.GetWidgetByID(0), &root);
  EXPECT_EQ(root.IndexOfChild(grandchild), -1);
}

// The second AddObserver has no effect, so one added child gives one event, and a single removal
// is enough to detach the recorder.
TEST(WidgetTest, ObserverAddedOnce) {
  Recorder recorder;
  Widget widget;
  widget.AddObserver(&recorder);
  widget.AddObserver(&recorder);
  EXPECT_TRUE(widget.HasObserver(&recorder));
  widget.AddChildWidget(new Widget);
  EXPECT_EQ(recorder.events.size(), 1u);
  widget.RemoveObserver(&recorder);
  widget.RemoveObserver(&recorder);
  EXPECT_FALSE(widget.HasObserver(&recorder));
}

// EXPECT_DEATH runs the call in a separate process and matches the message it prints, so the test
// program itself carries on.
TEST(WidgetDeathTest, AddingWidgetToItselfEndsTheProcess) {
  Widget widget;
  EXPECT_DEATH(widget.AddChildWidget(&widget),
               "You cannot add a widget as its own child");
}

TEST(WidgetDeathTest, NullObserverEndsTheProcess) {
  Widget widget;
  EXPECT_DEATH(widget.AddObserver(nullptr), "Check failed: observer");
}

}  // namespace
}  // namespace views
