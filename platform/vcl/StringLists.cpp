// String lists.
//
// - `StringLists.h`: `TStrings` (abstract; Text writes LF and reads CR LF, LF or CR; CommaText and DelimitedText
//   with the platform's quoting; name=value lines) and `TStringList` (sorted lists, duplicates, case, owned
//   objects, change events).

#include "platform/vcl/StringLists.h"

#include <utility>

#include "platform/com/Exceptions.h"
#include "platform/vcl/SysUtils.h"

namespace {
// Keeps lists of text lines, with an object beside each line where a descendant stores one.
// TStrings builds searching, name=value access and the text forms out of a few virtual calls that
// a descendant supplies. TStringList stores the lines in a vector and overrides several of these
// to work in place. Changes to stored lines run between Changing and Changed, which stay silent
// while an update pair is open. On a sorted list Find supplies both the place for a new line and
// the answer to IndexOf, so the order must match CompareStrings.
const char* const kIndexError = "List index out of bounds (%1)";

// Blanks and control characters separate unquoted items.
bool IsBlankOrControl(QChar c) { return c.unicode() <= u' '; }
}  // namespace

// ----------------------------------------------------------------- TStrings

void TStrings::Put(int32_t index, const QString& text) {
  // The object must be read before Delete drops the line. This fallback serves descendants that
  // offer no replacement in place; TStringList overrides it.
  TObject* object = GetObject(index);
  Delete(index);
  InsertObject(index, text, object);
}

// With PutObject below, lets a descendant keep text alone: AddObject, Move and Exchange still work
// on it, and the objects are dropped.
TObject* TStrings::GetObject(int32_t) const { return nullptr; }

void TStrings::PutObject(int32_t, TObject*) {}

int32_t TStrings::Add(const QString& text) { return AddObject(text, nullptr); }

int32_t TStrings::AddObject(const QString& text, TObject* object) {
  const int32_t index = Count();
  InsertObject(index, text, object);
  return index;
}

// Insert comes first because PutObject needs the line to exist. In a TStringList outside an update
// pair this reports two changes, and a sorted one raises in Insert.
void TStrings::InsertObject(int32_t index, const QString& text, TObject* object) {
  Insert(index, text);
  PutObject(index, object);
}

void TStrings::AddStrings(const TStrings& strings) {
  BeginUpdate();
  for (int32_t i = 0; i < strings.Count(); ++i) AddObject(strings.Get(i), strings.GetObject(i));
  EndUpdate();
}

void TStrings::Assign(const TPersistent* source) {
  // The cast gives null for a source that is no string list, and also for a null source; both go
  // on to TPersistent.
  if (const auto* strings = dynamic_cast<const TStrings*>(source)) {
    Assign(*strings);
    return;
  }
  TPersistent::Assign(source);
}

void TStrings::Assign(const TStrings& source) {
  // Clear would empty the source as well if a list were assigned to itself. Delimiter, quote and
  // separator are not taken over.
  if (&source == this) return;
  BeginUpdate();
  Clear();
  AddStrings(source);
  EndUpdate();
}

void TStrings::Exchange(int32_t index1, int32_t index2) {
  BeginUpdate();
  // Text and object of the first line are saved because the first Put and PutObject overwrite
  // them.
  const QString text = Get(index1);
  TObject* object = GetObject(index1);
  Put(index1, Get(index2));
  PutObject(index1, GetObject(index2));
  Put(index2, text);
  PutObject(index2, object);
  EndUpdate();
}

// newIndex is the place after the line has been taken out: with A B C D, Move(0, 2) gives B C A D.
void TStrings::Move(int32_t curIndex, int32_t newIndex) {
  if (curIndex == newIndex) return;
  BeginUpdate();
  const QString text = Get(curIndex);
  TObject* object = GetObject(curIndex);
  Delete(curIndex);
  InsertObject(newIndex, text, object);
  EndUpdate();
}

int32_t TStrings::IndexOf(const QString& text) const {
  // A linear search by the virtual CompareStrings, so a descendant's case rule applies here too.
  for (int32_t i = 0; i < Count(); ++i)
    if (CompareStrings(Get(i), text) == 0) return i;
  return -1;
}

int32_t TStrings::IndexOfName(const QString& name) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const QString line = Get(i);
    // The first separator splits the line: "a=b=c" has the name "a" and the value "b=c". A line
    // without a separator matches no name, not even an empty one.
    const qsizetype separator = line.indexOf(m_nameValueSeparator);
    if (separator >= 0 && CompareStrings(line.left(separator), name) == 0) return i;
  }
  return -1;
}

int32_t TStrings::IndexOfObject(const TObject* object) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (GetObject(i) == object) return i;
  return -1;
}

QString TStrings::Names(int32_t index) const {
  const QString line = Get(index);
  const qsizetype separator = line.indexOf(m_nameValueSeparator);
  return separator >= 0 ? line.left(separator) : QString();
}

QString TStrings::Values(const QString& name) const {
  const int32_t index = IndexOfName(name);
  return index >= 0 ? ValueFromIndex(index) : QString();
}

void TStrings::SetValues(const QString& name, const QString& value) {
  int32_t index = IndexOfName(name);
  if (!value.isEmpty()) {
    // A new name first gets an empty line, so that Put below serves both the new and the existing
    // case.
    if (index < 0) index = Add(QString());
    Put(index, name + m_nameValueSeparator + value);
  } else if (index >= 0) {
    Delete(index);
  }
}

QString TStrings::ValueFromIndex(int32_t index) const {
  const QString line = Get(index);
  const qsizetype separator = line.indexOf(m_nameValueSeparator);
  return separator >= 0 ? line.mid(separator + 1) : QString();
}

QString TStrings::Text() const {
  QString text;
  // The last line gets a break too. SetText takes a break as the end of a line, so reading the
  // text back adds no extra empty line.
  for (int32_t i = 0; i < Count(); ++i) text += Get(i) + QString::fromUtf16(sLineBreak);
  return text;
}

void TStrings::SetText(const QString& text) {
  BeginUpdate();
  Clear();
  qsizetype start = 0;
  const qsizetype n = text.size();
  // Each round takes one line and its break. "a\r\n\r\nb" gives "a", "" and "b", while a break at
  // the very end starts no further line.
  while (start < n) {
    qsizetype end = start;
    while (end < n && text[end] != u'\n' && text[end] != u'\r') ++end;
    Add(text.mid(start, end - start));
    // CR is tested before LF, so CR LF counts as one break; LF followed by CR counts as two.
    if (end < n && text[end] == u'\r') ++end;
    if (end < n && text[end] == u'\n') ++end;
    start = end;
  }
  EndUpdate();
}

QString TStrings::Delimited(QChar delimiter, QChar quote) const {
  // A single empty line would otherwise give an empty text, which reads back as a list without
  // lines.
  if (Count() == 1 && Get(0).isEmpty()) return QString(2, quote);
  QString result;
  for (int32_t i = 0; i < Count(); ++i) {
    QString item = Get(i);
    bool needsQuotes = false;
    for (QChar c : item)
      if (IsBlankOrControl(c) || c == quote || c == delimiter) needsQuotes = true;
    // Inner quotes are doubled before the outer ones are put on: a"b c becomes "a""b c".
    if (needsQuotes) item = quote + QString(item).replace(quote, QString(2, quote)) + quote;
    if (i) result += delimiter;
    result += item;
  }
  return result;
}

void TStrings::ReadDelimited(const QString& text, QChar delimiter, QChar quote) {
  BeginUpdate();
  Clear();
  const qsizetype n = text.size();
  qsizetype p = 0;
  auto skipBlanks = [&] {
    while (p < n && text[p].unicode() >= 1 && text[p].unicode() <= u' ') ++p;
  };
  skipBlanks();
  // An item ends at a blank as well as at the delimiter, so with a comma the text a b,c gives
  // three lines. Two delimiters in a row give an empty line between them.
  while (p < n) {
    QString item;
    if (text[p] == quote) {
      // Up to the closing quote; a doubled quote is one quote.
      ++p;
      // Without a closing quote the item runs to the end of the text and is still added.
      while (p < n) {
        if (text[p] == quote) {
          if (p + 1 < n && text[p + 1] == quote) {
            item += quote;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      const qsizetype start = p;
      while (p < n && text[p].unicode() > u' ' && text[p] != delimiter) ++p;
      item = text.mid(start, p - start);
    }
    Add(item);
    skipBlanks();
    if (p < n && text[p] == delimiter) {
      // A delimiter at the very end stands before one more, empty item: "a," gives "a" and "". The
      // loop would stop without adding it.
      if (p + 1 == n) Add(QString());
      do ++p;
      while (p < n && text[p].unicode() >= 1 && text[p].unicode() <= u' ');
    }
  }
  EndUpdate();
}

QString TStrings::DelimitedText() const { return Delimited(m_delimiter, m_quoteChar); }
void TStrings::SetDelimitedText(const QString& text) { ReadDelimited(text, m_delimiter, m_quoteChar); }
QString TStrings::CommaText() const { return Delimited(u',', u'"'); }
void TStrings::SetCommaText(const QString& text) { ReadDelimited(text, u',', u'"'); }

void TStrings::BeginUpdate() {
  // The state is set before the count rises. TStringList::Changing tests for a count of zero and
  // would otherwise stay silent.
  if (m_updateCount == 0) SetUpdateState(true);
  ++m_updateCount;
}

void TStrings::EndUpdate() {
  // An unmatched call is ignored, so the count cannot go below zero.
  if (m_updateCount == 0) return;
  // The count falls first, so that Changed sees zero and reports the whole update once.
  if (--m_updateCount == 0) SetUpdateState(false);
}

int TStrings::CompareStrings(const QString& a, const QString& b) const { return AnsiCompareText(a, b); }

void TStrings::Error(const QString& message, int32_t data) const { throw EStringListError(message.arg(data)); }

// -------------------------------------------------------------- TStringList

TStringList::~TStringList() {
  // The handlers go first, so nothing that happens while the objects are freed can call them.
  OnChange = nullptr;
  OnChanging = nullptr;
  if (m_ownsObjects)
    for (TItem& item : m_items)
      if (item.object) item.object->Free();
}

void TStringList::CheckIndex(int32_t index) const {
  if (index < 0 || index >= Count()) Error(QString::fromLatin1(kIndexError), index);
}

QString TStringList::Get(int32_t index) const {
  CheckIndex(index);
  return m_items[size_t(index)].text;
}

void TStringList::Put(int32_t index, const QString& text) {
  // A new text could break the order that Find relies on. The checks come before Changing, so a
  // refused call notifies nobody.
  if (m_sorted) Error(QStringLiteral("Operation not allowed on sorted list"), 0);
  CheckIndex(index);
  Changing();
  m_items[size_t(index)].text = text;
  Changed();
}

TObject* TStringList::GetObject(int32_t index) const {
  CheckIndex(index);
  return m_items[size_t(index)].object;
}

// Allowed on a sorted list, since objects play no part in the order. The object replaced is not
// freed, even by an owning list.
void TStringList::PutObject(int32_t index, TObject* object) {
  CheckIndex(index);
  Changing();
  m_items[size_t(index)].object = object;
  Changed();
}

void TStringList::Insert(int32_t index, const QString& text) {
  if (m_sorted) Error(QStringLiteral("Operation not allowed on sorted list"), 0);
  // An index equal to Count() is valid and appends.
  if (index < 0 || index > Count()) Error(QString::fromLatin1(kIndexError), index);
  InsertItem(index, text, nullptr);
}

// Checks neither index nor order: Insert has tested them, and AddObject passes Count() or the
// place from Find.
void TStringList::InsertItem(int32_t index, const QString& text, TObject* object) {
  Changing();
  m_items.insert(m_items.begin() + index, TItem{text, object});
  Changed();
}

void TStringList::Delete(int32_t index) {
  CheckIndex(index);
  Changing();
  TObject* object = m_items[size_t(index)].object;
  // The line is gone before its object is freed, so the list holds no pointer to a dead object
  // meanwhile.
  m_items.erase(m_items.begin() + index);
  if (m_ownsObjects && object) object->Free();
  Changed();
}

void TStringList::Clear() {
  if (m_items.empty()) return;
  Changing();
  std::vector<TItem> items;
  // The lines move to a local vector first, so the list is already empty while the objects are
  // freed.
  items.swap(m_items);
  if (m_ownsObjects)
    for (TItem& item : items)
      if (item.object) item.object->Free();
  Changed();
}

int32_t TStringList::AddObject(const QString& text, TObject* object) {
  int32_t index = Count();
  // Duplicates matter only on a sorted list. Find sets index to the insertion place, or to the
  // equal line. With dupIgnore that line stays as it is and the given object is not stored.
  if (m_sorted && Find(text, index)) {
    if (m_duplicates == dupIgnore) return index;
    if (m_duplicates == dupError) Error(QStringLiteral("String list does not allow duplicates"), 0);
  }
  InsertItem(index, text, object);
  return index;
}

void TStringList::Exchange(int32_t index1, int32_t index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  // Text and object change places together, with one change reported.
  std::swap(m_items[size_t(index1)], m_items[size_t(index2)]);
  Changed();
}

void TStringList::Move(int32_t curIndex, int32_t newIndex) {
  if (curIndex == newIndex) return;
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  Changing();
  // The whole item moves, object included. The inherited way through Delete would free the object
  // in an owning list.
  TItem item = std::move(m_items[size_t(curIndex)]);
  m_items.erase(m_items.begin() + curIndex);
  m_items.insert(m_items.begin() + newIndex, std::move(item));
  Changed();
}

int32_t TStringList::IndexOf(const QString& text) const {
  if (!m_sorted) return TStrings::IndexOf(text);
  int32_t index = -1;
  return Find(text, index) ? index : -1;
}

// Needs the lines in CompareStrings order. In a, b, b, c with dupAccept, a search for b hits index
// 1, goes on to the left and ends with index 1, the first b. Without dupAccept, low = i ends the
// search at the hit.
bool TStringList::Find(const QString& text, int32_t& index) const {
  bool found = false;
  int32_t low = 0, high = Count() - 1;
  while (low <= high) {
    const int32_t i = (low + high) / 2;
    const int c = CompareStrings(m_items[size_t(i)].text, text);
    if (c < 0) {
      low = i + 1;
    } else {
      high = i - 1;
      if (c == 0) {
        found = true;
        if (m_duplicates != dupAccept) low = i;
      }
    }
  }
  index = low;
  return found;
}

void TStringList::Sort() {
  CustomSort([](TStringList& list, int32_t a, int32_t b) {
    return list.CompareStrings(list.m_items[size_t(a)].text, list.m_items[size_t(b)].text);
  });
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
  if (m_sorted || Count() < 2) return;
  Changing();
  QuickSort(0, Count() - 1, compare);
  Changed();
}

// Sorts low to high inclusive: recurses into the left part and loops on the right one. compare
// must be a consistent order, because the scans for i and j stop only where it tells them to.
void TStringList::QuickSort(int32_t low, int32_t high, const TStringListSortCompare& compare) {
  int32_t i;
  do {
    i = low;
    int32_t j = high;
    int32_t pivot = (low + high) / 2;
    do {
      while (compare(*this, i, pivot) < 0) ++i;
      while (compare(*this, j, pivot) > 0) --j;
      if (i <= j) {
        if (i != j) std::swap(m_items[size_t(i)], m_items[size_t(j)]);
        // The pivot is an index: follow it when its line moves.
        if (pivot == i) pivot = j;
        else if (pivot == j) pivot = i;
        ++i;
        --j;
      }
    } while (i <= j);
    if (low < j) QuickSort(low, j, compare);
    low = i;
  } while (i < high);
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == m_sorted) return;
  // Must come before the flag is set, as CustomSort returns at once on a sorted list. Switching
  // the flag off leaves the lines in their order.
  if (sorted) Sort();
  m_sorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == m_caseSensitive) return;
  m_caseSensitive = caseSensitive;
  if (m_sorted) {
    // With the flag still set neither SetSorted nor CustomSort would do anything, and the lines
    // would stay in the order of the old case rule.
    m_sorted = false;
    SetSorted(true);
  }
}

int TStringList::CompareStrings(const QString& a, const QString& b) const {
  return m_caseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

void TStringList::SetUpdateState(bool updating) {
  if (updating) Changing();
  else Changed();
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}
