/*
 * Lets the user choose between no policy and one row of an editable policy list. The radio group
 * selects the case, the table's current row is the choice, and UpdateControls derives from both
 * what is visible, editable and confirmable. Execute keeps pointers to the caller's variables,
 * which the button handler fills on OK. Changes in the table come back through the data source, so
 * the OK button follows the cursor and the edit state. SetPolicy preselects a row and can be used
 * before the dialog is shown.
 */
#include "plugins/materialmanagement/OVAddInventoryPlanModalForm_FRM.h"

#include "controls/OVRadioGroup_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Panels.h"

namespace {

// Registers the form's default size from a constructor that runs at static initialisation;
// LoadClassContext later replaces that size with the saved one.
const TFormResourceRegistration addPolicyResource(TOVAddInventoryPlanModalForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(TOVAddInventoryPlanModalForm::DefaultWidth,
                                   TOVAddInventoryPlanModalForm::DefaultHeight);
});

}  // namespace

TOVAddInventoryPlanModalForm::TOVAddInventoryPlanModalForm(const TOVContainedFormArgs& args)
    : TOVDataModalForm(args), PolicyId(COVAPIInvalidRecordID) {
  SetName(QStringLiteral("OVAddInventoryPlanModalForm"));
  ModalButtonBar = new TOVModalButtonBar(this, this);
  ModalButtonBar->SetName(QStringLiteral("ModalButtonBar"));
  ModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  ModalButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    ModalButtonBarModalButtonClick(sender, button);
  };
  IPPRadioGroup = new TOVRadioGroup(this, this);
  IPPRadioGroup->SetName(QStringLiteral("IPPRadioGroup"));
  IPPRadioGroup->SetCaption(QString());
  IPPRadioGroup->SetBounds(0, 0, DefaultWidth, 56);
  IPPRadioGroup->SetAlign(alTop);
  IPPRadioGroup->Items().Add(QStringLiteral("No Inventory Plan Policy Link"));
  IPPRadioGroup->Items().Add(QStringLiteral("Inventory Plan Policy:"));
  IPPRadioGroup->SetItemIndex(NoLink);
  // Attached after the first SetItemIndex, because UpdateControls uses the title panel and the
  // grid, which do not exist yet at this point.
  IPPRadioGroup->OnClick = [this](TObject* sender) { IPPRadioGroupClick(sender); };

  IPPTable = MakeComponent<TOVTable>(*this, QStringLiteral("IPPTable"));
  IPPTable->SetTableName(QStringLiteral("BOInventoryPlanPolicy"));
  IPPTable->SetAutoCommit(true);
  DataSource = MakeComponent<TDataSource>(*this, QStringLiteral("DataSource"));
  DataSource->SetDataSet(IPPTable);
  DataSource->OnDataChange = [this](TObject* sender, TField*) { DataSourceDataChange(sender); };

  auto* list = MakeControl<TPanel>(this, this, QStringLiteral("ListPanel"));
  list->SetAlign(alClient);
  list->SetBevelOuter(bvNone);
  TitlePanel = MakeControl<TPanel>(this, list, QStringLiteral("TitlePanel"));
  TitlePanel->SetAlign(alTop);
  TitlePanel->SetHeight(26);
  TitlePanel->SetCaption(QString());
  DBNav = MakeControl<TOVDBNavigator>(this, TitlePanel, QStringLiteral("DBNav"), 2, 2, 100, 22);
  DBNav->SetVisible(TNavButtonSet{nbInsert, nbDelete, nbPost, nbCancel});
  DBNav->SetDataSource(DataSource);
  DBGrid = MakeControl<TOVDBGrid>(this, list, QStringLiteral("DBGrid"));
  DBGrid->SetAlign(alClient);
  DBGrid->SetDataSource(DataSource);
  for (auto [field, title, width] : {std::tuple{"code", "Code", 86}, std::tuple{"description", "Description", 214}}) {
    TColumn* column = DBGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(width);
  }
  // Keeps the two columns defined above instead of ones generated from the table's fields, which
  // would include the id.
  DBGrid->Columns().SetState(csCustomized);
}

TOVAddInventoryPlanModalForm::~TOVAddInventoryPlanModalForm() { IPPTable->Close(); }

void TOVAddInventoryPlanModalForm::AfterConstruction() {
  TOVDataModalForm::AfterConstruction();
  IPPTable->AddFieldByName(QStringLiteral("id"))->SetReadOnly(true);
  IPPTable->AddFieldByName(QStringLiteral("code"))->SetRequired(true);
  IPPTable->AddFieldByName(QStringLiteral("description"));
}

void TOVAddInventoryPlanModalForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataModalForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOInventoryPlanPolicy")), false, false);
}

void TOVAddInventoryPlanModalForm::LoadClassContext() {
  TOVDataModalForm::LoadClassContext();
  const auto read = [this](const char* suffix, int fallback) {
    return ReadPersistentPropertyWithDefault(Name() + QLatin1String(suffix), OleVariant(fallback)).ToInteger();
  };
  // The size is read first because the centred default position depends on it: with a saved width
  // of 400 on a 1920 pixel screen and no saved left edge, left becomes (1920 - 400) / 2 = 760.
  const int width = read("_Width", DefaultWidth), height = read("_Height", DefaultHeight);
  SetBounds(read("_Left", (Screen().Width() - width) / 2), read("_Top", (Screen().Height() - height) / 2), width,
            height);
}

void TOVAddInventoryPlanModalForm::SaveClassContext() {
  WritePersistentProperty(Name() + QStringLiteral("_Left"), OleVariant(int32_t(Left())));
  WritePersistentProperty(Name() + QStringLiteral("_Top"), OleVariant(int32_t(Top())));
  WritePersistentProperty(Name() + QStringLiteral("_Width"), OleVariant(int32_t(Width())));
  WritePersistentProperty(Name() + QStringLiteral("_Height"), OleVariant(int32_t(Height())));
  TOVDataModalForm::SaveClassContext();
}

void TOVAddInventoryPlanModalForm::BeforeFormIsVisible() {
  TOVDataModalForm::BeforeFormIsVisible();
  // The table is opened before UpdateControls, which reads its active state and current record to
  // decide on the OK button.
  if (HasTransaction() && !IPPTable->Active()) IPPTable->Open();
  UpdateControls();
}

bool TOVAddInventoryPlanModalForm::HasTransaction() const { return bool(IPPTable->Transaction()); }

bool TOVAddInventoryPlanModalForm::Editing() const {
  return IPPTable->State() == dsEdit || IPPTable->State() == dsInsert;
}

// Without a transaction only the id is stored and the radio group keeps its state. With one, the
// table is searched, and finding the row also makes it the current record that OK will return.
void TOVAddInventoryPlanModalForm::SetPolicy(int32_t policyID) {
  PolicyId = policyID;
  if (HasTransaction()) {
    // A pending edit is posted first, as the search below moves the cursor to another row.
    if (Editing()) IPPTable->Post();
    if (!IPPTable->Active()) IPPTable->Open();
    // A policy deleted meanwhile is not found: no link then.
    const bool found = PolicyId != COVAPIInvalidRecordID && IPPTable->FindRecordID(PolicyId);
    IPPRadioGroup->SetItemIndex(found ? PolicyLink : NoLink);
  }
  UpdateControls();
}

// The two addresses are kept until the button handler writes to them, so the variables must live
// for the whole modal loop.
int TOVAddInventoryPlanModalForm::Execute(int32_t& policyID, QString& code) {
  m_policyID = &policyID;
  m_code = &code;
  return ShowModal();
}

// No link can be confirmed at once. With the list chosen, OK needs an open, non-empty table with a
// valid current record and no edit in progress. An empty list therefore leaves only Cancel.
void TOVAddInventoryPlanModalForm::UpdateControls() {
  const bool list = IPPRadioGroup->ItemIndex() == PolicyLink;
  TitlePanel->SetVisible(list);
  DBGrid->SetReadOnly(!list);
  const bool chosen =
      !list || (IPPTable->Active() && !Editing() && !IPPTable->IsEmpty() && IPPTable->GetRecordID() != COVAPIInvalidRecordID);
  ModalButtonBar->SetEnabledButtons(chosen ? TOVModalButtons{ovmbOk, ovmbCancel} : TOVModalButtons{ovmbCancel});
}

void TOVAddInventoryPlanModalForm::IPPRadioGroupClick(TObject*) { UpdateControls(); }

// A row being inserted gets its own rule, since UpdateControls would refuse OK while any edit is
// open. Here OK becomes available once the code is filled in, and pressing it posts the row.
void TOVAddInventoryPlanModalForm::DataSourceDataChange(TObject*) {
  if (IPPTable->State() != dsInsert) {
    UpdateControls();
    return;
  }
  const bool coded = !IPPTable->FieldByName(QStringLiteral("code"))->AsString().isEmpty();
  ModalButtonBar->SetEnabledButtons(coded ? TOVModalButtons{ovmbOk, ovmbCancel} : TOVModalButtons{ovmbCancel});
}

void TOVAddInventoryPlanModalForm::ModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  if (button == ovmbCancel) {
    // Drops just the row still being edited. Rows posted earlier in the dialog are already
    // committed and stay.
    if (Editing()) IPPTable->Cancel();
    SetModalResult(mrCancel);
    return;
  }
  if (button != ovmbOk) return;
  if (Editing()) IPPTable->Post();  // a policy without a code fails here, and the dialog stays
  // Both ways of confirming end here, so the outputs are written before the modal result closes
  // the dialog.
  auto answer = [this](int32_t id, const QString& code) {
    if (m_policyID) *m_policyID = id;
    if (m_code) *m_code = code;
    SetModalResult(mrOk);
  };
  // The radio group is tested first: with no link chosen the answer is the invalid id and an empty
  // code, even if the list has a current row. A closed or empty table gives the same answer.
  if (IPPRadioGroup->ItemIndex() != PolicyLink || !IPPTable->Active() || IPPTable->IsEmpty()) {
    answer(COVAPIInvalidRecordID, QString());
    return;
  }
  TField* code = IPPTable->FieldByName(QStringLiteral("code"));
  const int32_t id = IPPTable->GetRecordID();
  // When the row has no valid id or its code is null, nothing is answered and the dialog stays
  // open, because no modal result is set.
  if (id != COVAPIInvalidRecordID && !code->IsNull()) answer(id, code->AsString());
}
