// The shared shading helper: every sprite goes through glossy() so the whole set reads as one.
#include "shade.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace art {

// Supplies the colour maths, shading, light effects, shape outlines and lettering used for drawing
// with cairo. The path builders only add to the current path, so callers clear it first and then
// fill or stroke, while glossy, glow and sparkle also paint. Lettering goes through face(), which
// opens each font on first use and keeps it in shared globals. setFontFiles therefore has to run
// before any text is drawn, and releaseFonts after the last.
Rgb hex(std::uint32_t rgb) {
  return Rgb{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// Linear per channel, with t 0 giving a and t 1 giving b. t is not clamped, so values outside that
// range overshoot.
Rgb mix(Rgb a, Rgb b, double t) {
  return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Moves each channel part of the way to white: 0.5 with t 0.42 becomes 0.71, where darken gives
// 0.29.
Rgb lighten(Rgb c, double t) { return mix(c, Rgb{1, 1, 1}, t); }
Rgb darken(Rgb c, double t) { return mix(c, Rgb{0, 0, 0}, t); }

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

static void addStop(cairo_pattern_t* p, double at, Rgb c, double a) {
  cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, a);
}

// Runs path up to four times: for the body, twice for the rim and for the outline. It must add the
// same shape each time. Below full alpha all layers are collected in a group first, so they fade
// as one and do not show through each other. The caller's current path is lost.
void glossy(cairo_t* cr, const PathFn& path, const Gloss& g) {
  cairo_save(cr);
  if (g.alpha < 1.0) cairo_push_group(cr);
  cairo_new_path(cr);
  path(cr);
  double x1, y1, x2, y2;
  cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
  // The minimum of 1 keeps the gradient usable for an empty or very thin path, whose extents can
  // be 0.
  const double w = std::max(1.0, x2 - x1), h = std::max(1.0, y2 - y1), m = std::max(w, h);

  // Body: light spot to the upper left, deep colour towards the lower right.
  cairo_pattern_t* body = cairo_pattern_create_radial(x1 + 0.36 * w, y1 + 0.3 * h, 0.0,
                                                      x1 + 0.45 * w, y1 + 0.42 * h, 0.78 * m);
  addStop(body, 0.0, lighten(g.base, 0.42), 1);
  addStop(body, 0.45, g.base, 1);
  addStop(body, 1.0, darken(g.base, 0.42), 1);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);

  // Confines rim and gloss to the shape. The matching restore must come before the outline, since
  // half of that stroke lies outside the path.
  cairo_save(cr);
  cairo_clip(cr);
  // Reflected light: a crescent along the lower right edge (the path minus itself moved up-left).
  if (g.rim > 0) {
    const double d = std::max(1.0, 0.1 * m);
    // The group gives DEST_OUT only the rim layer to erase from; drawn directly it would cut into
    // the body. Popping the group also brings back the operator and the position from before the
    // shift.
    cairo_push_group(cr);
    cairo_new_path(cr);
    path(cr);
    setColour(cr, lighten(g.base, 0.55), 1);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_translate(cr, -d, -d);
    cairo_new_path(cr);
    path(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, g.rim);
  }
  // Gloss window near the top.
  if (g.gloss > 0) {
    cairo_new_path(cr);
    ellipsePath(cr, x1 + 0.44 * w, y1 + 0.26 * h, 0.34 * w, 0.2 * h);
    // The fade covers exactly the height of the ellipse: 0.26h minus and plus 0.2h.
    cairo_pattern_t* win = cairo_pattern_create_linear(0, y1 + 0.06 * h, 0, y1 + 0.46 * h);
    addStop(win, 0.0, Rgb{1, 1, 1}, g.gloss);
    addStop(win, 1.0, Rgb{1, 1, 1}, 0.0);
    cairo_set_source(cr, win);
    cairo_fill(cr);
    cairo_pattern_destroy(win);
  }
  cairo_restore(cr);

  if (g.outline > 0) {
    cairo_new_path(cr);
    path(cr);
    cairo_set_line_width(cr, g.outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, darken(g.base, g.outlineDark), 1);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  // This test must match the one at the top, so that each pushed group is popped before the final
  // restore.
  if (g.alpha < 1.0) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, g.alpha);
  }
  cairo_restore(cr);
}

void floorShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  // Scaling by zero would make the matrix singular and put the context into an error state, so
  // flat shadows are skipped.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0.05, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0.05, alpha * 0.6);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.05, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
  if (r <= 0) return;
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  addStop(p, 0, c, alpha);
  // Dropping to 0.45 by 35% of the radius gives a bright core and a long faint tail; a straight
  // fade would still be at 0.65 there.
  addStop(p, 0.35, c, alpha * 0.45);
  addStop(p, 1, c, 0);
  cairo_set_source(cr, p);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, double alpha, Rgb c) {
  if (r <= 0 || alpha <= 0) return;
  glow(cr, cx, cy, r * 0.7, c, alpha * 0.6);
  cairo_new_path(cr);
  starPath(cr, cx, cy, r, r * 0.16, 4, 0);
  setColour(cr, c, alpha);
  cairo_fill(cr);
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side, so opposite corners cannot overlap. Cairo joins
  // successive arcs with straight lines, which form the sides.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  // The points are already stored under the scale, so restoring here keeps the shape while a later
  // stroke gets an even line width.
  cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double rot) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Subtracting a quarter turn puts the first tip at the top when rot is 0. Vertices alternate
    // between outer and inner radius; five points give ten vertices 36 degrees apart.
    const double a = rot - kPi / 2 + i * kPi / points;
    const double r = (i % 2 == 0) ? ro : ri;
    const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// Fonts are opened from their files so that no other face can be substituted.
namespace {
FT_Library g_ft = nullptr;
FT_Face g_faces[2] = {nullptr, nullptr};
cairo_font_face_t* g_cairoFaces[2] = {nullptr, nullptr};
std::string g_files[2];

// Opens a font on first request and returns the kept one afterwards; other indexes are clamped to
// 0 or 1. Failures are not remembered, so the next call tries again.
cairo_font_face_t* face(int which) {
  which = std::clamp(which, 0, 1);
  if (g_cairoFaces[which]) return g_cairoFaces[which];
  if (!g_ft && FT_Init_FreeType(&g_ft) != 0) return nullptr;
  if (g_files[which].empty() || FT_New_Face(g_ft, g_files[which].c_str(), 0, &g_faces[which]) != 0) {
    std::fprintf(stderr, "artgen: cannot open font %s\n", g_files[which].c_str());
    return nullptr;
  }
  // Cairo does not take ownership of the FreeType face, so it stays in g_faces until releaseFonts
  // frees it.
  g_cairoFaces[which] = cairo_ft_font_face_create_for_ft_face(g_faces[which], 0);
  return g_cairoFaces[which];
}
}  // namespace

// Null is stored as an empty name, which face() reports as a failure. Fonts already open are kept,
// so new names take effect only after releaseFonts.
void setFontFiles(const char* playBold, const char* cherryBomb) {
  g_files[0] = playBold ? playBold : "";
  g_files[1] = cherryBomb ? cherryBomb : "";
}

// Opens both fonts as a side effect. If the first fails, the second is not tried.
bool fontsReady() { return face(0) && face(1); }

// Order matters: each cairo face uses its FreeType face, and those depend on the library. Contexts
// still holding a face must be gone by now. Clearing the pointers lets face() open the fonts
// again.
void releaseFonts() {
  for (int i = 0; i < 2; ++i) {
    if (g_cairoFaces[i]) cairo_font_face_destroy(g_cairoFaces[i]);
    g_cairoFaces[i] = nullptr;
    if (g_faces[i]) FT_Done_Face(g_faces[i]);
    g_faces[i] = nullptr;
  }
  if (g_ft) FT_Done_FreeType(g_ft);
  g_ft = nullptr;
}

// Returns the size of the visible ink, not the advance width, and leaves the font set on the
// context.
void textExtents(cairo_t* cr, int which, double size, const char* text, double& w, double& h) {
  cairo_set_font_face(cr, face(which));
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  w = e.width;
  h = e.height;
}

void textPath(cairo_t* cr, int which, double size, double cx, double cy, const char* text) {
  cairo_set_font_face(cr, face(which));
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  // Centres the ink, not the baseline. With cx 100, x_bearing 1 and width 20 the text starts at
  // 89, so the ink runs from 90 to 110.
  cairo_move_to(cr, cx - (e.x_bearing + e.width / 2), cy - (e.y_bearing + e.height / 2));
  cairo_text_path(cr, text);
}

}  // namespace art
