#pragma once
// String lists: TStrings, the abstract list of strings with an object per
// line and its text forms (Text, CommaText, DelimitedText, name=value lines),
// and TStringList, the list that keeps them, optionally sorted.

#include <QtCore/QString>
#include <functional>
#include <vector>

#include "ovorvane20_export.h"
#include "platform/vcl/Classes.h"

enum TDuplicates { dupIgnore, dupAccept, dupError };

class OVORVANE20_EXPORT TStrings : public TPersistent {
  OV_CLASS(TStrings, TPersistent)
 public:
  TStrings() = default;
  ~TStrings() override = default;

  // What a descendant keeps.
  virtual int32_t Count() const = 0;
  virtual QString Get(int32_t index) const = 0;
  virtual void Put(int32_t index, const QString& text);
  virtual TObject* GetObject(int32_t index) const;
  virtual void PutObject(int32_t index, TObject* object);
  virtual void Insert(int32_t index, const QString& text) = 0;
  virtual void Delete(int32_t index) = 0;
  virtual void Clear() = 0;

  virtual int32_t Add(const QString& text);
  virtual int32_t AddObject(const QString& text, TObject* object);
  void InsertObject(int32_t index, const QString& text, TObject* object);
  void AddStrings(const TStrings& strings);
  // Clears this list, then adds the lines of source with the same objects
  // (shared, not copied: only one of two owning lists may keep them).
  void Assign(const TStrings& source);
  // The same for a source that is a string list; others as TPersistent.
  void Assign(const TPersistent* source) override;
  virtual void Exchange(int32_t index1, int32_t index2);
  virtual void Move(int32_t curIndex, int32_t newIndex);

  virtual int32_t IndexOf(const QString& text) const;
  int32_t IndexOfName(const QString& name) const;
  int32_t IndexOfObject(const TObject* object) const;

  QString Strings(int32_t index) const { return Get(index); }
  void SetStrings(int32_t index, const QString& text) { Put(index, text); }
  TObject* Objects(int32_t index) const { return GetObject(index); }
  void SetObjects(int32_t index, TObject* object) { PutObject(index, object); }

  // The part of a line before the first name-value separator ("" when none).
  QString Names(int32_t index) const;
  // The part after the separator of the line named name ("" when none).
  QString Values(const QString& name) const;
  // An empty value deletes the line; a new name adds one.
  void SetValues(const QString& name, const QString& value);
  QString ValueFromIndex(int32_t index) const;

  // Every line followed by sLineBreak; read back at CR LF, LF or CR.
  QString Text() const;
  void SetText(const QString& text);
  // A line holding a blank, a control character, the quote or the delimiter
  // is quoted (quotes doubled). Reading splits at the delimiter and at blanks
  // outside quotes.
  QString DelimitedText() const;
  void SetDelimitedText(const QString& text);
  // DelimitedText with "," and '"'.
  QString CommaText() const;
  void SetCommaText(const QString& text);

  QChar Delimiter() const { return m_delimiter; }
  void SetDelimiter(QChar delimiter) { m_delimiter = delimiter; }
  QChar QuoteChar() const { return m_quoteChar; }
  void SetQuoteChar(QChar quoteChar) { m_quoteChar = quoteChar; }
  QChar NameValueSeparator() const { return m_nameValueSeparator; }
  void SetNameValueSeparator(QChar separator) { m_nameValueSeparator = separator; }

  // Nested; the outermost pair reports one change.
  void BeginUpdate();
  void EndUpdate();
  int32_t UpdateCount() const { return m_updateCount; }

 protected:
  // Compares as the list does: without case here.
  virtual int CompareStrings(const QString& a, const QString& b) const;
  virtual void SetUpdateState(bool updating) {}
  [[noreturn]] void Error(const QString& message, int32_t data) const;

 private:
  QString Delimited(QChar delimiter, QChar quote) const;
  void ReadDelimited(const QString& text, QChar delimiter, QChar quote);

  QChar m_delimiter = u',';
  QChar m_quoteChar = u'"';
  QChar m_nameValueSeparator = u'=';
  int32_t m_updateCount = 0;
};

class TStringList;
// <0, 0 or >0 for the lines at index1 and index2.
using TStringListSortCompare = std::function<int(TStringList& list, int32_t index1, int32_t index2)>;

class OVORVANE20_EXPORT TStringList : public TStrings {
  OV_CLASS(TStringList, TStrings)
 public:
  TStringList() = default;
  explicit TStringList(bool ownsObjects) : m_ownsObjects(ownsObjects) {}
  ~TStringList() override;

  int32_t Count() const override { return int32_t(m_items.size()); }
  QString Get(int32_t index) const override;
  void Put(int32_t index, const QString& text) override;
  TObject* GetObject(int32_t index) const override;
  void PutObject(int32_t index, TObject* object) override;
  // Raise EStringListError on a sorted list.
  void Insert(int32_t index, const QString& text) override;
  void Delete(int32_t index) override;
  void Clear() override;
  // On a sorted list: at its place; a duplicate is ignored, added or raises
  // EStringListError as Duplicates says.
  int32_t AddObject(const QString& text, TObject* object) override;
  void Exchange(int32_t index1, int32_t index2) override;
  void Move(int32_t curIndex, int32_t newIndex) override;
  int32_t IndexOf(const QString& text) const override;

  // Binary search of a sorted list: true when found; index is the line or the
  // place it would go (the first of equal lines when duplicates are accepted).
  bool Find(const QString& text, int32_t& index) const;
  void Sort();
  // Does nothing on a sorted list.
  void CustomSort(const TStringListSortCompare& compare);

  bool Sorted() const { return m_sorted; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return m_duplicates; }
  void SetDuplicates(TDuplicates duplicates) { m_duplicates = duplicates; }
  bool CaseSensitive() const { return m_caseSensitive; }
  // A sorted list is sorted again.
  void SetCaseSensitive(bool caseSensitive);
  // An owning list frees the objects of lines it deletes, and all at the end.
  bool OwnsObjects() const { return m_ownsObjects; }
  void SetOwnsObjects(bool ownsObjects) { m_ownsObjects = ownsObjects; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  int CompareStrings(const QString& a, const QString& b) const override;
  void SetUpdateState(bool updating) override;
  virtual void Changed();
  virtual void Changing();

 private:
  struct TItem {
    QString text;
    TObject* object = nullptr;
  };
  void CheckIndex(int32_t index) const;
  void InsertItem(int32_t index, const QString& text, TObject* object);
  void QuickSort(int32_t low, int32_t high, const TStringListSortCompare& compare);

  std::vector<TItem> m_items;
  bool m_sorted = false;
  TDuplicates m_duplicates = dupIgnore;
  bool m_caseSensitive = false;
  bool m_ownsObjects = false;
};
