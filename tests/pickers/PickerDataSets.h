#pragma once
// Test data sets and a structure builder for the picker tests: levels over
// small in-memory data sets of ids, captions and reference fields.

#include <deque>

#include "pickers/OVTreeViewPickerStructure_CMP.h"
#include "tests/platform/vcl/TestDataSet.h"

// One level's data set and source.
struct TLevelData {
  TTestDataSet dataSet;
  TDataSource source{nullptr};
  TLevelData(std::vector<TTestColumn> columns, std::vector<std::vector<OleVariant>> rows) {
    dataSet.columns = std::move(columns);
    for (auto& row : rows) dataSet.AddRow(std::move(row));
    source.SetDataSet(&dataSet);
  }
};

// Levels with their data sets, in one structure.
struct TTestStructure {
  TOVTreeViewPickerStructure structure;
  std::deque<TLevelData> data;

  TOVPickerLevel* Level(const QString& id, const QString& parentID, const QString& token,
                        std::vector<TTestColumn> columns, std::vector<std::vector<OleVariant>> rows,
                        std::vector<std::pair<QString, QString>> pairs = {}, bool recursive = false) {
    TOVPickerLevel* level = structure.Structure().Add();
    level->ID = id;
    level->ParentID = parentID;
    level->Token = token;
    level->KeyField = QStringLiteral("id");
    level->DisplayField = QStringLiteral("name");
    level->Recursive = recursive;
    if (!columns.empty()) {
      TLevelData& d = data.emplace_back(std::move(columns), std::move(rows));
      level->Datasource = &d.source;
    }
    for (const auto& [master, detail] : pairs) {
      TOVPickerMasterDetails* pair = level->MasterDetails().Add();
      pair->MasterField = master;
      pair->DetailField = detail;
    }
    return level;
  }
  TTestDataSet& DataSet(int levelIndex) {
    return *static_cast<TTestDataSet*>(structure.Structure().GetPickerLevel(levelIndex)->DataSet());
  }
};

inline std::vector<TTestColumn> Columns(std::initializer_list<const char*> references = {}) {
  std::vector<TTestColumn> columns{{"id", ftInteger}, {"name", ftString}};
  for (const char* name : references) columns.push_back({name, ftInteger});
  return columns;
}
