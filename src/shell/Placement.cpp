/*
 * Saves and restores window geometry per named section of forms.ini through the shared IniFileName
 * and IniSection globals that ReadIniInt and WriteIniInt use, which is why every public function
 * calls UseSection first. Values read back are clamped, so damaged entries fall back to defaults.
 */
#include "shell/Placement.h"

#include "shell/AppState.h"
#include "shell/IniFile.h"

namespace kadrotch {

namespace {

void UseSection(const std::string& name) {
  IniFileName = FormsIniFile;
  IniSection = name;
}

// Beyond any arrangement of real screens: such values come from a damaged
// file, and a window's right or bottom edge computed from them must not
// overflow an int.
constexpr int kMaxCoordinate = 1 << 20;
constexpr int kMaxSide = 16384;

// Example: a Left of 2000000 reads as 0, and a Width of -5 or 20000 reads as the default; left
// plus width then stays near 1.06 million, far from the int limit.
int Coordinate(int value) { return value < -kMaxCoordinate || value > kMaxCoordinate ? 0 : value; }
int Side(int value, int fallback) { return value <= 0 || value > kMaxSide ? fallback : value; }

// Any stored number other than 1 or 2, say 7, reads as normal.
int KnownState(int state) {
  return state == wsMinimized || state == wsMaximized ? state : wsNormal;
}

void WriteBounds(int left, int top, int width, int height) {
  WriteIniInt("Left", left, TUnreadableIni::Keep);
  WriteIniInt("Top", top, TUnreadableIni::Keep);
  WriteIniInt("Width", width, TUnreadableIni::Keep);
  WriteIniInt("Height", height, TUnreadableIni::Keep);
}

}  // namespace

void SaveFormPlacement(const std::string& name, const TFormPlacement& placement,
                       const std::optional<TFormBounds>& normalBounds) {
  UseSection(name);
  const int state = KnownState(placement.WindowState);
  if (state == wsNormal)
    WriteBounds(placement.Left, placement.Top, placement.Width, placement.Height);
  else if (normalBounds)
    WriteBounds(normalBounds->Left, normalBounds->Top, normalBounds->Width, normalBounds->Height);
  WriteIniInt("WindowState", state, TUnreadableIni::Keep);
}

TFormPlacement RestoreFormPlacement(const std::string& name, int defaultWidth, int defaultHeight) {
  UseSection(name);
  TFormPlacement placement;
  placement.Left = Coordinate(ReadIniInt("Left", 0));
  placement.Top = Coordinate(ReadIniInt("Top", 0));
  placement.Width = Side(ReadIniInt("Width", defaultWidth), defaultWidth);
  placement.Height = Side(ReadIniInt("Height", defaultHeight), defaultHeight);
  placement.WindowState = KnownState(ReadIniInt("WindowState", wsNormal));
  return placement;
}

// Leaves Left, Top and WindowState in the section as they were.
void SaveFormSize(const std::string& name, int width, int height) {
  UseSection(name);
  WriteIniInt("Width", width, TUnreadableIni::Keep);
  WriteIniInt("Height", height, TUnreadableIni::Keep);
}

// Reads the two sides with the same clamping as RestoreFormPlacement.
TFormSize RestoreFormSize(const std::string& name, int defaultWidth, int defaultHeight) {
  UseSection(name);
  TFormSize size;
  size.Width = Side(ReadIniInt("Width", defaultWidth), defaultWidth);
  size.Height = Side(ReadIniInt("Height", defaultHeight), defaultHeight);
  return size;
}

}  // namespace kadrotch
