#pragma once
// Lookup datasets of the value lists of enumerated object-server fields: a
// (key, text) record per value of the list, the key the enumerated integer,
// the text its text in the session's language. The values are fetched from
// the server on first use and again after the session, the table, the field
// or the base id changed.

#include "data/OVDataSet_CMP.h"
#include "foundation/OVLookupDataSet_UNT.h"

class OVOSORVANE20_EXPORT TOVCustomEnumLookupDataSet : public TOVCustomLookupDataSet {
  OV_CLASS(TOVCustomEnumLookupDataSet, TOVCustomLookupDataSet)
 public:
  explicit TOVCustomEnumLookupDataSet(TComponent* owner);
  ~TOVCustomEnumLookupDataSet() override;

  virtual ComPtr<IOVSession> GetSession();
  // Another session drops the values (unless loading).
  virtual void SetSession(IOVSession* session);
  // The id of the value list; -1 for none.
  virtual int32_t GetEnumeratedBaseID() = 0;
  virtual void SetEnumeratedBaseID(int32_t id) {}

 protected:
  // The list's values in the server's order with their texts. A dataset
  // that is open is closed around the fetch and opened again, unless the
  // fetch comes from its own reading of records (whose buffers must stay).
  void RefreshLookupValues() override;
  // A session that is connected (or connects now) and a base id other than -1.
  bool GetLookupValuesAreAvailable() override;
  // Opens itself once loaded.
  void Loaded() override;
  // The values go, to be fetched again; not while loading.
  void DropLookupValues();

  TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
  bool GetFieldData(const TField* field, OleVariant* value) override;
  void InternalLast() override;
  int GetRecordCount() const override;

 private:
  void FetchValues();
  // Counts the record reads under way around a step of the dataset's own.
  template <class F>
  auto Reading(F&& step) const {
    ++m_recordReads;
    struct Done {
      int& reads;
      ~Done() { --reads; }
    } done{m_recordReads};
    return step();
  }

  ComPtr<IOVSession> m_session;
  mutable int m_recordReads = 0;
};

// The value list of an enumerated field of a table.
class OVOSORVANE20_EXPORT TOVEnumLookupDataSet : public TOVCustomEnumLookupDataSet {
  OV_CLASS(TOVEnumLookupDataSet, TOVCustomEnumLookupDataSet)
 public:
  explicit TOVEnumLookupDataSet(TComponent* owner);
  ~TOVEnumLookupDataSet() override;

  TOVTable* DataSet() const { return m_dataSet; }
  // Another table clears a DataField that is no enumerated field of it and
  // drops the values (unless loading).
  void SetDataSet(TOVTable* table);
  // A field path of the table.
  const QString& DataField() const { return m_dataField; }
  void SetDataField(const QString& name);

  // The stored session, else the table's (which is then stored).
  ComPtr<IOVSession> GetSession() override;
  // The field's base id when it is a valid enumerated field; -1 otherwise.
  int32_t GetEnumeratedBaseID() override;
  // The session's description of DataField on the table's class; nullptr
  // without table, field or session.
  const OAFieldDescription* GetDataFieldAPIDecriptionP();
  // A real description (not "id" or "Count()") of an enumerated field.
  bool GetIsDataFieldValid();

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TOVTable* m_dataSet = nullptr;
  QString m_dataField;
};

// A value list given by its id.
class OVOSORVANE20_EXPORT TOVEnumWithIDLookupDataSet : public TOVCustomEnumLookupDataSet {
  OV_CLASS(TOVEnumWithIDLookupDataSet, TOVCustomEnumLookupDataSet)
 public:
  using TOVCustomEnumLookupDataSet::TOVCustomEnumLookupDataSet;

  int32_t EnumeratedBaseID() { return GetEnumeratedBaseID(); }
  int32_t GetEnumeratedBaseID() override { return m_enumeratedBaseID; }
  // Another id drops the values (unless loading).
  void SetEnumeratedBaseID(int32_t id) override;

 private:
  int32_t m_enumeratedBaseID = -1;
};
