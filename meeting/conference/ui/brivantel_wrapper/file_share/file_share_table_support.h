// What the two file-share tables share: their column-0 width and the
// scaling of the other columns, translated texts and failure toasts, the
// data center's file-share stores, and centred table items.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_FILE_SHARE_TABLE_SUPPORT_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_FILE_SHARE_TABLE_SUPPORT_H_

#include <QString>

#include <cstdint>

class QHeaderView;
class QTableWidget;
class QTableWidgetItem;

namespace conf {

class ConfFileShareTasks;

inline constexpr int kFileShareRecordColumnWidth = 20;
inline constexpr int kFileShareToastMilliseconds = 3000;

// The "QObject" translation of `text`.
QString FileShareText(const char* text);
// A 3000 ms toast over the primary frame.
void ShowFileShareToast(const QString& text);
// The same with `format` ("... %1(Error code %2)") filled for `code`.
void ShowFileShareFailure(const char* format, int32_t code);
ConfFileShareTasks* FileShareTasks();
QTableWidgetItem* CentredTableItem(const QString& text = QString());

// The set-up both tables share: no grid, no wrap, no focus, no editing,
// whole rows selected by `selection_mode`, per-pixel scrolling, fixed
// sections with the name column stretching, and a hidden vertical header
// with rows `row_height` high.
void SetUpFileShareTable(QTableWidget* table,
                         int selection_mode,
                         int row_height);
// Columns 2 to 5 take (width - 20) / 8 each.
void ScaleFileShareColumns(QTableWidget* table, int width);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_FILE_SHARE_TABLE_SUPPORT_H_
