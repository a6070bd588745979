#pragma once
// Builds the tree structures of a selector's data module: each level reads
// its table through one data source per table, made on first use and owned
// by the module.

#include <initializer_list>
#include <map>

#include "data/OVDataSet_CMP.h"
#include "pickers/OVTreeViewPickerStructure_CMP.h"
#include "platform/vcl/DBLinks.h"

// A master-detail entry: master field -> detail field [child-check field].
struct TOVPickerPairSpec {
  const char* master;
  const char* detail;
  const char* childCheck;
};

class TOVPickerLevelBuilder {
 public:
  explicit TOVPickerLevelBuilder(TComponent& module) : m_module(module) {}

  TOVTreeViewPickerStructure* Structure(const QString& name) {
    m_structure = MakeComponent<TOVTreeViewPickerStructure>(m_module, name);
    return m_structure;
  }
  TOVPickerLevel* Level(const char* id, const char* parentID, TDataSet* table, const char* display,
                        const QString& token, std::initializer_list<TOVPickerPairSpec> pairs, const char* key = "id") {
    TOVPickerLevel* level = m_structure->Structure().Add();
    level->ID = QString::fromLatin1(id);
    level->ParentID = QString::fromLatin1(parentID);
    level->Datasource = SourceOf(table);
    level->DisplayField = QString::fromLatin1(display);
    level->KeyField = QString::fromLatin1(key);
    level->Token = token;
    for (const TOVPickerPairSpec& spec : pairs) {
      TOVPickerMasterDetails* pair = level->MasterDetails().Add();
      pair->MasterField = QString::fromLatin1(spec.master);
      pair->DetailField = QString::fromLatin1(spec.detail);
      pair->ChildCheckField = QString::fromLatin1(spec.childCheck);
    }
    return level;
  }

 private:
  TDataSource* SourceOf(TDataSet* table) {
    TDataSource*& source = m_sources[table];
    if (!source) {
      source = MakeComponent<TDataSource>(m_module, table->Name() + QStringLiteral("LevelSource"));
      source->SetDataSet(table);
    }
    return source;
  }

  TComponent& m_module;
  TOVTreeViewPickerStructure* m_structure = nullptr;
  std::map<TDataSet*, TDataSource*> m_sources;
};
