#pragma once
// Unit-marker lists: every record of a dataset read into a marker, the
// changes kept per entry and written back on request; a marker that would
// overlap another is refused; the markers of a range of days are copied,
// deleted and pasted.

#include <functional>
#include <memory>
#include <vector>

#include "grids/OVNbUnitMarker_O.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/DBLinks.h"

enum TOVNbUnitMarkerState { ovmsUnModified, ovmsDirty, ovmsDeleted, ovmsInserted };

using TOVNbUnitMarkerInsertionEvent =
    std::function<void(TObject* sender, TDataSource* ADataSource, TOVNbUnitMarker* ANbUnitMarker)>;

// One entry of a marker list; owns its marker.
class OVORVANE20_EXPORT TOVNbUnitMarkerBookmark : public TObject {
  OV_CLASS(TOVNbUnitMarkerBookmark, TObject)
 public:
  TOVNbUnitMarkerBookmark();
  ~TOVNbUnitMarkerBookmark() override;

  TOVNbUnitMarker* NbUnitMarker() const { return m_marker.get(); }
  // Takes the marker, listens to its changes and fires OnChange.
  void SetNbUnitMarker(TOVNbUnitMarker* marker);
  TBookmark DataSetBookmark;
  TOVNbUnitMarkerState State = ovmsUnModified;
  int32_t MarkerId = 0;

  void NbUnitMarkerChange(TObject* sender);
  TNotifyEvent OnChange;
  void Change();

 private:
  std::unique_ptr<TOVNbUnitMarker> m_marker;
};

class OVORVANE20_EXPORT TOVNbUnitMarkerList : public TComponent {
  OV_CLASS(TOVNbUnitMarkerList, TComponent)
 public:
  explicit TOVNbUnitMarkerList(TComponent* owner);
  ~TOVNbUnitMarkerList() override;

  // Errors are shown (message 14632); the entries read before one stay.
  void LoadNbUnitMarkers();
  // Writes the changes, from the last entry to the first. An error is shown
  // (message 14633), the dataset's pending change cancelled and the walk
  // ends there; false then.
  bool SaveNbUnitMarkers();
  void ClearNbUnitMarkerList();

  int Count() const { return int(m_items.size()); }
  TOVNbUnitMarkerBookmark* GetItems(int index) const;
  // Takes the marker into a new entry in start order; raises (message 14634)
  // when it overlaps another, and the caller keeps the marker then.
  TOVNbUnitMarkerBookmark* AddNbUnitMarker(TOVNbUnitMarker* marker);
  void DeleteNbUnitMarker(TOVNbUnitMarker* marker);
  // The entry whose marker covers the day of date.
  TOVNbUnitMarkerBookmark* GetNbUnitMarkerByDate(TDateTime date) const;
  // The markers starting from AStart to AEnd (both included), their dates
  // made offsets in days from AStart's day.
  std::unique_ptr<TOVNbUnitMarkerList> Copy(TDateTime AStart, TDateTime AEnd) const;
  // Does nothing.
  std::unique_ptr<TOVNbUnitMarkerList> Cut(TDateTime AStart, TDateTime AEnd) { return nullptr; }
  // Replaces the markers starting in [ATargetStart, ATargetEnd) by those of
  // a copy; an overlap raises and ends the paste there.
  void Paste(TDateTime ATargetStart, TDateTime ATargetEnd, const TOVNbUnitMarkerList* ASource);
  bool MarkerIsConflicting(const TOVNbUnitMarker* AMarker, TDateTime AStart, TDateTime AEnd) const;

  QString StartDateDataField() const { return m_startDateDataField; }
  void SetStartDateDataField(const QString& name) { m_startDateDataField = name; }
  QString EndDateDataField() const { return m_endDateDataField; }
  void SetEndDateDataField(const QString& name) { m_endDateDataField = name; }
  QString IdDataField() const { return m_idDataField; }
  void SetIdDataField(const QString& name) { m_idDataField = name; }
  QString NbUnitsDataField() const { return m_nbUnitsDataField; }
  void SetNbUnitsDataField(const QString& name) { m_nbUnitsDataField = name; }
  TDataSource* DataSource() const { return m_dataSource; }
  void SetDataSource(TDataSource* source);

  TOVNbUnitMarkerInsertionEvent OnNbUnitMarkerInsertion;

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TDataSet* DataSetOrRaise() const;
  void WriteFields(TDataSet& dataSet, const TOVNbUnitMarker& marker) const;

  std::vector<std::unique_ptr<TOVNbUnitMarkerBookmark>> m_items;
  QString m_startDateDataField;
  QString m_endDateDataField;
  QString m_idDataField;
  QString m_nbUnitsDataField;
  TDataSource* m_dataSource = nullptr;
};

// The bindings of one marker list (not owned), as sub-properties.
class OVORVANE20_EXPORT TOVNbUnitMarkerListProp : public TPersistent {
  OV_CLASS(TOVNbUnitMarkerListProp, TPersistent)
 public:
  explicit TOVNbUnitMarkerListProp(TOVNbUnitMarkerList* list) : m_list(list) {}

  QString StartDateDataField() const { return m_list ? m_list->StartDateDataField() : QString(); }
  void SetStartDateDataField(const QString& name) {
    if (m_list) m_list->SetStartDateDataField(name);
  }
  QString EndDateDataField() const { return m_list ? m_list->EndDateDataField() : QString(); }
  void SetEndDateDataField(const QString& name) {
    if (m_list) m_list->SetEndDateDataField(name);
  }
  QString IdDataField() const { return m_list ? m_list->IdDataField() : QString(); }
  void SetIdDataField(const QString& name) {
    if (m_list) m_list->SetIdDataField(name);
  }
  QString NbUnitsDataField() const { return m_list ? m_list->NbUnitsDataField() : QString(); }
  void SetNbUnitsDataField(const QString& name) {
    if (m_list) m_list->SetNbUnitsDataField(name);
  }
  TDataSource* DataSource() const { return m_list ? m_list->DataSource() : nullptr; }
  void SetDataSource(TDataSource* source) {
    if (m_list) m_list->SetDataSource(source);
  }
  TOVNbUnitMarker* GetNbUnitMarker(TDateTime date) const;

 private:
  TOVNbUnitMarkerList* m_list;
};
