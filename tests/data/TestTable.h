#pragma once
// A table of no dataset for the filter, the field names, the master link and
// the cursor: its settings are fields the test sets, its field descriptions
// are loaded from a session's metadata or described by the test, and the
// calls that reach it are logged.

#include <QtCore/QStringList>
#include <deque>
#include <map>

#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "data/OVTableBase.h"

class TTestTable : public TComponent, public TOVTableBase {
  OV_CLASS(TTestTable, TComponent)
 public:
  explicit TTestTable(TComponent* owner = nullptr) : TComponent(owner) {}

  // Settings and state.
  QString tableName;
  int32_t classID = COVAPIInvalidClassID;
  QString indexName;
  QStringList visibleFields;
  int32_t recordCacheSize = 1;
  bool hasMasterSource = false;
  TTestTable* master = nullptr;
  QString masterField;
  bool active = true;
  bool empty = false;
  int32_t recordID = COVAPIInvalidRecordID;
  int32_t recordNumber = 0;
  bool allowCommit = true;
  QStringList calls;

  // A field of the class, held by the table.
  void Describe(const QString& name, int32_t type, const QString& relatedClass = {}) {
    TDescription& d = m_owned.emplace_back();
    d.name = name;
    d.relatedClass = relatedClass;
    d.description.name = d.name.utf16();
    d.description.type = type;
    d.description.relatedClass = relatedClass.isEmpty() ? nullptr : d.relatedClass.utf16();
    m_fields[ClassKey(tableName) + name.toLower()] = &d.description;
  }
  // The fields of the class and of the classes its references lead to, as
  // the session describes them (the session answers last as long as the
  // process).
  void LoadDescriptions(OAHandle session) { m_session = session; }

  TComponent& TableComponent() override { return *this; }
  QString TableName() const override { return tableName; }
  int32_t GetClassID() override { return classID; }
  QString IndexName() const override { return indexName; }
  const OAFieldDescription* FindFieldDescription(const QString& path) override { return Find(tableName, path); }
  QStringList VisibleFieldNames() override { return visibleFields; }
  int32_t RecordCacheSize() const override { return recordCacheSize; }
  bool HasMasterSource() const override { return hasMasterSource || master; }
  TOVTableBase* GetMasterTable() const override { return master; }
  QString MasterField() const override { return masterField; }
  int32_t GetMasterID() override { return master ? master->recordID : COVAPIInvalidRecordID; }
  bool TableActive() const override { return active; }
  bool TableIsEmpty() override { return empty; }
  void CloseTable() override {
    active = false;
    calls << QStringLiteral("close");
  }
  int32_t GetRecordID() override { return recordID; }
  int32_t RecordNumber() override { return recordNumber; }
  void ResyncTable(TResyncMode mode) override {
    calls << ((mode & rmExact) ? QStringLiteral("resync exact") : QStringLiteral("resync"));
  }
  void TableCheckBrowseMode() override { calls << QStringLiteral("check browse mode"); }
  bool DoBeforeCommit() override {
    calls << QStringLiteral("before commit");
    return allowCommit;
  }
  void DoAfterCommit(bool committed) override { calls << QStringLiteral("after commit %1").arg(committed); }
  void RemapID(int32_t oldID, int32_t newID) override { calls << QStringLiteral("remap %1 %2").arg(oldID).arg(newID); }

  // Puts the table into the reading state, as the form reader does.
  void SetReading(bool reading) {
    if (reading)
      BeginLoading();
    else
      EndLoading();
  }

 private:
  struct TDescription {
    QString name, relatedClass;
    OAFieldDescription description{};
  };
  static QString ClassKey(const QString& className) { return className.toLower() + u'/'; }

  const OAFieldDescription* Field(const QString& className, const QString& name) {
    if (auto it = m_fields.find(ClassKey(className) + name.toLower()); it != m_fields.end()) return it->second;
    if (m_session == OA_NULL_HANDLE) return nullptr;
    int32_t count = 0;
    const OAFieldDescription* fields =
        OAGetFields(m_session, TOVAPIString(className).Get(), ovapiTrue, &count);
    for (int32_t i = 0; i < count; ++i)
      if (ConvertAPIStringToWideString(fields[i].name).compare(name, Qt::CaseInsensitive) == 0) return &fields[i];
    return nullptr;
  }
  const OAFieldDescription* Find(const QString& className, const QString& path) {
    const qsizetype dot = path.indexOf(u'.');
    if (dot < 0) return path.compare(u"id", Qt::CaseInsensitive) == 0 ? COVIDFieldDescriptionP : Field(className, path);
    const OAFieldDescription* head = Field(className, path.left(dot));
    const QString rest = path.mid(dot + 1);
    if (!head) return nullptr;
    if (head->type == OA_TYPE_REFERENCE) return Find(ConvertAPIStringToWideString(head->relatedClass), rest);
    if (head->type == OA_TYPE_INDEX && rest.compare(u"Count()", Qt::CaseInsensitive) == 0)
      return COVIndexCountFieldDescriptionP;
    return nullptr;
  }

  std::deque<TDescription> m_owned;
  std::map<QString, const OAFieldDescription*> m_fields;
  OAHandle m_session = OA_NULL_HANDLE;
};
