#pragma once
// Data sources and data links: how grids and data-aware controls follow a
// dataset. A data source passes the dataset's events to its links; a link
// sees a window of BufferCount records of the dataset's buffers (the dataset
// keeps as many buffers as its largest link asks for). The bookmark list holds
// the rows selected in a grid, in record order.

#include <QtCore/QString>
#include <functional>
#include <vector>

#include "ovorvane20_export.h"
#include "platform/vcl/DB.h"

using TDataChangeEvent = std::function<void(TObject* sender, TField* field)>;

class OVORVANE20_EXPORT TDataSource : public TComponent {
  OV_CLASS(TDataSource, TComponent)
 public:
  explicit TDataSource(TComponent* owner);
  ~TDataSource() override;

  TDataSet* DataSet() const { return m_dataSet; }
  // Raises the circular-link error when dataSet's masters lead back here.
  void SetDataSet(TDataSet* dataSet);
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // The dataset's state; dsInactive while disabled or without a dataset.
  TDataSetState State() const { return m_state; }
  // Starts editing the dataset's record when it is browsing.
  void Edit();
  // dataSet or one of its masters is linked to this source.
  bool IsLinkedTo(const TDataSet* dataSet) const;

  TNotifyEvent OnStateChange;
  // The field of a field change; nullptr for a change of record or dataset.
  TDataChangeEvent OnDataChange;
  TNotifyEvent OnUpdateData;

 private:
  friend class TDataSet;
  friend class TDataLink;
  void AddDataLink(TDataLink* link);
  void RemoveDataLink(TDataLink* link);
  void DataEvent(TDataEvent event, TDataEventInfo info);
  void NotifyDataLinks(TDataEvent event, TDataEventInfo info);
  void UpdateState();
  void SetState(TDataSetState state);

  TDataSet* m_dataSet = nullptr;
  std::vector<TDataLink*> m_dataLinks;
  TDataSetState m_state = dsInactive;
  bool m_enabled = true;
};

class OVORVANE20_EXPORT TDataLink : public TPersistent {
  OV_CLASS(TDataLink, TPersistent)
 public:
  TDataLink() = default;
  ~TDataLink() override;
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return m_dataSource; }
  void SetDataSource(TDataSource* source);
  TDataSet* DataSet() const;
  // The source is active (enabled, its dataset open).
  bool Active() const { return m_active; }
  // The active record's row in this link's window.
  int ActiveRecord() const;
  // Makes row the dataset's active record without any event (a grid
  // painting its rows); a row outside the window raises EListError.
  void SetActiveRecord(int row);
  int BufferCount() const { return m_bufferCount; }
  void SetBufferCount(int count);
  // Rows of the window that hold records.
  int RecordCount() const;
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly);
  virtual bool Editing() const { return m_editing; }
  // Starts editing unless read-only; whether the link is editing after.
  virtual bool Edit();
  // Hands over the control's pending edit (UpdateData).
  void UpdateRecord();

 protected:
  virtual void ActiveChanged() {}
  virtual void CheckBrowseMode() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  // The window moved by distance rows (positive: towards later records).
  virtual void DataSetScrolled(int distance) { DataSetChanged(); }
  virtual void EditingChanged() {}
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(TField* field) {}
  virtual void UpdateData() {}
  // The field asked for the focus of its controls.
  virtual void FocusControl(TField* field) {}

 private:
  friend class TDataSource;
  friend class TDataSet;
  void DataEvent(TDataEvent event, TDataEventInfo info);
  void UpdateState();
  void SetActive(bool active);
  void SetEditing(bool editing);
  // Keeps the window inside the buffers and around the active record.
  void UpdateRange();

  TDataSource* m_dataSource = nullptr;
  int m_firstRecord = 0;  // the dataset buffer of the window's first row
  int m_bufferCount = 1;
  bool m_active = false;
  bool m_editing = false;
  bool m_readOnly = false;
  bool m_updating = false;
};

// The link of a control that shows one field.
class OVORVANE20_EXPORT TFieldDataLink : public TDataLink {
  OV_CLASS(TFieldDataLink, TDataLink)
 public:
  // The field named FieldName while the link is active; nullptr otherwise.
  TField* Field() const { return m_field; }
  const QString& FieldName() const { return m_fieldName; }
  // An unknown name raises "Field '...' not found" while active.
  void SetFieldName(const QString& name);
  TComponent* Control() const { return m_control; }
  void SetControl(TComponent* control) { m_control = control; }
  // Not read-only and the field can be modified.
  bool CanModify() const;
  bool Editing() const override { return m_fieldEditing; }
  bool Edit() override;
  // The control changed the value; UpdateRecord then asks it (OnUpdateData).
  void Modified() { m_modified = true; }
  bool IsModified() const { return m_modified; }
  // Shows the field's value again, dropping the control's change.
  void Reset() { RecordChanged(nullptr); }

  TNotifyEvent OnDataChange;
  TNotifyEvent OnEditingChange;
  TNotifyEvent OnUpdateData;
  TNotifyEvent OnActiveChange;

 protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void LayoutChanged() override;
  void RecordChanged(TField* field) override;
  void UpdateData() override;
  // Focuses the control when it is a widget showing that field.
  void FocusControl(TField* field) override;

 private:
  void UpdateField();
  void SetField(TField* field);
  void SetFieldEditing(bool editing);

  TField* m_field = nullptr;
  QString m_fieldName;
  TComponent* m_control = nullptr;
  bool m_fieldEditing = false;
  bool m_modified = false;
};

// Bookmarks of selected rows, kept in record order (the dataset's
// CompareBookmarks), so that Find is a binary search.
class OVORVANE20_EXPORT TBookmarkList : public TObject {
  OV_CLASS(TBookmarkList, TObject)
 public:
  explicit TBookmarkList(TDataLink* link) : m_link(link) {}

  int Count() const { return int(m_list.size()); }
  // Raises EListError outside the list.
  const TBookmark& Items(int index) const;
  bool CurrentRowSelected() const;
  void SetCurrentRowSelected(bool selected);
  // Where bookmark is or would go; whether it is there.
  bool Find(const TBookmark& bookmark, int& index) const;
  int IndexOf(const TBookmark& bookmark) const;
  void Clear();
  // Deletes the selected records from the dataset.
  void Delete();
  // Drops bookmarks the dataset no longer knows; whether any was dropped.
  bool Refresh();
  // The owner's link opened or closed; a closed link clears the list.
  void LinkActive(bool active);

  TNotifyEvent OnChange;

 private:
  TDataSet* CheckedDataSet() const;
  void Changed();

  TDataLink* m_link;
  std::vector<TBookmark> m_list;
};
