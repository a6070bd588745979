/*
 * Stores each member as one bit of a 32-bit word, so set operations become bitwise ones; values 0
 * and 2 give the bits 5.
 */
#pragma once
// A set of the values of an enumeration numbered 0 to Count - 1, as the
// platform's set types are: {ovmbOk, ovmbCancel}, Contains, Include, Exclude.

#include <bit>
#include <cstdint>
#include <initializer_list>

template <class E, int Count>
class TEnumSet {
  // The limit is the width of m_bits; shifting by 32 or more would be undefined.
  static_assert(Count > 0 && Count <= 32, "a set holds at most 32 values");

 public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> values) {
    for (E value : values) Include(value);
  }

  // Values outside the enumeration are never members.
  constexpr bool Contains(E value) const { return InRange(value) && (m_bits & Bit(value)); }
  constexpr TEnumSet& Include(E value) {
    if (InRange(value)) m_bits |= Bit(value);
    return *this;
  }
  constexpr TEnumSet& Exclude(E value) {
    if (InRange(value)) m_bits &= ~Bit(value);
    return *this;
  }
  constexpr int Size() const { return std::popcount(m_bits); }
  constexpr bool Empty() const { return m_bits == 0; }

  friend constexpr TEnumSet operator+(TEnumSet a, TEnumSet b) { return FromBits(a.m_bits | b.m_bits); }
  friend constexpr TEnumSet operator*(TEnumSet a, TEnumSet b) { return FromBits(a.m_bits & b.m_bits); }
  friend constexpr TEnumSet operator-(TEnumSet a, TEnumSet b) { return FromBits(a.m_bits & ~b.m_bits); }
  friend constexpr bool operator==(TEnumSet, TEnumSet) = default;

 private:
  static constexpr bool InRange(E value) { return int(value) >= 0 && int(value) < Count; }
  static constexpr uint32_t Bit(E value) { return uint32_t(1) << int(value); }
  // Takes bits unchecked, which is sound for combinations of existing sets: no bit at Count or
  // above is ever set, so Size and equality stay exact.
  static constexpr TEnumSet FromBits(uint32_t bits) {
    TEnumSet set;
    set.m_bits = bits;
    return set;
  }
  uint32_t m_bits = 0;
};
