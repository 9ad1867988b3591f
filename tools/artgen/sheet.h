// Sprite sheets: a cairo surface cut into frames, and the output that writes every sheet, the
// image-list fragments and the review contact sheet.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace art {

struct Sheet {
  std::string name;  // image name (file name without extension)
  int width = 0, height = 0;
  int frameW = 0, frameH = 0;  // 0 = the whole picture is one frame
  cairo_surface_t* surface = nullptr;

  Sheet(std::string name, int width, int height, int frameW = 0, int frameH = 0);
  ~Sheet();
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  int columns() const { return frameW ? width / frameW : 1; }

  // Draws frame i (row by row) with the origin at the frame's top-left corner and the drawing
  // clipped one pixel inside the frame, so set-drawn frames keep their transparent border.
  void frame(int i, const std::function<void(cairo_t*)>& draw);
  // Draws over the whole picture without a clip.
  void whole(const std::function<void(cairo_t*)>& draw);
};

class Output {
 public:
  Output(std::string dataDir, std::string reviewDir);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // A sprite PNG in images/, registered in properties.txt and load.txt.
  bool png(Sheet& sheet, const char* format16 = "4444", const char* format32 = "8888");
  // A picture stored as JPEG colour plus grey PNG mask under images/src/, merged at first start
  // into images/<output>; listed in cache.txt (and, when registered, in properties and load).
  bool cached(Sheet& sheet, const std::string& output, bool registered);
  // Any other PNG below the data directory (icons).
  bool plain(Sheet& sheet, const std::string& relPath);

  bool writeLists() const;
  bool ok() const { return m_ok; }
  bool writeContactSheet() const;
  // A sheet written earlier, for review pictures that put sheets together; null when unknown.
  cairo_surface_t* find(const std::string& name) const;
  const std::string& reviewDir() const { return m_review; }
  void note(bool ok) { m_ok = m_ok && ok; }

 private:
  struct Registered {
    std::string file, format16, format32, name;
  };
  struct Cache {
    std::string output, colour, mask;
  };
  struct Review {
    std::string name, label;
    cairo_surface_t* surface;
    int frameW, frameH;
  };
  void keepForReview(Sheet& sheet, const std::string& label);

  std::string m_data, m_review;
  bool m_ok = true;
  std::vector<Registered> m_registered;
  std::vector<Cache> m_cache;
  std::vector<Review> m_reviews;
};

bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality);
bool writeMask(cairo_surface_t* surface, const std::string& path);
bool writeReviewPng(cairo_surface_t* surface, const std::string& path);  // opaque pages only
bool makeDirs(const std::string& path);

}  // namespace art
