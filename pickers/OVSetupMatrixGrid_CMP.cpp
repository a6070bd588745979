/*
 * Shows a setup class as an editable grid of changeover durations, from codes down the rows and to
 * codes across the columns, and moves it between datasets and memory. LoadMatrix clears both
 * layers and reads the class, then the resource's overrides, while m_class.Loading leaves object
 * states alone. An edit enters at DataChange, lands in the layer UseOverride selects, and the
 * refill asks ValueTransition again for the duration of each cell. Object states and
 * m_matrixModified carry the changes until SaveMatrix writes them. Loading and saving depend on
 * order: values come before transitions that refer to them.
 */
#include "pickers/OVSetupMatrixGrid_CMP.h"

#include <QtGui/QFontMetrics>
#include <cmath>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVColorScheme_UNT.h"
#include "foundation/OVResourceModuleList_UNT.h"
#include "platform/vcl/DB.h"

namespace {

constexpr int32_t SDefault = 10404;
constexpr int32_t SLoadingFailed = 10405;  // "Loading of the Setup Matrix Failed." LF "%s"

QString LibraryString(int32_t id) {
  QString text;
  TOVResourceModuleList().LoadString(id, text);
  return text;
}

// Compares with the marker exactly, so a duration of 0 is a real value and does not fall back to a
// more general one.
bool IsValid(double duration) { return duration != COVSetupInvalidDuration; }

// Durations are stored as whole seconds; no duration as the invalid one.
int32_t StoredDuration(double duration) {
  // The fraction is cut, not rounded: 90.9 is stored as 90. A missing duration is written as the
  // marker number and not as null, so ReadDuration later passes it on like any value and IsValid
  // rejects it again.
  return IsValid(duration) ? int32_t(std::trunc(duration)) : COVAPIInvalidDuration;
}

TField* FieldOf(TDataSet* dataSet, const QString& name) { return dataSet->FieldByName(name); }

// Sets a duration read from a field unless the field is null.
template <class Set>
void ReadDuration(TDataSet* dataSet, const QString& field, Set set) {
  // A null field leaves the object at its initial COVSetupInvalidDuration, which makes the lookups
  // fall through to the next default.
  TField* f = FieldOf(dataSet, field);
  if (!f->IsNull()) set(f->AsFloat());
}

void WriteDuration(TDataSet* dataSet, const QString& field, double duration) {
  FieldOf(dataSet, field)->SetAsInteger(StoredDuration(duration));
}

void Goto(TDataSet* dataSet, const TBookmark& bookmark) { dataSet->GotoBookmark(bookmark); }

// Records the position and id of a record just posted.
void TakeRecord(TDataSet* dataSet, const QString& idField, TOVSetupObject& object) {
  // Both reads take the dataset's current record, so the dataset has to stand on the posted record
  // when this is called. Later edits and deletions find the record again through this bookmark.
  object.Bookmark = dataSet->GetBookmark();
  object.ID = FieldOf(dataSet, idField)->AsInteger();
}

// Text colour of a duration cell by where it comes from: the resource's own in red.
TColor TypeColor(TOVTransitionType type) { return type >= ovttDefaultDurationOverride ? clRed : clWindowText; }

// Lets the constructor switch loading on inside its initializer list, before the override layer is
// built from the same class.
TOVSetupClass& StartLoading(TOVSetupClass& setupClass) {
  setupClass.Loading = true;
  return setupClass;
}

}  // namespace

// The text is loaded once, on the first call, and then kept. It is more than a caption: it heads
// the default row and column, and the lookup and edit methods compare codes with it to recognise a
// default cell.
const QString& COVDefault() {
  static const QString text = [] {
    const QString loaded = LibraryString(SDefault);
    return loaded.isEmpty() ? QStringLiteral("Default") : loaded;
  }();
  return text;
}

TDataSet* TOVSetupMatrixSource::DataSet() const { return DataSource ? DataSource->DataSet() : nullptr; }

// The override object takes its starting state from the class it is given. With the class loading
// it starts normal, so a grid that was never edited holds no override waiting to be inserted.
// m_class must already be constructed at this point.
TOVSetupMatrixGrid::TOVSetupMatrixGrid(TComponent* owner, QWidget* parent)
    : TOVMatrixGrid(owner, parent), m_classOverride(&StartLoading(m_class)) {
  m_class.Loading = false;
}

TOVSetupMatrixGrid::~TOVSetupMatrixGrid() = default;

void TOVSetupMatrixGrid::SetDurUnit(TOVDurUnit unit) {
  // Durations stay in seconds in memory. The unit affects the text of the cells and how typed text
  // is read, so a refill is enough and nothing counts as modified.
  m_durUnit = unit;
  if (!(ComponentState() & csLoading)) FillMatrixCells();
}

void TOVSetupMatrixGrid::SetPrecision(int precision) {
  m_precision = precision;
  if (!(ComponentState() & csLoading)) FillMatrixCells();
}

void TOVSetupMatrixGrid::Modified() {
  m_matrixModified = true;
  // The flag is set before the handler runs. When called from AdjustValueTransition, the handler
  // still sees the old durations, because the new one is stored afterwards.
  if (OnModified) OnModified(this);
}

// ---- Effective durations

double TOVSetupMatrixGrid::ValueTransition(const QString& fromCode, const QString& toCode, TOVTransitionType& type,
                                           TOVSetupObject*& holder) const {
  // Besides the duration, the lookup reports which level supplied it (type) and the object holding
  // it (holder). The colouring and the revert depend on both. If the overrides have no valid
  // duration, the class layer below overwrites what they reported.
  if (UseOverride) {
    const double own = ValueTransitionOverride(fromCode, toCode, type, holder);
    if (IsValid(own)) return own;
  }
  const QString& any = COVDefault();
  TOVSetupValue* from = fromCode == any ? nullptr : m_class.GetSetupValuesByCode(fromCode);
  TOVSetupValue* to = toCode == any ? nullptr : m_class.GetSetupValuesByCode(toCode);
  const auto classDefault = [&] {
    type = ovttDefaultDuration;
    // The method is const, yet the holder is handed out writable because
    // RevertToDefaultValueTransition changes the object through it.
    holder = const_cast<TOVSetupClass*>(&m_class);
    return m_class.DefaultDuration();
  };
  const auto fromDefault = [&] {
    if (from && IsValid(from->DefaultDurationFrom())) {
      type = ovttDefaultDurationFrom;
      holder = from;
      return from->DefaultDurationFrom();
    }
    return classDefault();
  };
  // The next level is passed in as a function, so type and holder are set by the level that really
  // supplies the duration.
  const auto toDefault = [&](auto fallback) {
    if (to && IsValid(to->DefaultDurationTo())) {
      type = ovttDefaultDurationTo;
      holder = to;
      return to->DefaultDurationTo();
    }
    return fallback();
  };
  if (fromCode != any && toCode != any) {
    // An explicit transition wins even on the diagonal and even when its duration is invalid;
    // there is no further fallback once one is found.
    if (TOVValueTransition* transition = from ? from->GetValueTransitionsTo(toCode) : nullptr) {
      type = ovttValueTransition;
      holder = transition;
      return transition->Duration();
    }
    // The target's default goes before the source's. With no transition A to B, B's default to 300
    // and A's default from 600, the result is 300; without B's default it is 600, and without both
    // it is the class default.
    const double fallback = toDefault(fromDefault);
    if (fromCode != toCode) return fallback;
    // Staying on the same code costs nothing unless a transition says otherwise, so the fallback
    // just computed is dropped. The null holder tells callers that no object stands behind this 0.
    type = ovttValueTransition;
    holder = nullptr;
    return 0;
  }
  if (fromCode != any) return fromDefault();
  if (toCode != any) return toDefault(classDefault);
  return classDefault();
}

double TOVSetupMatrixGrid::ValueTransitionOverride(const QString& fromCode, const QString& toCode,
                                                   TOVTransitionType& type, TOVSetupObject*& holder) const {
  // Same order as in the class layer: transition, target default, source default, class override
  // default. An invalid result means that the resource has nothing of its own here, and
  // ValueTransition goes on with the class.
  const QString& any = COVDefault();
  TOVSetupValueOverride* from = fromCode == any ? nullptr : m_classOverride.GetSetupValueOverridesByCode(fromCode);
  TOVSetupValueOverride* to = toCode == any ? nullptr : m_classOverride.GetSetupValueOverridesByCode(toCode);
  if (from && toCode != any) {
    if (TOVValueTransitionOverride* transition = from->GetValueTransitionsTo(toCode)) {
      type = ovttValueTransitionOverride;
      holder = transition;
      return transition->Duration();
    }
  }
  if (to && IsValid(to->DefaultDurationTo())) {
    type = ovttDefaultDurationToOverride;
    holder = to;
    return to->DefaultDurationTo();
  }
  if (from && IsValid(from->DefaultDurationFrom())) {
    type = ovttDefaultDurationFromOverride;
    holder = from;
    return from->DefaultDurationFrom();
  }
  // Reached without checking the duration. If it is invalid, the caller ignores type and holder
  // and fills them anew from the class layer.
  type = ovttDefaultDurationOverride;
  holder = const_cast<TOVSetupClassOverride*>(&m_classOverride);
  return m_classOverride.DefaultDuration();
}

// ---- Editing

void TOVSetupMatrixGrid::SetValueTransition(const QString& fromCode, const QString& toCode, double duration) {
  // Without a record id there is nothing to edit in the database, so the class is marked for
  // insertion and SaveClassRecord creates the record.
  if (m_class.ID == COVAPIInvalidRecordID) m_class.State = ovdsInserted;
  const QString& any = COVDefault();
  TOVSetupValue* from = fromCode == any ? nullptr : m_class.GetSetupValuesByCode(fromCode);
  TOVSetupValue* to = toCode == any ? nullptr : m_class.GetSetupValuesByCode(toCode);
  if (fromCode != any && toCode != any) {
    if (!from) return;
    // The lookup has to come first, because adding a second live transition to the same code
    // raises an exception. A transition marked deleted is not found, so setting a duration after a
    // revert adds a new object.
    TOVValueTransition* transition = from->GetValueTransitionsTo(toCode);
    if (!transition) transition = from->AddValueTransitionTo(toCode);
    transition->SetDuration(duration);
  } else if (fromCode != any) {
    if (from) from->SetDefaultDurationFrom(duration);
  } else if (toCode != any) {
    if (to) to->SetDefaultDurationTo(duration);
  } else {
    m_class.SetDefaultDuration(duration);
  }
}

void TOVSetupMatrixGrid::SetValueTransitionOverride(const QString& fromCode, const QString& toCode,
                                                    double duration) {
  // The value overrides store the id of this record as their parent, so the class override must be
  // inserted on the next save if it has no id yet.
  if (m_classOverride.ID == COVAPIInvalidRecordID) m_classOverride.State = ovdsInserted;
  const QString& any = COVDefault();
  const auto overrideOf = [&](const QString& code) -> TOVSetupValueOverride* {
    if (code == any) return nullptr;
    TOVSetupValueOverride* found = m_classOverride.GetSetupValueOverridesByCode(code);
    // Overrides come into being on the first edit. Looking up first matters, since
    // AddSetupValueOverride does not check for an existing one and would create a duplicate.
    return found ? found : m_classOverride.AddSetupValueOverride(code);
  };
  TOVSetupValueOverride* from = overrideOf(fromCode);
  TOVSetupValueOverride* to = overrideOf(toCode);
  // A null pointer here stands for the default row or column. Two codes give a transition, one
  // code gives that value's default from or to, and none gives the default of the whole class
  // override.
  if (from && to) {
    TOVValueTransitionOverride* transition = from->GetValueTransitionsTo(toCode);
    if (!transition) transition = from->AddValueTransitionTo(toCode);
    transition->SetDuration(duration);
  } else if (from) {
    from->SetDefaultDurationFrom(duration);
  } else if (to) {
    to->SetDefaultDurationTo(duration);
  } else {
    m_classOverride.SetDefaultDuration(duration);
  }
}

void TOVSetupMatrixGrid::AdjustValueTransition(const QString& fromCode, const QString& toCode, double duration) {
  Modified();
  if (UseOverride) SetValueTransitionOverride(fromCode, toCode, duration);
  else SetValueTransition(fromCode, toCode, duration);
  // Refills the whole grid and not just the edited cell, since one changed default can show
  // through in many cells.
  FillMatrixCells();
}

void TOVSetupMatrixGrid::RevertToDefaultValueTransition(const QString& fromCode, const QString& toCode) {
  TOVTransitionType type;
  TOVSetupObject* holder = nullptr;
  // Finds out which level supplies the duration shown. The branches below act only if that is the
  // cell's own level: a cell A to B that shows B's default to is left alone, because clearing that
  // default would change other cells too.
  ValueTransition(fromCode, toCode, type, holder);
  const QString& any = COVDefault();
  bool reverted = false;
  if (fromCode != any && toCode != any) {
    if (UseOverride && type == ovttValueTransitionOverride) {
      static_cast<TOVValueTransitionOverride*>(holder)->FromOverride()->DeleteValueTransition(toCode);
      reverted = true;
    } else if (!UseOverride && type == ovttValueTransition && holder) {
      // Marked and not removed, so that a save can still delete the record. Lookups skip deleted
      // transitions, so the refill already shows the fallback. The holder check leaves out the
      // implied 0 of the diagonal.
      static_cast<TOVValueTransition*>(holder)->State = ovdsDeleted;
      reverted = true;
    }
  } else if (fromCode != any) {
    if (UseOverride && type == ovttDefaultDurationFromOverride) {
      // Clearing a default means storing the invalid duration. The value override itself stays, as
      // it may hold another default or transitions.
      static_cast<TOVSetupValueOverride*>(holder)->SetDefaultDurationFrom(COVSetupInvalidDuration);
      reverted = true;
    } else if (!UseOverride && type == ovttDefaultDurationFrom) {
      static_cast<TOVSetupValue*>(holder)->SetDefaultDurationFrom(COVSetupInvalidDuration);
      reverted = true;
    }
  } else if (toCode != any) {
    if (UseOverride && type == ovttDefaultDurationToOverride) {
      static_cast<TOVSetupValueOverride*>(holder)->SetDefaultDurationTo(COVSetupInvalidDuration);
      reverted = true;
    } else if (!UseOverride && type == ovttDefaultDurationTo) {
      static_cast<TOVSetupValue*>(holder)->SetDefaultDurationTo(COVSetupInvalidDuration);
      reverted = true;
    }
  } else if (UseOverride && type == ovttDefaultDurationOverride) {
    // The default cell can be reverted for overrides only; the class default is the last level and
    // has nothing to fall back to.
    static_cast<TOVSetupClassOverride*>(holder)->SetDefaultDuration(COVSetupInvalidDuration);
    reverted = true;
  }
  if (reverted) Modified();
  FillMatrixCells();
}

void TOVSetupMatrixGrid::DataChange(int col, int row) {
  TOVMatrixGrid::DataChange(col, row);
  try {
    const QString text = Cells(col, row).trimmed();
    // An emptied cell means a duration of 0, not a return to the default; that is what
    // RevertToDefaultValueTransition is for. Text that cannot be converted raises before anything
    // is changed.
    const double duration = text.isEmpty() ? 0 : StrToDuration(text, m_durUnit);
    // Column 0 holds the from codes and row 0 the to codes, so the headers serve as the keys of
    // the edit.
    AdjustValueTransition(Cells(0, row), Cells(col, 0), duration);
  } catch (const Exception& e) {
    LocShowMessage(e.Message());
    // Puts the stored durations back in place of the text that was refused.
    FillMatrixCells();
  }
  InvalidateGrid();
}

void TOVSetupMatrixGrid::SysColorChange() {
  ResetApplicationColors();
  InvalidateGrid();
  TOVMatrixGrid::SysColorChange();
}

// ---- Layout

void TOVSetupMatrixGrid::FillCell(int col, int row, const QString& fromCode, const QString& toCode) {
  TOVMatrixCell* cell = CellAt(col, row);
  if (!cell) return;
  TOVTransitionType type;
  TOVSetupObject* holder = nullptr;
  const double duration = ValueTransition(fromCode, toCode, type, holder);
  SetCells(col, row, DurationToStr(duration, m_precision, m_durUnit));
  TOVCellFont font = cell->Font();
  font.Color = TypeColor(type);
  cell->SetFont(font);
  cell->SetTextAlign(TTextAlign::taRight);
}

void TOVSetupMatrixGrid::FillMatrixCells() {
  HideEditor();
  const QString& any = COVDefault();
  // Without a class record the grid shrinks to the two default headers and one empty cell, in the
  // read-only colour and with editing switched off, so no duration can be typed for a class that
  // is not there.
  if (m_noData) {
    SetColor(GetApplicationReadOnlyColor());
    SetColCount(2);
    SetRowCount(2);
    LoadGridCells();
    SetCells(0, 1, any);
    SetCells(1, 0, any);
    CellAt(1, 0)->SetTextAlign(TTextAlign::taCenter);
    SetOptions(Options().Exclude(goEditing));
    return;
  }
  SetOptions(Options().Include(goEditing));
  SetColor(clWindow);
  const int values = m_class.GetSetupValueCount();
  // Index 0 is the header and index 1 the default, so value k sits at k + 2. Three values give a
  // grid of 5 by 5, with the first value in column 2 and row 2.
  SetRowCount(values + 2);
  SetColCount(values + 2);
  LoadGridCells();
  SetCells(0, 1, any);
  SetCells(1, 0, any);
  CellAt(1, 0)->SetTextAlign(TTextAlign::taCenter);
  for (int k = 0; k < values; ++k) {
    const QString code = m_class.GetSetupValues(k)->Code();
    SetCells(k + 2, 0, code);
    CellAt(k + 2, 0)->SetTextAlign(TTextAlign::taCenter);
    SetCells(0, k + 2, code);
  }
  const TColor readOnly = GetApplicationReadOnlyColor();
  for (int col = 1; col < values + 2; ++col)
    for (int row = 1; row < values + 2; ++row) {
      // The codes are read back from the headers, which must therefore be filled before this loop.
      FillCell(col, row, Cells(0, row), Cells(col, 0));
      // The read-only colour sets off the default row, the default column and the diagonal. It is
      // a background only: goEditing applies to the grid as a whole.
      if (col == 1 || row == 1 || col == row) CellAt(col, row)->SetBrush({readOnly, bsSolid});
    }
  const QFontMetrics metrics(font());
  for (int col = 0; col < ColCount(); ++col) {
    const int width = metrics.horizontalAdvance(Cells(col, 0));
    // One width serves all columns and only grows. With a default width of 64, a header 100 wide
    // exceeds 48 and raises it to 116.
    if (width > DefaultColWidth() - 16) SetDefaultColWidth(width + 16);
  }
  InvalidateGrid();
}

// ---- Loading

void TOVSetupMatrixGrid::FreeBookmarks() {
  const auto release = [](TOVSetupObject& object) { TDataSet::FreeBookmark(object.Bookmark); };
  release(m_class);
  for (int i = 0; i < m_class.GetSetupValueCount(); ++i) {
    TOVSetupValue* value = m_class.GetSetupValues(i);
    release(*value);
    for (int k = 0; k < value->GetValueTransitionCount(); ++k)
      if (value->GetValueTransitions(k)->State != ovdsDeleted) release(*value->GetValueTransitions(k));
  }
  release(m_classOverride);
  for (int i = 0; i < m_classOverride.GetSetupValueOverrideCount(); ++i) {
    TOVSetupValueOverride* value = m_classOverride.GetSetupValueOverrides(i);
    release(*value);
    for (int k = 0; k < value->GetValueTransitionCount(); ++k)
      if (value->GetValueTransitions(k)->State != ovdsDeleted) release(*value->GetValueTransitions(k));
  }
}

void TOVSetupMatrixGrid::ClearMatrix() {
  HideEditor();
  FreeBookmarks();
  // The overrides name the class's values: they go first.
  m_classOverride.Clear();
  // The refill that follows reads the emptied class, so the grid drops to its smallest size until
  // a load brings in new values.
  m_class.Clear();
  FillMatrixCells();
}

void TOVSetupMatrixGrid::LoadDefaultLayer() {
  TDataSet* classes = SetupClassSource.DataSet();
  TDataSet* values = SetupValueSource.DataSet();
  TDataSet* transitions = ValueTransitionSource.DataSet();
  // The class is taken from the record the dataset stands on; there is no search for it. A missing
  // dataset or an empty one switches the grid to its no-data form.
  if (!classes || !values || !transitions || classes->Eof()) {
    m_noData = true;
    return;
  }
  ReadDuration(classes, SetupClassSource.DefaultDurationField, [&](double d) { m_class.SetDefaultDuration(d); });
  m_class.ID = FieldOf(classes, SetupClassSource.IdField)->AsInteger();
  m_class.Bookmark = classes->GetBookmark();
  const TOVSetupValueSource& vs = SetupValueSource;
  // The values are read completely before any transition, because a transition needs its target
  // object. If A comes first and has a transition to B, B must already be in the class.
  for (values->First(); !values->Eof(); values->Next()) {
    TOVSetupValue* value = m_class.AddSetupValue();
    value->SetCode(FieldOf(values, vs.CodeField)->AsString());
    value->ID = FieldOf(values, vs.IdField)->AsInteger();
    ReadDuration(values, vs.DefaultDurationFromField, [&](double d) { value->SetDefaultDurationFrom(d); });
    ReadDuration(values, vs.DefaultDurationToField, [&](double d) { value->SetDefaultDurationTo(d); });
    value->Bookmark = values->GetBookmark();
  }
  const TOVValueTransitionSource& ts = ValueTransitionSource;
  for (values->First(); !values->Eof(); values->Next()) {
    TOVSetupValue* value = m_class.GetSetupValuesByCode(FieldOf(values, vs.CodeField)->AsString());
    // This takes every row the transition dataset offers and does not compare the source value. It
    // relies on that dataset following the current values record, which is why the outer loop
    // walks the values again.
    for (transitions->First(); !transitions->Eof(); transitions->Next()) {
      TOVValueTransition* transition =
          value->AddValueTransitionTo(FieldOf(transitions, ts.ToSetupValueCodeField)->AsString());
      ReadDuration(transitions, ts.DurationField, [&](double d) { transition->SetDuration(d); });
      transition->ID = FieldOf(transitions, ts.IdField)->AsInteger();
      transition->Bookmark = transitions->GetBookmark();
    }
  }
}

void TOVSetupMatrixGrid::LoadOverrideLayer() {
  TDataSet* classes = SetupClassOverrideSource.DataSet();
  TDataSet* values = SetupValueOverrideSource.DataSet();
  TDataSet* transitions = ValueTransitionOverrideSource.DataSet();
  // Leaving early is normal, for instance when the resource has no override record yet. m_noData
  // is not touched, so the grid shows the durations of the class and remains editable.
  if (!UseOverride || !classes || !values || !transitions || classes->Eof()) return;
  ReadDuration(classes, SetupClassOverrideSource.DefaultDurationField,
               [&](double d) { m_classOverride.SetDefaultDuration(d); });
  m_classOverride.ID = FieldOf(classes, SetupClassOverrideSource.IdField)->AsInteger();
  m_classOverride.Bookmark = classes->GetBookmark();
  const TOVSetupValueOverrideSource& vs = SetupValueOverrideSource;
  // Again two passes, so that a transition override can find the override of its target even if
  // that record comes later.
  for (values->First(); !values->Eof(); values->Next()) {
    TOVSetupValueOverride* value = m_classOverride.AddSetupValueOverride(FieldOf(values, vs.CodeField)->AsString());
    ReadDuration(values, vs.DefaultDurationFromField, [&](double d) { value->SetDefaultDurationFrom(d); });
    ReadDuration(values, vs.DefaultDurationToField, [&](double d) { value->SetDefaultDurationTo(d); });
    value->ID = FieldOf(values, vs.IdField)->AsInteger();
    value->Bookmark = values->GetBookmark();
  }
  const TOVValueTransitionOverrideSource& ts = ValueTransitionOverrideSource;
  for (values->First(); !values->Eof(); values->Next()) {
    TOVSetupValueOverride* value =
        m_classOverride.GetSetupValueOverridesByCode(FieldOf(values, vs.CodeField)->AsString());
    // An override whose code matches no value of the class has an empty code, so this lookup does
    // not find it and its transitions are skipped.
    if (!value) continue;
    for (transitions->First(); !transitions->Eof(); transitions->Next()) {
      TOVValueTransitionOverride* transition =
          value->AddValueTransitionTo(FieldOf(transitions, ts.ToSetupValueCodeField)->AsString());
      ReadDuration(transitions, ts.DurationField, [&](double d) { transition->SetDuration(d); });
      transition->ID = FieldOf(transitions, ts.IdField)->AsInteger();
      transition->Bookmark = transitions->GetBookmark();
    }
  }
}

void TOVSetupMatrixGrid::LoadMatrix() {
  m_class.Loading = true;
  m_noData = false;
  // Loading is already on here, so clearing and reading do not mark objects as changed. Edits not
  // yet saved are lost.
  ClearMatrix();
  try {
    LoadDefaultLayer();
    LoadOverrideLayer();
  } catch (const Exception& e) {
    LocShowMessage(LibraryString(SLoadingFailed).replace(QStringLiteral("%s"), e.Message()));
  }
  // Also reached after a caught failure, so later edits are tracked again. Whatever was read
  // before the failure stays in memory and is shown.
  m_class.Loading = false;
  m_matrixModified = false;
  FillMatrixCells();
}

// ---- Saving

namespace {

// The class (override) record: inserted, its duration edited, or deleted.
// The insert's other fields come from setFields.
template <class Setup, class SetFields>
void SaveClassRecord(Setup& object, TDataSet* dataSet, const QString& idField, const QString& durationField,
                     SetFields setFields) {
  if (object.State == ovdsInserted) {
    dataSet->Insert();
    // The other fields must be set between Insert and Post, so that they belong to the new record.
    setFields();
    WriteDuration(dataSet, durationField, object.DefaultDuration());
    dataSet->Post();
    // The new id is needed at once: records below this one store it as their parent.
    TakeRecord(dataSet, idField, object);
  } else if (object.State == ovdsDirty) {
    Goto(dataSet, object.Bookmark);
    dataSet->Edit();
    WriteDuration(dataSet, durationField, object.DefaultDuration());
    dataSet->Post();
  } else if (object.State == ovdsDeleted && !object.Bookmark.isEmpty()) {
    Goto(dataSet, object.Bookmark);
    dataSet->Delete();
  }
  // Applies to every state, so a second save does not write the same change again.
  object.State = ovdsNormal;
}

// A value (override)'s transitions from the last to the first, then the value
// itself. toID answers the record id of a transition's target.
template <class Value, class ValueSource, class TransitionSource, class ToID>
void SaveValueRecords(Value& value, TDataSet* values, TDataSet* transitions, const ValueSource& vs,
                      const TransitionSource& ts, ToID toID) {
  // Counting down keeps the indexes valid while transitions are freed. When number 1 of three
  // goes, the last one moves down to 1, but the loop continues with 0, which has not moved.
  for (int k = value.GetValueTransitionCount() - 1; k >= 0; --k) {
    auto* transition = value.GetValueTransitions(k);
    if (transition->State == ovdsInserted) {
      // The values dataset is moved to the owner first, since the transition dataset is expected
      // to show the rows of the current value. The steps below do the same before using a
      // transition's bookmark.
      Goto(values, value.Bookmark);
      transitions->Insert();
      FieldOf(transitions, ts.FromSetupValuePField)->SetAsInteger(value.ID);
      // The target must have its real id by now, so targets have to be inserted before any
      // transition is saved.
      FieldOf(transitions, ts.ToSetupValuePField)->SetAsInteger(toID(*transition));
      WriteDuration(transitions, ts.DurationField, transition->Duration());
      transitions->Post();
      TakeRecord(transitions, ts.IdField, *transition);
      transition->State = ovdsNormal;
    } else if (transition->State == ovdsDirty) {
      Goto(values, value.Bookmark);
      Goto(transitions, transition->Bookmark);
      transitions->Edit();
      WriteDuration(transitions, ts.DurationField, transition->Duration());
      transitions->Post();
      // Set after Post, so a failed write leaves the transition dirty for the next save.
      transition->State = ovdsNormal;
    } else if (transition->State == ovdsDeleted && !transition->Bookmark.isEmpty() && !value.Bookmark.isEmpty()) {
      Goto(values, value.Bookmark);
      Goto(transitions, transition->Bookmark);
      // The bookmark has to be used before it is released, and it is released here because
      // FreeBookmarks passes over transitions marked deleted.
      TDataSet::FreeBookmark(transition->Bookmark);
      transitions->Delete();
      // Destroys the object, so the transition pointer must not be used after this call.
      value.FreeTransition(transition);
    }
  }
  // Only changed and deleted values are handled. Inserted value overrides were posted by
  // SaveOverrideLayer before it calls this and are normal by now, unless changed again.
  if (value.State == ovdsDirty) {
    Goto(values, value.Bookmark);
    values->Edit();
    WriteDuration(values, vs.DefaultDurationFromField, value.DefaultDurationFrom());
    WriteDuration(values, vs.DefaultDurationToField, value.DefaultDurationTo());
    values->Post();
    value.State = ovdsNormal;
  } else if (value.State == ovdsDeleted && !value.Bookmark.isEmpty()) {
    Goto(values, value.Bookmark);
    values->Delete();
  }
}

}  // namespace

void TOVSetupMatrixGrid::SaveDefaultLayer() {
  TDataSet* values = SetupValueSource.DataSet();
  TDataSet* transitions = ValueTransitionSource.DataSet();
  // Comes first so that a new class has its id before anything else is written. An inserted class
  // gets no fields here besides its duration.
  SaveClassRecord(m_class, SetupClassSource.DataSet(), SetupClassSource.IdField,
                  SetupClassSource.DefaultDurationField, [] {});
  // The grid never inserts setup values.
  for (int i = m_class.GetSetupValueCount() - 1; i >= 0; --i)
    SaveValueRecords(*m_class.GetSetupValues(i), values, transitions, SetupValueSource, ValueTransitionSource,
                     [](const TOVValueTransition& t) { return t.ToValue()->ID; });
}

void TOVSetupMatrixGrid::SaveOverrideLayer() {
  TDataSet* classes = SetupClassOverrideSource.DataSet();
  TDataSet* values = SetupValueOverrideSource.DataSet();
  TDataSet* transitions = ValueTransitionOverrideSource.DataSet();
  const TOVSetupValueOverrideSource& vs = SetupValueOverrideSource;
  SaveClassRecord(m_classOverride, classes, SetupClassOverrideSource.IdField,
                  SetupClassOverrideSource.DefaultDurationField,
                  [&] { FieldOf(classes, SetupClassOverrideSource.SetupClassPField)->SetAsInteger(m_class.ID); });
  // All new value overrides are inserted before the second loop writes transitions. A transition
  // from A to B stores the ids of both overrides, and B's would still be invalid if each value
  // were saved together with its transitions.
  for (int i = m_classOverride.GetSetupValueOverrideCount() - 1; i >= 0; --i) {
    TOVSetupValueOverride* value = m_classOverride.GetSetupValueOverrides(i);
    if (value->State != ovdsInserted) continue;
    const int32_t setupValueID = value->SetupValue() ? value->SetupValue()->ID : COVAPIInvalidRecordID;
    values->Insert();
    FieldOf(values, vs.SetupValuePField)->SetAsInteger(setupValueID);
    FieldOf(values, vs.SetupClassOverridePField)->SetAsInteger(m_classOverride.ID);
    WriteDuration(values, vs.DefaultDurationFromField, value->DefaultDurationFrom());
    WriteDuration(values, vs.DefaultDurationToField, value->DefaultDurationTo());
    values->Post();
    // Looks the new record up by its pair of parent ids instead of relying on the position after
    // Post, since the id and bookmark taken next must belong to exactly this record.
    if (!values->Locate(vs.SetupValuePField + u';' + vs.SetupClassOverridePField,
                        VarArrayOf({OleVariant(setupValueID), OleVariant(m_classOverride.ID)}), loCaseInsensitive))
      throw Exception(QStringLiteral("Unexpected Error: Unable to find inserted record"));
    TakeRecord(values, vs.IdField, *value);
    value->State = ovdsNormal;
  }
  for (int i = m_classOverride.GetSetupValueOverrideCount() - 1; i >= 0; --i)
    SaveValueRecords(*m_classOverride.GetSetupValueOverrides(i), values, transitions, vs,
                     ValueTransitionOverrideSource, [](const TOVValueTransitionOverride& t) {
                       // A transition override may lack a target, as happens when the target's
                       // override was not loaded; then the invalid id is written.
                       return t.ToOverride() ? t.ToOverride()->ID : COVAPIInvalidRecordID;
                     });
}

void TOVSetupMatrixGrid::SaveMatrix() {
  if (!m_matrixModified) return;
  // Writes one layer per save, the one that edits currently go to.
  if (UseOverride) SaveOverrideLayer();
  else SaveDefaultLayer();
  // Not reached if a save raises, so the matrix still counts as modified and the next call tries
  // again with the objects whose state is not yet normal.
  m_matrixModified = false;
}
