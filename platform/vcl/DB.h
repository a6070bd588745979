#pragma once
// The dataset base: a cursor over records that a descendant supplies through a
// small protocol (record buffers, GetRecord, field data as OleVariant,
// bookmarks, the Internal... steps). The base keeps a window of record buffers
// as large as its largest data link needs, and runs the states, navigation and
// editing with their events; field definitions and plain fields live here too.
// Data sources and data links are in DBLinks.h.

#include <QtCore/QByteArray>
#include <QtCore/QFlags>
#include <QtCore/QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "ovorvane20_export.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/SysUtils.h"

class OleVariant;
struct TCurrency;
class TDataLink;
class TDataSet;
class TDataSource;
class TField;
class TFieldDefs;

OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EDatabaseError, Exception)

// The platform's texts.
inline constexpr char SNotEditing[] = "Dataset not in edit or insert mode";
inline constexpr char SDataSetReadOnly[] = "Cannot modify a read-only dataset";
inline constexpr char SDataSetEmpty[] = "Cannot perform this operation on an empty dataset";
inline constexpr char SRecordNotFound[] = "Record not found";
inline constexpr char SDataSetOpen[] = "Cannot perform this operation on an open dataset";
inline constexpr char SDataSetClosed[] = "Cannot perform this operation on a closed dataset";
inline constexpr char SCircularDataLink[] = "Circular datalinks are not allowed";
inline constexpr char SFieldNotFound[] = "Field '%s' not found";
inline constexpr char SFieldReadOnly[] = "Field '%s' cannot be modified";
inline constexpr char SDuplicateFieldName[] = "Duplicate field name '%s'";
inline constexpr char SUnknownFieldType[] = "Field '%s' is of an unknown type";
inline constexpr char SDataSetMissing[] = "Field '%s' has no dataset";
inline constexpr char SInvalidIntegerValue[] = "'%s' is not a valid integer value for field '%s'";
inline constexpr char SInvalidFloatValue[] = "'%s' is not a valid floating point value for field '%s'";
inline constexpr char SInvalidBoolValue[] = "'%s' is not a valid boolean value for field '%s'";
inline constexpr char SFieldRangeError[] = "%g is not a valid value for field '%s'. The allowed range is %g to %g";
inline constexpr char SFieldAccessError[] = "Cannot access field '%s' as type %s";
inline constexpr char SFieldValueError[] = "Invalid value for field '%s'";
inline constexpr char SFieldRequired[] = "Field '%s' must have a value";
inline constexpr char SInvalidCalcType[] = "Field '%s' cannot be a calculated or lookup field";
inline constexpr char SLookupInfoError[] = "Lookup information for field '%s' is incomplete";
inline constexpr char STextTrue[] = "True";
inline constexpr char STextFalse[] = "False";

// Raises EDatabaseError; a named component prefixes the message ("Orders: ...").
[[noreturn]] OVORVANE20_EXPORT void DatabaseError(const QString& message, const TComponent* component = nullptr);
// The same with the message made by Format.
[[noreturn]] OVORVANE20_EXPORT void DatabaseErrorFmt(const QString& format, std::initializer_list<TFormatArg> args,
                                                     const TComponent* component = nullptr);

enum TDataSetState {
  dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsInternalCalc
};
// A record is being edited (dsEditModes of the platform).
inline bool IsEditMode(TDataSetState state) { return state == dsEdit || state == dsInsert || state == dsSetKey; }
// Field values may be written (dsWriteModes).
inline bool IsWriteMode(TDataSetState state) { return state != dsInactive && state != dsBrowse; }

enum TDataEvent {
  deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange, deUpdateRecord,
  deUpdateState, deCheckBrowseMode, dePropertyChange, deFocusControl,
  // A persistent field was added to or freed from the dataset (the added
  // field comes with it; none for a freed one).
  deFieldListChange
};
// What comes with a data event: the field of deFieldChange, the number of
// places the buffered records moved for deDataSetScroll.
struct TDataEventInfo {
  TField* field = nullptr;
  int distance = 0;
};

enum TGetMode { gmCurrent, gmNext, gmPrior };
enum TGetResult { grOK, grBOF, grEOF, grError };
enum TBookmarkFlag { bfCurrent, bfBOF, bfEOF, bfInserted };
enum TResyncModeFlag { rmExact = 0x1, rmCenter = 0x2 };
Q_DECLARE_FLAGS(TResyncMode, TResyncModeFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TResyncMode)
enum TDataAction { daFail, daAbort, daRetry };
enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };
enum TFieldType {
  ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
  ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle,
  ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet,
  ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid
};

// A record buffer is a block the descendant lays out; the base only moves it.
using TRecordBuffer = uint8_t*;
// A bookmark holds BookmarkSize bytes as the descendant wrote them; empty is none.
using TBookmark = QByteArray;

using TDataSetNotifyEvent = std::function<void(TDataSet* dataSet)>;
using TDataSetErrorEvent = std::function<void(TDataSet* dataSet, EDatabaseError& error, TDataAction& action)>;
using TFilterRecordEvent = std::function<void(TDataSet* dataSet, bool& accept)>;

using TFieldClass = TClassOf<TField, TComponent*>;

enum TBlobStreamMode { bmRead, bmWrite, bmReadWrite };
class TStream;
enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

using TFieldNotifyEvent = std::function<void(TField* sender)>;
// text comes in empty; displayText tells the display text from the edit text.
using TFieldGetTextEvent = std::function<void(TField* sender, QString& text, bool displayText)>;
using TFieldSetTextEvent = std::function<void(TField* sender, const QString& text)>;

// A field of a dataset: its name, kind and type, and its value in the current
// record, read and written through the dataset's field-data protocol. The
// plain field passes values through as they are; the field classes of
// DBFields.h keep them in their type and give them their texts.
class OVORVANE20_EXPORT TField : public TComponent {
  OV_CLASS(TField, TComponent)
 public:
  explicit TField(TComponent* owner);
  // Freeing a field of an open dataset closes the dataset first.
  ~TField() override;

  TDataSet* DataSet() const { return m_dataSet; }
  // Moves the field into another dataset's field list; both must be closed.
  void SetDataSet(TDataSet* dataSet);

  const QString& FieldName() const { return m_fieldName; }
  void SetFieldName(const QString& name);
  // The definition's number while the dataset is open (1 and up), -1 for a
  // calculated or lookup field, 0 while unbound.
  int FieldNo() const { return m_fieldNo; }
  TFieldKind FieldKind() const { return m_fieldKind; }
  void SetFieldKind(TFieldKind kind);
  TFieldType DataType() const { return m_dataType; }
  // Field classes of one type keep theirs; the plain field takes any.
  virtual void SetFieldType(TFieldType type);
  int Size() const { return m_size; }
  void SetSize(int size);
  // Bytes of the value in the calculated-field area; the place at Offset.
  virtual int DataSize() const { return 0; }
  int Offset() const { return m_offset; }

  bool Required() const { return m_required; }
  void SetRequired(bool required) { m_required = required; }
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly);
  bool Visible() const { return m_visible; }
  void SetVisible(bool visible);
  const QString& DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
  void SetDisplayLabel(const QString& label);
  // The label, or the field name without one.
  QString DisplayName() const { return DisplayLabel(); }
  // The characters a grid column shows of the values: the width set, or
  // the default of the field's type and size.
  int DisplayWidth() const { return m_displayWidth > 0 ? m_displayWidth : DefaultWidth(); }
  // 0 or less: the default again.
  void SetDisplayWidth(int width);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment alignment);
  // The mask an edit control applies; the field itself does not check it.
  const QString& EditMask() const { return m_editMask; }
  void SetEditMask(const QString& mask);
  // The position in the dataset's field list; -1 without a dataset.
  int Index() const;
  // A bound data field, not read-only, of a dataset that can be modified.
  bool CanModify() const;

  // ---- Lookup fields: the value of LookupResultField in the record of
  // LookupDataSet whose LookupKeyFields equal this dataset's KeyFields.
  TDataSet* LookupDataSet() const { return m_lookupDataSet; }
  // Not the field's own dataset; only while the dataset is closed.
  void SetLookupDataSet(TDataSet* dataSet);
  const QString& KeyFields() const { return m_keyFields; }
  void SetKeyFields(const QString& names);
  const QString& LookupKeyFields() const { return m_lookupKeyFields; }
  void SetLookupKeyFields(const QString& names);
  const QString& LookupResultField() const { return m_lookupResultField; }
  void SetLookupResultField(const QString& name);

  // ---- The value
  bool IsNull() const;
  // Null when the field has no value; a field class gives its own type.
  OleVariant Value() const;
  // Null or Empty clears the field.
  void SetValue(const OleVariant& value);
  virtual OleVariant AsVariant() const;
  void SetAsVariant(const OleVariant& value) { SetValue(value); }
  void Clear();
  // A null field reads as "", 0, false. A conversion the field's type does
  // not have raises "Cannot access field '...' as type ...".
  virtual QString AsString() const;
  virtual void SetAsString(const QString& value);
  virtual int32_t AsInteger() const;
  virtual void SetAsInteger(int32_t value);
  virtual double AsFloat() const;
  virtual void SetAsFloat(double value);
  virtual TCurrency AsCurrency() const;
  virtual void SetAsCurrency(TCurrency value);
  virtual bool AsBoolean() const;
  virtual void SetAsBoolean(bool value);
  virtual TDateTime AsDateTime() const;
  virtual void SetAsDateTime(TDateTime value);

  // ---- Texts: OnGetText, else the field's own text (GetText).
  QString DisplayText() const;
  // The edit text; setting it goes through OnSetText, else SetText.
  QString Text() const;
  void SetText(const QString& text);

  // Runs OnValidate for a value about to be written; while it runs, the
  // field reads as that value. Descendants call it from SetFieldData.
  void Validate(const OleVariant& value);
  // OnChange; the dataset calls it for deFieldChange.
  virtual void Change();

  // Releases what the field holds for the record being edited (blob data).
  virtual void FreeBuffers() {}
  // Gives the focus to the data-aware controls that show the field.
  void FocusControl();

  // The value as DataSize bytes (the calculated-field area) and back.
  virtual void WriteNativeData(const OleVariant& value, uint8_t* data) const {}
  virtual OleVariant ReadNativeData(const uint8_t* data) const;

  TFieldNotifyEvent OnChange;
  TFieldNotifyEvent OnValidate;
  TFieldGetTextEvent OnGetText;
  TFieldSetTextEvent OnSetText;

 protected:
  // The text for DisplayText (displayText) or Text; the base gives AsString.
  virtual void GetText(QString& text, bool displayText) const;
  virtual void ApplyText(const QString& text) { SetAsString(text); }
  // A value of any type (not Null or Empty) written through Value.
  virtual void SetVarValue(const OleVariant& value);
  // The value of the current record (the one being validated while
  // OnValidate runs); false when there is none.
  bool GetData(OleVariant& value) const;
  // Writes through the dataset; Null clears.
  void SetData(const OleVariant& value);
  // For a field class: its type, kept whatever a definition says.
  void SetDataType(TFieldType type);
  [[noreturn]] void AccessError(const char* typeName) const;
  // The display width by type and size: 10 characters here.
  virtual int DefaultWidth() const { return 10; }
  // A property that data-aware controls show has changed; with
  // layoutAffected, their columns or layout must be rebuilt.
  void PropertyChanged(bool layoutAffected);
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TDataSet;
  TDataSet* CheckDataSet() const;
  void CheckInactive() const;
  // Binding a lookup field checks its names and opens its lookup dataset.
  void CheckLookup() const;
  void CalcLookupValue();

  TDataSet* m_dataSet = nullptr;
  TDataSet* m_lookupDataSet = nullptr;
  const OleVariant* m_validating = nullptr;
  QString m_fieldName;
  QString m_displayLabel;
  QString m_editMask;
  QString m_keyFields;
  QString m_lookupKeyFields;
  QString m_lookupResultField;
  TFieldKind m_fieldKind = fkData;
  TFieldType m_dataType = ftUnknown;
  TAlignment m_alignment = taLeftJustify;
  int m_fieldNo = 0;
  int m_size = 0;
  int m_offset = 0;
  int m_displayWidth = 0;
  bool m_typeFixed = false;
  bool m_required = false;
  bool m_readOnly = false;
  bool m_visible = true;
};

// The fields of one dataset in their order.
class OVORVANE20_EXPORT TFields : public TObject {
  OV_CLASS(TFields, TObject)
 public:
  explicit TFields(TDataSet* dataSet) : m_dataSet(dataSet) {}
  TDataSet* DataSet() const { return m_dataSet; }
  int Count() const { return int(m_list.size()); }
  // Raises EListError outside the list.
  TField* Fields(int index) const;
  TField* operator[](int index) const { return Fields(index); }
  int IndexOf(const TField* field) const;
  // By name, case-insensitive; nullptr when there is none.
  TField* FindField(const QString& name) const;
  // Raises "Field '...' not found".
  TField* FieldByName(const QString& name) const;

 private:
  friend class TField;
  friend class TDataSet;
  void CheckFieldName(const QString& name, const TField* except) const;
  void Add(TField* field);
  void Remove(TField* field);

  TDataSet* m_dataSet;
  std::vector<TField*> m_list;
};

// The definition of one field of the records a descendant supplies.
class OVORVANE20_EXPORT TFieldDef : public TCollectionItem {
  OV_CLASS(TFieldDef, TCollectionItem)
 public:
  explicit TFieldDef(TCollection* collection);
  TFieldDef(TFieldDefs* owner, const QString& name, TFieldType dataType, int size, bool required, int fieldNo);

  const QString& Name() const { return m_name; }
  // Unique within the definitions (case-insensitive).
  void SetName(const QString& name);
  TFieldType DataType() const { return m_dataType; }
  void SetDataType(TFieldType dataType) { m_dataType = dataType; }
  int Size() const { return m_size; }
  void SetSize(int size) { m_size = size; }
  bool Required() const { return m_required; }
  void SetRequired(bool required) { m_required = required; }
  int FieldNo() const { return m_fieldNo; }
  void SetFieldNo(int fieldNo) { m_fieldNo = fieldNo; }
  int Precision() const { return m_precision; }
  void SetPrecision(int precision) { m_precision = precision; }
  QString DisplayName() const override { return m_name; }

  TDataSet* DataSet() const;
  // A field of the dataset's class for this definition's type, owned by owner.
  TField* CreateField(TComponent* owner);

 private:
  QString m_name;
  TFieldType m_dataType = ftUnknown;
  int m_size = 0;
  bool m_required = false;
  int m_fieldNo = 0;
  int m_precision = 0;
};

class OVORVANE20_EXPORT TFieldDefs : public TOwnedCollection {
  OV_CLASS(TFieldDefs, TOwnedCollection)
 public:
  explicit TFieldDefs(TDataSet* dataSet);
  TDataSet* DataSet() const { return m_dataSet; }
  // A definition numbered after the last one.
  TFieldDef* Add(const QString& name, TFieldType dataType, int size = 0, bool required = false);
  TFieldDef* Items(int index) const { return static_cast<TFieldDef*>(TCollection::Items(index)); }
  // By name, case-insensitive; -1 / nullptr when there is none.
  int IndexOf(const QString& name) const;
  TFieldDef* FindDef(const QString& name) const;
  // Raises "Field '...' not found".
  TFieldDef* Find(const QString& name) const;
  // Definitions are read from the dataset (InitFieldDefs) until updated;
  // dePropertyChange marks them stale.
  bool Updated() const { return m_updated; }
  void SetUpdated(bool updated) { m_updated = updated; }
  void Update();

 private:
  TDataSet* m_dataSet;
  bool m_updated = false;
};

class TDataSet;

// The hook a design tool puts on a dataset: it hears each data event of the
// dataset before the data sources do, also while the controls are disabled.
// A dataset has at most one; the dataset frees it when it goes.
class OVORVANE20_EXPORT TDataSetDesigner : public TObject {
  OV_CLASS(TDataSetDesigner, TObject)
 public:
  // Raises EInvalidOperation when the dataset has a designer already.
  explicit TDataSetDesigner(TDataSet* dataSet);
  ~TDataSetDesigner() override;
  TDataSet* DataSet() const { return m_dataSet; }
  // Notes whether the dataset is open, closes it and disables its controls.
  void BeginDesign();
  // Enables the controls and opens the dataset again when it was open.
  void EndDesign();
  virtual void DataEvent(TDataEvent event, TDataEventInfo info) {}

 private:
  TDataSet* m_dataSet;
  bool m_saveActive = false;
  bool m_designing = false;
};

// The dataset base. A descendant implements the protocol below (the pure
// virtual operations and, where it can edit, InternalPost, InternalAddRecord,
// InternalDelete and SetFieldData); everything else is the base's.
class OVORVANE20_EXPORT TDataSet : public TComponent {
  OV_CLASS(TDataSet, TComponent)
 public:
  explicit TDataSet(TComponent* owner);
  ~TDataSet() override;
  // Closes the dataset (no close events), lets its data sources go and frees its fields.
  void BeforeDestruction() override;

  // ---- Opening and state
  bool Active() const { return m_state != dsInactive; }
  void SetActive(bool active);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return m_state; }
  void CheckActive() const;
  void CheckInactive() const;
  // Posts a modified edit, cancels an unmodified one.
  void CheckBrowseMode();

  // The design tool's hook, or nullptr.
  TDataSetDesigner* Designer() const { return m_designer; }

  // ---- Fields
  TFields& Fields() { return *m_fields; }
  const TFields& Fields() const { return *m_fields; }
  int FieldCount() const { return m_fields->Count(); }
  TFieldDefs& FieldDefs() { return *m_fieldDefs; }
  TField* FindField(const QString& name) const { return m_fields->FindField(name); }
  TField* FieldByName(const QString& name) const { return m_fields->FieldByName(name); }
  // The fields were created at open from the definitions (none were persistent).
  bool DefaultFields() const { return m_defaultFields; }
  int CalcFieldsSize() const { return m_calcFieldsSize; }
  // The fields named in "a;b" (blanks around a name are dropped); an
  // unknown name raises "Field '...' not found".
  std::vector<TField*> GetFieldList(const QString& names) const;
  // The value of one field, or a variant array of the values of several.
  OleVariant FieldValues(const QString& names) const;
  // One value, or a variant array with one value per field.
  void SetFieldValues(const QString& names, const OleVariant& values);

  // ---- Navigation
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  // The number of records actually moved (negative backwards).
  int MoveBy(int distance);
  bool Bof() const { return m_bof; }
  bool Eof() const { return m_eof; }
  int RecNo() const { return GetRecNo(); }
  // Nothing by default; a sequenced descendant moves to that record.
  virtual void SetRecNo(int recNo) {}
  int RecordCount() const { return GetRecordCount(); }
  bool IsEmpty() const;
  virtual bool IsSequenced() const { return true; }
  void Refresh();
  // Refills the buffers around the cursor's record: rmExact raises "Record
  // not found" when the cursor stands on none; rmCenter puts it mid-window.
  void Resync(TResyncMode mode);
  // Puts the cursor on the active record / forgets where the cursor is.
  void UpdateCursorPos();
  void CursorPosChanged() { m_currentRecord = -1; }

  // ---- Bookmarks
  TBookmark GetBookmark() const;
  TBookmark Bookmark() const { return GetBookmark(); }
  void SetBookmark(const TBookmark& bookmark) { GotoBookmark(bookmark); }
  void GotoBookmark(const TBookmark& bookmark);
  static void FreeBookmark(TBookmark& bookmark) { bookmark.clear(); }
  bool BookmarkAvailable() const;
  int BookmarkSize() const { return m_bookmarkSize; }
  // By default: a bookmark of this dataset's size while open.
  virtual bool BookmarkValid(const TBookmark& bookmark) const;
  // -1, 0 or 1 in record order. An empty bookmark comes before any other;
  // two others are compared by the descendant (CompareBookmarkData).
  virtual int CompareBookmarks(const TBookmark& bookmark1, const TBookmark& bookmark2) const;

  // ---- Editing
  void Edit();
  void Insert();
  void Append();
  virtual void Post();
  void Cancel();
  void Delete();
  // A new record with the values in field order, written with InternalAddRecord.
  void InsertRecord(const std::vector<OleVariant>& values);
  void AppendRecord(const std::vector<OleVariant>& values);
  // Assigns values to the fields in field order.
  void SetFields(const std::vector<OleVariant>& values);
  // Data links hand over their pending edits.
  void UpdateRecord();
  bool Modified() const { return m_modified; }
  // Off: a field's change does not recompute the calculated fields (they are computed when a record is read).
  bool AutoCalcFields() const { return m_autoCalcFields; }
  void SetAutoCalcFields(bool value) { m_autoCalcFields = value; }
  bool CanModify() const { return GetCanModify(); }

  // A stream over a blob field's data in the record of the current state,
  // for one read or one write; none when the dataset keeps no blob data.
  virtual std::unique_ptr<TStream> CreateBlobStream(TField* field, TBlobStreamMode mode);
  // ---- Searching
  // Moves to the first record whose keyFields hold keyValues (one value, or
  // a variant array for several fields): Null matches a null field; texts
  // compare without case with loCaseInsensitive and by their start with
  // loPartialKey. Whether one was found; the dataset stays put otherwise.
  virtual bool Locate(const QString& keyFields, const OleVariant& keyValues, TLocateOptions options);
  // The resultFields' values (see FieldValues) of the first record that
  // keyFields match exactly; Null when none does. The dataset does not move.
  virtual OleVariant Lookup(const QString& keyFields, const OleVariant& keyValues, const QString& resultFields);

  // ---- Data-aware controls
  // Counted: events are held back until the last EnableControls, which sends
  // one change (a layout change when the layout changed meanwhile).
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return m_disableCount != 0; }
  virtual void DataEvent(TDataEvent event, TDataEventInfo info = {});

  // ---- Filtering: a descendant consults OnFilterRecord while Filtered.
  bool Filtered() const { return m_filtered; }
  virtual void SetFiltered(bool filtered) { m_filtered = filtered; }
  const TFilterRecordEvent& OnFilterRecord() const { return m_onFilterRecord; }
  virtual void SetOnFilterRecord(const TFilterRecordEvent& event) { m_onFilterRecord = event; }

  // ---- Master and detail
  // The master's data source of a detail dataset.
  virtual TDataSource* GetDataSource() const { return nullptr; }
  // The chain of masters from source leads to this dataset.
  bool IsLinkedTo(const TDataSource* source) const;

  // ---- Events
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit, BeforePost, AfterPost;
  TDataSetNotifyEvent BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent OnNewRecord;
  // Computes the calculated fields of a record (the state is dsCalcFields).
  TDataSetNotifyEvent OnCalcFields;
  TDataSetErrorEvent OnPostError, OnDeleteError, OnEditError;

 protected:
  // ---- The protocol of a descendant
  virtual TRecordBuffer AllocRecordBuffer() = 0;
  virtual void FreeRecordBuffer(TRecordBuffer& buffer) = 0;
  virtual int GetRecordSize() const { return 0; }
  // Fills buffer with the current, next or prior record and moves the cursor.
  virtual TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) = 0;
  // Whether the field has a value in the record of the current state; the
  // value goes to value unless it is nullptr (then it is a null test).
  virtual bool GetFieldData(const TField* field, OleVariant* value) = 0;
  // Writes the field in the record of the current state (Null or Empty
  // clears it) and sends deFieldChange. The base raises the read-only error.
  virtual void SetFieldData(TField* field, const OleVariant& value);
  virtual void GetBookmarkData(TRecordBuffer buffer, uint8_t* data) const = 0;
  virtual void SetBookmarkData(TRecordBuffer buffer, const uint8_t* data) = 0;
  virtual TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) const = 0;
  virtual void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) = 0;
  // The order of two non-empty bookmarks (negative, 0, positive).
  virtual int CompareBookmarkData(const TBookmark& bookmark1, const TBookmark& bookmark2) const = 0;
  virtual void InternalGotoBookmark(const TBookmark& bookmark) = 0;
  virtual void InternalSetToRecord(TRecordBuffer buffer) = 0;
  virtual void InternalOpen() = 0;
  virtual void InternalClose() = 0;
  virtual bool IsCursorOpen() const = 0;
  virtual void InternalInitFieldDefs() = 0;
  virtual void InternalFirst() = 0;
  virtual void InternalLast() = 0;
  virtual void InternalInitRecord(TRecordBuffer buffer) = 0;
  // InternalInitRecord, the calculated fields cleared, the flag bfInserted.
  virtual void InitRecord(TRecordBuffer buffer);
  virtual void ClearCalcFields(TRecordBuffer buffer) {}
  // Computes the calculated fields of buffer (the state is dsCalcFields):
  // the lookup fields, then OnCalcFields.
  virtual void CalculateFields(TRecordBuffer buffer);
  // Writes the record being edited or inserted; the cursor stands on it after.
  virtual void InternalPost();
  // Writes buffer as a new record at the cursor, or at the end with append.
  virtual void InternalAddRecord(TRecordBuffer buffer, bool append);
  // Deletes the record the cursor stands on.
  virtual void InternalDelete();
  virtual void InternalEdit() {}
  virtual void InternalInsert() {}
  virtual void InternalCancel() {}
  virtual void InternalRefresh() {}
  // Called inside a catch block for an exception the dataset cannot pass on;
  // the base raises it again.
  virtual void InternalHandleException();
  virtual bool GetCanModify() const { return true; }
  virtual int GetRecNo() const { return -1; }
  virtual int GetRecordCount() const { return -1; }
  // The field class for a definition's type (the plain field for every known type).
  virtual TFieldClass GetFieldClass(TFieldType type) const;
  virtual void OpenCursor(bool infoQuery);
  virtual void CloseCursor();

  virtual void DoBeforeOpen() { Fire(BeforeOpen); }
  virtual void DoAfterOpen() { Fire(AfterOpen); }
  virtual void DoBeforeClose() { Fire(BeforeClose); }
  virtual void DoAfterClose() { Fire(AfterClose); }
  virtual void DoBeforeInsert() { Fire(BeforeInsert); }
  virtual void DoAfterInsert() { Fire(AfterInsert); }
  virtual void DoBeforeEdit() { Fire(BeforeEdit); }
  virtual void DoAfterEdit() { Fire(AfterEdit); }
  virtual void DoBeforePost() { Fire(BeforePost); }
  virtual void DoAfterPost() { Fire(AfterPost); }
  virtual void DoBeforeCancel() { Fire(BeforeCancel); }
  virtual void DoAfterCancel() { Fire(AfterCancel); }
  virtual void DoBeforeDelete() { Fire(BeforeDelete); }
  virtual void DoAfterDelete() { Fire(AfterDelete); }
  virtual void DoBeforeScroll() { Fire(BeforeScroll); }
  virtual void DoAfterScroll() { Fire(AfterScroll); }
  virtual void DoOnNewRecord() { Fire(OnNewRecord); }
  virtual void DoOnCalcFields() { Fire(OnCalcFields); }

  void Loaded() override;
  // For a descendant's destructor (a plain delete skips BeforeDestruction):
  // closes while the descendant is still complete, without close events.
  void CloseBeforeDestroy();

  // ---- Helpers for descendants
  void SetState(TDataSetState state);
  // A state for a moment (calculating, filtering) that no control hears of.
  TDataSetState SetTempState(TDataSetState state);
  void RestoreState(TDataSetState state);
  void SetModified(bool modified) { m_modified = modified; }
  void SetBookmarkSize(int size) { m_bookmarkSize = size; }
  void CheckCanModify() const;
  // Runs operation after putting the cursor on the active record; an
  // EDatabaseError goes to errorEvent: daFail raises it again, daAbort
  // aborts silently, daRetry runs the operation again.
  void CheckOperation(const std::function<void()>& operation, const TDataSetErrorEvent& errorEvent);
  void GetCalcFields(TRecordBuffer buffer);
  // The calculated-field area of a record, laid out by the base: at each
  // calculated or lookup field's Offset a has-value byte, then its
  // DataSize bytes. A descendant keeps CalcFieldsSize bytes per record
  // buffer and reads and writes those fields through these two.
  bool GetCalcFieldData(const uint8_t* calcArea, const TField* field, OleVariant* value) const;
  void SetCalcFieldData(uint8_t* calcArea, const TField* field, const OleVariant& value) const;
  void CreateFields();
  void DestroyFields();
  // A field was added (field) or freed (nullptr); a descendant raises
  // deFieldListChange for its persistent fields.
  virtual void FieldListChanged(TField* field) {}
  // Binding gives data fields their definition's number (an unknown name
  // raises) and calculated fields their place in the calculated-field area.
  void BindFields(bool binding);
  void InitFieldDefs();
  void FreeFieldBuffers();
  void ClearBuffers();
  void ActivateBuffers();

  // ---- The buffer window
  int BufferCount() const { return m_bufferCount; }
  // Buffers holding records (0 .. BufferCount).
  int BufferedRecordCount() const { return m_recordCount; }
  int ActiveRecord() const { return m_activeRecord; }
  TRecordBuffer ActiveBuffer() const { return m_buffers.empty() ? nullptr : m_buffers[size_t(m_activeRecord)]; }
  // Buffers(BufferCount()) is the spare the next record is read into.
  TRecordBuffer Buffers(int index) const;
  TRecordBuffer CalcBuffer() const { return m_calcBuffer; }

 private:
  friend class TField;
  friend class TFieldDef;
  friend class TFieldDefs;
  friend class TDataSource;
  friend class TDataLink;
  friend class TDataSetDesigner;

  void Fire(const TDataSetNotifyEvent& event) {
    if (event) event(this);
  }
  void DoInternalOpen();
  void AddDataSource(TDataSource* source);
  void RemoveDataSource(TDataSource* source);
  template <class F>
  void ForEachDataLink(F&& visit) const;
  void UpdateBufferCount();
  void SetBufferCount(int count);
  void FreeBuffers();
  void MoveBuffer(int from, int to);
  void SetCurrentRecord(int index);
  bool GetNextRecord();
  bool GetPriorRecord();
  int GetNextRecords();
  int GetPriorRecords();
  void ShiftLinks(int distance);
  void GoToEnd(bool last);
  void UpdateCalcFields();
  void BeginInsertAppend();
  void EndInsertAppend();
  void AbandonInsert();
  void PostWith(const std::function<void()>& write);
  void AddRecord(const std::vector<OleVariant>& values, bool append);
  bool FindRecord(const QString& keyFields, const OleVariant& keyValues, TLocateOptions options,
                  const std::function<void()>& atMatch);

  std::unique_ptr<TFields> m_fields;
  std::unique_ptr<TFieldDefs> m_fieldDefs;
  std::vector<TDataSource*> m_dataSources;
  std::vector<TRecordBuffer> m_buffers;  // BufferCount + 1 while open
  TRecordBuffer m_calcBuffer = nullptr;
  TDataSetState m_state = dsInactive;
  TDataSetState m_disableState = dsInactive;
  TDataEvent m_enableEvent = deDataSetChange;
  TDataSetDesigner* m_designer = nullptr;
  TFilterRecordEvent m_onFilterRecord;
  int m_bufferCount = 0;
  int m_recordCount = 0;
  int m_activeRecord = 0;
  int m_currentRecord = -1;  // the buffer the cursor stands on; -1 unknown
  int m_bookmarkSize = 0;
  int m_calcFieldsSize = 0;
  int m_disableCount = 0;
  bool m_bof = true;
  bool m_eof = true;
  bool m_modified = false;
  bool m_autoCalcFields = true;
  bool m_filtered = false;
  bool m_defaultFields = false;
  bool m_internalCalcFields = false;
  bool m_streamedActive = false;
};
