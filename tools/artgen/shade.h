// The one shading style every picture of the game is drawn in: glossy rounded toys with a dark
// outline, light from the upper left, a white gloss window and a soft floor shadow.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

namespace art {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb hex(std::uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighten(Rgb c, double t);  // towards white
Rgb darken(Rgb c, double t);   // towards black
void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);

// Builds a path into the current cairo path (no begin or end of drawing).
using PathFn = std::function<void(cairo_t*)>;

struct Gloss {
  Rgb base;
  double outline = 1.5;         // outline width in pixels; 0 for none
  double outlineDark = 0.62;    // how much darker than the base the outline is
  double gloss = 0.75;          // strength of the white gloss window
  double rim = 0.35;            // reflected light along the lower right
  double alpha = 1.0;
};

// Fills the path with the shared body gradient, puts the gloss window and rim light inside it and
// strokes the outline. The gradient follows the path's extents so every size looks alike.
void glossy(cairo_t* cr, const PathFn& path, const Gloss& g);

// A soft elliptical shadow on the floor.
void floorShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.35);

// A soft round glow (additive-looking halo) of the given colour.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);

// A four-pointed sparkle.
void sparkle(cairo_t* cr, double cx, double cy, double r, double alpha, Rgb c = Rgb{1, 1, 1});

// Common paths.
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void circlePath(cairo_t* cr, double cx, double cy, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double rot);

// Text through cairo-ft from an explicit font file. face: 0 = Play Bold, 1 = Cherry Bomb.
void textPath(cairo_t* cr, int face, double size, double cx, double cy, const char* text);
void textExtents(cairo_t* cr, int face, double size, const char* text, double& w, double& h);
bool fontsReady();
void setFontFiles(const char* playBold, const char* cherryBomb);
void releaseFonts();

constexpr double kPi = 3.14159265358979323846;

}  // namespace art
