// The hero, the enemies with their coats, and the enemy states (scared, frozen, eyes, blasts).
#include "art.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {
// Draws the actor sprite sheets with cairo and hands each finished sheet to an Output. Every
// facing starts as a yaw angle: blockYaw gives the four resting directions and turnYaw the steps
// between them, and Ball::project turns points on a sphere into screen positions plus a facing
// value that hides, fades or shades features. makeActors runs the whole set; the body and coat
// painters share the frame constants kECx, kECy and kER, the wobble transform and the setSheet
// layout, so a coat frame lines up with the body frame of the same index. Painters draw back to
// front, so the order of calls decides what covers what.
constexpr double kDeg = kPi / 180.0;
// The fifth entry is a full turn, not a fifth direction: it lets the turn out of block 3 run on
// from 324 to 360 degrees instead of swinging back through 180 to 0. Right and left sit only 36
// degrees off the front, so both eyes stay visible there.
const double kBlockYaw[5] = {0.0, 36 * kDeg, 180 * kDeg, 324 * kDeg, 360 * kDeg};

// Where the eyes look in each block (screen units): down, right, up, left.
void lookOf(double yaw, double& lx, double& ly) {
  // Screen y grows downwards, so yaw 0 gives (0, 0.55), a downward look, and yaw 180 gives (0,
  // -0.55). At 36 degrees the result is about (0.65, 0.44), to the right and still slightly down.
  lx = std::sin(yaw) * 1.1;
  ly = std::cos(yaw) * 0.55;
}
}  // namespace

// The mask wraps the index, so block 4 reads as block 0 and the closing 360 degree entry is never
// returned from here.
double blockYaw(int block) { return kBlockYaw[block & 3]; }

// Gives in-between step j of t on the way to the next block, with both ends left out because they
// are resting poses. For block 1 with t = 2 the span from 36 to 180 degrees is cut in thirds: j =
// 0 gives 84 and j = 1 gives 132.
double turnYaw(int block, int j, int t) {
  const double a = kBlockYaw[block & 3], b = kBlockYaw[(block & 3) + 1];
  return a + (b - a) * (j + 1) / (t + 1.0);
}

// Orthographic projection of a longitude and latitude in radians; positive latitude is up, hence
// the minus in y. facing is the depth of the unit normal: 1 points at the viewer, 0 is the rim,
// negative is behind. x, y and facing are written even when the result is false, and coatHorns and
// coatBow depend on that.
bool Ball::project(double lon, double lat, double& x, double& y, double& facing) const {
  const double th = yaw + lon;
  x = cx + r * std::sin(th) * std::cos(lat);
  y = cy - r * std::sin(lat);
  facing = std::cos(th) * std::cos(lat);
  return facing > 0.02;
}

// Draws white, outline, pupil and highlight in that order, or nothing when the eye's centre is
// round the back. lookX and lookY are fractions of the free room around the pupil, and pupil
// scales its radius.
void drawEye(cairo_t* cr, const Ball& b, double lon, double lat, double rx, double ry, double lookX,
             double lookY, double pupil) {
  double x, y, f;
  if (!b.project(lon, lat, x, y, f)) return;
  // fx uses longitude alone, since turning sideways narrows the eye but leaves its height as it
  // is.
  const double fx = std::clamp(std::cos(b.yaw + lon), 0.0, 1.0);
  // Width never drops below 30 percent, so an eye near the rim stays readable. Alpha reaches 1 at
  // facing 0.25 and is 0.4 at facing 0.1, so eyes fade in over the turn frames rather than popping
  // into view.
  const double ex = rx * (0.3 + 0.7 * fx), a = std::clamp(f * 4, 0.0, 1.0);
  cairo_save(cr);
  cairo_new_path(cr);
  ellipsePath(cr, x, y, ex, ry);
  cairo_set_source_rgba(cr, 1, 1, 1, a);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.08, 0.06, 0.12, a);
  cairo_set_line_width(cr, std::max(0.9, rx * 0.22));
  cairo_stroke(cr);
  const double pr = std::min(ex, ry) * pupil * 1.25;
  // The offset is measured in the room left after the pupil's radius. Even the largest look from
  // lookOf, 1.1, uses only 0.88 of that room, so the pupil stays within the white.
  const double px = x + lookX * (ex - pr) * 0.8, py = y + lookY * (ry - pr) * 0.8;
  cairo_new_path(cr);
  ellipsePath(cr, px, py, pr * (0.5 + 0.5 * fx), pr);
  cairo_set_source_rgba(cr, 0.07, 0.05, 0.14, a);
  cairo_fill(cr);
  cairo_new_path(cr);
  circlePath(cr, px - pr * 0.35, py - pr * 0.4, pr * 0.32);
  cairo_set_source_rgba(cr, 1, 1, 1, a * 0.95);
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- hero

namespace {

const Rgb kHeroGreen = hex(0x3FC43A);
const Rgb kHeroFeet = hex(0xF08A1C);
const Rgb kAntenna = hex(0xE0407A);

enum class Eyes { Normal, Wide, Cross };

// Takes the place of drawEye for the knocked-out hero. The cross has no fade: it is fully opaque
// until project rejects it, and its width is held at 30 percent or more.
void crossEye(cairo_t* cr, const Ball& b, double lon, double lat, double s) {
  double x, y, f;
  if (!b.project(lon, lat, x, y, f)) return;
  const double fx = std::clamp(std::cos(b.yaw + lon), 0.3, 1.0);
  cairo_save(cr);
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 0.08, 0.05, 0.1, 1);
  cairo_move_to(cr, x - s * fx, y - s);
  cairo_line_to(cr, x + s * fx, y + s);
  cairo_move_to(cr, x + s * fx, y - s);
  cairo_line_to(cr, x - s * fx, y + s);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Chooses one of three forms: round ignores open altogether, open below 0.05 gives a thin smile,
// and anything larger gives a gaping mouth. It is centred at longitude 0, so it vanishes when the
// hero faces away.
void mouth(cairo_t* cr, const Ball& b, double open, bool round) {
  double x, y, f;
  if (!b.project(0, -0.36, x, y, f)) return;
  const double fx = std::clamp(std::cos(b.yaw), 0.2, 1.0);
  const double w = b.r * 0.42 * fx, a = std::clamp(f * 4, 0.0, 1.0);
  cairo_save(cr);
  if (round) {
    cairo_new_path(cr);
    ellipsePath(cr, x, y, b.r * 0.14 * fx, b.r * 0.17);
    cairo_set_source_rgba(cr, 0.35, 0.03, 0.08, a);
    cairo_fill(cr);
  } else if (open < 0.05) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - w, y - 1);
    // Both control points lie below the ends, which bends the line into a smile.
    cairo_curve_to(cr, x - w * 0.4, y + 2.2, x + w * 0.4, y + 2.2, x + w, y - 1);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0.1, 0.2, 0.05, a);
    cairo_stroke(cr);
  } else {
    // The gape is proportional to open: with the sheet's ball radius of 12.25, open = 1 gives h of
    // about 5.1 pixels.
    const double h = b.r * 0.42 * open;
    cairo_new_path(cr);
    cairo_move_to(cr, x - w, y - 1);
    cairo_curve_to(cr, x - w * 0.5, y - 1 + h * 0.2, x + w * 0.5, y - 1 + h * 0.2, x + w, y - 1);
    cairo_curve_to(cr, x + w * 0.9, y + h, x - w * 0.9, y + h, x - w, y - 1);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.42, 0.04, 0.1, a);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // The tongue ellipse reaches down to y + 1.35 h, past the lower lip, so it has to be clipped
    // to the mouth shape. The surrounding save and restore keep that clip from outliving the
    // tongue.
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    ellipsePath(cr, x, y + h * 0.9, w * 0.6, h * 0.45);
    cairo_set_source_rgba(cr, 0.95, 0.4, 0.5, a);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 1.1);
    cairo_set_source_rgba(cr, 0.1, 0.15, 0.05, a);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// The defaults are the resting hero: facing front, mouth closed, no squash, normal eyes. Callers
// set only what differs. sx and sy scale about the feet, not about the centre.
struct HeroPose {
  double yaw = 0, mouth = 0, sx = 1, sy = 1;
  Eyes eyes = Eyes::Normal;
  bool roundMouth = false;
};

// Paints shadow, feet, antenna, body and face in that order, so the body hides the tops of the
// feet and the root of the antenna. r is the unsquashed body radius.
void drawHero(cairo_t* cr, double cx, double cy, double r, const HeroPose& p) {
  const double foot = cy + r;  // squash keeps the feet on the floor
  // Drawn before the squash transform, so the shadow keeps its height and place; only its width
  // follows sx.
  floorShadow(cr, cx, foot + 2.2, r * 0.95 * p.sx, r * 0.26);
  cairo_save(cr);
  cairo_translate(cr, cx, foot);
  // Moves the floor point to the origin, scales, then moves back, which leaves y = foot fixed.
  // With cy 28, r 12.5 and sy 0.58 the top of the ball drops from 15.5 to 26 while the floor stays
  // at 40.5.
  cairo_scale(cr, p.sx, p.sy);
  cairo_translate(cr, -cx, -foot);
  // Feet, a little apart, shifting with the turn.
  const double shift = std::sin(p.yaw) * r * 0.18;
  for (int side = -1; side <= 1; side += 2) {
    const double fx = cx + side * r * 0.5 + shift;
    glossy(cr, [&](cairo_t* c) { ellipsePath(c, fx, foot - 0.5, r * 0.38, r * 0.2); },
           Gloss{kHeroFeet, 1.2, 0.55, 0.5, 0.2});
  }
  // Antenna leans away from the face.
  const double lean = -std::sin(p.yaw) * 0.45;
  // The root lies inside the body circle, 0.92 r above the centre, so the body painted later
  // covers the stalk's lower end.
  const double bx = cx + lean * r * 0.4, by = cy - r * 0.92;
  const double tx = cx + r * (0.35 + lean * 0.8), ty = cy - r * 1.42;
  auto stalk = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, bx, by);
    cairo_curve_to(cr, bx, by - r * 0.3, tx - r * 0.2, ty + r * 0.1, tx, ty);
    cairo_set_line_width(cr, 2.6);
    setColour(cr, darken(kHeroGreen, 0.65));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Keeping the path lets the thinner, lighter stroke run along the same curve, leaving the wide
    // dark one as an outline on both sides.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    setColour(cr, darken(kHeroGreen, 0.1));
    cairo_stroke(cr);
  };
  stalk();
  glossy(cr, [&](cairo_t* c) { circlePath(c, tx, ty, r * 0.2); }, Gloss{kAntenna, 1.1, 0.6, 0.8, 0.2});
  // Body.
  auto body = [&](cairo_t* c) { circlePath(c, cx, cy, r); };
  glossy(cr, body, Gloss{kHeroGreen, 1.7, 0.7, 0.8, 0.35});
  // Face, clipped to the ball.
  const Ball b{cx, cy, r * 0.98, p.yaw};
  cairo_save(cr);
  cairo_new_path(cr);
  // The clip stops 0.6 short of the body's radius, so eyes and mouth at the rim cannot paint over
  // the outline or outside the ball.
  circlePath(cr, cx, cy, r - 0.6);
  cairo_clip(cr);
  double lx, ly;
  lookOf(p.yaw, lx, ly);
  if (p.eyes == Eyes::Cross) {
    crossEye(cr, b, -0.42, 0.24, r * 0.16);
    crossEye(cr, b, 0.42, 0.24, r * 0.16);
  } else {
    // Wide eyes get 20 percent more white and a smaller pupil; the two together read as shock.
    const double k = p.eyes == Eyes::Wide ? 1.2 : 1.0;
    drawEye(cr, b, -0.38, 0.24, r * 0.27 * k, r * 0.31 * k, lx, ly, p.eyes == Eyes::Wide ? 0.3 : 0.45);
    drawEye(cr, b, 0.38, 0.24, r * 0.27 * k, r * 0.31 * k, lx, ly, p.eyes == Eyes::Wide ? 0.3 : 0.45);
  }
  mouth(cr, b, p.mouth, p.roundMouth);
  cairo_restore(cr);
  cairo_restore(cr);
}

void heroSheets(Output& out) {
  const int W = 4, T = 2;
  {
    // Six 40 pixel columns by four rows: each row is one block, with W walk frames followed by T
    // turn frames. Block 1's first turn frame is therefore 1 * 6 + 4 + 0 = 10. Changing W or T
    // means changing the sheet width as well.
    Sheet s("Hero", 240, 160, 40, 40);
    const double mouths[W] = {0.0, 0.4, 0.75, 1.0};
    for (int k = 0; k < 4; ++k) {
      for (int i = 0; i < W; ++i) {
        // The callback captures the loop variables and the local table by reference, so it has to
        // run before the loop moves on. The same holds for the other frame callbacks here.
        s.frame(k * (W + T) + i, [&](cairo_t* cr) {
          HeroPose p;
          p.yaw = blockYaw(k);
          p.mouth = mouths[i];
          drawHero(cr, 20, 22, 12.5, p);
        });
      }
      for (int j = 0; j < T; ++j) {
        s.frame(k * (W + T) + W + j, [&](cairo_t* cr) {
          HeroPose p;
          // The mouth stays at its default, closed, while turning.
          p.yaw = turnYaw(k, j, T);
          drawHero(cr, 20, 22, 12.5, p);
        });
      }
    }
    out.png(s);
  }
  {
    // Eight 48 pixel columns by four blocks. Frames 0 to 3 squash and stretch the hero and 4 to 6
    // scatter the pieces; the larger cell leaves room for them.
    Sheet s("HeroDeath", 384, 192, 48, 48);
    for (int k = 0; k < 4; ++k) {
      for (int i = 0; i < 8; ++i) {
        s.frame(k * 8 + i, [&](cairo_t* cr) {
          const double cx = 24, cy = 28, r = 12.5;
          HeroPose p;
          p.yaw = blockYaw(k);
          if (i <= 3) {
            static const double sx[4] = {1.08, 0.9, 1.2, 1.38}, sy[4] = {0.94, 1.14, 0.82, 0.58};
            p.sx = sx[i];
            p.sy = sy[i];
            p.eyes = i == 0 ? Eyes::Wide : Eyes::Cross;
            p.roundMouth = true;
            drawHero(cr, cx, cy, r, p);
            if (i >= 1) {  // dizzy stars circling the head
              for (int st = 0; st < 3; ++st) {
                const double a = i * 0.9 + st * 2.09;
                // Follows the squashed head: foot line minus the scaled height 2 r sy, minus 2. At
                // frame 3 that is 40.5 - 14.5 - 2 = 24. The small 2.5 sine against 11 across makes
                // the orbit look flat.
                const double x = cx + std::cos(a) * 11, y = cy + r - 2 * r * p.sy - 2 + std::sin(a) * 2.5;
                glossy(cr, [&](cairo_t* c) { starPath(c, x, y, 3.2, 1.4, 5, a); },
                       Gloss{hex(0xFFD83A), 0.8, 0.5, 0.5, 0});
              }
            }
          } else if (i < 7) {
            // Pops into droplets and stars flying apart.
            const double t = (i - 3) / 3.0, rad = 6 + 12 * t, a = 1.0 - 0.3 * (i - 4);
            for (int d = 0; d < 8; ++d) {
              const double ang = d * kPi / 4 + 0.3;
              const double x = cx + std::cos(ang) * rad, y = cy + 1 + std::sin(ang) * rad * 0.8;
              const double dr = 3.4 * (1.1 - 0.25 * (i - 4));
              if (d % 2 == 0)
                glossy(cr, [&](cairo_t* c) { circlePath(c, x, y, dr); }, Gloss{kHeroGreen, 1.0, 0.6, 0.7, 0.2, a});
              else
                glossy(cr, [&](cairo_t* c) { starPath(c, x, y, dr * 1.1, dr * 0.45, 5, ang); },
                       Gloss{hex(0xFFE060), 0.8, 0.5, 0.6, 0, a});
            }
            sparkle(cr, cx, cy + 1, 9 * (1 - t * 0.5), a * 0.8);
          }
          // frame 7 stays empty: the hero is gone
        });
      }
    }
    out.png(s);
  }
  {
    // A single image rather than a grid of frames: an arrow pointing right, symmetric about y = 8.
    Sheet s("HeroArrow", 24, 16);
    s.whole([](cairo_t* cr) {
      glossy(cr,
             [](cairo_t* c) {
               cairo_move_to(c, 2, 5.5);
               cairo_line_to(c, 12, 5.5);
               cairo_line_to(c, 12, 2);
               cairo_line_to(c, 22, 8);
               cairo_line_to(c, 12, 14);
               cairo_line_to(c, 12, 10.5);
               cairo_line_to(c, 2, 10.5);
               cairo_close_path(c);
             },
             Gloss{hex(0xFFD23A), 1.4, 0.6, 0.7, 0.2});
    });
    out.png(s);
  }
}

// ---------------------------------------------------------------- enemies

enum class Shape { Spiky, Blob, Furry, Boxy, Jelly };

// Enemy frames: centre (20, 22), radius 13, feet line y 35. Wobble w 0..3 squashes about the feet.
constexpr double kECx = 20, kECy = 22, kER = 13;

// Changes the current transform without saving it, so callers wrap it in cairo_save and
// cairo_restore. w = 0 is the identity; w = 3 gives 1.105 wide by 0.88 high. Coats must use the
// same w as the body, or they drift off the head.
void wobble(cairo_t* cr, int w) {
  const double sy = 1.0 - 0.04 * w, sx = 1.0 + 0.035 * w, foot = kECy + kER;
  cairo_translate(cr, kECx, foot);
  cairo_scale(cr, sx, sy);
  cairo_translate(cr, -kECx, -foot);
}

// Appends an outline for the enemy frame and neither paints nor clears. Where it is used to build
// a clip, cairo_new_path has to come first, or earlier path pieces would join the clip. w animates
// the outline itself, on top of the squash from wobble.
void shapePath(cairo_t* cr, Shape shape, int w) {
  const double cx = kECx, cy = kECy, r = kER;
  switch (shape) {
    case Shape::Spiky: {
      const int n = 13;
      cairo_new_sub_path(cr);
      for (int i = 0; i < 2 * n; ++i) {
        // Starts at the top and alternates 13 long and 13 short radii; w turns the whole star by a
        // small angle per frame.
        const double a = -kPi / 2 + i * kPi / n + w * 0.04;
        double rr = (i % 2 == 0) ? r * 1.12 : r * 0.84;
        double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a) * 0.98;
        // Flattens the lowest spikes at y 33.96, so the enemy stands on a base instead of a point.
        y = std::min(y, cy + r * 0.92);
        if (i == 0)
          cairo_move_to(cr, x, y);
        else
          cairo_line_to(cr, x, y);
      }
      cairo_close_path(cr);
      break;
    }
    case Shape::Blob: {
      cairo_new_sub_path(cr);
      // In cairo's y-down space, pi to 2 pi runs from the left side over the top to the right, so
      // the hem below is laid from right to left.
      cairo_arc(cr, cx, cy - 1, r, kPi, 2 * kPi);
      cairo_line_to(cr, cx + r, cy + r * 0.75);
      const int waves = 4;
      // The hem's joints stay at y 31.75. Only the control points move, to 36.5 on odd w and 33.5
      // on even w, so the scallops lengthen and shorten by turns.
      const double wl = 2 * r / waves, ph = (w % 2) ? 1.0 : -1.0;
      for (int i = 0; i < waves; ++i) {
        const double x0 = cx + r - i * wl, x1 = x0 - wl;
        // Scallops of the hem; odd wobble frames swing them the other way.
        cairo_curve_to(cr, x0 - wl * 0.2, cy + r + 1.5 * ph, x1 + wl * 0.2, cy + r + 1.5 * ph, x1, cy + r * 0.75);
      }
      cairo_close_path(cr);
      break;
    }
    case Shape::Furry: {
      const int n = 18;
      cairo_new_sub_path(cr);
      // Runs to n inclusive: i = 0 only sets the start, and each of the 18 later steps draws one
      // tuft from the previous point.
      for (int i = 0; i <= n; ++i) {
        const double a0 = i * 2 * kPi / n + w * 0.05;
        const double x = cx + r * 0.95 * std::cos(a0), y = cy + r * 0.95 * std::sin(a0);
        if (i == 0) {
          cairo_move_to(cr, x, y);
          continue;
        }
        // The angle halfway between two neighbouring points; control points at 1.18 r around it
        // push the tuft outwards.
        const double am = a0 - kPi / n;
        cairo_curve_to(cr, cx + r * 1.18 * std::cos(am - 0.08), cy + r * 1.18 * std::sin(am - 0.08),
                       cx + r * 1.18 * std::cos(am + 0.08), cy + r * 1.18 * std::sin(am + 0.08), x, y);
      }
      cairo_close_path(cr);
      break;
    }
    case Shape::Boxy: {
      roundRectPath(cr, cx - r, cy - r * 0.95, 2 * r, 1.95 * r, r * 0.45);
      circlePath(cr, cx - r * 0.72, cy - r * 0.9, r * 0.28);
      circlePath(cr, cx + r * 0.72, cy - r * 0.9, r * 0.28);
      break;
    }
    case Shape::Jelly: {
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, r, kPi, 2 * kPi);
      cairo_line_to(cr, cx + r, cy + r * 0.35);
      // Centred on 1.5, so the tentacle tips swing evenly: -1.35, -0.45, 0.45 and 1.35 pixels for
      // w 0 to 3. Their roots do not move.
      const double sway = (w - 1.5) * 0.9;
      for (int i = 0; i < 3; ++i) {
        const double xr = cx + r - i * (2 * r / 3), xl = xr - 2 * r / 3, xm = (xr + xl) / 2 + sway;
        cairo_curve_to(cr, xr, cy + r * 0.9, xm + 2.5, cy + r * 1.05, xm, cy + r * 1.0);
        cairo_curve_to(cr, xm - 2.5, cy + r * 1.05, xl, cy + r * 0.9, xl, cy + r * 0.35);
      }
      cairo_close_path(cr);
      break;
    }
  }
}

// Draws eyes, brows and mouth for any enemy shape, leaving it to project to drop whatever is
// turned away. It sets no clip or wobble of its own; the caller has those in place.
void angryFace(cairo_t* cr, double yaw, bool scared) {
  const Ball b{kECx, kECy, kER, yaw};
  double lx, ly;
  lookOf(yaw, lx, ly);
  const double er = scared ? 0.22 : 0.26;
  // Scared eyes look slightly upwards whatever the yaw, with smaller whites and pupils.
  drawEye(cr, b, -0.38, 0.16, kER * er, kER * (er + 0.05), scared ? 0 : lx, scared ? -0.3 : ly,
          scared ? 0.28 : 0.42);
  drawEye(cr, b, 0.38, 0.16, kER * er, kER * (er + 0.05), scared ? 0 : lx, scared ? -0.3 : ly,
          scared ? 0.28 : 0.42);
  // Brows.
  for (int side = -1; side <= 1; side += 2) {
    double x0, y0, f0, x1, y1, f1;
    // Angry brows have the inner end lower than the outer, which makes a frown. Scared swaps the
    // latitudes to 0.54 inside and 0.46 outside, so the brows slope the other way. A brow is
    // skipped unless both ends are visible.
    const bool v0 = b.project(side * 0.16, 0.46 + (scared ? 0.08 : 0.0), x0, y0, f0);
    const bool v1 = b.project(side * 0.66, 0.58 - (scared ? 0.12 : 0.0), x1, y1, f1);
    if (!v0 || !v1) continue;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0 + (scared ? 0 : 1.2));
    cairo_line_to(cr, x1, y1 - (scared ? -0.8 : 1.2));
    cairo_set_line_width(cr, scared ? 1.1 : 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0.07, 0.04, 0.1, std::clamp(std::min(f0, f1) * 4, 0.0, 1.0));
    cairo_stroke(cr);
  }
  // Mouth: a white zigzag of teeth, or a wavy worried line.
  const int n = 7;
  double px[n], py[n];
  double fmin = 1;
  for (int i = 0; i < n; ++i) {
    const double lon = -0.5 + i / (n - 1.0);
    double f;
    // One hidden point abandons the whole mouth, so no broken zigzag is drawn. Since this returns
    // from the function, anything that must appear at every yaw has to be drawn before it.
    if (!b.project(lon, -0.42 + ((i % 2) ? 0.1 : 0.0) * (scared ? 0.5 : 1.0), px[i], py[i], f)) return;
    // The point nearest the rim sets the fade for the whole line.
    fmin = std::min(fmin, f);
  }
  const double a = std::clamp(fmin * 4, 0.0, 1.0);
  cairo_new_path(cr);
  cairo_move_to(cr, px[0], py[0]);
  for (int i = 1; i < n; ++i) cairo_line_to(cr, px[i], py[i]);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (scared) {
    cairo_set_line_width(cr, 1.4);
    cairo_set_source_rgba(cr, 1, 1, 1, a * 0.95);
    cairo_stroke(cr);
  } else {
    cairo_set_line_width(cr, 3.0);
    cairo_set_source_rgba(cr, 0.1, 0.03, 0.08, a);
    // A wide dark stroke under a narrower white one on the same path gives the teeth their
    // outline.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, a);
    cairo_stroke(cr);
  }
}

// Needs no front or back case: the face, the back patch and the tail are each tested by their own
// facing. The shadow is drawn before the wobble and widened by the same 0.035 per step, so it
// keeps up with the body without being squashed.
void enemyBody(cairo_t* cr, Shape shape, Rgb colour, double yaw, int w, bool scared = false) {
  floorShadow(cr, kECx, kECy + kER + 1.5, kER * (1.0 + 0.035 * w), kER * 0.26);
  cairo_save(cr);
  wobble(cr, w);
  glossy(cr, [&](cairo_t* c) { shapePath(c, shape, w); }, Gloss{colour, 1.6, 0.68, 0.7, 0.35});
  cairo_save(cr);
  cairo_new_path(cr);
  // The outline is built again as a clip, so the face, designed for a round ball, cannot spill
  // past the narrower parts of a shape.
  shapePath(cr, shape, w);
  cairo_clip(cr);
  angryFace(cr, yaw, scared);
  // From behind: a lighter patch on the back.
  const Ball b{kECx, kECy, kER, yaw};
  double x, y, f;
  if (b.project(kPi, 0.12, x, y, f)) {
    cairo_new_path(cr);
    ellipsePath(cr, x, y, kER * 0.4 * (0.4 + 0.6 * f), kER * 0.5);
    setColour(cr, lighten(colour, 0.3), 0.45 * std::clamp(f * 2, 0.0, 1.0));
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // And a little tail at the bottom of the back.
  if (b.project(kPi, -0.7, x, y, f))
    glossy(cr, [&](cairo_t* p) { circlePath(p, x, y + 1, 2.6); },
           Gloss{darken(colour, 0.1), 1.1, 0.6, 0.6, 0.2, std::clamp(f * 3, 0.0, 1.0)});
  cairo_restore(cr);
}

// One row of the enemy table: name becomes the sheet name, and colour is a packed number that
// makeActors passes through hex.
struct Kind {
  const char* name;
  Shape shape;
  std::uint32_t colour;
};
// Each entry yields one sheet in makeActors. An entry with a new Shape also needs a case in
// shapePath, otherwise no outline is drawn.
const Kind kKinds[] = {
    {"EnemyRed", Shape::Spiky, 0xE8342E},   {"EnemyPurple", Shape::Blob, 0x9046E0},
    {"EnemyTeal", Shape::Furry, 0x1FB8B0},  {"EnemyOrange", Shape::Boxy, 0xF4922A},
    {"EnemyPink", Shape::Jelly, 0xF05CB4},
};

// Walk frames (wobble) then turn frames, per block, for any layer drawn by yaw and wobble.
template <typename Draw>
void setSheet(Output& out, const char* name, Draw draw) {
  // Must stay the same grid as the Hero sheet's six by four for frame numbers to mean the same
  // thing in both. Turn frames pass w = 0, so nothing wobbles while turning.
  const int W = 4, T = 2;
  Sheet s(name, 240, 160, 40, 40);
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < W; ++i)
      s.frame(k * (W + T) + i, [&](cairo_t* cr) { draw(cr, blockYaw(k), i); });
    for (int j = 0; j < T; ++j)
      s.frame(k * (W + T) + W + j, [&](cairo_t* cr) { draw(cr, turnYaw(k, j, T), 0); });
  }
  out.png(s);
}

// ---- coats: drawn over any body; the head's top is at y 9 before the wobble.

void coatHorns(cairo_t* cr, double yaw, int w) {
  // The horns sit at longitudes 0.9 either side. The result of project is ignored on purpose of
  // the drawing: a horn on the far side still shows above the head, so its x is used anyway and
  // facing only picks a darker shade.
  cairo_save(cr);
  wobble(cr, w);
  const Ball b{kECx, kECy, kER, yaw};
  for (int side = -1; side <= 1; side += 2) {
    double x, y, f;
    b.project(side * 0.9, 0.0, x, y, f);
    const double bx = x, by = kECy - kER * 0.72;
    // Bends the horn away from the head's centre line by its place on screen, not by side, because
    // the two sides swap over when seen from behind.
    const double dir = (bx >= kECx) ? 1 : -1;
    const Rgb c = f > 0 ? hex(0xF4E6C4) : darken(hex(0xF4E6C4), 0.25);
    glossy(cr,
           [&](cairo_t* p) {
             cairo_move_to(p, bx - 3.2, by + 2);
             cairo_curve_to(p, bx - 2, by - 5, bx + dir * 3, by - 8, bx + dir * 6, by - 11);
             cairo_curve_to(p, bx + dir * 3.5, by - 6, bx + 2.5, by - 3, bx + 3.2, by + 2);
             cairo_close_path(p);
           },
           Gloss{c, 1.2, 0.6, 0.6, 0.2});
  }
  cairo_restore(cr);
}

// The crown's outline is the same from every direction; only the jewel tells which way it faces.
// At 36 degrees the jewel sits about 3.8 pixels right of centre, and it is left out once the front
// has turned away.
void coatCrown(cairo_t* cr, double yaw, int w) {
  cairo_save(cr);
  wobble(cr, w);
  const double cx = kECx, top = kECy - kER + 1;
  glossy(cr,
         [&](cairo_t* p) {
           cairo_move_to(p, cx - 8, top + 3);
           cairo_line_to(p, cx - 9, top - 5);
           cairo_line_to(p, cx - 4.5, top - 1);
           cairo_line_to(p, cx, top - 7);
           cairo_line_to(p, cx + 4.5, top - 1);
           cairo_line_to(p, cx + 9, top - 5);
           cairo_line_to(p, cx + 8, top + 3);
           cairo_curve_to(p, cx + 4, top + 4.5, cx - 4, top + 4.5, cx - 8, top + 3);
           cairo_close_path(p);
         },
         Gloss{hex(0xFFC62A), 1.3, 0.6, 0.8, 0.3});
  // The jewel sits at the front and swings round with the turn.
  const double jx = cx + std::sin(yaw) * 6.5, f = std::cos(yaw);
  if (f > 0.05)
    glossy(cr, [&](cairo_t* p) { ellipsePath(p, jx, top + 0.8, 1.8 * (0.4 + 0.6 * f), 1.8); },
           Gloss{hex(0xE0203A), 0.8, 0.6, 0.9, 0});
  cairo_restore(cr);
}

void coatHelmet(cairo_t* cr, double yaw, int w) {
  cairo_save(cr);
  wobble(cr, w);
  const double cx = kECx, cy = kECy;
  // Shared by the painting and the clip, so the stripe ends exactly at the cap's edge.
  auto cap = [&](cairo_t* p) {
    cairo_new_sub_path(p);
    cairo_arc(p, cx, cy - 3.5, kER * 1.04, kPi * 1.02, kPi * 1.98);
    cairo_curve_to(p, cx + kER * 0.7, cy - 1.5, cx - kER * 0.7, cy - 1.5, cx - kER * 1.03, cy - 3.8);
    cairo_close_path(p);
  };
  glossy(cr, cap, Gloss{hex(0x4A86F0), 1.4, 0.65, 0.85, 0.3});
  // A white stripe over the crown, turning with the head.
  cairo_save(cr);
  cairo_new_path(cr);
  cap(cr);
  cairo_clip(cr);
  const double f = std::cos(yaw), sx = cx + std::sin(yaw) * kER * 0.55;
  cairo_new_path(cr);
  // The absolute value keeps the stripe visible from behind too, since it runs over the whole
  // crown. The ellipse spans y 5 to 23, lower than the brim, hence the clip.
  ellipsePath(cr, sx, cy - 8, 2.2 * (0.35 + 0.65 * std::fabs(f)), 9);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_restore(cr);
}

void coatBow(cairo_t* cr, double yaw, int w) {
  cairo_save(cr);
  wobble(cr, w);
  const Ball b{kECx, kECy, kER, yaw};
  double x, y, f;
  // Visibility is ignored, as with the horns: the bow stands out from the head and is drawn at
  // every yaw, only darker when it is on the far side.
  b.project(0.7, 0.72, x, y, f);
  y -= 2;
  // Seen from the side the bow narrows.
  const double k = 0.45 + 0.55 * std::fabs(std::cos(yaw + 0.7));
  const Rgb pink = f > 0 ? hex(0xFF5FA8) : darken(hex(0xFF5FA8), 0.2);
  for (int side = -1; side <= 1; side += 2) {
    glossy(cr,
           [&](cairo_t* p) {
             cairo_move_to(p, x, y);
             cairo_line_to(p, x + side * 3 * k, y + 6);
             cairo_line_to(p, x + side * 1.2 * k, y + 6.5);
             cairo_close_path(p);
           },
           Gloss{darken(pink, 0.1), 1.0, 0.6, 0.4, 0});
    glossy(cr,
           [&](cairo_t* p) {
             cairo_move_to(p, x, y);
             cairo_curve_to(p, x + side * 2.5 * k, y - 6.5, x + side * 8.5 * k, y - 6, x + side * 8 * k, y - 0.5);
             cairo_curve_to(p, x + side * 8 * k, y + 4.5, x + side * 3 * k, y + 4, x, y);
             cairo_close_path(p);
           },
           Gloss{pink, 1.2, 0.6, 0.7, 0.2});
  }
  // Painted last, so the knot covers the point where both loops and ribbons meet.
  glossy(cr, [&](cairo_t* p) { ellipsePath(p, x, y, 2.4 * (0.5 + 0.5 * k), 2.6); }, Gloss{pink, 1.1, 0.6, 0.7, 0});
  cairo_restore(cr);
}

void coatLeaf(cairo_t* cr, double yaw, int w) {
  cairo_save(cr);
  wobble(cr, w);
  const double bx = kECx + std::sin(yaw) * 1.5, by = kECy - kER + 1.5, tilt = std::sin(yaw) * 0.4;
  cairo_new_path(cr);
  cairo_move_to(cr, bx, by + 1);
  cairo_curve_to(cr, bx, by - 3, bx + 1, by - 5, bx + 1.5, by - 6);
  cairo_set_line_width(cr, 1.8);
  cairo_set_source_rgb(cr, 0.25, 0.4, 0.1);
  cairo_stroke(cr);
  for (int side = -1; side <= 1; side += 2) {
    // Each leaf leans 0.95 radians from straight up, plus a tilt with the turn. The w term
    // flutters both by -0.09 to 0.09 radians.
    const double a = -kPi / 2 + side * 0.95 + tilt + (w - 1.5) * 0.06;
    const double ex = bx + 1.5 + std::cos(a) * 7, ey = by - 6 + std::sin(a) * 7;
    glossy(cr,
           [&](cairo_t* p) {
             cairo_move_to(p, bx + 1.5, by - 6);
             cairo_curve_to(p, bx + 1.5 + std::cos(a - 0.6) * 5, by - 6 + std::sin(a - 0.6) * 5,
                            ex - std::cos(a) * 1, ey, ex, ey);
             cairo_curve_to(p, ex - std::cos(a) * 1, ey, bx + 1.5 + std::cos(a + 0.6) * 5,
                            by - 6 + std::sin(a + 0.6) * 5, bx + 1.5, by - 6);
             cairo_close_path(p);
           },
           Gloss{hex(0x6CD23A), 1.1, 0.6, 0.7, 0.2});
  }
  cairo_restore(cr);
}

// One look for every enemy kind: the Blob shape in a fixed colour with the scared face.
void ghostGray(cairo_t* cr, double yaw, int w) {
  enemyBody(cr, Shape::Blob, hex(0x7C8CE8), yaw, w, true);
}

// Unlike the other layers it never calls wobble and always asks for shape step 0, so the enemy and
// the block hold still; w moves only the glint and the sparkle.
void ghostFreeze(cairo_t* cr, double yaw, int w) {
  floorShadow(cr, kECx, kECy + kER + 2, kER * 1.15, kER * 0.28);
  // The enemy inside, dark and still.
  cairo_save(cr);
  // The figure is composed in a group and then painted at 75 percent as one picture. Fading each
  // part separately would let the body show through the face.
  cairo_push_group(cr);
  glossy(cr, [&](cairo_t* c) { shapePath(c, Shape::Blob, 0); }, Gloss{hex(0x2A3C8C), 1.2, 0.6, 0.3, 0.2});
  cairo_save(cr);
  cairo_new_path(cr);
  shapePath(cr, Shape::Blob, 0);
  cairo_clip(cr);
  angryFace(cr, yaw, true);
  cairo_restore(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.75);
  cairo_restore(cr);
  // The ice block.
  auto block = [](cairo_t* c) { roundRectPath(c, kECx - kER - 2.5, kECy - kER - 3, 2 * kER + 5, 2 * kER + 5.5, 5); };
  glossy(cr, block, Gloss{hex(0xA8ECFF), 1.6, 0.55, 0.95, 0.55, 0.62});
  cairo_save(cr);
  cairo_new_path(cr);
  block(cr);
  cairo_clip(cr);
  // A glint sliding over the ice, and frost in the corners.
  const double gx = kECx - 10 + w * 5;
  cairo_new_path(cr);
  cairo_move_to(cr, gx - 3, kECy + kER + 3);
  cairo_line_to(cr, gx + 1, kECy + kER + 3);
  cairo_line_to(cr, gx + 9, kECy - kER - 3);
  cairo_line_to(cr, gx + 5, kECy - kER - 3);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_fill(cr);
  // Frost creeping in from the corners.
  for (int corner = 0; corner < 4; ++corner) {
    // The low bit of corner selects right and the high bit bottom, while sx and sy point inwards.
    // Corner 3 is (35.5, 37.5) with both signs negative, so the frost grows up and to the left.
    const double x = (corner % 2) ? kECx + kER + 2.5 : kECx - kER - 2.5;
    const double y = (corner / 2) ? kECy + kER + 2.5 : kECy - kER - 3;
    const double sx = (corner % 2) ? -1 : 1, sy = (corner / 2) ? -1 : 1;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + sx * 7, y);
    cairo_line_to(cr, x + sx * 2.5, y + sy * 2.5);
    cairo_line_to(cr, x, y + sy * 7);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
  }
  sparkle(cr, kECx - 7 + w * 2, kECy - 9, 2.6, 0.9);
  cairo_restore(cr);
}

// ---- the states drawn without directions

void eyeball(cairo_t* cr, double x, double y, double lookX, double lookY) {
  cairo_new_path(cr);
  circlePath(cr, x, y, 4.3);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  cairo_set_source_rgb(cr, 0.08, 0.05, 0.14);
  cairo_stroke(cr);
  cairo_new_path(cr);
  circlePath(cr, x + lookX * 1.7, y + lookY * 1.7, 2.0);
  // Uses the outline's dark colour, which is still the current source here.
  cairo_fill(cr);
  cairo_new_path(cr);
  circlePath(cr, x + lookX * 1.7 - 0.7, y + lookY * 1.7 - 0.8, 0.7);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

void eyesSheets(Output& out) {
  {
    Sheet s("GhostEyesFall", 320, 40, 40, 40);
    // Height above the floor line of each frame: pop up, drop, bounce, settle.
    const double ys[8] = {20, 13, 11, 17, 28, 24, 28, 28};
    const double spread[8] = {5, 6, 7, 7, 6, 6, 6, 6};
    for (int i = 0; i < 8; ++i)
      s.frame(i, [&](cairo_t* cr) {
        // The shadow shrinks as the eyes rise: radius 9 at rest, 5.6 at the peak.
        floorShadow(cr, 20, 34, 9 - (28 - ys[i]) * 0.2, 2, 0.3);
        // The eyes look up while rising and down afterwards; the last two frames glance left, then
        // right.
        const double lx = (i >= 6) ? (i == 6 ? -1 : 1) : 0, ly = (i < 3) ? -0.6 : 0.4;
        eyeball(cr, 20 - spread[i], ys[i], lx, ly);
        eyeball(cr, 20 + spread[i], ys[i] + (i == 4 ? 1 : 0), lx, ly);
      });
    out.png(s);
  }
  {
    Sheet s("GhostEyesMove", 160, 40, 40, 40);
    for (int i = 0; i < 4; ++i)
      s.frame(i, [&](cairo_t* cr) {
        // A loop of four: hops of 0, 2.5, 3.5 and 2.5 pixels, with step 4 landing back on frame
        // 0's values.
        const double hop = std::fabs(std::sin(i * kPi / 4)) * 3.5;
        floorShadow(cr, 20, 33, 8 - hop * 0.5, 1.8, 0.3);
        const double lx = std::sin(i * kPi / 2) * 0.9;
        eyeball(cr, 14.5, 22 - hop, lx, 0.2);
        eyeball(cr, 25.5, 22 - hop, lx, 0.2);
      });
    out.png(s);
  }
  {
    Sheet s("GhostExplosion", 640, 64, 64, 64);
    for (int i = 0; i < 9; ++i)
      s.frame(i, [&](cairo_t* cr) {
        const double c = 32, t = i / 8.0;
        // The first frame is the flash alone, and the early return keeps smoke, fire and embers
        // out of it.
        if (i == 0) {
          glow(cr, c, c, 18, Rgb{1, 1, 0.85}, 1.0);
          sparkle(cr, c, c, 14, 1.0);
          return;
        }
        // Smoke puffs rise and fade.
        if (i >= 3) {
          // Alpha falls from 0.825 at frame 3 to 0.2 at frame 8. The puffs are drawn before the
          // fireball, so they stay behind it.
          const double a = std::clamp(1.2 - t, 0.0, 0.85);
          for (int p = 0; p < 7; ++p) {
            const double ang = p * 2 * kPi / 7 + 0.4, rad = 8 + 16 * t;
            glossy(cr, [&](cairo_t* q) { circlePath(q, c + std::cos(ang) * rad, c + std::sin(ang) * rad * 0.8 - 6 * t, 5 + 4 * t); },
                   Gloss{hex(0x5A5670), 0, 0.5, 0.25, 0.15, a});
          }
        }
        // The fireball shrinks after the flash.
        const double fr = (i <= 3) ? 10 + i * 5 : std::max(0.0, 25 - (i - 3) * 6.0);
        if (fr > 0) {
          glow(cr, c, c, fr * 1.5, hex(0xFFB020), 0.6);
          glossy(cr, [&](cairo_t* q) { starPath(q, c, c, fr, fr * 0.78, 9, i * 0.3); },
                 Gloss{hex(0xFF7A18), 1.5, 0.55, 0.6, 0.2});
          glossy(cr, [&](cairo_t* q) { starPath(q, c, c - 1, fr * 0.62, fr * 0.5, 7, i * 0.5); },
                 Gloss{hex(0xFFE44A), 0, 0.5, 0.7, 0});
        }
        // Embers.
        for (int e = 0; e < 8; ++e) {
          const double ang = e * kPi / 4 + 0.2, rad = 10 + 22 * t;
          sparkle(cr, c + std::cos(ang) * rad, c + std::sin(ang) * rad, 3.5 * (1.1 - t), 1.0 - t * 0.8,
                  hex(0xFFE080));
        }
      });
    // frame 9 stays empty
    out.png(s);
  }
  {
    Sheet s("GhostDeath", 384, 48, 48, 48);
    for (int i = 0; i < 7; ++i)
      s.frame(i, [&](cairo_t* cr) {
        // Alpha is held at 1 until t passes 0.25 and ends at 0.25 on frame 6, so the burst is
        // solid at first and then thins.
        const double c = 24, t = i / 6.0, a = std::clamp(1.25 - t, 0.0, 1.0);
        if (i == 0) {
          glossy(cr, [&](cairo_t* q) { circlePath(q, c, c + 2, 9); }, Gloss{hex(0xE8E0FF), 1.2, 0.5, 0.6, 0.3});
          return;
        }
        for (int p = 0; p < 8; ++p) {
          // Adding t to the angle swirls the puffs as the ring widens from 4 towards 17 pixels;
          // they shrink to 2.5 meanwhile.
          const double ang = p * kPi / 4 + t, rad = 4 + 13 * t;
          glossy(cr, [&](cairo_t* q) { circlePath(q, c + std::cos(ang) * rad, c + 2 + std::sin(ang) * rad * 0.85, 6.5 - 4 * t); },
                 Gloss{hex(0xF2EEFF), 1.0, 0.35, 0.6, 0.3, a});
          glow(cr, c + std::cos(ang) * rad, c + 2 + std::sin(ang) * rad * 0.85, 7, hex(0xC8B0FF), 0.35 * a);
        }
        for (int st = 0; st < 4; ++st) {
          const double ang = st * kPi / 2 + 0.8 + t * 1.5, rad = 6 + 12 * t;
          glossy(cr, [&](cairo_t* q) { starPath(q, c + std::cos(ang) * rad, c + std::sin(ang) * rad, 3.4, 1.5, 5, ang); },
                 Gloss{hex(0xFFE060), 0.8, 0.5, 0.6, 0, a});
        }
      });
    out.png(s);
  }
}

}  // namespace

// The entry point for every sheet here. Enemy bodies go through a lambda because setSheet calls
// its painter with only the context, yaw and wobble, so shape and colour have to be bound first;
// the coats and ghosts already fit that form.
void makeActors(Output& out) {
  heroSheets(out);
  for (const Kind& k : kKinds)
    setSheet(out, k.name, [&](cairo_t* cr, double yaw, int w) { enemyBody(cr, k.shape, hex(k.colour), yaw, w); });
  setSheet(out, "CoatHorns", coatHorns);
  setSheet(out, "CoatCrown", coatCrown);
  setSheet(out, "CoatHelmet", coatHelmet);
  setSheet(out, "CoatBow", coatBow);
  setSheet(out, "CoatLeaf", coatLeaf);
  setSheet(out, "GhostGray", ghostGray);
  setSheet(out, "GhostFreeze", ghostFreeze);
  eyesSheets(out);
}

// Draws the complete hero facing front with an open mouth, including feet, antenna and shadow.
// Allow roughly 1.6 r above cy for the antenna and 1.3 r plus a few pixels below it for the
// shadow.
void drawHeroHead(cairo_t* cr, double cx, double cy, double r) {
  HeroPose p;
  p.mouth = 0.7;
  drawHero(cr, cx, cy, r, p);
}

}  // namespace art
