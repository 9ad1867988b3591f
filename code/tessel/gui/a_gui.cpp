// Building a window from its ".gui" file, the shared font registry, look-ups and destruction.
#include "tessel/gui/a_gui.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tessel/audio/a_sound.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/files/a_localeserver.h"
#include "tessel/files/a_optionsfile.h"
#include "tessel/graphics/a_anim.h"
#include "tessel/graphics/a_font.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/graphics/a_image.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/gui/a_guiinput.h"
#include "tessel/input/a_inputserver.h"
#include "tessel/shell/a_log.h"
#include "tessel/shell/a_random.h"

namespace {

// Process-wide: fonts by name, shared by all windows until the last one goes.
std::vector<std::string> g_fontNames;
// Runs parallel to g_fontNames: one index gives a font and its name, so the two are appended to
// and cleared together.
std::vector<std::unique_ptr<aFont>> g_fonts;
// Counts constructed windows. Elements store font indices, so the registry may be emptied only
// once this is back at zero.
std::uint16_t g_liveWindows = 0;

// A frame index is 16 bits wide: more frames could never be shown.
constexpr int kMaxAnimFrames = 0xFFFF;

struct ElementKindName {
  const char* section;
  std::uint8_t kind;
};
// Section names are compared exactly, case included, and a section not listed here makes no
// element. Element indices follow the order of the sections in the file, not the order of this
// table.
constexpr ElementKindName kElementKinds[] = {
    {"Empty", aGuiKind_Empty},
    {"Text", aGuiKind_Text},
    {"CenteredText", aGuiKind_CenteredText},
    {"FormattedText", aGuiKind_FormattedText},
    {"Button", aGuiKind_Button},
    {"Image", aGuiKind_Image},
    {"AnimImage", aGuiKind_AnimImage},
    {"Box", aGuiKind_Box},
};

struct ControlKindName {
  const char* section;
  std::uint8_t kind;
};
// Matched in a later pass than the element kinds, because a control names elements and those must
// all be loaded before it can be resolved.
constexpr ControlKindName kControlKinds[] = {
    {"Slider", aGuiControl_Slider},
    {"ListBox", aGuiControl_ListBox},
    {"ScrollBar", aGuiControl_ScrollBar},
    {"CheckBox", aGuiControl_CheckBox},
};

// Values keep the spaces before a ";" comment; names must not.
std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// sscanf stops at the first field it cannot read and the remaining ones stay 0: "10 20 30" gives a
// height of 0, and an empty value gives an all-zero rectangle.
Rect16 parseRect(const std::string& value) {
  short v[4] = {0, 0, 0, 0};
  std::sscanf(value.c_str(), "%hi %hi %hi %hi", &v[0], &v[1], &v[2], &v[3]);
  Rect16 r{};
  r.x = v[0];
  r.y = v[1];
  // The fields are read as signed numbers, so a negative size wraps: -1 becomes 65535.
  r.width = static_cast<std::uint16_t>(v[2]);
  r.height = static_cast<std::uint16_t>(v[3]);
  return r;
}

// Reads hexadecimal, with or without a 0x prefix; text that does not start with a number leaves
// all bits set. "FF8000" gives 0x00FF8000, so a value of six digits has a zero top byte, the one
// withAlpha replaces when a highlight is drawn.
std::uint32_t parseColour(const std::string& value) {
  unsigned c = 0xFFFFFFFF;
  std::sscanf(value.c_str(), "%x", &c);
  return c;
}

// The fallback survives when the value does not start with a number, since sscanf then writes
// nothing.
float parseFloat(const std::string& value, float fallback) {
  float f = fallback;
  std::sscanf(value.c_str(), "%f", &f);
  return f;
}

// A required key: reading a missing one writes the options file's own line.
Rect16 requiredRect(aOptionsFile& f, const char* key) { return parseRect(f.getString(key)); }

// A missing key gives a zero rectangle without a log line. Drawing skips a picture piece of zero
// width or height, so the zero rectangle stands for "no such piece".
Rect16 optionalRect(aOptionsFile& f, const char* key) { return f.hasKey(key) ? parseRect(f.getString(key)) : Rect16{}; }

// A quoted value is the text between the first and the last double quote; any other value names
// a locale string.
std::string elementText(const std::string& value) {
  if (!value.empty() && value[0] == '"') {
    // Searching from the end drops trailing spaces and lets the text contain quotes of its own.
    // For "Hi" followed by spaces, last is 3, so the two characters from index 1 are kept. If the
    // opening quote is the only one, everything after it is the text.
    const std::size_t last = value.find_last_of('"');
    if (last == 0) return value.substr(1);
    return value.substr(1, last - 1);
  }
  aLocaleServer* locale = aLocaleServer::getSingleton();
  if (!locale) {
    writeLog("aGUI: aLocaleServer not created");
    return std::string();
  }
  return locale->getString(value.c_str());
}

// Returns an empty string when the file cannot be read. The text is built with the explicit size,
// since the buffer is not assumed to end in a zero, and the malloc'ed buffer is freed once copied.
std::string fileText(const std::string& path) {
  unsigned size = 0;
  unsigned char* data = file_readFullAndMalloc(path.c_str(), &size);
  if (!data) return std::string();
  std::string text(reinterpret_cast<const char*>(data), size);
  std::free(data);
  return text;
}

}  // namespace

// The loading order matters, because each step resolves names against what earlier steps stored.
// Either way out of the constructor raises g_liveWindows last, so the count matches the destructor
// calls that will follow; an exception leaves it untouched, and then no destructor runs.
aGUI::aGUI(const char* path, aImageManager* images, aSoundManager* sounds)
    : m_images(images), m_sounds(sounds), m_path(path ? path : "") {
  gui_setInputServer(aInputServer::getSingleton());

  aOptionsFile file(m_path.c_str());
  if (file.getSectionCount() == 0) {
    writeLog("aGUI: Not found sections in \"%s\"", m_path.c_str());
    // A window without sections still counts, because its destructor will lower the count like
    // that of a full one.
    ++g_liveWindows;
    return;
  }
  // Elements look up fonts and box styles and clone the default sounds, so those three come first.
  // The window section needs the elements and styles, and controls both refer to elements and
  // change them.
  loadFonts(file);
  loadBoxStyles(file);
  loadSounds(file);
  loadElements(file);
  loadWindow(file);
  loadControls(file);
  ++g_liveWindows;
}

// Hands the element sounds back through m_sounds, so the sound manager must outlive the window.
// The last window to go also empties the font registry, after which font pointers obtained earlier
// are dangling.
aGUI::~aGUI() {
  for (GuiElement& e : m_elements) releaseElement(e);
  m_boxStyles.clear();
  if (g_liveWindows > 0) --g_liveWindows;
  if (g_liveWindows == 0) {
    g_fonts.clear();
    g_fontNames.clear();
  }
}

// Gives back what one element holds. The sounds are clones made for this element alone; clearing
// the pointers afterwards keeps a second call from releasing them twice.
void aGUI::releaseElement(GuiElement& e) {
  e.picture.release();
  e.anim.reset();
  e.activeAnim.reset();
  if (m_sounds) {
    if (e.moveSound) m_sounds->releaseClone(e.moveSound);
    if (e.selectSound) m_sounds->releaseClone(e.selectSound);
  }
  e.moveSound = nullptr;
  e.selectSound = nullptr;
}

// Each key is a font name and its value goes to the aFont constructor. A name that is already
// registered keeps its font and the new value is ignored, so the first window to use a name
// decides for all. Fonts are only appended while windows live, which keeps stored indices valid.
void aGUI::loadFonts(aOptionsFile& file) {
  if (!file.findSection("Fonts")) return;
  for (file.firstKey(); !file.isKeysEnd(); file.nextKey()) {
    const std::string name = file.getKeyName();
    if (findFont(name.c_str()) != kGuiNoIndex) continue;
    g_fontNames.push_back(name);
    g_fonts.push_back(std::make_unique<aFont>(file.getKeyValue().c_str()));
  }
}

// Every "BoxStyle" section adds one style, so the section may repeat. If two share a name,
// look-ups return the first.
void aGUI::loadBoxStyles(aOptionsFile& file) {
  for (file.firstSection(); !file.isSectionsEnd(); file.nextSection()) {
    if (file.getSectionName() != "BoxStyle") continue;
    BoxStyle s;
    const std::string name = trimRight(file.getString("Name"));
    s.sideLineType = static_cast<std::uint8_t>(file.getInt("SideLineType"));
    // Piece rectangles are read only when their type is in use, so a style without side lines can
    // leave the four keys out and cause no log lines. The corners below have no type and are read
    // for every style.
    if (s.sideLineType != aBoxPiece_None) {
      s.topLine = requiredRect(file, "RectUpLine");
      s.bottomLine = requiredRect(file, "RectDownLine");
      s.leftLine = requiredRect(file, "RectLeftLine");
      s.rightLine = requiredRect(file, "RectRightLine");
    }
    s.gradientType = static_cast<std::uint8_t>(file.getInt("GradientType"));
    if (s.gradientType != aBoxPiece_None) s.gradient = requiredRect(file, "RectGradient");
    s.corners[0] = requiredRect(file, "RectUgol1");
    s.corners[1] = requiredRect(file, "RectUgol2");
    s.corners[2] = requiredRect(file, "RectUgol3");
    s.corners[3] = requiredRect(file, "RectUgol4");
    s.fillType = static_cast<std::uint8_t>(file.getInt("IntFillType"));
    if (s.fillType != aBoxPiece_None) s.fill = requiredRect(file, "RectFillSprite");
    if (file.hasKey("Color")) s.colour = parseColour(file.getString("Color"));
    const std::string image = trimRight(file.getString("ImageName"));
    // Without an image manager or a matching picture the style is still added, with an empty
    // picture, so elements that name it resolve to an index.
    if (m_images) {
      if (aImage* found = m_images->getImage(image.c_str())) s.picture = *found;
    }
    // The style and its name are pushed together, because findBoxStyle searches the names and its
    // result indexes the styles.
    m_boxStyles.push_back(std::move(s));
    m_boxStyleNames.push_back(name);
  }
}

// Must run before loadElements, which clones these defaults for elements that name no sound of
// their own. The defaults themselves are not released by the window; only the clones are.
void aGUI::loadSounds(aOptionsFile& file) {
  if (!file.findSection("Sounds") || !m_sounds) return;
  if (file.hasKey("MoveCursor")) m_defaultMove = m_sounds->find(trimRight(file.getString("MoveCursor")).c_str());
  if (file.hasKey("SelectElement"))
    m_defaultSelect = m_sounds->find(trimRight(file.getString("SelectElement")).c_str());
}

// Walks the sections in file order, so an element's index is its place among the element sections.
// ordinal rises with each element loaded and feeds the default group number.
void aGUI::loadElements(aOptionsFile& file) {
  std::uint16_t ordinal = 0;
  for (file.firstSection(); !file.isSectionsEnd(); file.nextSection()) {
    const std::string section = file.getSectionName();
    // Indices are 16 bits wide and the top values mean "none".
    if (m_elements.size() >= kGuiNoIndex) break;
    for (const ElementKindName& k : kElementKinds) {
      if (section != k.section) continue;
      loadElement(file, k.kind, ordinal);
      ++ordinal;
      break;
    }
  }
}

// Without a sound manager the element is silent. A missing key gives a clone of the window's
// default, if there is one; the value NOSOUND switches the sound off even when a default exists;
// any other value names the sound to clone. The caller owns the clone until releaseElement.
aSound* aGUI::loadElementSound(aOptionsFile& file, const char* key, aSound* fallback) {
  if (!m_sounds) return nullptr;
  if (!file.hasKey(key)) return fallback ? m_sounds->clone(fallback) : nullptr;
  const std::string name = trimRight(file.getString(key));
  if (name == "NOSOUND") return nullptr;
  return m_sounds->clone(m_sounds->find(name.c_str()));
}

void aGUI::loadElement(aOptionsFile& file, std::uint8_t kind, std::uint16_t ordinal) {
  GuiElement e;
  e.kind = kind;
  if (file.hasKey("Name")) e.name = trimRight(file.getString("Name"));
  // Without the key an element gets a group of its own: the first gets 1, the fifth 5. Explicit
  // numbers share that range, so an explicit 5 puts an element in the fifth one's default group.
  e.group = file.hasKey("HorizontalGroup") ? static_cast<std::uint16_t>(file.getInt("HorizontalGroup"))
                                           : static_cast<std::uint16_t>(ordinal + 1);
  if (file.hasKey("ActiveInHorGroup")) e.groupChoice = file.getInt("ActiveInHorGroup") != 0;
  e.rect = requiredRect(file, "LocalRect");
  e.visibility = static_cast<std::uint8_t>(file.getInt("UseStatus"));
  if (file.hasKey("HotKey")) e.hotKey = static_cast<std::uint8_t>(file.getInt("HotKey"));
  if (file.hasKey("Color")) e.colour = parseColour(file.getString("Color"));
  e.moveSound = loadElementSound(file, "SoundMove", m_defaultMove);
  e.selectSound = loadElementSound(file, "SoundSelect", m_defaultSelect);
  // Anything but exactly "0" turns this on, including an empty value.
  if (file.hasKey("ActivateOnMBDown")) e.activateOnPress = trimRight(file.getString("ActivateOnMBDown")) != "0";

  // The first test relies on the numeric order of the kinds: a new kind numbered at or below
  // aGuiKind_FormattedText would be loaded as text.
  const bool textKind = kind <= aGuiKind_FormattedText || kind == aGuiKind_Button;
  if (textKind) {
    // A text file takes precedence, and the Text key is then not read at all.
    if (file.hasKey("TextFromFile"))
      e.text = fileText(file.getString("TextFromFile"));
    else
      e.text = elementText(file.getString("Text"));
    if (file.hasKey("TextScale")) e.textScale = parseFloat(file.getString("TextScale"), 1.0f);
    const std::string font = trimRight(file.getString("FontName"));
    // An unknown font is logged and the element kept; fontAt later returns null for its index and
    // the text is not drawn.
    e.font = findFont(font.c_str());
    if (e.font == kGuiNoIndex) writeLog("aGUI: Font with name \"%s\" not found", font.c_str());
  }

  if (kind == aGuiKind_Image || kind == aGuiKind_AnimImage) {
    const std::string image = trimRight(file.getString("ImageName"));
    if (m_images) {
      if (aImage* found = m_images->getImage(image.c_str())) e.picture = *found;
    }
    if (kind == aGuiKind_AnimImage)
      loadAnimation(file, e);
    else {
      // Either piece may be left out: without the active one, the picture has no highlighted look.
      e.pictureRect = optionalRect(file, "RectNonActive");
      e.activePictureRect = optionalRect(file, "RectActive");
    }
  }

  if (kind == aGuiKind_Button || kind == aGuiKind_Box) {
    e.boxStyle = boxStyleByName(trimRight(file.getString("BoxStyleName")));
    // An element whose visibility is above aGuiShown is expected to have an active style, so a
    // missing one is logged. For others the key is optional and is looked up only when present.
    if (e.visibility > aGuiShown || file.hasKey("ABoxStyleName"))
      e.activeBoxStyle = boxStyleByName(trimRight(file.getString("ABoxStyleName")));
  }
  m_elements.push_back(std::move(e));
}

// Builds the normal and the highlighted animation from one picture. The start frame is chosen
// once, before either is built, and both get the same speed and mode, so they begin in step.
void aGUI::loadAnimation(aOptionsFile& file, GuiElement& e) {
  int frames = file.getInt("ManyFrames");
  if (frames < 0) frames = 0;
  if (frames > kMaxAnimFrames) frames = kMaxAnimFrames;
  const float speed = file.hasKey("AnimSpeed") ? parseFloat(file.getString("AnimSpeed"), 0.025f) : 0.025f;
  const int mode = file.hasKey("AnimMode") ? file.getInt("AnimMode") : 1;
  int start = 0;
  if (file.hasKey("StartFrame"))
    start = file.getInt("StartFrame");
  else if (frames > 0)
    start = a_rand() % frames;

  const int pictureWidth = e.picture.width();
  // Without the key there is no animation and keyRect stays as it was. Otherwise keyRect keeps the
  // first frame's rectangle, which drawAnimImage uses to work out the scale.
  auto build = [&](const char* key, Rect16& keyRect) -> std::unique_ptr<aAnim> {
    if (!file.hasKey(key)) return nullptr;
    keyRect = parseRect(file.getString(key));
    auto anim = std::make_unique<aAnim>();
    Rect16 r = keyRect;
    for (int i = 0; i < frames; ++i) {
      anim->addFrame(1, e.picture.isEmpty() ? nullptr : &e.picture, r);
      // Frames run left to right and wrap to the first column, one frame height lower, when the
      // next would pass the picture's right edge. With a picture 100 wide and a first frame of 0 0
      // 40 30, the second is at x 40; the third would end at 120, so it goes to x 0, y 30.
      r.x = static_cast<std::int16_t>(r.x + r.width);
      if (r.x + r.width > pictureWidth) {
        r.x = keyRect.x;
        r.y = static_cast<std::int16_t>(r.y + r.height);
      }
    }
    // setFrame takes 16 bits, so a start outside that range is skipped rather than truncated to
    // another frame.
    if (start >= 0 && start <= 0xFFFF) anim->setFrame(static_cast<std::uint16_t>(start), 0);
    anim->setFrameTime(speed);
    anim->setMode(mode);
    anim->play();
    return anim;
  };
  e.anim = build("RectNonActive", e.pictureRect);
  e.activeAnim = build("RectActive", e.activePictureRect);
}

// Needs the elements and box styles to be loaded. Without a "Window" section the members keep
// their defaults: a zero rectangle, element 0 active and no panel.
void aGUI::loadWindow(aOptionsFile& file) {
  if (!file.findSection("Window")) {
    writeLog("Section \"Window\" not found");
    return;
  }
  if (file.hasKey("PanelStyle")) m_panelStyle = boxStyleByName(trimRight(file.getString("PanelStyle")));
  m_rect.x = static_cast<std::int16_t>(file.getInt("XScreenCoord"));
  m_rect.y = static_cast<std::int16_t>(file.getInt("YScreenCoord"));
  m_rect.width = static_cast<std::uint16_t>(file.getInt("WindowWidth"));
  m_rect.height = static_cast<std::uint16_t>(file.getInt("WindowHeight"));

  m_active = kGuiNoIndex;
  if (file.hasKey("ActiveElement")) {
    const std::string name = trimRight(file.getString("ActiveElement"));
    // A named element is accepted whatever its visibility; the search below runs only if no name
    // was given or it was not found.
    m_active = findElement(name.c_str());
    if (m_active == kGuiNoIndex) writeLog("aGUI: ActiveElement \"%s\" not found!", name.c_str());
  }
  // Two passes give keyboard-style selectable elements priority: if element 0 is
  // aGuiMouseSelectable and element 3 aGuiSelectable, element 3 wins. The test of m_active in the
  // inner loop stops at the first match and makes the second pass do nothing after a hit.
  for (std::uint8_t wanted : {aGuiSelectable, aGuiMouseSelectable}) {
    for (std::size_t i = 0; i < m_elements.size() && m_active == kGuiNoIndex; ++i)
      if (m_elements[i].visibility == wanted) m_active = static_cast<std::uint16_t>(i);
  }
  // Also reached when the window has no elements, so m_active still needs a range check before it
  // is used as an index.
  if (m_active == kGuiNoIndex) m_active = 0;
}

// An absent optional key is silent, but a key that names an unknown element is logged whether
// required or not. Both cases return kGuiNoIndex, which callers must test with validElement.
std::uint16_t aGUI::elementByName(aOptionsFile& file, const char* key, bool required) const {
  if (!file.hasKey(key)) {
    if (required) file.getString(key);  // logs the missing key
    return kGuiNoIndex;
  }
  const std::string name = trimRight(file.getString(key));
  const std::uint16_t index = findElement(name.c_str());
  if (index == kGuiNoIndex) writeLog("aGUI: Element with name \"%s\" not found", name.c_str());
  return index;
}

// Makes one control per known section, in file order, and adjusts the elements it refers to:
// slider knobs are moved and clip rectangles are set or cleared.
void aGUI::loadControls(aOptionsFile& file) {
  for (file.firstSection(); !file.isSectionsEnd(); file.nextSection()) {
    const std::string section = file.getSectionName();
    const ControlKindName* kind = nullptr;
    for (const ControlKindName& k : kControlKinds)
      if (section == k.section) kind = &k;
    if (!kind) continue;
    if (m_controls.size() >= kGuiNoIndex) break;

    GuiControl c;
    c.kind = kind->kind;
    if (file.hasKey("Name")) c.name = trimRight(file.getString("Name"));
    switch (c.kind) {
      case aGuiControl_Slider: {
        c.button1 = elementByName(file, "Button1", false);
        c.button2 = elementByName(file, "Button2", false);
        c.knob = elementByName(file, "Slider", true);
        c.leftBorder = static_cast<std::int16_t>(file.getInt("LeftXBorder"));
        c.rightBorder = static_cast<std::int16_t>(file.getInt("RightXBorder"));
        // The default step is a tenth of the knob's travel, rounded down. With borders 10 and 230
        // and a knob 20 wide, the travel is 200 and the step 20. A missing knob counts as zero
        // width.
        const int knobWidth = validElement(c.knob) ? m_elements[c.knob].rect.width : 0;
        if (file.hasKey("Step"))
          c.step = static_cast<std::uint16_t>(file.getInt("Step"));
        else
          c.step = static_cast<std::uint16_t>(static_cast<int>((c.rightBorder - knobWidth - c.leftBorder) * 0.1));
        // Puts the knob at the start of its travel, overriding the x from the element's own
        // section.
        if (validElement(c.knob)) m_elements[c.knob].rect.x = c.leftBorder;
        break;
      }
      case aGuiControl_ListBox: {
        c.button1 = elementByName(file, "Button1", false);
        c.button2 = elementByName(file, "Button2", false);
        c.rect = requiredRect(file, "LocalRect");
        c.selectElement = elementByName(file, "SelectElement", true);
        if (file.hasKey("Step")) c.step = static_cast<std::uint16_t>(file.getInt("Step"));
        if (file.hasKey("ListBoxSideAlign")) c.sideAlign = static_cast<std::uint16_t>(file.getInt("ListBoxSideAlign"));
        // The selection element is clipped to the list area. Both rectangles are relative to the
        // window, and drawElement adds the window position.
        if (validElement(c.selectElement)) m_elements[c.selectElement].clipRect = c.rect;
        if (file.hasKey("LinkedScrollBar")) {
          const std::string name = trimRight(file.getString("LinkedScrollBar"));
          // Only controls already stored are searched, so a scroll bar must stand before its list
          // box in the file.
          for (std::size_t i = 0; i < m_controls.size(); ++i) {
            if (m_controls[i].kind == aGuiControl_ScrollBar && m_controls[i].name == name) {
              c.linkedScrollBar = static_cast<std::uint16_t>(i);
              break;
            }
          }
          if (c.linkedScrollBar == kGuiNoIndex) writeLog("aGUI: ScrollBar with name \"%s\" not found", name.c_str());
        }
        break;
      }
      case aGuiControl_ScrollBar: {
        c.rect = requiredRect(file, "LocalRect");
        c.knob = elementByName(file, "Slider", true);
        if (file.hasKey("SliderMinHeight"))
          c.minKnobHeight = static_cast<std::uint16_t>(file.getInt("SliderMinHeight"));
        break;
      }
      case aGuiControl_CheckBox: {
        c.button1 = elementByName(file, "Button1", false);
        c.button2 = elementByName(file, "Button2", false);
        c.selectElement = elementByName(file, "SelectElement", true);
        // An empty clip rectangle tells drawElement not to clip.
        if (validElement(c.selectElement)) m_elements[c.selectElement].clipRect = Rect16{};
        break;
      }
    }
    m_controls.push_back(std::move(c));
    // Uses the stored control, because c has been moved from. Only a list box that found its
    // scroll bar has this index set.
    if (m_controls.back().linkedScrollBar != kGuiNoIndex) updateLinkedScrollBar(m_controls.back());
  }
}

// Exact, case-sensitive match; the first of several equal names wins.
std::uint16_t aGUI::findBoxStyle(const std::string& name) const {
  for (std::size_t i = 0; i < m_boxStyleNames.size(); ++i)
    if (m_boxStyleNames[i] == name) return static_cast<std::uint16_t>(i);
  return kGuiNoIndex;
}

std::uint16_t aGUI::boxStyleByName(const std::string& name) const {
  const std::uint16_t index = findBoxStyle(name);
  if (index == kGuiNoIndex) writeLog("aGUI: BoxStyle with name \"%s\" not found", name.c_str());
  return index;
}

// The first match in file order wins. name must not be null, since it is compared as a C string.
std::uint16_t aGUI::findElement(const char* name) const {
  for (std::size_t i = 0; i < m_elements.size(); ++i)
    if (m_elements[i].name == name) return static_cast<std::uint16_t>(i);
  return kGuiNoIndex;
}

std::uint16_t aGUI::findControl(const char* name) const {
  for (std::size_t i = 0; i < m_controls.size(); ++i)
    if (m_controls[i].name == name) return static_cast<std::uint16_t>(i);
  return kGuiNoIndex;
}

std::uint16_t aGUI::findFont(const char* name) {
  for (std::size_t i = 0; i < g_fontNames.size(); ++i)
    if (g_fontNames[i] == name) return static_cast<std::uint16_t>(i);
  return kGuiNoIndex;
}

// An unknown name gives null, because fontAt rejects kGuiNoIndex as out of range. The registry
// keeps ownership, and the pointer lasts until the last window is destroyed.
aFont* aGUI::getFont(const char* name) { return fontAt(findFont(name)); }

aFont* aGUI::fontAt(std::uint16_t index) { return index < g_fonts.size() ? g_fonts[index].get() : nullptr; }

std::size_t aGUI::fontCount() { return g_fonts.size(); }

std::uint16_t aGUI::liveWindowCount() { return g_liveWindows; }
