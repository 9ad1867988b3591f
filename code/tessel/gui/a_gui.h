// A GUI window built from a ".gui" file: its elements, controls and box styles, its update
// (navigation, activation, controls) and its drawing; plus the font registry all windows share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tessel/gui/a_boxstyle.h"
#include "tessel/gui/a_guicontrol.h"
#include "tessel/gui/a_guielement.h"
#include "tessel/gui/a_guitypes.h"

// Turns a ".gui" file into a window held in index-linked vectors: controls refer to elements, and
// elements to box styles and fonts, by 16-bit index, with kGuiNoIndex for "none". The constructor
// does all the loading; after that the owner calls update for input and draw for painting, and
// both work on the same elements. Element highlight and visibility decide what draw shows. Fonts
// live outside the windows in a shared registry that the last window's destructor empties.
class aFont;
class aImageManager;
class aOptionsFile;
class aSound;
class aSoundManager;

// Owns its elements, controls and box styles, but only borrows the two managers. The sounds in its
// elements are clones that go back to the sound manager on destruction.
class aGUI {
 public:
  // images and sounds may be null: pictures then stay empty and elements silent. A null path is
  // treated as an empty one. A sound manager that is passed must outlive the window.
  aGUI(const char* path, aImageManager* images, aSoundManager* sounds);
  ~aGUI();
  // A copy would hold the same sound clones and release them a second time, and its destructor
  // would lower the live window count without a matching increase.
  aGUI(const aGUI&) = delete;
  aGUI& operator=(const aGUI&) = delete;

  // An element index when one was activated, kGuiNothing, or kGuiCancel (Escape, click outside).
  std::uint16_t update(float dt);
  void draw();

  std::uint16_t findElement(const char* name) const;
  std::uint16_t findControl(const char* name) const;

  // The font registry shared by every window.
  static std::uint16_t findFont(const char* name);
  // Null for an unknown name. Do not keep the pointer beyond the life of the last window.
  static aFont* getFont(const char* name);
  static aFont* fontAt(std::uint16_t index);
  static std::size_t fontCount();
  static std::uint16_t liveWindowCount();

  // Sliders.
  float getSliderValue(std::uint16_t control) const;
  bool setSliderValue(std::uint16_t control, float value);
  // Check boxes.
  bool isChecked(std::uint16_t control) const;
  bool setChecked(std::uint16_t control, bool checked);
  // List boxes.
  bool listAddRow(std::uint16_t list, const char* text, std::uint16_t font, std::uint32_t colour, bool defaultMoveSound,
                  bool defaultSelectSound, float textScale);
  bool listInsertRow(std::uint16_t list, std::uint16_t position, const char* text, std::uint16_t font,
                     std::uint32_t colour, bool defaultMoveSound, bool defaultSelectSound, float textScale);
  bool listRemoveRow(std::uint16_t list, std::uint16_t row);
  void listClear(std::uint16_t list);
  std::uint16_t listFindRow(std::uint16_t list, const char* text) const;
  bool listSelectRow(std::uint16_t list, std::uint16_t row);
  std::uint16_t listGetSelected(std::uint16_t list) const;
  std::string listGetRowText(std::uint16_t list, std::uint16_t row) const;

  // Elements and controls are read and written by index.
  std::size_t elementCount() const { return m_elements.size(); }
  // Throws std::out_of_range for a bad index, kGuiNoIndex included. The reference becomes invalid
  // when the element vector reallocates, so fetch it again after elements are added.
  GuiElement& element(std::uint16_t index) { return m_elements.at(index); }
  const GuiElement& element(std::uint16_t index) const { return m_elements.at(index); }
  std::size_t controlCount() const { return m_controls.size(); }
  GuiControl& control(std::uint16_t index) { return m_controls.at(index); }
  const GuiControl& control(std::uint16_t index) const { return m_controls.at(index); }
  std::size_t boxStyleCount() const { return m_boxStyles.size(); }
  const BoxStyle& boxStyle(std::uint16_t index) const { return m_boxStyles.at(index); }
  // Takes the same index as boxStyle, since names and styles are stored in parallel.
  const std::string& boxStyleName(std::uint16_t index) const { return m_boxStyleNames.at(index); }

  // Writable, so a caller can move the window: element positions are relative to it and are added
  // up at each draw.
  Rect16& rect() { return m_rect; }
  const Rect16& rect() const { return m_rect; }
  std::uint16_t activeElement() const { return m_active; }
  // Stored without a range check, so the caller must pass a valid index.
  void setActiveElement(std::uint16_t index) { m_active = index; }
  std::uint16_t panelStyle() const { return m_panelStyle; }
  bool isDragging() const { return m_dragging != 0; }
  std::uint16_t lastResult() const { return m_lastResult; }
  aSound* defaultMoveSound() const { return m_defaultMove; }
  aSound* defaultSelectSound() const { return m_defaultSelect; }

 private:
  // Loading.
  void loadFonts(aOptionsFile& file);
  void loadBoxStyles(aOptionsFile& file);
  void loadSounds(aOptionsFile& file);
  void loadElements(aOptionsFile& file);
  // ordinal is the element's place among the element sections and gives the default group number.
  void loadElement(aOptionsFile& file, std::uint8_t kind, std::uint16_t ordinal);
  void loadAnimation(aOptionsFile& file, GuiElement& e);
  void loadWindow(aOptionsFile& file);
  void loadControls(aOptionsFile& file);
  // fallback is cloned, never returned itself, so the result can be released with the element.
  aSound* loadElementSound(aOptionsFile& file, const char* key, aSound* fallback);
  std::uint16_t findBoxStyle(const std::string& name) const;
  std::uint16_t boxStyleByName(const std::string& name) const;  // logs when missing
  std::uint16_t elementByName(aOptionsFile& file, const char* key, bool required) const;

  // Update.
  std::uint16_t handleInput(float dt);
  void handleControl(std::uint16_t index, std::uint16_t result);
  void handleSlider(GuiControl& c, std::uint16_t result);
  void handleScrollBar(GuiControl& c, std::uint16_t result);
  void handleListBox(GuiControl& c, std::uint16_t result);
  void layoutListBox(GuiControl& c);
  void placeScrollBarKnob(GuiControl& c);
  void updateLinkedScrollBar(GuiControl& list);
  void setScrollBar(GuiControl& bar, std::uint16_t total, std::uint16_t visible, std::uint16_t position);
  void navigateVertically(bool up);
  void navigateHorizontally(bool left);
  bool elementContains(const GuiElement& e, int x, int y) const;
  bool windowContains(int x, int y) const;
  int rowHeight(const GuiControl& list, std::size_t row) const;
  bool isList(std::uint16_t control) const;
  // Also rejects kGuiNoIndex, because loading stops before the vector could make that value a real
  // index.
  bool validElement(std::uint16_t index) const { return index < m_elements.size(); }
  void playSound(aSound* sound);
  aSound* cloneSound(aSound* sound);
  void releaseElement(GuiElement& e);

  // Drawing.
  void drawElement(GuiElement& e);
  void drawBoxStyleElement(const GuiElement& e, int x, int y);
  void drawText(const GuiElement& e, std::uint32_t colour, int x, int y);
  void drawCenteredText(const GuiElement& e, std::uint32_t colour, int x, int y);
  void drawFormattedText(const GuiElement& e, std::uint32_t colour, int x, int y);
  void drawImage(const GuiElement& e, int x, int y);
  void drawAnimImage(const GuiElement& e, int x, int y);

  Rect16 m_rect{};
  std::uint16_t m_active = 0;
  // Order is meaningful: it is the paint order, and controls store positions in this vector, so
  // removing or moving an entry means correcting those indices.
  std::vector<GuiElement> m_elements;
  std::vector<GuiControl> m_controls;
  std::uint8_t m_dragging = 0;
  // Not owned; the destructor deletes neither manager.
  aImageManager* m_images = nullptr;
  aSoundManager* m_sounds = nullptr;
  // Templates for cloning. Elements never hold these pointers directly after loading.
  aSound* m_defaultMove = nullptr;
  aSound* m_defaultSelect = nullptr;
  std::vector<BoxStyle> m_boxStyles;
  // Entry i names m_boxStyles[i].
  std::vector<std::string> m_boxStyleNames;
  std::uint16_t m_lastResult = kGuiNothing;
  // kGuiNoIndex means no panel is painted behind the elements.
  std::uint16_t m_panelStyle = kGuiNoIndex;
  std::string m_path;
};
