// Window placement kept in forms.ini, one section per window named after its
// component name. These functions hold the rules; a form only reads its
// geometry into a record before saving and applies the record it gets back.
#pragma once

#include <optional>
#include <string>

namespace kadrotch {

// WindowState values as stored in the file.
enum : int { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

// Position and size in pixels (a child window's position is within the main
// window's client area) and the window state.
struct TFormPlacement {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int WindowState = wsNormal;
  bool operator==(const TFormPlacement&) const = default;
};

// The bounds a window had in the normal state.
struct TFormBounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TFormBounds&) const = default;
};

struct TFormSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const TFormSize&) const = default;
};

// Writes "Left", "Top", "Width", "Height" when the window is in the normal
// state, then "WindowState". A minimised or maximised window keeps the bounds
// it had in the normal state: the ones given as normalBounds when the form
// knows them, else those already in the file. A state other than minimised or
// maximised counts as normal.
void SaveFormPlacement(const std::string& name, const TFormPlacement& placement,
                       const std::optional<TFormBounds>& normalBounds = std::nullopt);

// Reads "Left" and "Top" (default 0), "Width" and "Height" (the defaults
// given) and "WindowState" (default normal; an unknown value reads as normal).
// Values no screen could have (a damaged file) read as their defaults, so
// the edges computed from them never overflow.
TFormPlacement RestoreFormPlacement(const std::string& name, int defaultWidth, int defaultHeight);

// Size only, whatever the window state.
void SaveFormSize(const std::string& name, int width, int height);
TFormSize RestoreFormSize(const std::string& name, int defaultWidth, int defaultHeight);

}  // namespace kadrotch
