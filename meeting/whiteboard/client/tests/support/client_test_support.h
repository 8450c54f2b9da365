// Helpers of the whiteboard client tests: a command sink that keeps every
// command it is handed (serialised and read back, as the room would see
// it), an observer that writes every event as one line, and an engine
// context for one user with both attached.
#ifndef MEETING_WHITEBOARD_CLIENT_TESTS_SUPPORT_CLIENT_TEST_SUPPORT_H_
#define MEETING_WHITEBOARD_CLIENT_TESTS_SUPPORT_CLIENT_TEST_SUPPORT_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_engine_context.h"
#include "meeting/whiteboard/common/wb_client_observer.h"
#include "meeting/whiteboard/common/wb_engine_observer.h"
#include "meeting/whiteboard/common/wb_item_commands.h"

namespace wb::test {

class CommandLog : public IWhiteboardEngine::Observer {
 public:
  struct Entry {
    bool send = false;
    std::unique_ptr<WBCommand> command;
  };

  CommandLog();
  ~CommandLog() override;

  void SendCommand(const WBCommand& command, bool send) override;

  std::vector<uint16_t> Types() const;
  template <typename T>
  const T& At(size_t i) const {
    return static_cast<const T&>(*entries[i].command);
  }
  void Clear() { entries.clear(); }

  std::vector<Entry> entries;
};

// One line per event; pages and items by their id numbers, -1 for none.
class EventLog : public IWBClientObserver {
 public:
  EventLog();
  ~EventLog() override;

  void OnDocZoomChanged(IWBDoc* doc,
                        const WBZoom& old_zoom,
                        const WBZoom& new_zoom) override;
  void OnDocRotationChanged(IWBDoc* doc,
                            int32_t old_rotation,
                            int32_t new_rotation) override;
  void OnDocSceneChanged(IWBDoc* doc,
                         const WBDocScene& old_scene,
                         const WBDocScene& new_scene) override;
  void OnDocNameChanged(IWBDoc* doc, const std::string& name) override;
  void OnPlaySlideChanged(IWBDoc* doc,
                          IWBPage* old_page,
                          const WBPlayState& old_state,
                          IWBPage* new_page,
                          const WBPlayState& new_state) override;
  void OnDocViewChanged(IWBDoc* doc,
                        IWBPage* old_page,
                        const WBDocView& old_view,
                        IWBPage* new_page,
                        const WBDocView& new_view) override;
  void OnPageDataProgress(IWBDoc* doc,
                          IWBPage* page,
                          int32_t received,
                          int32_t size,
                          bool downloading) override;
  void OnPageSwitched(IWBDoc* doc, IWBPage* old_page, IWBPage* page) override;
  void OnSlideSwitched(IWBDoc* doc,
                       IWBPage* old_page,
                       const WBSlideStep& old_step,
                       IWBPage* page,
                       const WBSlideStep& step) override;
  void OnItemAdded(IWBDoc* doc,
                   IWBPage* page,
                   IWBItem* anchor,
                   IWBItem* item) override;
  void OnItemsDeleted(IWBDoc* doc,
                      IWBPage* page,
                      const std::vector<IWBItem*>& items) override;
  void OnItemsMoved(IWBDoc* doc,
                    IWBPage* page,
                    const std::vector<IWBItem*>& items) override;
  void OnItemsUpdated(IWBDoc* doc,
                      IWBPage* page,
                      const std::vector<IWBItem*>& items,
                      uint32_t mask) override;
  void OnItemOrdered(IWBDoc* doc,
                     IWBPage* page,
                     IWBItem* anchor,
                     IWBItem* item) override;
  void OnTextEdited(IWBDoc* doc,
                    IWBPage* page,
                    IWBItem* item,
                    const WBTextEdit& edit) override;

  std::vector<std::string> lines;
};

// An engine context of user "alice" whose sink and observer are a
// CommandLog and an EventLog; id draws come from `ids` while it lasts.
struct ClientContext {
  explicit ClientContext(const std::string& user = "alice");
  ~ClientContext();

  // A NewDoc of `pages` pages of 800 x 600, document and page numbers from
  // `first_number` on, owned by `owner`.
  static NewDocCommand MakeNewDoc(int32_t pages,
                                  int32_t first_number = 100,
                                  const std::string& owner = "bob");
  // A loaded document of the NewDoc; the commands Load sent are cleared.
  std::unique_ptr<WBClientDoc> LoadDoc(const NewDocCommand& new_doc,
                                       bool local = false);

  WBEngineContext context;
  CommandLog log;
  EventLog events;
  std::deque<int32_t> ids;
};

// The page data of `page` as the PostPageData commands that carry it,
// addressed to `doc` and `page_id`, sent by `sender`.
std::vector<PostPageDataCommand> PageDataCommands(const WBClientPage& page,
                                                  const WBID& doc,
                                                  const WBID& page_id,
                                                  const std::string& sender);

// The SHA-256 (hex) of the page's item records in order.
std::string ItemDigest(const WBClientPage& page);

}  // namespace wb::test

#endif  // MEETING_WHITEBOARD_CLIENT_TESTS_SUPPORT_CLIENT_TEST_SUPPORT_H_
