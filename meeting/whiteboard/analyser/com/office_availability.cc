/*
 * Finds out which office programs are registered and usable, and keeps one result for the process.
 * DetectOfficeAvailability looks up the WPS programs first, then the Microsoft ones, whose outcome
 * depends on the WPS results, and logs what it found. DetectOfficeApplications stores such a
 * result in the shared record, which GetOfficeAvailability hands out; before that call the record
 * holds only its defaults.
 */
#include "meeting/whiteboard/analyser/com/office_availability.h"

#include <sstream>

#include "core/jbase/logging_time.h"
#include "meeting/whiteboard/analyser/com/office_servers.h"

namespace wb {

namespace {

// Allocated once and never deleted, so references to it stay valid even while the process shuts
// down.
OfficeAvailability& ProcessRecord() {
  static OfficeAvailability* record = new OfficeAvailability;
  return *record;
}

// Sends each line to the log and, when `copy` is not null, also appends it to the caller's vector,
// which must outlive this object.
class Lines {
 public:
  explicit Lines(std::vector<std::string>* copy) : copy_(copy) {}
  void Log(const std::string& line) {
    LOGGING_TIME(logging::LOG_INFO, loggingtime::ROTATION_DAILY, "wb_analyser")
        << line;
    if (copy_)
      copy_->push_back(line);
  }

 private:
  std::vector<std::string>* copy_;
};

// `v9` is a pointer to member, so one loop can set a different flag of the record for each
// program.
struct WpsProgram {
  const char* prog_id;
  const char* short_name;
  int bit;
  bool OfficeAvailability::*v9;
};

// Pairs a Microsoft program with its WPS partner: `partner_bit` and `partner_v9` are read as
// input, `bound` and `version` are written.
struct MicrosoftProgram {
  const char* prog_id;
  int bit;
  int partner_bit;
  bool OfficeAvailability::*partner_v9;
  const char* partner_executable;
  bool OfficeAvailability::*bound;
  int OfficeAvailability::*version;
};

}  // namespace

OfficeAvailability DetectOfficeAvailability(std::vector<std::string>* lines) {
  Lines log(lines);
  OfficeAvailability office;
  const WpsProgram wps[] = {
      {"ket.Application", "ket", OfficeAvailability::kWpsSpreadsheets,
       &OfficeAvailability::wpsSpreadsheetsV9},
      {"kwps.Application", "kwps", OfficeAvailability::kWpsWriter,
       &OfficeAvailability::wpsWriterV9},
      {"kwpp.Application", "kwpp", OfficeAvailability::kWpsPresentation,
       &OfficeAvailability::wpsPresentationV9},
  };
  // Must run before the Microsoft loop, which reads the mask bits and version flags set here.
  for (const WpsProgram& program : wps) {
    if (FindLocalServer(std::string(), nullptr, program.prog_id)) {
      log.Log(std::string("ExistRunFile ") + program.short_name);
      // Version 9 and above sets the flag; version 8 still sets the mask bit below but leaves the
      // flag false.
      office.*program.v9 = GetProgIdVersion(program.prog_id) > 8;
      office.mask |= program.bit;
    } else {
      log.Log(std::string("CLSIDFromProgID ") + program.prog_id + " != S_OK");
    }
  }
  const MicrosoftProgram microsoft[] = {
      {"Word.Application", OfficeAvailability::kWord,
       OfficeAvailability::kWpsWriter, &OfficeAvailability::wpsWriterV9,
       "wps.exe", &OfficeAvailability::wordBoundToWps,
       &OfficeAvailability::wordVersion},
      {"Powerpoint.Application", OfficeAvailability::kPowerPoint,
       OfficeAvailability::kWpsPresentation,
       &OfficeAvailability::wpsPresentationV9, "wpp.exe",
       &OfficeAvailability::pptBoundToWps,
       &OfficeAvailability::powerPointVersion},
      {"Excel.Application", OfficeAvailability::kExcel,
       OfficeAvailability::kWpsSpreadsheets,
       &OfficeAvailability::wpsSpreadsheetsV9, "et.exe",
       &OfficeAvailability::excelBoundToWps, &OfficeAvailability::excelVersion},
  };
  for (const MicrosoftProgram& program : microsoft) {
    const bool partner = office.Has(program.partner_bit);
    if (FindLocalServer(std::string(), nullptr, program.prog_id)) {
      if (partner && office.*program.partner_v9) {
        bool contains = false;
        // A second lookup, this time naming the partner's executable, tells whether the Microsoft
        // ProgID is really served by WPS.
        FindLocalServer(program.partner_executable, &contains, program.prog_id);
        office.*program.bound = contains;
      }
      // A bound ProgID is not counted as the Microsoft program. If Word.Application leads to
      // wps.exe and the WPS writer is version 9, wordBoundToWps becomes true, while the kWord bit
      // stays clear and wordVersion is not read.
      if (!(office.*program.bound)) {
        office.mask |= program.bit;
        office.*program.version = GetProgIdVersion(program.prog_id);
      }
    } else if (partner && office.*program.partner_v9) {
      office.*program.bound = true;
    }
  }
  auto flag = [](bool value) { return value ? "1" : "0"; };
  std::ostringstream line;
  line << "Install Word=" << flag(office.Has(OfficeAvailability::kWord))
       << " Version=" << office.wordVersion
       << " Install Ppt=" << flag(office.Has(OfficeAvailability::kPowerPoint))
       << " Version=" << office.powerPointVersion
       << " Install Excel=" << flag(office.Has(OfficeAvailability::kExcel))
       << " Version=" << office.excelVersion;
  log.Log(line.str());
  // Empties the stream so that the next summary does not repeat the previous one.
  line.str(std::string());
  line << "Install Wps=" << flag(office.Has(OfficeAvailability::kWpsWriter))
       << " IsV9=" << flag(office.wpsWriterV9) << " Install Wpp="
       << flag(office.Has(OfficeAvailability::kWpsPresentation))
       << " IsV9=" << flag(office.wpsPresentationV9) << " Install Ett="
       << flag(office.Has(OfficeAvailability::kWpsSpreadsheets))
       << " IsV9=" << flag(office.wpsSpreadsheetsV9);
  log.Log(line.str());
  line.str(std::string());
  line << "word_bind_to_kingsoft=" << flag(office.wordBoundToWps)
       << " ppt_bind_to_kingsoft=" << flag(office.pptBoundToWps)
       << " excel_bind_to_kingsoft=" << flag(office.excelBoundToWps);
  log.Log(line.str());
  office.presentationReader = HasPresentationReader();
  // Logged directly and not through `log`, so the caller's vector ends with the binding line and
  // lacks this one.
  LOGGING_TIME(logging::LOG_INFO, loggingtime::ROTATION_DAILY, "wb_analyser")
      << "presentation_reader=" << flag(office.presentationReader);
  return office;
}

// Replaces the whole record without a lock, so no other thread may be reading it meanwhile.
void DetectOfficeApplications() {
  ProcessRecord() = DetectOfficeAvailability();
}

// Returns the shared record itself, so a reference kept by a caller shows the result of a later
// detection.
const OfficeAvailability& GetOfficeAvailability() {
  return ProcessRecord();
}

}  // namespace wb
