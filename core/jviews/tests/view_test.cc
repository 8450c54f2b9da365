/*
 * Exercises View on its own, outside a widget: bounds and layout marks, the child list and its
 * ownership, notices to observers and layout managers, coordinate conversion and properties. Small
 * recording classes stand at the ends of the notice paths: TestView overrides the view's own
 * hooks, RecordingObserver listens from outside, and CountingLayout acts as the installed manager.
 * They append strings to logs, so a test can compare the full sequence of calls and not just their
 * number. Logs and observers must live as long as the views that report to them, which is why the
 * order of local variables matters in many tests.
 */
#include "core/jviews/view.h"

#include <string>
#include <vector>

#include "core/jviews/rtl.h"
#include "core/jviews/view_observer.h"
#include "core/jviews/view_properties.h"
#include "gtest/gtest.h"

namespace views {
namespace {

// Records what happens to it; counts layouts and deletion.
class TestView : public View {
 public:
  // Without a log, the view still fills its counters and the hierarchy list. The log is not owned
  // and must outlive the view.
  explicit TestView(std::vector<std::string>* log = nullptr,
                    std::string name = "")
      : log_(log), name_(std::move(name)) {}
  ~TestView() override {
    if (deleted_)
      *deleted_ = true;
  }

  void Layout() override {
    ++layouts;
    // Passing the call on keeps the normal layout of children; a count alone would stop it at this
    // view.
    View::Layout();
  }
  // The flag must outlive the view, because the destructor writes to it.
  void set_deleted_flag(bool* deleted) { deleted_ = deleted; }

  int layouts = 0;
  int visibility_notices = 0;
  std::vector<ViewHierarchyChangedDetails> hierarchy;

 protected:
  void ViewHierarchyChanged(
      const ViewHierarchyChangedDetails& details) override {
    // Called for changes anywhere below as well, so one move can add several entries to the same
    // view.
    hierarchy.push_back(details);
    if (log_)
      log_->push_back(name_ + (details.is_add ? "+" : "-"));
  }
  void VisibilityChanged(View*, bool) override { ++visibility_notices; }

 private:
  std::vector<std::string>* log_;
  std::string name_;
  bool* deleted_ = nullptr;
};

class RecordingObserver : public ViewObserver {
 public:
  void OnChildViewAdded(View*, View* child) override {
    events.push_back("added");
    last_child = child;
  }
  void OnChildViewRemoved(View*, View* child) override {
    events.push_back("removed");
    last_child = child;
  }
  void OnViewVisibilityChanged(View*) override {
    events.push_back("visibility");
  }
  void OnViewBoundsChanged(View*) override { events.push_back("bounds"); }
  void OnChildViewReordered(View*, View*) override {
    events.push_back("reordered");
  }
  void OnViewIsDeleting(View*) override { events.push_back("deleting"); }

  std::vector<std::string> events;
  View* last_child = nullptr;
};

// A manager that arranges nothing. As its Layout() only logs, any child layout seen in a test
// comes from View itself. The log must outlive the view that owns the manager, since the
// destructor still writes to it.
class CountingLayout : public LayoutManager {
 public:
  explicit CountingLayout(std::vector<std::string>* log) : log_(log) {}
  ~CountingLayout() override { log_->push_back("destroyed"); }
  void Installed(View*) override { log_->push_back("installed"); }
  void Layout(View*) override { log_->push_back("layout"); }
  gfx::Size GetPreferredSize(const View*) const override {
    return gfx::Size(11, 22);
  }
  void ViewAdded(View*, View*) override { log_->push_back("view-added"); }
  void ViewRemoved(View*, View*) override { log_->push_back("view-removed"); }

 private:
  std::vector<std::string>* log_;
};

TEST(ViewTest, MarginsAreSubtractedFromBounds) {
  struct Case {
    gfx::Insets margins;
    gfx::Rect given;
    // Margins larger than the space give a size of 0, not a negative one: 50 - 30 - 30 leaves
    // height 0 at y = 30, and a left margin of 60 puts x at 10 + 60 = 70 with width 0.
    gfx::Rect want;
  } cases[] = {
      {gfx::Insets(2, 2, 2, 2), gfx::Rect(0, 0, 100, 50),
       gfx::Rect(2, 2, 96, 46)},
      {gfx::Insets(30, 0, 30, 0), gfx::Rect(0, 0, 100, 50),
       gfx::Rect(0, 30, 100, 0)},
      {gfx::Insets(0, 60, 0, 60), gfx::Rect(10, 0, 100, 50),
       gfx::Rect(70, 0, 0, 50)},
      // A leading margin beyond the rectangle keeps the view inside it.
      {gfx::Insets(0, 150, 0, 0), gfx::Rect(10, 0, 100, 50),
       gfx::Rect(110, 0, 0, 50)},
  };
  for (const Case& c : cases) {
    View view;
    view.SetMargins(c.margins);
    view.SetBoundsRect(c.given);
    EXPECT_EQ(view.bounds(), c.want) << c.margins.ToString();
  }
}

TEST(ViewTest, SetBoundsClampsNegativeSizes) {
  View view;
  view.SetBounds(5, 5, -10, 20);
  EXPECT_EQ(view.bounds(), gfx::Rect(5, 5, 0, 20));
}

TEST(ViewTest, LaysOutOnlyWhenSizeChangesOrMarked) {
  TestView view;
  view.SetBounds(0, 0, 10, 10);  // needs_layout starts true, size changes
  EXPECT_EQ(view.layouts, 1);
  view.SetBounds(0, 0, 10, 10);  // same bounds, not marked
  EXPECT_EQ(view.layouts, 1);
  view.InvalidateLayout();
  view.SetBounds(0, 0, 10, 10);  // same bounds, marked
  EXPECT_EQ(view.layouts, 2);
  view.SetBounds(5, 5, 10, 10);  // moved only
  EXPECT_EQ(view.layouts, 2);
  view.SetBounds(5, 5, 11, 10);  // resized
  EXPECT_EQ(view.layouts, 3);
}

// Without a manager each child is laid out again on every pass. With one, the manager decides on
// bounds, and View then only lays out children that are still marked.
TEST(ViewTest, ChildrenLaidOutByNeedWithManagerAndAlwaysWithout) {
  std::vector<std::string> log;
  for (bool with_manager : {false, true}) {
    View parent;
    auto* marked = new TestView;
    auto* clean = new TestView;
    parent.AddChildView(marked);
    parent.AddChildView(clean);
    parent.Layout();  // clears the children's initial marks
    // The setup pass has already counted once per child, so the counters restart before the pass
    // under test.
    marked->layouts = clean->layouts = 0;
    if (with_manager)
      parent.SetLayoutManager(new CountingLayout(&log));
    marked->InvalidateLayout();
    parent.Layout();
    EXPECT_EQ(marked->layouts, 1);
    EXPECT_EQ(clean->layouts, with_manager ? 0 : 1);
  }
}

TEST(ViewTest, ReorderMovesAndShifts) {
  struct Case {
    int from, to;
    // Ids in their order after the move. The view is taken out and put in at the target: moving 3
    // to 1 turns {0, 1, 2, 3} into {0, 3, 1, 2}. An index of -1 means the end. Index 4 is past the
    // last child and is ignored, not clamped.
    std::vector<int> want;
  } cases[] = {
      {2, 0, {2, 0, 1, 3}}, {0, -1, {1, 2, 3, 0}}, {1, 1, {0, 1, 2, 3}},
      {1, 4, {0, 1, 2, 3}}, {3, 1, {0, 3, 1, 2}},
  };
  for (const Case& c : cases) {
    // Declared before the parent, so it still exists when the parent's destructor notifies its
    // observers.
    RecordingObserver observer;
    View parent;
    std::vector<View*> views;
    for (int i = 0; i < 4; ++i) {
      views.push_back(new View);
      views.back()->set_id(i);
      parent.AddChildView(views.back());
    }
    parent.AddObserver(&observer);
    parent.ReorderChildView(views[c.from], c.to);
    std::vector<int> order;
    for (int i = 0; i < parent.child_count(); ++i)
      order.push_back(parent.child_at(i)->id());
    EXPECT_EQ(order, c.want);
    // A move that leaves the order as it was must send no notice.
    bool changed = c.want != std::vector<int>{0, 1, 2, 3};
    EXPECT_EQ(observer.events.size(), changed ? 1u : 0u);
  }
}

TEST(ViewTest, AddingChildOfThisViewAtIndexReorders) {
  View parent;
  View* a = new View;
  View* b = new View;
  parent.AddChildView(a);
  parent.AddChildView(b);
  parent.AddChildView(a);  // already a child: nothing
  EXPECT_EQ(parent.child_at(0), a);
  // With an explicit index, adding an existing child moves it and does not insert it twice.
  parent.AddChildViewAt(b, 0);
  EXPECT_EQ(parent.child_at(0), b);
  EXPECT_EQ(parent.child_count(), 2);
}

TEST(ViewTest, RemoveAllDeletesOnlyViewsNotOwnedByClient) {
  View parent;
  TestView client_owned;
  // The view lives on the stack, so it has to be marked before the removal; deleting it there
  // would be invalid.
  client_owned.set_owned_by_client();
  auto* plain = new TestView;
  bool plain_deleted = false;
  plain->set_deleted_flag(&plain_deleted);
  parent.AddChildView(&client_owned);
  parent.AddChildView(plain);
  parent.RemoveAllChildViews(true);
  EXPECT_TRUE(plain_deleted);
  // A view kept by its client is still detached, so it holds no pointer to the old parent.
  EXPECT_EQ(client_owned.parent(), nullptr);
  EXPECT_EQ(parent.child_count(), 0);
}

TEST(ViewTest, MovingBetweenParentsSendsNoticesAndKeepsView) {
  std::vector<std::string> log;
  RecordingObserver first_observer;
  RecordingObserver second_observer;
  View first;
  View second;
  auto* child = new TestView(&log, "c");
  auto* grandchild = new TestView(&log, "g");
  child->AddChildView(grandchild);
  first.AddChildView(child);
  // Building the tree has already sent notices, so drop them to see only the move.
  log.clear();
  child->hierarchy.clear();

  first.AddObserver(&first_observer);
  second.AddObserver(&second_observer);
  second.AddChildView(child);

  EXPECT_EQ(child->parent(), &second);
  EXPECT_EQ(first.child_count(), 0);
  EXPECT_EQ(first_observer.events, std::vector<std::string>{"removed"});
  EXPECT_EQ(second_observer.events, std::vector<std::string>{"added"});
  // Removal: subtree children first, each notice going up the old chain
  // (g's notice reaches g and c); then the additions: on the new parent
  // chain (no test views there), then the subtree, children first.
  EXPECT_EQ(log, (std::vector<std::string>{"g-", "c-", "c-", "g+", "c+"}));
  ASSERT_FALSE(child->hierarchy.empty());
  // The add notice names the old parent, which lets a view tell a move from a first insertion.
  EXPECT_EQ(child->hierarchy.back().move_view, &first);
  EXPECT_TRUE(child->hierarchy.back().is_add);
  EXPECT_TRUE(second.needs_layout());
}

TEST(ViewTest, GetViewByIdFindsDepthFirstPreOrder) {
  View root;
  root.set_id(7);
  View* a = new View;
  View* a_child = new View;
  View* b = new View;
  a->AddChildView(a_child);
  root.AddChildView(a);
  root.AddChildView(b);
  a_child->set_id(3);
  b->set_id(3);
  EXPECT_EQ(root.GetViewByID(7), &root);
  // Both a_child and b have id 3. The subtree of a is searched completely before b, so the deeper
  // view wins; a search level by level would return b.
  EXPECT_EQ(root.GetViewByID(3), a_child);
  EXPECT_EQ(root.GetViewByID(99), nullptr);
}

TEST(ViewTest, VisibilityNoticesAndDrawn) {
  View root;
  auto* child = new TestView;
  root.AddChildView(child);
  RecordingObserver observer;
  child->AddObserver(&observer);
  // Nothing has been hidden yet, but the tree is not attached to a widget, so no view in it counts
  // as drawn.
  EXPECT_FALSE(root.IsDrawn());
  EXPECT_FALSE(child->IsDrawn());
  child->SetVisible(false);
  // Repeating the current state sends no second notice, either to the observer or to the view's
  // own hook.
  child->SetVisible(false);
  EXPECT_EQ(observer.events, std::vector<std::string>{"visibility"});
  EXPECT_EQ(child->visibility_notices, 1);
  // The observer is declared after the root and so is destroyed first. Left registered, it would
  // be a dangling pointer when the child is deleted.
  child->RemoveObserver(&observer);
}

TEST(ViewTest, MirroredX) {
  struct Case {
    bool rtl;
    int want;
  } cases[] = {{false, 10}, {true, 60}};
  for (const Case& c : cases) {
    SetRTL(c.rtl);
    View parent;
    parent.SetBounds(0, 0, 100, 50);
    View* child = new View;
    parent.AddChildView(child);
    child->SetBounds(10, 5, 30, 20);
    // Right to left, the offset is measured from the other edge of the parent: 100 - 10 - 30 = 60.
    EXPECT_EQ(child->GetMirroredX(), c.want);
    // Only the position of the child is mirrored, not the rectangle inside it, so x is 60 + 1 = 61
    // and y is 5 + 1 = 6.
    EXPECT_EQ(child->ConvertRectToParent(gfx::Rect(1, 1, 2, 2)),
              gfx::Rect(c.want + 1, 6, 2, 2));
  }
  // The direction is not tied to one view, so it is put back for the tests that run afterwards.
  SetRTL(false);
}

TEST(ViewTest, ConvertRectToWidgetWalksAncestors) {
  View root;
  root.SetBounds(100, 100, 500, 500);
  View* a = new View;
  View* b = new View;
  root.AddChildView(a);
  a->AddChildView(b);
  a->SetBounds(10, 20, 200, 200);
  b->SetBounds(1, 2, 50, 50);
  // Adds up the origins including that of the root: 100 + 10 + 1 = 111 and 100 + 20 + 2 = 122.
  EXPECT_EQ(b->ConvertRectToWidget(gfx::Rect(0, 0, 5, 5)),
            gfx::Rect(111, 122, 5, 5));
}

TEST(ViewTest, SetLayoutManagerKeepsSameAndDestroysOldFirst) {
  std::vector<std::string> log;
  View view;
  auto* first = new CountingLayout(&log);
  view.SetLayoutManager(first);
  // Passing the manager already in place must do nothing; otherwise the view would destroy it and
  // keep using it.
  view.SetLayoutManager(first);
  EXPECT_EQ(log, std::vector<std::string>{"installed"});
  view.SetLayoutManager(new CountingLayout(&log));
  // The old manager is gone before the new one is installed, so the two never serve the view at
  // the same time.
  EXPECT_EQ(log,
            (std::vector<std::string>{"installed", "destroyed", "installed"}));
  EXPECT_EQ(view.GetPreferredSize(), gfx::Size(11, 22));
  // CountingLayout has no height for width of its own, so the preferred height of 22 is used
  // whatever the width.
  EXPECT_EQ(view.GetHeightForWidth(5), 22);
  view.SetLayoutManager(nullptr);
  EXPECT_EQ(view.GetPreferredSize(), gfx::Size());
}

TEST(ViewTest, ManagerHearsOfChildrenBeforeObservers) {
  std::vector<std::string> log;
  View view;
  view.SetLayoutManager(new CountingLayout(&log));
  struct Observer : ViewObserver {
    explicit Observer(std::vector<std::string>* log) : log(log) {}
    void OnChildViewAdded(View*, View*) override { log->push_back("obs-add"); }
    void OnChildViewRemoved(View*, View*) override {
      log->push_back("obs-remove");
    }
    std::vector<std::string>* log;
  } observer(&log);
  view.AddObserver(&observer);
  View* child = new View;
  view.AddChildView(child);
  view.RemoveChildView(child);
  // RemoveChildView() detaches without deleting, so the view belongs to the test again.
  delete child;
  // The manager comes first on both adding and removing, so it already knows of the change when an
  // observer reacts to it.
  EXPECT_EQ(log, (std::vector<std::string>{"installed", "view-added", "obs-add",
                                           "view-removed", "obs-remove"}));
  view.RemoveObserver(&observer);
}

TEST(ViewTest, PreferredSize) {
  View view;
  EXPECT_EQ(view.GetPreferredSize(), gfx::Size());
  view.SetPreferredSize(gfx::Size(30, 40));
  EXPECT_EQ(view.GetPreferredSize(), gfx::Size(30, 40));
  view.SizeToPreferredSize();
  EXPECT_EQ(view.size(), gfx::Size(30, 40));
  // Without an own minimum, the preferred size serves as one, and its height answers for any
  // width.
  EXPECT_EQ(view.GetMinimumSize(), gfx::Size(30, 40));
  EXPECT_EQ(view.GetHeightForWidth(1), 40);
}

TEST(ViewTest, ObserverHearsOfBoundsAndDeletion) {
  RecordingObserver observer;
  {
    View view;
    view.AddObserver(&observer);
    view.AddObserver(&observer);  // kept once
    view.SetBounds(0, 0, 5, 5);
    view.SetBounds(0, 0, 5, 5);  // unchanged: no notice
  }
  // Registered twice, the observer still hears of each event once. The inner block ends the view
  // while the observer is alive, which is how the deletion notice gets recorded.
  EXPECT_EQ(observer.events, (std::vector<std::string>{"bounds", "deleting"}));
}

// Each observer removes the other when called. Whichever comes first silences the second, so the
// total is 1 without assuming an order of notification.
TEST(ViewTest, ObserverRemovedDuringNotificationIsNotCalled) {
  struct Remover : ViewObserver {
    void OnViewBoundsChanged(View* v) override {
      ++calls;
      v->RemoveObserver(other);
    }
    ViewObserver* other = nullptr;
    int calls = 0;
  } first, second;
  first.other = &second;
  second.other = &first;
  View view;
  view.AddObserver(&first);
  view.AddObserver(&second);
  view.SetBounds(0, 0, 1, 1);
  EXPECT_EQ(first.calls + second.calls, 1);
  // One of the two is already gone from the list, so removing an observer that is not registered
  // must be accepted.
  view.RemoveObserver(&first);
  view.RemoveObserver(&second);
}

class VisibleBoundsView : public View {
 public:
  void OnVisibleBoundsChanged() override { ++notices; }
  int notices = 0;
};

TEST(ViewTest, VisibleBoundsNotificationFollowsTheTree) {
  View root;
  View* middle = new View;
  root.AddChildView(middle);
  auto* leaf = new VisibleBoundsView;
  middle->AddChildView(leaf);
  leaf->RegisterForVisibleBoundsNotification();
  // A second registration must not double the notices, as the count of 1 after the next change
  // shows.
  leaf->RegisterForVisibleBoundsNotification();
  root.SetBounds(0, 0, 10, 10);
  EXPECT_EQ(leaf->notices, 1);
  middle->SetBounds(0, 0, 5, 5);
  // The leaf's own bounds never change. It is notified because those of an ancestor did, first of
  // the root and then of its direct parent.
  EXPECT_EQ(leaf->notices, 2);

  // Once the leaf leaves the tree and is deleted, its old ancestors no longer
  // refer to it.
  middle->RemoveChildView(leaf);
  delete leaf;
  root.SetBounds(0, 0, 20, 20);
  middle->SetBounds(0, 0, 6, 6);

  // A registered view that joins a tree is notified by its new ancestors.
  auto* joined = new VisibleBoundsView;
  // Registering before there is a parent has to be remembered, so that joining the tree passes it
  // on to the ancestors.
  joined->RegisterForVisibleBoundsNotification();
  middle->AddChildView(joined);
  root.SetBounds(0, 0, 21, 21);
  EXPECT_EQ(joined->notices, 1);
  joined->UnregisterForVisibleBoundsNotification();
  root.SetBounds(0, 0, 22, 22);
  EXPECT_EQ(joined->notices, 1);
}

// The view takes over the value given to SetProperty(), so the test deletes none of them. A leak
// would fail no expectation here and would show only under a leak checker.
TEST(ViewTest, MarginsPropertyIsOwned) {
  View view;
  view.SetProperty(kMarginsKey, new gfx::Insets(1, 2, 3, 4));
  ASSERT_NE(view.GetProperty(kMarginsKey), nullptr);
  EXPECT_EQ(*view.GetProperty(kMarginsKey), gfx::Insets(1, 2, 3, 4));
  view.SetProperty(kMarginsKey, new gfx::Insets(5));  // deletes the old one
  view.ClearProperty(kMarginsKey);
  EXPECT_EQ(view.GetProperty(kMarginsKey), nullptr);
  view.SetProperty(kMarginsKey, new gfx::Insets(6));  // freed with the view
}

// EXPECT_DEATH runs the statement in a child process and matches its error output, so the view in
// this process is left as it was. gtest runs suites whose names end in DeathTest before the
// others.
TEST(ViewDeathTest, AddingViewToItselfEndsTheProcess) {
  View view;
  EXPECT_DEATH(view.AddChildView(&view),
               "You cannot add a view as its own child");
}

TEST(ViewDeathTest, NullObserverEndsTheProcess) {
  View view;
  // The message is matched too, so ending for another reason, such as a crash on the null pointer,
  // does not pass.
  EXPECT_DEATH(view.AddObserver(nullptr), "Check failed: observer");
}

}  // namespace
}  // namespace views
