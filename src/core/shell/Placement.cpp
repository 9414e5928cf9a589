/*
 * Turns window geometry into settings values and back. The savers build a list of section, key and
 * value triples and hand it to Write, which either adds it to a TPlacementBatch or writes it at
 * once with WriteIniValues. Either way a file that cannot be read as text is left untouched. The
 * restorers read through TIniSection and replace values no screen could have with their defaults.
 * FitIntoArea and CascadeBounds only compute rectangles and touch no file.
 */
#include "shell/Placement.h"

#include <algorithm>

namespace kadrotch {

namespace {

// Beyond any arrangement of real screens: such values come from a damaged
// file, and a window's right or bottom edge computed from them must not
// overflow an int.
constexpr int kMaxCoordinate = 1 << 20;
// The upper limit for a window side and for each stored column width.
constexpr int kMaxSide = 16384;

// Out of range reads as 0. For example, 5000000 becomes 0, while -300 is kept for a window left of
// the primary screen.
int Coordinate(int value) { return value < -kMaxCoordinate || value > kMaxCoordinate ? 0 : value; }
// Zero, a negative side or anything above 16384 takes the fallback, so a restored window always
// has a usable size.
int Side(int value, int fallback) { return value <= 0 || value > kMaxSide ? fallback : value; }

// Any stored number other than 1 or 2 (say 7) reads as wsNormal.
int KnownState(int state) {
  return state == wsMinimized || state == wsMaximized ? state : wsNormal;
}

void AddBounds(std::vector<TIniValue>& values, const std::string& name, int left, int top,
               int width, int height) {
  values.push_back({name, "Left", std::to_string(left)});
  values.push_back({name, "Top", std::to_string(top)});
  values.push_back({name, "Width", std::to_string(width)});
  values.push_back({name, "Height", std::to_string(height)});
}

// Placement is written without the user asking: an unreadable file stays.
void Write(const std::filesystem::path& file, const std::vector<TIniValue>& values,
           TPlacementBatch* batch = nullptr) {
  if (batch)
    batch->Add(values);
  else
    WriteIniValues(file, values, TUnreadableIni::Keep);
}

}  // namespace

void TPlacementBatch::Add(const std::vector<TIniValue>& values) {
  // Replaced rather than appended: a value passed through on its way to its
  // last one would make an unchanged file look changed.
  for (const TIniValue& v : values) {
    // Section and key are compared byte for byte here. Only the file itself ignores letter case.
    auto same = std::find_if(values_.begin(), values_.end(), [&v](const TIniValue& kept) {
      return kept.Section == v.Section && kept.Ident == v.Ident;
    });
    if (same != values_.end())
      same->Value = v.Value;
    else
      values_.push_back(v);
  }
}

// The swap empties the batch before writing. A second Flush, or the destructor after an explicit
// one, therefore writes nothing, and a failed write is not retried.
void TPlacementBatch::Flush() {
  std::vector<TIniValue> values;
  values.swap(values_);
  if (!values.empty()) Write(file_, values);
}

void SaveFormPlacement(const std::filesystem::path& file, const std::string& name,
                       const TFormPlacement& placement,
                       const std::optional<TFormBounds>& normalBounds, TPlacementBatch* batch) {
  std::vector<TIniValue> values;
  const int state = KnownState(placement.WindowState);
  // For a minimised window without normalBounds, only WindowState goes out. The bounds already in
  // the file stay as they were.
  if (state == wsNormal)
    AddBounds(values, name, placement.Left, placement.Top, placement.Width, placement.Height);
  else if (normalBounds)
    AddBounds(values, name, normalBounds->Left, normalBounds->Top, normalBounds->Width,
              normalBounds->Height);
  values.push_back({name, "WindowState", std::to_string(state)});
  Write(file, values, batch);
}

TFormPlacement RestoreFormPlacement(const std::filesystem::path& file, const std::string& name,
                                    int defaultWidth, int defaultHeight) {
  const TIniSection ini(file, name);
  TFormPlacement placement;
  placement.Left = Coordinate(ini.ReadInt("Left", 0));
  placement.Top = Coordinate(ini.ReadInt("Top", 0));
  placement.Width = Side(ini.ReadInt("Width", defaultWidth), defaultWidth);
  placement.Height = Side(ini.ReadInt("Height", defaultHeight), defaultHeight);
  placement.WindowState = KnownState(ini.ReadInt("WindowState", wsNormal));
  return placement;
}

// Example: bounds at Left 900 with Width 300 in an area 1000 wide starting at 0 keep their width.
// Left is clamped to 1000 - 300 = 700.
TFormBounds FitIntoArea(const TFormBounds& bounds, const TFormBounds& area) {
  TFormBounds fitted = bounds;
  fitted.Width = std::clamp(bounds.Width, 0, std::max(area.Width, 0));
  fitted.Height = std::clamp(bounds.Height, 0, std::max(area.Height, 0));
  fitted.Left = std::clamp(bounds.Left, area.Left, area.Left + area.Width - fitted.Width);
  fitted.Top = std::clamp(bounds.Top, area.Top, area.Top + area.Height - fitted.Height);
  return fitted;
}

// Example: an area of 800 by 600, three windows and step 20. The spread is 40, so each window is
// 760 by 560 at offsets 0, 20 and 40, and the last one's right edge lands on 800. With a minimum
// width of 900 for the third, its left edge becomes max(0, min(40, -100)) = 0.
std::vector<TFormBounds> CascadeBounds(const TFormBounds& area, int count,
                                       const std::vector<TFormSize>& minimums, int step) {
  std::vector<TFormBounds> result;
  if (count <= 0) return result;
  const int spread = step * (count - 1);
  for (int i = 0; i < count; ++i) {
    // A missing minimum is zero by zero, so the size taken from the area wins.
    const TFormSize least = size_t(i) < minimums.size() ? minimums[size_t(i)] : TFormSize{};
    TFormBounds b;
    b.Width = std::max(area.Width - spread, least.Width);
    b.Height = std::max(area.Height - spread, least.Height);
    // Shifted back only as far as the area allows; a minimum larger than the
    // area keeps the window at the area's corner rather than cut.
    b.Left = std::max(area.Left, std::min(area.Left + step * i, area.Left + area.Width - b.Width));
    b.Top = std::max(area.Top, std::min(area.Top + step * i, area.Top + area.Height - b.Height));
    result.push_back(b);
  }
  return result;
}

void SaveColumnWidths(const std::filesystem::path& file, const std::string& name,
                      const std::vector<int>& widths, TPlacementBatch* batch) {
  std::string text;
  // For example, {80, 0, 120} is stored as "80,0,120".
  for (int w : widths) text += (text.empty() ? "" : ",") + std::to_string(w);
  Write(file, {{name, "ColWidths", text}}, batch);
}

std::vector<int> RestoreColumnWidths(const std::filesystem::path& file, const std::string& name) {
  const TIniSection ini(file, name);
  const std::string text = ini.ReadStr("ColWidths", "");
  std::vector<int> widths;
  size_t start = 0;
  // Reading stops at the first entry that is empty, not a number, negative or above kMaxSide.
  // "80,,120" gives {80}, and a trailing comma adds nothing. Hexadecimal entries are accepted, as
  // in ParseIniInt.
  while (start < text.size()) {
    const size_t end = std::min(text.find(',', start), text.size());
    const std::optional<int> w = ParseIniInt(std::string_view(text).substr(start, end - start));
    if (!w || *w < 0 || *w > kMaxSide) break;
    widths.push_back(*w);
    start = end + 1;
  }
  return widths;
}

void SaveFormSize(const std::filesystem::path& file, const std::string& name, int width,
                  int height) {
  // No batch is taken here, so the size is always written at once and skipped when unchanged.
  Write(file, {{name, "Width", std::to_string(width)}, {name, "Height", std::to_string(height)}});
}

TFormSize RestoreFormSize(const std::filesystem::path& file, const std::string& name,
                          int defaultWidth, int defaultHeight) {
  const TIniSection ini(file, name);
  TFormSize size;
  size.Width = Side(ini.ReadInt("Width", defaultWidth), defaultWidth);
  size.Height = Side(ini.ReadInt("Height", defaultHeight), defaultHeight);
  return size;
}

}  // namespace kadrotch
