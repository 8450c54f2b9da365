// Arbitrary bytes as the item views' drag data dropped on the speaker seat
// list (offscreen, over an initialised data center without a room), at an
// arbitrary place, dragged from the list itself or from nowhere: no crash,
// and a drop only reorders: the same seats, each with its name cell, before
// and after.
//
// Input: byte 0 bit 0 set: the list is the drag's source; bytes 1 to 4 the
// drop position (x and y, 16 bits each, big-endian); the rest the data.
#include <QApplication>
#include <QMimeData>
#include <QTableWidgetItem>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_list.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace {

constexpr char kMime[] = "application/x-qabstractitemmodeldatalist";

conf::ConfSpeakSeatsList* List() {
  static conf::ConfSpeakSeatsList* list = [] {
    conf::EnsureUiThread();
    static base::ScopedTempDir dir;
    if (!dir.CreateUniqueTempDir() ||
        !conf::MakeTestProgramFolder(dir.GetPath())) {
      abort();
    }
    conf::ConfDataCenter* center = conf::ConfDataCenter::GetInstance(true);
    if (!center->Init(nullptr))
      abort();
    auto* seats = new conf::ConfSpeakSeatsList(nullptr);
    seats->resize(300, 400);
    seats->show();
    return seats;
  }();
  return list;
}

std::vector<std::string> SortedAccounts(conf::ConfSpeakSeatsList* list) {
  std::vector<std::string> accounts;
  for (const conf::ConfSpeakSeatsList::Seat& seat : list->Seats())
    accounts.push_back(seat.account);
  std::sort(accounts.begin(), accounts.end());
  return accounts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5)
    return 0;
  conf::ConfSpeakSeatsList* list = List();
  conf::ConfControlCenter* control =
      conf::ConfDataCenter::GetInstance(true)->control_center();
  emit control->sig_EmptySpeakSeatsAccountList();
  std::list<std::pair<std::string, std::string>> seats;
  for (int i = 0; i < 6; ++i)
    seats.emplace_back("s" + std::to_string(i), "Seat " + std::to_string(i));
  emit control->sig_SetSpeakSeatsAccountList(seats);
  const std::vector<std::string> before = SortedAccounts(list);

  const bool own = data[0] & 1;
  const QPoint pos((data[1] << 8) | data[2], (data[3] << 8) | data[4]);
  QMimeData mime;
  mime.setData(QLatin1String(kMime),
               QByteArray(reinterpret_cast<const char*>(data + 5),
                          static_cast<int>(size - 5)));
  list->DropSeat(&mime, pos, own ? list : nullptr);

  if (SortedAccounts(list) != before || list->rowCount() != 6)
    abort();
  for (int row = 0; row < list->rowCount(); ++row) {
    const QTableWidgetItem* name =
        list->item(row, conf::ConfSpeakSeatsList::kNameColumn);
    if (!name || list->FindSeat(
                     name->data(Qt::UserRole).toString().toStdString()) != name)
      abort();
  }
  return 0;
}
