/*
 * Builds whiteboard items whose key, corners, drawing settings and contents are worked out from a
 * type and a seed. Every item gets the common part, then points, text or payloads depending on its
 * type. The same arguments give the same values, so a test can rebuild an item to compare it.
 */
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"

#include <string>
#include <vector>

#include "meeting/whiteboard/common/tests/support/wb_test_util.h"
#include "meeting/whiteboard/common/wb_item_factory.h"

namespace wb {
namespace test {

std::unique_ptr<WBItemImpl> MakeSampleItem(uint32_t type,
                                           uint32_t seed,
                                           bool content,
                                           uint32_t payload_size) {
  std::unique_ptr<WBItemImpl> item = WBItemFactoryClient().Create(type);
  if (!item)
    return nullptr;
  // With seed 5 the id is number 1005 of "owner5", the version 12 and the previous version 11, so
  // the two versions always lie one apart.
  const int32_t s = static_cast<int32_t>(seed);
  WBItemKey key;
  key.id = WBID(1000 + s, "owner" + std::to_string(seed));
  key.modifier = "mod" + std::to_string(seed);
  key.previousModifier = "prev";
  key.version = 7 + s;
  key.previousVersion = 6 + s;
  item->SetKey(key);
  // The second corner has the smaller y, so the corners are not in top-left, bottom-right order.
  item->SetCorners({-10 - s, 20 + s}, {300 + s, -40});
  WBItemDrawConfig config;
  config.penWidth = 2.5f;
  config.penColor = static_cast<int32_t>(0xFF112233u) + s;
  config.brushColor = 0x00445566 + s;
  config.penStyle = 3;
  config.brushStyle = 9;
  config.arrowType = 2;
  config.font.weight = 75;
  config.font.pixelSize = 13.5f;
  config.font.bold = 1;
  config.font.italic = 0;
  config.font.underline = 1;
  config.font.strikeOut = 0;
  config.font.family = "Sans Serif";
  item->SetDrawConfig(0x7F, config);
  if (type == 1 || type == 2) {
    item->SetPoints({{5 + s, 6}, {-7, 8 + s}, {9, -10}, {11, 12}});
  }
  if (type == kItemText) {
    WBTextEdit edit;
    edit.op = kTextSet;
    // Mixes ASCII, two-byte UTF-8 letters and a surrogate pair, then adds the seed's last digit:
    // seeds 3 and 13 give the same text.
    edit.newText = u"Grüße \U0001F600 " + base::string16(1, u'0' + seed % 10);
    item->ApplyTextEdit(edit);
  }
  if (type >= 9) {
    std::vector<uint8_t> primary(payload_size);
    for (uint32_t i = 0; i < payload_size; ++i)
      primary[i] = static_cast<uint8_t>(i * 7 + seed);
    AnalysedPage page;
    page.pixelWidth = 640;
    page.pixelHeight = 480;
    page.x = 3;
    page.y = 4;
    page.width = 320;
    page.height = 240;
    page.primaryFormat = 1;
    page.secondaryFormat = 2;
    page.primaryData = BlockOf(primary);
    page.secondaryData = BlockOf({0xAB, 0xCD, static_cast<uint8_t>(seed)});
    item->SetPayload(page, true);
  }
  item->SetContent(content);
  return item;
}

}  // namespace test
}  // namespace wb
