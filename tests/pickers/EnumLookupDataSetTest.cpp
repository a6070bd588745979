// Enumeration lookup datasets over the demo's value lists: the server's order
// and the two sort orders, the ways to have no values (and no fetch), a table
// without the field, and an open dataset around a fetch.

#include <QtCore/QStringList>

#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DBFields.h"
#include "tests/pickers/PickersFixture.h"

namespace {

// "key=text" of each value, in the collection's order; empty without values.
QStringList Values(TOVCustomLookupDataSet& lookup) {
  QStringList values;
  if (TOVLookupValues* list = lookup.GetLookupValues())
    for (int i = 0; i < list->Count(); ++i)
      values << QStringLiteral("%1=%2").arg(list->Items(i)->Key()).arg(list->Items(i)->Text());
  return values;
}

// The same from the records of the open dataset.
QStringList Records(TDataSet& lookup) {
  QStringList records;
  for (lookup.First(); !lookup.Eof(); lookup.Next())
    records << QStringLiteral("%1=%2").arg(lookup.FieldByName(QStringLiteral("ID"))->AsInteger())
                                      .arg(lookup.FieldByName(QStringLiteral("String"))->AsString());
  return records;
}

}  // namespace

class EnumLookupDataSetTest : public PickersFixture {};

TEST_F(EnumLookupDataSetTest, ListsTheConstraintTypesInTheServersOrderOrSorted) {
  const QStringList inServerOrder{"1=Constrained", "2=Unconstrained", "3=Time Fenced"};
  struct Case {
    TOVLookupSortOrder order;
    QStringList values;
  };
  for (const Case& c : {Case{ovlsoNone, inServerOrder}, Case{ovlsoKey, inServerOrder},
                        Case{ovlsoText, {"1=Constrained", "3=Time Fenced", "2=Unconstrained"}}}) {
    TOVEnumWithIDLookupDataSet byID(nullptr);
    byID.SetSession(session.get());
    byID.SetSortOrder(c.order);
    byID.SetEnumeratedBaseID(200);
    EXPECT_EQ(Values(byID), c.values) << int(c.order);

    // The same list found from a table's enumerated field, read as records.
    TOVEnumLookupDataSet byField(nullptr);
    byField.SetSortOrder(c.order);
    byField.SetDataSet(&Table(QStringLiteral("BOProductionResource")));
    byField.SetDataField(QStringLiteral("constraintType"));
    EXPECT_EQ(byField.GetEnumeratedBaseID(), 200);
    byField.Open();
    EXPECT_EQ(Records(byField), c.values) << int(c.order);
    EXPECT_EQ(byField.GetSession().get(), static_cast<IOVSession*>(session.get()));
  }
  EXPECT_EQ(Fetches(), 6);
}

TEST_F(EnumLookupDataSetTest, WithoutAValueListThereAreNoValuesAndNoFetch) {
  TOVEnumWithIDLookupDataSet noList(nullptr);
  noList.SetSession(session.get());
  EXPECT_EQ(noList.EnumeratedBaseID(), -1);
  noList.Open();
  EXPECT_EQ(noList.RecordCount(), 0);
  EXPECT_TRUE(Values(noList).isEmpty());

  // A string field has no value list.
  TOVEnumLookupDataSet stringField(nullptr);
  stringField.SetDataSet(&Table(QStringLiteral("BOProductionResource")));
  stringField.SetDataField(QStringLiteral("code"));
  EXPECT_FALSE(stringField.GetIsDataFieldValid());
  EXPECT_EQ(stringField.GetEnumeratedBaseID(), -1);
  EXPECT_TRUE(Values(stringField).isEmpty());
  // Nor the record id.
  stringField.SetDataField(QStringLiteral("id"));
  EXPECT_EQ(stringField.GetEnumeratedBaseID(), -1);

  // No session, or one that cannot connect.
  TOVEnumWithIDLookupDataSet noSession(nullptr);
  noSession.SetEnumeratedBaseID(200);
  EXPECT_TRUE(Values(noSession).isEmpty());
  ComPtr<TOVSessionInterface> refused = new TOVSessionInterface;
  refused->Set_UserName(QString::fromLatin1(orvane::demo::kAdministrator));
  refused->Set_Password(QStringLiteral("not the password"));
  refused->Set_Database(database.get());
  noSession.SetSession(refused.get());
  EXPECT_TRUE(Values(noSession).isEmpty());
  EXPECT_EQ(Fetches(), 0);

  // Once it connects, the values come.
  noSession.SetSession(session.get());
  EXPECT_EQ(Values(noSession).size(), 3);
  EXPECT_EQ(Fetches(), 1);
}

TEST_F(EnumLookupDataSetTest, ATableWithoutTheFieldEmptiesDataField) {
  TOVEnumLookupDataSet lookup(nullptr);
  lookup.SetDataSet(&Table(QStringLiteral("BOProductionResource")));
  lookup.SetDataField(QStringLiteral("constraintType"));
  EXPECT_EQ(Values(lookup).size(), 3);

  // Warehouse items have the field too: it stays, and the values are fetched again.
  lookup.SetDataSet(&Table(QStringLiteral("BOWarehouseItem")));
  EXPECT_EQ(lookup.DataField(), QStringLiteral("constraintType"));
  EXPECT_EQ(Values(lookup).size(), 3);
  EXPECT_EQ(Fetches(), 2);

  lookup.SetDataSet(&Table(QStringLiteral("BOSite")));
  EXPECT_TRUE(lookup.DataField().isEmpty());
  EXPECT_TRUE(Values(lookup).isEmpty());
  EXPECT_EQ(Fetches(), 2);

  // A freed table is forgotten.
  lookup.SetDataSet(&Table(QStringLiteral("BOProductionResource")));
  tables.pop_back();
  EXPECT_EQ(lookup.DataSet(), nullptr);
}

TEST_F(EnumLookupDataSetTest, AnOpenDatasetIsClosedAndOpenedAgainAroundTheFetch) {
  TOVEnumWithIDLookupDataSet lookup(nullptr);
  lookup.SetSession(session.get());
  lookup.Open();
  EXPECT_EQ(lookup.RecordCount(), 0);

  QStringList steps;
  lookup.AfterClose = [&](TDataSet* dataSet) { steps << (dataSet->Active() ? "close (open)" : "close"); };
  lookup.AfterOpen = [&](TDataSet*) { steps << QStringLiteral("open %1").arg(lookup.RecordCount()); };
  TValueListSpy::Instance().onFetch = [&] { steps << (lookup.Active() ? "fetch (open)" : "fetch"); };
  lookup.SetEnumeratedBaseID(200);
  ASSERT_NE(lookup.GetLookupValues(), nullptr);
  EXPECT_EQ(steps, QStringList({"close", "fetch", "open 3"}));
  EXPECT_TRUE(lookup.Active());

  // Fetched while the dataset reads its own records, the values are filled in place.
  steps.clear();
  lookup.SetEnumeratedBaseID(201);
  EXPECT_EQ(Records(lookup), QStringList({"1=Planned", "2=Firm Planned", "3=Confirmed", "4=Released"}));
  EXPECT_EQ(steps, QStringList({"fetch (open)"}));
}
