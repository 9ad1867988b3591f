// Writing sheets, the image-list fragments, cached pictures and the contact sheet.
#include "sheet.h"

#include "shade.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace art {

// The surface starts fully transparent, so whatever no draw callback touches stays clear in the
// written picture.
Sheet::Sheet(std::string n, int w, int h, int fw, int fh)
    : name(std::move(n)), width(w), height(h), frameW(fw), frameH(fh) {
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
}

Sheet::~Sheet() { cairo_surface_destroy(surface); }

// Each call gets its own context, so the clip, transform and colours left by one callback never
// reach the next frame. In a 256 pixel wide sheet of 64 by 64 frames there are 4 columns, so frame
// 5 lands in column 1 of row 1, with its origin at (64, 64).
void Sheet::frame(int i, const std::function<void(cairo_t*)>& draw) {
  const int fw = frameW ? frameW : width, fh = frameH ? frameH : height;
  // At least one column, since a frame wider than the picture would otherwise make the division
  // and modulo below divide by zero.
  const int cols = std::max(1, width / fw);
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, (i % cols) * fw, (i / cols) * fh);
  cairo_rectangle(cr, 1, 1, fw - 2, fh - 2);
  cairo_clip(cr);
  cairo_new_path(cr);
  draw(cr);
  cairo_destroy(cr);
}

void Sheet::whole(const std::function<void(cairo_t*)>& draw) {
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  cairo_destroy(cr);
}

// Tries each prefix that ends at a slash, then the full path: "a/b" makes "a", then "a/b".
// Starting at 1 skips the empty name before a leading slash, an existing entry counts as success,
// and an empty path returns true without doing anything.
bool makeDirs(const std::string& path) {
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      const std::string part = path.substr(0, i);
      if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

static std::string dirOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Review pictures are large and only looked at: written with light compression to stay quick.
bool writeReviewPng(cairo_surface_t* s, const std::string& path) {
  // The result is ignored because a directory that could not be made shows up as a failed open
  // just below.
  makeDirs(dirOf(path));
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  // Allocated before setjmp, so an error jump out of libpng cannot skip its destructor.
  std::vector<unsigned char> row(w * 3);
  // setjmp returns 0 on the first pass; a later libpng error jumps back here with another value
  // and lands in the else branch, which marks the write as failed.
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
      // Review pages are opaque: their premultiplied colour is the colour.
      const auto* px = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      for (int x = 0; x < w; ++x) {
        row[x * 3] = static_cast<unsigned char>(px[x] >> 16);
        row[x * 3 + 1] = static_cast<unsigned char>(px[x] >> 8);
        row[x * 3 + 2] = static_cast<unsigned char>(px[x]);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(&png, &info);
  // fclose stands first so the file is closed even after a failed write, and its result also
  // catches errors found only when buffered data is flushed.
  return std::fclose(f) == 0 && ok;
}

static bool writePng(cairo_surface_t* s, const std::string& path) {
  makeDirs(dirOf(path));
  cairo_surface_flush(s);
  if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool writeJpeg(cairo_surface_t* s, const std::string& path, int quality) {
  makeDirs(dirOf(path));
  cairo_surface_flush(s);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return false;
  }
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; the quality comes after
  // because the defaults would overwrite it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(w * 3);
  while (c.next_scanline < c.image_height) {
    const auto* px = reinterpret_cast<const std::uint32_t*>(data + c.next_scanline * stride);
    for (int x = 0; x < w; ++x) {
      // Colour under premultiplied alpha, un-multiplied; the mask carries the alpha.
      const std::uint32_t p = px[x];
      const unsigned a = p >> 24;
      // Divides by alpha with rounding: a stored 64 at alpha 128 becomes (64 * 255 + 64) / 128 =
      // 128. Alpha 0 gives black instead of a division by zero, and the cap keeps the result
      // within a byte.
      auto un = [a](unsigned v) { return a ? std::min(255u, (v * 255 + a / 2) / a) : 0u; };
      row[x * 3] = static_cast<unsigned char>(un((p >> 16) & 0xFF));
      row[x * 3 + 1] = static_cast<unsigned char>(un((p >> 8) & 0xFF));
      row[x * 3 + 2] = static_cast<unsigned char>(un(p & 0xFF));
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return std::fclose(f) == 0;
}

// Painting onto an empty alpha-only surface keeps just the alpha of the source and drops its
// colour.
bool writeMask(cairo_surface_t* s, const std::string& path) {
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* cr = cairo_create(m);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  const bool ok = writePng(m, path);  // cairo writes A8 as an 8-bit grey PNG
  cairo_surface_destroy(m);
  return ok;
}

Output::Output(std::string dataDir, std::string reviewDir)
    : m_data(std::move(dataDir)), m_review(std::move(reviewDir)) {}

Output::~Output() {
  for (auto& r : m_reviews) cairo_surface_destroy(r.surface);
}

// Holds a reference and not a copy, released in the destructor: the sheet may be destroyed
// afterwards, but drawing added to it later would also show on the contact sheet.
void Output::keepForReview(Sheet& sheet, const std::string& label) {
  m_reviews.push_back({sheet.name, label, cairo_surface_reference(sheet.surface), sheet.frameW, sheet.frameH});
}

// The pointer is borrowed from this Output and the caller must not destroy it. When a name was
// recorded twice, the earliest entry wins.
cairo_surface_t* Output::find(const std::string& name) const {
  for (const auto& r : m_reviews)
    if (r.name == name) return r.surface;
  return nullptr;
}

// The sheet is registered before it is written, so it appears in the lists even if the write
// fails; m_ok then stays false for good.
bool Output::png(Sheet& sheet, const char* f16, const char* f32) {
  const std::string file = sheet.name + ".png";
  m_registered.push_back({file, f16, f32, sheet.name});
  keepForReview(sheet, sheet.name);
  const bool ok = writePng(sheet.surface, m_data + "/images/" + file);
  m_ok = m_ok && ok;
  return ok;
}

bool Output::cached(Sheet& sheet, const std::string& output, bool registered) {
  const std::string colour = "src/" + sheet.name + ".jpg", mask = "src/" + sheet.name + "_mask.png";
  m_cache.push_back({output, colour, mask});
  if (registered) m_registered.push_back({output, "0565", "8888", sheet.name});
  keepForReview(sheet, sheet.name + " (cached)");
  makeDirs(dirOf(m_data + "/images/" + output));
  // A merge made from the previous sources would be kept by the cache server: drop it, so the
  // next start merges the new ones.
  std::remove((m_data + "/images/" + output).c_str());
  // The mask is attempted only once the colour has been written, so a failed JPEG leaves any older
  // mask as it was.
  const bool ok = writeJpeg(sheet.surface, m_data + "/images/" + colour, 92) &&
                  writeMask(sheet.surface, m_data + "/images/" + mask);
  m_ok = m_ok && ok;
  return ok;
}

bool Output::plain(Sheet& sheet, const std::string& relPath) {
  keepForReview(sheet, relPath);
  const bool ok = writePng(sheet.surface, m_data + "/" + relPath);
  m_ok = m_ok && ok;
  return ok;
}

// Lists what has been recorded so far, so it belongs after the last png or cached call. Being
// const it leaves m_ok alone; failure is told only by the returned value.
bool Output::writeLists() const {
  const std::string parts = m_data + "/parts/";
  makeDirs(parts);
  auto write = [&](const char* list, const std::function<void(FILE*)>& body) {
    const std::string path = parts + "images-" + list + ".art.txt";
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    body(f);
    return std::fclose(f) == 0;
  };
  bool ok = write("properties", [&](FILE* f) {
    for (const auto& r : m_registered)
      std::fprintf(f, "%s %s %s\n", r.file.c_str(), r.format16.c_str(), r.format32.c_str());
  });
  // The call stands left of the && so that this file is still written after an earlier one failed.
  ok = write("load", [&](FILE* f) {
         for (const auto& r : m_registered) std::fprintf(f, "%s\n", r.name.c_str());
       }) && ok;
  ok = write("preload", [](FILE*) {}) && ok;
  ok = write("cache", [&](FILE* f) {
         for (const auto& c : m_cache)
           std::fprintf(f, "%s\t%s\t%s\n", c.output.c_str(), c.colour.c_str(), c.mask.c_str());
       }) && ok;
  return ok;
}

// Every sheet on the night-blue ground with its name and frame grid, small sheets doubled.
bool Output::writeContactSheet() const {
  // Two passes: the first places the pictures on shelves, which gives the page height needed to
  // create the surface; the second draws them at those places, matched by index.
  const int pageW = 1800, pad = 14, labelH = 18;
  struct Place {
    int x, y, scale;
  };
  std::vector<Place> places;
  std::vector<int> shelfTops{0};
  int x = pad, y = pad, rowH = 0;
  for (const auto& r : m_reviews) {
    const int w = cairo_image_surface_get_width(r.surface), h = cairo_image_surface_get_height(r.surface);
    const int scale = (std::max(w, h) <= 330) ? 2 : 1;
    const int bw = std::max(w * scale, 150), bh = h * scale + labelH;
    // The second test keeps a picture wider than the page from opening an empty shelf when it
    // already stands at the left edge.
    if (x + bw + pad > pageW && x > pad) {
      x = pad;
      y += rowH + pad;
      rowH = 0;
      // The cut lies midway in the gap, 7 pixels above the new shelf, so no picture is split.
      shelfTops.push_back(y - pad / 2);
    }
    places.push_back({x, y, scale});
    x += bw + pad;
    rowH = std::max(rowH, bh);
  }
  const int pageH = y + rowH + pad;
  cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH);
  cairo_t* cr = cairo_create(page);
  cairo_set_source_rgb(cr, 0.06, 0.08, 0.2);
  cairo_paint(cr);
  for (std::size_t i = 0; i < m_reviews.size(); ++i) {
    const auto& r = m_reviews[i];
    const auto& p = places[i];
    const int w = cairo_image_surface_get_width(r.surface), h = cairo_image_surface_get_height(r.surface);
    cairo_save(cr);
    cairo_new_path(cr);
    textPath(cr, 0, 13, 0, 0, "Mg");
    cairo_new_path(cr);
    cairo_move_to(cr, p.x, p.y + 13);
    cairo_set_source_rgb(cr, 0.75, 0.8, 1.0);
    cairo_set_font_size(cr, 13);
    const std::string label = r.label + "  " + std::to_string(w) + "x" + std::to_string(h);
    cairo_show_text(cr, label.c_str());
    cairo_translate(cr, p.x, p.y + labelH);
    cairo_rectangle(cr, 0, 0, w * p.scale, h * p.scale);
    cairo_set_source_rgb(cr, 0.09, 0.12, 0.28);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_scale(cr, p.scale, p.scale);
    cairo_set_source_surface(cr, r.surface, 0, 0);
    // The filter belongs to the source pattern, so it is set after the source; nearest keeps
    // doubled pixels sharp.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    // A sheet without frames has size 0 here, and a step of 0 would keep the loops from ever
    // ending.
    if (r.frameW > 0 && r.frameH > 0) {
      // Drawn after the scale is restored, so grid lines stay one pixel wide on doubled sheets
      // too; the half pixel offset centres them on a pixel.
      cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
      cairo_set_line_width(cr, 1);
      for (int gx = r.frameW; gx < w; gx += r.frameW) {
        cairo_move_to(cr, gx * p.scale + 0.5, 0);
        cairo_line_to(cr, gx * p.scale + 0.5, h * p.scale);
      }
      for (int gy = r.frameH; gy < h; gy += r.frameH) {
        cairo_move_to(cr, 0, gy * p.scale + 0.5);
        cairo_line_to(cr, w * p.scale, gy * p.scale + 0.5);
      }
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  bool ok = writeReviewPng(page, m_review + "/contact.png");
  // The same page cut at shelf boundaries into parts of at most about 1100 pixels, for viewers
  // that cannot show the whole page.
  shelfTops.push_back(pageH);
  int part = 1;
  // Each part takes as many whole shelves as fit. With boundaries 0, 400, 900 and 1300 the first
  // part is 0 to 900, since 1300 is too far, and the second is 900 to 1300. A shelf taller than
  // the limit still gets a part of its own, so the loop always moves on.
  for (std::size_t a = 0; a + 1 < shelfTops.size();) {
    std::size_t b = a + 1;
    while (b + 1 < shelfTops.size() && shelfTops[b + 1] - shelfTops[a] <= 1100) ++b;
    const int top = shelfTops[a], h = shelfTops[b] - top;
    cairo_surface_t* cut = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, h);
    cairo_t* c = cairo_create(cut);
    cairo_set_source_surface(c, page, 0, -top);
    cairo_paint(c);
    cairo_destroy(c);
    ok = writeReviewPng(cut, m_review + "/contact-" + std::to_string(part++) + ".png") && ok;
    cairo_surface_destroy(cut);
    a = b;
  }
  cairo_surface_destroy(page);
  return ok;
}

}  // namespace art
