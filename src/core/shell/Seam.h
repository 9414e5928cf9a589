// A function the program installs and a test replaces: a file chooser, the
// document kind opener, the report compiler, the program starter. Replace
// hands back the one it took the place of, so a test can put it back.
#pragma once

#include <utility>

namespace kadrotch {

template <typename Fn>
class TSeam {
 public:
  Fn Replace(Fn fn) {
    std::swap(fn, fn_);
    return fn;
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  template <typename... Args>
  decltype(auto) operator()(Args&&... args) const {
    return fn_(std::forward<Args>(args)...);
  }

 private:
  Fn fn_;
};

}  // namespace kadrotch
