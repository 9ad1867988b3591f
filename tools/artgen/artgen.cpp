// artgen: draws every sprite sheet, tileset, background, panel and icon of the game into the data
// directory, writes the image-list fragments and a contact sheet for review.
#include "art.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

static void usage() {
  std::fprintf(stderr,
               "usage: artgen --data DIR --review DIR --font-play FILE --font-cherry FILE\n"
               "  DIR/images/...        the pictures, DIR/parts/images-*.art.txt the list fragments\n"
               "  review DIR/contact.png  every sheet on one page\n");
}

int main(int argc, char** argv) {
  std::string data, review, play, cherry;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--data") data = argv[i + 1];
    else if (key == "--review") review = argv[i + 1];
    else if (key == "--font-play") play = argv[i + 1];
    else if (key == "--font-cherry") cherry = argv[i + 1];
    else {
      usage();
      return 2;
    }
  }
  if (data.empty() || review.empty() || play.empty() || cherry.empty()) {
    usage();
    return 2;
  }
  art::setFontFiles(play.c_str(), cherry.c_str());
  if (!art::fontsReady()) return 1;
  // The review directory is artgen's own: start it afresh so no stale page is left over.
  std::error_code ec;
  std::filesystem::remove_all(review, ec);
  bool ok = true;
  {
    art::Output out(data, review);
    art::makeActors(out);
    art::makeItems(out);
    art::makeLevel(out);
    art::makePanel(out);
    art::makeDirs(review);
    art::makePreviews(out);
    ok = out.writeLists() && ok;
    ok = out.writeContactSheet() && ok;
    ok = out.ok() && ok;
  }
  art::releaseFonts();
  cairo_debug_reset_static_data();
  return ok ? 0 : 1;
}
