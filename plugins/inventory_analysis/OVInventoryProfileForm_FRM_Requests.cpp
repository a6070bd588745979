// The Inventory Profile by Item applet's requests: the items and constraints
// a master or a drop asks for, the context read from the master, the
// services' progress, and the removal of series.

#include "plugins/inventory_analysis/OVInventoryProfileForm_FRM.h"

#include <QtCore/QScopeGuard>

#include <algorithm>

#include "charts/OVChart_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/inventory_analysis/OVInventoryAppletParts.h"
#include "plugins/supplymanagement/OVContextCompare_O.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"
#include "plugins/inventory_analysis/OVInventoryProfileForm_FRM_Common.h"

namespace {

// A drop names one of these.
const char* const kDropKeys[] = {"BOWarehouseItemFamily.Id", "BOWarehouseSKUItem.Id", "BOWarehouseItem.Id",
                                 "BOItemFamily.Id", "BOSKUItem.Id"};
const QString kConstraintKey = QStringLiteral("BOConstraint.Id");
// The value of DrillImage that makes this form read constraint ids and the constraint dates
// instead of the item keys.
constexpr uint8_t kConstraintImage = 6;
constexpr uint16_t kDeleteKey = 46;

}  // namespace

using namespace inventory_profile_form;

namespace inventory_profile_form {

using inventory_applets::KeyCount;

// The value of the key as a record id; COVAPIInvalidRecordID for a Null one.
int32_t KeyId(IOVMasterData* master, const QString& key, int32_t index) {
  OleVariant value;
  // A failed read and an empty value are treated like a Null, so callers have one result to test
  // for.
  if (master->Get_ValueForKey(key, index, value) != S_OK || value.IsNull() || value.IsEmpty())
    return COVAPIInvalidRecordID;
  return value.ToInteger();
}

// Reads index 0 and drops the result code, so callers first make sure that KeyCount is 1.
OleVariant KeyValue(IOVMasterData* master, const char* key) {
  OleVariant value;
  master->Get_ValueForKey(QString::fromLatin1(key), 0, value);
  return value;
}

}  // namespace inventory_profile_form

// Tells Notified whether the master offers anything to show. For a constraint the class of the
// first id decides; otherwise one entry under any item key is enough, even a Null one, since
// LoadValuesFromMaster checks the ids themselves.
bool TOVInventoryProfileForm::HasAcceptedObject(IOVMasterData* master) {
  TTraceScope trace(*this, "HasAcceptedObject");
  if (!master) return false;
  if (DrillImage == kConstraintImage) {
    if (KeyCount(master, kConstraintKey) == 0) return false;
    const int32_t first = KeyId(master, kConstraintKey, 0);
    return IDIsClass(first, 17) || IDIsClass(first, 43) || IDIsClass(first, 15);
  }
  for (const TItemKey& key : kItemKeys)
    if (KeyCount(master, QString::fromLatin1(key.key)) > 0) return true;
  return false;
}

// Takes the constraint mode and horizon from the master and then requests its items. It does not
// clear the items already shown: Notified does that beforehand, while a drop adds to them.
void TOVInventoryProfileForm::LoadValuesFromMaster(IOVMasterData* master) {
  TTraceScope trace(*this, "LoadValuesFromMaster");
  StartBusy();
  std::vector<int32_t> requested;
  // Runs on the early return for constraints and on an exception too. It gives back the busy state
  // and stores the context that Notified later compares, so the same objects are not loaded twice.
  const auto finish = qScopeGuard([&] {
    ContextCompare->StoreContext(master);
    EndBusy();
  });
  if (KeyCount(master, QStringLiteral("ConstraintMode")) == 1) {
    // The former type is kept before the master's mode overwrites it.
    LastConstraintType = Options->ConstraintType;
    Options->ConstraintType = uint8_t(KeyValue(master, "ConstraintMode").ToInteger());
  }
  const bool constraint = DrillImage == kConstraintImage;
  const char* startKey = constraint ? "ConstraintStartDate" : "StartDate";
  const char* endKey = constraint ? "ConstraintEndDate" : "EndDate";
  // The end date decides: unless the master has exactly one, the horizon is left alone, even if a
  // start date is present.
  if (HorizonOptions && KeyCount(master, QString::fromLatin1(endKey)) == 1) {
    HorizonOptions->Set_Mode(0);
    // Without a document that knows its last on-hand update the start stays.
    TDateTime start = HorizonStart;
    if (KeyCount(master, QString::fromLatin1(startKey)) == 1) {
      // The start is taken from the master if it has exactly one, else from the document's last
      // on-hand update if that is set, else it stays as it was.
      start = KeyValue(master, startKey).ToDouble();
    } else if (ComPtr<IOVDocumentForm> document = GetDocumentForm()) {
      if (ComPtr<IOVQuorvinDocumentForm> quorvin = QueryTo<IOVQuorvinDocumentForm>(document.get()))
        if (const TDateTime update = quorvin->Get_LastOnHandUpdate(); update > 0) start = update;
    }
    HorizonOptions->Set_AbsoluteStart(start);
    HorizonOptions->Set_AbsoluteEnd(KeyValue(master, endKey).ToDouble());
    // Must precede the requests below, because RequestItem passes the form's horizon along with
    // each id.
    SetHorizon();
  }
  auto request = [&](int32_t id) {
    RequestItem(id);
    requested.push_back(id);
  };
  // An id can appear under several keys or twice under one; this check lets it be requested once.
  auto isRequested = [&](int32_t id) { return std::find(requested.begin(), requested.end(), id) != requested.end(); };
  if (constraint) {
    const int32_t first = KeyCount(master, kConstraintKey) > 0 ? KeyId(master, kConstraintKey, 0) : COVAPIInvalidRecordID;
    // The class of the first constraint decides for the whole list; the ids after it are tested
    // just for being valid and new.
    if (IDIsClass(first, 17) || IDIsClass(first, 43) || IDIsClass(first, 16))
      for (int32_t i = 0, count = KeyCount(master, kConstraintKey); i < count; ++i) {
        const int32_t id = KeyId(master, kConstraintKey, i);
        if (id != COVAPIInvalidRecordID && !isRequested(id)) request(id);
      }
    return;
  }
  // Reset so that the first id requested below becomes the pending selection, which means the
  // order of kItemKeys decides which item is preferred.
  PendingSelectionId = COVAPIInvalidRecordID;
  for (const TItemKey& key : kItemKeys) {
    const QString name = QString::fromLatin1(key.key);
    for (int32_t i = 0, count = KeyCount(master, name); i < count; ++i) {
      const int32_t id = KeyId(master, name, i);
      // Skips Null ids, repeats and ids whose class does not fit the key: a value under
      // "BOWarehouseItem.Id" has to be of class 17.
      if (id == COVAPIInvalidRecordID || isRequested(id) || !IDIsClass(id, key.classId)) continue;
      request(id);
      if (PendingSelectionId == COVAPIInvalidRecordID) PendingSelectionId = id;
    }
  }
}

void TOVInventoryProfileForm::RequestItem(int32_t id) {
  DataModule->GetAvailableInventory(id, Options->ConstraintType, HorizonStart, HorizonEndDay());
}

// Accepts a drag when it carries one of the drop keys and the form is not in a drill-down, where
// the master decides what is shown. An Exception while reading the dragged object counts as a
// refusal.
void TOVInventoryProfileForm::MasterChartDragOver(TObject* source, bool& accept) {
  TTraceScope trace(*this, "ItemIventoryChartDragOver");
  accept = false;
  if (DrillImage != 0) return;
  try {
    ComPtr<IOVMasterData> master = DraggedMasterData(source);
    for (const char* key : kDropKeys)
      if (KeyCount(master.get(), QString::fromLatin1(key)) > 0) accept = true;
  } catch (const Exception&) {
    accept = false;
  }
}

void TOVInventoryProfileForm::MasterChartDragDrop(TObject* source) {
  if (DrillImage != 0) return;
  // The dropped items join those on the chart, as nothing is cleared here.
  if (ComPtr<IOVMasterData> master = DraggedMasterData(source)) LoadValuesFromMaster(master.get());
}

// Reacts to a settled change of the master in one of three ways: nothing acceptable empties the
// form, a new context empties and reloads it, and an unchanged context leaves it alone.
void TOVInventoryProfileForm::Notified(IOVMasterData* master, bool settled) {
  TTraceScope trace(*this, "Notified");
  TOVDataAppletForm::Notified(master, settled);
  if (!settled || m_closing || !DataModule) return;
  if (!HasAcceptedObject(master)) {
    // Forgetting the stored context lets the same object load again when the master returns to it.
    ContextCompare->Context.Clear();
    DataModule->ClearItems();
    RefreshAll();
    AddToCompoundAppletCaption(QString());
    SetMasterOptionsSynchronization(true);
  } else if (!ContextCompare->IsSameContext(master)) {
    SetMasterOptionsSynchronization(true);
    DataModule->ClearItems();
    // Shows the emptied views before the request; ServiceFinished refreshes them again when the
    // data has arrived.
    RefreshAll();
    LoadValuesFromMaster(master);
  }
}

void TOVInventoryProfileForm::DrillDownContextSetting(IOVMasterData* master, int32_t classType,
                                                      const QString& classIndexName) {
  TOVDataAppletForm::DrillDownContextSetting(master, classType, classIndexName);
  // Keeps the low byte of the class type: 0x0106 gives 6. A low byte of 0 is replaced by 17,
  // because a DrillImage of 0 means that there is no drill-down.
  DrillImage = uint8_t(classType & 0xFF);
  if (DrillImage == 0) DrillImage = 17;
  LeftAppletToolPanel->SetVisible(false);
  SetButtonState();
}

void TOVInventoryProfileForm::MasterConnectionClosing(IOVMasterData* master) {
  TTraceScope trace(*this, "MasterConnectionClosing");
  TOVDataAppletForm::MasterConnectionClosing(master);
  // Leaves the drill-down and brings the item selector back. While the form closes, or if it was
  // not in a drill-down, there is nothing to undo.
  if (m_closing || DrillImage == 0) return;
  DrillImage = 0;
  ShowItemSelector();
  ResizeAllContainedForms();
  SetButtonState();
}

// Publishes the constraint mode, the current item and the date range to the detail applets. The
// old entries are cleared first, and the details are notified once the new set is complete.
void TOVInventoryProfileForm::RefreshContext() {
  TTraceScope trace(*this, "RefreshContext");
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master || !DataModule) return;
  master->Clear();
  master->Add(QStringLiteral("ConstraintMode"), 0, OleVariant(int32_t(Options->ConstraintType)));
  TDataSet* rows = DataModule->DataDataset;
  // Without a row the key is still added, but with a Null value.
  const int32_t id = rows->IsEmpty() ? 0 : rows->FieldByName(QStringLiteral("id"))->AsInteger();
  master->Add(QStringLiteral("BOWarehouseItem.Id"), 0, id == 0 ? OleVariant::Null() : OleVariant(id));
  TDateTime start = HorizonStart, end = HorizonEnd;
  TChartSeries* series = nullptr;
  int point = -1;
  // A point selected in the single view narrows the range from the whole horizon to the group that
  // point stands for.
  if (View == 1 && DetailChart->HasSelection()) DetailChart->GetLastSelection(series, point);
  if (series && point >= 0 && point < series->Count()) {
    const double x = series->XValues().Value(point);
    start = GetGroupDate(SingleWarehouseChartView->GroupMode(), x);
    end = GetNextGroupDate(TOVGroupMode(GroupMode), start);
  }
  // The dates go out under both names, since a form like this one reads the plain or the
  // constraint keys depending on how it was opened.
  for (const char* key : {"StartDate", "ConstraintStartDate"})
    master->Add(QString::fromLatin1(key), 0, OleVariant::FromDate(start));
  for (const char* key : {"EndDate", "ConstraintEndDate"})
    master->Add(QString::fromLatin1(key), 0, OleVariant::FromDate(end));
  NotifyAllDetails();
}

void TOVInventoryProfileForm::ServiceStarting(IOVDBService*, int32_t) {
  // Several starts may come before a finish; the flag lets the first one alone take the busy
  // state, so one EndBusy is enough.
  if (BusyStarted) return;
  BusyStarted = true;
  StartBusy();
}

void TOVInventoryProfileForm::ServiceFinished(IOVDBService*, int32_t, int32_t, bool) {
  // Its destructor ends the busy state on every way out, the return while closing and an exception
  // included.
  struct TEnd {
    ProfileForm& f;
    ~TEnd() {
      if (!f.BusyStarted) return;
      f.BusyStarted = false;
      f.EndBusy();
    }
  } end{*this};
  if (m_closing) return;
  if (RegroupAfterLoad) {
    // Once: later loads keep the user's grouping.
    RegroupAfterLoad = false;
    // The grouping is set before the refresh, so the views are drawn with it straight away.
    SetGroupMode(uint8_t(BestGroupMode(HorizonStart, HorizonEnd)));
  }
  RefreshAll();
}

void TOVInventoryProfileForm::StartLoading() { CaptureProgressBar(ProgressCookie, false); }

void TOVInventoryProfileForm::LoadingProgress(int32_t percent, const QString& text) {
  SetProgress(ProgressCookie, percent, text);
}

void TOVInventoryProfileForm::EndLoading() { ReleaseProgressBar(ProgressCookie); }

void TOVInventoryProfileForm::RemoveSeries() {
  StartBusy();
  // The ids are gathered before the selection is cleared, because afterwards IsSelected could no
  // longer tell which series to remove.
  std::vector<int32_t> ids;
  for (int i = 0; i < MasterChart->SeriesCount(); ++i)
    if (MasterChart->IsSelected(MasterChart->Series(i))) ids.push_back(GetIdBySeries(MasterChart->Series(i)));
  MasterChart->ClearSelection(false);
  for (int32_t id : ids) DataModule->RemoveItem(id);
  SelectedItemId = COVAPIInvalidRecordID;
  SetView(0);
  RefreshAll();
  EndBusy();
}

void TOVInventoryProfileForm::RemoveAllSeries() {
  StartBusy();
  MasterChart->ClearSelection(false);
  DataModule->ClearItems();
  SelectedItemId = COVAPIInvalidRecordID;
  // No SetView is needed here, as RefreshAll itself returns to the multiple view when there are no
  // items.
  RefreshAll();
  EndBusy();
}

void TOVInventoryProfileForm::DeleteSeries() {
  TTraceScope trace(*this, "DeleteSeries");
  RemoveSeries();
}

void TOVInventoryProfileForm::FormKeyDown(TObject* sender, uint16_t& key, int32_t shift) {
  // The key is passed by reference, so the inherited handler sees it first and may change it.
  // Delete removes series only outside a drill-down.
  TOVDataAppletForm::FormKeyDown(sender, key, shift);
  if (key == kDeleteKey && DrillImage == 0) DeleteSeries();
}
