// The shared rules for received EditText, OrderItem and UpdateItem: the
// stamps an edit must match, the restack above the neighbour, and the
// styles an update takes only from its tail.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/whiteboard/common/page_item_rules.h"
#include "meeting/whiteboard/common/tests/support/recording_page.h"
#include "meeting/whiteboard/common/wb_item_shapes.h"
#include "meeting/whiteboard/common/wb_item_text.h"
#include "meeting/whiteboard/common/wb_page_interface.h"

namespace wb {
namespace {

// Records the restacks too.
class RuleOrderingPage : public test::RecordingPage {
 public:
  // The neighbour comes first and the moved item second, so "ordered 1 3" means that 3 was placed
  // above 1.
  void OnItemOrdered(IWBItem* anchor, IWBItem* item) override {
    calls.push_back("ordered " + std::to_string(anchor->GetKey().id.number) +
                    " " + std::to_string(item->GetKey().id.number));
  }
};

// The owner is the same for each key, so tests tell items apart by number. The previous modifier
// and version stay at their defaults, and a test that depends on them sets them itself.
WBItemKey RuleKey(int32_t number,
                  const std::string& modifier,
                  int32_t version) {
  WBItemKey key;
  key.id = WBID(number, "owner");
  key.modifier = modifier;
  key.version = version;
  return key;
}

// The text goes in through ApplyTextEdit, the path received edits take as well, so the item starts
// in a state an edit can build on.
std::unique_ptr<WBItemImpl> RuleText(const WBItemKey& key,
                                     const std::u16string& text) {
  auto item = std::make_unique<WBItemText>();
  item->SetKey(key);
  WBTextEdit set;
  set.op = kTextSet;
  set.newText = text;
  item->ApplyTextEdit(set);
  return item;
}

std::unique_ptr<WBItemImpl> RuleLine(int32_t number) {
  auto line = std::make_unique<WBItemLine>();
  line->SetKey(RuleKey(number, "a", 1));
  return line;
}

TEST(PageItemRulesTest, EditTextMatchesTheStampsItWasMadeOn) {
  // The item: "abc", last changed by "a" at version 3.
  const WBTextEdit insert{kTextInsert, 1, 0, 4, u'a', u'b', u"X"};
  const WBTextEdit stale{kTextInsert, 1, 0, 4, u'z', u'z', u"X"};
  struct Case {
    const char* name;
    const char* previous_modifier;
    int32_t previous_version;
    bool override_flag;
    WBTextEdit edit;
    bool taken;
    std::u16string text;
    // The stamp after the command.
    const char* modifier;
  } const kCases[] = {
      {"previous version matches", "x", 3, false, insert, true, u"aXbc", "b"},
      {"previous modifier matches", "a", 1, false, insert, true, u"aXbc", "b"},
      {"override", "x", 1, true, insert, true, u"aXbc", "b"},
      {"neither", "x", 1, false, insert, false, u"abc", "a"},
      // The text refuses the edit; the stamps move all the same.
      {"text refuses", "x", 3, false, stale, false, u"abc", "b"},
  };
  // One matching stamp is enough: version 3 with a wrong modifier passes, and so does modifier "a"
  // with version 1. If neither matches, the flag decides.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    test::RecordingPage page;
    page.AppendItem(RuleText(RuleKey(1, "a", 3), u"abc"));
    EditTextCommand command;
    command.item.item = RuleKey(1, "b", 4);
    command.item.item.previousModifier = c.previous_modifier;
    command.item.item.previousVersion = c.previous_version;
    command.flag = c.override_flag;
    command.edit = c.edit;
    IWBItem* edited = ApplyReceivedEditText(page, command);
    // The result is null both when the stamps fail and when the text refuses. The item's modifier
    // tells the two apart: it stays "a" in the first case and becomes "b" in the second.
    EXPECT_EQ(edited != nullptr, c.taken);
    const WBItemImpl& item = *page.items().front();
    EXPECT_EQ(item.GetText(), c.text);
    EXPECT_EQ(item.GetKey().modifier, c.modifier);
  }
  // No item with the id (the owner counts): nothing.
  test::RecordingPage page;
  page.AppendItem(RuleText(RuleKey(1, "a", 3), u"abc"));
  EditTextCommand other;
  other.item.item = RuleKey(1, "b", 4);
  other.item.item.id.owner = "someone";
  // With the override set the stamps cannot be the reason for the refusal, which leaves the
  // differing owner.
  other.flag = true;
  other.edit = insert;
  EXPECT_EQ(ApplyReceivedEditText(page, other), nullptr);
  EXPECT_EQ(page.items().front()->GetText(), u"abc");
}

TEST(PageItemRulesTest, OrderItemGoesAboveItsNeighbour) {
  RuleOrderingPage page;
  for (int32_t i = 1; i <= 3; ++i)
    page.AppendItem(RuleLine(i));
  OrderItemCommand command;
  command.orderType = kOrderBottom;  // not consulted
  command.item = RuleKey(3, "a", 1);
  command.neighbour = RuleKey(1, "a", 1);
  // Item 3 leaves 1, 2, 3 and goes back in directly after 1, giving 1, 3, 2. Later in the list
  // means higher on the page.
  EXPECT_EQ(ApplyReceivedOrderItem(page, command), 0);
  EXPECT_EQ((std::vector<int32_t>{1, 3, 2}), page.ItemIds());
  EXPECT_EQ((std::vector<std::string>{"ordered 1 3"}), page.calls);
  // Its own neighbour, or a missing one: nothing.
  command.neighbour = command.item;
  // Commands that change nothing still return 0, so the result does not tell a caller whether an
  // item moved. The unchanged order and the single recorded call do.
  EXPECT_EQ(ApplyReceivedOrderItem(page, command), 0);
  command.neighbour = RuleKey(9, "a", 1);
  EXPECT_EQ(ApplyReceivedOrderItem(page, command), 0);
  command.item = RuleKey(9, "a", 1);
  command.neighbour = RuleKey(2, "a", 1);
  EXPECT_EQ(ApplyReceivedOrderItem(page, command), 0);
  EXPECT_EQ((std::vector<int32_t>{1, 3, 2}), page.ItemIds());
  EXPECT_EQ(1u, page.calls.size());
  RuleOrderingPage empty;
  EXPECT_EQ(ApplyReceivedOrderItem(empty, command), 0);
  EXPECT_TRUE(empty.calls.empty());
}

// With its style tail an update restyles like any other attribute; without
// one (an older peer, a stored record) the receiver keeps its own styles.
TEST(PageItemRulesTest, UpdateItemTakesItsStylesOnlyFromItsTail) {
  struct Case {
    bool tail;
    int32_t penStyle, arrowType, brushStyle;
    const char* call;
  } const kCases[] = {{false, 2, 1, 0, "updated 1 1 2"},
                      {true, 3, 2, 1, "updated 53 1 2"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tail);
    test::RecordingPage page;
    auto line = RuleLine(1);
    WBItemDrawConfig before;
    // These values differ from the ones in the update, so it shows whether a style was kept or
    // replaced.
    before.penStyle = 2;
    before.arrowType = 1;
    line->SetDrawConfig(kDrawPenStyle | kDrawArrowType, before);
    page.AppendItem(std::move(line));
    // The brush style is checked on the ellipse and the pen and arrow styles on the line, so the
    // update has to reach both items.
    auto ellipse = std::make_unique<WBItemShape>(kItemEllipse);
    ellipse->SetKey(RuleKey(2, "a", 1));
    page.AppendItem(std::move(ellipse));
    UpdateItemCommand update;
    update.items = {RuleKey(1, "b", 2), RuleKey(2, "b", 2)};
    // The mask names the style bits in both cases. Only hasStyleTail differs, so the rule has to
    // drop those bits when the tail is absent instead of trusting the mask.
    update.mask = kDrawPenColor | kStyleTailDrawBits;
    update.config.penColor = 0x11223344;
    update.config.penStyle = 3;
    update.config.arrowType = 2;
    update.config.brushStyle = 1;
    update.hasStyleTail = c.tail;
    EXPECT_EQ(ApplyReceivedUpdateItem(page, update), 0);
    const IWBItem& item = *page.items().front();
    // The colour is not part of the tail and is taken either way.
    EXPECT_EQ(item.GetPenColor(), 0x11223344);
    EXPECT_EQ(item.GetPenStyle(), c.penStyle);
    EXPECT_EQ(item.GetArrowType(), c.arrowType);
    EXPECT_EQ(page.items().back()->GetBrushStyle(), c.brushStyle);
    // One call covers both items, with their ids 1 and 2 at the end. Its first number changes with
    // the tail, so listeners are not told of styles that were left alone.
    EXPECT_EQ((std::vector<std::string>{c.call}), page.calls);
  }
}

}  // namespace
}  // namespace wb
