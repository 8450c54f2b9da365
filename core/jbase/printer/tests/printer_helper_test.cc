#include "core/jbase/printer/printer_helper.h"

#include <gtest/gtest.h>

namespace {

using printer_internal::FormatResolution;
using printer_internal::ParseResolution;
using printer_internal::ResolutionToWrite;

constexpr char kVirtualDriver[] = "Hadrelvanix Driver";

TEST(PrinterHelperTest, ResolutionTexts) {
  const struct {
    const char* text;
    std::optional<std::pair<int, int>> expected;
  } cases[] = {
      {"600dpi", std::make_pair(600, 600)},
      {"300x600dpi", std::make_pair(300, 600)},
      {"1200x1200dpi", std::make_pair(1200, 1200)},
      {"600dpcm", std::nullopt},
      {"0dpi", std::nullopt},
      {"-300dpi", std::nullopt},
      {"99999dpi", std::nullopt},
      {"fast", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, ParseResolution(c.text)) << c.text;
  EXPECT_EQ("600dpi", FormatResolution(600, 600));
  EXPECT_EQ("300x600dpi", FormatResolution(300, 600));
}

PrinterDevMode Mode(uint32_t fields, int16_t quality, int16_t y) {
  PrinterDevMode mode;
  mode.fields = fields;
  mode.print_quality = quality;
  mode.y_resolution = y;
  return mode;
}

TEST(PrinterHelperTest, WhatASettingWrites) {
  const uint32_t both = DM_PRINTQUALITY | DM_YRESOLUTION;
  // The same print quality writes nothing, even for another vertical value.
  EXPECT_EQ(std::nullopt, ResolutionToWrite(Mode(both, 600, 600), 600, 1200));
  EXPECT_EQ("300x150dpi", *ResolutionToWrite(Mode(both, 600, 600), 300, 150));
  // Only the print quality is announced: the vertical value stays.
  EXPECT_EQ("300x600dpi",
            *ResolutionToWrite(Mode(DM_PRINTQUALITY, 600, 600), 300, 150));
  EXPECT_EQ("600x150dpi",
            *ResolutionToWrite(Mode(DM_YRESOLUTION, 600, 600), 300, 150));
}

// This machine has no print queue of the virtual printer's driver (nor a
// CUPS server in the test environment): every call reports failure.
TEST(PrinterHelperTest, NoPrinterIsAFailure) {
  ASSERT_TRUE(FindPrinterNameByDriver(kVirtualDriver).empty());
  EXPECT_EQ(-1, SetPrinterResolution(kVirtualDriver, 600, 600));
  EXPECT_EQ(nullptr, OpenPrinterByDriverName(kVirtualDriver));
  PrinterDevMode mode;
  EXPECT_EQ(-1, GetPrinterDevModeByDriver(kVirtualDriver, &mode));
  EXPECT_EQ(0, GetPrinterJobCountByDriver(kVirtualDriver));
  EXPECT_EQ(-1, GetPrinterDevMode(nullptr, &mode));
  EXPECT_EQ(-1, GetPrinterGlobalDevMode(nullptr, &mode));
  EXPECT_EQ(-1, GetPrinterUserDevMode(nullptr, &mode));
  EXPECT_EQ(-1, SetPrinterGlobalResolution(nullptr, 600, 600));
  EXPECT_EQ(-1, SetPrinterUserResolution(nullptr, 600, 600));
  EXPECT_FALSE(HasPrintJob(nullptr, "page"));
  EXPECT_EQ(0, GetPrinterJobCount(nullptr));
  EXPECT_EQ("", MakeDefaultPrinter(nullptr));
  EXPECT_FALSE(ClosePrinterHandle(nullptr));
  EXPECT_EQ("", GetPrinterNameOf(nullptr));
  EXPECT_EQ("", GetPrinterDriverNameOf(nullptr));
}

}  // namespace
