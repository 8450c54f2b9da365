/*
 * Turns whiteboard callbacks into lines of JSON text. Each callback packs its arguments into an
 * object with the helpers above the class's methods, and Print adds the event's name and hands the
 * text to the sink before the callback returns. Documents, pages and items are reduced to ids and
 * a few plain fields on the way, so a line holds no pointer into the whiteboard and can outlive
 * what it tells of. Lines leave in the order in which the callbacks come.
 */
#include "tests/integration/whiteboard_event_lines.h"

#include <utility>

#include "base/utf_string_conversions.h"
#include "meeting/whiteboard/common/wb_doc_interface.h"
#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/common/wb_page_interface.h"
#include "meeting/whiteboard/common/wb_records.h"
#include "meeting/whiteboard/common/wb_view_state.h"
#include "tests/integration/whiteboard_digest.h"

namespace integration {

namespace {

using nlohmann::json;

// The active document is known here by its id alone, so it prints without a look at the document
// itself.
json SceneJson(const wb::WBScene& scene) {
  return {{"active", IdJson(scene.activeDoc)},
          {"thumb_view", scene.thumbViewShown}};
}

json ZoomJson(const wb::WBZoom& zoom) {
  return {{"mode", zoom.mode}, {"value", zoom.value}};
}

// The zoom is taken through GetSceneZoom and not from a field of the scene. Both pages are bare
// ids, so unlike PageJson they carry no index.
json DocSceneJson(const wb::WBDocScene& scene) {
  return {{"current_page", IdJson(scene.currentPage)},
          {"step", scene.slideStep},
          {"step_count", scene.slideStepCount},
          {"zoom", ZoomJson(wb::GetSceneZoom(scene))},
          {"view_page", IdJson(scene.viewPage)},
          {"playing", scene.playMode}};
}

// The two parameters are passed on as they are, without a reading of their meaning.
json PlayStateJson(const wb::WBPlayState& state) {
  return {{"playing", state.playing},
          {"param1", state.param1},
          {"param2", state.param2},
          {"start_page", IdJson(state.startPage)}};
}

json ViewJson(const wb::WBDocView& view) {
  return {{"reset", view.reset}, {"x", view.x}, {"y", view.y}};
}

json StepJson(const wb::WBSlideStep& step) {
  return {{"count", step.count}, {"current", step.current}};
}

// Keeps the callback's order and length: an empty list prints as [], and a null item as a null in
// its place.
json ItemsJson(const std::vector<wb::IWBItem*>& items) {
  json list = json::array();
  for (const wb::IWBItem* item : items)
    list.push_back(ItemJson(item));
  return list;
}

}  // namespace

// A null document becomes a JSON null, so the field stays in the line and a reader can tell "no
// document" from a field that the event does not have.
json DocJson(const wb::IWBDoc* doc) {
  return doc ? IdJson(doc->GetId()) : json();
}

// The index joins the id's own fields in one flat object, such as {"number": 3, "owner": "alice",
// "index": 0}; a null page prints as null.
json PageJson(const wb::IWBPage* page) {
  if (!page)
    return json();
  json line = IdJson(page->GetId());
  line["index"] = page->GetIndex();
  return line;
}

// Also flat: the id's number and owner with the type and the current version and modifier. The
// previous version and modifier, which KeyJson includes, are left out, as are geometry, style and
// text, so a reader who needs those has to ask for the item by its id.
json ItemJson(const wb::IWBItem* item) {
  if (!item)
    return json();
  const wb::WBItemKey& key = item->GetKey();
  json line = IdJson(key.id);
  line["type"] = item->GetType();
  line["version"] = key.version;
  line["modifier"] = key.modifier;
  return line;
}

// The sink has to be callable from the first event on, since Print calls it without testing it.
WhiteboardEventLines::WhiteboardEventLines(LineSink sink)
    : sink_(std::move(sink)) {}

WhiteboardEventLines::~WhiteboardEventLines() = default;

// Takes the fields by value because it adds to them. They must be an object, and no callback may
// use "event" or "what" as a field of its own, since both are overwritten here.
void WhiteboardEventLines::Print(const char* what, json fields) {
  fields["event"] = "wb";
  fields["what"] = what;
  // The indent of -1 keeps the text on one line, and a line break inside a string is escaped, so
  // one event is one line. Non-ASCII text stays UTF-8. With the replace handler a malformed byte
  // in a name or text prints as U+FFFD, where the default handler would throw out of the callback.
  sink_(fields.dump(-1, ' ', false, json::error_handler_t::replace));
}

// Prints whatever the result is, so a failed creation gives a line too, with a null "doc" if the
// callback brought none.
void WhiteboardEventLines::OnNewDoc(int result,
                                    wb::IWBDoc* doc,
                                    wb::IWBDoc* active,
                                    bool local) {
  Print("OnNewDoc", {{"result", result},
                     {"doc", DocJson(doc)},
                     {"active", DocJson(active)},
                     {"local", local}});
}

// The closing document is read for its id here, so it has to stay alive until the callback
// returns.
void WhiteboardEventLines::OnCloseDoc(wb::IWBDoc* doc, wb::IWBDoc* active) {
  Print("OnCloseDoc", {{"doc", DocJson(doc)}, {"active", DocJson(active)}});
}

void WhiteboardEventLines::OnDocSaveProgress(wb::IWBDoc* doc,
                                             int saved,
                                             int count) {
  Print("OnDocSaveProgress",
        {{"doc", DocJson(doc)}, {"saved", saved}, {"count", count}});
}

// The import events name their subject by a bare id under "id", not "doc", so a filter on "doc"
// does not match them. The same id ties the begin, progress and end lines of one import together.
void WhiteboardEventLines::OnImportBegin(int result, const wb::WBID& id) {
  Print("OnImportBegin", {{"result", result}, {"id", IdJson(id)}});
}

// Index and page count are printed as received, with no shift of the index.
void WhiteboardEventLines::OnImportProgress(const wb::WBID& id,
                                            int index,
                                            int pages) {
  Print("OnImportProgress",
        {{"id", IdJson(id)}, {"index", index}, {"pages", pages}});
}

void WhiteboardEventLines::OnImportEnd(int result, const wb::WBID& id) {
  Print("OnImportEnd", {{"result", result}, {"id", IdJson(id)}});
}

// There is nothing to tell but the event itself, so the line holds only the two fields that Print
// sets.
void WhiteboardEventLines::OnWhiteboardSynced() {
  Print("OnWhiteboardSynced", json::object());
}

void WhiteboardEventLines::OnDisconnected(int code) {
  Print("OnDisconnected", {{"code", code}});
}

// The whiteboard window's room test waits for this line with "authority" true before bob makes his
// document, so the field's name and its boolean type are part of what tests rely on.
void WhiteboardEventLines::OnAuthorityChanged(bool authority) {
  Print("OnAuthorityChanged", {{"authority", authority}});
}

void WhiteboardEventLines::OnLockChanged(bool locked) {
  Print("OnLockChanged", {{"locked", locked}});
}

// The values sit one level down, and the user's id has the same name as the object around it:
// {"user": {"state": ..., "slot": ..., "user": ...}}.
void WhiteboardEventLines::OnSyncUserChanged(const wb::WBSyncUser& user) {
  Print("OnSyncUserChanged", {{"user",
                               {{"state", user.syncState},
                                {"slot", user.userSlot},
                                {"user", user.userId}}}});
}

void WhiteboardEventLines::OnSyncModeChanged(int mode) {
  Print("OnSyncModeChanged", {{"mode", mode}});
}

// Both scenes are printed in full and not compared, so the reader finds the difference, and a call
// with two equal scenes still gives a line.
void WhiteboardEventLines::OnSceneChanged(const wb::WBScene& old_scene,
                                          const wb::WBScene& new_scene) {
  Print("OnSceneChanged",
        {{"old", SceneJson(old_scene)}, {"new", SceneJson(new_scene)}});
}

void WhiteboardEventLines::OnShowThumbView(bool shown) {
  Print("OnShowThumbView", {{"shown", shown}});
}

void WhiteboardEventLines::OnDocZoomChanged(wb::IWBDoc* doc,
                                            const wb::WBZoom& old_zoom,
                                            const wb::WBZoom& new_zoom) {
  Print("OnDocZoomChanged", {{"doc", DocJson(doc)},
                             {"old", ZoomJson(old_zoom)},
                             {"new", ZoomJson(new_zoom)}});
}

void WhiteboardEventLines::OnDocRotationChanged(wb::IWBDoc* doc,
                                                int32_t old_rotation,
                                                int32_t new_rotation) {
  Print("OnDocRotationChanged",
        {{"doc", DocJson(doc)}, {"old", old_rotation}, {"new", new_rotation}});
}

// A change from no document reads as a null "old", and a change to none as a null "new".
void WhiteboardEventLines::OnActiveDocChanged(wb::IWBDoc* old_doc,
                                              wb::IWBDoc* new_doc) {
  Print("OnActiveDocChanged",
        {{"old", DocJson(old_doc)}, {"new", DocJson(new_doc)}});
}

void WhiteboardEventLines::OnDocSceneChanged(wb::IWBDoc* doc,
                                             const wb::WBDocScene& old_scene,
                                             const wb::WBDocScene& new_scene) {
  Print("OnDocSceneChanged", {{"doc", DocJson(doc)},
                              {"old", DocSceneJson(old_scene)},
                              {"new", DocSceneJson(new_scene)}});
}

// The name goes in as UTF-8 and is not checked here; Print deals with malformed bytes.
void WhiteboardEventLines::OnDocNameChanged(wb::IWBDoc* doc,
                                            const std::string& name) {
  Print("OnDocNameChanged", {{"doc", DocJson(doc)}, {"name", name}});
}

// Only the earlier values carry a prefix: the new ones are "page" and "state", not "new_page" and
// "new_state". The view, page and slide switches below follow the same naming, while the scene,
// zoom and rotation events use "old" and "new".
void WhiteboardEventLines::OnPlaySlideChanged(
    wb::IWBDoc* doc,
    wb::IWBPage* old_page,
    const wb::WBPlayState& old_state,
    wb::IWBPage* new_page,
    const wb::WBPlayState& new_state) {
  Print("OnPlaySlideChanged", {{"doc", DocJson(doc)},
                               {"old_page", PageJson(old_page)},
                               {"old_state", PlayStateJson(old_state)},
                               {"page", PageJson(new_page)},
                               {"state", PlayStateJson(new_state)}});
}

void WhiteboardEventLines::OnDocViewChanged(wb::IWBDoc* doc,
                                            wb::IWBPage* old_page,
                                            const wb::WBDocView& old_view,
                                            wb::IWBPage* new_page,
                                            const wb::WBDocView& new_view) {
  Print("OnDocViewChanged", {{"doc", DocJson(doc)},
                             {"old_page", PageJson(old_page)},
                             {"old_view", ViewJson(old_view)},
                             {"page", PageJson(new_page)},
                             {"view", ViewJson(new_view)}});
}

// Each call gives its own line, with no merging of steps, so one page can print many of these.
void WhiteboardEventLines::OnPageDataProgress(wb::IWBDoc* doc,
                                              wb::IWBPage* page,
                                              int32_t received,
                                              int32_t size,
                                              bool downloading) {
  Print("OnPageDataProgress", {{"doc", DocJson(doc)},
                               {"page", PageJson(page)},
                               {"received", received},
                               {"size", size},
                               {"downloading", downloading}});
}

// The arguments are untyped pointers and are not read; the line only tells that the call came.
void WhiteboardEventLines::OnReserved22(void*, void*, void*, void*) {
  Print("OnReserved22", json::object());
}

void WhiteboardEventLines::OnReserved23(void*, void*) {
  Print("OnReserved23", json::object());
}

void WhiteboardEventLines::OnPageSwitched(wb::IWBDoc* doc,
                                          wb::IWBPage* old_page,
                                          wb::IWBPage* page) {
  Print("OnPageSwitched", {{"doc", DocJson(doc)},
                           {"old_page", PageJson(old_page)},
                           {"page", PageJson(page)}});
}

// Each step pairs with the page printed beside it. A move within one page shows the same page
// twice with a different "current" in the steps.
void WhiteboardEventLines::OnSlideSwitched(wb::IWBDoc* doc,
                                           wb::IWBPage* old_page,
                                           const wb::WBSlideStep& old_step,
                                           wb::IWBPage* page,
                                           const wb::WBSlideStep& step) {
  Print("OnSlideSwitched", {{"doc", DocJson(doc)},
                            {"old_page", PageJson(old_page)},
                            {"old_step", StepJson(old_step)},
                            {"page", PageJson(page)},
                            {"step", StepJson(step)}});
}

// The room test picks its line by "doc" and by the type inside "item", then uses that item's id to
// ask for the rest. A null anchor prints as null.
void WhiteboardEventLines::OnItemAdded(wb::IWBDoc* doc,
                                       wb::IWBPage* page,
                                       wb::IWBItem* anchor,
                                       wb::IWBItem* item) {
  Print("OnItemAdded", {{"doc", DocJson(doc)},
                        {"page", PageJson(page)},
                        {"anchor", ItemJson(anchor)},
                        {"item", ItemJson(item)}});
}

// The items are read for their key and type here, so they must still exist during the callback
// even though they are leaving the page.
void WhiteboardEventLines::OnItemsDeleted(
    wb::IWBDoc* doc,
    wb::IWBPage* page,
    const std::vector<wb::IWBItem*>& items) {
  Print("OnItemsDeleted", {{"doc", DocJson(doc)},
                           {"page", PageJson(page)},
                           {"items", ItemsJson(items)}});
}

// Tells which items moved but not where to; the line has no positions.
void WhiteboardEventLines::OnItemsMoved(
    wb::IWBDoc* doc,
    wb::IWBPage* page,
    const std::vector<wb::IWBItem*>& items) {
  Print("OnItemsMoved", {{"doc", DocJson(doc)},
                         {"page", PageJson(page)},
                         {"items", ItemsJson(items)}});
}

// One line covers the whole batch, and the mask applies to all its items. It is printed as a plain
// number of combined bits: the room test expects kDrawBrushColor | kDrawBrushStyle after a fill.
// The new values themselves are not in the line.
void WhiteboardEventLines::OnItemsUpdated(
    wb::IWBDoc* doc,
    wb::IWBPage* page,
    const std::vector<wb::IWBItem*>& items,
    uint32_t mask) {
  Print("OnItemsUpdated", {{"doc", DocJson(doc)},
                           {"page", PageJson(page)},
                           {"items", ItemsJson(items)},
                           {"mask", mask}});
}

// Has the same fields as OnItemAdded, so a reader has to go by "what" to tell a reordered item
// from a new one.
void WhiteboardEventLines::OnItemOrdered(wb::IWBDoc* doc,
                                         wb::IWBPage* page,
                                         wb::IWBItem* anchor,
                                         wb::IWBItem* item) {
  Print("OnItemOrdered", {{"doc", DocJson(doc)},
                          {"page", PageJson(page)},
                          {"anchor", ItemJson(anchor)},
                          {"item", ItemJson(item)}});
}

// There are two texts: the one inside "edit" is what the edit brought, the outer one is the item's
// whole text at the time of the call, or empty if the item is null. Both are converted from UTF-16
// to UTF-8, but the positions and the length are copied unchanged and must not be used as byte
// offsets into the printed text: "é" is one UTF-16 unit and two bytes of UTF-8.
void WhiteboardEventLines::OnTextEdited(wb::IWBDoc* doc,
                                        wb::IWBPage* page,
                                        wb::IWBItem* item,
                                        const wb::WBTextEdit& edit) {
  Print("OnTextEdited",
        {{"doc", DocJson(doc)},
         {"page", PageJson(page)},
         {"item", ItemJson(item)},
         {"edit",
          {{"op", edit.op},
           {"position", edit.position},
           {"end", edit.end},
           {"new_length", edit.newLength},
           {"before", edit.charBefore},
           {"after", edit.charAfter},
           {"text", base::UTF16ToUTF8(edit.newText)}}},
         {"text", item ? base::UTF16ToUTF8(item->GetText()) : std::string()}});
}

}  // namespace integration
