// Printer settings over CUPS: finding a print queue by its driver (the
// queue's make and model), reading and changing its default resolution,
// its job queue and the default printer.
//
// A queue's settings exist at three levels: its own (what a job gets by
// default, level 2), the system-wide default of the queue (set on the CUPS
// server, level 8) and the current user's default (the user's lpoptions,
// level 9). With no CUPS server or no matching queue every call answers
// with its failure value: no printer is a failure, never a success.
//
// Plain function calls; the program calls them on the UI thread.
#ifndef CORE_JBASE_PRINTER_PRINTER_HELPER_H_
#define CORE_JBASE_PRINTER_PRINTER_HELPER_H_

#include <cstdint>
#include <optional>
#include <string>

// The fields of a device mode that a queue announces.
constexpr uint32_t DM_PRINTQUALITY = 0x400;
constexpr uint32_t DM_YRESOLUTION = 0x2000;

// The part of a queue's settings that this program reads and changes.
struct PrinterDevMode {
  // The queue's name, NUL-terminated and cut to fit.
  char device_name[32] = {};
  uint16_t size = sizeof(PrinterDevMode);
  // DM_PRINTQUALITY | DM_YRESOLUTION when the queue has a resolution.
  uint32_t fields = 0;
  // Dots per inch across and down.
  int16_t print_quality = 0;
  int16_t y_resolution = 0;
};

// An open print queue; made by OpenPrinterByDriverName.
struct PrinterHandleRecord;
using PrinterHandle = PrinterHandleRecord*;

// 0 once a queue with that driver was found (the settings themselves are
// changed as far as CUPS accepts them), -1 when there is none.
int SetPrinterResolution(const std::string& driver_name,
                         int16_t print_quality,
                         int16_t y_resolution);
std::string FindPrinterNameByDriver(const std::string& driver_name);
PrinterHandle OpenPrinterByDriverName(const std::string& driver_name);
bool ClosePrinterHandle(PrinterHandle printer);
std::string GetPrinterNameOf(PrinterHandle printer);
std::string GetPrinterDriverNameOf(PrinterHandle printer);
// 0 after filling `dev_mode`, -1 on a null argument or an unreadable queue.
int GetPrinterDevMode(PrinterHandle printer, PrinterDevMode* dev_mode);
int GetPrinterGlobalDevMode(PrinterHandle printer, PrinterDevMode* dev_mode);
int GetPrinterUserDevMode(PrinterHandle printer, PrinterDevMode* dev_mode);
int GetPrinterDevModeByDriver(const std::string& driver_name,
                              PrinterDevMode* dev_mode);
// Active jobs of the queue; 0 on failure.
int GetPrinterJobCount(PrinterHandle printer);
int GetPrinterJobCountByDriver(const std::string& driver_name);
// True when an active job's title contains `text` (never for empty text).
bool HasPrintJob(PrinterHandle printer, const std::string& text);
// 0 when the level's resolution is set (or already had that print
// quality), -1 otherwise.
int SetPrinterGlobalResolution(PrinterHandle printer,
                               int16_t print_quality,
                               int16_t y_resolution);
int SetPrinterUserResolution(PrinterHandle printer,
                             int16_t print_quality,
                             int16_t y_resolution);
// Makes the queue the default printer; the previous default's name when it
// changed, else "".
std::string MakeDefaultPrinter(PrinterHandle printer);

namespace printer_internal {

// CUPS resolution texts: "600dpi" or "600x1200dpi".
std::optional<std::pair<int, int>> ParseResolution(const std::string& text);
std::string FormatResolution(int x, int y);

// The resolution text to store for a request against the current settings,
// or nothing when nothing is to be written (the print quality is already
// the requested one). Fields the queue does not announce keep their value.
std::optional<std::string> ResolutionToWrite(const PrinterDevMode& current,
                                             int16_t print_quality,
                                             int16_t y_resolution);

}  // namespace printer_internal

#endif  // CORE_JBASE_PRINTER_PRINTER_HELPER_H_
