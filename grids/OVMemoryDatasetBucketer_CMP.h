#pragma once
// The bucketer dataset: a memory dataset whose cursor is a date bucketer,
// so that grids and charts show the buckets as ordinary records. The
// grouping can change only while the dataset is closed, except the based
// group mode (the grouping of the source rows themselves).

#include <memory>

#include "grids/OVMemoryDataset_CMP.h"
#include "grids/OVRAMCursorBucketer_CMP.h"

class OVORVANE20_EXPORT TOVMemoryDatasetBucketer : public TOVMemoryDataset {
  OV_CLASS(TOVMemoryDatasetBucketer, TOVMemoryDataset)
 public:
  explicit TOVMemoryDatasetBucketer(TComponent* owner);
  ~TOVMemoryDatasetBucketer() override;

  TOVGroupMode BasedGroupMode() const { return m_basedGroupMode; }
  void SetBasedGroupMode(TOVGroupMode mode);
  // The key fields, separated by ";".
  const QString& BucketedField() const { return m_bucketedField; }
  void SetBucketedField(const QString& fields);
  TOVBucketFieldDefs* BucketFieldDefs() const { return m_bucketFieldDefs.get(); }
  void SetBucketFieldDefs(const TOVBucketFieldDefs* defs) { m_bucketFieldDefs->Assign(defs); }
  TOVGroupMode GroupMode() const { return m_groupMode; }
  void SetGroupMode(TOVGroupMode mode);
  // Stored; bucketing does not depend on it.
  bool IsDateTime() const { return m_isDateTime; }
  void SetIsDateTime(bool value);
  // A bucket's date is the first day of its group, else the last.
  bool ShowStartOfGroup() const { return m_showStartOfGroup; }
  void SetShowStartOfGroup(bool value);
  // nullptr while closed.
  TOVRAMCursorBucketer* Get_CursorBucketer() const { return dynamic_cast<TOVRAMCursorBucketer*>(Cursor()); }

 protected:
  void OpenCursor(bool infoQuery) override;

 private:
  TOVGroupMode m_basedGroupMode = ovgrOneDay;
  QString m_bucketedField;
  std::unique_ptr<TOVBucketFieldDefs> m_bucketFieldDefs;
  TOVGroupMode m_groupMode = ovgrOneDay;
  bool m_isDateTime = true;
  bool m_showStartOfGroup = true;
};
