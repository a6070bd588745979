#pragma once
// A memory dataset of periods or markers ("startDate", "endDate", "id" and
// "units") behind a data source; a record posted without an id gets the
// next one, as a server numbering its records would. Dialogs are answered
// and their texts kept.

#include <QtCore/QStringList>
#include <functional>

#include "grids/OVMemoryDataset_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Dialogs.h"
#include "tests/grids/RAMTableFixture.h"

struct TPeriodDataset {
  TPeriodDataset() {
    table = MakeTable({{"startDate", ovrftDateTime}, {"endDate", ovrftDateTime}, {"id", ovrftInteger},
                       {"units", ovrftInteger}});
    dataSet.SetRAMTable(table.get());
    source.SetDataSet(&dataSet);
    dataSet.BeforePost = [this](TDataSet* d) {
      if (refusePost && refusePost()) throw Exception("refused");
      if (d->FieldByName("id")->IsNull()) d->FieldByName("id")->SetAsInteger(++lastId);
    };
  }
  // Adds a record before the dataset opens.
  void Add(TDateTime start, TDateTime end, int id, int units = 0) {
    AddValues(*table, {start, end, id, units});
    lastId = std::max(lastId, id);
  }
  // The records in order, as start, end, id, units.
  std::vector<std::vector<double>> Rows() {
    std::vector<std::vector<double>> rows;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
      rows.push_back({dataSet.FieldByName("startDate")->AsDateTime(), dataSet.FieldByName("endDate")->AsDateTime(),
                      double(dataSet.FieldByName("id")->AsInteger()), double(dataSet.FieldByName("units")->AsInteger())});
    return rows;
  }

  std::unique_ptr<TOVRAMTable> table;
  TOVMemoryDataset dataSet{nullptr};
  TDataSource source{nullptr};
  int lastId = 0;
  std::function<bool()> refusePost;
  QStringList messages;
  TModalDialogHookScope dialogs{[this](const TModalDialog& d) {
    messages << d.Text;
    return 1;
  }};
};
