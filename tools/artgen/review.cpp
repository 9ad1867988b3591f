// Review screens: one made-up level per location put together from the sheets the way the game
// draws them (panel, background, wall tiles by neighbour mask, objects, actors), so joins, sizes
// and offsets can be judged by eye. They go to the review directory, never into the data.
#include "art.h"

#include <cmath>
#include <string>
#include <vector>

namespace art {

namespace {

// # wall, . pellet, B breakable wall, o fruit, e effect bonus, L letter, S story bonus,
// X a breakable wall already broken (its overlays shown), H hero, 1-4 enemies, P birth point,
// D door, b button, ^ spikes, > portal entrance, < exit.
const char* kLayout[20] = {
    "####################",
    "#........#.........#",
    "#.##.###.#.###.##.o#",
    "#.##.###.#.###.##.##",
    "#....e.....L.......#",
    "#.##.#.##X##.#.##..#",
    "#....#...#...#.....#",
    "####.###.#.###.#####",
    "#>...#...1...#....b#",
    "####.#.##P##.#.##D##",
    "#......#2 3#.......#",
    "####.#.#####.#.#####",
    "#...^#...4...#.....#",
    "####.#.#####.#.###.#",
    "#........#......S..#",
    "#.##.###.#.###.###.#",
    "#..#.....H.....#..<#",
    "##.#.#.#####.#.#.###",
    "#....#...B...#.....#",
    "####################",
};

bool solidAt(int r, int c) {
  if (r < 0 || r >= 20 || c < 0 || c >= 20) return true;
  return kLayout[r][c] == '#' || kLayout[r][c] == 'B' || kLayout[r][c] == 'X';
}

bool wallAt(int r, int c) { return solidAt(r, c) && !(r >= 0 && r < 20 && c >= 0 && c < 20 && kLayout[r][c] == 'X'); }

int tileFor(int r, int c, const std::vector<int>& masks) {
  int m = 0;
  const bool L = solidAt(r, c - 1), R = solidAt(r, c + 1), U = solidAt(r - 1, c), D = solidAt(r + 1, c);
  m |= L ? 1 : 0;
  m |= R ? 2 : 0;
  m |= U ? 4 : 0;
  m |= D ? 8 : 0;
  if (U && L && solidAt(r - 1, c - 1)) m |= 16;
  if (U && R && solidAt(r - 1, c + 1)) m |= 32;
  if (D && L && solidAt(r + 1, c - 1)) m |= 64;
  if (D && R && solidAt(r + 1, c + 1)) m |= 128;
  for (std::size_t i = 0; i < masks.size(); ++i)
    if (masks[i] == m) return static_cast<int>(i);
  return 0;
}

std::vector<int> reducedMasks() {
  std::vector<int> out;
  for (int m = 0; m < 256; ++m) {
    int r = m & 15;
    if ((m & 16) && (m & 1) && (m & 4)) r |= 16;
    if ((m & 32) && (m & 2) && (m & 4)) r |= 32;
    if ((m & 64) && (m & 1) && (m & 8)) r |= 64;
    if ((m & 128) && (m & 2) && (m & 8)) r |= 128;
    if (r == m) out.push_back(m);
  }
  return out;
}

struct Painter {
  const Output& out;
  cairo_t* cr;

  // Draws frame i of a sheet with the given frame size so that the point (ox, oy) of the frame
  // (the drawing offset) lands on screen (x, y); inset = the one-pixel inset of set-drawn actors.
  void frame(const char* name, int fw, int fh, int i, double x, double y, double ox, double oy, bool inset = false) {
    cairo_surface_t* s = out.find(name);
    if (!s) return;
    const int cols = cairo_image_surface_get_width(s) / fw;
    const int sx = (i % cols) * fw + (inset ? 1 : 0), sy = (i / cols) * fh + (inset ? 1 : 0);
    const int w = fw - (inset ? 2 : 0), h = fh - (inset ? 2 : 0);
    const double dx = x - ox, dy = y - oy;
    cairo_save(cr);
    cairo_rectangle(cr, dx, dy, w, h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, s, dx - sx, dy - sy);
    cairo_paint(cr);
    cairo_restore(cr);
  }
};

// Part (px, py, w, h) of tile t drawn at the same place within cell (r, c).
void tile(cairo_t* cr, cairo_surface_t* ts, int t, int r, int c, int px, int py, int w, int h) {
  cairo_save(cr);
  cairo_rectangle(cr, 200 + c * 30 + px, r * 30 + py, w, h);
  cairo_clip(cr);
  cairo_set_source_surface(cr, ts, 200 + c * 30 - (t % 10) * 30, r * 30 - (t / 10) * 30);
  cairo_paint(cr);
  cairo_restore(cr);
}

void preview(Output& out, int loc, const char* theme) {
  cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 600);
  cairo_t* cr = cairo_create(page);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  Painter p{out, cr};
  const std::string back = std::string("Back") + theme, tiles = std::string("Tiles") + theme;
  if (cairo_surface_t* b = out.find(back)) {
    cairo_set_source_surface(cr, b, 200, 0);
    cairo_paint(cr);
  }
  const auto masks = reducedMasks();
  cairo_surface_t* ts = out.find(tiles);
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 20; ++c) {
      const char k = kLayout[r][c];
      if (!ts || (k != '#' && k != 'B')) continue;
      const int t = (k == 'B') ? 50 : tileFor(r, c, masks);
      tile(cr, ts, t, r, c, 0, 0, 30, 30);
    }
  // Broken walls as the grid draws them: rubble in the cell, half pieces against solid
  // neighbours, edge pieces on those neighbours (HorOverlay 52,53,54, VerOverlay 55,56,57).
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 20; ++c) {
      if (!ts || kLayout[r][c] != 'X') continue;
      tile(cr, ts, 51, r, c, 0, 0, 30, 30);
      if (wallAt(r, c - 1)) {
        tile(cr, ts, 53, r, c, 0, 0, 15, 30);
        tile(cr, ts, 52, r, c - 1, 0, 0, 30, 30);
      }
      if (wallAt(r, c + 1)) {
        tile(cr, ts, 53, r, c, 15, 0, 15, 30);
        tile(cr, ts, 54, r, c + 1, 0, 0, 30, 30);
      }
      if (wallAt(r - 1, c)) {
        tile(cr, ts, 56, r, c, 0, 0, 30, 15);
        tile(cr, ts, 55, r - 1, c, 0, 0, 30, 30);
      }
      if (wallAt(r + 1, c)) {
        tile(cr, ts, 56, r, c, 0, 15, 30, 15);
        tile(cr, ts, 57, r + 1, c, 0, 0, 30, 30);
      }
    }
  const char* fruit[4] = {"FruitCherry", "FruitPear", "FruitGrapes", "FruitApple"};
  const char* story[4] = {"StoryAcorn", "StoryGem", "StoryBell", "StoryStar"};
  const char* effects[4] = {"BonusFreeze", "BonusBomb", "BonusFlee", "BonusGas"};
  const char* enemies[4] = {"EnemyRed", "EnemyPurple", "EnemyTeal", "EnemyOrange"};
  const char* coats[4] = {"CoatHorns", "CoatCrown", "CoatHelmet", "CoatBow"};
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 20; ++c) {
      const double x = 200 + c * 30 + 15, y = r * 30 + 15;
      switch (kLayout[r][c]) {
        case '.': p.frame("Pellet", 16, 16, 0, x, y, 8, 8); break;
        case 'o': p.frame(fruit[loc], 32, 32, 0, x, y, 16, 16); break;
        case 'e': p.frame(effects[loc], 32, 32, 0, x, y, 16, 16); break;
        case 'L': p.frame("Alphabet", 32, 32, ('K' - 'A') * 8, x, y, 16, 16); break;
        case 'S':
          p.frame(story[loc], 36, 36, 2, x, y, 18, 18);
          p.frame("Arrow", 24, 32, 3, x, y, 12, 46);
          break;
        case 'P': p.frame("BirthPoint", 40, 40, 2, x, y, 20, 20); break;
        case 'D': p.frame("DoorRedClose", 32, 32, 5, x, y, 16, 16); break;
        case 'b': p.frame("ButtonRed", 32, 32, 0, x, y, 16, 16); break;
        case '^': p.frame("Spikes", 32, 32, 5, x, y, 16, 16); break;
        case '>': p.frame("PortalGateBlue", 40, 40, 0, x, y, 20, 20); break;
        case '<': p.frame("PortalGateBlue", 40, 40, 6, x, y, 20, 20); break;
        default: break;
      }
    }
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 20; ++c) {
      const double x = 200 + c * 30 + 15, y = r * 30 + 15;
      const char k = kLayout[r][c];
      if (k >= '1' && k <= '4') {
        const int e = k - '1';
        if (e == 2 && loc % 2 == 1) {
          p.frame("GhostFreeze", 40, 40, 0, x, y, 19, 19, true);
        } else if (e == 3 && loc >= 2) {
          p.frame("GhostGray", 40, 40, 1, x, y, 19, 19, true);
        } else {
          p.frame(enemies[(e + loc) % 4], 40, 40, 6 * (e % 2), x, y, 19, 19, true);
        }
        p.frame(coats[(e + loc) % 4], 40, 40, 6 * (e % 2), x, y, 19, 19, true);
      }
      if (k == 'H') {
        p.frame("Hero", 40, 40, 6 * (loc % 4) + 2, x, y, 19, 19, true);
        if (cairo_surface_t* a = out.find("HeroArrow")) {
          cairo_save(cr);
          cairo_translate(cr, x + 26, y);
          cairo_set_source_surface(cr, a, 0, -8);
          cairo_paint_with_alpha(cr, 0.8);
          cairo_restore(cr);
        }
      }
    }
  // The bonus word across the top, two letters collected.
  const char* word = "KORVAN";
  for (int i = 0; i < 6; ++i) p.frame("Alphabet", 32, 32, (word[i] - 'A') * 8, 200 + 204 + i * 32 + 16, 15 + 16, 16, 16);
  // The panel and a few things on it.
  if (cairo_surface_t* s = out.find("Status")) {
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
  }
  for (int i = 0; i < 3; ++i) p.frame("StatusBonus", 32, 32, 0, 40 + i * 30, 234, 16, 16);
  const int storyIcon[4] = {0, 1, 2, 3};
  {
    cairo_surface_t* sb = out.find("StatusBonus");
    cairo_save(cr);
    cairo_rectangle(cr, 64 - 16, 306 - 16, 32, 32);
    cairo_clip(cr);
    cairo_set_source_surface(cr, sb, 64 - 16 - storyIcon[loc] * 32, 306 - 16 - 32);
    cairo_paint(cr);
    cairo_restore(cr);
    const double slots[2][2] = {{60, 396}, {140, 396}};
    for (int i = 0; i < 2; ++i) {
      cairo_save(cr);
      cairo_rectangle(cr, slots[i][0] - 16, slots[i][1] - 16, 32, 32);
      cairo_clip(cr);
      cairo_set_source_surface(cr, sb, slots[i][0] - 16 - (4 + i) * 32, slots[i][1] - 16);
      cairo_paint(cr);
      cairo_restore(cr);
    }
  }
  cairo_destroy(cr);
  cairo_surface_flush(page);
  out.note(writeReviewPng(page, out.reviewDir() + "/preview-" + theme + ".png"));
  // The broken wall and its neighbours, enlarged.
  {
    cairo_surface_t* z = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 480);
    cairo_t* zc = cairo_create(z);
    cairo_scale(zc, 4, 4);
    cairo_set_source_surface(zc, page, -(200 + 7 * 30 - 0), -(3 * 30));
    cairo_pattern_set_filter(cairo_get_source(zc), CAIRO_FILTER_NEAREST);
    cairo_paint(zc);
    cairo_destroy(zc);
    out.note(writeReviewPng(z, out.reviewDir() + "/zoom-broken-" + theme + ".png"));
    cairo_surface_destroy(z);
  }
  cairo_surface_destroy(page);
}

// A sheet enlarged on the night-blue ground, for a close look at single frames.
void zoom(Output& out, const char* name, int factor) {
  cairo_surface_t* s = out.find(name);
  if (!s) return;
  const int w = cairo_image_surface_get_width(s) * factor, h = cairo_image_surface_get_height(s) * factor;
  cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(page);
  cairo_set_source_rgb(cr, 0.05, 0.07, 0.2);
  cairo_paint(cr);
  cairo_scale(cr, factor, factor);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_destroy(cr);
  out.note(writeReviewPng(page, out.reviewDir() + "/zoom-" + name + ".png"));
  cairo_surface_destroy(page);
}

}  // namespace

void makePreviews(Output& out) {
  for (const char* name : {"Hero", "HeroDeath", "EnemyRed", "GhostFreeze", "CoatBow", "StatusBonus"}) zoom(out, name, 4);
  const char* themes[4] = {"Garden", "Caves", "Frost", "Neon"};
  for (int i = 0; i < 4; ++i) preview(out, i, themes[i]);
}

}  // namespace art
