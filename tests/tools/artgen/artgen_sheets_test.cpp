// The pictures the build draws: every sheet content/art/SHEETS.md describes exists with that size
// and decodes with the engine's decoder; frame borders and empty end frames the game relies on;
// wall tiles that match their neighbour masks; the first-start cache merge and the image lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/graphics/a_cacheserver.h"
#include "tessel/graphics/a_image.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/graphics/a_picturedecoder.h"
#include "tessel/platform/null/a_nullrenderdevice.h"

namespace {

const std::string kImages = std::string(KORVANE_DATA_DIR) + "/images/";

bool decodeFile(const std::string& path, aPicture& picture) {
  const std::string data = test::readFile(path);
  return !data.empty() && picture_decode(data.data(), data.size(), picture);
}

std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t`"), b = s.find_last_not_of(" \t`");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string cell;
  std::getline(in, cell, '|');  // before the first bar
  while (std::getline(in, cell, '|')) out.push_back(trim(cell));
  return out;
}

struct Described {
  std::string name;
  int width, height, frameW, frameH;  // frame 0 = whole picture
};

// "W × H" exactly (the multiplication sign in UTF-8).
bool parseSize(const std::string& cell, int& w, int& h) {
  int used = 0;
  return std::sscanf(cell.c_str(), "%d \xC3\x97 %d%n", &w, &h, &used) == 2 &&
         used == static_cast<int>(cell.size());
}

bool isName(const std::string& s) {
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Rows of the SHEETS.md tables whose second column is a size "W × H"; the first column names one
// or more images (comma-separated, remarks in parentheses dropped).
std::vector<Described> describedSheets() {
  std::ifstream in(KORVANE_SHEETS_MD);
  std::vector<Described> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("|", 0) != 0) continue;
    const auto c = cells(line);
    int w = 0, h = 0, fw = 0, fh = 0;
    if (c.size() < 3 || !parseSize(c[1], w, h)) continue;
    if (!parseSize(c[2], fw, fh)) fw = fh = 0;
    std::string names;
    int depth = 0;
    for (char ch : c[0]) {
      if (ch == '(') ++depth;
      if (depth == 0) names += ch;
      if (ch == ')' && depth > 0) --depth;
    }
    std::stringstream list(names);
    std::string n;
    while (std::getline(list, n, ',')) {
      n = trim(n);
      if (isName(n)) out.push_back({n, w, h, fw, fh});
    }
  }
  return out;
}

// A drawn picture: the PNG, or for a cached one the JPEG colour (its mask checked alongside).
bool loadDrawn(const std::string& name, aPicture& picture) {
  if (std::filesystem::exists(kImages + name + ".png")) return decodeFile(kImages + name + ".png", picture);
  aPicture mask;
  if (!decodeFile(kImages + "src/" + name + ".jpg", picture) ||
      !decodeFile(kImages + "src/" + name + "_mask.png", mask))
    return false;
  EXPECT_EQ(mask.width, picture.width) << name;
  EXPECT_EQ(mask.height, picture.height) << name;
  return true;
}

unsigned alphaAt(const aPicture& p, int x, int y) { return p.pixels[y * p.width + x] >> 24; }

TEST(ArtSheets, EveryDescribedSheetExistsWithItsSizeAndFrameGrid) {
  const auto sheets = describedSheets();
  // The description covers the whole set: hero, five enemies with five coats, the items, four
  // tilesets, the panels; a parse that found only a few rows would prove nothing.
  ASSERT_GE(sheets.size(), 60u);
  std::set<std::string> seen;
  for (const auto& s : sheets) {
    SCOPED_TRACE(s.name);
    EXPECT_TRUE(seen.insert(s.name).second) << "described twice";
    aPicture p;
    ASSERT_TRUE(loadDrawn(s.name, p));
    EXPECT_EQ(p.width, s.width);
    EXPECT_EQ(p.height, s.height);
    if (s.frameW > 0) {
      EXPECT_EQ(s.width % s.frameW, 0);
      EXPECT_EQ(s.height % s.frameH, 0);
    }
  }
  for (const char* loc : {"Garden", "Caves", "Frost", "Neon"}) {
    aPicture p;
    ASSERT_TRUE(loadDrawn(std::string("Back") + loc, p)) << loc;
    EXPECT_EQ(p.width, 600);
    EXPECT_EQ(p.height, 600);
  }
}

struct AtlasRect {
  std::string image;
  int x, y, w, h;
};

// Rectangles "x,y,w,h" in the tables of the sections about the bonuses (StaticRect, cut from
// StatusBonus) and about the particle atlas.
std::vector<AtlasRect> describedRects() {
  std::ifstream in(KORVANE_SHEETS_MD);
  std::vector<AtlasRect> out;
  std::string line, image;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) {
      image = line.find("Bonuses") != std::string::npos     ? "StatusBonus"
              : line.find("Particles") != std::string::npos ? "Particles"
                                                            : "";
      continue;
    }
    if (image.empty() || line.rfind("|", 0) != 0) continue;
    for (const auto& cell : cells(line)) {
      AtlasRect r{image, 0, 0, 0, 0};
      int used = 0;
      if (std::sscanf(cell.c_str(), "%d,%d,%d,%d%n", &r.x, &r.y, &r.w, &r.h, &used) == 4 &&
          used == static_cast<int>(cell.size()))
        out.push_back(r);
    }
  }
  return out;
}

// Every icon and particle texture the configuration is told to cut lies inside its atlas and
// shows something; a rectangle pointing at an empty place would draw nothing in the game.
TEST(ArtSheets, DescribedAtlasRectanglesHoldPictures) {
  const auto rects = describedRects();
  ASSERT_GE(rects.size(), 40u);  // 22 bonuses, 20 particle textures
  std::map<std::string, aPicture> atlases;
  for (const auto& r : rects) {
    SCOPED_TRACE(r.image + " " + std::to_string(r.x) + "," + std::to_string(r.y));
    aPicture& p = atlases[r.image];
    if (p.pixels.empty()) ASSERT_TRUE(loadDrawn(r.image, p));
    ASSERT_GT(r.w, 0);
    ASSERT_GT(r.h, 0);
    ASSERT_LE(r.x + r.w, p.width);
    ASSERT_LE(r.y + r.h, p.height);
    int shown = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) shown += alphaAt(p, x, y) > 64;
    EXPECT_GT(shown, r.w * r.h / 20);
  }
}

// Sets are drawn with their frame inset by one pixel: nothing may be lost in that border.
TEST(ArtSheets, SetFramesKeepAnEmptyBorder) {
  for (const auto& s : describedSheets()) {
    if (s.frameW != 40 && s.frameW != 48) continue;
    SCOPED_TRACE(s.name);
    aPicture p;
    ASSERT_TRUE(loadDrawn(s.name, p));
    for (int fy = 0; fy < p.height; fy += s.frameH)
      for (int fx = 0; fx < p.width; fx += s.frameW)
        for (int k = 0; k < s.frameW; ++k) {
          ASSERT_EQ(alphaAt(p, fx + k, fy), 0u) << fx << "," << fy;
          ASSERT_EQ(alphaAt(p, fx + k, fy + s.frameH - 1), 0u) << fx << "," << fy;
          ASSERT_EQ(alphaAt(p, fx, fy + k % s.frameH), 0u) << fx << "," << fy;
          ASSERT_EQ(alphaAt(p, fx + s.frameW - 1, fy + k % s.frameH), 0u) << fx << "," << fy;
        }
  }
}

struct FrameCase {
  const char* sheet;
  int frameW, frameH;
  std::vector<int> empty, drawn;  // frame numbers
};

void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.sheet; }

class ArtFrames : public ::testing::TestWithParam<FrameCase> {};

// Animations that stay on screen on their last frame (or rest on frame 0) must end empty there.
TEST_P(ArtFrames, EmptyWhereTheGameLeavesThemShowing) {
  const FrameCase& c = GetParam();
  aPicture p;
  ASSERT_TRUE(loadDrawn(c.sheet, p));
  const int cols = p.width / c.frameW;
  auto opaque = [&](int frame) {
    int n = 0;
    const int fx = (frame % cols) * c.frameW, fy = (frame / cols) * c.frameH;
    for (int y = 0; y < c.frameH; ++y)
      for (int x = 0; x < c.frameW; ++x) n += alphaAt(p, fx + x, fy + y) > 0;
    return n;
  };
  for (int f : c.empty) EXPECT_EQ(opaque(f), 0) << "frame " << f;
  for (int f : c.drawn) EXPECT_GT(opaque(f), 40) << "frame " << f;
}

INSTANTIATE_TEST_SUITE_P(
    EndFrames, ArtFrames,
    ::testing::Values(FrameCase{"HeroDeath", 48, 48, {7, 15, 23, 31}, {0, 3, 8, 24}},
                      FrameCase{"GhostExplosion", 64, 64, {9}, {0, 4}},
                      FrameCase{"GhostDeath", 48, 48, {7}, {0, 3}},
                      FrameCase{"PortalExitBlue", 48, 48, {0, 9}, {2, 5}},
                      FrameCase{"PortalExitPink", 48, 48, {0, 9}, {2, 5}},
                      FrameCase{"PortalExitGreen", 48, 48, {0, 9}, {2, 5}},
                      FrameCase{"Hero", 40, 40, {}, {0, 5, 6, 23}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.sheet); });

// Tile i of a tileset is the i-th reduced neighbour mask: a joined side reaches its edge, an open
// side leaves the gap to the floor.
TEST(ArtTiles, WallTilesFollowTheirNeighbourMasks) {
  std::vector<int> masks;
  for (int m = 0; m < 256; ++m) {
    int r = m & 15;
    if ((m & 16) && (m & 1) && (m & 4)) r |= 16;
    if ((m & 32) && (m & 2) && (m & 4)) r |= 32;
    if ((m & 64) && (m & 1) && (m & 8)) r |= 64;
    if ((m & 128) && (m & 2) && (m & 8)) r |= 128;
    if (r == m) masks.push_back(m);
  }
  ASSERT_EQ(masks.size(), 47u);
  for (const char* set : {"TilesGarden", "TilesCaves", "TilesFrost", "TilesNeon"}) {
    SCOPED_TRACE(set);
    aPicture p;
    ASSERT_TRUE(loadDrawn(set, p));
    for (int i = 0; i < 47; ++i) {
      const int m = masks[i], tx = (i % 10) * 30, ty = (i / 10) * 30;
      SCOPED_TRACE("tile " + std::to_string(i) + " mask " + std::to_string(m));
      EXPECT_EQ(alphaAt(p, tx + 15, ty + 15), 255u);
      // Middle of each side: L, R, U, D.
      const int side[4][2] = {{0, 15}, {29, 15}, {15, 0}, {15, 29}};
      for (int b = 0; b < 4; ++b) {
        const unsigned a = alphaAt(p, tx + side[b][0], ty + side[b][1]);
        if (m & (1 << b))
          EXPECT_EQ(a, 255u) << "side " << b;
        else
          EXPECT_LT(a, 160u) << "side " << b;
      }
      // Corners: UL, UR, DL, DR are filled exactly when the diagonal is joined.
      const int corner[4][2] = {{0, 0}, {29, 0}, {0, 29}, {29, 29}};
      for (int b = 0; b < 4; ++b) {
        const unsigned a = alphaAt(p, tx + corner[b][0], ty + corner[b][1]);
        if (m & (16 << b))
          EXPECT_EQ(a, 255u) << "corner " << b;
        else
          EXPECT_LT(a, 160u) << "corner " << b;
      }
    }
    auto count = [&](int tile) {
      int n = 0;
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) n += alphaAt(p, (tile % 10) * 30 + x, (tile / 10) * 30 + y) > 0;
      return n;
    };
    for (int t : {50, 51, 52, 53, 54, 55, 56, 57, 70}) EXPECT_GT(count(t), 20) << "tile " << t;
    for (int t = 60; t < 70; ++t) EXPECT_EQ(count(t), 0) << "tile " << t;
    EXPECT_EQ(count(47) + count(48) + count(49), 0);
  }
}

int channelGap(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8)
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return worst;
}

// Two wall tiles side by side, chosen by the compiler's rule for the same stretch of wall, must
// meet without a seam: the last pixel column of the left tile and the first of the right one (and
// the same for rows) differ no more than neighbouring pixels inside one tile do.
TEST(ArtTiles, JoinedWallTilesMeetWithoutSeams) {
  auto reduce = [](int m) {
    const bool l = m & 1, r = m & 2, u = m & 4, d = m & 8;
    if (!(u && l)) m &= ~16;
    if (!(u && r)) m &= ~32;
    if (!(d && l)) m &= ~64;
    if (!(d && r)) m &= ~128;
    return m;
  };
  std::vector<int> masks;
  for (int m = 0; m < 256; ++m)
    if (reduce(m) == m) masks.push_back(m);
  auto tileOf = [&](int m) { return static_cast<int>(std::find(masks.begin(), masks.end(), m) - masks.begin()); };
  for (const char* set : {"TilesGarden", "TilesCaves", "TilesFrost", "TilesNeon"}) {
    SCOPED_TRACE(set);
    aPicture p;
    ASSERT_TRUE(loadDrawn(set, p));
    auto px = [&](int tile, int x, int y) { return p.pixels[((tile / 10) * 30 + y) * p.width + (tile % 10) * 30 + x]; };
    // The four cells beside the joint (above and below each of the two tiles) take every value.
    for (int cells = 0; cells < 16; ++cells) {
      const bool au = cells & 1, bu = cells & 2, ad = cells & 4, bd = cells & 8;
      // Horizontal: A left of B.
      const int a = tileOf(reduce(2 | (au ? 4 : 0) | (ad ? 8 : 0) | (bu ? 32 : 0) | (bd ? 128 : 0)));
      const int b = tileOf(reduce(1 | (bu ? 4 : 0) | (bd ? 8 : 0) | (au ? 16 : 0) | (ad ? 64 : 0)));
      // Vertical: A above B, the side cells left and right of each.
      const int c = tileOf(reduce(8 | (au ? 1 : 0) | (ad ? 2 : 0) | (bu ? 64 : 0) | (bd ? 128 : 0)));
      const int d = tileOf(reduce(4 | (bu ? 1 : 0) | (bd ? 2 : 0) | (au ? 16 : 0) | (ad ? 32 : 0)));
      ASSERT_LT(std::max({a, b, c, d}), 47);
      int across = 0, inside = 0;
      for (int k = 0; k < 30; ++k) {
        across = std::max({across, channelGap(px(a, 29, k), px(b, 0, k)), channelGap(px(c, k, 29), px(d, k, 0))});
        inside = std::max({inside, channelGap(px(a, 28, k), px(a, 29, k)), channelGap(px(b, 0, k), px(b, 1, k)),
                           channelGap(px(c, k, 28), px(c, k, 29)), channelGap(px(d, k, 0), px(d, k, 1))});
      }
      EXPECT_LE(across, inside + 12) << "cells " << cells << " tiles " << a << "|" << b << " and " << c << "/" << d;
    }
  }
}

std::vector<std::string> lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  std::string l;
  while (std::getline(in, l))
    if (!trim(l).empty()) out.push_back(l);
  return out;
}

// A fresh install: only the data the build made, the cache outputs not there yet.
class ArtFirstStart : public ::testing::Test {
 protected:
  ArtFirstStart() {
    std::filesystem::copy(kImages, dir.file("images"), std::filesystem::copy_options::recursive);
    for (const auto& l : lines(dir.file("images/cache.txt"))) {
      std::istringstream in(l);
      std::string out;
      in >> out;
      std::filesystem::remove(dir.file("images/" + out));
    }
    files.assign("gamedata", dir.path().c_str());
  }
  test::TempDir dir;
  aFileServer files;
};

TEST_F(ArtFirstStart, CacheMergesEveryPictureAndTheListsLoadWithoutMisses) {
  const auto cacheLines = lines(dir.file("images/cache.txt"));
  ASSERT_GE(cacheLines.size(), 5u);  // the four backgrounds and the status panel at least
  test::LogCapture log;
  {
    aCacheServer cache;
    cache.readList("gamedata:images/cache.txt", "gamedata:images");
    ASSERT_EQ(cache.entries().size(), cacheLines.size());
    EXPECT_TRUE(cache.process());
  }
  for (const auto& l : cacheLines) {
    std::istringstream in(l);
    std::string out, colour, mask;
    in >> out >> colour >> mask;
    SCOPED_TRACE(out);
    EXPECT_TRUE(log.contains("Cached: " + dir.file("images/" + out)));
    aPicture merged, c;
    ASSERT_TRUE(decodeFile(dir.file("images/" + out), merged));
    ASSERT_TRUE(decodeFile(dir.file("images/" + colour), c));
    EXPECT_EQ(merged.width, c.width);
    EXPECT_EQ(merged.height, c.height);
  }

  aNullRenderDevice device;
  platform_setRenderDevice(&device);
  {
    aImageManager images("gamedata:images", "gamedata:images/properties.txt", "gamedata:images");
    images.loadList("preload.txt");
    images.loadList("load.txt");
    const auto names = lines(dir.file("images/load.txt"));
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
      aImage* image = images.getImage(name.c_str());
      ASSERT_NE(image, nullptr) << name;
      EXPECT_GT(image->width(), 0) << name;
    }
    for (const char* name : {"Hero", "HeroDeath", "HeroArrow", "GhostGray", "GhostFreeze", "GhostEyesFall",
                             "GhostEyesMove", "GhostExplosion", "GhostDeath", "Alphabet", "Particles",
                             "Status", "StatusBonus", "Arrow"})
      EXPECT_NE(images.getImage(name), nullptr) << name;
  }
  platform_setRenderDevice(nullptr);
  for (const char* bad : {"Cannot find", "Unknown image format", "Error load texture", "DevIL"})
    EXPECT_FALSE(log.contains(bad)) << log.text();
}

}  // namespace
