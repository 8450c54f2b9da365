// Which office programs are usable, found once when the analysers start, and
// the process-wide record the analyser selection and the exports read.
//
// Threads: the detection runs on the thread that starts the analysers, before
// any analyse task; afterwards the record is only read, from any thread.
#ifndef MEETING_WHITEBOARD_ANALYSER_COM_OFFICE_AVAILABILITY_H_
#define MEETING_WHITEBOARD_ANALYSER_COM_OFFICE_AVAILABILITY_H_

#include <string>
#include <vector>

namespace wb {

// The usable Microsoft Office and WPS programs. Both programs of a family
// stand for one LibreOffice module here (Writer, Impress, Calc).
struct OfficeAvailability {
  static constexpr int kWord = 1 << 0;
  static constexpr int kPowerPoint = 1 << 1;
  static constexpr int kExcel = 1 << 2;
  static constexpr int kWpsWriter = 1 << 3;
  static constexpr int kWpsPresentation = 1 << 4;
  static constexpr int kWpsSpreadsheets = 1 << 5;

  bool Has(int bit) const { return (mask & bit) != 0; }

  int mask = 0;
  bool wpsWriterV9 = false;
  bool wpsPresentationV9 = false;
  bool wpsSpreadsheetsV9 = false;
  int wordVersion = 0;
  int powerPointVersion = 0;
  int excelVersion = 0;
  // The family's Microsoft program starts WPS's own: its documents go to WPS.
  bool wordBoundToWps = false;
  bool pptBoundToWps = false;
  bool excelBoundToWps = false;
  // Presentations are read shape by shape with their animations through
  // LibreOffice's UNO interface; otherwise each slide is one still picture.
  bool presentationReader = false;
};

// Finds the usable programs, logs what it found under the tag "wb_analyser"
// (each line also appended to |lines| when given) and answers the record.
OfficeAvailability DetectOfficeAvailability(
    std::vector<std::string>* lines = nullptr);

// Runs the detection and stores its record as the process-wide one.
void DetectOfficeApplications();
// The process-wide record; nothing is usable before the first detection.
const OfficeAvailability& GetOfficeAvailability();

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_COM_OFFICE_AVAILABILITY_H_
