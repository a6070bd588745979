#pragma once
// Period lists: every record of a dataset read into a period, what has been
// changed, inserted or deleted since kept per entry and written back on
// request; the questions the calendar asks (which period begins at an
// instant or in a range of days, which would overlap another), and the
// copy, deletion and pasting of the periods of a range of days.

#include <functional>
#include <memory>
#include <vector>

#include "grids/NNList_UNT.h"
#include "grids/OVPeriod_O.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/DBLinks.h"

enum TOVPeriodState { ovpsUnModified, ovpsDirty, ovpsDeleted, ovpsInserted };
// Shown, not shown, shown as removed for this resource.
enum TOVPeriodDisplayType { ovdtVisible, ovdtInvisible, ovdtHidden };

using TOVPeriodInsertionEvent = std::function<void(TObject* sender, TDataSource* ADataSource, TOVPeriod* APeriod)>;
using TOVSaveProgressEvent = std::function<void(TObject* sender, int AProgress)>;
using TOVPeriodIdEvent = std::function<void(TObject* sender, TOVPeriod* APeriod, int AId)>;
using TOVPeriodEvent = std::function<void(TObject* sender, TOVPeriod* APeriod)>;

// One entry of a period list; owns its period and its Links list, which
// holds (for an exception period) the entries of the normal periods it
// overlaps.
class OVORVANE20_EXPORT TOVPeriodBookmark : public TOVNNObject {
  OV_CLASS(TOVPeriodBookmark, TOVNNObject)
 public:
  TOVPeriodBookmark();
  ~TOVPeriodBookmark() override;

  TOVPeriod* Period() const { return m_period.get(); }
  // Takes the period and fires OnChange.
  void SetPeriod(TOVPeriod* period);
  TBookmark DataSetBookmark;
  TOVPeriodState State = ovpsUnModified;
  int32_t PeriodId = 0;
  TOVPeriodDisplayType DisplayType() const { return m_displayType; }
  void SetDisplayType(TOVPeriodDisplayType type);
  TOVNNList& Links() { return m_links; }

  // The handler on the period's OnChange.
  void PeriodChange(TObject* sender);
  TNotifyEvent OnChange;
  void Change();

 private:
  std::unique_ptr<TOVPeriod> m_period;
  TOVPeriodDisplayType m_displayType = ovdtVisible;
  TOVNNList m_links;
};

class OVORVANE20_EXPORT TOVPeriodList : public TComponent {
  OV_CLASS(TOVPeriodList, TComponent)
 public:
  explicit TOVPeriodList(TComponent* owner);
  ~TOVPeriodList() override;

  // Errors are shown (message 14621); the entries read before one stay.
  void LoadPeriods();
  // Writes the changes, from the last entry to the first. An error is shown
  // (message 14622), the dataset's pending change cancelled and the walk
  // ends there; false then.
  bool SavePeriods();
  void ClearPeriodList();

  int Count() const { return int(m_items.size()); }
  TOVPeriodBookmark* GetItems(int index) const;
  // Takes the period; its entry is new (ovpsInserted).
  TOVPeriodBookmark* AddPeriod(TOVPeriod* period);
  void DeletePeriod(TOVPeriod* period);
  // Marks the periods beginning in [AStart, AEnd) deleted.
  void Delete(TDateTime AStart, TDateTime AEnd);
  TOVPeriodBookmark* GetPeriodByDate(TDateTime date) const;
  // Appends the periods beginning on the days AStart to AEnd.
  void GetPeriodsInDateRange(TDateTime AStart, TDateTime AEnd, std::vector<TOVPeriod*>* AList) const;
  // The periods beginning in [AStart, AEnd), as new entries of a new list.
  std::unique_ptr<TOVPeriodList> Copy(TDateTime AStart, TDateTime AEnd) const;
  // Replaces the periods of the target range by those of ASource moved by
  // whole days from ASourceStart; AOther is not used.
  void Paste(TDateTime ATargetStart, TDateTime ATargetEnd, const TOVPeriodList* ASource, TDateTime ASourceStart,
             const TOVPeriodList* AOther = nullptr);
  TOVPeriodBookmark* PeriodIsConflicting(const TOVPeriod* APeriod, TDateTime ABegin, TDateTime AEnd) const;
  void NotifyDeletePeriod(TOVPeriod* period, int id);

  TOVPeriodType PeriodType() const { return m_periodType; }
  // Given to the period of every entry too.
  void SetPeriodType(TOVPeriodType type);
  QString BeginDateDataField() const { return m_beginDateDataField; }
  void SetBeginDateDataField(const QString& name) { m_beginDateDataField = name; }
  QString EndDateDataField() const { return m_endDateDataField; }
  void SetEndDateDataField(const QString& name) { m_endDateDataField = name; }
  QString PeriodIdDataField() const { return m_periodIdDataField; }
  void SetPeriodIdDataField(const QString& name) { m_periodIdDataField = name; }
  // Only stored.
  QString OverrideDataField() const { return m_overrideDataField; }
  void SetOverrideDataField(const QString& name) { m_overrideDataField = name; }
  TDataSource* DataSource() const { return m_dataSource; }
  void SetDataSource(TDataSource* source);

  TOVPeriodInsertionEvent OnPeriodInsertion;
  TOVSaveProgressEvent OnSaveProgress;
  TOVPeriodIdEvent OnDeletePeriod;

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TDataSet* DataSetOrRaise() const;
  void AttachEntry(TOVPeriodBookmark* entry);
  // Shown and taken into account by the queries.
  static bool Counts(const TOVPeriodBookmark& entry);

  std::vector<std::unique_ptr<TOVPeriodBookmark>> m_items;
  TOVPeriodType m_periodType = ovptNormal;
  QString m_beginDateDataField;
  QString m_endDateDataField;
  QString m_periodIdDataField;
  QString m_overrideDataField;
  TDataSource* m_dataSource = nullptr;
};

// The bindings of one period list (not owned), as sub-properties.
class OVORVANE20_EXPORT TOVPeriodListProp : public TPersistent {
  OV_CLASS(TOVPeriodListProp, TPersistent)
 public:
  explicit TOVPeriodListProp(TOVPeriodList* list) : m_list(list) {}

  QString BeginDateDataField() const { return m_list ? m_list->BeginDateDataField() : QString(); }
  void SetBeginDateDataField(const QString& name) {
    if (m_list) m_list->SetBeginDateDataField(name);
  }
  QString EndDateDataField() const { return m_list ? m_list->EndDateDataField() : QString(); }
  void SetEndDateDataField(const QString& name) {
    if (m_list) m_list->SetEndDateDataField(name);
  }
  QString PeriodIdDataField() const { return m_list ? m_list->PeriodIdDataField() : QString(); }
  void SetPeriodIdDataField(const QString& name) {
    if (m_list) m_list->SetPeriodIdDataField(name);
  }
  TDataSource* DataSource() const { return m_list ? m_list->DataSource() : nullptr; }
  void SetDataSource(TDataSource* source) {
    if (m_list) m_list->SetDataSource(source);
  }
  TOVPeriod* GetPeriod(TDateTime date) const;

 protected:
  TOVPeriodList* m_list;
};

class OVORVANE20_EXPORT TOVExceptionPeriodListProp : public TOVPeriodListProp {
  OV_CLASS(TOVExceptionPeriodListProp, TOVPeriodListProp)
 public:
  using TOVPeriodListProp::TOVPeriodListProp;
  QString OverrideDataField() const { return m_list ? m_list->OverrideDataField() : QString(); }
  void SetOverrideDataField(const QString& name) {
    if (m_list) m_list->SetOverrideDataField(name);
  }
};
