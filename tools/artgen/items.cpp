// Bonuses: pellets, fruit, story bonuses, effect tokens, letters, and the StatusBonus icon atlas.
#include "art.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace art {

namespace {

// All item drawing is in a 32 × 32 unit box centred on the origin.
void coin(cairo_t* cr, Rgb c) {
  // The disc's 12.5 radius leaves 3.5 units free on each side of the 32-unit box, and symbols
  // drawn on a coin need to stay inside it.
  glossy(cr, [](cairo_t* p) { circlePath(p, 0, 0, 12.5); }, Gloss{c, 1.6, 0.62, 0.85, 0.35});
  cairo_new_path(cr);
  // The inner ring is half transparent, so the disc's shading still shows through it.
  circlePath(cr, 0, 0, 9.8);
  setColour(cr, lighten(c, 0.55), 0.55);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// Gives a symbol a dark rim by painting it twice from one path. The 2.4 stroke straddles the edge
// and the white fill then covers its inner half, leaving 1.2 units of rim outside. Where shapes in
// the path overlap, as in the Gas puffs, the fill also hides the strokes between them, so they
// read as one outline. It leaves white as the source colour, so callers set their own colour
// before drawing more.
void whiteSymbol(cairo_t* cr, const PathFn& path, Rgb edge) {
  cairo_new_path(cr);
  path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 2.4);
  setColour(cr, darken(edge, 0.55));
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

// Adds a heart to the path without painting it. The two curves mirror each other about cx, from
// the tip at cy + 9s to the notch at cy - 4.5s. Life calls it with cy 0.5 and s 1.15, which puts
// the tip at y 10.85.
void heart(cairo_t* p, double cx, double cy, double s) {
  cairo_move_to(p, cx, cy + 9 * s);
  cairo_curve_to(p, cx - 13 * s, cy + 0 * s, cx - 9 * s, cy - 11 * s, cx, cy - 4.5 * s);
  cairo_curve_to(p, cx + 9 * s, cy - 11 * s, cx + 13 * s, cy + 0 * s, cx, cy + 9 * s);
  cairo_close_path(p);
}

// Draws a leaf from its base (x, y) to a tip len away along ang. Y grows downward, so a negative
// ang points up: the plum's leaf, with base (0, -7), ang -0.6 and len 10, ends near (8.3, -12.6).
void leaf(cairo_t* cr, double x, double y, double ang, double len, Rgb c) {
  glossy(cr,
         [&](cairo_t* p) {
           const double ex = x + std::cos(ang) * len, ey = y + std::sin(ang) * len;
           // (nx, ny) is perpendicular to the leaf's axis, 0.38 of its length. Adding it for one
           // edge and subtracting it for the other keeps the halves symmetrical at any angle.
           const double nx = -std::sin(ang) * len * 0.38, ny = std::cos(ang) * len * 0.38;
           cairo_move_to(p, x, y);
           cairo_curve_to(p, x + nx + (ex - x) * 0.3, y + ny + (ey - y) * 0.3, ex + nx * 0.3, ey + ny * 0.3, ex, ey);
           cairo_curve_to(p, ex - nx * 0.3, ey - ny * 0.3, x - nx + (ex - x) * 0.3, y - ny + (ey - y) * 0.3, x, y);
           cairo_close_path(p);
         },
         Gloss{c, 1.1, 0.6, 0.6, 0.15});
}

// Strokes one curve twice, 2.6 wide in dark brown and then 1.2 in light brown, so 0.7 of dark edge
// stays on each side. The bend moves just the control point nearer the start, so the far end still
// arrives vertically. The round line cap stays set on the context afterwards.
void stem(cairo_t* cr, double x0, double y0, double x1, double y1, double bend) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, x0 + bend, (y0 + y1) / 2, x1, (y0 + y1) / 2, x1, y1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.6);
  cairo_set_source_rgb(cr, 0.2, 0.12, 0.04);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  cairo_set_source_rgb(cr, 0.55, 0.38, 0.14);
  cairo_stroke(cr);
}

// Paints an item in unit coordinates, back to front, so the order of calls within a case decides
// what covers what. It changes colours, line widths and caps without restoring them, and relies on
// drawItem's save and restore to contain that. There is no default case, so a new Item has no
// picture until it is given a case here.
void drawUnit(cairo_t* cr, Item item) {
  switch (item) {
    case Item::Life:
      glossy(cr, [](cairo_t* p) { heart(p, 0, 0.5, 1.15); }, Gloss{hex(0xF02848), 1.7, 0.62, 0.85, 0.35});
      break;
    case Item::Flee: {
      coin(cr, hex(0x3A6CF0));
      // A little scared blob running off.
      whiteSymbol(cr,
                  [](cairo_t* p) {
                    // The new sub-path stops the arc from being joined by a line to an earlier
                    // point. From pi to 2 pi the arc passes over the top, because y points down,
                    // and ends at (6, -1.5). The hem then zigzags back to the left between y 5.5
                    // and 4.
                    cairo_new_sub_path(p);
                    cairo_arc(p, 0, -1.5, 6, kPi, 2 * kPi);
                    cairo_line_to(p, 6, 5.5);
                    cairo_line_to(p, 4, 4);
                    cairo_line_to(p, 2, 5.5);
                    cairo_line_to(p, 0, 4);
                    cairo_line_to(p, -2, 5.5);
                    cairo_line_to(p, -4, 4);
                    cairo_line_to(p, -6, 5.5);
                    cairo_close_path(p);
                  },
                  hex(0x3A6CF0));
      // The face goes on after whiteSymbol, whose white fill would otherwise hide it, and it needs
      // its own dark colour because the source is still white.
      cairo_set_source_rgb(cr, 0.1, 0.15, 0.45);
      for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        circlePath(cr, s * 2.3, -1.8, 1.2);
        cairo_fill(cr);
      }
      cairo_new_path(cr);
      cairo_move_to(cr, -2.5, 2);
      cairo_curve_to(cr, -1, 1, 1, 3, 2.5, 2);
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
      break;
    }
    case Item::Gas:
      coin(cr, hex(0x48B42C));
      whiteSymbol(cr,
                  [](cairo_t* p) {
                    circlePath(p, -4, 2, 4);
                    circlePath(p, 1, -2.5, 5);
                    circlePath(p, 5, 2.5, 3.6);
                    roundRectPath(p, -7, 1.5, 14, 4.5, 2);
                  },
                  hex(0x48B42C));
      break;
    case Item::Bomb: {
      glossy(cr, [](cairo_t* p) { circlePath(p, -1, 2.5, 10.5); }, Gloss{hex(0x30304A), 1.6, 0.6, 0.7, 0.35});
      // The neck comes after the body so that it overlaps the body's top edge, and the fuse then
      // starts inside the neck. The glow and sparkle share the fuse's end point, (10, -14.5), to
      // within half a unit, so they must move with it.
      glossy(cr, [](cairo_t* p) { roundRectPath(p, 2, -10.5, 6, 5, 1.2); }, Gloss{hex(0x707088), 1.2, 0.6, 0.5, 0});
      cairo_new_path(cr);
      cairo_move_to(cr, 5, -10);
      cairo_curve_to(cr, 6, -14, 9, -13, 10, -14.5);
      cairo_set_line_width(cr, 1.6);
      cairo_set_source_rgb(cr, 0.55, 0.38, 0.14);
      cairo_stroke(cr);
      glow(cr, 10.5, -14.5, 4.5, hex(0xFFC020), 0.9);
      sparkle(cr, 10.5, -14.5, 3.6, 1.0, hex(0xFFF0A0));
      break;
    }
    case Item::Freeze: {
      coin(cr, hex(0x38C0F0));
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      // The whole flake is stroked dark at 3.6, then white at 1.6, which leaves a rim of 1 unit.
      // Finishing the dark pass first keeps dark edges from crossing the white arms where they
      // meet at the centre.
      for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        for (int i = 0; i < 6; ++i) {
          // Six arms stand 60 degrees apart. Each is 8 units long and carries two 3-unit twigs
          // that leave it 5 units out, 0.8 radians to either side.
          const double a = i * kPi / 3;
          const double ex = std::cos(a) * 8, ey = std::sin(a) * 8;
          cairo_move_to(cr, 0, 0);
          cairo_line_to(cr, ex, ey);
          const double bx = std::cos(a) * 5, by = std::sin(a) * 5;
          for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + std::cos(a + s * 0.8) * 3, by + std::sin(a + s * 0.8) * 3);
          }
        }
        cairo_set_line_width(cr, pass == 0 ? 3.6 : 1.6);
        if (pass == 0)
          setColour(cr, darken(hex(0x38C0F0), 0.55));
        else
          cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_stroke(cr);
      }
      break;
    }
    case Item::Ruin: {
      coin(cr, hex(0xD0782A));
      cairo_save(cr);
      // The hammer is built upright and turned about 40 degrees anticlockwise, so its head leans
      // to the left. The coin is drawn before the turn, and the restore ends it.
      cairo_rotate(cr, -0.7);
      whiteSymbol(cr,
                  [](cairo_t* p) {
                    roundRectPath(p, -1.4, -3, 2.8, 12, 1);
                    roundRectPath(p, -6.5, -8, 13, 5.5, 1.5);
                  },
                  hex(0xD0782A));
      cairo_restore(cr);
      break;
    }
    case Item::Speed1:
    case Item::Speed2: {
      const bool two = item == Item::Speed2;
      const Rgb c = two ? hex(0xF05A28) : hex(0xF0B42A);
      coin(cr, c);
      whiteSymbol(cr,
                  [two](cairo_t* p) {
                    const int n = two ? 2 : 1;
                    for (int i = 0; i < n; ++i) {
                      // Each chevron spans x - 2 to x + 9. A single one sits at x = -2 and covers
                      // -4 to 7. Two sit at -5.5 and 1, covering -7.5 to 3.5 and -1 to 10. The
                      // second nests into the first with a gap of 0.5, which their rims fill with
                      // dark.
                      const double x = (n == 1) ? -2 : -5.5 + i * 6.5;
                      cairo_move_to(p, x - 2, -7);
                      cairo_line_to(p, x + 4, -7);
                      cairo_line_to(p, x + 9, 0);
                      cairo_line_to(p, x + 4, 7);
                      cairo_line_to(p, x - 2, 7);
                      cairo_line_to(p, x + 3, 0);
                      cairo_close_path(p);
                    }
                  },
                  c);
      break;
    }
    case Item::Score2:
    case Item::Score3: {
      const bool three = item == Item::Score3;
      const Rgb c = three ? hex(0xA040E0) : hex(0xE8A818);
      coin(cr, c);
      whiteSymbol(cr, [three](cairo_t* p) { textPath(p, 0, 13, 0, 0.5, three ? "x3" : "x2"); }, c);
      break;
    }
    case Item::Cherry:
      // Both stems end at (3, -11), where the leaf also starts. They are drawn before the fruit so
      // that the cherries cover their lower ends.
      stem(cr, -4, 3, 3, -11, 4);
      stem(cr, 5, 4, 3, -11, -2);
      leaf(cr, 3, -11, -0.3, 8, hex(0x48B02C));
      glossy(cr, [](cairo_t* p) { circlePath(p, -5, 6, 6); }, Gloss{hex(0xE0182C), 1.5, 0.6, 0.85, 0.35});
      glossy(cr, [](cairo_t* p) { circlePath(p, 6, 7, 5.6); }, Gloss{hex(0xD01428), 1.5, 0.6, 0.85, 0.35});
      break;
    case Item::Plum:
      glossy(cr, [](cairo_t* p) { ellipsePath(p, 0, 2.5, 10.5, 10); }, Gloss{hex(0x9A1E6A), 1.6, 0.6, 0.85, 0.35});
      cairo_new_path(cr);
      // The crease runs from y -7 to 12, half a unit inside the body's top and bottom at -7.5 and
      // 12.5, so it doesn't cut through the outline.
      cairo_move_to(cr, 0, -7);
      cairo_curve_to(cr, -3, -2, -3, 6, 0, 12);
      cairo_set_line_width(cr, 0.9);
      setColour(cr, darken(hex(0x9A1E6A), 0.4), 0.7);
      cairo_stroke(cr);
      leaf(cr, 0, -7, -0.6, 10, hex(0x48B02C));
      break;
    case Item::Pear:
      stem(cr, 0, -8, 1.5, -13, 1);
      glossy(cr,
             [](cairo_t* p) {
               cairo_move_to(p, 0, -9);
               cairo_curve_to(p, 4, -9, 4, -3, 7, 2);
               cairo_curve_to(p, 11, 9, 6, 13.5, 0, 13.5);
               cairo_curve_to(p, -6, 13.5, -11, 9, -7, 2);
               cairo_curve_to(p, -4, -3, -4, -9, 0, -9);
               cairo_close_path(p);
             },
             Gloss{hex(0xB8D030), 1.6, 0.6, 0.8, 0.35});
      leaf(cr, 1, -11, -0.2, 7, hex(0x48B02C));
      break;
    case Item::Orange:
      glossy(cr, [](cairo_t* p) { circlePath(p, 0, 2, 11); }, Gloss{hex(0xF88A18), 1.6, 0.6, 0.8, 0.35});
      cairo_set_source_rgba(cr, 0.6, 0.3, 0.0, 0.35);
      for (int i = 0; i < 14; ++i) {
        cairo_new_path(cr);
        // The remainders scatter the pores without a random generator, so they stay put from frame
        // to frame instead of flickering. x falls in -6 to 6 and y in -3 to 8, which keeps the
        // dots inside the radius of 11 around (0, 2). For i = 1 the dot is at (1, 2), for i = 2 at
        // (-5, 7).
        circlePath(cr, -6 + (i * 7 % 13), -3 + (i * 5 % 12), 0.55);
        cairo_fill(cr);
      }
      leaf(cr, 0, -8.5, -0.5, 8, hex(0x3CA02C));
      break;
    case Item::Strawberry:
      glossy(cr,
             [](cairo_t* p) {
               cairo_move_to(p, 0, 13);
               cairo_curve_to(p, -6, 10, -12, 2, -10, -3);
               cairo_curve_to(p, -8, -8, 8, -8, 10, -3);
               cairo_curve_to(p, 12, 2, 6, 10, 0, 13);
               cairo_close_path(p);
             },
             Gloss{hex(0xE82838), 1.6, 0.6, 0.8, 0.35});
      cairo_set_source_rgba(cr, 1, 0.92, 0.55, 0.95);
      for (int i = 0; i < 11; ++i) {
        // Seeds are spread by remainders as on the orange, so they are the same in each frame. x
        // runs from -6 to 5 and y from -1 to 9: i = 1 gives (-1, 6) and i = 2 gives (4, 2).
        const double x = -6 + (i * 5 % 12), y = -1 + (i * 7 % 11);
        if (std::fabs(x) > 9 - y * 0.5) continue;
        cairo_new_path(cr);
        ellipsePath(cr, x, y, 0.6, 0.9);
        cairo_fill(cr);
      }
      // The five leaves fan out around straight up in steps of 0.75 radians. The outer two are 1.5
      // radians away, which makes them almost level.
      for (int i = 0; i < 5; ++i) leaf(cr, 0, -6.5, -kPi / 2 + (i - 2) * 0.75, 6.5, hex(0x3CA02C));
      break;
    case Item::Grapes: {
      stem(cr, 0, -7, 2, -13, 2);
      // Centres are listed from top to bottom in rows of three, two, three and two. Neighbours 6
      // apart with radius 3.8 overlap, and later grapes lie over earlier ones, so the order shapes
      // the bunch.
      const double g[][2] = {{-6, -3}, {0, -4}, {6, -3}, {-3, 2}, {3, 2}, {-6, 7}, {0, 7.5}, {6, 7}, {-2.5, 12}, {3, 12}};
      for (auto& q : g)
        glossy(cr, [&](cairo_t* p) { circlePath(p, q[0], q[1], 3.8); }, Gloss{hex(0x7A3CC8), 1.2, 0.6, 0.85, 0.3});
      leaf(cr, 2, -11, -0.4, 8, hex(0x48B02C));
      break;
    }
    case Item::Apple:
      stem(cr, 0, -6, 1.5, -12, 1.5);
      glossy(cr,
             [](cairo_t* p) {
               cairo_move_to(p, 0, -5.5);
               cairo_curve_to(p, 5, -10, 13, -6, 12, 2);
               cairo_curve_to(p, 11, 10, 5, 14, 0, 11.5);
               cairo_curve_to(p, -5, 14, -11, 10, -12, 2);
               cairo_curve_to(p, -13, -6, -5, -10, 0, -5.5);
               cairo_close_path(p);
             },
             Gloss{hex(0xE83424), 1.6, 0.6, 0.8, 0.35});
      leaf(cr, 1.5, -10, -0.1, 8, hex(0x48B02C));
      break;
    case Item::Pellet:
      glow(cr, 0, 0, 7.5, hex(0xFFD040), 0.55);
      glossy(cr, [](cairo_t* p) { circlePath(p, 0, 0, 4.2); }, Gloss{hex(0xFFC22A), 1.1, 0.55, 0.9, 0.3});
      break;
    case Item::Acorn:
      glossy(cr,
             [](cairo_t* p) {
               cairo_move_to(p, -8.5, -1);
               cairo_curve_to(p, -9, 8, -3, 13, 0, 14);
               cairo_curve_to(p, 3, 13, 9, 8, 8.5, -1);
               cairo_close_path(p);
             },
             Gloss{hex(0xE0A020), 1.5, 0.6, 0.85, 0.35});
      // The cap is drawn after the nut to hide its flat top edge at y -1. The cap's lower edge
      // sags to y 1.5 in the middle, and its half-width of 10.5 overhangs the nut's 8.5.
      glossy(cr,
             [](cairo_t* p) {
               cairo_move_to(p, -10.5, 0);
               cairo_curve_to(p, -11, -9, 11, -9, 10.5, 0);
               cairo_curve_to(p, 6, 2, -6, 2, -10.5, 0);
               cairo_close_path(p);
             },
             Gloss{hex(0x8A5424), 1.5, 0.6, 0.5, 0.2});
      stem(cr, 0, -6.5, 2.5, -11, 1.5);
      break;
    case Item::Gem:
      glossy(cr,
             [](cairo_t* p) {
               cairo_move_to(p, -11, -3);
               cairo_line_to(p, -6, -10);
               cairo_line_to(p, 6, -10);
               cairo_line_to(p, 11, -3);
               cairo_line_to(p, 0, 12);
               cairo_close_path(p);
             },
             Gloss{hex(0xB04AF0), 1.5, 0.6, 0.7, 0.3});
      // The facet lines are gathered into one path and stroked once, because separate translucent
      // strokes would look brighter where they cross.
      cairo_new_path(cr);
      cairo_move_to(cr, -11, -3);
      cairo_line_to(cr, 11, -3);
      cairo_move_to(cr, -4, -3);
      cairo_line_to(cr, 0, 12);
      cairo_line_to(cr, 4, -3);
      cairo_move_to(cr, -6, -10);
      cairo_line_to(cr, -4, -3);
      cairo_line_to(cr, 0, -10);
      cairo_line_to(cr, 4, -3);
      cairo_line_to(cr, 6, -10);
      cairo_set_line_width(cr, 0.8);
      cairo_set_source_rgba(cr, 1, 0.85, 1, 0.7);
      cairo_stroke(cr);
      break;
    case Item::Bell:
      glossy(cr,
             [](cairo_t* p) {
               cairo_move_to(p, 0, -10);
               cairo_curve_to(p, 7, -10, 7, -3, 8, 3);
               cairo_curve_to(p, 9, 7, 12, 8, 11, 9.5);
               cairo_line_to(p, -11, 9.5);
               cairo_curve_to(p, -12, 8, -9, 7, -8, 3);
               cairo_curve_to(p, -7, -3, -7, -10, 0, -10);
               cairo_close_path(p);
             },
             Gloss{hex(0x9CC8F0), 1.5, 0.62, 0.85, 0.35});
      // The clapper reaches up to y 8.9, just above the bell's rim at 9.5, so it overlaps the body
      // and leaves no gap. The knob on top likewise overlaps the body by half a unit.
      glossy(cr, [](cairo_t* p) { circlePath(p, 0, 11.5, 2.6); }, Gloss{hex(0xF0C840), 1.1, 0.6, 0.7, 0});
      glossy(cr, [](cairo_t* p) { roundRectPath(p, -2, -13, 4, 3.5, 1.2); }, Gloss{hex(0xF0C840), 1.0, 0.6, 0.5, 0});
      break;
    case Item::Star:
      glossy(cr, [](cairo_t* p) { starPath(p, 0, 1, 13, 6, 5, 0); }, Gloss{hex(0xFFD02A), 1.6, 0.6, 0.85, 0.35});
      break;
  }
}

}  // namespace

// Moving before scaling keeps cx and cy in the caller's units, while s sizes the picture: s = 1
// gives a box 32 across. The save and restore also confine the state that drawUnit changes.
void drawItem(cairo_t* cr, Item item, double cx, double cy, double s) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  // The shadow must come first so that the item covers it. Pellet, star and gem are drawn without
  // one.
  if (item != Item::Pellet && item != Item::Star && item != Item::Gem)
    floorShadow(cr, 0, 13.5, 9, 2.2, 0.3);
  drawUnit(cr, item);
  cairo_restore(cr);
}

// Draws the tile about its own centre. The turn is applied innermost, so the tile rotates in place
// and its letter turns with it, whatever cx, cy and s are.
void drawLetterTile(cairo_t* cr, char letter, double cx, double cy, double s, double tilt) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  cairo_rotate(cr, tilt);
  const Rgb c = hex(0xC8389C);
  glossy(cr, [](cairo_t* p) { roundRectPath(p, -12.5, -12.5, 25, 25, 6); }, Gloss{c, 1.7, 0.62, 0.7, 0.3});
  const char text[2] = {letter, 0};
  cairo_new_path(cr);
  // The letter is filled twice, first in translucent dark at a larger offset and then in white, so
  // the dark copy shows as a drop shadow. Swapping the two would put the shadow over the letter.
  textPath(cr, 0, 19, 0.8, 1.4, text);
  cairo_set_source_rgba(cr, 0.25, 0.02, 0.18, 0.8);
  cairo_fill(cr);
  cairo_new_path(cr);
  textPath(cr, 0, 19, 0, 0.4, text);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  cairo_restore(cr);
}

namespace {

// A glint that runs across over the middle frames; frame 0 and the last frame are the rest pose.
void glint(cairo_t* cr, int i, int n, double cx, double cy, double size) {
  // Returning on the end frames also keeps the division by n - 2 from being reached when n is 1 or
  // 2.
  if (i == 0 || i == n - 1) return;
  // t takes the midpoints of n - 2 equal steps, so the run is symmetrical and touches neither end.
  // With n = 8 it goes from about 0.08 at frame 1 to 0.92 at frame 6.
  const double t = (i - 0.5) / (n - 2.0);
  const double x = cx - size * 0.42 + size * 0.84 * t, y = cy - size * 0.32 + size * 0.34 * t;
  // The sparkle swells and shrinks along a half sine and never drops below 1.5. For size 32 it is
  // about 3.3 at frame 1 and 8.3 at frame 3.
  sparkle(cr, x, y, size * 0.22 * std::sin(t * kPi) + 1.5, 0.95);
}

// Pairs a sheet's name with the picture on it, so that makeItems can build similar sheets from a
// table.
struct FieldItem {
  const char* name;
  Item item;
};

// Draws one item as a single row of square frames. With bob the item floats in a loop under an
// orbiting sparkle; without it the item keeps still while a glint crosses it.
void itemSheet(Output& out, const char* name, Item item, int frameSize, int frames, bool bob) {
  Sheet s(name, frameSize * frames, frameSize, frameSize, frameSize);
  for (int i = 0; i < frames; ++i)
    s.frame(i, [&](cairo_t* cr) {
      // k fits the 32-unit item box to the frame with a margin: 0.92 for a 32-pixel frame and
      // 1.035 for a 36-pixel one.
      const double c = frameSize / 2.0, k = frameSize / 32.0 * 0.92;
      if (bob) {
        // The phase divides by frames, not frames - 1, so the step after the last frame is frame 0
        // again and the loop repeats no pose. Of 8 frames, frame 2 is lowest at +1.6 and frame 6
        // highest at -1.6.
        const double dy = std::sin(i * 2 * kPi / frames) * 1.6;
        glow(cr, c, c, frameSize * 0.48, hex(0xFFF0A0), 0.25 + 0.12 * std::cos(i * 2 * kPi / frames));
        drawItem(cr, item, c, c - 1 + dy, k * 0.92);
        sparkle(cr, c + std::cos(i * 2 * kPi / frames) * 11, c - 9 + std::sin(i * 2 * kPi / frames) * 4, 2.6, 0.8);
      } else {
        drawItem(cr, item, c, c, k);
        glint(cr, i, frames, c, c, frameSize);
      }
    });
  out.png(s);
}

}  // namespace

void makeItems(Output& out) {
  {
    Sheet s("Pellet", 96, 16, 16, 16);
    for (int i = 0; i < 6; ++i)
      s.frame(i, [&](cairo_t* cr) {
        // At 0.95 the pellet's glow reaches about 7.1 pixels from the centre, so it fits the 8
        // available in a 16-pixel cell.
        drawItem(cr, Item::Pellet, 8, 8, 0.95);
        // Frames 0 and 5 stay plain. The sparkle drifts from x 6.2 to 9.8, with size 3 in frames 1
        // and 4 and 4.5 in frames 2 and 3.
        if (i > 0 && i < 5) sparkle(cr, 8 + (i - 2.5) * 1.2, 6.5, 2.2 + (i == 2 || i == 3 ? 2.3 : 0.8), 0.95);
      });
    out.png(s);
  }
  const FieldItem plain[] = {
      {"FruitCherry", Item::Cherry},   {"FruitPlum", Item::Plum},     {"FruitPear", Item::Pear},
      {"FruitOrange", Item::Orange},   {"FruitStrawberry", Item::Strawberry},
      {"FruitGrapes", Item::Grapes},   {"FruitApple", Item::Apple},   {"BonusLife", Item::Life},
      {"BonusFlee", Item::Flee},       {"BonusGas", Item::Gas},       {"BonusBomb", Item::Bomb},
      {"BonusFreeze", Item::Freeze},   {"BonusRuin", Item::Ruin},     {"BonusSpeed1", Item::Speed1},
      {"BonusSpeed2", Item::Speed2},   {"BonusScore2", Item::Score2}, {"BonusScore3", Item::Score3},
  };
  for (const auto& f : plain) itemSheet(out, f.name, f.item, 32, 8, false);
  const FieldItem story[] = {
      {"StoryAcorn", Item::Acorn}, {"StoryGem", Item::Gem}, {"StoryBell", Item::Bell}, {"StoryStar", Item::Star}};
  // Story items get larger frames than the plain ones, 36 pixels instead of 32, which leaves space
  // for the bobbing.
  for (const auto& f : story) itemSheet(out, f.name, f.item, 36, 8, true);

  {
    Sheet s("Arrow", 192, 32, 24, 32);
    for (int i = 0; i < 8; ++i)
      s.frame(i, [&](cairo_t* cr) {
        // Half a sine wave over 8 frames moves the arrow down by 6 at frame 4 and back towards 0
        // after frame 7. At its lowest it spans y 10 to 30, so 2 pixels of the 32-pixel cell
        // remain for the outline.
        const double dy = std::fabs(std::sin(i * kPi / 8)) * 6;
        glossy(cr,
               [&](cairo_t* p) {
                 const double y = 4 + dy;
                 cairo_move_to(p, 8, y);
                 cairo_line_to(p, 16, y);
                 cairo_line_to(p, 16, y + 9);
                 cairo_line_to(p, 21, y + 9);
                 cairo_line_to(p, 12, y + 20);
                 cairo_line_to(p, 3, y + 9);
                 cairo_line_to(p, 8, y + 9);
                 cairo_close_path(p);
               },
               Gloss{hex(0xFFD23A), 1.5, 0.62, 0.75, 0.25});
      });
    out.png(s);
  }

  {
    // The sheet is 8 cells wide and 26 high. Letter l takes frames l * 8 to l * 8 + 7, so C, with
    // l = 2, has 16 to 23.
    Sheet s("Alphabet", 256, 832, 32, 32);
    for (int l = 0; l < 26; ++l)
      for (int i = 0; i < 8; ++i)
        s.frame(l * 8 + i, [&](cairo_t* cr) {
          floorShadow(cr, 16, 29, 10, 2, 0.3);
          // The tile leans one way and back, by about 0.117 radians at most, in frames 3 and 4.
          // The factor of 0 makes the tilt exactly 0 at frame 7, where sin(pi) leaves a tiny
          // rounding error, so frames 0 and 7 match.
          const double tilt = std::sin(i * kPi / 7) * 0.12 * ((i == 0 || i == 7) ? 0 : 1);
          drawLetterTile(cr, static_cast<char>('A' + l), 16, 15, 0.98, tilt);
          glint(cr, i, 8, 16, 15, 30);
        });
    out.png(s);
  }

  {
    Sheet s("StatusBonus", 640, 160);
    s.whole([](cairo_t* cr) {
      // An item's place in this list sets its cell in the atlas, so reordering moves icons. The
      // loop's 18 must equal the number of entries.
      const Item row0[] = {Item::Life, Item::Flee, Item::Gas, Item::Bomb, Item::Freeze, Item::Ruin,
                           Item::Speed1, Item::Speed2, Item::Score2, Item::Score3, Item::Cherry,
                           Item::Plum, Item::Pear, Item::Orange, Item::Strawberry, Item::Grapes,
                           Item::Apple, Item::Pellet};
      for (int i = 0; i < 18; ++i) {
        cairo_save(cr);
        // The clip is inset by 1 pixel, so shadows and glows can't spill into the neighbouring
        // cell. Clips can only shrink, so without the restore the next cell would come out empty.
        cairo_rectangle(cr, i * 32 + 1, 1, 30, 30);
        cairo_clip(cr);
        // Life shows the hero's head here, not the heart used on its field sheet. The pellet is
        // scaled up to 1.4 because it fills much less of the unit box than the other items.
        if (row0[i] == Item::Life)
          drawHeroHead(cr, i * 32 + 16, 17, 9.5);
        else
          drawItem(cr, row0[i], i * 32 + 16, 16, row0[i] == Item::Pellet ? 1.4 : 0.88);
        cairo_restore(cr);
      }
      const Item story[] = {Item::Acorn, Item::Gem, Item::Bell, Item::Star};
      for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_rectangle(cr, i * 32 + 1, 33, 30, 30);
        cairo_clip(cr);
        drawItem(cr, story[i], i * 32 + 16, 48, 0.88);
        cairo_restore(cr);
      }
      // Letters are packed 24 pixels apart, 624 in total, to fit the 640-pixel width. At 0.82 a
      // tile is 20.5 wide, which leaves 3.5 between neighbours and keeps it within y 64 to 96.
      for (int l = 0; l < 26; ++l) drawLetterTile(cr, static_cast<char>('A' + l), l * 24 + 12, 76, 0.82, 0);
      // The four 64-pixel location icons start at y 96 and end at the sheet's lower edge, 160.
      for (int loc = 0; loc < 4; ++loc) drawLocationIcon(cr, loc, loc * 64, 96, 64);
    });
    out.png(s);
  }
}

}  // namespace art
