// The four locations: wall tilesets by neighbour mask, breakable walls with their overlays,
// backgrounds, location icons; and the level objects (birth point, doors, buttons, spikes, portals).
#include "art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace art {

namespace {

// The palette and surface settings of one location, shared by its wall tiles, background and icon.
// breakBody colours the breakable plug and is mixed half and half with body for the rubble; speck
// is used just for the snow flecks of the third background.
struct Theme {
  const char* name;
  Rgb body, rim, edge, breakBody;
  Rgb floorTop, floorBottom, speck;
  // Zero makes wallTile skip the grain altogether, as the last theme does.
  double noise;      // strength of the 30-periodic surface grain
  // wallTile multiplies this by 2 and by 5 for its two layers, so 6 gives lattices of 12 and 30
  // cells across a tile. It must stay at 1 or more whenever noise is above zero, because the
  // lattice index is taken modulo the cell count.
  int grain;         // lattice cells per tile side for the grain
  bool rimLine;      // a light line just inside the bevel
};

// The order is the location number. The switches in background and drawLocationIcon and the items
// array there use the same numbers, so reordering the themes means reordering all of those too.
const Theme kThemes[4] = {
    {"Garden", hex(0x2F9A3E), hex(0xA8F070), hex(0x0C3414), hex(0x9A7A48), hex(0x0C2A22), hex(0x061820),
     hex(0x6AC86A), 0.16, 6, false},
    {"Caves", hex(0xB4702C), hex(0xFFD08A), hex(0x3A1A06), hex(0x7A6A60), hex(0x22141E), hex(0x120A14),
     hex(0xC08A5A), 0.14, 3, false},
    {"Frost", hex(0x4CA6E2), hex(0xF4FCFF), hex(0x12386A), hex(0xB4D4E8), hex(0x0C1E3C), hex(0x06102A),
     hex(0xD8F0FF), 0.12, 4, true},
    {"Neon", hex(0x2646B0), hex(0xA8CAFF), hex(0x0A1444), hex(0x6A58C8), hex(0x0C1036), hex(0x060822),
     hex(0x7090FF), 0.0, 1, true},
};

// Xor-shifts and multiplications by odd constants are all reversible modulo 2^32, so different
// inputs give different outputs. Zero maps to zero.
std::uint32_t hash32(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}
// Returns a repeatable value from 0 to 1, both ends included, taken from the low 24 bits of the
// hash. There is no generator state: the same three numbers give the same result in any thread and
// on any run. By habit a is the item, b the picture's seed and c the property being drawn, so a
// new property needs its own c to vary independently.
double hashUnit(int a, int b, int c) {
  // Negative arguments are cast to unsigned first, so the multiplications wrap instead of
  // overflowing a signed int.
  const auto u = [](int v) { return static_cast<std::uint32_t>(v); };
  return (hash32(u(a) * 73856093u ^ u(b) * 19349663u ^ u(c) * 83492791u) & 0xFFFFFF) / double(0xFFFFFF);
}

// Value noise that repeats every 30 pixels, so wall tiles join without seams.
double periodicNoise(double x, double y, int cells, int seed) {
  const double s = cells / 30.0;
  const double fx = x * s, fy = y * s;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const double tx = fx - ix, ty = fy - iy;
  // Lattice indices wrap at the cell count, which is what makes the noise repeat. With 6 cells, x
  // = 29.9 gives fx = 5.98, so its right neighbour is index 6, which wraps to 0, the same corner
  // that starts the next tile. The extra addition keeps negative indices in range.
  auto at = [&](int i, int j) { return hashUnit(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
  // The smoothstep weight has zero slope at 0 and 1, so the lattice lines don't show as creases.
  auto sm = [](double t) { return t * t * (3 - 2 * t); };
  const double a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
  return a + (b - a) * sm(tx) + (c - a) * sm(ty) + (a - b - c + d) * sm(tx) * sm(ty);
}

// Exact squared Euclidean distance transform of one line (Felzenszwalb and Huttenlocher).
void edt1d(const std::vector<double>& f, std::vector<double>& d, int n) {
  std::vector<int> v(n);
  std::vector<double> z(n + 1);
  int k = 0;
  v[0] = 0;
  z[0] = -1e30;
  z[1] = 1e30;
  // The x at which the parabolas of q and p meet. q is always greater than p here, so the divisor
  // is not zero.
  auto cross = [&](int q, int p) { return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * q - 2.0 * p); };
  for (int q = 1; q < n; ++q) {
    double s = cross(q, v[k]);
    // The new parabola undercuts the last one over its whole range, so that one is dropped and the
    // crossing is found again with the one before. z[0] is -1e30, far below any crossing that
    // heights up to about 1e20 can give, so k doesn't fall below 0.
    while (s <= z[k]) {
      --k;
      s = cross(q, v[k]);
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = 1e30;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    d[q] = (q - v[k]) * double(q - v[k]) + f[v[k]];
  }
}

// Distance (in samples) from each sample to the nearest sample where inside != want.
std::vector<double> distanceTo(const std::vector<std::uint8_t>& inside, int n, bool fromInside) {
  // Large but finite: with a real infinity, the crossing of two such samples in edt1d would be
  // infinity minus infinity, which is not a number.
  const double inf = 1e20;
  std::vector<double> g(n * n);
  for (int i = 0; i < n * n; ++i) g[i] = ((inside[i] != 0) == fromInside) ? inf : 0.0;
  std::vector<double> f(n), d(n);
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) f[y] = g[y * n + x];
    edt1d(f, d, n);
    for (int y = 0; y < n; ++y) g[y * n + x] = d[y];
  }
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) f[x] = g[y * n + x];
    edt1d(f, d, n);
    for (int x = 0; x < n; ++x) g[y * n + x] = std::sqrt(d[x]);
  }
  return g;
}

// The 47 reduced neighbour masks in ascending order.
std::vector<int> wallMasks() {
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

// This is per axis, so a pixel averages 16 samples.
constexpr int kSS = 4;              // samples per pixel
constexpr double kMargin = 3.5;     // gap between a wall and a floor cell
constexpr double kRadius = 7.0;     // rounding of outer corners
// Width of the sloping border in pixels, measured inwards from the wall's outline.
constexpr double kBevel = 5.5;

// One wall tile for a reduced mask, drawn from its 3 × 3 neighbourhood.
void wallTile(cairo_surface_t* dst, int tx, int ty, int mask, const Theme& th) {
  const int n = 90 * kSS;
  bool solid[3][3] = {};
  solid[1][1] = true;
  solid[1][0] = mask & 1;
  solid[1][2] = mask & 2;
  solid[0][1] = mask & 4;
  solid[2][1] = mask & 8;
  solid[0][0] = mask & 16;
  solid[0][2] = mask & 32;
  solid[2][0] = mask & 64;
  solid[2][2] = mask & 128;

  cairo_surface_t* shape = cairo_image_surface_create(CAIRO_FORMAT_A8, n, n);
  cairo_t* cr = cairo_create(shape);
  cairo_scale(cr, kSS, kSS);
  const double m = kMargin, r = kRadius;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (!solid[row][col]) continue;
      const double x = col * 30, y = row * 30;
      // The cell's own block stops 3.5 pixels short of its borders. The rectangles below bridge
      // that gap to solid neighbours and reach 10.5 pixels to either side of the border, far
      // enough to cover the rounded corners as well.
      roundRectPath(cr, x + m, y + m, 30 - 2 * m, 30 - 2 * m, r);
      if (col < 2 && solid[row][col + 1]) cairo_rectangle(cr, x + 30 - m - r, y + m, 2 * (m + r), 30 - 2 * m);
      if (row < 2 && solid[row + 1][col]) cairo_rectangle(cr, x + m, y + 30 - m - r, 30 - 2 * m, 2 * (m + r));
      // Where four solid cells meet, the bridges still leave a small hole around the shared
      // corner; this square closes it.
      if (row < 2 && col < 2 && solid[row][col + 1] && solid[row + 1][col] && solid[row + 1][col + 1])
        cairo_rectangle(cr, x + 30 - m - r, y + 30 - m - r, 2 * (m + r), 2 * (m + r));
    }
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  // The pieces overlap and are filled as one path. With the even-odd rule the overlaps would turn
  // into holes.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
  cairo_destroy(cr);
  // Cairo may hold back drawing, so the surface is flushed before its bytes are read.
  cairo_surface_flush(shape);
  const unsigned char* a = cairo_image_surface_get_data(shape);
  const int as = cairo_image_surface_get_stride(shape);
  // Distances only matter a few pixels deep, so they are found on a window around the tile
  // (12 pixels of neighbourhood on each side) rather than on the whole 3 × 3 cells.
  const int o = 18 * kSS, wn = n - 2 * o;
  // The window is 216 samples wide, or 54 pixels: the tile's 30 and 12 on either side. Coverage of
  // 128 and above counts as wall.
  std::vector<std::uint8_t> in(wn * wn);
  for (int y = 0; y < wn; ++y)
    for (int x = 0; x < wn; ++x) in[y * wn + x] = a[(y + o) * as + x + o] >= 128;
  // Both are in samples and are divided by kSS to get pixels. For mask 255 the window has no
  // outside sample, so dIn stays near 1e10 and the whole tile is shaded as a flat face.
  const auto dIn = distanceTo(in, wn, true), dOut = distanceTo(in, wn, false);

  // Light from the upper left.
  double L[3] = {-0.5, -0.72, 0.9};
  const double ll = std::sqrt(L[0] * L[0] + L[1] * L[1] + L[2] * L[2]);
  for (double& v : L) v /= ll;
  // The halfway direction between the light and a viewer looking straight down, used for the
  // highlight.
  double H[3] = {L[0], L[1], L[2] + 1};
  const double hl = std::sqrt(H[0] * H[0] + H[1] * H[1] + H[2] * H[2]);
  for (double& v : H) v /= hl;
  // The highlight a flat face would get, about 0.1. It is subtracted below so that flat tops stay
  // plain and just the bevel shines.
  const double specFlat = std::pow(H[2], 30);

  unsigned char* out = cairo_image_surface_get_data(dst);
  const int os = cairo_image_surface_get_stride(dst);
  for (int py = 0; py < 30; ++py)
    for (int px = 0; px < 30; ++px) {
      double acc[4] = {0, 0, 0, 0};  // premultiplied r, g, b, a
      for (int sy = 0; sy < kSS; ++sy)
        for (int sx = 0; sx < kSS; ++sx) {
          // Positions within the window run from 48 to 167 out of 216, so the neighbours read
          // below at i ± 1 and i ± wn are always inside the array.
          const int X = (30 + px) * kSS + sx - o, Y = (30 + py) * kSS + sy - o;
          const int i = Y * wn + X;
          const double fx = px + (sx + 0.5) / kSS, fy = py + (sy + 0.5) / kSS;
          if (in[i]) {
            const double d = dIn[i] / kSS;
            // The central difference of the distance points into the wall, so the minus signs
            // further down tilt the normal outwards.
            const double gx = (dIn[i + 1] - dIn[i - 1]) / 2.0, gy = (dIn[i + wn] - dIn[i - wn]) / 2.0;
            // Height rises over the bevel as a quarter circle; the normal of that height field.
            double slope = 0;
            if (d < kBevel) {
              // u falls from 1 at the outline to 0 at the inner end of the bevel, and u / sqrt(1 -
              // u²) is the slope of a circle there. Halfway in, at d = 2.75, u is 0.5 and the
              // slope 0.58. At the outline it would go to infinity, hence the floor under the root
              // and the cap of 3.
              const double u = 1 - d / kBevel;
              slope = std::min(3.0, u / std::sqrt(std::max(1e-4, 1 - u * u)));
            }
            double nx = -slope * gx, ny = -slope * gy, nz = 1;
            const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= nl;
            ny /= nl;
            nz /= nl;
            const double diff = nx * L[0] + ny * L[1] + nz * L[2];
            // Brightness relative to a flat face, which gets exactly 1 and so the plain body
            // colour. Slopes facing the light go above 1 and towards the rim colour; slopes turned
            // away go towards the dark one.
            const double k = diff / L[2];
            Rgb c = k >= 1 ? mix(th.body, th.rim, std::min(1.0, (k - 1) * 1.4))
                           : mix(darken(th.body, 0.62), th.body, std::max(0.0, k));
            if (th.noise > 0) {
              // The weights add up to 1, so g stays between 0 and 1 and 0.5 leaves the colour
              // alone. fx and fy are measured within the tile, which keeps the pattern in step
              // with the 30-pixel period.
              const double g = periodicNoise(fx, fy, th.grain * 2, 7) * 0.6 + periodicNoise(fx, fy, th.grain * 5, 11) * 0.4;
              c = (g > 0.5) ? lighten(c, (g - 0.5) * th.noise * 1.6) : darken(c, (0.5 - g) * th.noise * 2.0);
            }
            if (th.rimLine) {
              // The line is centred 7.1 pixels inside the outline and fades out 0.8 pixels to
              // either side, which places it on the flat top just past the bevel.
              const double t = std::fabs(d - (kBevel + 1.6));
              if (t < 0.8) c = mix(c, th.rim, 0.55 * (1 - t / 0.8));
            }
            const double spec = std::max(0.0, std::pow(std::max(0.0, nx * H[0] + ny * H[1] + nz * H[2]), 30) - specFlat);
            c = lighten(c, std::min(0.7, spec * 0.9));
            // The outermost 1.1 pixels fade from the edge colour, giving the wall its dark
            // outline.
            if (d < 1.1) c = mix(th.edge, c, d / 1.1);
            acc[0] += c.r;
            acc[1] += c.g;
            acc[2] += c.b;
            acc[3] += 1;
          } else {
            const double d = dOut[i] / kSS;
            // A halo in the rim colour around the wall, down to about 37% of its strength after
            // 1.4 pixels. The colour is multiplied by ga because the sums are premultiplied.
            const double ga = std::exp(-d / 1.4) * (th.rimLine ? 0.55 : 0.3);
            acc[0] += th.rim.r * ga;
            acc[1] += th.rim.g * ga;
            acc[2] += th.rim.b * ga;
            acc[3] += ga;
          }
        }
      const double inv = 1.0 / (kSS * kSS);
      auto byte = [](double v) { return static_cast<std::uint32_t>(std::clamp(v * 255.0 + 0.5, 0.0, 255.0)); };
      const std::uint32_t pa = byte(acc[3] * inv);
      // In premultiplied pixels no colour may exceed its alpha, so rounding or an over-bright
      // colour is cut off here.
      const std::uint32_t pr = std::min(pa, byte(acc[0] * inv)), pg = std::min(pa, byte(acc[1] * inv)),
                          pb = std::min(pa, byte(acc[2] * inv));
      // The stride is in bytes, so the row is found on the byte pointer before the cast to 32-bit
      // pixels.
      auto* row = reinterpret_cast<std::uint32_t*>(out + (ty + py) * os);
      row[tx + px] = (pa << 24) | (pr << 16) | (pg << 8) | pb;
    }
  cairo_surface_destroy(shape);
}

void jagged(cairo_t* cr, const double (*pts)[2], int count) {
  cairo_move_to(cr, pts[0][0], pts[0][1]);
  for (int i = 1; i < count; ++i) cairo_line_to(cr, pts[i][0], pts[i][1]);
  cairo_close_path(cr);
}

// Overlay pieces of a broken wall, drawn for the horizontal case; the vertical ones are the same
// turned a quarter (x and y swapped).
void brokenEdge(cairo_t* cr, const Theme& th, bool swapXY, bool mirror) {
  // Cracked face on a neighbour, at the edge facing the broken cell (x 23 … 30).
  cairo_save(cr);
  if (swapXY) {
    // This matrix exchanges x and y. It is set before the mirroring, so points are mirrored first
    // and then swapped: (30, 9) becomes (0, 9) and then (9, 0), on the top edge.
    cairo_matrix_t sw{0, 1, 1, 0, 0, 0};
    cairo_transform(cr, &sw);
  }
  if (mirror) {
    cairo_translate(cr, 30, 0);
    cairo_scale(cr, -1, 1);
  }
  // Cracks running into the neighbour from the edge it shared with the broken cell.
  cairo_new_path(cr);
  cairo_move_to(cr, 30, 9);
  cairo_line_to(cr, 26, 11);
  cairo_line_to(cr, 23, 10);
  cairo_line_to(cr, 19, 13);
  cairo_move_to(cr, 26, 11);
  cairo_line_to(cr, 24, 14.5);
  cairo_move_to(cr, 30, 19);
  cairo_line_to(cr, 27, 21);
  cairo_line_to(cr, 22.5, 20);
  cairo_set_line_width(cr, 1.1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColour(cr, th.edge, 0.85);
  cairo_stroke(cr);
  cairo_new_path(cr);
  // A thin light line one pixel below the main crack makes it look cut into the surface.
  cairo_move_to(cr, 29.5, 10);
  cairo_line_to(cr, 26, 12);
  cairo_line_to(cr, 23, 11);
  cairo_set_line_width(cr, 0.6);
  setColour(cr, th.rim, 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The broken cell itself: a stump of wall sticks out from either end, the second being the first
// mirrored. The stumps span 3.5 to 26.5 across, the same as an intact wall, so they meet the
// neighbours' outlines.
void brokenStubs(cairo_t* cr, const Theme& th, bool swapXY) {
  cairo_save(cr);
  if (swapXY) {
    cairo_matrix_t sw{0, 1, 1, 0, 0, 0};
    cairo_transform(cr, &sw);
  }
  const double m = kMargin;
  for (int side = 0; side < 2; ++side) {
    cairo_save(cr);
    if (side == 1) {
      cairo_translate(cr, 30, 0);
      cairo_scale(cr, -1, 1);
    }
    // The first and last points lie on the cell border; points 1 to 6 form the broken end, which
    // the loop below strokes again by itself. Changing the number of points means changing the 8
    // and the 7 below.
    const double stub[][2] = {{0, m}, {5, m + 1}, {7.5, 8}, {4.5, 12}, {8, 17}, {5, 22}, {6.5, 30 - m - 1}, {0, 30 - m}};
    glossy(cr, [&](cairo_t* p) { jagged(p, stub, 8); }, Gloss{th.body, 0, 0.6, 0.3, 0.2});
    // Outline along the top and bottom only (the stub goes on into the neighbour), and a dark
    // fracture face along the broken end.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, m + 0.5);
    cairo_line_to(cr, 5, m + 1.5);
    cairo_move_to(cr, 0, 30 - m - 0.5);
    cairo_line_to(cr, 6.5, 30 - m - 1.5);
    cairo_set_line_width(cr, 1.2);
    setColour(cr, th.edge);
    cairo_stroke(cr);
    cairo_new_path(cr);
    for (int k = 1; k < 7; ++k) {
      if (k == 1)
        cairo_move_to(cr, stub[k][0], stub[k][1]);
      else
        cairo_line_to(cr, stub[k][0], stub[k][1]);
    }
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, darken(th.body, 0.45));
    // The path is kept so that the thinner edge line runs along the middle of the wide dark one.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 0.9);
    setColour(cr, th.edge);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

// Scatters irregular six-cornered stones. spread is the full width of the area, so centres fall
// within half of it from cx, cy: 15 and 20 give 5 to 25. The radius is 0.5 to 1.2 times size, and
// the corners vary around that.
void pebbles(cairo_t* cr, const Theme& th, int seed, int count, double cx, double cy, double spread, double size) {
  for (int i = 0; i < count; ++i) {
    const double x = cx + (hashUnit(i, seed, 1) - 0.5) * spread, y = cy + (hashUnit(i, seed, 2) - 0.5) * spread;
    const double r = size * (0.5 + hashUnit(i, seed, 3) * 0.7);
    const double rot = hashUnit(i, seed, 4) * kPi;
    glossy(cr,
           [&](cairo_t* p) {
             cairo_new_sub_path(p);
             for (int k = 0; k < 6; ++k) {
               // Six corners per stone and a stride of 7 keep the corner numbers of different
               // stones apart.
               const double a = rot + k * kPi / 3, rr = r * (0.75 + 0.35 * hashUnit(i * 7 + k, seed, 5));
               if (k == 0)
                 cairo_move_to(p, x + std::cos(a) * rr, y + std::sin(a) * rr);
               else
                 cairo_line_to(p, x + std::cos(a) * rr, y + std::sin(a) * rr);
             }
             cairo_close_path(p);
           },
           Gloss{mix(th.body, th.breakBody, 0.5), 0.9, 0.6, 0.4, 0.2});
  }
}

// Lays out one location's sheet of 10 by 8 tiles: 0 to 46 are the wall shapes in the order of
// wallMasks, 50 the breakable wall, 51 to 57 its remains and 70 a single large stone. These
// indices are a contract with whatever reads the sheet.
void tileset(Output& out, const Theme& th) {
  Sheet s(std::string("Tiles") + th.name, 300, 240, 30, 30);
  // Shared by reference with the threads, so it has to outlive the joins below.
  const auto masks = wallMasks();
  // The wall tiles are the slow part; each thread fills its own tiles of the picture's pixels.
  cairo_surface_flush(s.surface);
  // hardware_concurrency may return 0 when the count is unknown; the clamp then still gives one
  // worker.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      // Worker t takes every threads-th tile starting at t. With four workers, the first does 0,
      // 4, 8 and so on up to 44, so no two write the same tile and no lock is needed.
      for (std::size_t i = t; i < masks.size(); i += threads)
        wallTile(s.surface, static_cast<int>(i % 10) * 30, static_cast<int>(i / 10) * 30, masks[i], th);
    });
  // All workers must be done before cairo is told of the new pixels and draws the overlays on the
  // same surface.
  for (auto& p : pool) p.join();
  cairo_surface_mark_dirty(s.surface);
  // Draws in the tile's own 0 to 30 coordinates. Tile 57, for example, starts at (210, 150). The
  // clip keeps strokes and shading from spilling into neighbouring tiles.
  auto at = [&](int tile, const std::function<void(cairo_t*)>& draw) {
    s.whole([&](cairo_t* cr) {
      cairo_translate(cr, (tile % 10) * 30, (tile / 10) * 30);
      cairo_rectangle(cr, 0, 0, 30, 30);
      cairo_clip(cr);
      draw(cr);
    });
  };
  // 50: the breakable wall, a cracked plug that fills its cell.
  at(50, [&](cairo_t* cr) {
    // Inset by just 1 pixel, against the 3.5 of normal walls, so the plug closes the passage
    // visually.
    glossy(cr, [](cairo_t* p) { roundRectPath(p, 1, 1, 28, 28, 4); }, Gloss{th.breakBody, 1.4, 0.6, 0.45, 0.3});
    cairo_new_path(cr);
    // Bricks.
    cairo_move_to(cr, 2, 10.5);
    cairo_line_to(cr, 28, 10.5);
    cairo_move_to(cr, 2, 19.5);
    cairo_line_to(cr, 28, 19.5);
    cairo_move_to(cr, 15, 2);
    cairo_line_to(cr, 15, 10.5);
    cairo_move_to(cr, 8, 10.5);
    cairo_line_to(cr, 8, 19.5);
    cairo_move_to(cr, 22, 10.5);
    cairo_line_to(cr, 22, 19.5);
    cairo_move_to(cr, 15, 19.5);
    cairo_line_to(cr, 15, 28);
    cairo_set_line_width(cr, 1.2);
    setColour(cr, darken(th.breakBody, 0.5), 0.85);
    cairo_stroke(cr);
    // A crack across.
    cairo_move_to(cr, 6, 4);
    cairo_line_to(cr, 11, 9);
    cairo_line_to(cr, 10, 14);
    cairo_line_to(cr, 16, 17);
    cairo_line_to(cr, 19, 24);
    cairo_line_to(cr, 24, 27);
    cairo_set_line_width(cr, 1.1);
    setColour(cr, darken(th.breakBody, 0.7));
    cairo_stroke(cr);
  });
  at(51, [&](cairo_t* cr) { pebbles(cr, th, 51, 6, 15, 15, 20, 2.6); });
  at(52, [&](cairo_t* cr) { brokenEdge(cr, th, false, false); });
  at(53, [&](cairo_t* cr) { brokenStubs(cr, th, false); });
  at(54, [&](cairo_t* cr) { brokenEdge(cr, th, false, true); });
  at(55, [&](cairo_t* cr) { brokenEdge(cr, th, true, false); });
  at(56, [&](cairo_t* cr) { brokenStubs(cr, th, true); });
  at(57, [&](cairo_t* cr) { brokenEdge(cr, th, true, true); });
  // With a spread of 0 the stone sits exactly in the middle. Its corners reach at most 13.2 pixels
  // out, so it fits the tile.
  at(70, [&](cairo_t* cr) { pebbles(cr, th, 70, 1, 15, 15, 0, 10); });
  out.png(s);
}

// Property 9 is not used for positions or sizes, so the colour doesn't follow them.
Rgb randomColour(int i, int seed, Rgb a, Rgb b) { return mix(a, b, hashUnit(i, seed, 9)); }

// Paints from back to front: base gradient, light patches, the location's own details, then the
// dark corners over everything. loc indexes kThemes directly and must be 0 to 3. The detail seeds
// start at 100 times loc + 1, which keeps them apart from the light patches, seeded with loc
// itself.
void background(Output& out, int loc) {
  const Theme& th = kThemes[loc];
  Sheet s(std::string("Back") + th.name, 600, 600);
  s.whole([&](cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_radial(300, 260, 40, 300, 300, 520);
    cairo_pattern_add_color_stop_rgb(g, 0, th.floorTop.r, th.floorTop.g, th.floorTop.b);
    cairo_pattern_add_color_stop_rgb(g, 1, th.floorBottom.r, th.floorBottom.g, th.floorBottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context holds its own reference to its source, so this just gives up ours.
    cairo_pattern_destroy(g);
    // Soft patches of light.
    for (int i = 0; i < 18; ++i)
      glow(cr, hashUnit(i, loc, 1) * 600, hashUnit(i, loc, 2) * 600, 60 + hashUnit(i, loc, 3) * 90,
           lighten(th.floorTop, 0.25), 0.12);
    switch (loc) {
      case 0:  // grass tufts and tiny flowers
        for (int i = 0; i < 900; ++i) {
          const double x = hashUnit(i, 100, 1) * 600, y = hashUnit(i, 100, 2) * 600;
          const double h = 2 + hashUnit(i, 100, 3) * 4;
          cairo_new_path(cr);
          cairo_move_to(cr, x, y);
          cairo_line_to(cr, x - 1.2, y - h);
          cairo_move_to(cr, x, y);
          cairo_line_to(cr, x + 1.4, y - h * 0.8);
          cairo_set_line_width(cr, 0.9);
          setColour(cr, randomColour(i, 100, hex(0x1E5A2A), hex(0x2E7A3A)), 0.55);
          cairo_stroke(cr);
        }
        for (int i = 0; i < 70; ++i) {
          const double x = hashUnit(i, 101, 1) * 600, y = hashUnit(i, 101, 2) * 600;
          const Rgb c = (i % 3 == 0) ? hex(0xF0E060) : (i % 3 == 1 ? hex(0xF080C0) : hex(0xA0C0FF));
          for (int p = 0; p < 5; ++p) {
            cairo_new_path(cr);
            // 1.2566 is a fifth of a full turn, so the five petals are evenly spaced.
            circlePath(cr, x + std::cos(p * 1.2566) * 1.6, y + std::sin(p * 1.2566) * 1.6, 1.1);
            setColour(cr, c, 0.45);
            cairo_fill(cr);
          }
        }
        break;
      case 1:  // cobbles
        for (int i = 0; i < 420; ++i) {
          const double x = hashUnit(i, 200, 1) * 600, y = hashUnit(i, 200, 2) * 600;
          const double r = 5 + hashUnit(i, 200, 3) * 9;
          cairo_new_path(cr);
          ellipsePath(cr, x, y, r, r * 0.75);
          setColour(cr, randomColour(i, 200, hex(0x2A1A26), hex(0x3A2630)), 0.7);
          cairo_fill_preserve(cr);
          cairo_set_line_width(cr, 1);
          setColour(cr, hex(0x0C060C), 0.5);
          cairo_stroke(cr);
        }
        break;
      case 2:  // snow flecks and faint cracks in the ice
        for (int i = 0; i < 40; ++i) {
          double x = hashUnit(i, 300, 1) * 600, y = hashUnit(i, 300, 2) * 600;
          cairo_new_path(cr);
          cairo_move_to(cr, x, y);
          for (int k = 0; k < 5; ++k) {
            // A random walk: each step moves up to 20 pixels either way on both axes. i * 5 + k
            // gives all steps of all cracks their own number.
            x += (hashUnit(i * 5 + k, 301, 1) - 0.5) * 40;
            y += (hashUnit(i * 5 + k, 301, 2) - 0.5) * 40;
            cairo_line_to(cr, x, y);
          }
          cairo_set_line_width(cr, 0.8);
          setColour(cr, hex(0x6A9AD0), 0.25);
          cairo_stroke(cr);
        }
        for (int i = 0; i < 700; ++i) {
          cairo_new_path(cr);
          circlePath(cr, hashUnit(i, 302, 1) * 600, hashUnit(i, 302, 2) * 600, 0.5 + hashUnit(i, 302, 3) * 1.3);
          setColour(cr, th.speck, 0.15 + hashUnit(i, 302, 4) * 0.35);
          cairo_fill(cr);
        }
        break;
      case 3:  // a faint grid along the cell borders, city lights
        cairo_set_line_width(cr, 1);
        for (int k = 0; k <= 20; ++k) {
          // The half pixel centres a line of width 1 on a pixel column or row, so it stays sharp
          // instead of smearing over two.
          cairo_move_to(cr, k * 30 + 0.5, 0);
          cairo_line_to(cr, k * 30 + 0.5, 600);
          cairo_move_to(cr, 0, k * 30 + 0.5);
          cairo_line_to(cr, 600, k * 30 + 0.5);
        }
        setColour(cr, hex(0x3048A0), 0.22);
        cairo_stroke(cr);
        for (int i = 0; i < 160; ++i)
          glow(cr, hashUnit(i, 400, 1) * 600, hashUnit(i, 400, 2) * 600, 2 + hashUnit(i, 400, 3) * 5,
               randomColour(i, 400, hex(0x6080FF), hex(0xC070FF)), 0.35);
        break;
    }
    // Darker towards the corners.
    cairo_pattern_t* v = cairo_pattern_create_radial(300, 300, 200, 300, 300, 430);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0.02, 0.45);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
  });
  out.cached(s, std::string("backgrounds/Back") + th.name + ".png", false);
}

// ---------------------------------------------------------------- level objects

struct Colour {
  // Becomes part of the sheet name, as in DoorRedOpen, so renaming it renames the output.
  const char* name;
  std::uint32_t rgb;
};
const Colour kKeyColours[4] = {{"Red", 0xE8342E}, {"Green", 0x3CC83A}, {"Blue", 0x3A78F0}, {"Yellow", 0xF0C428}};

// open runs from 0, shut, to 1, fully open.
void doorFrame(cairo_t* cr, Rgb c, double open) {
  const double cx = 16, cy = 16;
  // Floor plate, always there.
  cairo_new_path(cr);
  roundRectPath(cr, 3, 3, 26, 26, 5);
  setColour(cr, darken(c, 0.7), 0.55);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  setColour(cr, c, 0.7);
  cairo_stroke(cr);
  // Needed because the formulas below don't shrink the block to nothing: at open = 1 it would
  // still be 13.75 wide.
  if (open >= 1) return;
  // The gate block sinks into the plate and shrinks.
  const double k = 1 - open, w = 12.5 * (0.55 + 0.45 * k), lift = 3 * k;
  glossy(cr, [&](cairo_t* p) { roundRectPath(p, cx - w, cy - w - lift + 1.5, 2 * w, 2 * w, 4.5 * (0.6 + 0.4 * k)); },
         Gloss{c, 1.5, 0.62, 0.8, 0.35, 0.35 + 0.65 * k});
  // Lock emblem.
  cairo_new_path(cr);
  circlePath(cr, cx, cy - lift - 1.5 * k + 0.5, 2.6 * k);
  cairo_move_to(cr, cx - 1.4 * k, cy - lift + 0.5);
  cairo_line_to(cr, cx + 1.4 * k, cy - lift + 0.5);
  cairo_line_to(cr, cx + 2 * k, cy - lift + 5.5 * k);
  cairo_line_to(cr, cx - 2 * k, cy - lift + 5.5 * k);
  cairo_close_path(cr);
  setColour(cr, darken(c, 0.7), 0.9 * k);
  cairo_fill(cr);
}

// press runs from 0, raised, to 1, fully down. The cap loses its height of 4.5 while its base
// stays put.
void buttonFrame(cairo_t* cr, Rgb c, double press) {
  const double cx = 16, cy = 17;
  cairo_new_path(cr);
  ellipsePath(cr, cx, cy + 2, 12, 9.5);
  cairo_set_source_rgba(cr, 0.05, 0.05, 0.12, 0.8);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  cairo_set_source_rgba(cr, 0.6, 0.65, 0.8, 0.8);
  cairo_stroke(cr);
  const double h = 4.5 * (1 - press);
  // The cap's side, then its top.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 9, cy + 1 - h);
  cairo_line_to(cr, cx - 9, cy + 1);
  cairo_curve_to(cr, cx - 9, cy + 7, cx + 9, cy + 7, cx + 9, cy + 1);
  cairo_line_to(cr, cx + 9, cy + 1 - h);
  cairo_close_path(cr);
  setColour(cr, darken(c, 0.4));
  cairo_fill(cr);
  glossy(cr, [&](cairo_t* p) { ellipsePath(p, cx, cy + 1 - h, 9, 6.5); }, Gloss{c, 1.3, 0.62, 0.8, 0.25});
  // Of the five frames, just the last is above 0.9, so the button lights up when it is fully down.
  if (press > 0.9) glow(cr, cx, cy, 14, lighten(c, 0.4), 0.45);
}

// out is the share of the spikes' full height of 10. It may go slightly above 1 for an overshoot.
void spikesFrame(cairo_t* cr, double out) {
  cairo_new_path(cr);
  roundRectPath(cr, 3, 3, 26, 26, 4);
  cairo_set_source_rgba(cr, 0.32, 0.34, 0.42, 0.9);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.16, 1);
  cairo_stroke(cr);
  const double pos[4][2] = {{10, 11}, {22, 11}, {10, 23}, {22, 23}};
  for (auto& p : pos) {
    cairo_new_path(cr);
    ellipsePath(cr, p[0], p[1], 3.6, 2.2);
    cairo_set_source_rgba(cr, 0.05, 0.05, 0.08, 1);
    cairo_fill(cr);
  }
  // With no height the curved foot of the spikes would still show as a sliver, so the retracted
  // plate stops here.
  if (out <= 0) return;
  for (auto& p : pos) {
    const double h = 10 * out;
    glossy(cr,
           [&](cairo_t* q) {
             cairo_move_to(q, p[0] - 3.2, p[1]);
             cairo_line_to(q, p[0], p[1] - h);
             cairo_line_to(q, p[0] + 3.2, p[1]);
             cairo_curve_to(q, p[0] + 2, p[1] + 1.5, p[0] - 2, p[1] + 1.5, p[0] - 3.2, p[1]);
             cairo_close_path(q);
           },
           Gloss{hex(0xD8DCE8), 1.0, 0.65, 0.8, 0.3});
  }
}

// Three spiral arms turn inside a dark opening. The arms are a third of a turn apart, so a phase
// change of a third of a turn brings them back onto themselves.
void portalGate(cairo_t* cr, Rgb c, double phase) {
  const double cx = 20, cy = 20;
  glow(cr, cx, cy, 19, c, 0.5);
  cairo_new_path(cr);
  ellipsePath(cr, cx, cy, 14, 12);
  setColour(cr, darken(c, 0.75), 0.95);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_new_path(cr);
  ellipsePath(cr, cx, cy, 14, 12);
  // Keeps the arms within the opening. The restore further down lifts the clip before the rim and
  // the sparks, which reach past it.
  cairo_clip(cr);
  for (int arm = 0; arm < 3; ++arm) {
    cairo_new_path(cr);
    for (int k = 0; k <= 24; ++k) {
      // Along an arm the radius grows from 1 to 14 while the angle advances by 4.2 radians. The
      // 0.86 flattens it to match the 14 by 12 opening.
      const double t = k / 24.0, a = phase + arm * 2 * kPi / 3 + t * 4.2, r = 1 + 13 * t;
      const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r * 0.86;
      if (k == 0)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, lighten(c, 0.35), 0.85);
    cairo_stroke(cr);
  }
  glow(cr, cx, cy, 7, lighten(c, 0.7), 0.9);
  cairo_restore(cr);
  // The glossy rim.
  cairo_new_path(cr);
  ellipsePath(cr, cx, cy, 14.5, 12.5);
  ellipsePath(cr, cx, cy, 12, 10);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  // The two ellipses are copied so that glossy can be handed the ring through its callback. Under
  // the even-odd rule just the band between them is filled. The copy belongs to us and is freed
  // below.
  cairo_path_t* ring = cairo_copy_path(cr);
  cairo_new_path(cr);
  glossy(cr, [&](cairo_t* p) { cairo_append_path(p, ring); cairo_set_fill_rule(p, CAIRO_FILL_RULE_EVEN_ODD); },
         Gloss{c, 1.3, 0.6, 0.8, 0.3});
  cairo_path_destroy(ring);
  for (int k = 0; k < 3; ++k) {
    const double a = -phase * 1.5 + k * 2.1;
    sparkle(cr, cx + std::cos(a) * 15, cy + std::sin(a) * 13, 2.5, 0.9);
  }
}

void portalExit(cairo_t* cr, Rgb c, int i) {
  // The first and last frames stay empty, so the effect starts and ends on nothing.
  if (i == 0 || i == 9) return;
  // t goes from 0 at frame 1 to 1 at frame 8. The opacity a stays full for frames 1 and 2 and
  // falls to 0.15 at frame 8.
  const double cx = 24, cy = 24, t = (i - 1) / 7.0, a = std::clamp(1.15 - t, 0.0, 1.0);
  // A flash that opens into two rings and a burst of sparks.
  glow(cr, cx, cy, 10 + 14 * t, lighten(c, 0.6), 0.95 * a);
  if (i <= 2) sparkle(cr, cx, cy, 12 + 4 * i, 1.0);
  for (int ring = 0; ring < 2; ++ring) {
    const double r = 4 + 18 * t - ring * 6;
    // The second ring trails the first by 6, so its radius is negative at the start. It first
    // appears at frame 3, with a radius of about 3.1.
    if (r <= 1.5) continue;
    cairo_new_path(cr);
    ellipsePath(cr, cx, cy, r, r * 0.85);
    cairo_set_line_width(cr, 3.2 - ring * 1.2);
    setColour(cr, lighten(c, 0.25 + ring * 0.45), a);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8 * a);
    cairo_stroke(cr);
  }
  for (int k = 0; k < 8; ++k) {
    const double ang = k * kPi / 4 + 0.3 + t * 0.8, r = 5 + 16 * t;
    sparkle(cr, cx + std::cos(ang) * r, cy + std::sin(ang) * r * 0.85, 4.5 * (1.15 - t), a);
  }
}

// ph makes one full turn over the eight frames, so the pulsing of the glow and the rim loops
// without a jump.
void birthFrame(cairo_t* cr, int i) {
  const double cx = 20, cy = 21, ph = i * 2 * kPi / 8;
  const Rgb c = hex(0xB050F0);
  glow(cr, cx, cy, 19, c, 0.3 + 0.12 * std::sin(ph));
  cairo_new_path(cr);
  ellipsePath(cr, cx, cy, 15, 12);
  setColour(cr, hex(0x1A0830), 0.92);
  cairo_fill(cr);
  // Runes of light turning round.
  for (int k = 0; k < 8; ++k) {
    // The dots turn at half speed and cover half a circle per loop. That is four times their
    // spacing, so their positions match the first frame again.
    const double a = ph / 2 + k * kPi / 4;
    cairo_new_path(cr);
    circlePath(cr, cx + std::cos(a) * 11, cy + std::sin(a) * 9, 1.3);
    setColour(cr, lighten(c, 0.5), 0.5 + 0.5 * std::sin(ph + k));
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  ellipsePath(cr, cx, cy, 15, 12);
  cairo_set_line_width(cr, 2.2);
  setColour(cr, lighten(c, 0.25 + 0.2 * std::sin(ph)));
  cairo_stroke(cr);
  glow(cr, cx, cy, 8, lighten(c, 0.6), 0.5 + 0.2 * std::cos(ph));
}

// Sheet widths are the frame count times the cell size, such as 8 × 40 = 320 for the birth point.
// Changing a count means changing its loop, the width and the divisor that spreads the motion over
// the frames.
void levelObjects(Output& out) {
  {
    Sheet s("BirthPoint", 320, 40, 40, 40);
    for (int i = 0; i < 8; ++i) s.frame(i, [&](cairo_t* cr) { birthFrame(cr, i); });
    out.png(s);
  }
  for (const Colour& k : kKeyColours) {
    for (int closing = 0; closing < 2; ++closing) {
      Sheet s(std::string("Door") + k.name + (closing ? "Close" : "Open"), 192, 32, 32, 32);
      // Closing is opening played backwards. Dividing by 5 makes the end frames exactly 0 and 1,
      // which doorFrame's early return relies on.
      for (int i = 0; i < 6; ++i)
        s.frame(i, [&](cairo_t* cr) { doorFrame(cr, hex(k.rgb), closing ? 1 - i / 5.0 : i / 5.0); });
      out.png(s);
    }
    Sheet b(std::string("Button") + k.name, 160, 32, 32, 32);
    for (int i = 0; i < 5; ++i) b.frame(i, [&](cairo_t* cr) { buttonFrame(cr, hex(k.rgb), i / 4.0); });
    out.png(b);
  }
  {
    Sheet s("Spikes", 192, 32, 32, 32);
    // The spikes shoot slightly past their full height in the fifth frame and settle back in the
    // sixth.
    const double outs[6] = {0, 0.25, 0.55, 0.8, 1.05, 1.0};
    for (int i = 0; i < 6; ++i) s.frame(i, [&](cairo_t* cr) { spikesFrame(cr, outs[i]); });
    out.png(s);
  }
  const Colour gates[3] = {{"Blue", 0x3A90FF}, {"Pink", 0xF050C0}, {"Green", 0x40E070}};
  for (const Colour& g : gates) {
    Sheet s(std::string("PortalGate") + g.name, 480, 40, 40, 40);
    // Twelve frames cover a third of a turn, so the arms would be back at their starting place in
    // the thirteenth.
    for (int i = 0; i < 12; ++i) s.frame(i, [&](cairo_t* cr) { portalGate(cr, hex(g.rgb), i * 2 * kPi / 12 / 3); });
    out.png(s);
    Sheet e(std::string("PortalExit") + g.name, 480, 48, 48, 48);
    for (int i = 0; i < 10; ++i) e.frame(i, [&](cairo_t* cr) { portalExit(cr, hex(g.rgb), i); });
    out.png(e);
  }
}

}  // namespace

// Draws in a 64 by 64 design space scaled to size, with x, y as its upper left corner. loc is
// wrapped to 0 to 3, so 5 shows location 1. The caller's transform, clip and line settings come
// back through the outer save and restore.
void drawLocationIcon(cairo_t* cr, int loc, double x, double y, double size) {
  const Theme& th = kThemes[loc & 3];
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, size / 64.0, size / 64.0);
  auto tile = [](cairo_t* p) { roundRectPath(p, 3, 3, 58, 58, 12); };
  cairo_new_path(cr);
  tile(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, 61);
  // The floor colours are dark enough that the brightening by 1.6 stays below 1 for all four
  // themes.
  cairo_pattern_add_color_stop_rgb(g, 0, th.floorTop.r * 1.6, th.floorTop.g * 1.6, th.floorTop.b * 1.6);
  cairo_pattern_add_color_stop_rgb(g, 1, th.floorBottom.r, th.floorBottom.g, th.floorBottom.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // The location's scenery behind its treasure.
  cairo_save(cr);
  cairo_new_path(cr);
  tile(cr);
  cairo_clip(cr);
  switch (loc & 3) {
    case 0:  // rolling hedges and flowers
      glossy(cr, [](cairo_t* p) { ellipsePath(p, 14, 66, 30, 20); }, Gloss{th.body, 1.4, 0.6, 0.5, 0.3});
      glossy(cr, [](cairo_t* p) { ellipsePath(p, 52, 70, 30, 22); }, Gloss{darken(th.body, 0.15), 1.4, 0.6, 0.5, 0.3});
      for (int i = 0; i < 3; ++i) {
        const double fx = 10 + i * 20, fy = 52 + (i % 2) * 4;
        for (int k = 0; k < 5; ++k) {
          cairo_new_path(cr);
          circlePath(cr, fx + std::cos(k * 1.2566) * 2.2, fy + std::sin(k * 1.2566) * 2.2, 1.6);
          setColour(cr, i == 1 ? hex(0xF070B0) : hex(0xFFE060));
          cairo_fill(cr);
        }
      }
      break;
    case 1:  // stalactites and stalagmites
      for (int i = 0; i < 6; ++i) {
        // The remainder gives uneven but fixed heights: 8, 15, 12, 9, 16 and 13.
        const double x = 4 + i * 11, h = 8 + (i * 7 % 10);
        glossy(cr,
               [&](cairo_t* p) {
                 cairo_move_to(p, x - 5, 0);
                 cairo_line_to(p, x + 5, 0);
                 cairo_line_to(p, x, h);
                 cairo_close_path(p);
               },
               Gloss{th.body, 1.2, 0.6, 0.4, 0.2});
        glossy(cr,
               [&](cairo_t* p) {
                 // The stalagmites stand 6 units to the right of the stalactites, so their tips
                 // fall between those above.
                 cairo_move_to(p, x + 1, 64);
                 cairo_line_to(p, x + 11, 64);
                 cairo_line_to(p, x + 6, 64 - h * 0.9);
                 cairo_close_path(p);
               },
               Gloss{darken(th.body, 0.2), 1.2, 0.6, 0.4, 0.2});
      }
      break;
    case 2:  // snowy peaks and falling snow
      glossy(cr,
             [](cairo_t* p) {
               cairo_move_to(p, -4, 64);
               cairo_line_to(p, 18, 34);
               cairo_line_to(p, 32, 50);
               cairo_line_to(p, 46, 30);
               cairo_line_to(p, 70, 64);
               cairo_close_path(p);
             },
             Gloss{th.body, 1.4, 0.6, 0.5, 0.3});
      for (int i = 0; i < 14; ++i) {
        cairo_new_path(cr);
        // Multiplying and taking the remainder scatters the flakes without a random source, within
        // x 5 to 60 and y 6 to 45.
        circlePath(cr, 5 + (i * 23 % 56), 6 + (i * 17 % 40), 1.1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_fill(cr);
      }
      break;
    case 3:  // a night city with lit windows
      for (int i = 0; i < 6; ++i) {
        const double x = 2 + i * 10.5, h = 16 + (i * 11 % 17);
        cairo_new_path(cr);
        cairo_rectangle(cr, x, 64 - h, 9, h);
        setColour(cr, mix(th.floorTop, th.body, 0.5 + 0.1 * (i % 2)));
        cairo_fill(cr);
        for (int wy = 0; wy < h - 4; wy += 5)
          for (int wx = 0; wx < 2; ++wx) {
            // Leaves about a third of the windows dark, shifting the pattern from house to house.
            if ((i + wy + wx) % 3 == 0) continue;
            cairo_new_path(cr);
            cairo_rectangle(cr, x + 1.8 + wx * 3.6, 64 - h + 3 + wy, 1.8, 2);
            setColour(cr, hex(0xFFE07A), 0.9);
            cairo_fill(cr);
          }
      }
      break;
  }
  cairo_restore(cr);
  const Item items[4] = {Item::Acorn, Item::Gem, Item::Bell, Item::Star};
  glow(cr, 28, 30, 22, hex(0xFFF0B0), 0.35);
  drawItem(cr, items[loc & 3], 28, 30, 1.25);
  cairo_new_path(cr);
  // The frame comes last so that it covers the cut edge of the scenery.
  tile(cr);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, th.rim, 0.9);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Draws all wall sheets, then all backgrounds, then the objects that the locations share. The
// three groups don't depend on one another.
void makeLevel(Output& out) {
  for (int loc = 0; loc < 4; ++loc) tileset(out, kThemes[loc]);
  for (int loc = 0; loc < 4; ++loc) background(out, loc);
  levelObjects(out);
}

}  // namespace art
