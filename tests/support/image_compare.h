// Compares rendered pixels with a reference PNG under tests/data within a per-channel tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct ImageCompareOptions {
  int tolerance = 2;     // largest accepted difference of one channel
  bool alpha = false;    // compare the alpha channel too (back buffers are opaque)
  int maxReported = 10;  // differing pixels listed in the failure message
};

// `reference` is relative to KORVANE_TEST_DATA_DIR ("graphics/sprite_rotate.png"). On a mismatch
// the actual picture is written to KORVANE_TEST_OUTPUT_DIR under the reference's file name and
// the failure says how many and which pixels differ. With KORVANE_UPDATE_GOLDEN=1 in the
// environment the reference is written instead (and the comparison passes).
::testing::AssertionResult compareWithReference(const std::vector<std::uint32_t>& pixels, int width, int height,
                                                const std::string& reference, const ImageCompareOptions& options = {});

// Counts the pixels of two equally sized buffers that differ by more than the tolerance.
int countDifferences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int tolerance,
                     bool alpha = false, std::string* report = nullptr, int maxReported = 10);

bool updatingGolden();

}  // namespace test
