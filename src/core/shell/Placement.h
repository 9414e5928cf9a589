// Window placement kept in forms.ini (the file named at each call), one
// section per window named after its component name. These functions hold the rules; a form only
// reads its geometry into a record before saving and applies the record it gets back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/IniFile.h"

namespace kadrotch {

// Placement values of several windows gathered while the program closes and
// written to forms.ini in one write; a value given twice keeps the later one.
class TPlacementBatch {
 public:
  explicit TPlacementBatch(std::filesystem::path file) : file_(std::move(file)) {}
  TPlacementBatch(const TPlacementBatch&) = delete;
  TPlacementBatch& operator=(const TPlacementBatch&) = delete;
  ~TPlacementBatch() { Flush(); }
  void Add(const std::vector<TIniValue>& values);
  // One write of all values gathered, none when the file holds them already.
  void Flush();

 private:
  std::filesystem::path file_;
  std::vector<TIniValue> values_;
};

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
// state, then "WindowState", in one write and none when the file holds them
// already (so do the other savers below). Given a batch, the values go to
// it instead and are written when it is flushed. A minimised or maximised window keeps the bounds
// it had in the normal state: the ones given as normalBounds when the form
// knows them, else those already in the file. A state other than minimised or
// maximised counts as normal.
void SaveFormPlacement(const std::filesystem::path& file, const std::string& name,
                       const TFormPlacement& placement,
                       const std::optional<TFormBounds>& normalBounds = std::nullopt,
                       TPlacementBatch* batch = nullptr);

// Reads "Left" and "Top" (default 0), "Width" and "Height" (the defaults
// given) and "WindowState" (default normal; an unknown value reads as normal).
// Values no screen could have (a damaged file) read as their defaults, so
// the edges computed from them never overflow.
TFormPlacement RestoreFormPlacement(const std::filesystem::path& file, const std::string& name,
                                    int defaultWidth, int defaultHeight);

// Bounds moved inside area: a side longer than the area's is cut to it, then
// the window is shifted in as little as it takes, so a placement that fits
// keeps its size and one already inside stays where it is.
TFormBounds FitIntoArea(const TFormBounds& bounds, const TFormBounds& area);

// Cascade of count windows in area, each `step` right of and below the one
// before, as large as the area allows for the last one and never smaller than
// its own minimum (minimums[i], or nothing when the list is shorter); a
// window that cannot stand at its step is shifted back into the area.
std::vector<TFormBounds> CascadeBounds(const TFormBounds& area, int count,
                                       const std::vector<TFormSize>& minimums, int step);

// Column widths of a form's grid ("ColWidths", comma separated, 0 for a
// column left to fit its texts), as many as were written; a damaged entry
// ends the list there.
void SaveColumnWidths(const std::filesystem::path& file, const std::string& name,
                      const std::vector<int>& widths, TPlacementBatch* batch = nullptr);
std::vector<int> RestoreColumnWidths(const std::filesystem::path& file, const std::string& name);

// Size only, whatever the window state.
void SaveFormSize(const std::filesystem::path& file, const std::string& name, int width,
                  int height);
TFormSize RestoreFormSize(const std::filesystem::path& file, const std::string& name,
                          int defaultWidth, int defaultHeight);

}  // namespace kadrotch
