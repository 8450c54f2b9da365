// The window that lists, for each media of the room (audio, video and,
// when the room has them, whiteboard and screen share), the data servers
// the room offers, marks the one the client uses, shows each server's
// delay and packet loss as the engine's ping measures them, and moves a
// media's channel to another server with its "Switch" button. It reads the
// engine's data-server monitor again every two seconds while it is open.
// One window per process, in the program's own dialog frame; it deletes
// itself when closed.
//
// UI thread only; the ping results arrive on it.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_SWITCH_SERVER_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_SWITCH_SERVER_WINDOW_H_

#include <array>
#include <cstdint>
#include <vector>

#include <QString>
#include <Qt>

#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QButtonGroup;
class QTableWidget;
class QTimer;

namespace aio {
class TestTask;
struct TestResult;
}  // namespace aio

namespace conf {

struct DataServerAddress;

class ConfSwitchServerWindow : public CustomDialog, public WidgetManager {
 public:
  // Tables in the window's order.
  enum Table : int32_t {
    kAudioTable = 0,
    kVideoTable = 1,
    kWhiteboardTable = 2,
    kScreenShareTable = 3,
    kTableCount = 4,
  };
  // Columns; the last two only with the developer switch.
  enum Column : int32_t {
    kCurrentColumn = 0,
    kNameColumn = 1,
    kAddressColumn = 2,
    kDelayColumn = 3,
    kLossColumn = 4,
    kDomainColumn = 5,
    kOnlineColumn = 6,
    kLimitColumn = 7,
  };
  static constexpr int kRefreshMilliseconds = 2000;
  static constexpr int kPingMilliseconds = 2000;

  // The window, made hidden and without a parent on first use.
  static ConfSwitchServerWindow* GetInstance();
  // The window while one exists, else null.
  static ConfSwitchServerWindow* instance();

  // The engine's channel of a table: audio 1, video 0, whiteboard 2,
  // screen share 3 (and 4 to 4, 9 to 5); -1 for anything else.
  static int32_t MediaKindOfTable(int32_t table);

  // The texts of one ping report: the average delay ("n/a" when every
  // probe was lost) and the share of probes lost.
  static QString DelayText(const aio::TestResult& result);
  static QString LossText(const aio::TestResult& result);

  ~ConfSwitchServerWindow() override;

  // Shows the window normally when minimised, else shows it; activates it.
  void ShowWindow();

  // WidgetManager.
  void CloseWidget() override;

  // The table of `index` (0 to 3), made when missing and `create`; null
  // for a larger index or a media whose group is not shown.
  QTableWidget* GetTable(int32_t index, bool create);

  // The refresh steps: the rows of one table from the engine's list, and
  // a ping for each of its servers in service that has none running.
  void RefreshTable(int32_t index);
  void StartDelayTests(int32_t index);
  // The id of the ping a row holds, -1 without one.
  int32_t DelayTestId(int32_t index, int row);

  // Slots.
  void slot_CellClicked(int32_t index, int row, int column);
  void slot_SwitchClicked(int id);
  void slot_SectionClicked(int32_t index, int column);
  void slot_Timeout();

 protected:
  // CustomDialog: a group of table and "Switch" button per media.
  void SetupContent(QWidget* workspace) override;

 private:
  struct Row;

  ConfSwitchServerWindow();
  bool HasGroup(int32_t index) const;
  void UpdateRow(QTableWidget* table,
                 int row,
                 const DataServerAddress& entry,
                 bool current);
  void OnDelayTestResult(int32_t index,
                         aio::TestTask* task,
                         const std::vector<aio::TestResult>& results,
                         int32_t best,
                         int32_t code);
  // The row of `table` with that address and port, or -1.
  int FindRow(QTableWidget* table, const QString& address, uint32_t port) const;
  static Row* RowOf(QTableWidget* table, int row);
  // Deletes the records of every row of `table`.
  static void DeleteRows(QTableWidget* table);

  std::array<QTableWidget*, kTableCount> tables_ = {};
  std::array<int, kTableCount> sort_columns_ = {};
  std::array<Qt::SortOrder, kTableCount> sort_orders_ = {
      Qt::AscendingOrder, Qt::AscendingOrder, Qt::AscendingOrder,
      Qt::AscendingOrder};
  QButtonGroup* switch_buttons_ = nullptr;
  QTimer* refresh_timer_ = nullptr;
  bool has_whiteboard_ = false;
  bool has_screen_share_ = false;
  bool developer_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_SWITCH_SERVER_WINDOW_H_
