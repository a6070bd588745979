/*
 * Pins down the behaviour of TStringList: editing by index, sorting and searching, duplicates,
 * conversion to and from delimited text and lines, name and value pairs, owned objects, and change
 * events. Settings and contents influence each other, so the order of the calls in a test matters.
 * A list that is already sorted places each new line itself, for example, and the duplicate rule
 * takes effect only there. Comparisons ignore case unless a test turns that on.
 */
#include <gtest/gtest.h>

#include "platform/com/Exceptions.h"
#include "platform/vcl/StringLists.h"

namespace {

QStringList Lines(const TStrings& list) {
  QStringList lines;
  for (int32_t i = 0; i < list.Count(); ++i) lines << list.Strings(i);
  return lines;
}

// Counts its destructions, to see who frees the objects of a list.
struct TCounted : TObject {
  // Holds a reference, so the counter has to outlive every object that counts into it.
  explicit TCounted(int& freed) : freed(freed) {}
  ~TCounted() override { ++freed; }
  int& freed;
};

}  // namespace

TEST(StringListTest, AddInsertDeleteAndIndexErrors) {
  TStringList list;
  EXPECT_EQ(list.Add(QStringLiteral("b")), 0);
  EXPECT_EQ(list.Add(QStringLiteral("c")), 1);
  list.Insert(0, QStringLiteral("a"));
  // An index equal to the count is allowed and appends.
  list.Insert(3, QStringLiteral("d"));
  EXPECT_EQ(Lines(list), (QStringList{"a", "b", "c", "d"}));
  list.Delete(1);
  list.SetStrings(0, QStringLiteral("A"));
  // The line is taken out first and then put in at 2, so A, c, d becomes c, d, A. Exchange below
  // swaps just the two ends.
  list.Move(0, 2);
  EXPECT_EQ(Lines(list), (QStringList{"c", "d", "A"}));
  list.Exchange(0, 2);
  EXPECT_EQ(Lines(list), (QStringList{"A", "d", "c"}));
  EXPECT_EQ(list.IndexOf(QStringLiteral("a")), 0);  // without case by default
  EXPECT_EQ(list.IndexOf(QStringLiteral("x")), -1);

  // The list has three lines, so these are the nearest invalid indexes on either side.
  for (int32_t bad : {-1, 3}) {
    try {
      list.Strings(bad);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(bad));
    }
  }
  EXPECT_THROW(list.Insert(5, QStringLiteral("x")), EStringListError);
  EXPECT_THROW(list.Delete(3), EStringListError);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringListTest, SortingWithCaseAndCustomOrder) {
  TStringList list;
  list.SetCommaText(QStringLiteral("pear,Apple,banana,apple,Cherry"));
  list.Sort();
  EXPECT_EQ(list.IndexOf(QStringLiteral("pear")), 4);
  // "Apple" and "apple" are equal without case and may come in either order, so just the lines
  // after them are compared.
  EXPECT_EQ(Lines(list).mid(2), (QStringList{"banana", "Cherry", "pear"}));

  list.SetCaseSensitive(true);
  list.SetSorted(true);
  // Locale order: a lower-case letter sorts just before its capital.
  EXPECT_EQ(Lines(list), (QStringList{"apple", "Apple", "banana", "Cherry", "pear"}));
  int32_t index = -1;
  EXPECT_TRUE(list.Find(QStringLiteral("Apple"), index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(list.Find(QStringLiteral("blueberry"), index));
  // When nothing is found, index is the place where the line would go: after "banana" at 2 and
  // before "Cherry".
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list.Add(QStringLiteral("avocado")), 2);  // a sorted list adds at the line's place
  // Setting a line by position could break the order that Find depends on, so a sorted list
  // refuses it.
  EXPECT_THROW(list.Insert(0, QStringLiteral("x")), EStringListError);
  EXPECT_THROW(list.SetStrings(0, QStringLiteral("x")), EStringListError);

  // Case-insensitive again: the sorted list is sorted again.
  list.SetCaseSensitive(false);
  EXPECT_TRUE(list.Find(QStringLiteral("CHERRY"), index));
  EXPECT_EQ(list.Strings(index), QStringLiteral("Cherry"));

  // CustomSort sorts an unsorted list by the given order, and leaves a sorted one.
  const auto byLengthThenText = [](TStringList& l, int32_t a, int32_t b) {
    // Shorter lines come first, and lines of equal length are compared by character code. That
    // puts capitals first: "Apple" before "apple", and "Cherry" before "banana".
    const int length = int(l.Strings(a).size() - l.Strings(b).size());
    return length ? length : QString::compare(l.Strings(a), l.Strings(b));
  };
  const QStringList before = Lines(list);
  list.CustomSort(byLengthThenText);
  EXPECT_EQ(Lines(list), before);
  list.SetSorted(false);
  list.CustomSort(byLengthThenText);
  EXPECT_EQ(Lines(list), (QStringList{"pear", "Apple", "apple", "Cherry", "banana", "avocado"}));
}

TEST(StringListTest, SortIsCorrectForManyLines) {
  TStringList list;
  // 7919 shares no factor with 1000, so the 500 numbers all differ and come in scattered order: 0,
  // 919, 838 and so on. Padding to four digits makes the order of the text the order of the
  // numbers.
  for (int i = 0; i < 500; ++i) list.Add(QStringLiteral("item %1").arg((i * 7919) % 1000, 4, 10, QLatin1Char('0')));
  list.Sort();
  for (int32_t i = 1; i < list.Count(); ++i) EXPECT_LE(list.Strings(i - 1), list.Strings(i));
}

TEST(StringListTest, DuplicatesOfASortedList) {
  struct Case {
    TDuplicates duplicates;
    int32_t indexOfAdd;  // what adding a second "b" returns; -1: raises
    QStringList lines;
  };
  const Case cases[] = {
      {dupIgnore, 1, {"a", "b", "c"}},
      {dupAccept, 1, {"a", "b", "b", "c"}},
      {dupError, -1, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    TStringList list;
    // Sorting is switched on before the text is set, so "c,b,a" ends up as a, b, c.
    list.SetSorted(true);
    list.SetDuplicates(c.duplicates);
    list.SetCommaText(QStringLiteral("c,b,a"));
    if (c.indexOfAdd < 0) {
      try {
        // The capital counts as a duplicate of "b", because case is ignored here.
        list.Add(QStringLiteral("B"));
        ADD_FAILURE() << "no error";
      } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("String list does not allow duplicates"));
      }
    } else {
      // When duplicates are ignored the result is the index of the line already there. When they
      // are accepted it is the index of the new one, and both are 1.
      EXPECT_EQ(list.Add(QStringLiteral("b")), c.indexOfAdd);
    }
    EXPECT_EQ(Lines(list), c.lines) << c.duplicates;
  }
  // With duplicates accepted Find gives the first of equal lines.
  TStringList accepting;
  accepting.SetDuplicates(dupAccept);
  accepting.SetSorted(true);
  accepting.SetCommaText(QStringLiteral("b,c,a,b,b"));
  int32_t index = -1;
  EXPECT_TRUE(accepting.Find(QStringLiteral("b"), index));
  // The lines are a, b, b, b, c, so a search that stopped at any match could have answered 2 or 3.
  EXPECT_EQ(index, 1);
  // An unsorted list takes duplicates whatever Duplicates says.
  TStringList unsorted;
  unsorted.SetDuplicates(dupError);
  unsorted.Add(QStringLiteral("x"));
  EXPECT_EQ(unsorted.Add(QStringLiteral("x")), 1);
}

TEST(StringListTest, CommaTextQuotesAndRoundTrips) {
  // The list with one empty line is the delicate sample. Empty text reads back as no lines at all,
  // so that line has to be written in some visible form.
  const QStringList samples[] = {
      {"plain", "with space", "with,comma", "with\"quote", "", "tab\there"},
      {""},
      {"a", "", "b"},
      {" leading", "trailing ", "x\ny"},
  };
  for (const QStringList& lines : samples) {
    TStringList list, copy;
    for (const QString& line : lines) list.Add(line);
    copy.SetCommaText(list.CommaText());
    EXPECT_EQ(Lines(copy), lines) << list.CommaText().toStdString();
  }

  TStringList list;
  for (const char* line : {"plain", "with space", "say \"hi\"", ""}) list.Add(QLatin1String(line));
  // A quote within a quoted item is doubled. The empty last line leaves just the final comma,
  // which reads back as an empty line.
  EXPECT_EQ(list.CommaText(), QStringLiteral("plain,\"with space\",\"say \"\"hi\"\"\","));
  struct Read {
    const char* text;
    QStringList lines;
  };
  // Unquoted blanks separate items too; a trailing delimiter adds an empty line.
  const Read reads[] = {
      {"a b,c", {"a", "b", "c"}},
      {"  a , b  ", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {"\"x, y\"z", {"x, y", "z"}},
      {"\"open", {"open"}},
      {"", {}},
  };
  // A closing quote ends the item even without a delimiter after it, so the text behind it becomes
  // a line of its own. A quote that is never closed runs to the end of the text.
  for (const Read& r : reads) {
    list.SetCommaText(QLatin1String(r.text));
    EXPECT_EQ(Lines(list), r.lines) << r.text;
  }
}

TEST(StringListTest, DelimitedTextWithOwnDelimiterAndQuote) {
  TStringList list;
  list.SetDelimiter(u';');
  list.SetQuoteChar(u'\'');
  list.SetDelimitedText(QStringLiteral("one;'two; three';'it''s'"));
  EXPECT_EQ(Lines(list), (QStringList{"one", "two; three", "it's"}));
  EXPECT_EQ(list.DelimitedText(), QStringLiteral("one;'two; three';'it''s'"));
  // CommaText ignores the delimiter and quote set above. With the double quote as its quote
  // character, "it's" needs no quoting.
  EXPECT_EQ(list.CommaText(), QStringLiteral("one,\"two; three\",it's"));
}

TEST(StringListTest, TextSplitsAtEveryLineBreak) {
  TStringList list;
  list.SetText(QStringLiteral("a\r\nb\nc\rd\r\n\r\ne\n"));
  // A carriage return followed by a line feed is one break, and two such pairs in a row leave an
  // empty line. The break at the very end adds no line.
  EXPECT_EQ(Lines(list), (QStringList{"a", "b", "c", "d", "", "e"}));
  EXPECT_EQ(list.Text(), QStringLiteral("a\nb\nc\nd\n\ne\n"));
  list.SetText(QString());
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Text(), QString());
}

TEST(StringListTest, NamesAndValues) {
  TStringList list;
  list.SetText(QStringLiteral("Server=OrvaneOS20\nschema=Orvane\nnovalue\nkey=a=b\n"));
  EXPECT_EQ(list.Names(0), QStringLiteral("Server"));
  EXPECT_EQ(list.Names(2), QString());
  EXPECT_EQ(list.Values(QStringLiteral("SCHEMA")), QStringLiteral("Orvane"));
  // The line is split at the first separator, so the rest of it may contain more of them.
  EXPECT_EQ(list.Values(QStringLiteral("key")), QStringLiteral("a=b"));
  EXPECT_EQ(list.Values(QStringLiteral("missing")), QString());
  EXPECT_EQ(list.ValueFromIndex(2), QString());  // no separator: no value
  EXPECT_EQ(list.IndexOfName(QStringLiteral("key")), 3);
  EXPECT_EQ(list.IndexOfName(QStringLiteral("novalue")), -1);

  list.SetValues(QStringLiteral("Schema"), QStringLiteral("Other"));
  // The name is matched without case, but the whole line is rewritten, so the new spelling
  // replaces the old one.
  EXPECT_EQ(list.Strings(1), QStringLiteral("Schema=Other"));
  list.SetValues(QStringLiteral("Version"), QStringLiteral("2_008"));
  // A name that is not there yet is added as a new line at the end.
  EXPECT_EQ(list.Strings(4), QStringLiteral("Version=2_008"));
  list.SetValues(QStringLiteral("server"), QString());  // an empty value deletes the line
  EXPECT_EQ(list.IndexOfName(QStringLiteral("Server")), -1);
  EXPECT_EQ(list.Count(), 4);

  list.SetNameValueSeparator(u':');
  list.Add(QStringLiteral("host:local=1"));
  // Separators are looked for when a value is asked for. With the colon set, the equals sign is
  // just part of the value.
  EXPECT_EQ(list.Values(QStringLiteral("host")), QStringLiteral("local=1"));
}

TEST(StringListTest, ObjectsAndOwnership) {
  int freed = 0;
  {
    // The argument makes this list the owner of its objects.
    TStringList owner(true);
    auto* first = new TCounted(freed);
    owner.AddObject(QStringLiteral("first"), first);
    owner.AddObject(QStringLiteral("second"), new TCounted(freed));
    owner.AddObject(QStringLiteral("third"), new TCounted(freed));
    owner.Add(QStringLiteral("none"));
    EXPECT_EQ(owner.Objects(0), first);
    EXPECT_EQ(owner.IndexOfObject(first), 0);
    EXPECT_EQ(owner.Objects(3), nullptr);
    owner.Move(0, 2);  // moving keeps the object alive
    EXPECT_EQ(freed, 0);
    EXPECT_EQ(owner.Objects(2), first);
    owner.Delete(2);
    EXPECT_EQ(freed, 1);

    TStringList view;  // not owning: Assign copies the lines and their objects
    view.Assign(owner);
    EXPECT_EQ(Lines(view), (QStringList{"second", "third", "none"}));
    EXPECT_EQ(view.Objects(0), owner.Objects(0));
    // Clearing a list that does not own its objects leaves them alive, so the count below stays at
    // 1.
    view.Clear();
    EXPECT_EQ(freed, 1);
  }
  EXPECT_EQ(freed, 3);  // the owner frees the rest when it goes
}

TEST(StringListTest, ChangeEventsAndUpdates) {
  TStringList list;
  QStringList events;
  // Each event records the count at that moment: the old one before a change and the new one after
  // it.
  list.OnChanging = [&](TObject* sender) {
    EXPECT_EQ(sender, &list);
    events << QStringLiteral("changing:%1").arg(list.Count());
  };
  list.OnChange = [&](TObject*) { events << QStringLiteral("change:%1").arg(list.Count()); };
  list.Add(QStringLiteral("a"));
  EXPECT_EQ(events, (QStringList{"changing:0", "change:1"}));

  events.clear();
  list.BeginUpdate();
  // Updates nest. The outermost BeginUpdate announces the change and the matching EndUpdate
  // reports it, so the inner pair is silent. One line is added and one deleted in between, hence a
  // count of 1 in both events.
  list.BeginUpdate();
  list.Add(QStringLiteral("b"));
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(events, (QStringList{"changing:1"}));
  list.EndUpdate();
  EXPECT_EQ(events, (QStringList{"changing:1", "change:1"}));

  // Text and CommaText replace the lines as one change.
  events.clear();
  list.SetCommaText(QStringLiteral("x,y,z"));
  EXPECT_EQ(events, (QStringList{"changing:1", "change:3"}));
  events.clear();
  list.Clear();
  list.Clear();  // nothing to clear: no events
  EXPECT_EQ(events, (QStringList{"changing:3", "change:0"}));
}
