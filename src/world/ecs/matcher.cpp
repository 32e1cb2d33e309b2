/*
 * Builds and prints component filters held as three bit masks, one bit per component index. The
 * factories fill a fresh matcher from index lists or from the masks of other matchers, and NoneOf
 * then adds exclusions in place. Since only masks are kept, duplicates and the order of indices
 * vanish.
 */
#include "world/ecs/matcher.hpp"

#include <stdexcept>

namespace kolo::ecs {
namespace {

uint64_t MaskOf(std::initializer_list<int> indices) {
  uint64_t mask = 0;
  for (int index : indices) {
    // Checked before the shift, because shifting by a negative or too large count is undefined.
    // {0, 3, 3} gives 1 | 8 = 9.
    if (index < 0 || index >= kMaxComponents) throw std::out_of_range("component index");
    mask |= ComponentBit(index);
  }
  return mask;
}

void AppendNames(std::string& out, const char* label, uint64_t mask,
                 const std::vector<std::string>* names) {
  if (mask == 0) return;
  // Separates clauses: without names, allOf 0 and 2 with noneOf 5 prints "AllOf(0, 2).NoneOf(5)".
  if (!out.empty()) out += '.';
  out += label;
  out += '(';
  bool first = true;
  for (int i = 0; i < kMaxComponents; ++i) {
    if ((mask & ComponentBit(i)) == 0) continue;
    if (!first) out += ", ";
    first = false;
    if (names != nullptr && i < static_cast<int>(names->size())) {
      out += (*names)[i];
    } else {
      out += std::to_string(i);
    }
  }
  out += ')';
}

}  // namespace

Matcher Matcher::AllOf(std::initializer_list<int> indices) {
  Matcher m;
  m.allOfMask = MaskOf(indices);
  return m;
}

Matcher Matcher::AnyOf(std::initializer_list<int> indices) {
  Matcher m;
  m.anyOfMask = MaskOf(indices);
  return m;
}

Matcher Matcher::AllOf(std::initializer_list<const Matcher*> matchers) {
  Matcher m;
  for (const Matcher* other : matchers) {
    // An input's anyOf indices become required: merging AnyOf({1, 2}) yields mask 6, which needs
    // both. Its noneOf mask is not carried over.
    m.allOfMask |= other->allOfMask | other->anyOfMask;
    // The first name table found is kept.
    if (m.componentNames == nullptr) m.componentNames = other->componentNames;
  }
  return m;
}

Matcher Matcher::AnyOf(std::initializer_list<const Matcher*> matchers) {
  Matcher m;
  for (const Matcher* other : matchers) {
    m.anyOfMask |= other->allOfMask | other->anyOfMask;
    if (m.componentNames == nullptr) m.componentNames = other->componentNames;
  }
  return m;
}

Matcher& Matcher::NoneOf(std::initializer_list<int> indices) {
  noneOfMask |= MaskOf(indices);
  return *this;
}

std::vector<int> Matcher::indices() const {
  std::vector<int> out;
  const uint64_t all = allOfMask | anyOfMask | noneOfMask;
  for (int i = 0; i < kMaxComponents; ++i)
    if ((all & ComponentBit(i)) != 0) out.push_back(i);
  return out;
}

std::string Matcher::ToString() const {
  std::string out;
  AppendNames(out, "AllOf", allOfMask, componentNames);
  AppendNames(out, "AnyOf", anyOfMask, componentNames);
  AppendNames(out, "NoneOf", noneOfMask, componentNames);
  return out;
}

}  // namespace kolo::ecs
