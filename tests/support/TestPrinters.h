#pragma once
// Readable gtest output for Qt's strings and lists; every test includes this
// through its precompiled header.

#include <QtCore/QList>
#include <QtCore/QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

template <class T>
void PrintTo(const QList<T>& list, std::ostream* os) {
  *os << '{';
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (i) *os << ", ";
    if constexpr (std::is_same_v<T, QString>)
      PrintTo(list[i], os);
    else
      *os << list[i];
  }
  *os << '}';
}
