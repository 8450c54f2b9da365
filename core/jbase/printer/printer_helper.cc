#include "core/jbase/printer/printer_helper.h"

#include <cups/cups.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

struct PrinterHandleRecord {
  std::string name;
  std::string driver;
};

namespace {

constexpr char kDriverOption[] = "printer-make-and-model";
constexpr char kResolutionOption[] = "Resolution";
constexpr char kResolutionDefault[] = "printer-resolution-default";
// Device-mode levels.
constexpr int kPrinterLevel = 2;
constexpr int kGlobalLevel = 8;
constexpr int kUserLevel = 9;

// The queues CUPS knows, freed on destruction.
class Destinations {
 public:
  Destinations() { count_ = cupsGetDests2(CUPS_HTTP_DEFAULT, &list_); }
  Destinations(const Destinations&) = delete;
  Destinations& operator=(const Destinations&) = delete;
  ~Destinations() { cupsFreeDests(count_, list_); }

  cups_dest_t* begin() { return list_; }
  cups_dest_t* end() { return list_ + count_; }
  int count() const { return count_; }
  cups_dest_t* list() { return list_; }

  cups_dest_t* Find(const std::string& name) {
    for (cups_dest_t& dest : *this) {
      if (!dest.instance && name == dest.name)
        return &dest;
    }
    return nullptr;
  }

 private:
  cups_dest_t* list_ = nullptr;
  int count_ = 0;
};

std::string PrinterUri(const std::string& name) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr,
                   "localhost", 0, "/printers/%s", name.c_str());
  return uri;
}

// The queue's system-wide default resolution, from the CUPS server.
std::optional<std::pair<int, int>> ServerResolution(const std::string& name) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               PrinterUri(name).c_str());
  const char* const attributes[] = {kResolutionDefault};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD,
                "requested-attributes", 1, nullptr, attributes);
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  std::optional<std::pair<int, int>> result;
  if (ipp_attribute_t* attribute =
          ippFindAttribute(response, kResolutionDefault, IPP_TAG_RESOLUTION)) {
    int y = 0;
    ipp_res_t units;
    const int x = ippGetResolution(attribute, 0, &y, &units);
    if (units == IPP_RES_PER_CM) {
      result = std::make_pair(x * 254 / 100, y * 254 / 100);
    } else {
      result = std::make_pair(x, y);
    }
  }
  ippDelete(response);
  return result;
}

// The resolution a job of this user gets: the user's option, else the
// queue's default.
std::optional<std::pair<int, int>> UserResolution(const std::string& name) {
  cups_dest_t* dest =
      cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
  if (!dest)
    return std::nullopt;
  std::optional<std::pair<int, int>> result;
  if (const char* value =
          cupsGetOption(kResolutionOption, dest->num_options, dest->options)) {
    result = printer_internal::ParseResolution(value);
  }
  cupsFreeDests(1, dest);
  return result ? result : ServerResolution(name);
}

int ReadDevMode(PrinterHandle printer, int level, PrinterDevMode* dev_mode) {
  if (!printer || !dev_mode)
    return -1;
  const std::optional<std::pair<int, int>> resolution =
      level == kGlobalLevel ? ServerResolution(printer->name)
                            : UserResolution(printer->name);
  if (!resolution)
    return -1;
  PrinterDevMode mode;
  std::snprintf(mode.device_name, sizeof(mode.device_name), "%s",
                printer->name.c_str());
  mode.fields = DM_PRINTQUALITY | DM_YRESOLUTION;
  mode.print_quality = static_cast<int16_t>(resolution->first);
  mode.y_resolution = static_cast<int16_t>(resolution->second);
  *dev_mode = mode;
  return 0;
}

bool WriteServerResolution(const std::string& name, const std::string& text) {
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               PrinterUri(name).c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
               nullptr, cupsUser());
  ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_NAME, "Resolution-default",
               nullptr, text.c_str());
  ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
  return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
}

bool WriteUserResolution(const std::string& name, const std::string& text) {
  Destinations dests;
  cups_dest_t* dest = dests.Find(name);
  if (!dest)
    return false;
  dest->num_options = cupsAddOption(kResolutionOption, text.c_str(),
                                    dest->num_options, &dest->options);
  return cupsSetDests2(CUPS_HTTP_DEFAULT, dests.count(), dests.list()) == 0;
}

int SetLevelResolution(PrinterHandle printer,
                       int level,
                       int16_t print_quality,
                       int16_t y_resolution) {
  PrinterDevMode current;
  if (ReadDevMode(printer, level, &current) != 0)
    return -1;
  const std::optional<std::string> text =
      printer_internal::ResolutionToWrite(current, print_quality, y_resolution);
  if (!text)
    return 0;
  const bool written = level == kGlobalLevel
                           ? WriteServerResolution(printer->name, *text)
                           : WriteUserResolution(printer->name, *text);
  return written ? 0 : -1;
}

}  // namespace

namespace printer_internal {

std::optional<std::pair<int, int>> ParseResolution(const std::string& text) {
  int x = 0, y = 0;
  char tail[8] = {};
  if (std::sscanf(text.c_str(), "%dx%d%7s", &x, &y, tail) == 3 &&
      std::strcmp(tail, "dpi") == 0 && x > 0 && y > 0 && x <= 32767 &&
      y <= 32767) {
    return std::make_pair(x, y);
  }
  if (std::sscanf(text.c_str(), "%d%7s", &x, tail) == 2 &&
      std::strcmp(tail, "dpi") == 0 && x > 0 && x <= 32767) {
    return std::make_pair(x, x);
  }
  return std::nullopt;
}

std::string FormatResolution(int x, int y) {
  char text[32];
  if (x == y)
    std::snprintf(text, sizeof(text), "%ddpi", x);
  else
    std::snprintf(text, sizeof(text), "%dx%ddpi", x, y);
  return text;
}

std::optional<std::string> ResolutionToWrite(const PrinterDevMode& current,
                                             int16_t print_quality,
                                             int16_t y_resolution) {
  if (current.print_quality == print_quality)
    return std::nullopt;
  const int x =
      current.fields & DM_PRINTQUALITY ? print_quality : current.print_quality;
  const int y =
      current.fields & DM_YRESOLUTION ? y_resolution : current.y_resolution;
  if (x <= 0 || y <= 0)
    return std::nullopt;
  return FormatResolution(x, y);
}

}  // namespace printer_internal

std::string FindPrinterNameByDriver(const std::string& driver_name) {
  Destinations dests;
  for (cups_dest_t& dest : dests) {
    const char* driver =
        cupsGetOption(kDriverOption, dest.num_options, dest.options);
    if (!dest.instance && driver && driver_name == driver)
      return dest.name;
  }
  return std::string();
}

PrinterHandle OpenPrinterByDriverName(const std::string& driver_name) {
  const std::string name = FindPrinterNameByDriver(driver_name);
  if (name.empty())
    return nullptr;
  return new PrinterHandleRecord{name, driver_name};
}

bool ClosePrinterHandle(PrinterHandle printer) {
  if (!printer)
    return false;
  delete printer;
  return true;
}

std::string GetPrinterNameOf(PrinterHandle printer) {
  return printer ? printer->name : std::string();
}

std::string GetPrinterDriverNameOf(PrinterHandle printer) {
  return printer && !printer->name.empty() ? printer->driver : std::string();
}

int GetPrinterDevMode(PrinterHandle printer, PrinterDevMode* dev_mode) {
  return ReadDevMode(printer, kPrinterLevel, dev_mode);
}

int GetPrinterGlobalDevMode(PrinterHandle printer, PrinterDevMode* dev_mode) {
  return ReadDevMode(printer, kGlobalLevel, dev_mode);
}

int GetPrinterUserDevMode(PrinterHandle printer, PrinterDevMode* dev_mode) {
  return ReadDevMode(printer, kUserLevel, dev_mode);
}

int GetPrinterDevModeByDriver(const std::string& driver_name,
                              PrinterDevMode* dev_mode) {
  PrinterHandle printer = OpenPrinterByDriverName(driver_name);
  if (!printer)
    return -1;
  const int result = GetPrinterDevMode(printer, dev_mode);
  ClosePrinterHandle(printer);
  return result;
}

int GetPrinterJobCount(PrinterHandle printer) {
  if (!printer)
    return 0;
  cups_job_t* jobs = nullptr;
  const int count =
      cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer->name.c_str(), 0,
                   CUPS_WHICHJOBS_ACTIVE);
  cupsFreeJobs(count, jobs);
  return count > 0 ? count : 0;
}

int GetPrinterJobCountByDriver(const std::string& driver_name) {
  PrinterHandle printer = OpenPrinterByDriverName(driver_name);
  if (!printer)
    return 0;
  const int count = GetPrinterJobCount(printer);
  ClosePrinterHandle(printer);
  return count;
}

bool HasPrintJob(PrinterHandle printer, const std::string& text) {
  if (!printer || text.empty())
    return false;
  cups_job_t* jobs = nullptr;
  const int count =
      cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer->name.c_str(), 0,
                   CUPS_WHICHJOBS_ACTIVE);
  bool found = false;
  for (int i = 0; i < count && !found; ++i)
    found = jobs[i].title && std::strstr(jobs[i].title, text.c_str());
  cupsFreeJobs(count, jobs);
  return found;
}

int SetPrinterGlobalResolution(PrinterHandle printer,
                               int16_t print_quality,
                               int16_t y_resolution) {
  return SetLevelResolution(printer, kGlobalLevel, print_quality, y_resolution);
}

int SetPrinterUserResolution(PrinterHandle printer,
                             int16_t print_quality,
                             int16_t y_resolution) {
  return SetLevelResolution(printer, kUserLevel, print_quality, y_resolution);
}

int SetPrinterResolution(const std::string& driver_name,
                         int16_t print_quality,
                         int16_t y_resolution) {
  PrinterHandle printer = OpenPrinterByDriverName(driver_name);
  if (!printer)
    return -1;
  SetPrinterGlobalResolution(printer, print_quality, y_resolution);
  SetPrinterUserResolution(printer, print_quality, y_resolution);
  ClosePrinterHandle(printer);
  return 0;
}

std::string MakeDefaultPrinter(PrinterHandle printer) {
  if (!printer)
    return std::string();
  Destinations dests;
  cups_dest_t* target = dests.Find(printer->name);
  if (!target)
    return std::string();
  std::string previous;
  for (cups_dest_t& dest : dests) {
    if (dest.is_default)
      previous = dest.name;
  }
  if (previous == printer->name)
    return std::string();
  for (cups_dest_t& dest : dests)
    dest.is_default = &dest == target;
  if (cupsSetDests2(CUPS_HTTP_DEFAULT, dests.count(), dests.list()) != 0)
    return std::string();
  return previous;
}
