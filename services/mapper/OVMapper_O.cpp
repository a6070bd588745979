/*
 * Translates values in both directions by searching one shared list from the front, with the
 * domain as part of the match.
 */
#include "services/mapper/OVMapper_O.h"

OleVariant TOVMapper::ReverseMap(const OleVariant& domain, const OleVariant& value) {
  for (const TOVCoupleInfos& couple : m_couples)
    if (couple.Domain == domain && couple.Second == value) return couple.First;
  return value;
}

OleVariant TOVMapper::Map(const OleVariant& domain, const OleVariant& value) {
  for (const TOVCoupleInfos& couple : m_couples)
    if (couple.Domain == domain && couple.First == value) return couple.Second;
  return value;
}

// Duplicates are kept, but the earlier one wins: after (d, 1, A) and (d, 1, B), Map of 1 gives A,
// while ReverseMap of B still gives 1.
void TOVMapper::AddCouple(const OleVariant& domain, const OleVariant& first, const OleVariant& second) {
  m_couples.push_back({domain, first, second});
}
