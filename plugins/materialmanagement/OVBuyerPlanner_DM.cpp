#include "plugins/materialmanagement/OVBuyerPlanner_DM.h"

#include <algorithm>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "platform/vcl/DBFields.h"

namespace buyer_planner_dm {

constexpr int32_t SBPWarehouseSKUItem = 16111, SBPWarehouseItemFamily = 16112;
const QString kBPClassTypeDomain = QStringLiteral("U_TBOClassType");
const QString kBPLinkIndex = QStringLiteral("warehouseItemGroupPV");

const TFormResourceRegistration buyerPlannerModuleResource(TOVBuyerPlannerDataModule::StaticClass(),
                                                           [](TComponent& instance) {
  auto& m = static_cast<TOVBuyerPlannerDataModule&>(instance);
  auto table = [&m](const char* name, const char* className, int cacheSize, bool udf) {
    auto* made = MakeComponent<TOVTable>(m, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    if (cacheSize > 0) made->SetRecordCacheSize(cacheSize);
    made->SetUserDefinedFields(udf);
    return made;
  };
  auto source = [&m](const char* name, TDataSet* dataSet) {
    auto* made = MakeComponent<TDataSource>(m, QString::fromLatin1(name));
    made->SetDataSet(dataSet);
    return made;
  };
  m.SelectionMasterTable_ = table("SelectionMasterTable_", "BOWarehouseItem", 0, false);
  m.SelectionMasterTable_->SetAutoCommit(true);
  m.SelectionMasterDS = source("SelectionMasterDS", m.SelectionMasterTable_);
  m.SelectionDetailTable_ = table("SelectionDetailTable_", "BOBuyerPlanner", 0, false);
  m.MasterTable_ = table("MasterTable_", "BOBuyerPlanner", 20, true);
  m.MasterDS = source("MasterDS", m.MasterTable_);
  m.DetailTable_ = table("DetailTable_", "BOWarehouseItem", 20, false);
});

TField* AddBPField(TOVTable& table, const char* name) {
  TField* field = table.AddFieldByName(QString::fromLatin1(name));
  // The module's integer fields are read-only.
  if (field->DataType() == ftInteger) field->SetReadOnly(true);
  return field;
}

template <class F>
F* BPCalculated(TOVBuyerPlannerDataModule& module, TOVTable& table, const char* name) {
  auto* field = MakeComponent<F>(module, table.Name() + QString::fromLatin1(name));
  field->SetFieldName(QString::fromLatin1(name));
  field->SetFieldKind(fkCalculated);
  field->SetDataSet(&table);
  return field;
}

}  // namespace buyer_planner_dm

using namespace buyer_planner_dm;

TOVBuyerPlannerDataModule::~TOVBuyerPlannerDataModule() {
  try {
    CloseDataSets();
  } catch (...) {
  }
}

void TOVBuyerPlannerDataModule::Construct() {
  TOVDataModule::Construct();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  TypeStatusMapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;

  // The links are committed at once, apart from the applet's own changes: the
  // selected item's tables work in a transaction of the session's own.
  LinkTransaction = MakeComponent<TOVTransaction>(*this, QStringLiteral("LinkTransaction"));
  if (ComPtr<IOVSession> session = GetSession()) LinkTransaction->SetParentTransaction(session->Get_RootTransaction().get());
  for (TOVTable* table : {SelectionMasterTable_, SelectionDetailTable_}) table->SetTransaction_(LinkTransaction);
  AddBPField(*SelectionMasterTable_, "id");
  AddBPField(*SelectionMasterTable_, "uniqueCode");
  SelectionMasterTable_->OnPostError = [this](TDataSet* d, EDatabaseError& e, TDataAction& a) { Table_PostError(d, e, a); };
  SelectionMasterDS->OnDataChange = [this](TObject*, TField*) { SelectionMasterDSDataChange(); };

  SelectionDetailTable_->SetMasterSource(SelectionMasterDS);
  SelectionDetailTable_->SetIndexName(kBPLinkIndex);
  AddBPField(*SelectionDetailTable_, "id");

  TOVTable& master = *MasterTable_;
  AddBPField(master, "warehouseItemPV.Count()");
  AddBPField(master, "id");
  TField* code = AddBPField(master, "code");
  code->SetRequired(true);
  AddBPField(master, "description");
  auto* linked = BPCalculated<TBooleanField>(*this, master, "calculated_isLinkedTo");
  linked->OnChange = [this](TField* f) { MasterTable_calculated_isLinkedToChange(f); };
  master.OnCalcFields = [this](TDataSet* d) { MasterTable_CalcFields(d); };

  TOVTable& detail = *DetailTable_;
  // Calculated once per fetched record, not on every field change.
  for (TOVTable* table : {MasterTable_, DetailTable_}) table->SetAutoCalcFields(false);
  detail.SetMasterSource(MasterDS);
  detail.SetIndexName(QStringLiteral("warehouseItemPV"));
  AddBPField(detail, "id");
  AddBPField(detail, "code");
  BPCalculated<TStringField>(*this, detail, "calculated_level")->SetSize(50);
  for (const char* name : {"siteP.code", "siteP.description", "warehouseP.code", "description", "cls",
                           "[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "uniqueCode"})
    AddBPField(detail, name);
  detail.OnCalcFields = [this](TDataSet* d) { DetailTable_CalcFields(d); };
}

void TOVBuyerPlannerDataModule::Guarded(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const Exception& error) {
    LocMessageDlg(error.Message(), mtInformation, {mbOK}, 0);
  } catch (const std::exception& error) {
    LocMessageDlg(QString::fromUtf8(error.what()), mtInformation, {mbOK}, 0);
  }
}

void TOVBuyerPlannerDataModule::OpenDataSets() {
  Guarded([this] {
    for (TOVTable* table : {SelectionMasterTable_, SelectionDetailTable_, MasterTable_, DetailTable_})
      if (!table->Active()) table->Open();
  });
}

void TOVBuyerPlannerDataModule::RefreshDataSets() {
  Guarded([this] {
    for (TOVTable* table : {SelectionMasterTable_, SelectionDetailTable_, MasterTable_, DetailTable_})
      if (table->Active()) table->Refresh();
  });
}

void TOVBuyerPlannerDataModule::CloseDataSets() {
  for (TOVTable* table : {DetailTable_, MasterTable_, SelectionDetailTable_, SelectionMasterTable_})
    if (table) table->Close();
}

int32_t TOVBuyerPlannerDataModule::SelectedItemID() const {
  TOVTable& t = *SelectionMasterTable_;
  return t.Active() && !t.IsEmpty() ? t.GetRecordID() : COVAPIInvalidRecordID;
}

int32_t TOVBuyerPlannerDataModule::BuyerPlannerID() const {
  TOVTable& t = *MasterTable_;
  return t.Active() && !t.IsEmpty() && t.State() != dsInsert ? t.GetRecordID() : COVAPIInvalidRecordID;
}

bool TOVBuyerPlannerDataModule::IsSelectedItemLinkedTo(int32_t recordID) const {
  return std::find(SelectedItemLinks.begin(), SelectedItemLinks.end(), recordID) != SelectedItemLinks.end();
}

void TOVBuyerPlannerDataModule::LoadSelectedItemLinks() {
  Guarded([this] {
    TOVTable& links = *SelectionDetailTable_;
    if (!links.Active()) return;
    ++LinkListLoads;
    SelectedItemLinks.clear();
    for (links.First(); !links.Eof(); links.Next()) SelectedItemLinks.push_back(links.GetRecordID());
  });
}

void TOVBuyerPlannerDataModule::SelectionMasterDSDataChange() { LoadSelectedItemLinks(); }

void TOVBuyerPlannerDataModule::ChangeLink(bool link) {
  Guarded([&] {
    const int32_t item = SelectedItemID(), buyer = BuyerPlannerID();
    if (item == COVAPIInvalidRecordID || buyer == COVAPIInvalidRecordID) return;
    if (IsSelectedItemLinkedTo(buyer) == link) return;
    TOVTable& selection = *SelectionMasterTable_;
    if (!IsEditMode(selection.State())) selection.Edit();
    try {
      if (link)
        SelectionDetailTable_->CreateNNLink(kBPLinkIndex, item, buyer);
      else
        SelectionDetailTable_->DestroyNNLink(kBPLinkIndex, item, buyer);
      // A post without changed fields writes nothing; the link is committed all the same.
      const bool changed = selection.Modified();
      selection.Post();
      if (!changed) selection.PerformAutoCommit();
    } catch (...) {
      if (IsEditMode(selection.State())) selection.Cancel();
      throw;
    }
    if (link) {
      RefreshDataSets();
    } else {
      SelectionDetailTable_->Refresh();
      LoadSelectedItemLinks();
      DetailTable_->Refresh();
    }
    MasterTable_->FindRecordID(buyer);
  });
}

void TOVBuyerPlannerDataModule::LinkSelectedItem() { ChangeLink(true); }

void TOVBuyerPlannerDataModule::UnlinkSelectedItem() { ChangeLink(false); }

void TOVBuyerPlannerDataModule::MasterTable_CalcFields(TDataSet* dataSet) {
  auto* table = static_cast<TOVTable*>(dataSet);
  m_settingLinked = true;
  table->FieldByName(QStringLiteral("calculated_isLinkedTo"))->SetAsBoolean(IsSelectedItemLinkedTo(table->GetRecordID()));
  m_settingLinked = false;
}

void TOVBuyerPlannerDataModule::DetailTable_CalcFields(TDataSet* dataSet) {
  TField* cls = dataSet->FieldByName(QStringLiteral("cls"));
  const int32_t type = TypeStatusMapper
                           ? TypeStatusMapper->ReverseMap(OleVariant(kBPClassTypeDomain), OleVariant(cls->AsInteger())).ToInteger()
                           : cls->AsInteger();
  QString text;
  if (ComPtr<IOVIntlService> intl = GetIntlService())
    text = intl->GetResMsg(type == 43 ? SBPWarehouseSKUItem : SBPWarehouseItemFamily);
  dataSet->FieldByName(QStringLiteral("calculated_level"))->SetAsString(text);
}

void TOVBuyerPlannerDataModule::MasterTable_calculated_isLinkedToChange(TField* field) {
  if (m_settingLinked || MasterTable_->State() == dsCalcFields) return;
  const bool linked = field->AsBoolean();
  // The tick is no change of the buyer/planner itself.
  if (IsEditMode(MasterTable_->State()) && MasterTable_->State() != dsInsert) MasterTable_->Cancel();
  if (linked)
    LinkSelectedItem();
  else
    UnlinkSelectedItem();
}

void TOVBuyerPlannerDataModule::Table_PostError(TDataSet*, EDatabaseError&, TDataAction& action) {
  SelectionMasterTable_->Cancel();
  action = daFail;
}
