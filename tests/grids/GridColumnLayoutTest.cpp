// A grid's column layout as text, written and given back.

#include <gtest/gtest.h>

#include "grids/OVDBGrid_CMP.h"
#include "grids/OVGridColumnLayout_UNT.h"

namespace {

// Each entry has the same field=width form as the layout text, so a joined list can be compared
// with what GridColumnLayout writes.
QStringList Order(const TDBGridColumns& columns) {
  QStringList out;
  for (int i = 0; i < columns.Count(); ++i) out << QStringLiteral("%1=%2").arg(columns[i]->FieldName()).arg(columns[i]->Width());
  return out;
}

TEST(GridColumnLayout, TheTextGivesBackOrderAndWidthsAndSkipsWhatItCannotApply) {
  // Named columns move to the front in the order of the text, and the rest follow with their old
  // widths. In the third case only a=30 applies: x is no column, abc no number, one name is empty,
  // -1 and 0 are no widths, and b alone has none.
  const struct {
    const char* layout;
    QStringList expected;
  } cases[] = {
      {"c=50;a=40", {"c=50", "a=40", "b=20"}},
      {"C=50", {"c=50", "a=10", "b=20"}},  // field names in any letter case
      {"x=5;b=abc;=7;c=-1;c=0;b;a=30", {"a=30", "b=20", "c=30"}},
      {"a=30;a=90", {"a=30", "b=20", "c=30"}},  // a column once
      {"", {"a=10", "b=20", "c=30"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    TOVDBGrid grid(nullptr);
    TDBGridColumns& columns = grid.Columns();
    columns.SetState(csCustomized);
    int width = 10;
    for (const char* field : {"a", "b", "c"}) {
      TColumn* column = columns.Add();
      column->SetFieldName(QString::fromLatin1(field));
      column->SetWidth(width);
      width += 10;
    }
    ApplyGridColumnLayout(columns, QString::fromLatin1(c.layout));
    EXPECT_EQ(Order(columns), c.expected);
    // What it writes gives the same layout again.
    const QString written = GridColumnLayout(columns);
    // The written text names every column, also those the input left out: "C=50" comes back as
    // "c=50;a=10;b=20".
    ApplyGridColumnLayout(columns, written);
    EXPECT_EQ(Order(columns), c.expected);
    EXPECT_EQ(written, c.expected.join(u';'));
  }
}

}  // namespace
