#include "shell/Placement.h"

#include "shell/AppState.h"
#include "shell/IniFile.h"

namespace kadrotch {

namespace {

void UseSection(const std::string& name) {
  IniFileName = FormsIniFile;
  IniSection = name;
}

int KnownState(int state) {
  return state == wsMinimized || state == wsMaximized ? state : wsNormal;
}

void WriteBounds(int left, int top, int width, int height) {
  WriteIniInt("Left", left);
  WriteIniInt("Top", top);
  WriteIniInt("Width", width);
  WriteIniInt("Height", height);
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
  WriteIniInt("WindowState", state);
}

TFormPlacement RestoreFormPlacement(const std::string& name, int defaultWidth, int defaultHeight) {
  UseSection(name);
  TFormPlacement placement;
  placement.Left = ReadIniInt("Left", 0);
  placement.Top = ReadIniInt("Top", 0);
  placement.Width = ReadIniInt("Width", defaultWidth);
  placement.Height = ReadIniInt("Height", defaultHeight);
  placement.WindowState = KnownState(ReadIniInt("WindowState", wsNormal));
  return placement;
}

void SaveFormSize(const std::string& name, int width, int height) {
  UseSection(name);
  WriteIniInt("Width", width);
  WriteIniInt("Height", height);
}

TFormSize RestoreFormSize(const std::string& name, int defaultWidth, int defaultHeight) {
  UseSection(name);
  TFormSize size;
  size.Width = ReadIniInt("Width", defaultWidth);
  size.Height = ReadIniInt("Height", defaultHeight);
  return size;
}

}  // namespace kadrotch
