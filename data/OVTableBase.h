#pragma once
// What the filter, the field-name collections, the master link and the
// cursor proxy ask of the table that owns them: the table operations they
// use, gathered in one abstract base that the table dataset implements. The
// base owns the table's filter and its sort and distinct field collections.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <memory>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_TLB_Session.h"
#include "ovosorvane20_export.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/DB.h"

class TOVFilter;
class TOVFieldNames;
class TOVSortFields;

// Besides the session's markers for "id" and "Count()", the table's: a
// user-defined field and a field the class does not know.
inline const OAFieldDescription* const COVUserDefinedFieldDescriptionP =
    reinterpret_cast<const OAFieldDescription*>(-3);
inline const OAFieldDescription* const COVUnknownFieldDescriptionP = reinterpret_cast<const OAFieldDescription*>(-4);
// A description of the library: none of the markers.
inline bool IsLibraryFieldDescription(const OAFieldDescription* description) {
  return IsRealFieldDescription(description) && description != COVUserDefinedFieldDescriptionP &&
         description != COVUnknownFieldDescriptionP;
}

// The component is being loaded, read or written.
OVOSORVANE20_EXPORT bool IsComponentStreaming(const TComponent& component);

class OVOSORVANE20_EXPORT TOVTableBase {
 public:
  TOVTableBase();
  virtual ~TOVTableBase();
  TOVTableBase(const TOVTableBase&) = delete;
  TOVTableBase& operator=(const TOVTableBase&) = delete;

  // ---- The component: its name, its state (loading, reading, writing,
  // destroying) and its owner.
  virtual TComponent& TableComponent() = 0;
  bool IsStreaming() { return IsComponentStreaming(TableComponent()); }

  // ---- Class and index
  virtual QString TableName() const = 0;
  // COVAPIInvalidClassID when the class is not known.
  virtual int32_t GetClassID() = 0;
  virtual QString IndexName() const = 0;

  // ---- Fields
  // The description of a field path of the class: a library description or
  // a marker; nullptr when neither the table nor its session knows the path.
  virtual const OAFieldDescription* FindFieldDescription(const QString& path) = 0;
  // The names of the fields the cursor reads, in field order: those with a
  // definition that is neither pseudo nor user-defined and that are visible
  // for the transaction's access.
  virtual QStringList VisibleFieldNames() = 0;
  virtual int32_t RecordCacheSize() const = 0;

  // ---- Filter, sort and distinct fields
  TOVFilter& Filter() const { return *m_filter; }
  TOVSortFields& SortFields() const { return *m_sortFields; }
  TOVFieldNames& DistinctFields() const { return *m_distinctFields; }

  // ---- Master and detail
  // A master data source is set (whatever its dataset).
  virtual bool HasMasterSource() const = 0;
  // The master source's dataset when it is a table of this kind.
  virtual TOVTableBase* GetMasterTable() const = 0;
  virtual QString MasterField() const = 0;
  // The master's record id, or its MasterField's value; COVAPIInvalidRecordID
  // when there is none.
  virtual int32_t GetMasterID() = 0;
  // The class whose index a detail follows: the master's own class when
  // MasterField is empty or the master's "id", else the class the master
  // field refers to; empty without a master table or for a master field
  // that is no reference.
  QString MasterClassName();

  // ---- State and position
  virtual bool TableActive() const = 0;
  virtual bool TableIsEmpty() = 0;
  virtual void CloseTable() = 0;
  // The record id of the record the table stands on; COVAPIInvalidRecordID
  // when none.
  virtual int32_t GetRecordID() = 0;
  // The table's record number (1-based).
  virtual int32_t RecordNumber() = 0;
  // Refills the table's buffers around its record.
  virtual void ResyncTable(TResyncMode mode) = 0;
  // Posts or cancels a pending edit.
  virtual void TableCheckBrowseMode() = 0;

  // ---- Relays of the transaction's commits and id remapping
  // Whether the commit may go ahead.
  virtual bool DoBeforeCommit() = 0;
  virtual void DoAfterCommit(bool committed) = 0;
  virtual void RemapID(int32_t oldID, int32_t newID) = 0;

 private:
  std::unique_ptr<TOVFilter> m_filter;
  std::unique_ptr<TOVSortFields> m_sortFields;
  std::unique_ptr<TOVFieldNames> m_distinctFields;
};
