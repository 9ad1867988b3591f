// The groups of pictures artgen draws; each adds its sheets to the output.
#pragma once

#include "sheet.h"
#include "shade.h"

namespace art {

// Direction blocks of [Extended] sheets: down, right, up, left. The face's turn (yaw, radians)
// each block shows; 0 faces the viewer, positive turns it to the screen's right.
double blockYaw(int block);
// Yaw of turn frame j (of t) on the quarter turn from block k to block k + 1.
double turnYaw(int block, int j, int t);

// Faces on round bodies: a point at face longitude lon and latitude lat, seen on a ball.
struct Ball {
  double cx, cy, r, yaw;
  bool project(double lon, double lat, double& x, double& y, double& facing) const;
};
void drawEye(cairo_t* cr, const Ball& b, double lon, double lat, double rx, double ry, double lookX,
             double lookY, double pupil = 0.45);

void makeActors(Output& out);
void makeItems(Output& out);
void makeLevel(Output& out);
void makePanel(Output& out);
void makePreviews(Output& out);  // review screens, after every sheet is made

// Item pictures shared by the field animations and the StatusBonus atlas, drawn in a box of
// 32 × 32 units centred at (cx, cy) scaled by s.
enum class Item {
  Life, Flee, Gas, Bomb, Freeze, Ruin, Speed1, Speed2, Score2, Score3,
  Cherry, Plum, Pear, Orange, Strawberry, Grapes, Apple, Pellet,
  Acorn, Gem, Bell, Star,
};
void drawItem(cairo_t* cr, Item item, double cx, double cy, double s);
void drawLetterTile(cairo_t* cr, char letter, double cx, double cy, double s, double tilt);
void drawHeroHead(cairo_t* cr, double cx, double cy, double r);
void drawLocationIcon(cairo_t* cr, int location, double x, double y, double size);

}  // namespace art
