// The status panel beside the playfield, the particle texture atlas and the desktop icon.
#include "art.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace art {

namespace {

// Draws the 200 by 600 status panel, a 256 by 128 atlas of particle textures and the icon in five
// sizes. makePanel runs the three in turn; each fills a Sheet through callbacks given to whole()
// and then hands it to Output. Within a callback the order of calls is the layering, since later
// paint covers earlier. The path and colour helpers from shade.cpp mostly just add to cairo's
// current path or set its source, so the code here clears the path, builds a shape, then fills or
// strokes it.
const Rgb kNight = hex(0x0E1640);
const Rgb kNightDeep = hex(0x070B26);
const Rgb kFrame = hex(0x3A5CD8);

// A recessed well with a label above it.
void well(cairo_t* cr, double x, double y, double w, double h, const char* label) {
  // A null label skips the text. Otherwise its centre lies 8 above the well, so callers must leave
  // room there.
  if (label) {
    cairo_new_path(cr);
    textPath(cr, 0, 13, x + w / 2, y - 8, label);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, kNightDeep);
    // The dark stroke goes down first and keeps the path; the fill then covers its inner half,
    // leaving a rim 1.5 wide outside the letters.
    cairo_stroke_preserve(cr);
    setColour(cr, hex(0x9CB8FF));
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  roundRectPath(cr, x, y, w, h, 9);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.02, 0.03, 0.1);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.06, 0.09, 0.24);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern once it is the source, so the local one can
  // be dropped at once.
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 1.5);
  setColour(cr, hex(0x5A7CF0), 0.8);
  cairo_stroke(cr);
  // Light catching the lower lip of the well.
  cairo_new_path(cr);
  // Inset by the corner radius of 9, so the line stays under the straight part of the edge.
  cairo_move_to(cr, x + 9, y + h + 0.8);
  cairo_line_to(cr, x + w - 9, y + h + 0.8);
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, 0.75, 0.85, 1, 0.45);
  cairo_stroke(cr);
  // Inner shadow along the top.
  cairo_new_path(cr);
  // Starts 1.5 inside the border on each side. The radius of 5 is cut to 3 by roundRectPath,
  // because the strip is only 6 high.
  roundRectPath(cr, x + 1.5, y + 1.5, w - 3, 6, 5);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_fill(cr);
}

void socket(cairo_t* cr, double cx, double cy) {
  cairo_new_path(cr);
  circlePath(cr, cx, cy, 27);
  // The light inner circle sits 6 above the middle, so the hollow looks lit from the top while the
  // outer circle still matches the disc.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy - 6, 4, cx, cy, 27);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.08, 0.11, 0.3);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.02, 0.03, 0.1);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, kFrame);
  cairo_stroke(cr);
  cairo_new_path(cr);
  // With y pointing down, 1.5 pi is straight up, so this sweep follows the upper rim. At radius 24
  // and width 1.2 it reaches 24.6, just inside the ring, which begins at 25.75.
  cairo_arc(cr, cx, cy, 24, 1.1 * kPi, 1.9 * kPi);
  cairo_set_line_width(cr, 1.2);
  cairo_set_source_rgba(cr, 0.7, 0.8, 1, 0.35);
  cairo_stroke(cr);
}

// The layout is fixed in pixels, and preview() in review.cpp repeats some of it: the lives row at
// y 234 (214 plus half of 40), the story icon at (64, 306) and the upper two sockets. Move them
// together.
void statusPanel(Output& out) {
  Sheet s("Status", 200, 600);
  s.whole([](cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 200, 600);
    cairo_pattern_add_color_stop_rgb(g, 0, kNight.r * 1.3, kNight.g * 1.3, kNight.b * 1.3);
    cairo_pattern_add_color_stop_rgb(g, 1, kNightDeep.r, kNightDeep.g, kNightDeep.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Faint stars.
    for (int i = 0; i < 70; ++i) {
      // The remainders scatter the stars without a random source, so each run gives the same
      // picture. For i = 3, x is 219.9 - 196 + 2 = 25.9 and y is 397.1. Both stay at least 2 from
      // the panel's edges.
      const double x = std::fmod(i * 73.3, 196) + 2, y = std::fmod(i * 131.7, 596) + 2;
      glow(cr, x, y, 1.5 + (i % 3), hex(0x9CB0FF), 0.25);
    }
    // The glossy frame with the edge towards the playfield.
    // A glossy tube like the night walls: dark body, blue tube, a light line along it.
    cairo_new_path(cr);
    // One path is stroked three times, each narrower than the last, so the wider colours remain as
    // edges. The first two strokes must preserve the path; the last one clears it.
    roundRectPath(cr, 5, 5, 190, 590, 14);
    cairo_set_line_width(cr, 7);
    setColour(cr, kNightDeep);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 4.5);
    setColour(cr, kFrame);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    setColour(cr, hex(0xA8C4FF), 0.8);
    cairo_stroke(cr);
    // Sheen over the top of the panel.
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 8, 0, 70);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.10);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0);
    cairo_new_path(cr);
    // The gradient is fully transparent from y 70 and the shape ends at 71, so no lower edge
    // shows.
    roundRectPath(cr, 9, 9, 182, 62, 10);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    // A row of pellets under the name.
    for (int i = 0; i < 7; ++i) drawItem(cr, Item::Pellet, 46 + i * 18, 62, 0.6);
    cairo_new_path(cr);
    // Painted after the frame, so it covers the outer part of the tube, which reaches x 198.5.
    cairo_rectangle(cr, 197, 0, 3, 600);
    setColour(cr, kNightDeep);
    cairo_fill(cr);
    // The game's name.
    cairo_new_path(cr);
    textPath(cr, 1, 30, 100, 38, "KORVANE");
    // The fill below uses up the current path, but the outline is needed again as a clip for the
    // highlight. The copy belongs to this code and must be freed with cairo_path_destroy.
    cairo_path_t* title = cairo_copy_path(cr);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, hex(0x3A1400));
    cairo_stroke_preserve(cr);
    cairo_pattern_t* tg = cairo_pattern_create_linear(0, 24, 0, 52);
    cairo_pattern_add_color_stop_rgb(tg, 0, 1, 0.9, 0.35);
    cairo_pattern_add_color_stop_rgb(tg, 1, 1, 0.5, 0.06);
    cairo_set_source(cr, tg);
    cairo_fill(cr);
    cairo_pattern_destroy(tg);
    cairo_new_path(cr);
    cairo_append_path(cr, title);
    cairo_clip(cr);
    cairo_new_path(cr);
    // The ellipse spans y 19 to 37 and the text is centred on 38, so the clip leaves a shine on
    // the upper part of the letters only.
    ellipsePath(cr, 100, 28, 90, 9);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    // Clips only ever shrink by intersection; without this reset everything drawn afterwards would
    // be confined to the title's letters.
    cairo_reset_clip(cr);
    cairo_path_destroy(title);

    // The wells share a left edge of 14 and a width of 172, which leaves 14 on the right as well.
    well(cr, 14, 86, 172, 36, "SCORE");
    well(cr, 14, 150, 172, 36, "LEVEL");
    well(cr, 14, 214, 172, 40, "LIVES");
    well(cr, 14, 282, 172, 48, "TREASURE");
    // A faint place for the story icon.
    cairo_new_path(cr);
    // Centred on the height of the last well: 282 + 48 / 2 = 306.
    circlePath(cr, 64, 306, 17);
    cairo_set_source_rgba(cr, 0.35, 0.45, 0.9, 0.25);
    cairo_fill(cr);
    // Powers: four round sockets.
    cairo_new_path(cr);
    textPath(cr, 0, 13, 100, 356, "POWERS");
    // Same two-pass lettering as in well(), written out because no well belongs to this label. The
    // round line join set earlier still applies.
    cairo_set_line_width(cr, 3);
    setColour(cr, kNightDeep);
    cairo_stroke_preserve(cr);
    setColour(cr, hex(0x9CB8FF));
    cairo_fill(cr);
    // The columns at 60 and 140 mirror each other about the panel's centre line at 100.
    socket(cr, 60, 396);
    socket(cr, 140, 396);
    socket(cr, 60, 466);
    socket(cr, 140, 466);
    // The strip the status window's menu button sits on.
    cairo_new_path(cr);
    roundRectPath(cr, 22, 522, 156, 60, 14);
    cairo_set_source_rgba(cr, 0.01, 0.02, 0.08, 0.6);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    setColour(cr, hex(0x3A5CD8), 0.6);
    cairo_stroke(cr);
    // The hero peeking over the strip.
    drawHeroHead(cr, 172, 508, 9);
  });
  out.cached(s, "Status.png", true);
}

// ---------------------------------------------------------------- particle textures

void softDot(cairo_t* cr, double cx, double cy, double r, double hard) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, hard, 1, 1, 1, 0.85);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Turns two integers into a repeatable value from 0 to 1, both ends included. The arithmetic is
// unsigned so that overflow wraps in a defined way, and the low 16 bits divided by 65535 give the
// result.
double hashf(int a, int b) {
  std::uint32_t x = static_cast<std::uint32_t>(a) * 374761393u + static_cast<std::uint32_t>(b) * 668265263u;
  x = (x ^ (x >> 13)) * 1274126177u;
  return ((x ^ (x >> 16)) & 0xFFFF) / 65535.0;
}

// Builds a cloud from eight soft dots. They are gathered in a group so alpha is applied once to
// the finished cloud and not to each overlapping dot. A cloud uses seed, seed + 1 and seed + 2, so
// seeds less than 3 apart share some of their values.
void puff(cairo_t* cr, double cx, double cy, double r, int seed, double alpha) {
  cairo_push_group(cr);
  for (int i = 0; i < 7; ++i) {
    // Seven even steps of about 0.9 radians, each pushed on by up to 1 radian. A dot can reach
    // 0.38r + 0.7r = 1.08r from the centre, so callers pass a radius a little below half the cell.
    const double a = i * 2 * kPi / 7 + hashf(i, seed), d = r * 0.38 * hashf(i, seed + 1);
    softDot(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * (0.45 + 0.25 * hashf(i, seed + 2)), 0.35);
  }
  softDot(cr, cx, cy, r * 0.6, 0.4);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

// The atlas holds two rows of eight 32-pixel cells above one row of four 64-pixel cells. Shapes
// are mostly white, with their form carried by alpha, which suits tinting. Moving a cell changes
// the coordinates that any reader of the atlas must use.
void particles(Output& out) {
  Sheet s("Particles", 256, 128);
  // Clips to one cell and passes its centre and half size: cell(32, 0, 32) draws around (48, 16)
  // with r 16. The inner callback refers to these parameters, so it has to run before cell
  // returns.
  auto cell = [&](int x, int y, int size, const std::function<void(cairo_t*, double, double, double)>& draw) {
    s.whole([&](cairo_t* cr) {
      cairo_rectangle(cr, x, y, size, size);
      cairo_clip(cr);
      draw(cr, x + size / 2.0, y + size / 2.0, size / 2.0);
    });
  };
  const Rgb white{1, 1, 1};
  // Using r - 1 keeps a clear margin at the cell's edge, so filtered sampling picks up less of the
  // neighbouring cell.
  cell(0, 0, 32, [](cairo_t* cr, double cx, double cy, double r) { softDot(cr, cx, cy, r - 1, 0.15); });
  cell(32, 0, 32, [&](cairo_t* cr, double cx, double cy, double r) {
    softDot(cr, cx, cy, r * 0.5, 0.2);
    cairo_new_path(cr);
    starPath(cr, cx, cy, r - 1.5, r * 0.12, 4, 0);
    setColour(cr, white);
    cairo_fill(cr);
  });
  cell(64, 0, 32, [&](cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    // Moved down by 1 because the single upper tip reaches further from the centre than the two
    // lower ones: 14 against about 11.3.
    starPath(cr, cx, cy + 1, r - 2, (r - 2) * 0.45, 5, 0);
    setColour(cr, white);
    cairo_fill(cr);
  });
  cell(96, 0, 32, [&](cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r - 4, 0, 2 * kPi);
    cairo_set_line_width(cr, 3);
    setColour(cr, white, 0.9);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // A wider, faint stroke over the same circle softens both edges: the firm ring covers radius
    // 10.5 to 13.5, the halo 9 to 15.
    cairo_arc(cr, cx, cy, r - 4, 0, 2 * kPi);
    cairo_set_line_width(cr, 6);
    setColour(cr, white, 0.25);
    cairo_stroke(cr);
  });
  cell(128, 0, 32, [](cairo_t* cr, double cx, double cy, double r) { puff(cr, cx, cy, r - 2, 3, 0.9); });
  cell(160, 0, 32, [](cairo_t* cr, double cx, double cy, double r) { puff(cr, cx, cy, r - 2, 11, 0.55); });
  cell(192, 0, 32, [](cairo_t* cr, double cx, double cy, double r) { softDot(cr, cx, cy, r * 0.45, 0.3); });
  cell(224, 0, 32, [&](cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r + 2);
    cairo_line_to(cr, cx + r * 0.32, cy);
    cairo_line_to(cr, cx, cy + r - 2);
    cairo_line_to(cr, cx - r * 0.32, cy);
    cairo_close_path(cr);
    setColour(cr, white, 0.85);
    cairo_fill(cr);
    // Repaints the upper right quarter at full alpha over the 0.85 body, so the diamond looks
    // faceted.
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r + 2);
    cairo_line_to(cr, cx + r * 0.32, cy);
    cairo_line_to(cr, cx, cy);
    cairo_close_path(cr);
    setColour(cr, white, 1);
    cairo_fill(cr);
  });
  cell(0, 32, 32, [&](cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    // Six spokes 60 degrees apart, each with two barbs that leave it at 0.55r, turned 0.8 radians
    // to either side. All go into one path, so a single stroke paints the crossings evenly.
    for (int i = 0; i < 6; ++i) {
      const double a = i * kPi / 3;
      cairo_move_to(cr, cx, cy);
      cairo_line_to(cr, cx + std::cos(a) * (r - 2), cy + std::sin(a) * (r - 2));
      const double bx = cx + std::cos(a) * (r * 0.55), by = cy + std::sin(a) * (r * 0.55);
      for (int sd = -1; sd <= 1; sd += 2) {
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx + std::cos(a + sd * 0.8) * r * 0.3, by + std::sin(a + sd * 0.8) * r * 0.3);
      }
    }
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, white);
    cairo_stroke(cr);
  });
  cell(32, 32, 32, [&](cairo_t* cr, double cx, double cy, double r) {
    // The outline is designed in units where 12 fills the cell less its margin; with r 16, k is 14
    // / 12. The two curves mirror each other, and the points at 14k only pull them outwards.
    const double k = (r - 2) / 12.0;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + 10 * k);
    cairo_curve_to(cr, cx - 14 * k, cy, cx - 9 * k, cy - 12 * k, cx, cy - 5 * k);
    cairo_curve_to(cr, cx + 9 * k, cy - 12 * k, cx + 14 * k, cy, cx, cy + 10 * k);
    cairo_close_path(cr);
    setColour(cr, white);
    cairo_fill(cr);
  });
  cell(64, 32, 32, [&](cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Squashes a unit circle into a streak 15 by 3.5 in half axes, gradient included because the
    // pattern is set under this scale. The path starts empty, since cairo_clip in cell consumed
    // it.
    cairo_scale(cr, r - 1, 3.5);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  });
  cell(96, 32, 32, [&](cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r - 3, 0, 2 * kPi);
    setColour(cr, white, 0.18);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.6);
    setColour(cr, white, 0.9);
    cairo_stroke(cr);
    cairo_new_path(cr);
    ellipsePath(cr, cx - r * 0.3, cy - r * 0.35, r * 0.25, r * 0.15);
    setColour(cr, white, 0.9);
    cairo_fill(cr);
  });
  cell(128, 32, 32, [&](cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r + 3, cy + r - 3);
    cairo_curve_to(cr, cx - r, cy - r * 0.5, cx + r * 0.2, cy - r + 2, cx + r - 3, cy - r + 3);
    cairo_curve_to(cr, cx + r - 2, cy + r * 0.2, cx + r * 0.5, cy + r - 1, cx - r + 3, cy + r - 3);
    cairo_close_path(cr);
    setColour(cr, white, 0.95);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r + 3, cy + r - 3);
    // The grey vein stops at half the radius, short of the upper tip.
    cairo_line_to(cr, cx + r * 0.5, cy - r * 0.5);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.6, 0.6, 0.6, 0.9);
    cairo_stroke(cr);
  });
  cell(160, 32, 32, [&](cairo_t* cr, double cx, double cy, double r) {
    // glossy runs the callback several times, so it must add the same outline each time and paint
    // nothing itself.
    glossy(cr,
           [&](cairo_t* p) {
             cairo_move_to(p, cx - r * 0.7, cy - r * 0.2);
             cairo_line_to(p, cx - r * 0.1, cy - r * 0.75);
             cairo_line_to(p, cx + r * 0.7, cy - r * 0.4);
             cairo_line_to(p, cx + r * 0.6, cy + r * 0.5);
             cairo_line_to(p, cx - r * 0.3, cy + r * 0.7);
             cairo_close_path(p);
           },
           Gloss{Rgb{0.85, 0.85, 0.85}, 1.2, 0.55, 0.5, 0.2});
  });
  cell(192, 32, 32, [&](cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    for (int k = 0; k <= 40; ++k) {
      // Radius and angle both grow with t, giving a spiral of 1.6 turns. At k = 20 the angle is
      // 1.6 pi and the radius 7, half of the final 14.
      const double t = k / 40.0, a = t * 3.2 * kPi, rr = (r - 2) * t;
      const double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr;
      if (k == 0)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, white, 0.95);
    cairo_stroke(cr);
  });
  cell(224, 32, 32, [&](cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    circlePath(cr, cx, cy, r * 0.35);
    setColour(cr, white);
    cairo_fill(cr);
  });
  cell(0, 64, 64, [](cairo_t* cr, double cx, double cy, double r) { softDot(cr, cx, cy, r - 1, 0.05); });
  cell(64, 64, 64, [&](cairo_t* cr, double cx, double cy, double r) {
    // The gradient starts at 0.45r, and inside that circle the transparent first stop carries on,
    // so the middle stays empty. With r 32 the peak lies at 14.4 + 0.7 * 16.6, about 26.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.45, cx, cy, r - 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r - 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  });
  cell(128, 64, 64, [](cairo_t* cr, double cx, double cy, double r) { puff(cr, cx, cy, r - 3, 21, 0.9); });
  cell(192, 64, 64, [&](cairo_t* cr, double cx, double cy, double r) {
    softDot(cr, cx, cy, r * 0.5, 0.1);
    for (int i = 0; i < 8; ++i) {
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_rotate(cr, i * kPi / 4);
      // Each thin ellipse spans both sides of the centre, so i and i + 4 share an axis and
      // brighten it. Odd steps, the diagonals, get 0.65 of the length. The save and restore keep
      // rotation and scale from building up between rays.
      cairo_scale(cr, (r - 2) * (i % 2 ? 0.65 : 1.0), 2.2);
      cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
      cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.9);
      cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
      cairo_set_source(cr, p);
      cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      cairo_restore(cr);
    }
  });
  out.png(s);
}

void icons(Output& out) {
  for (int size : {32, 48, 64, 128, 256}) {
    Sheet s("korvane-" + std::to_string(size), size, size);
    s.whole([size](cairo_t* cr) {
      // Everything below is laid out on a 64-unit square and scaled, so line widths follow too:
      // the border of 2 is 1 pixel at size 32 and 8 pixels at 256.
      const double k = size / 64.0;
      cairo_scale(cr, k, k);
      cairo_new_path(cr);
      roundRectPath(cr, 2, 2, 60, 60, 14);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 2, 0, 62);
      cairo_pattern_add_color_stop_rgb(g, 0, 0.12, 0.2, 0.55);
      cairo_pattern_add_color_stop_rgb(g, 1, 0.03, 0.05, 0.18);
      cairo_set_source(cr, g);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(g);
      cairo_set_line_width(cr, 2);
      setColour(cr, hex(0x6A8CFF));
      cairo_stroke(cr);
      drawHeroHead(cr, 30, 29, 16);
      for (int i = 0; i < 2; ++i) drawItem(cr, Item::Pellet, 51 + i * 0, 26 + i * 14, 0.9);
    });
    out.plain(s, "icons/korvane-" + std::to_string(size) + ".png");
  }
}

}  // namespace

void makePanel(Output& out) {
  statusPanel(out);
  particles(out);
  icons(out);
}

}  // namespace art
