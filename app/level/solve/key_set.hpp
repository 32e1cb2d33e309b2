#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kolo::level {

/// A set of 64-bit likeness keys for the search: open addressing with linear probing in
/// one array (a lookup deep into a search of millions touches one cache line, where a
/// node-based set touches two or three), erasing by shifting the run back (no markers
/// left behind). Every key value is kept apart, 0 included.
class KeySet {
 public:
  KeySet() { _slots.assign(kInitialSlots, 0); }

  /// True when `key` was not in the set (it is now).
  bool Insert(uint64_t key) {
    if (key == 0) {
      const bool added = !_hasZero;
      _hasZero = true;
      _size += added ? 1 : 0;
      return added;
    }
    if ((_used + 1) * 4 > _slots.size() * 3) Grow();
    size_t at = Home(key);
    while (_slots[at] != 0) {
      if (_slots[at] == key) return false;
      at = (at + 1) & (_slots.size() - 1);
    }
    _slots[at] = key;
    ++_used;
    ++_size;
    return true;
  }

  bool Contains(uint64_t key) const {
    if (key == 0) return _hasZero;
    for (size_t at = Home(key); _slots[at] != 0; at = (at + 1) & (_slots.size() - 1))
      if (_slots[at] == key) return true;
    return false;
  }

  /// Takes `key` out when it is in.
  void Erase(uint64_t key) {
    if (key == 0) {
      _size -= _hasZero ? 1 : 0;
      _hasZero = false;
      return;
    }
    const size_t mask = _slots.size() - 1;
    size_t at = Home(key);
    while (_slots[at] != key) {
      if (_slots[at] == 0) return;
      at = (at + 1) & mask;
    }
    // Shift back every later key of the run whose home does not lie between the hole and
    // it, so that every key stays reachable from its home without a gap.
    size_t hole = at;
    for (size_t next = (hole + 1) & mask; _slots[next] != 0; next = (next + 1) & mask) {
      const size_t home = Home(_slots[next]);
      const bool stays =
          hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
      if (stays) continue;
      _slots[hole] = _slots[next];
      hole = next;
    }
    _slots[hole] = 0;
    --_used;
    --_size;
  }

  size_t size() const { return _size; }

 private:
  static constexpr size_t kInitialSlots = 1024;

  size_t Home(uint64_t key) const {
    // The keys are hashes already; mix once more so that runs of near keys spread.
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<size_t>(key) & (_slots.size() - 1);
  }

  void Grow() {
    std::vector<uint64_t> old;
    old.swap(_slots);
    _slots.assign(old.size() * 2, 0);
    for (const uint64_t key : old) {
      if (key == 0) continue;
      size_t at = Home(key);
      while (_slots[at] != 0)
        at = (at + 1) & (_slots.size() - 1);
      _slots[at] = key;
    }
  }

  std::vector<uint64_t> _slots;  ///< 0: empty
  size_t _used = 0;              ///< non-zero keys in `_slots`
  size_t _size = 0;
  bool _hasZero = false;
};

}  // namespace kolo::level
