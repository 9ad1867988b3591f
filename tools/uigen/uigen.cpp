// uigen: draws the pictures of the menus and windows (the skin atlas with every box-style piece,
// button, check box, slider and scroll-bar part, the menu background, the loading bars, the two
// marks and the mouse cursor) and writes the box styles of the skin as an
// options file the windows include, so the rectangles there always match the picture.
//
//   uigen --out DATADIR --title-font FILE --text-font FILE
// writes DATADIR/images/*.png and DATADIR/gui/skin.inc.
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Cairo measures angles in radians with y pointing down, so growing angles turn clockwise on
// screen: -kPi / 2 is straight up, 0 is right, kPi / 2 is down and kPi is left.
constexpr double kPi = 3.14159265358979323846;

// Channels run from 0 to 1, the range cairo takes.
struct Rgb {
  double r, g, b;
};
Rgb hex(unsigned v) { return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0}; }
// Replaces whatever source the context had, a gradient included, so call it after the gradient has
// been used and right before the fill or stroke it is meant for.
void source(cairo_t* cr, unsigned rgb, double a = 1.0) {
  Rgb c = hex(rgb);
  cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}
// A fade is made by repeating the same colour with a = 0 at the far end, which keeps the hue while
// only the opacity drops.
void stop(cairo_pattern_t* p, double at, unsigned rgb, double a = 1.0) {
  Rgb c = hex(rgb);
  cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, a);
}

// The one palette of the menus: night blue bodies, a gold rim, warm orange for what is chosen.
namespace pal {
constexpr unsigned night = 0x0A0F2E, deep = 0x131C4C, blue = 0x23357E, sky = 0x4A78E0, ice = 0x9CC4FF;
constexpr unsigned gold = 0xF4C24A, goldDark = 0x8A5A10, amber = 0xFF9A1E, ember = 0xD0500C, ink = 0x060818;
}  // namespace pal

// Appends a closed outline to the current path and draws nothing itself. The new sub-path stops
// cairo from joining the first arc to an earlier point, and cairo_arc adds the straight sides
// between the corners. With r at half the height the ends become half circles, as in drawLoading
// with height 22 and r 11.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Both faces hang on lib, so it has to stay initialised for as long as text is drawn with them.
struct Fonts {
  FT_Library lib = nullptr;
  cairo_font_face_t* title = nullptr;
  cairo_font_face_t* text = nullptr;
};

// Opens the first face of the file and returns null after printing a message when that fails.
// Cairo does not take over the FT_Face, so the face must stay open while the returned cairo face
// is in use; that is why it is not closed here.
cairo_font_face_t* loadFace(FT_Library lib, const std::string& file) {
  FT_Face face;
  if (FT_New_Face(lib, file.c_str(), 0, &face)) {
    std::fprintf(stderr, "uigen: cannot open font %s\n", file.c_str());
    return nullptr;
  }
  return cairo_ft_font_face_create_for_ft_face(face, 0);
}

// Text with a dark outline (round joins, no mitre spikes) and a vertical gradient body.
void outlinedText(cairo_t* cr, cairo_font_face_t* face, double size, const char* text, double cx, double baseline,
                  double outline, unsigned top, unsigned bottom, unsigned outlineColour, bool shadow = true) {
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  // Centres the visible ink rather than the text origin. With cx = 400, width 100 and x_bearing 4,
  // x is 346, so the ink runs from 350 to 450.
  const double x = cx - e.width / 2 - e.x_bearing;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (shadow) {
    // The shadow shifts with the outline: an outline of 5 moves it 3 to the right and 4.5 down. It
    // has to be painted first so the letters cover it.
    cairo_move_to(cr, x + outline * 0.6, baseline + outline * 0.9);
    cairo_text_path(cr, text);
    source(cr, pal::ink, 0.55);
    cairo_set_line_width(cr, outline * 2);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, text);
  source(cr, outlineColour);
  // A stroke lies half on each side of the path, so twice the outline width leaves the wanted
  // width outside the letter. The inner half is covered by the gradient fill, which is why the
  // path is preserved and the stroke comes first.
  cairo_set_line_width(cr, outline * 2);
  cairo_stroke_preserve(cr);
  // y_bearing is negative for ink above the baseline, so the gradient runs from the top of the
  // tallest letter down to the baseline. Anything below the baseline keeps the bottom colour,
  // because cairo extends the last stop.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, baseline + e.y_bearing, 0, baseline);
  stop(g, 0, top);
  stop(g, 1, bottom);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // A thin gloss over the upper half of the letters.
  cairo_save(cr);
  // The fill above consumed the path, so the letters are laid out again, this time as a clip. The
  // rectangle then tints only the letters: with y_bearing -60 it starts 60 above the baseline and
  // is 25.2 high. The restore that follows lifts the clip for later drawing.
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, text);
  cairo_clip(cr);
  cairo_rectangle(cr, x - 10, baseline + e.y_bearing, e.width + 20, -e.y_bearing * 0.42);
  source(cr, 0xFFFFFF, 0.28);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Writes the picture and leaves the surface to the caller, who still has to destroy it. A surface
// that could not be created is caught here too, since cairo returns an error object instead of
// null and the write reports its status. Missing directories are not created.
bool save(cairo_surface_t* s, const std::string& path) {
  cairo_surface_flush(s);
  if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "uigen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// The skin atlas. Every piece is drawn whole into its own place and box styles slice it: the
// corners stay as drawn, the side lines and fill are the middle strips, so a panel of any size
// keeps the rounded rim and flat body of the drawn one.

struct R {
  // Pixels from the top left corner of the atlas, y growing downwards.
  int x, y, w, h;
};
// Gives the "x y w h" form used for the Rect entries of skin.inc. Four ints of at most 11
// characters, three spaces and the end mark need 48 bytes, so the buffer cannot cut them short.
std::string rect(R r) {
  char b[64];
  std::snprintf(b, sizeof b, "%d %d %d %d", r.x, r.y, r.w, r.h);
  return b;
}

// A piece of size w × h at (x, y) sliced with corner size c (c × c corners, lines c thick).
struct Sliced {
  // c must cover the whole rounded corner, or part of the curve lands in a strip that gets
  // stretched. The button shows the margin: its body is inset by 1.5 with radius 12, which ends at
  // 13.5, just inside c = 14.
  R at;
  int c;
};

// Each place below has to stay inside this size and clear of the others, as nothing checks it. The
// pieces now reach x = 512 and y = 160, so free room is at the bottom.
constexpr int kSkinW = 512, kSkinH = 256;

// Places in the atlas (also written to skin.inc and used by the window files).
constexpr Sliced kPanel{{0, 0, 96, 96}, 32};
// With c = 32 the 96 by 96 piece falls into nine equal squares of 32, the same cut as the window
// panel.
constexpr Sliced kHint{{96, 0, 96, 96}, 32};
constexpr Sliced kButton{{192, 0, 72, 40}, 14};
constexpr Sliced kButtonHot{{192, 48, 72, 40}, 14};
constexpr Sliced kInset{{272, 0, 48, 48}, 12};
constexpr Sliced kBar{{272, 56, 48, 32}, 10};
// The height is exactly 2 * c, so the top and bottom corners meet and no middle row is left;
// boxStyle has to allow for that in its fill.
constexpr Sliced kTrack{{328, 0, 48, 16}, 8};
// The scroll pieces are 16 wide with caps 8 high, which leaves a middle column of 32 rows for
// verticalStyle to stretch.
constexpr Sliced kScrollTrack{{328, 24, 16, 48}, 8};
constexpr Sliced kScrollKnob{{352, 24, 16, 48}, 8};
constexpr Sliced kScrollKnobHot{{376, 24, 16, 48}, 8};
// Only 48 - 2 * 22 = 4 rows lie between the corners, so the vertical shading sits almost entirely
// in the unstretched part.
constexpr Sliced kHeader{{0, 96, 96, 48}, 22};
// Whole pictures drawn by Image elements.
constexpr R kKnob{400, 0, 24, 32}, kKnobHot{424, 0, 24, 32};
constexpr R kCheck{448, 0, 32, 32}, kCheckHot{480, 0, 32, 32}, kCheckMark{448, 32, 32, 32};
// kDownHot starts a new row because a fourth button after x = 464 would run from 496 to 528, past
// the atlas width. The hot and plain pictures of a pair have the same size, so one can replace the
// other without moving anything.
constexpr R kUp{400, 64, 32, 32}, kUpHot{432, 64, 32, 32}, kDown{464, 64, 32, 32}, kDownHot{400, 96, 32, 32};
constexpr R kMinus{432, 96, 32, 32}, kMinusHot{464, 96, 32, 32}, kPlus{400, 128, 32, 32}, kPlusHot{432, 128, 32, 32};
constexpr R kDivider{96, 112, 256, 8};
constexpr R kGem{464, 128, 24, 24};

// Builds the panel from the outside in, each smaller shape covering the middle of the one before,
// so the order of the fills is the design. The dark layer under the body is opaque, so alpha only
// mixes colours: at 0.94 the body keeps 6 percent of rimDark.
void drawPanel(cairo_t* cr, R r, unsigned rim, unsigned rimDark, unsigned bodyTop, unsigned body, double alpha) {
  // The margin of 3 leaves room for the shadow, which spreads past the panel on the left, right,
  // top and, furthest, the bottom.
  const double x = r.x + 3, y = r.y + 3, w = r.w - 6, h = r.h - 6;
  // Soft shadow ring inside the piece (the piece's own edge is transparent).
  roundedRect(cr, x - 2, y - 1, w + 4, h + 4, 22);
  source(cr, pal::ink, 0.45);
  cairo_fill(cr);
  roundedRect(cr, x, y, w, h, 20);
  source(cr, rimDark);
  cairo_fill(cr);
  // The radius shrinks by as much as the inset grows (20 at 0, 18 at 2, 15 at 5, 14 at 6), which
  // keeps the corners concentric and the gold ring an even 3 pixels wide.
  roundedRect(cr, x + 2, y + 2, w - 4, h - 4, 18);
  source(cr, rim);
  cairo_fill(cr);
  roundedRect(cr, x + 5, y + 5, w - 10, h - 10, 15);
  source(cr, rimDark);
  cairo_fill(cr);
  // Body: one flat colour in the middle (it is stretched), a lighter band under the top rim.
  roundedRect(cr, x + 6, y + 6, w - 12, h - 12, 14);
  source(cr, body, alpha);
  cairo_fill(cr);
  cairo_save(cr);
  roundedRect(cr, x + 6, y + 6, w - 12, h - 12, 14);
  cairo_clip(cr);
  // The lighter band must die out before the stretched middle starts. It ends at y + 26, which is
  // 29 rows into the piece, while the top strip is 32 rows high. The clip keeps the band off the
  // rim.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y + 6, 0, y + 26);
  stop(g, 0, bodyTop, alpha);
  stop(g, 1, body, 0);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, x, y, w, 26);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  // Gloss on the upper rim.
  cairo_set_line_width(cr, 1.2);
  source(cr, 0xFFFFFF, 0.55);
  // The arc shares its centre with the panel corner, and its radius of 17 puts it 3 pixels inside
  // the edge, within the gold ring. It ends at the top at y + 3, where the straight line carries
  // on without a kink.
  cairo_arc(cr, x + 20, y + 20, 17, kPi * 1.05, kPi * 1.5);
  cairo_line_to(cr, x + w - 20, y + 3);
  cairo_stroke(cr);
}

// A glossy pill button, drawn at the height the windows use it, so its vertical shading is exact.
void drawButton(cairo_t* cr, R r, unsigned top, unsigned bottom, unsigned rim) {
  // The height gives up 4 pixels so the shadow, 2 lower than the body, still fits: in a piece 40
  // high the shadow ends at 39.5.
  const double x = r.x + 1.5, y = r.y + 1.5, w = r.w - 3, h = r.h - 4;
  roundedRect(cr, x, y + 2, w, h, 12);
  source(cr, pal::ink, 0.6);
  cairo_fill(cr);
  roundedRect(cr, x, y, w, h, 12);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  stop(g, 0, top);
  stop(g, 1, bottom);
  cairo_set_source(cr, g);
  // Preserving the path lets the rim follow exactly the same outline. The gradient can be released
  // right after, because the context holds its own reference.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  source(cr, rim);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Gloss: a lighter cap over the upper half.
  roundedRect(cr, x + 3, y + 2.5, w - 6, h * 0.42, 9);
  cairo_pattern_t* s = cairo_pattern_create_linear(0, y + 2, 0, y + 2 + h * 0.42);
  stop(s, 0, 0xFFFFFF, 0.55);
  stop(s, 1, 0xFFFFFF, 0.08);
  cairo_set_source(cr, s);
  cairo_fill(cr);
  cairo_pattern_destroy(s);
}

// Only the place is used here; the corner size matters to the style text alone. The shape is inset
// by 1 so that the outer half of the 2 pixel rim ends exactly on the edge of the piece. A body
// alpha below 1 stays see-through, since nothing is painted under it.
void drawInset(cairo_t* cr, Sliced s, unsigned body, double alpha, unsigned rim, double radius) {
  const R r = s.at;
  roundedRect(cr, r.x + 1, r.y + 1, r.w - 2, r.h - 2, radius);
  source(cr, body, alpha);
  cairo_fill_preserve(cr);
  source(cr, rim);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void drawKnob(cairo_t* cr, R r, unsigned top, unsigned bottom) {
  const double x = r.x + 2, y = r.y + 2, w = r.w - 4, h = r.h - 4;
  roundedRect(cr, x, y, w, h, 7);
  // The shading runs from left to right, unlike the buttons, so the gradient takes x positions and
  // leaves y at 0.
  cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + w, 0);
  stop(g, 0, top);
  stop(g, 1, bottom);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  source(cr, pal::ink);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The three lines are gathered into one path and stroked once. For the 24 by 32 piece they stand
  // at x + 6, x + 10 and x + 14 and run from y + 9 to y + 19.
  for (int i = -1; i <= 1; ++i) {  // grip lines
    cairo_move_to(cr, x + w / 2 + i * 4, y + 9);
    cairo_line_to(cr, x + w / 2 + i * 4, y + h - 9);
  }
  source(cr, pal::ink, 0.5);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// A round glossy gem button with a symbol drawn by `glyph` centred at (cx, cy).
void drawRoundButton(cairo_t* cr, R r, bool hot, const std::function<void(double, double)>& glyph) {
  // A 32 pixel piece gives a radius of 14; the shadow, 1.5 lower, then ends at 31.5 and stays
  // inside the piece.
  const double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0, rad = r.w / 2.0 - 2;
  cairo_arc(cr, cx, cy + 1.5, rad, 0, 2 * kPi);
  source(cr, pal::ink, 0.6);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, rad, 0, 2 * kPi);
  // The bright spot is moved up and to the left but stays inside the outer circle, so the shading
  // spreads evenly outwards without a hard cone edge.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - rad * 0.3, cy - rad * 0.4, 1, cx, cy, rad);
  stop(g, 0, hot ? 0xFFE890 : 0x8AB0FF);
  stop(g, 1, hot ? pal::ember : pal::blue);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  source(cr, hot ? 0x5A2000 : pal::ink);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The symbol is drawn before the gloss so the highlight lies over it as well. The callback has
  // to use up its path, as strokeGlyph does; a leftover point would be joined to the gloss arc
  // below.
  glyph(cx, cy);
  cairo_arc(cr, cx - rad * 0.25, cy - rad * 0.45, rad * 0.45, kPi, 2 * kPi);
  source(cr, 0xFFFFFF, 0.35);
  cairo_fill(cr);
}

// Strokes the current path twice, 6 wide in ink and 3 wide in white, which leaves a 1.5 pixel dark
// edge, then clears it. Cap and join stay set in the context afterwards; drawGem sets no join of
// its own and so gets its round corners from here.
void strokeGlyph(cairo_t* cr) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 6);
  source(cr, pal::ink, 0.9);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 3);
  source(cr, 0xFFFFFF);
  cairo_stroke(cr);
}

void drawCheckBox(cairo_t* cr, R r, bool hot) {
  // The width serves as the height too, so the piece has to be square.
  const double x = r.x + 3, y = r.y + 3, w = r.w - 6;
  roundedRect(cr, x, y + 1, w, w, 7);
  source(cr, pal::ink, 0.6);
  cairo_fill(cr);
  roundedRect(cr, x, y, w, w, 7);
  source(cr, pal::night);
  cairo_fill_preserve(cr);
  source(cr, hot ? pal::amber : pal::gold);
  cairo_set_line_width(cr, hot ? 3 : 2);
  cairo_stroke(cr);
  // The glow lies 1.5 outside the box with a 1.5 wide line, so it reaches to 0.75 from the edge of
  // the piece and does not spill into its neighbour.
  if (hot) {
    roundedRect(cr, x - 1.5, y - 1.5, w + 3, w + 3, 8);
    source(cr, 0xFFE0A0, 0.45);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

void drawCheckMark(cairo_t* cr, R r) {
  const double x = r.x, y = r.y;
  // The points are fixed for a 32 by 32 piece and do not scale with r. The tick is a picture of
  // its own on a transparent ground, so it carries its own ink edge: strokes of 7 and 4 leave 1.5
  // pixels on each side.
  cairo_move_to(cr, x + 8, y + 16);
  cairo_line_to(cr, x + 14, y + 23);
  cairo_line_to(cr, x + 26, y + 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 7);
  source(cr, pal::ink);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 4);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y + 6, 0, y + 24);
  stop(g, 0, 0xFFF4A0);
  stop(g, 1, pal::amber);
  cairo_set_source(cr, g);
  cairo_stroke(cr);
  cairo_pattern_destroy(g);
}

void drawGem(cairo_t* cr, R r) {
  // A piece of 24 gives points 10 from the centre, leaving 2 pixels for the outline.
  const double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0, s = r.w / 2.0 - 2;
  cairo_move_to(cr, cx, cy - s);
  cairo_line_to(cr, cx + s, cy);
  cairo_line_to(cr, cx, cy + s);
  cairo_line_to(cr, cx - s, cy);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - 3, cy - 4, 1, cx, cy, s);
  stop(g, 0, 0xFFF6C0);
  stop(g, 1, pal::amber);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  source(cr, 0x5A2000);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void drawDivider(cairo_t* cr, R r) {
  // Opaque in the middle and clear at both ends. The line fills rows 3 and 4 of the 8 rows, so it
  // sits centred in its piece.
  cairo_pattern_t* g = cairo_pattern_create_linear(r.x, 0, r.x + r.w, 0);
  stop(g, 0, pal::gold, 0);
  stop(g, 0.5, pal::gold, 1);
  stop(g, 1, pal::gold, 0);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, r.x, r.y + 3, r.w, 2);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// Draws each piece at its constant place on one transparent surface, with one context shared by
// all the helpers. Line width, cap, join and source carry over from one helper to the next, so a
// new helper should set what it relies on.
bool drawSkin(const std::string& dir) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSkinW, kSkinH);
  cairo_t* cr = cairo_create(s);
  drawPanel(cr, kPanel.at, pal::gold, pal::goldDark, 0x2A3C8A, pal::deep, 0.94);
  drawPanel(cr, kHint.at, 0x9CE6FF, 0x1A5A80, 0x2A6AA0, 0x0E2A4A, 0.94);
  drawButton(cr, kButton.at, 0x5C8CF0, 0x1C2F86, pal::ink);
  drawButton(cr, kButtonHot.at, 0xFFD65A, pal::ember, 0x4A1800);
  drawInset(cr, kInset, pal::ink, 0.75, 0x33478F, 9);
  drawInset(cr, kBar, pal::amber, 0.45, pal::gold, 8);
  drawInset(cr, kTrack, pal::ink, 0.9, 0x33478F, 6);
  drawInset(cr, kScrollTrack, pal::ink, 0.9, 0x33478F, 6);
  drawInset(cr, kScrollKnob, pal::sky, 1.0, pal::ink, 6);
  drawInset(cr, kScrollKnobHot, pal::amber, 1.0, 0x4A1800, 6);
  // The header ribbon: a gold bar the window titles sit on.
  {
    const R r = kHeader.at;
    roundedRect(cr, r.x + 2, r.y + 4, r.w - 4, r.h - 6, 18);
    source(cr, pal::ink, 0.6);
    cairo_fill(cr);
    // The ribbon lies 2 above its shadow and both are 42 high, so they end at 44 and 46 of the 48
    // rows. The gradient ends at 44 too, matching the ribbon's lower edge.
    roundedRect(cr, r.x + 2, r.y + 2, r.w - 4, r.h - 6, 18);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, r.y + 2, 0, r.y + r.h - 4);
    stop(g, 0, 0x3A5AC8);
    stop(g, 1, 0x142060);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    source(cr, pal::gold);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  drawKnob(cr, kKnob, 0xA0C4FF, pal::sky);
  drawKnob(cr, kKnobHot, 0xFFE68A, pal::amber);
  drawCheckBox(cr, kCheck, false);
  drawCheckBox(cr, kCheckHot, true);
  drawCheckMark(cr, kCheckMark);
  auto minus = [cr](double cx, double cy) {
    cairo_move_to(cr, cx - 7, cy);
    cairo_line_to(cr, cx + 7, cy);
    strokeGlyph(cr);
  };
  // Both bars go into one path before strokeGlyph runs. Stroked one at a time, the dark edge of
  // the second bar would cut across the white of the first.
  auto plus = [cr](double cx, double cy) {
    cairo_move_to(cr, cx - 7, cy);
    cairo_line_to(cr, cx + 7, cy);
    cairo_move_to(cr, cx, cy - 7);
    cairo_line_to(cr, cx, cy + 7);
    strokeGlyph(cr);
  };
  // Returns the drawing function for one direction. The inner lambda copies `up`, since it is
  // called after this one has returned. Pointing up, tip is -4, so the arms start at cy + 3 and
  // meet at cy - 4; pointing down mirrors that.
  auto chevron = [cr](bool up) {
    return [cr, up](double cx, double cy) {
      const double tip = up ? -4 : 4;
      cairo_move_to(cr, cx - 7, cy - tip * 0.75);
      cairo_line_to(cr, cx, cy + tip);
      cairo_line_to(cr, cx + 7, cy - tip * 0.75);
      strokeGlyph(cr);
    };
  };
  drawRoundButton(cr, kUp, false, chevron(true));
  drawRoundButton(cr, kUpHot, true, chevron(true));
  drawRoundButton(cr, kDown, false, chevron(false));
  drawRoundButton(cr, kDownHot, true, chevron(false));
  drawRoundButton(cr, kMinus, false, minus);
  drawRoundButton(cr, kMinusHot, true, minus);
  drawRoundButton(cr, kPlus, false, plus);
  drawRoundButton(cr, kPlusHot, true, plus);
  drawDivider(cr, kDivider);
  drawGem(cr, kGem);
  cairo_destroy(cr);
  // The result is kept so the surface can be released on success and on failure alike.
  const bool ok = save(s, dir + "/images/GuiSkin.png");
  cairo_surface_destroy(s);
  return ok;
}

// One [BoxStyle] for a sliced piece: corners as drawn, lines and fill stretched (type 1).
std::string boxStyle(const char* name, Sliced p, bool lines = true, unsigned colour = 0xFFFFFFFF) {
  const R a = p.at;
  // For kPanel with c = 32 this gives the upper line "32 0 32 32", the left line "0 32 32 32" and
  // the fill "32 32 32 32".
  const int c = p.c;
  std::string s = "[BoxStyle]\nName = " + std::string(name) + "\nImageName = GuiSkin\n";
  char col[16];
  // Eight hex digits with leading zeros, so the default is written as FFFFFFFF.
  std::snprintf(col, sizeof col, "%08X", colour);
  s += "Color = " + std::string(col) + "\n";
  if (lines) {
    s += "SideLineType = 1\n";
    s += "RectUpLine = " + rect({a.x + c, a.y, a.w - 2 * c, c}) + "\n";
    s += "RectDownLine = " + rect({a.x + c, a.y + a.h - c, a.w - 2 * c, c}) + "\n";
    s += "RectLeftLine = " + rect({a.x, a.y + c, c, a.h - 2 * c}) + "\n";
    s += "RectRightLine = " + rect({a.x + a.w - c, a.y + c, c, a.h - 2 * c}) + "\n";
  } else {
    s += "SideLineType = 0\n";
  }
  s += "GradientType = 0\n";
  // The corners are numbered row by row: 1 top left, 2 top right, 3 bottom left, 4 bottom right.
  s += "RectUgol1 = " + rect({a.x, a.y, c, c}) + "\n";
  s += "RectUgol2 = " + rect({a.x + a.w - c, a.y, c, c}) + "\n";
  s += "RectUgol3 = " + rect({a.x, a.y + a.h - c, c, c}) + "\n";
  s += "RectUgol4 = " + rect({a.x + a.w - c, a.y + a.h - c, c, c}) + "\n";
  s += "IntFillType = 1\n";
  // The fill is kept at least one pixel in each direction. kTrack has 16 - 2 * 8 = 0 rows in the
  // middle, so its fill becomes "336 8 32 1" instead of an empty rectangle.
  s += "RectFillSprite = " + rect({a.x + c, a.y + c, std::max(1, a.w - 2 * c), std::max(1, a.h - 2 * c)}) + "\n";
  return s;
}

// A vertical piece (scroll bar parts): only the top and bottom caps are corners; the middle
// column is the left line, stretched along the height.
std::string verticalStyle(const char* name, Sliced p) {
  // For kScrollTrack the caps are "328 24 16 8" and "328 64 16 8" and the column between them is
  // "328 32 16 32". The column takes the full width, so the right line, the right corners and the
  // up and down lines are written with zero size, and the fill is turned off with no rectangle.
  const R a = p.at;
  const int c = p.c;
  std::string s = "[BoxStyle]\nName = " + std::string(name) + "\nImageName = GuiSkin\nColor = FFFFFFFF\n";
  s += "SideLineType = 1\n";
  s += "RectUpLine = " + rect({a.x, a.y, 0, 0}) + "\n";
  s += "RectDownLine = " + rect({a.x, a.y, 0, 0}) + "\n";
  s += "RectLeftLine = " + rect({a.x, a.y + c, a.w, a.h - 2 * c}) + "\n";
  s += "RectRightLine = " + rect({a.x, a.y, 0, 0}) + "\n";
  s += "GradientType = 0\n";
  s += "RectUgol1 = " + rect({a.x, a.y, a.w, c}) + "\n";
  s += "RectUgol2 = " + rect({a.x, a.y, 0, 0}) + "\n";
  s += "RectUgol3 = " + rect({a.x, a.y + a.h - c, a.w, c}) + "\n";
  s += "RectUgol4 = " + rect({a.x, a.y, 0, 0}) + "\n";
  s += "IntFillType = 0\n";
  return s;
}

// Builds the whole text in memory first, so the file is only opened once everything is ready.
bool writeSkinInclude(const std::string& dir) {
  std::string s =
      "; The shared look of every window: fonts and box styles. Made by uigen from the same places it\n"
      "; drew the pieces of GuiSkin at; the windows include it first.\n"
      "[Fonts]\n"
      "Normal = gamedata:fonts/normal.fnt\n"
      "Menu = gamedata:fonts/menu.fnt\n"
      "Title = gamedata:fonts/title.fnt\n"
      "Heading = gamedata:fonts/heading.fnt\n"
      "Button = gamedata:fonts/button.fnt\n"
      "Text = gamedata:fonts/text.fnt\n"
      "Small = gamedata:fonts/small.fnt\n"
      "Hud = gamedata:fonts/hud.fnt\n"
      "HudBig = gamedata:fonts/hudbig.fnt\n"
      "Popup = gamedata:fonts/popup.fnt\n"
      "[Sounds]\n"
      "MoveCursor = GuiMove\n"
      "SelectElement = GuiSelect\n";
  // These calls take the same constants as drawSkin, which keeps text and picture in step. Pieces
  // of type R, such as kKnob and kGem, get no entry, so moving one of them changes the atlas but
  // nothing in this file.
  s += boxStyle("Panel", kPanel);
  s += boxStyle("HintPanel", kHint);
  s += boxStyle("Button", kButton);
  s += boxStyle("ButtonHot", kButtonHot);
  s += boxStyle("Inset", kInset);
  s += boxStyle("ListBar", kBar);
  s += boxStyle("Track", kTrack);
  s += boxStyle("Header", kHeader);
  s += verticalStyle("ScrollTrack", kScrollTrack);
  s += verticalStyle("ScrollKnob", kScrollKnob);
  s += verticalStyle("ScrollKnobHot", kScrollKnobHot);
  const std::string path = dir + "/gui/skin.inc";
  // The gui directory must already exist, as fopen does not create it. An existing skin.inc is
  // replaced.
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "uigen: cannot write %s\n", path.c_str());
    return false;
  }
  std::fputs(s.c_str(), f);
  // Closing writes out what is still buffered and can fail, so its result counts; that failure
  // returns false without a message.
  return std::fclose(f) == 0;
}

// ---------------------------------------------------------------------------------------------
// Screens and marks.

// Night sky with stars, a glowing maze floor in perspective and a row of pellets running into it.
void drawNightBackdrop(cairo_t* cr, int w, int h, unsigned seed) {
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
  stop(sky, 0, 0x04061A);
  stop(sky, 0.55, 0x101A50);
  stop(sky, 1, 0x1E2C78);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  // A small generator of its own, so the same seed gives the same sky on each run. The unsigned
  // arithmetic wraps on overflow by definition, and the result lies from 0 to 1, both included.
  unsigned r = seed;
  auto rnd = [&r]() {
    r = r * 1103515245u + 12345u;
    return ((r >> 8) & 0xFFFF) / 65535.0;
  };
  for (int i = 0; i < 170; ++i) {
    // Each star takes four numbers in the order x, y, size, opacity; one more or one fewer call
    // would move all the later stars. Stars stay in the upper 62 percent, where drawMazeFloor puts
    // its horizon. Sizes run from 0.5 to 1.9 and opacity from 0.35 to 1.
    const double x = rnd() * w, y = rnd() * h * 0.62, s = 0.5 + rnd() * 1.4, a = 0.35 + rnd() * 0.65;
    cairo_arc(cr, x, y, s, 0, 2 * kPi);
    // Each seventh star, beginning with the first, is tinted ice blue: 25 of the 170.
    source(cr, i % 7 ? 0xFFFFFF : pal::ice, a);
    cairo_fill(cr);
  }
  // A large soft moon glow behind the title.
  cairo_pattern_t* glow = cairo_pattern_create_radial(w * 0.5, h * 0.16, 10, w * 0.5, h * 0.16, w * 0.45);
  // The glow fades to nothing at its radius, so painting the whole surface leaves no visible edge.
  stop(glow, 0, 0x6A8CFF, 0.35);
  stop(glow, 1, 0x6A8CFF, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
}

// Walls of a maze seen at a slant: rows of rounded blocks shrinking towards the horizon.
void drawMazeFloor(cairo_t* cr, int w, int h) {
  const double horizon = h * 0.62;
  // An X is a wall block and any other character a pellet. nrows must match the number of strings.
  // The length is read per row, and a longer row would be squeezed into the same width.
  static const char* rows[] = {"X.XXX.X.XXX.X", "X.....X.....X", "X.XX.XXX.XX.X", "X...........X",
                               "XXX.X.X.X.XXX"};
  const int nrows = 5;
  for (int ri = 0; ri < nrows; ++ri) {
    const double t0 = double(ri) / nrows, t1 = double(ri + 1) / nrows;
    // Squaring t makes the rows grow towards the viewer. With h = 600 the horizon is at 372; the
    // first row covers 372 to 381.12 and the last 517.92 to 600. The widths use the same square,
    // so the columns stay straight lines from row to row.
    const double y0 = horizon + (h - horizon) * t0 * t0, y1 = horizon + (h - horizon) * t1 * t1;
    const double s0 = 0.35 + 0.65 * t0 * t0, s1 = 0.35 + 0.65 * t1 * t1;
    const char* row = rows[ri];
    const int n = int(std::strlen(row));
    for (int c = 0; c < n; ++c) {
      // Columns are measured from the centre, from -0.5 to 0.5 across the row. With k = 1.6 and w
      // = 800 the far edge is 448 wide and the near edge 1280, so the front blocks run off both
      // sides and are cut by the surface.
      const double u0 = (c - n / 2.0) / n, u1 = (c + 1 - n / 2.0) / n;
      const double k = 1.6;
      const double xa = w / 2 + u0 * w * k * s0, xb = w / 2 + u1 * w * k * s0;
      const double xc = w / 2 + u1 * w * k * s1, xd = w / 2 + u0 * w * k * s1;
      if (row[c] == 'X') {
        // The corners go round the block: far left, far right, near right, near left. Pulling each
        // in by 1 leaves a thin gap between neighbours.
        cairo_move_to(cr, xa + 1, y0 + 1);
        cairo_line_to(cr, xb - 1, y0 + 1);
        cairo_line_to(cr, xc - 1, y1 - 1);
        cairo_line_to(cr, xd + 1, y1 - 1);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
        stop(g, 0, 0x3A5AD8, 0.55 + 0.4 * t0);
        stop(g, 1, 0x1A2A80, 0.55 + 0.4 * t1);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        source(cr, 0x8AB0FF, 0.35 + 0.5 * t1);
        cairo_set_line_width(cr, 1 + t1);
        cairo_stroke(cr);
      } else {
        // The pellet sits at the middle of its cell and grows with the near scale: 3.88 in the
        // first row, 7 in the last. Its halo is three times as wide, and the solid disc is painted
        // after it to stay crisp.
        const double px = (xa + xb + xc + xd) / 4, py = (y0 + y1) / 2, pr = 2 + 5 * s1;
        cairo_pattern_t* g = cairo_pattern_create_radial(px, py, 0, px, py, pr * 3);
        stop(g, 0, 0xFFE08A, 0.5);
        stop(g, 1, 0xFFE08A, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, px, py, pr * 3, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_arc(cr, px, py, pr, 0, 2 * kPi);
        source(cr, 0xFFF0B0);
        cairo_fill(cr);
      }
    }
  }
}

bool drawMenuBack(const std::string& dir, const Fonts& f) {
  const int w = 800, h = 600;
  // The background fills the whole picture, so no alpha channel is needed. Sky, floor and title
  // are painted in that order because each covers part of the one before.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  drawNightBackdrop(cr, w, h, 7);
  drawMazeFloor(cr, w, h);
  outlinedText(cr, f.title, 92, "Korvane", w / 2.0, 112, 5, 0xFFF2A0, pal::amber, 0x2A0E40);
  cairo_destroy(cr);
  const bool ok = save(s, dir + "/images/MenuBack.png");
  cairo_surface_destroy(s);
  return ok;
}

// Two bars stacked: the empty track above, the full bar below; the loading screen cuts both.
bool drawLoading(const std::string& dir) {
  const int w = 400, half = 28;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, half * 2);
  cairo_t* cr = cairo_create(s);
  for (int i = 0; i < 2; ++i) {
    // Both bars have the same shape, 28 rows apart: 3 to 25 for the empty one and 31 to 53 for the
    // full one. A cut at one column therefore lines up in both.
    const double y = i * half + 3;
    roundedRect(cr, 2, y, w - 4, half - 6, (half - 6) / 2.0);
    if (i == 0) {
      source(cr, pal::ink);
      cairo_fill_preserve(cr);
      source(cr, 0x33478F);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    } else {
      cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + half - 6);
      stop(g, 0, 0xFFF0A0);
      stop(g, 0.5, pal::amber);
      stop(g, 1, pal::ember);
      cairo_set_source(cr, g);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(g);
      source(cr, 0x4A1800);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      roundedRect(cr, 8, y + 3, w - 16, (half - 6) * 0.35, 4);
      source(cr, 0xFFFFFF, 0.4);
      cairo_fill(cr);
    }
  }
  cairo_destroy(cr);
  const bool ok = save(s, dir + "/images/Loading.png");
  cairo_surface_destroy(s);
  return ok;
}

// The developer's mark: four interlocking rounded tiles and the studio's name.
bool drawLogoDev(const std::string& dir, const Fonts& f) {
  const int w = 360, h = 150;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  const unsigned colours[4] = {pal::sky, pal::amber, 0x4AD08A, 0xE04A8A};
  for (int i = 0; i < 4; ++i) {
    // The remainder picks the column and the quotient the row: tiles start at x = 136 or 182 and y
    // = 6 or 52. A step of 46 for tiles of 40 leaves a gap of 6.
    const double x = w / 2.0 - 44 + (i % 2) * 46, y = 6 + (i / 2) * 46;
    roundedRect(cr, x, y + 2, 40, 40, 10);
    source(cr, pal::ink, 0.6);
    cairo_fill(cr);
    roundedRect(cr, x, y, 40, 40, 10);
    cairo_pattern_t* g = cairo_pattern_create_radial(x + 12, y + 10, 2, x + 20, y + 20, 30);
    stop(g, 0, 0xFFFFFF);
    stop(g, 0.35, colours[i]);
    // The mask clears the top bit of each channel, which takes 128 from bright channels and leaves
    // those below 128 alone. Amber 0xFF9A1E becomes 0x7F1A1E, so the edge shifts in hue as well as
    // getting darker.
    stop(g, 1, colours[i] & 0x7F7F7F);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    source(cr, pal::ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  outlinedText(cr, f.text, 34, "TESSEL WORKS", w / 2.0, 138, 2.5, 0xFFFFFF, pal::ice, pal::ink);
  cairo_destroy(cr);
  const bool ok = save(s, dir + "/images/LogoDev.png");
  cairo_surface_destroy(s);
  return ok;
}

// The publisher's mark: a crescent moon over a lantern-gold name.
bool drawLogoPub(const std::string& dir, const Fonts& f) {
  const int w = 360, h = 110;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  const double mx = 52, my = 54;
  // The crescent: a disc with a second, offset disc cut out of it.
  cairo_push_group(cr);
  // The larger dark disc shows as a 2 pixel rim around the bright one of radius 38.
  cairo_arc(cr, mx, my, 40, 0, 2 * kPi);
  source(cr, pal::goldDark);
  cairo_fill(cr);
  cairo_arc(cr, mx, my, 38, 0, 2 * kPi);
  cairo_pattern_t* g = cairo_pattern_create_radial(mx - 14, my - 6, 4, mx, my, 40);
  stop(g, 0, 0xFFFBE0);
  stop(g, 1, pal::gold);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // DEST_OUT erases by the alpha of the source, so its black colour never shows. The group keeps
  // the cut to the disc; drawn straight on the surface it would erase anything already there. The
  // cutting disc is centred at (70, 42), so the crescent opens to the upper right and is about
  // 28.6 thick at the lower left. The operator goes back to OVER before the next drawing.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_arc(cr, mx + 18, my - 12, 33, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  // Two small stars beside it.
  for (int i = 0; i < 2; ++i) {
    // The stars are at (86, 22) with arms of 6 and at (102, 44) with arms of 4. Both control
    // points of each curve lie on the centre, which pulls the sides inwards and leaves four sharp
    // points.
    const double sx = 86 + i * 16, sy = 22 + i * 22, r = 6 - i * 2;
    cairo_move_to(cr, sx, sy - r);
    cairo_curve_to(cr, sx, sy, sx, sy, sx + r, sy);
    cairo_curve_to(cr, sx, sy, sx, sy, sx, sy + r);
    cairo_curve_to(cr, sx, sy, sx, sy, sx - r, sy);
    cairo_curve_to(cr, sx, sy, sx, sy, sx, sy - r);
    source(cr, 0xFFF6C0);
    cairo_fill(cr);
  }
  outlinedText(cr, f.title, 40, "Moonlit", 220, 52, 3, 0xFFF6C0, pal::gold, 0x2A0E40);
  outlinedText(cr, f.text, 24, "ARCADE", 220, 88, 2, 0xFFFFFF, pal::ice, pal::ink);
  cairo_destroy(cr);
  const bool ok = save(s, dir + "/images/LogoPub.png");
  cairo_surface_destroy(s);
  return ok;
}

bool drawCursor(const std::string& dir) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
  cairo_t* cr = cairo_create(s);
  // The tip is at (2, 2), not in the corner, because the outline reaches 1.5 pixels beyond the
  // shape.
  cairo_move_to(cr, 2, 2);
  cairo_line_to(cr, 24, 14);
  cairo_line_to(cr, 14, 16);
  cairo_line_to(cr, 20, 27);
  cairo_line_to(cr, 16, 29);
  cairo_line_to(cr, 10, 18);
  cairo_line_to(cr, 3, 24);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  source(cr, pal::ink);
  cairo_set_line_width(cr, 3);
  // Outline first, fill second: the fill hides the inner half of the stroke and keeps the arrow at
  // its full size.
  cairo_stroke_preserve(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 2, 0, 28);
  stop(g, 0, 0xFFF6B0);
  stop(g, 1, pal::amber);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_destroy(cr);
  const bool ok = save(s, dir + "/images/GuiCursor.png");
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, titleFont, textFont;
  // Reads options in pairs, in any order; a repeated option takes its last value. Wrong usage ends
  // with 2, and failures of fonts or files end with 1.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--out")
      out = argv[i + 1];
    else if (a == "--title-font")
      titleFont = argv[i + 1];
    else if (a == "--text-font")
      textFont = argv[i + 1];
    else {
      std::fprintf(stderr, "uigen: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  // An even argc means an option was left without a value, which the loop above passes over
  // silently. With "--out D --title-font" argc is 4, the loop stops before the third argument, and
  // this test catches it.
  if (out.empty() || titleFont.empty() || textFont.empty() || argc % 2 == 0) {
    std::fprintf(stderr, "usage: uigen --out DATADIR --title-font FILE --text-font FILE\n");
    return 2;
  }
  Fonts f;
  if (FT_Init_FreeType(&f.lib)) return 1;
  f.title = loadFace(f.lib, titleFont);
  f.text = loadFace(f.lib, textFont);
  // Checked only after both loads, so two bad font paths are both reported in one run.
  if (!f.title || !f.text) return 1;
  // The chain stops at the first step that fails; files written before it stay in place. DATADIR
  // needs its images and gui directories beforehand, as no step creates them.
  bool ok = drawSkin(out) && writeSkinInclude(out) && drawMenuBack(out, f) && drawLoading(out) &&
            drawLogoDev(out, f) && drawLogoPub(out, f) && drawCursor(out);
  return ok ? 0 : 1;
}
