// Golden-image comparison for the picture tests.
#include "support/image_compare.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "support/test_support.h"
#include "tessel/base/a_picturedecoder.h"

namespace test {

namespace {
// Checks a rendered picture against a stored PNG, or rewrites that PNG when the update variable is
// set. compareWithReference validates the buffer, then either saves it as the reference and
// passes, or decodes the reference and hands both pixel buffers to countDifferences. That function
// returns the count and a text report of linear indices, which the caller turns into coordinates
// for the failure message.
int channel(std::uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); }

std::string hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", v);
  return text;
}
}  // namespace

bool updatingGolden() {
  const char* v = std::getenv("KORVANE_UPDATE_GOLDEN");
  return v && std::strcmp(v, "1") == 0;
}

// A pixel is judged by its worst channel and counts once however many channels differ. With
// tolerance 2, 0xFF102030 against 0xFF102330 differs by 3 in green, so it adds one.
int countDifferences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int tolerance,
                     bool alpha, std::string* report, int maxReported) {
  // Unequal sizes return the larger size, which is never 0, so they cannot pass as a match; the
  // report is left untouched.
  if (a.size() != b.size()) return static_cast<int>(a.size() > b.size() ? a.size() : b.size());
  int count = 0;
  std::ostringstream out;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int worst = 0;
    // Shifts 0, 8 and 16 cover blue, green and red; 24, the alpha, is reached only on request.
    for (int shift = 0; shift < (alpha ? 32 : 24); shift += 8) {
      const int d = std::abs(channel(a[i], shift) - channel(b[i], shift));
      if (d > worst) worst = d;
    }
    if (worst > tolerance) {
      // The limit shortens the list only; counting goes on to the end.
      if (count < maxReported) out << "  #" << i << ": " << hex(a[i]) << " vs " << hex(b[i]) << "\n";
      ++count;
    }
  }
  if (report) *report = out.str();
  return count;
}

::testing::AssertionResult compareWithReference(const std::vector<std::uint32_t>& pixels, int width, int height,
                                                const std::string& reference, const ImageCompareOptions& options) {
  if (pixels.size() != std::size_t(width) * height || width <= 0 || height <= 0)
    return ::testing::AssertionFailure() << "bad actual picture " << width << "x" << height;
  const std::string refPath = std::string(KORVANE_TEST_DATA_DIR) + "/" + reference;
  // Update mode returns before any comparison, so a passing run in this mode proves nothing about
  // the old reference.
  if (updatingGolden()) {
    std::filesystem::create_directories(std::filesystem::path(refPath).parent_path());
    if (!picture_writePng(refPath.c_str(), pixels.data(), width, height))
      return ::testing::AssertionFailure() << "cannot write reference " << refPath;
    return ::testing::AssertionSuccess() << "reference written: " << refPath;
  }

  const std::string outDir = KORVANE_TEST_OUTPUT_DIR;
  std::filesystem::create_directories(outDir);
  const std::string actualPath = outDir + "/" + std::filesystem::path(reference).filename().string();
  // Every failure from here on goes through this lambda, so the actual picture is saved before the
  // message is built.
  auto fail = [&]() -> ::testing::AssertionResult {
    picture_writePng(actualPath.c_str(), pixels.data(), width, height);
    return ::testing::AssertionFailure() << "actual picture written to " << actualPath << "\n";
  };

  const std::string file = readFile(refPath);
  aPicture ref;
  if (file.empty() || !picture_decode(file.data(), file.size(), ref))
    return fail() << "cannot read reference " << refPath << " (KORVANE_UPDATE_GOLDEN=1 creates it)";
  if (ref.width != width || ref.height != height)
    return fail() << "size " << width << "x" << height << " differs from the reference's " << ref.width << "x"
                  << ref.height;

  std::string report;
  const int count =
      countDifferences(pixels, ref.pixels, options.tolerance, options.alpha, &report, options.maxReported);
  if (count == 0) return ::testing::AssertionSuccess();
  std::ostringstream which;
  // Index to (x, y) for the message; the report holds linear indices.
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    const auto hash = line.find('#'), colon = line.find(':');
    // With width 30, index 95 becomes (5, 3), since 95 = 3 * 30 + 5.
    const long index = std::strtol(line.c_str() + hash + 1, nullptr, 10);
    which << "  (" << index % width << ", " << index / width << ")" << line.substr(colon) << "\n";
  }
  return fail() << count << " of " << pixels.size() << " pixels differ by more than " << options.tolerance
                << " (actual vs reference):\n"
                << which.str();
}

}  // namespace test
