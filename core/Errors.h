// The two failures a behaviour's moment can meet when content or references are wrong.
// Both end only the current moment of the calling behaviour, for this frame (see World::guard).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace hw {

// An engine operation on an absent or destroyed object or component.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Checked access for configured arrays and lists: behaviours never index them unchecked,
// so a list that is too short fails the step instead of reading past its end.
template <class T>
T& at(std::vector<T>& v, long long i) {
  if (i < 0 || static_cast<size_t>(i) >= v.size())
    throw std::out_of_range("index " + std::to_string(i) + " outside a list of " + std::to_string(v.size()));
  return v[static_cast<size_t>(i)];
}
template <class T>
const T& at(const std::vector<T>& v, long long i) {
  if (i < 0 || static_cast<size_t>(i) >= v.size())
    throw std::out_of_range("index " + std::to_string(i) + " outside a list of " + std::to_string(v.size()));
  return v[static_cast<size_t>(i)];
}

}  // namespace hw
