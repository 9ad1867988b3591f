// storygen: draws the story pages' pictures and a contact sheet of every level map of the sets.
//
//   storygen --story DIR                     pictures into DIR (images/Story)
//   storygen --sheet OUT.png SET.txt...      the maps of the level sources, one row per set
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The page functions place things by literal coordinates in this 520 by 370 space, so a new size
// means laying out the scenes again.
constexpr int kWidth = 520;
constexpr int kHeight = 370;
constexpr double kPi = 3.14159265358979;

struct Rgb {
  double r, g, b;
};

// Sets the colour without painting; the caller still has to fill or stroke, and the colour stays
// in force for later shapes.
void fill(cairo_t* cr, Rgb c, double a = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// The new path drops any leftover point, which cairo would otherwise join to the arc with a line.
void circle(cairo_t* cr, double x, double y, double r, Rgb c, double a = 1.0) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  fill(cr, c, a);
  cairo_fill(cr);
}

// The hero as the game draws it: a round green forager with an antenna, orange feet and big eyes.
void hero(cairo_t* cr, double x, double y, double r, double look = 1.0) {
  // The feet come first so that the body covers their tops. Cairo stores path points already
  // transformed, so the restore before the fill keeps the ellipse but undoes the scale. The feet
  // reach 1.11 r below y: with r = 30 that is about 33.
  for (int s : {-1, 1}) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x + s * r * 0.45, y + r * 0.92);
    cairo_scale(cr, 1.0, 0.5);
    cairo_arc(cr, 0, 0, r * 0.38, 0, 2 * kPi);
    cairo_restore(cr);
    fill(cr, {0.95, 0.6, 0.15});
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  // The stalk starts inside the body's circle, and the body painted later hides its root.
  cairo_move_to(cr, x + r * 0.1, y - r * 0.9);
  cairo_curve_to(cr, x + r * 0.15, y - r * 1.2, x + r * 0.3, y - r * 1.3, x + r * 0.42, y - r * 1.38);
  cairo_set_source_rgb(cr, 0.1, 0.4, 0.1);
  cairo_set_line_width(cr, r * 0.08);
  cairo_stroke(cr);
  circle(cr, x + r * 0.45, y - r * 1.4, r * 0.14, {0.92, 0.3, 0.5});
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  // The inner circle sits up and to the left, which puts the highlight there and makes the disc
  // look round.
  cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.65, 1.0, 0.6);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.62, 0.15);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so ours can be released at once.
  cairo_pattern_destroy(p);
  cairo_set_source_rgb(cr, 0.05, 0.25, 0.05);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  for (int s : {-1, 1}) {
    // look moves the eyes, and the pupils a little further: 1 faces right, -1 left and 0 straight
    // ahead.
    const double ex = x + s * r * 0.3 + look * r * 0.12, ey = y - r * 0.2;
    circle(cr, ex, ey, r * 0.24, {1, 1, 1});
    circle(cr, ex + look * r * 0.07, ey, r * 0.12, {0.15, 0.15, 0.3});
  }
  cairo_new_path(cr);
  // Angles grow clockwise on the screen because y points down, so this arc passes through the
  // bottom and makes a smile.
  cairo_arc(cr, x + look * r * 0.12, y + r * 0.2, r * 0.35, 0.3, kPi - 0.3);
  cairo_set_source_rgb(cr, 0.05, 0.25, 0.05);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

// A critter as the game draws them: a spiky ball with frowning brows (or closed eyes, asleep).
void critter(cairo_t* cr, double x, double y, double r, Rgb body, double look = 1.0, bool sleepy = false) {
  cairo_new_path(cr);
  const int spikes = 14;
  // 28 points alternate between 1.05 r and 0.85 r, which gives 14 spikes. On an empty path the
  // first line_to acts as a move_to.
  for (int i = 0; i < 2 * spikes; ++i) {
    const double rr = i % 2 ? r * 0.85 : r * 1.05;
    const double t = i * kPi / spikes;
    cairo_line_to(cr, x + rr * std::cos(t), y + rr * std::sin(t));
  }
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.35, r * 0.1, x, y, r);
  // The centre is the body colour lightened by 0.3 and held at 1: a red of 0.9 becomes 1, not 1.2.
  cairo_pattern_add_color_stop_rgb(p, 0, std::fmin(1, body.r + 0.3), std::fmin(1, body.g + 0.3), std::fmin(1, body.b + 0.3));
  cairo_pattern_add_color_stop_rgb(p, 1, body.r * 0.8, body.g * 0.8, body.b * 0.8);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (int s : {-1, 1}) {
    const double ex = x + s * r * 0.32, ey = y - r * 0.1;
    // Closed eyes are the lower part of an arc, without pupils or brows, so look has no effect on
    // a sleeper.
    if (sleepy) {
      cairo_new_path(cr);
      cairo_arc(cr, ex, ey, r * 0.18, 0.2, kPi - 0.2);
      cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
    } else {
      circle(cr, ex, ey, r * 0.22, {1, 1, 1});
      circle(cr, ex + look * r * 0.08, ey + r * 0.03, r * 0.11, {0.1, 0.1, 0.25});
      cairo_new_path(cr);
      cairo_move_to(cr, ex - s * r * 0.28, ey - r * 0.38);
      cairo_line_to(cr, ex + s * r * 0.2, ey - r * 0.22);
      cairo_set_source_rgb(cr, 0.1, 0.05, 0.05);
      cairo_set_line_width(cr, r * 0.1);
      cairo_stroke(cr);
    }
  }
}

void star(cairo_t* cr, double x, double y, double r, Rgb c, double a = 1.0) {
  cairo_new_path(cr);
  // Ten points 36 degrees apart alternate between tip and notch; starting at -90 degrees puts the
  // first tip at the top.
  for (int i = 0; i < 10; ++i) {
    const double rr = i % 2 ? r * 0.45 : r;
    const double t = -kPi / 2 + i * kPi / 5;
    cairo_line_to(cr, x + rr * std::cos(t), y + rr * std::sin(t));
  }
  cairo_close_path(cr);
  fill(cr, c, a);
  cairo_fill(cr);
}

void acorn(cairo_t* cr, double x, double y, double s) {
  cairo_new_path(cr);
  // The nut is a circle stretched to 1.25 of its height. The scale is undone before the cap, which
  // is drawn afterwards to cover the nut's top.
  cairo_save(cr);
  cairo_translate(cr, x, y + s * 0.2);
  cairo_scale(cr, 1.0, 1.25);
  cairo_arc(cr, 0, 0, s * 0.5, 0, 2 * kPi);
  cairo_restore(cr);
  fill(cr, {0.85, 0.88, 0.95});
  cairo_fill(cr);
  cairo_new_path(cr);
  // From pi to 2 pi is the upper half, and closing the path draws the straight brim.
  cairo_arc(cr, x, y - s * 0.1, s * 0.58, kPi, 2 * kPi);
  cairo_close_path(cr);
  fill(cr, {0.45, 0.3, 0.15});
  cairo_fill(cr);
  // The stem takes the cap's brown, which is still the current source.
  cairo_rectangle(cr, x - 2, y - s * 0.85, 4, s * 0.3);
  cairo_fill(cr);
}

void gem(cairo_t* cr, double x, double y, double s, Rgb c) {
  cairo_new_path(cr);
  cairo_move_to(cr, x - s * 0.5, y - s * 0.2);
  cairo_line_to(cr, x - s * 0.25, y - s * 0.5);
  cairo_line_to(cr, x + s * 0.25, y - s * 0.5);
  cairo_line_to(cr, x + s * 0.5, y - s * 0.2);
  cairo_line_to(cr, x, y + s * 0.55);
  cairo_close_path(cr);
  fill(cr, c);
  // The path is kept after the fill so that the pale edge follows the same outline.
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void bell(cairo_t* cr, double x, double y, double s) {
  cairo_new_path(cr);
  cairo_move_to(cr, x - s * 0.5, y + s * 0.4);
  // The two curves mirror each other around x and meet at the crown, so a change to one needs the
  // same change in the other with the sign of x flipped.
  cairo_curve_to(cr, x - s * 0.4, y + s * 0.1, x - s * 0.45, y - s * 0.5, x, y - s * 0.5);
  cairo_curve_to(cr, x + s * 0.45, y - s * 0.5, x + s * 0.4, y + s * 0.1, x + s * 0.5, y + s * 0.4);
  cairo_close_path(cr);
  fill(cr, {0.95, 0.8, 0.3});
  cairo_fill(cr);
  circle(cr, x, y + s * 0.45, s * 0.1, {0.7, 0.5, 0.1});
}

// Paints the whole surface opaquely, so a page has to call it before anything else.
void sky(cairo_t* cr, Rgb top, Rgb bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kHeight);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

// The surface waves by up to 6 pixels around y and everything below is filled. Figures drawn
// afterwards stand in front of it, and whatever was drawn before is hidden below the line.
void ground(cairo_t* cr, double y, Rgb c) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, y);
  for (int x = 0; x <= kWidth; x += 20) cairo_line_to(cr, x, y + 6 * std::sin(x * 0.03));
  cairo_line_to(cr, kWidth, kHeight);
  cairo_line_to(cr, 0, kHeight);
  cairo_close_path(cr);
  fill(cr, c);
  cairo_fill(cr);
}

// x and y are the foot of the trunk and the crown's centre lies 175 above. At y = 305 the leaves
// reach up to about 45, so there is little room for a taller tree.
void moonTree(cairo_t* cr, double x, double y, bool lit) {
  cairo_set_source_rgb(cr, 0.3, 0.2, 0.15);
  cairo_new_path(cr);
  cairo_move_to(cr, x - 22, y);
  cairo_curve_to(cr, x - 10, y - 60, x - 16, y - 110, x - 4, y - 150);
  cairo_line_to(cr, x + 8, y - 150);
  cairo_curve_to(cr, x + 16, y - 110, x + 10, y - 60, x + 24, y);
  cairo_close_path(cr);
  cairo_fill(cr);
  const Rgb leaves = lit ? Rgb{0.45, 0.75, 0.55} : Rgb{0.16, 0.32, 0.3};
  // Seven overlapping discs form the uneven rim, and the disc after the loop closes the middle.
  for (int i = 0; i < 7; ++i) {
    const double a = i * 2 * kPi / 7;
    circle(cr, x + 60 * std::cos(a), y - 175 + 38 * std::sin(a), 48, leaves, 0.95);
  }
  circle(cr, x, y - 175, 55, leaves);
  // The remainders scatter nine acorns without a random generator: i = 4 gives 148 % 140 = 8, so
  // that one hangs at x - 62.
  if (lit)
    for (int i = 0; i < 9; ++i) acorn(cr, x - 70 + (i * 37) % 140, y - 200 + (i * 23) % 70, 14);
}

// A 4 pixel line centred 2 pixels inside the edge covers exactly the outer 4 pixels.
void frame(cairo_t* cr) {
  cairo_rectangle(cr, 2, 2, kWidth - 4, kHeight - 4);
  cairo_set_source_rgba(cr, 1.0, 0.85, 0.45, 0.9);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

// Shared by the pages, so a critter keeps its colour from one picture to the next.
const Rgb kRed{0.9, 0.25, 0.25}, kPurple{0.6, 0.35, 0.85}, kTeal{0.2, 0.7, 0.7}, kOrange{0.98, 0.55, 0.2},
    kPink{0.95, 0.45, 0.7};

// Multiples taken modulo the size scatter the stars the same way on each run. Star 6 lands at x =
// 582 % 520 = 62 and, with maxY 180, at y = 10 + 318 % 180 = 148. maxY must be at least 1, since
// it is a divisor.
void nightStars(cairo_t* cr, int n, double maxY) {
  for (int i = 0; i < n; ++i) circle(cr, (i * 97) % kWidth, 10 + (i * 53) % static_cast<int>(maxY), 1.2 + i % 3 * 0.6, {1, 1, 0.9}, 0.8);
}

// Like the other pages it paints from back to front: sky, distant things, ground, then figures.
// Later shapes cover earlier ones, so the order of calls is the depth.
void pageGardenHome(cairo_t* cr) {
  sky(cr, {0.05, 0.07, 0.2}, {0.2, 0.2, 0.45});
  nightStars(cr, 40, 180);
  circle(cr, 430, 70, 38, {0.98, 0.96, 0.82});
  ground(cr, 300, {0.1, 0.3, 0.2});
  moonTree(cr, 200, 305, true);
  hero(cr, 360, 280, 30, -1);
}

// Sky, stars, moon and ground repeat the numbers of pageGardenHome so that both pages show the
// same place; a change there belongs here too.
void pageGardenTheft(cairo_t* cr) {
  sky(cr, {0.05, 0.07, 0.2}, {0.2, 0.2, 0.45});
  nightStars(cr, 40, 180);
  circle(cr, 430, 70, 38, {0.98, 0.96, 0.82});
  ground(cr, 300, {0.1, 0.3, 0.2});
  moonTree(cr, 120, 305, false);
  critter(cr, 280, 280, 26, kRed, 1);
  critter(cr, 360, 270, 24, kPink, 1);
  critter(cr, 440, 285, 26, kPurple, 1);
  // The acorns missing from the unlit tree float above the critters, alternating between heights
  // 240 and 222.
  for (int i = 0; i < 5; ++i) acorn(cr, 300 + i * 40, 240 - (i % 2) * 18, 14);
  hero(cr, 200, 296, 24, 1.0);
}

void pageCaves(cairo_t* cr) {
  sky(cr, {0.12, 0.06, 0.03}, {0.32, 0.17, 0.06});
  for (int i = 0; i < 9; ++i) {
    cairo_new_path(cr);
    const double x = 30 + i * 60;
    cairo_move_to(cr, x - 22, 0);
    // The tips hang between 50 and 106 pixels down; the remainder makes neighbours differ.
    cairo_line_to(cr, x, 50 + (i * 37) % 60);
    cairo_line_to(cr, x + 22, 0);
    fill(cr, {0.22, 0.12, 0.05});
    cairo_fill(cr);
  }
  const Rgb gems[] = {{1, 0.7, 0.2}, {0.95, 0.5, 0.15}, {1, 0.85, 0.4}};
  for (int i = 0; i < 8; ++i) {
    // A faint wider disc under each gem makes it glow. Both calls must use the same position.
    circle(cr, 50 + i * 62, 170 + (i * 29) % 80, 26, gems[i % 3], 0.18);
    gem(cr, 50 + i * 62, 170 + (i * 29) % 80, 20, gems[i % 3]);
  }
  ground(cr, 305, {0.25, 0.14, 0.07});
  // The door ends at 307, a little below the ground's base line of 305, so it must be drawn after
  // the ground.
  cairo_rectangle(cr, 380, 215, 70, 92);
  fill(cr, {0.55, 0.15, 0.12});
  cairo_fill(cr);
  circle(cr, 440, 262, 5, {0.95, 0.8, 0.3});
  hero(cr, 150, 285, 28);
  critter(cr, 300, 282, 22, kTeal, -1);
}

void pageFrost(cairo_t* cr) {
  sky(cr, {0.55, 0.75, 0.95}, {0.9, 0.96, 1.0});
  for (int i = 0; i < 6; ++i) {
    const double x = 30 + i * 95;
    cairo_rectangle(cr, x, 90, 26, 230);
    fill(cr, {0.78, 0.88, 0.98});
    cairo_fill(cr);
    cairo_rectangle(cr, x + 4, 90, 6, 230);
    fill(cr, {1, 1, 1}, 0.7);
    cairo_fill(cr);
  }
  // The beam spans 70 to 94 and hides the column tops at 90, so it follows the loop.
  cairo_rectangle(cr, 0, 70, kWidth, 24);
  fill(cr, {0.7, 0.82, 0.95});
  cairo_fill(cr);
  for (int i = 0; i < 4; ++i) bell(cr, 90 + i * 110, 130, 34);
  // Drawn after the columns and bells but before the ground and the figures, so the snow falls in
  // front of the hall and behind the characters.
  for (int i = 0; i < 40; ++i) circle(cr, (i * 137 + 11) % kWidth, (i * 89 + 7) % 300, 1.5 + i % 3, {1, 1, 1}, 0.9);
  ground(cr, 310, {0.85, 0.92, 1.0});
  hero(cr, 120, 290, 28);
  critter(cr, 330, 290, 22, kOrange, -1);
  critter(cr, 410, 290, 22, kTeal, -1);
}

void pageNeon(cairo_t* cr) {
  sky(cr, {0.08, 0.02, 0.18}, {0.3, 0.05, 0.35});
  nightStars(cr, 25, 120);
  const Rgb neon[] = {{0.3, 1, 0.9}, {1, 0.35, 0.85}, {1, 0.9, 0.3}};
  for (int i = 0; i < 7; ++i) {
    const double x = 10 + i * 74, h = 120 + (i * 53) % 130;
    cairo_rectangle(cr, x, 320 - h, 60, h);
    fill(cr, {0.12, 0.05, 0.22});
    // The dark fill keeps the path, and the second colour then applies to the outline alone.
    cairo_fill_preserve(cr);
    fill(cr, neon[i % 3]);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (int w = 0; w < 3; ++w) {
      // A building's top is at 320 - h, which puts this row of windows 10 below it.
      cairo_rectangle(cr, x + 10 + w * 15, 330 - h, 8, 10);
      fill(cr, neon[(i + w) % 3], 0.8);
      cairo_fill(cr);
    }
  }
  star(cr, 330, 70, 22, {1, 0.95, 0.5});
  star(cr, 190, 60, 16, {1, 0.95, 0.5}, 0.9);
  critter(cr, 260, 120, 30, kPurple, -1);
  // the Critter King's crown
  cairo_new_path(cr);
  // These points are fixed to the critter at 260, 120 with radius 30, whose spikes end near 88.
  // The crown's base at 92 overlaps them, so moving or resizing the critter means moving the
  // crown.
  cairo_move_to(cr, 238, 92);
  cairo_line_to(cr, 240, 70);
  cairo_line_to(cr, 250, 82);
  cairo_line_to(cr, 260, 64);
  cairo_line_to(cr, 270, 82);
  cairo_line_to(cr, 280, 70);
  cairo_line_to(cr, 282, 92);
  cairo_close_path(cr);
  fill(cr, {1.0, 0.82, 0.2});
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.5, 0.3, 0.0);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  circle(cr, 260, 84, 3, {0.9, 0.2, 0.4});
  ground(cr, 320, {0.1, 0.02, 0.15});
  hero(cr, 110, 300, 26);
}

void pageEndStars(cairo_t* cr) {
  sky(cr, {0.05, 0.07, 0.25}, {0.35, 0.3, 0.55});
  for (int i = 0; i < 12; ++i) star(cr, 30 + (i * 83) % 460, 20 + (i * 37) % 130, 8 + i % 3 * 3, {1, 0.95, 0.6});
  ground(cr, 300, {0.1, 0.3, 0.2});
  // The sleepers wear the five palette colours seen awake on the earlier pages.
  critter(cr, 120, 285, 20, kRed, 0, true);
  critter(cr, 175, 290, 18, kPink, 0, true);
  critter(cr, 230, 286, 20, kTeal, 0, true);
  critter(cr, 290, 290, 18, kOrange, 0, true);
  critter(cr, 345, 285, 22, kPurple, 0, true);
  hero(cr, 430, 275, 30, -1);
}

void pageEndGarden(cairo_t* cr) {
  sky(cr, {0.55, 0.7, 0.95}, {1.0, 0.85, 0.6});
  // The sun is centred on the horizon, and the ground drawn next hides its lower half.
  circle(cr, 440, 300, 70, {1, 0.85, 0.4}, 0.8);
  ground(cr, 300, {0.25, 0.55, 0.3});
  moonTree(cr, 200, 305, true);
  // Bells, gems and a star bring back the props of the frost, cave and neon pages in the same
  // colours.
  for (int i = 0; i < 4; ++i) bell(cr, 140 + i * 40, 90, 16);
  gem(cr, 130, 250, 16, {1, 0.7, 0.2});
  gem(cr, 270, 250, 16, {1, 0.7, 0.2});
  star(cr, 200, 70, 16, {1, 0.95, 0.5});
  hero(cr, 360, 278, 28, -1);
}

// Draws each page on a fresh surface and stops at the first one that cannot be written; pictures
// written before that stay. The directory must exist, since nothing here creates it.
bool writeStory(const std::string& dir) {
  // A new page needs a draw function and a row in this table.
  struct Page {
    const char* name;
    void (*draw)(cairo_t*);
  } pages[] = {
      {"GardenHome.png", pageGardenHome}, {"GardenTheft.png", pageGardenTheft}, {"Caves.png", pageCaves},
      {"Frost.png", pageFrost},           {"Neon.png", pageNeon},               {"EndStars.png", pageEndStars},
      {"EndGarden.png", pageEndGarden},
  };
  for (const Page& p : pages) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(s);
    p.draw(cr);
    // Comes after the scene so that nothing covers the border.
    frame(cr);
    cairo_destroy(cr);
    const std::string path = dir + "/" + p.name;
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    if (!ok) {
      std::fprintf(stderr, "storygen: cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

// ---- contact sheet of the level maps

struct Map {
  // The rest of the "level " line; rows holds the raw text lines of the map, at most 20 unless a
  // level has a second map.
  std::string title;
  std::vector<std::string> rows;
};

// Reads line by line in two states. Outside a map it looks for a "level " line, which opens an
// entry, and a "map" line, which starts its rows; other lines are ignored. A file that cannot be
// opened gives an empty list.
std::vector<Map> readSet(const std::string& path) {
  std::vector<Map> maps;
  std::ifstream in(path);
  std::string line;
  bool inMap = false;
  while (std::getline(in, line)) {
    if (inMap) {
      // Taken as it is, so a map row is never mistaken for a keyword and an empty line counts as a
      // row.
      maps.back().rows.push_back(line);
      if (maps.back().rows.size() == 20) inMap = false;
      continue;
    }
    // rfind with position 0 tests for the prefix alone. A "map" line before the first level is
    // ignored, as there is no entry to fill.
    if (line.rfind("level ", 0) == 0)
      maps.push_back({line.substr(6), {}});
    else if (line == "map" && !maps.empty())
      inMap = true;
  }
  return maps;
}

// dot tells writeSheet how to draw the cell: true for a small square on the floor colour, false
// for a full cell.
Rgb cellColour(char c, bool& dot) {
  dot = true;
  switch (c) {
    case '#': dot = false; return {0.25, 0.3, 0.55};
    case '%': dot = false; return {0.7, 0.45, 0.2};
    case '+': dot = false; return {0.4, 0.4, 0.4};
    case '.': dot = false; return {0.05, 0.05, 0.08};
    case 'o': return {0.95, 0.9, 0.6};
    case 'h': return {1, 0.85, 0};
    case 'B': return {1, 0.3, 0.6};
    case 'T': return {0.3, 1, 0.3};
    case '^': return {0.75, 0.75, 0.8};
    case 'D': dot = false; return {0.9, 0.1, 0.1};
    case 'd': return {1, 0.4, 0.4};
    // Letters with a case of their own, such as B, T and D, never get here, so the capital range
    // catches just the remaining ones.
    default:
      if (c >= '0' && c <= '5') return {0.3, 0.6, 1};
      if (c >= 'A' && c <= 'Z') return {1, 1, 1};
      return {0.8, 0.4, 1};  // effect bonuses and fruit
  }
}

bool writeSheet(const std::string& out, const std::vector<std::string>& sets) {
  // Pixels: a cell is 6, so a map of 20 by 20 cells measures 120 each way, with its title in the
  // 14 above it.
  constexpr int cell = 6, map = 20 * cell, pad = 8, label = 14, perRow = 10;
  // The sets are read before anything is drawn because the surface needs its final height when it
  // is created.
  std::vector<std::vector<Map>> all;
  int rows = 0;
  for (const std::string& s : sets) {
    all.push_back(readSet(s));
    // Rounds up: 25 maps take 3 rows, and a set without maps takes none.
    rows += static_cast<int>((all.back().size() + perRow - 1) / perRow);
  }
  // Must agree with how y advances below: 20 for each set's name and 142 for each row of maps. The
  // width is 10 * 128 + 8 = 1288.
  const int w = perRow * (map + pad) + pad, h = rows * (map + pad + label) + static_cast<int>(sets.size()) * 20 + pad;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.18);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  double y = pad;
  for (std::size_t k = 0; k < sets.size(); ++k) {
    // Without a slash the search gives npos, which plus 1 wraps to 0 and keeps the whole name.
    std::string name = sets[k].substr(sets[k].find_last_of('/') + 1);
    cairo_set_source_rgb(cr, 1, 0.85, 0.4);
    cairo_set_font_size(cr, 14);
    cairo_move_to(cr, pad, y + 13);
    cairo_show_text(cr, name.c_str());
    y += 20;
    const std::vector<Map>& maps = all[k];
    for (std::size_t i = 0; i < maps.size(); ++i) {
      // Map 12 goes to column 2 of row 1: x0 = 8 + 2 * 128 = 264 and y0 = y + 142.
      const double x0 = pad + (i % perRow) * (map + pad), y0 = y + (i / perRow) * (map + pad + label);
      cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
      cairo_set_font_size(cr, 10);
      cairo_move_to(cr, x0, y0 + 10);
      // Cut to 20 bytes to limit how far a long title runs into its neighbour.
      cairo_show_text(cr, maps[i].title.substr(0, 20).c_str());
      for (std::size_t r = 0; r < maps[i].rows.size(); ++r)
        for (std::size_t c = 0; c < 20; ++c) {
          // A row shorter than 20 is filled up with floor, and anything past column 20 is left
          // out.
          const char ch = c < maps[i].rows[r].size() ? maps[i].rows[r][c] : '.';
          bool dot = false;
          const Rgb col = cellColour(ch, dot);
          const double cx = x0 + c * cell, cy = y0 + label + r * cell;
          // The floor goes under each cell first, so a dot has a dark margin around it.
          cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
          cairo_rectangle(cr, cx, cy, cell, cell);
          cairo_fill(cr);
          fill(cr, col);
          // Dots are centred in the 6 pixel cell: an 'o' takes 2 pixels with 2 on each side, other
          // items 4 with 1 on each side.
          if (dot)
            cairo_rectangle(cr, cx + (ch == 'o' ? 2 : 1), cy + (ch == 'o' ? 2 : 1), ch == 'o' ? 2 : 4, ch == 'o' ? 2 : 4);
          else
            cairo_rectangle(cr, cx, cy, cell, cell);
          cairo_fill(cr);
        }
    }
    // The same rounding up as in the height, so the next set starts below a partly filled last
    // row.
    y += ((maps.size() + perRow - 1) / perRow) * (map + pad + label);
  }
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(s, out.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  if (!ok) std::fprintf(stderr, "storygen: cannot write %s\n", out.c_str());
  return ok;
}

}  // namespace

// Exits with 0 on success, 1 when a picture cannot be written and 2 for a wrong command line.
// --sheet needs at least one set after the output name.
int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--story") == 0) return writeStory(argv[2]) ? 0 : 1;
  if (argc >= 4 && std::strcmp(argv[1], "--sheet") == 0)
    return writeSheet(argv[2], std::vector<std::string>(argv + 3, argv + argc)) ? 0 : 1;
  std::fprintf(stderr, "usage: storygen --story DIR | --sheet OUT.png SET.txt...\n");
  return 2;
}
