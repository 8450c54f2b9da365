// WBBoardBudget: what the documents of one engine hold, by the sender that
// brought them and over the whole board, measured against the engine's
// limits: each sender's documents, pages and page-data bytes, and the
// board's bytes (the page-data regions of every document plus a cost per
// page). A charge that would pass a bound is refused and changes nothing,
// so one peer cannot take the room of the others. The local user is bound
// only by the board's total.
//
// Owned by the engine context; UI thread only.
#ifndef MEETING_WHITEBOARD_CLIENT_WB_BOARD_BUDGET_H_
#define MEETING_WHITEBOARD_CLIENT_WB_BOARD_BUDGET_H_

#include <cstdint>
#include <map>
#include <string>

namespace wb {

struct WBClientLimits;

class WBBoardBudget {
 public:
  // What one sender's documents hold.
  struct Usage {
    int32_t docs = 0;
    int64_t pages = 0;
    int64_t data = 0;
  };

  WBBoardBudget();
  WBBoardBudget(const WBBoardBudget&) = delete;
  WBBoardBudget& operator=(const WBBoardBudget&) = delete;
  ~WBBoardBudget();

  // One document of `pages` pages, each costing `page_cost` bytes of the
  // board's total; `exempt` (the local user) skips the sender's bounds.
  bool ChargeDocument(const WBClientLimits& limits,
                      const std::string& sender,
                      bool exempt,
                      int64_t pages,
                      int64_t page_cost);
  // A page-data region of `bytes` bytes.
  bool ChargeData(const WBClientLimits& limits,
                  const std::string& sender,
                  bool exempt,
                  int64_t bytes);
  // Gives back what a document was charged.
  void RefundDocument(const std::string& sender,
                      int64_t pages,
                      int64_t page_cost);
  void RefundData(const std::string& sender, int64_t bytes);

  // The sender's usage (zero for one that holds nothing).
  Usage usage(const std::string& sender) const;
  // The bytes charged over the whole board.
  int64_t board_bytes() const { return boardBytes_; }

 private:
  void Forget(const std::string& sender);

  std::map<std::string, Usage> senders_;
  int64_t boardBytes_ = 0;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_CLIENT_WB_BOARD_BUDGET_H_
