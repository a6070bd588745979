/*
 * Runs the wizards that create and edit a signal, page by page in one modal form. The caller
 * passes a holder of the signal, and the controls write straight into the signal it holds, so OK
 * just closes the form. When creating, the path is category page, then one of the engine, item or
 * parameter pages, then the common page. Each choice of a type puts a new signal in the holder and
 * lays the pages out from LayoutOf(). The edition wizard skips the category page and loads the
 * controls from the signal it is given. Meanwhile m_settingUp keeps the limit and horizon handlers
 * from writing back, so it has to be cleared before the user can change anything.
 */
#include "plugins/signaladministration/OVSignalCreationForm_FRM.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"
#include "plugins/signaladministration/OVSignalAdministratorDatamodule_DM.h"

namespace signal_creation {

// The floor for the page height. AdjustHeight() adds the height of the button bar on top of it.
constexpr int kLeastHeight = 270;
// Message ids that Message() turns into captions. The engine captions are also stored in the
// signal itself, as its EngineCaption.
constexpr int32_t SSafetyStock = 15006, SMaxLevel = 15001, SAcceptableLateness = 15079, SPlanningEngine = 15029,
                  SRequirementsEngine = 15030;

const TFormResourceRegistration baseResource(TOVSignalCreationForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TForm&>(instance);
  form.resize(463, 273);
  form.SetPosition(poScreenCenter);
});
const TFormResourceRegistration stdResource(TOVStdSignalCreationForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TForm&>(instance);
  form.resize(463, 333);
  form.SetCaption(QStringLiteral("Signal Creation Wizard"));
});
const TFormResourceRegistration editionResource(TOVSignalEditionForm::StaticClass(), [](TComponent& instance) {
  static_cast<TForm&>(instance).SetCaption(QStringLiteral("Signal Edition Wizard"));
});
const TFormResourceRegistration moduleResource(TOVSignalCreationDataModule::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration editionModuleResource(TOVSignalEditionDataModule::StaticClass(), [](TComponent&) {});
// Builds the read-only tables. They get no fields and are not opened here: Construct() adds the
// fields and opens the tables last.
const TFormResourceRegistration stdModuleResource(TOVStdSignalCreationDataModule::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<TOVStdSignalCreationDataModule&>(instance);
  auto table = [&m](const char* name, const char* className, const char* index) {
    auto* made = MakeComponent<TOVTable>(m, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    // Without a name the table's index property is left as it was created.
    if (index) made->SetIndexName(QString::fromLatin1(index));
    made->SetReadOnly(true);
    return made;
  };
  m.CustomerOrderTable = table("CustomerOrderTable", "BOCustomerOrderLine", nullptr);
  m.CustomerTable = table("CustomerTable", "BOCustomer", "primaryPV");
  m.ItemTable = table("ItemTable", "BOItem", "primaryPV");
  m.WarehouseItemTable = table("WarehouseItemTable", "BOWarehouseItem", nullptr);
  m.SupplyOrderTable = table("SupplyOrderTable", "BOSupplyOrder", nullptr);
  // Has to exist before DetailWarehouseItemTable, which takes it as master source.
  m.ItemDataSource = MakeComponent<TDataSource>(m, QStringLiteral("ItemDataSource"));
  m.ItemDataSource->SetDataSet(m.ItemTable);
  m.DetailWarehouseItemTable = table("DetailWarehouseItemTable", "BOWarehouseItem", "warehouseItemPV");
  // Ties the detail rows to the current record of ItemTable, so moving ItemTable changes what this
  // table shows. ObjectUnit() hands both tables on together to find a unit.
  m.DetailWarehouseItemTable->SetMasterSource(m.ItemDataSource);
  m.MOTable = table("MOTable", "BOManufacturingOrder", nullptr);
  m.DOTable = table("DOTable", "BODistributionOrder", nullptr);
  m.POTable = table("POTable", "BOPurchaseOrder", nullptr);
});

// The categories of the first page, each with its types.
const struct {
  // Message id of the category's name. The position in the array matters: AfterConstruction()
  // fills the combo box in this order and SelectCategory() uses the combo index as the array
  // index.
  int32_t caption;
  // Signal types in the order the list box shows them. The first one is selected when the category
  // is chosen, so the wizard starts with type 14. Types 17, 29 and 31 are in no category, though
  // the helpers below handle them too.
  std::vector<uint8_t> types;
} kCategories[] = {{15042, {14, 15, 16, 18}},
                   {15043, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
                   {15044, {23, 24, 25, 26, 27}},
                   {15045, {19, 20, 21, 22}},
                   {15046, {28, 30}}};

// How the parameter page shows a type. Thresholds: 0 none, 1 the maximum's only, 2 both.
struct TTypeLayout {
  // The object field shown on the parameter page. It also indexes the captions in SetupForType().
  TOVSignalObjectField field;
  // Message ids of the two limit boxes. A minCaption of 0 means the type has no limits, and the
  // whole limit panel stays hidden.
  int32_t minCaption, maxCaption;
  int thresholds;
  // Whether the horizon panel and the bucket size panel are shown.
  bool horizon, bucket;
};

// Gives nothing for types 28 to 31, which have their own pages, and for unknown types. Callers
// must test the result before using it. A type that is added to kCategories and uses the parameter
// page needs a row here, or the page keeps the layout of the type shown before.
std::optional<TTypeLayout> LayoutOf(uint8_t type) {
  // Shared by the item types among 1 to 13: an item field, a threshold for the upper limit only,
  // and a horizon.
  const TTypeLayout lateness{sofItem, 15008, 15007, 1, true, false};
  switch (type) {
    case 1: case 4: return TTypeLayout{sofCustomerOrder, 15008, 15007, 1, false, false};
    case 2: case 5: return TTypeLayout{sofCustomer, 15008, 15007, 1, true, false};
    case 3: case 6: case 8: case 10: case 12: case 13: return lateness;
    case 7: return TTypeLayout{sofPurchaseOrder, 15008, 15007, 1, false, false};
    case 9: return TTypeLayout{sofManufacturingOrder, 15008, 15007, 1, false, false};
    case 11: return TTypeLayout{sofDistributionOrder, 15008, 15007, 1, false, false};
    case 14: return TTypeLayout{sofItem, 15012, 15011, 2, true, false};
    case 15: return TTypeLayout{sofItem, 15014, 15013, 0, true, false};
    case 16: return TTypeLayout{sofItem, 15016, 15015, 0, true, false};
    case 17: case 18: return TTypeLayout{sofItem, 0, 0, 0, true, false};
    case 19: return TTypeLayout{sofSite, 15020, 15019, 0, true, true};
    case 20: return TTypeLayout{sofSite, 15022, 15021, 0, true, false};
    case 21: return TTypeLayout{sofSite, 15018, 15017, 0, true, false};
    case 22: return TTypeLayout{sofSite, 15082, 15083, 0, true, false};
    case 23: return TTypeLayout{sofResource, 15010, 15009, 0, true, true};
    case 24: return TTypeLayout{sofStorage, 0, 0, 0, true, false};
    case 25: return TTypeLayout{sofStorage, 15010, 15009, 0, true, false};
    case 26: return TTypeLayout{sofTransport, 0, 0, 0, true, false};
    case 27: return TTypeLayout{sofTransport, 15010, 15009, 0, true, false};
    default: return std::nullopt;
  }
}

// Types measured in days. Their lower limit may go below zero.
bool LatenessType(uint8_t type) { return type >= 1 && type <= 13; }
// Types measured in money: two decimals, and the currency symbol to the left of the number.
bool ValueType(uint8_t type) { return type >= 19 && type <= 22; }
// Types set up on the engine page, without object, limits or horizon.
bool EngineType(uint8_t type) { return type == 28 || type == 29; }
// Types whose object is picked on the item page rather than on the parameter page.
bool ItemPageType(uint8_t type) { return type == 30 || type == 31; }

// The class types a picker offers for a type's object.
std::vector<int32_t> PickerClassTypes(uint8_t type) {
  // The numbers are class types handed one by one to the modal picker. Types whose object comes
  // from a lookup dialog, such as 1, 2 or 7, need no entry and end at the empty list.
  if (type == 3 || type == 6 || type == 8 || type == 10 || (type >= 12 && type <= 18) || type == 30)
    return {14, 17, 111, 110, 60, 40, 41};
  if (type == 19) return {40, 41};
  if (type >= 20 && type <= 22) return {60, 40, 41};
  if (type == 23) return {116, 32, 40, 41};
  if (type == 24 || type == 25) return {76, 32, 40, 41};
  if (type == 26 || type == 27) return {145, 178, 32};
  return {};
}

}  // namespace signal_creation

using namespace signal_creation;

// ---- TOVSignalCreationForm

TOVSignalCreationForm::TOVSignalCreationForm(const TOVContainedFormArgs& args) : TOVDataModalForm(args) {
  SetBorderStyle(bsToolWindow);
  ModalButtonBar = new TOVModalButtonBar(this, this);
  ModalButtonBar->SetName(QStringLiteral("ModalButtonBar"));
  ModalButtonBar->SetButtons({WizardPreviousButton, WizardNextButton, WizardCancelButton});
  TStringList names;
  for (const char* name : {"OK", "Cancel", "Apply", "< &Previous", "&Next >", "&Cancel"})
    names.Add(QString::fromLatin1(name));
  ModalButtonBar->SetButtonNames(names);
  // The page changes first and the buttons are updated after it, because CanGoNext() and
  // CanGoBack() judge the page that is active at that moment.
  ModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) {
    if (button == WizardPreviousButton) {
      PreviousPage();
      UpdateWizardButtons();
    } else if (button == WizardNextButton) {
      NextPage();
      UpdateWizardButtons();
    } else if (button == WizardCancelButton) {
      SetModalResult(mrCancel);
    }
  };
  CreatorPageControl = MakeControl<TPageControl>(this, this, QStringLiteral("CreatorPageControl"));
  CreatorPageControl->SetAlign(alClient);
  SignalCommonTabSheet = AddPage("SignalCommonTabSheet");
  MakeControl<TLabel>(this, SignalCommonTabSheet, QString(), 16, 20, 120, 16)->SetCaption(QStringLiteral("Priority:"));
  PriorityComboBox = MakeControl<TComboBox>(this, SignalCommonTabSheet, QStringLiteral("PriorityComboBox"), 150, 16, 150, 22);
  PriorityComboBox->addItems({QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low")});
  MakeControl<TLabel>(this, SignalCommonTabSheet, QString(), 16, 56, 130, 16)
      ->SetCaption(QStringLiteral("Evaluation Interval:"));
  IntervalDurationEdit =
      MakeControl<TOVDurationEdit>(this, SignalCommonTabSheet, QStringLiteral("IntervalDurationEdit"), 150, 52, 150, 22);
  IntervalDurationEdit->SetDurPrecision(2);
  IntervalDurationEdit->SetDurUnit(ovduAuto);
  MakeControl<TLabel>(this, SignalCommonTabSheet, QString(), 16, 92, 120, 16)->SetCaption(QStringLiteral("Comment:"));
  CommentEdit = MakeControl<TEdit>(this, SignalCommonTabSheet, QStringLiteral("CommentEdit"), 150, 88, 280, 22);

  // The signal's priority is the index plus one: High is 1, Medium 2, Low 3. With nothing selected
  // the index is -1 and the priority 0, which keeps Next disabled on this page.
  QObject::connect(PriorityComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
    if (TOVSADSignal* signal = GetSignal()) signal->Priority = index + 1;
    UpdateWizardButtons();
  });
  CommentEdit->OnChange = [this](TObject*) {
    if (TOVSADSignal* signal = GetSignal()) signal->Comment = CommentEdit->Text();
  };
  // Stores each change while the user types. The edit is not corrected here, since that would
  // change the text under the cursor; it is corrected when the user leaves it.
  IntervalDurationEdit->OnChange = [this](TObject*) {
    if (TOVSADSignal* signal = GetSignal()) signal->SetCheckInterval(IntervalDurationEdit->AsSeconds());
  };
  // Leaving the edit shows what the signal keeps (never below the least interval).
  QObject::connect(IntervalDurationEdit, &QLineEdit::editingFinished, this, [this] {
    if (TOVSADSignal* signal = GetSignal()) {
      signal->SetCheckInterval(IntervalDurationEdit->AsSeconds());
      IntervalDurationEdit->SetAsSeconds(int32_t(signal->CheckInterval()));
    }
  });
}

// Adds a page to the wizard. The form owns the sheet.
TTabSheet* TOVSignalCreationForm::AddPage(const char* name) {
  auto* sheet = new TTabSheet(this);
  sheet->SetName(QString::fromLatin1(name));
  sheet->SetPageControl(CreatorPageControl);
  // Without a tab the user can't jump between pages and has to pass the checks of CanGoNext().
  sheet->SetTabVisible(false);
  return sheet;
}

// The signal has to be attached before the buttons are updated, because whether Next is enabled
// depends on the signal.
void TOVSignalCreationForm::AfterConstruction() {
  TOVDataModalForm::AfterConstruction();
  SetSignalReference(Infos);
  // The display unit: "b" or none is the automatic unit.
  const QString unit = DisplayUnit.toLower();
  // The unit is compared in lower case, so "B" also means automatic.
  IntervalDurationEdit->SetDurUnit(unit.isEmpty() || unit == QStringLiteral("b") ? ovduAuto : GetStrToDurUnit(unit));
  UpdateWizardButtons();
}

TDataModuleClass TOVSignalCreationForm::GetDataModuleClass() {
  return DataModuleClassOf<TOVSignalCreationDataModule>();
}

// Restores the saved position, with -1 standing for none saved. A negative coordinate is replaced
// by the one that centres the form: on a free area 1920 wide starting at 0, a form 463 wide gets
// left (1920 - 463) / 2 = 728. Each coordinate is treated on its own.
void TOVSignalCreationForm::LoadClassContext() {
  TOVDataModalForm::LoadClassContext();
  int left = ReadPersistentPropertyWithDefault(QStringLiteral("CreationWizardLeft"), -1).ToInteger();
  int top = ReadPersistentPropertyWithDefault(QStringLiteral("CreationWizardTop"), -1).ToInteger();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect free = screen->availableGeometry();
    if (left < 0) left = free.left() + (free.width() - width()) / 2;
    if (top < 0) top = free.top() + (free.height() - height()) / 2;
  }
  // Keeps the form at or right of and below the origin, also when there is no screen to centre on
  // and the values are still -1.
  move(std::max(left, 0), std::max(top, 0));
}

// Saves under the same two names that LoadClassContext() reads.
void TOVSignalCreationForm::SaveClassContext() {
  TOVDataModalForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("CreationWizardLeft"), x());
  WritePersistentProperty(QStringLiteral("CreationWizardTop"), y());
}

// Keeps the holder, not the signal. The signal inside may be replaced later, and whoever shares
// the holder sees the new one.
void TOVSignalCreationForm::SetSignalReference(const OleVariant& infos) { SignalReference = SignalReferenceOf(infos); }

// The holder owns the signal; the pointer is borrowed and ends with the next SetSignal(). It is
// nullptr without a holder and also while the holder is empty, so callers have to check it.
TOVSADSignal* TOVSignalCreationForm::GetSignal() const {
  return SignalReference ? SignalReference->Signal().get() : nullptr;
}

// Hands the signal to the holder and frees the one held before. Passing nullptr empties the
// holder. Without a holder the given signal is freed on return.
void TOVSignalCreationForm::SetSignal(std::unique_ptr<TOVSADSignal> signal) {
  if (SignalReference) SignalReference->Signal() = std::move(signal);
}

// Puts the defaults of the common page into the controls and the signal: medium priority and an
// interval of 14400 seconds, which is 4 hours.
void TOVSignalCreationForm::SetupForType(uint8_t) {
  // Clearing first makes the next line a real change. A combo box already at index 1 would emit
  // nothing, and a newly created signal would not receive its priority 2.
  PriorityComboBox->setCurrentIndex(-1);
  PriorityComboBox->setCurrentIndex(1);
  IntervalDurationEdit->SetAsSeconds(14400);
  // Set directly as well, since an edit that already shows 4 hours may report no change.
  if (TOVSADSignal* signal = GetSignal()) signal->SetCheckInterval(14400);
}

// Nothing to adjust with the common page alone; the wizard with more pages has its own version.
void TOVSignalCreationForm::AdjustHeight() {}

// Cancel stays enabled on each page. To be called after any change of page, signal or input that
// CanGoNext() or CanGoBack() looks at.
void TOVSignalCreationForm::UpdateWizardButtons() {
  TOVModalButtons enabled{WizardCancelButton};
  if (CanGoNext()) enabled.Include(WizardNextButton);
  if (CanGoBack()) enabled.Include(WizardPreviousButton);
  ModalButtonBar->SetEnabledButtons(enabled);
}

// ---- TOVStdSignalCreationDataModule

void TOVStdSignalCreationDataModule::Construct() {
  // The inherited part comes first, then the fields, then the labels, and the tables are opened
  // last. FieldByName() needs the fields to exist already.
  TOVSignalCreationDataModule::Construct();
  const auto fields = [](TOVTable* table, std::initializer_list<const char*> names) {
    for (const char* name : names) table->AddFieldByName(QString::fromLatin1(name));
  };
  // A dotted name reads a field of a referenced object, here the code of the order that the line
  // belongs to.
  fields(CustomerOrderTable, {"id", "code", "customerOrderP.code"});
  CustomerOrderTable->FieldByName(QStringLiteral("code"))->SetDisplayLabel(QStringLiteral("Customer Order Line Code"));
  CustomerOrderTable->FieldByName(QStringLiteral("customerOrderP.code"))
      ->SetDisplayLabel(QStringLiteral("Customer Order Code"));
  fields(CustomerTable, {"id", "code"});
  fields(ItemTable, {"id", "code"});
  fields(WarehouseItemTable, {"UOM"});
  fields(SupplyOrderTable, {"id", "code"});
  fields(DetailWarehouseItemTable, {"id", "UOM"});
  // The three order tables share one set of fields, which the columns of their lookup dialogs and
  // the id read after a pick rely on.
  for (TOVTable* orders : {MOTable, DOTable, POTable})
    fields(orders, {"code", "uniqueCode", "id", "warehouseItemP.code", "warehouseItemP.storageResourceP.code",
                    "warehouseItemP.siteP.code", "warehouseItemP.warehouseP.code"});
  // The mapper is reached through the browser form. If either interface is missing,
  // TypeStatusMapper stays unset and IsA() and ObjectUnit() pass on a null pointer.
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm())
    if (ComPtr<IOVMapperService> mappers = browser.Query<IOVMapperService>())
      TypeStatusMapper = mappers->GetMapper(QStringLiteral("TypeStatusMapper"));
  OpenTables();
}

// Tells whether the object belongs to the class type, asking with the mapper and the current
// transaction. ApplyAggregateRule() uses it to recognise aggregates.
bool TOVStdSignalCreationDataModule::IsA(int32_t id, int32_t classType) {
  return SignalObjectIsA(TypeStatusMapper.get(), ChangeLogTransaction().get(), id, classType);
}

// Finds the unit text of an object with the help of the item and warehouse item tables, so the
// tables must be open.
QString TOVStdSignalCreationDataModule::ObjectUnit(int32_t id) {
  return SignalObjectUnit(TypeStatusMapper.get(), ChangeLogTransaction().get(), *WarehouseItemTable, *ItemTable,
                          *DetailWarehouseItemTable, id);
}

// ---- TOVStdSignalCreationForm

TOVStdSignalCreationForm::TOVStdSignalCreationForm(const TOVContainedFormArgs& args) : TOVSignalCreationForm(args) {
  // The common page was already added by the base class. The order of the pages in the control has
  // no effect on the wizard, since NextPage() and PreviousPage() activate them by pointer.
  SignalCategoryTabSheet = AddPage("SignalCategoryTabSheet");
  SignalParametersTabSheet = AddPage("SignalParametersTabSheet");
  EngineTabSheet = AddPage("EngineTabSheet");
  DBItemSheet = AddPage("DBItemSheet");

  // Category page.
  MakeControl<TLabel>(this, SignalCategoryTabSheet, QString(), 12, 10, 200, 16)
      ->SetCaption(QStringLiteral("Select a Signal Category:"));
  SignalCategoryComboBox =
      MakeControl<TComboBox>(this, SignalCategoryTabSheet, QStringLiteral("SignalCategoryComboBox"), 12, 28, 300, 22);
  MakeControl<TLabel>(this, SignalCategoryTabSheet, QString(), 12, 58, 200, 16)->SetCaption(QStringLiteral("Select Signal:"));
  SignalListPanel = MakeControl<TPanel>(this, SignalCategoryTabSheet, QStringLiteral("SignalListPanel"), 12, 76, 430, 170);
  SignalListPanel->SetBevelOuter(bvNone);
  SignalsListBox = MakeControl<TListBox>(this, SignalListPanel, QStringLiteral("SignalsListBox"), 0, 2, 426, 166);
  // This signal is emitted for a choice of the user and not for setCurrentIndex(). Code that
  // selects a category itself has to call SelectCategory() too, as BeforeFormIsVisible() does.
  QObject::connect(SignalCategoryComboBox, qOverload<int>(&QComboBox::activated), this,
                   [this](int index) { SelectCategory(index); });
  QObject::connect(SignalsListBox, &QListWidget::itemClicked, this, [this] { SignalsListBoxClick(); });

  // Parameter page: the object, the bucket size, the limits, the horizon.
  IDPanel = MakeControl<TPanel>(this, SignalParametersTabSheet, QStringLiteral("IDPanel"), 0, 0, 455, 36);
  IDLabel = MakeControl<TLabel>(this, IDPanel, QStringLiteral("IDLabel"), 12, 10, 130, 16);
  // All the object edits lie on the same spot of the panel. SetupForType() hides them and shows
  // the one that belongs to the type.
  auto field = [this](const char* name) {
    auto* edit = MakeControl<TOVButtonEdit>(this, IDPanel, QString::fromLatin1(name), 150, 6, 280, 22);
    edit->SetAllowKeyEdit(false);  // picked, not typed
    return edit;
  };
  CustomerOrderButtonEdit = field("CustomerOrderButtonEdit");
  CustomerPrimaryButtonEdit = field("CustomerPrimaryButtonEdit");
  ItemButtonEdit = field("ItemButtonEdit");
  POButtonEdit = field("POButtonEdit");
  MOButtonEdit = field("MOButtonEdit");
  DOButtonEdit = field("DOButtonEdit");
  SiteButtonEdit = field("SiteButtonEdit");
  ResourceButtonEdit = field("ResourceButtonEdit");
  StorageButtonEdit = field("StorageButtonEdit");
  TransportButtonEdit = field("TransportButtonEdit");
  // Each button passes its own field, so one handler serves all ten edits. The edit of the item
  // page is connected separately below.
  for (TOVSignalObjectField f : {sofCustomerOrder, sofCustomer, sofItem, sofPurchaseOrder, sofManufacturingOrder,
                                 sofDistributionOrder, sofSite, sofResource, sofStorage, sofTransport})
    FieldEdit(f)->OnButtonClick = [this, f](TObject*) { PickFieldObject(f); };
  ID2Panel = MakeControl<TPanel>(this, SignalParametersTabSheet, QStringLiteral("ID2Panel"), 0, 36, 455, 36);
  MakeControl<TLabel>(this, ID2Panel, QString(), 12, 10, 130, 16)->SetCaption(QStringLiteral("Bucket Series Type:"));
  BucketTypeComboBox = MakeControl<TComboBox>(this, ID2Panel, QStringLiteral("BucketTypeComboBox"), 150, 6, 150, 22);
  BucketTypeComboBox->addItems({QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month"), QStringLiteral("Year")});
  // The stored value is the index plus one, from Day as 1 to Year as 4; an empty selection stores
  // 0. This handler does not look at m_settingUp, which is why LoadSignal() blocks the combo box's
  // signals.
  QObject::connect(BucketTypeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
    if (auto* b = dynamic_cast<TOVBucketSignal*>(GetSignal())) b->BucketType = uint8_t(index + 1);
    UpdateWizardButtons();
  });
  ParameterPanel = MakeControl<TPanel>(this, SignalParametersTabSheet, QStringLiteral("ParameterPanel"), 0, 72, 455, 96);
  // Builds one limit box. The pointers are passed by reference so that the form's members are
  // filled in, and the handlers keep only the form and the side, not these local references.
  auto group = [this](const char* name, int left, TRadioButton*& none, TRadioButton*& threshold,
                      TRadioButton*& specific, TOVUnitEdit*& edit, bool minimum) {
    auto* box = MakeControl<TGroupBox>(this, ParameterPanel, QString::fromLatin1(name), left, 4, 215, 90);
    const QString prefix = QString::fromLatin1(minimum ? "Min" : "Max");
    none = MakeControl<TRadioButton>(this, box, prefix + QStringLiteral("NoneRadioButton"), 10, 24, 90, 17);
    none->SetCaption(QStringLiteral("None"));
    threshold = MakeControl<TRadioButton>(this, box, prefix + QStringLiteral("ThresholdRadioButton"), 10, 40, 190, 17);
    threshold->SetCaption(QStringLiteral("Threshold"));
    specific = MakeControl<TRadioButton>(this, box, prefix + QStringLiteral("SpecificRadioButton"), 10, 57, 90, 17);
    specific->SetCaption(QStringLiteral("Specific"));
    edit = MakeControl<TOVUnitEdit>(this, box, prefix + QStringLiteral("UnitEdit"), 100, 55, 105, 22);
    edit->SetUnitSpace(true);
    edit->SetUnitPos(uspRight);
    edit->SetAllowKeyEdit(true);
    edit->SetIncrement(1);
    edit->SetPageSize(10);
    // Each button reports its side and its kind of limit; LimitClicked() does the rest for both
    // boxes.
    none->OnClick = [this, minimum](TObject*) { LimitClicked(minimum, SignalLimitNone); };
    threshold->OnClick = [this, minimum](TObject*) { LimitClicked(minimum, SignalLimitParameter); };
    specific->OnClick = [this, minimum](TObject*) { LimitClicked(minimum, SignalLimitValue); };
    edit->OnChange = [this, minimum](TObject*) { LimitValueChanged(minimum); };
    return box;
  };
  MinGroupBox = group("MinGroupBox", 8, MinNoneRadioButton, MinThresholdRadioButton, MinSpecificRadioButton,
                      MinUnitEdit, true);
  MaxGroupBox = group("MaxGroupBox", 232, MaxNoneRadioButton, MaxThresholdRadioButton, MaxSpecificRadioButton,
                      MaxUnitEdit, false);
  HorizonPanel = MakeControl<TPanel>(this, SignalParametersTabSheet, QStringLiteral("HorizonPanel"), 0, 168, 455, 36);
  MakeControl<TLabel>(this, HorizonPanel, QString(), 12, 10, 130, 16)->SetCaption(QStringLiteral("Horizon Length:"));
  HorizonLengthDurationEdit =
      MakeControl<TOVDurationEdit>(this, HorizonPanel, QStringLiteral("HorizonLengthDurationEdit"), 150, 6, 150, 22);
  HorizonLengthDurationEdit->SetDurPrecision(2);
  HorizonLengthDurationEdit->SetDurUnit(ovduAuto);
  HorizonLengthDurationEdit->OnChange = [this](TObject*) {
    // While the page is being set up, the edit may still show the horizon of the previous signal,
    // which must not reach the new one.
    if (m_settingUp) return;
    // The horizon is a member of two separate classes, so both have to be tried. Signals of
    // neither class ignore the edit.
    if (auto* h = dynamic_cast<TOVHorizonSignal*>(GetSignal())) h->Horizon = HorizonLengthDurationEdit->AsSeconds();
    else if (auto* d = dynamic_cast<TOVDBHorizonSignal*>(GetSignal())) d->Horizon = HorizonLengthDurationEdit->AsSeconds();
    UpdateWizardButtons();
  };
  for (TPanel* panel : {IDPanel, ID2Panel, ParameterPanel, HorizonPanel}) panel->SetBevelOuter(bvNone);
  BottomPanel = MakeControl<TPanel>(this, SignalParametersTabSheet, QStringLiteral("BottomPanel"), 0, 204, 455, 4);
  BottomPanel->SetBevelOuter(bvNone);

  // Engine page.
  MakeControl<TLabel>(this, EngineTabSheet, QString(), 12, 12, 200, 16)->SetCaption(QStringLiteral("Please Select Engine:"));
  PlanningEngineRadioButton =
      MakeControl<TRadioButton>(this, EngineTabSheet, QStringLiteral("PlanningEngineRadioButton"), 24, 40, 200, 17);
  PlanningEngineRadioButton->SetCaption(QStringLiteral("Planning Engine"));
  MrpDrpRadioButton = MakeControl<TRadioButton>(this, EngineTabSheet, QStringLiteral("MrpDrpRadioButton"), 24, 64, 200, 17);
  MrpDrpRadioButton->SetCaption(QStringLiteral("Requirements Engine"));
  // Stores the engine together with its caption, so that the two can't drift apart. It does not
  // look at m_settingUp: SetupForType() counts on it running during set-up.
  const auto engine = [this](uint8_t which, int32_t caption) {
    if (auto* e = dynamic_cast<TOVEngineSignal*>(GetSignal())) {
      e->Engine = which;
      e->EngineCaption = Message(caption);
    }
    UpdateWizardButtons();
  };
  PlanningEngineRadioButton->OnClick = [engine](TObject*) { engine(SignalEnginePlanning, SPlanningEngine); };
  MrpDrpRadioButton->OnClick = [engine](TObject*) { engine(SignalEngineRequirements, SRequirementsEngine); };

  // Item page.
  MakeControl<TLabel>(this, DBItemSheet, QString(), 12, 16, 130, 16)->SetCaption(QStringLiteral("Item:"));
  MiscItemButtonEdit = MakeControl<TOVButtonEdit>(this, DBItemSheet, QStringLiteral("MiscItemButtonEdit"), 150, 12, 280, 22);
  MiscItemButtonEdit->SetAllowKeyEdit(false);
  // This edit has its own field value, so the pick lands here and not in the item edit of the
  // parameter page.
  MiscItemButtonEdit->OnButtonClick = [this](TObject*) { PickFieldObject(sofMiscItem); };

  // A replaceable function, so that another way of picking can stand in for the dialogs. Whatever
  // replaces it must return false to leave the signal unchanged.
  PickObject = [this](TOVSignalObjectField f, int32_t& id, QString& text) { return DefaultPick(f, id, text); };

  // The lookups of the order and customer fields; their tables come with the data module.
  using TColumns = std::initializer_list<std::pair<const char*, const char*>>;
  // Makes a lookup dialog without a data set. The tables belong to the data module, and
  // AfterConstruction() connects them. A null title leaves the column's caption alone and a width
  // of 0 leaves its width alone.
  const auto lookup = [this](const char* name, const char* prompt, TColumns columns, int width) {
    auto dialog = std::make_unique<TOVDBLookupDialog>(this);
    dialog->SetName(QString::fromLatin1(name));
    dialog->Set_ReadOnly(true);
    dialog->Set_KeyFieldName(QStringLiteral("code"));
    dialog->Set_BorderStyle(bsSizeToolWin);
    dialog->Set_OkCaption(QStringLiteral("&OK"));
    dialog->Set_CancelCaption(QStringLiteral("&Cancel"));
    dialog->Set_PromptCaption(QString::fromLatin1(prompt));
    for (const auto& [field, title] : columns) {
      TColumn* column = dialog->Get_Columns().Add();
      column->SetFieldName(QString::fromLatin1(field));
      if (title) column->Title().SetCaption(QString::fromLatin1(title));
      if (width > 0) column->SetWidth(width);
    }
    // Marks the columns as set by hand, so that the grid shows these and not one for each field of
    // the table.
    dialog->Get_Columns().SetState(csCustomized);
    return dialog;
  };
  // The list doesn't own its elements; they live as long as this variable, which covers the two
  // calls that use it.
  const TColumns orderColumns = {{"code", nullptr},
                                 {"warehouseItemP.code", nullptr},
                                 {"warehouseItemP.siteP.code", nullptr},
                                 {"warehouseItemP.warehouseP.code", nullptr},
                                 {"warehouseItemP.storageResourceP.code", nullptr}};
  CustomerOrderLookupDialog =
      lookup("CustomerOrderLookupDialog", "&Search for Customer Order Code:",
             {{"code", "Customer Order Line Code"}, {"customerOrderP.code", "Customer Order Code"}}, 180);
  CustomerLookupDialog = lookup("CustomerLookupDialog", "&Search for Customer Code:", {{"code", "Code"}}, 0);
  MOLookupDialog = lookup("MOLookupDialog", "&Search for Manufacturing Order Code:", orderColumns, 75);
  DOLookupDialog = lookup("DOLookupDialog", "&Search for Distribution Order Code:", orderColumns, 75);
  // Purchase orders have their own list: storage comes before warehouse, and the columns keep
  // their default width.
  POLookupDialog = lookup("POLookupDialog", "&Search for Purchase Order Code:",
                          {{"code", nullptr},
                           {"warehouseItemP.code", nullptr},
                           {"warehouseItemP.siteP.code", nullptr},
                           {"warehouseItemP.storageResourceP.code", nullptr},
                           {"warehouseItemP.warehouseP.code", nullptr}},
                          0);
  // One entry for each bound of each dialog, 5 times 4 or 20 in all. An entry starts with the
  // component name given in lookup(), for example "MOLookupDialog;DlgLeft;200;;;0;0". A renamed
  // dialog must be renamed here too.
  CreationIniOut = new TIniOut(this);
  CreationIniOut->SetName(QStringLiteral("CreationIniOut"));
  CreationIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  for (const char* dialog : {"CustomerOrderLookupDialog", "CustomerLookupDialog", "MOLookupDialog", "DOLookupDialog",
                             "POLookupDialog"})
    for (const char* bound : {"DlgLeft;200", "DlgTop;150", "DlgWidth;350", "DlgHeight;300"})
      CreationIniOut->Items().Add(
          QStringLiteral("%1;%2;;;0;0").arg(QString::fromLatin1(dialog), QString::fromLatin1(bound)));
}

void TOVStdSignalCreationForm::AfterConstruction() {
  TOVSignalCreationForm::AfterConstruction();
  // Filled in array order, because the index chosen here is used directly on kCategories.
  for (const auto& category : kCategories) SignalCategoryComboBox->addItem(Message(category.caption));
  // A negative DisplayPrecision means none is set, and ValuePrecision then keeps its own value.
  if (const std::optional<int> precision = DisplayPrecision >= 0 ? std::optional<int>(DisplayPrecision) : std::nullopt)
    ValuePrecision = *precision;
  // The dialogs were made in the constructor and get their tables here. Without a data module of
  // the right class they stay unconnected, and DefaultPick() refuses those fields.
  if (TOVStdSignalCreationDataModule* m = GetDataModule()) {
    CustomerOrderLookupDialog->Set_DataSet(m->CustomerOrderTable);
    CustomerLookupDialog->Set_DataSet(m->CustomerTable);
    MOLookupDialog->Set_DataSet(m->MOTable);
    DOLookupDialog->Set_DataSet(m->DOTable);
    POLookupDialog->Set_DataSet(m->POTable);
  }
  CreatorPageControl->SetActivePage(SignalCategoryTabSheet);
  UpdateWizardButtons();
}

// Starts the wizard with the first category. SelectCategory() empties the holder and creates a new
// signal, so this must not run for a signal that is being edited.
void TOVStdSignalCreationForm::BeforeFormIsVisible() {
  TOVSignalCreationForm::BeforeFormIsVisible();
  AdjustHeight();
  SignalCategoryComboBox->setCurrentIndex(0);
  SelectCategory(0);
}

// The view last used in each kind of picker, 0 when none was saved. DefaultPick() opens the picker
// with it and updates it after a pick.
void TOVStdSignalCreationForm::LoadClassContext() {
  TOVSignalCreationForm::LoadClassContext();
  LastItemPickerView = ReadPersistentPropertyWithDefault(QStringLiteral("COVLastItemPickerView"), 0).ToInteger();
  LastResourcePickerView = ReadPersistentPropertyWithDefault(QStringLiteral("COVLastResourcePickerView"), 0).ToInteger();
  LastSitePickerView = ReadPersistentPropertyWithDefault(QStringLiteral("COVLastSitePickerView"), 0).ToInteger();
}

void TOVStdSignalCreationForm::SaveClassContext() {
  TOVSignalCreationForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("COVLastItemPickerView"), LastItemPickerView);
  WritePersistentProperty(QStringLiteral("COVLastResourcePickerView"), LastResourcePickerView);
  WritePersistentProperty(QStringLiteral("COVLastSitePickerView"), LastSitePickerView);
}

void TOVStdSignalCreationForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVSignalCreationForm::RequiredClasses(list);
  for (const char* name : {"BOCustomerOrderLine", "BOCustomer", "BOItem", "BOWarehouseItem", "BOStorageResource",
                           "BOSite", "BOWarehouse", "BOManufacturingOrder", "BODistributionOrder", "BOPurchaseOrder"})
    list.Add(OleVariant(QString::fromLatin1(name)), true, false);
}

TDataModuleClass TOVStdSignalCreationForm::GetDataModuleClass() {
  return DataModuleClassOf<TOVStdSignalCreationDataModule>();
}

// Gives nullptr when there is no module or it is of another class. Callers check this and do
// without the tables.
TOVStdSignalCreationDataModule* TOVStdSignalCreationForm::GetDataModule() const {
  return dynamic_cast<TOVStdSignalCreationDataModule*>(DataModule);
}

// Gives an empty text when the service is not available, so captions go blank rather than failing.
QString TOVStdSignalCreationForm::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Gives nullptr for signals without limits. The limit handlers use that as their test for having
// nothing to do.
TOVParamSignal* TOVStdSignalCreationForm::ParamSignal() const { return dynamic_cast<TOVParamSignal*>(GetSignal()); }

// ---- choosing the type

void TOVStdSignalCreationForm::SelectCategory(int index) {
  SignalsListBox->clear();
  // Drops the signal of the old category at once. If the new list stays empty, there is no signal
  // and Next is disabled.
  SetSignal(nullptr);
  if (index >= 0 && index < int(std::size(kCategories)))
    for (uint8_t type : kCategories[index].types) {
      // A type that the catalogue doesn't know still gets a row, with an empty caption.
      const auto row = std::find_if(SignalCatalogue().begin(), SignalCatalogue().end(),
                                    [type](const TOVSignalTypeRow& r) { return r.type == type; });
      auto* item = new QListWidgetItem(row == SignalCatalogue().end() ? QString() : Message(row->caption));
      // The type travels with the row, so the click handler doesn't depend on the row's position.
      item->setData(Qt::UserRole, int(type));
      SignalsListBox->addItem(item);
    }
  if (SignalsListBox->count() > 0) {
    SignalsListBox->setCurrentRow(0);
    // Selecting a row from code emits no click, so the handler is called here to create the
    // signal.
    SignalsListBoxClick();
  }
  UpdateWizardButtons();
}

// Creates a new signal for the selected row on each click, also on the row already selected. What
// was entered for the previous signal is gone then, since the holder frees it.
void TOVStdSignalCreationForm::SignalsListBoxClick() {
  QListWidgetItem* item = SignalsListBox->currentItem();
  if (!item) return;
  const auto type = uint8_t(item->data(Qt::UserRole).toInt());
  const auto row = std::find_if(SignalCatalogue().begin(), SignalCatalogue().end(),
                                [type](const TOVSignalTypeRow& r) { return r.type == type; });
  // A type missing from the catalogue gets a plain signal, which has no object, limits or horizon
  // to fill in.
  std::unique_ptr<TOVSADSignal> signal =
      row != SignalCatalogue().end() ? row->create() : std::make_unique<TOVSADSignal>();
  signal->SignalType = type;
  signal->TypeCaption = item->text();
  // The signal must be held before the set-up runs, because the defaults for priority, interval,
  // bucket and engine reach it through GetSignal().
  SetSignal(std::move(signal));
  SetupForType(type);
  UpdateWizardButtons();
}

// Maps a field to its edit. The result is nullptr for sofNone, so a caller that may pass that
// value has to check it, as LoadSignal() does.
TOVButtonEdit* TOVStdSignalCreationForm::FieldEdit(TOVSignalObjectField field) const {
  switch (field) {
    case sofCustomerOrder: return CustomerOrderButtonEdit;
    case sofCustomer: return CustomerPrimaryButtonEdit;
    case sofItem: return ItemButtonEdit;
    case sofPurchaseOrder: return POButtonEdit;
    case sofManufacturingOrder: return MOButtonEdit;
    case sofDistributionOrder: return DOButtonEdit;
    case sofSite: return SiteButtonEdit;
    case sofResource: return ResourceButtonEdit;
    case sofStorage: return StorageButtonEdit;
    case sofTransport: return TransportButtonEdit;
    case sofMiscItem: return MiscItemButtonEdit;
    case sofNone: break;
  }
  return nullptr;
}

// Places the controls of one limit box. With a threshold the buttons stand at 16, 32 and 48 and
// the edit at 65. Without it the threshold button is hidden, and the other two move to 24 and 40
// with the edit at 57. The edit moves from beside the last button to below it.
void TOVStdSignalCreationForm::LayOutGroup(TGroupBox* group, bool threshold) {
  const bool minimum = group == MinGroupBox;
  TRadioButton* none = minimum ? MinNoneRadioButton : MaxNoneRadioButton;
  TRadioButton* parameter = minimum ? MinThresholdRadioButton : MaxThresholdRadioButton;
  TRadioButton* specific = minimum ? MinSpecificRadioButton : MaxSpecificRadioButton;
  TOVUnitEdit* edit = minimum ? MinUnitEdit : MaxUnitEdit;
  parameter->SetVisible(threshold);
  none->SetTop(threshold ? 16 : 24);
  parameter->SetTop(32);
  specific->SetTop(threshold ? 48 : 40);
  edit->SetTop(threshold ? 65 : 57);
  edit->SetLeft(10);
}

void TOVStdSignalCreationForm::SetupForType(uint8_t type) {
  // From here on, limit and horizon handlers return at once, so resetting the controls doesn't
  // change the signal. The priority, bucket and engine handlers don't check the flag and still
  // pass their defaults on.
  m_settingUp = true;
  TOVSignalCreationForm::SetupForType(type);
  // UpdateUnits() and ApplyAggregateRule() go by this type and not by the signal's, so it must be
  // set before they are called.
  ShownType = type;
  if (EngineType(type)) {
    MrpDrpRadioButton->SetChecked(false);
    PlanningEngineRadioButton->SetChecked(true);
    // A button checked already runs no handler: the new signal gets its engine all the same.
    PlanningEngineRadioButton->Click();
  }
  const std::optional<TTypeLayout> layout = LayoutOf(type);
  if (!ItemPageType(type) && !EngineType(type) && layout) {
    // Counts through the field values, so the ten fields of this page must stay contiguous in the
    // enumeration. Old texts are cleared because the new signal has no object yet.
    for (int f = sofCustomerOrder; f <= sofTransport; ++f) {
      FieldEdit(TOVSignalObjectField(f))->SetVisible(false);
      FieldEdit(TOVSignalObjectField(f))->SetText(QString());
    }
    for (TPanel* panel : {ID2Panel, ParameterPanel, HorizonPanel}) panel->SetVisible(false);
    // Indexed by the field's value. The order has to match the enumeration, with the empty text
    // for sofNone at 0.
    static const char* const fieldCaptions[] = {"", "Customer Order:", "Customer:", "Item:", "Purchase Order:",
                                                "Manufacturing Order:", "Distribution Order:", "Site:",
                                                "Production Resource:", "Storage:", "Transport:", "Item:"};
    QString caption = QString::fromLatin1(fieldCaptions[layout->field]);
    if (type >= 20 && type <= 22) caption = QStringLiteral("Site/Warehouse:");
    IDLabel->SetCaption(caption);
    FieldEdit(layout->field)->SetVisible(true);
    // The visible panels are stacked without gaps. Type 19 shows all four: bucket size at 36,
    // limits at 72, horizon at 168, end at 204. Type 14 has no bucket size, so its limits start at
    // 36, its horizon at 132, and it ends at 168.
    int top = IDPanel->Height();
    if (layout->bucket) {
      ID2Panel->SetVisible(true);
      ID2Panel->SetTop(top);
      top += ID2Panel->Height();
      // As with the priority, clearing first forces a change. Index 1 is Week, so the signal gets
      // bucket type 2 even if Week was already shown.
      BucketTypeComboBox->setCurrentIndex(-1);
      BucketTypeComboBox->setCurrentIndex(1);
    }
    if (layout->minCaption) {
      ParameterPanel->SetVisible(true);
      ParameterPanel->SetTop(top);
      top += ParameterPanel->Height();
      MinGroupBox->SetCaption(Message(layout->minCaption));
      MaxGroupBox->SetCaption(Message(layout->maxCaption));
      LayOutGroup(MinGroupBox, layout->thresholds == 2);
      LayOutGroup(MaxGroupBox, layout->thresholds >= 1);
      MinThresholdRadioButton->SetCaption(Message(SSafetyStock));
      // With two thresholds the upper one is the maximum level, otherwise the acceptable lateness.
      MaxThresholdRadioButton->SetCaption(Message(layout->thresholds == 2 ? SMaxLevel : SAcceptableLateness));
      // Types 15, 16, 23, 25 and 27 can't go below 0; the other types with limits can. The upper
      // limit starts at 0 for all of them.
      MinUnitEdit->SetMin(LatenessType(type) || ValueType(type) || type == 14 ? MinValueLimit : 0);
      MaxUnitEdit->SetMin(0);
      MinUnitEdit->SetMax(MaxValueLimit);
      MaxUnitEdit->SetMax(MaxValueLimit);
      for (TRadioButton* button : {MinNoneRadioButton, MinThresholdRadioButton, MinSpecificRadioButton,
                                   MaxNoneRadioButton, MaxThresholdRadioButton, MaxSpecificRadioButton}) {
        button->setEnabled(true);
        // In an exclusive group Qt does not let the checked button be unchecked. Switching that
        // off for a moment allows a state with no button checked, whatever the previous type left
        // behind.
        button->setAutoExclusive(false);
        button->SetChecked(false);
        button->setAutoExclusive(true);
      }
      MinUnitEdit->SetValue(0);
      MaxUnitEdit->SetValue(0);
      // None is checked just below, and a value can be entered only while Specific is chosen.
      MinUnitEdit->SetEnabled(false);
      MaxUnitEdit->SetEnabled(false);
      MinNoneRadioButton->SetChecked(true);
      MaxNoneRadioButton->SetChecked(true);
    }
    if (layout->horizon) {
      HorizonPanel->SetVisible(true);
      HorizonPanel->SetTop(top);
      top += HorizonPanel->Height();
    }
    // Has no content that matters; its top marks the end of the visible panels, and AdjustHeight()
    // reads it.
    BottomPanel->SetTop(top);
    // The object of a new signal isn't picked yet, so for types 14 and 16 the unit is looked up
    // again after the pick.
    UpdateUnits();
  }
  // Cleared before the horizon is shown. The edit then gets the signal's own horizon, so a change
  // it reports writes the same value back.
  m_settingUp = false;
  if (auto* h = dynamic_cast<TOVHorizonSignal*>(GetSignal())) HorizonLengthDurationEdit->SetAsSeconds(h->Horizon);
  else if (auto* d = dynamic_cast<TOVDBHorizonSignal*>(GetSignal())) HorizonLengthDurationEdit->SetAsSeconds(d->Horizon);
}

// Sets the unit, its side and the decimals of both limit edits, and copies the unit into the
// signal. It has to run again when the object changes, because types 14 and 16 take their unit
// from the object.
void TOVStdSignalCreationForm::UpdateUnits() {
  const uint8_t type = ShownType;
  QString unit;
  if (LatenessType(type) || type == 15) unit = QStringLiteral("d");
  else if (type == 14 || type == 16) {
    const auto* d = dynamic_cast<const TOVDBSignal*>(GetSignal());
    if (d && GetDataModule()) unit = GetDataModule()->ObjectUnit(d->ObjectID);
  } else if (ValueType(type)) unit = QLocale().currencySymbol();
  else if (type == 23 || type == 25 || type == 27) unit = QStringLiteral("%");
  for (TOVUnitEdit* edit : {MinUnitEdit, MaxUnitEdit}) {
    // Money has two decimals and other values ValuePrecision, so type 19 may show the currency
    // symbol before 5.00 while type 23 shows % after the number.
    edit->SetDecimals(uint8_t(ValueType(type) ? 2 : ValuePrecision));
    edit->SetUnitPos(ValueType(type) ? uspLeft : uspRight);
    edit->SetUnitSymbol(unit);
  }
  if (TOVParamSignal* p = ParamSignal()) p->UnitText = unit;
}

// ---- the limits

void TOVStdSignalCreationForm::LimitClicked(bool minimum, uint8_t kind) {
  TOVParamSignal* p = ParamSignal();
  if (!p || m_settingUp) return;
  TOVUnitEdit* edit = minimum ? MinUnitEdit : MaxUnitEdit;
  TRadioButton* threshold = minimum ? MinThresholdRadioButton : MaxThresholdRadioButton;
  if (minimum) p->SetMinKind(kind);
  else p->SetMaxKind(kind);
  QString& text = minimum ? p->MinText : p->MaxText;
  // The text follows the kind: the caption of the threshold, the edit's text with a specific
  // value, or empty without a limit.
  text = kind == SignalLimitParameter ? threshold->Caption() : kind == SignalLimitValue ? edit->Text() : QString();
  if (kind == SignalLimitValue) (minimum ? p->MinValue : p->MaxValue) = edit->Value();
  edit->SetEnabled(kind == SignalLimitValue);
  // A watch needs a limit: no lower one makes the upper one a value, and the converse.
  if (kind == SignalLimitNone) {
    TRadioButton* other = minimum ? MaxSpecificRadioButton : MinSpecificRadioButton;
    // This also replaces a threshold chosen on the other side. The other button's handler then
    // runs with the kind for a value, so it doesn't come back to this branch. A button disabled by
    // ApplyAggregateRule() is left alone.
    if (other->isEnabled() && !other->Checked()) other->SetChecked(true);
  }
  UpdateWizardButtons();
}

void TOVStdSignalCreationForm::LimitValueChanged(bool minimum) {
  TOVParamSignal* p = ParamSignal();
  if (!p || m_settingUp) return;
  TOVUnitEdit* edit = minimum ? MinUnitEdit : MaxUnitEdit;
  // The value is stored whatever kind is chosen, but the text changes only while the limit is a
  // specific value; otherwise it would overwrite the caption of the threshold.
  const double value = edit->Value();
  (minimum ? p->MinValue : p->MaxValue) = value;
  if ((minimum ? p->MinKind() : p->MaxKind()) == SignalLimitValue) (minimum ? p->MinText : p->MaxText) = edit->Text();
  // The lower limit never exceeds the upper one.
  if (minimum && p->MaxValue < value) MaxUnitEdit->SetValue(value);
  if (!minimum && p->MinValue > value) MinUnitEdit->SetValue(value);
  UpdateWizardButtons();
}

// For type 14, an object that stands for a group of items can't have a specific limit, only none
// or a threshold. To be called after the object or the limits have changed, and outside set-up, so
// that the changed buttons reach the signal.
void TOVStdSignalCreationForm::ApplyAggregateRule() {
  if (ShownType != 14) return;
  const auto* d = dynamic_cast<const TOVDBSignal*>(GetSignal());
  TOVStdSignalCreationDataModule* m = GetDataModule();
  // Without a signal with an object or without a data module, the object counts as a single item
  // and specific limits stay allowed.
  const bool aggregate = d && m &&
                         (m->IsA(d->ObjectID, SignalClassBuyerPlanner) || m->IsA(d->ObjectID, 60) ||
                          m->IsA(d->ObjectID, 40));
  for (TRadioButton* button : {MinSpecificRadioButton, MaxSpecificRadioButton}) button->setEnabled(!aggregate);
  TOVParamSignal* p = ParamSignal();
  // An edit is enabled when specific limits are allowed and its side uses one. Enabling it with
  // the button alone would let a value be typed that isn't in use.
  MinUnitEdit->SetEnabled(!aggregate && p && p->MinKind() == SignalLimitValue);
  MaxUnitEdit->SetEnabled(!aggregate && p && p->MaxKind() == SignalLimitValue);
  if (!aggregate || !p) return;
  // A specific limit already chosen turns into the threshold. Picking a single item later enables
  // the Specific buttons again but does not bring the old choice back.
  if (p->MinKind() == SignalLimitValue) MinThresholdRadioButton->SetChecked(true);
  if (p->MaxKind() == SignalLimitValue) MaxThresholdRadioButton->SetChecked(true);
}

// ---- picking objects

bool TOVStdSignalCreationForm::PickFieldObject(TOVSignalObjectField field) {
  int32_t id = COVAPIInvalidRecordID;
  QString text;
  if (!PickObject || !PickObject(field, id, text)) return false;
  // A pick without a record counts as a pick: it empties the edit, and the signal loses its
  // object.
  if (id == COVAPIInvalidRecordID) text.clear();
  FieldEdit(field)->SetText(text);
  if (auto* d = dynamic_cast<TOVDBSignal*>(GetSignal())) {
    d->ObjectID = id;
    d->ObjectText = text;
  }
  // Both calls read the object from the signal, so they must follow the assignment above. Other
  // fields don't need them: the types with an object-dependent unit or the aggregate rule all use
  // the item field.
  if (field == sofItem) {
    UpdateUnits();
    ApplyAggregateRule();
  }
  UpdateWizardButtons();
  return true;
}

// Orders and customers are looked up in a table, everything else in the modal picker. The id and
// text are written only on success.
bool TOVStdSignalCreationForm::DefaultPick(TOVSignalObjectField field, int32_t& id, QString& text) {
  TOVStdSignalCreationDataModule* m = GetDataModule();
  const auto viaLookup = [&](TOVDBLookupDialog* dialog, TOVTable* table, int32_t caption) {
    if (!dialog || !table) return false;
    dialog->Set_DialogCaption(Message(caption));
    if (!dialog->Execute()) return false;
    // The result is read from the table's current record, which the dialog has moved to the chosen
    // row.
    text = table->FieldByName(QStringLiteral("code"))->AsString();
    id = table->FieldByName(QStringLiteral("id"))->AsInteger();
    return true;
  };
  switch (field) {
    case sofCustomerOrder: return m && viaLookup(CustomerOrderLookupDialog.get(), m->CustomerOrderTable, 15041);
    case sofCustomer: return m && viaLookup(CustomerLookupDialog.get(), m->CustomerTable, 15039);
    case sofPurchaseOrder: return m && viaLookup(POLookupDialog.get(), m->POTable, 15047);
    case sofManufacturingOrder: return m && viaLookup(MOLookupDialog.get(), m->MOTable, 15048);
    case sofDistributionOrder: return m && viaLookup(DOLookupDialog.get(), m->DOTable, 15049);
    default: break;
  }
  const bool item = field == sofItem || field == sofMiscItem;
  const bool site = field == sofSite;
  // A reference, so that the view is written back below. Resources, storages and transports share
  // one.
  int32_t& lastView = item ? LastItemPickerView : site ? LastSitePickerView : LastResourcePickerView;
  // Declared outside the block below because the picker works on it through a pointer, and the
  // result is read after the picker has been freed.
  TOVPickerContext context;
  context.SelectedView = lastView;
  context.Context = GetMasterInterface();
  TOVModalPickerForm* picker = TOVModalPickerForm::Create(
      Message(item ? 15035 : site ? 15033 : 15034), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get());
  int result = mrCancel;
  {
    // Frees the picker at the end of the block, also when ShowModal() throws.
    const auto freed = qScopeGuard([picker] { picker->Free(); });
    picker->PickerContext = &context;
    picker->SetPickerKind(item ? TOVModalPickerForm::ItemKind
                               : site ? TOVModalPickerForm::SiteKind
                                      : TOVModalPickerForm::ResourceKind);
    if (field == sofResource) picker->SetPickerMode(QStringLiteral("RP_Mode_ProductionOnly"));
    if (field == sofStorage) picker->SetPickerMode(QStringLiteral("RP_Mode_StorageOnly"));
    if (field == sofTransport) picker->SetPickerMode(QStringLiteral("RP_Mode_TransportOnly"));
    // The class types depend on the type of the signal. Without a signal, type 0 gives an empty
    // list.
    picker->ClearClassTypes();
    for (int32_t classType : PickerClassTypes(GetSignal() ? GetSignal()->SignalType : 0)) picker->AddClassType(classType);
    result = picker->ShowModal();
  }
  if (result == mrCancel) return false;
  // The item page opens with the last item view but does not change it.
  if (field != sofMiscItem) lastView = context.SelectedView;
  id = context.RecordID;
  text = context.UniqueCode;
  return true;
}

// ---- navigation

bool TOVStdSignalCreationForm::CanGoNext() {
  TTabSheet* page = CreatorPageControl->ActivePage();
  const TOVSADSignal* signal = GetSignal();
  if (page == SignalCategoryTabSheet) return signal && signal->SignalType != 0;
  if (page == SignalParametersTabSheet || page == DBItemSheet) return signal && signal->IsValid();
  if (page == EngineTabSheet) return PlanningEngineRadioButton->Checked() || MrpDrpRadioButton->Checked();
  if (page == SignalCommonTabSheet) return signal && signal->Priority > 0;
  return false;
}

bool TOVStdSignalCreationForm::CanGoBack() {
  return CreatorPageControl->ActivePage() != SignalCategoryTabSheet;
}

// Moves one page forward, and from the common page closes the form with mrOk. Nothing is copied
// then, as the signal is already complete in the holder. In the edition wizard the active page is
// never the category page, so this leads to the common page.
void TOVStdSignalCreationForm::NextPage() {
  TTabSheet* page = CreatorPageControl->ActivePage();
  const TOVSADSignal* signal = GetSignal();
  if (page == SignalCommonTabSheet) {
    SetModalResult(mrOk);
    return;
  }
  if (page == SignalCategoryTabSheet && signal)
    CreatorPageControl->SetActivePage(dynamic_cast<const TOVEngineSignal*>(signal) ? EngineTabSheet
                                      : signal->SignalType == 30                  ? DBItemSheet
                                                                                  : SignalParametersTabSheet);
  else
    CreatorPageControl->SetActivePage(SignalCommonTabSheet);
  // After the page has changed, because the height depends on the active page.
  AdjustHeight();
}

// The same choice of page as in NextPage(), backwards. The two must agree, or Back would lead to a
// page that the user never saw. Going back keeps the signal; choosing a type again on the category
// page replaces it.
void TOVStdSignalCreationForm::PreviousPage() {
  TTabSheet* page = CreatorPageControl->ActivePage();
  const TOVSADSignal* signal = GetSignal();
  if (page == SignalCommonTabSheet && signal)
    CreatorPageControl->SetActivePage(dynamic_cast<const TOVEngineSignal*>(signal) ? EngineTabSheet
                                      : signal->SignalType == 30                  ? DBItemSheet
                                                                                  : SignalParametersTabSheet);
  else
    CreatorPageControl->SetActivePage(SignalCategoryTabSheet);
  AdjustHeight();
}

// The parameter page may need more than the least height. With a button bar of 40 and type 19, 204
// + 40 + 8 = 252 is below 270, so the form gets 270 + 40 = 310. Must follow SetupForType(), which
// places BottomPanel.
void TOVStdSignalCreationForm::AdjustHeight() {
  int height = kLeastHeight;
  if (CreatorPageControl->ActivePage() == SignalParametersTabSheet)
    height = std::max(kLeastHeight, BottomPanel->Top() + ModalButtonBar->Height() + 8);
  resize(width(), height + ModalButtonBar->Height());
}

// ---- TOVSignalEditionForm

TDataModuleClass TOVSignalEditionForm::GetDataModuleClass() { return DataModuleClassOf<TOVSignalEditionDataModule>(); }

void TOVSignalEditionForm::SetSignalReference(const OleVariant& infos) {
  const ComPtr<IOVSignalReference> reference = SignalReferenceOf(infos);
  // Laid out before the signal is held, so that its priority and interval stay.
  if (reference && reference->Signal()) SetupForType(reference->Signal()->SignalType);
  TOVStdSignalCreationForm::SetSignalReference(infos);
  // Loads the real values over the defaults that the layout left in the controls.
  ShowSignalPage();
}

void TOVSignalEditionForm::AfterConstruction() {
  TOVStdSignalCreationForm::AfterConstruction();
  // The inherited call ends by activating the category page, so the signal's own page is shown
  // again here.
  ShowSignalPage();
}

// Passes over the direct base class on purpose: its version selects the first category and would
// replace the signal being edited by a new one.
void TOVSignalEditionForm::BeforeFormIsVisible() {
  TOVSignalCreationForm::BeforeFormIsVisible();
  AdjustHeight();
}

// The page on which the signal's own settings are edited. Anything that is neither an engine
// signal nor an item page type goes to the parameter page.
TTabSheet* TOVSignalEditionForm::SignalPage() const {
  const TOVSADSignal* signal = GetSignal();
  if (dynamic_cast<const TOVEngineSignal*>(signal)) return EngineTabSheet;
  if (dynamic_cast<const TOVDBSignal*>(signal) && ItemPageType(signal->SignalType)) return DBItemSheet;
  return SignalParametersTabSheet;
}

// The values are loaded before the panels are shown, and the aggregate rule comes last because it
// needs the loaded limits and handlers that work again. Does nothing without a signal, which
// LoadSignal() and ShowSignalFields() rely on.
void TOVSignalEditionForm::ShowSignalPage() {
  if (!GetSignal()) return;
  CreatorPageControl->SetActivePage(SignalPage());
  AdjustHeight();
  LoadSignal();
  ShowSignalFields();
  ApplyAggregateRule();
}

void TOVSignalEditionForm::LoadSignal() {
  TOVSADSignal& signal = *GetSignal();
  m_settingUp = true;
  // Lifts the flag at each way out of the method. If it stayed set, later input for limits and
  // horizon would be ignored.
  const auto loaded = qScopeGuard([this] { m_settingUp = false; });
  // The signal's values, read before the controls' handlers write them back.
  const QString comment = signal.Comment;
  const int32_t priority = signal.Priority;
  const auto interval = int32_t(signal.CheckInterval());
  CommentEdit->SetText(comment);
  // Priority 1 to 3 becomes index 0 to 2; priority 0 selects nothing.
  PriorityComboBox->setCurrentIndex(priority - 1);
  IntervalDurationEdit->SetAsSeconds(interval);
  if (auto* b = dynamic_cast<TOVBucketSignal*>(&signal)) {
    // The combo box's handler ignores m_settingUp. Unblocked, a stored type outside 1 to 4 would
    // select nothing and be overwritten with 0.
    const QSignalBlocker blocked(BucketTypeComboBox);
    BucketTypeComboBox->setCurrentIndex(b->BucketType >= 1 && b->BucketType <= 4 ? b->BucketType - 1 : -1);
  }
  if (auto* p = dynamic_cast<TOVParamSignal*>(&signal)) {
    // Shows one limit. The edit gets a value only for a specific limit and keeps the 0 from the
    // set-up otherwise.
    const auto limit = [](uint8_t kind, double value, TRadioButton* none, TRadioButton* threshold,
                          TRadioButton* specific, TOVUnitEdit* edit) {
      if (kind == SignalLimitNone) none->SetChecked(true);
      else if (kind == SignalLimitParameter) threshold->SetChecked(true);
      else if (kind == SignalLimitValue) specific->SetChecked(true);
      edit->SetEnabled(kind == SignalLimitValue);
      if (kind == SignalLimitValue) edit->SetValue(value);
    };
    const uint8_t minKind = p->MinKind(), maxKind = p->MaxKind();
    const double minValue = p->MinValue, maxValue = p->MaxValue;
    limit(minKind, minValue, MinNoneRadioButton, MinThresholdRadioButton, MinSpecificRadioButton, MinUnitEdit);
    limit(maxKind, maxValue, MaxNoneRadioButton, MaxThresholdRadioButton, MaxSpecificRadioButton, MaxUnitEdit);
  }
  if (auto* h = dynamic_cast<TOVHorizonSignal*>(&signal)) HorizonLengthDurationEdit->SetAsSeconds(h->Horizon);
  else if (auto* d = dynamic_cast<TOVDBHorizonSignal*>(&signal)) HorizonLengthDurationEdit->SetAsSeconds(d->Horizon);
  if (auto* e = dynamic_cast<TOVEngineSignal*>(&signal)) {
    // The layout step has already checked the planning engine. Both buttons are cleared first so
    // that the signal's own engine is checked anew; with an unknown engine neither is, and Next
    // stays disabled.
    for (TRadioButton* button : {PlanningEngineRadioButton, MrpDrpRadioButton}) {
      button->setAutoExclusive(false);
      button->SetChecked(false);
      button->setAutoExclusive(true);
    }
    if (e->Engine == SignalEngineRequirements) MrpDrpRadioButton->SetChecked(true);
    else if (e->Engine == SignalEnginePlanning) PlanningEngineRadioButton->SetChecked(true);
  }
  if (auto* d = dynamic_cast<TOVDBSignal*>(&signal)) {
    const std::optional<TTypeLayout> layout = LayoutOf(signal.SignalType);
    // Item page types have no layout, so their field is named here. A type with neither gives
    // sofNone, for which FieldEdit() returns nullptr.
    const TOVSignalObjectField field = ItemPageType(signal.SignalType) ? sofMiscItem
                                       : layout                        ? layout->field
                                                                       : sofNone;
    if (TOVButtonEdit* edit = FieldEdit(field)) edit->SetText(d->ObjectText);
  }
  // Still under m_settingUp, so a change that the limit edits report because of the new decimals
  // or unit is not taken as input.
  UpdateUnits();
  UpdateWizardButtons();
}

// Shows the panels that the type needs. Their positions come from SetupForType(), so it must have
// run for the same type.
void TOVSignalEditionForm::ShowSignalFields() {
  for (QWidget* common : std::initializer_list<QWidget*>{PriorityComboBox, IntervalDurationEdit, CommentEdit})
    common->setEnabled(true);
  for (int f = sofCustomerOrder; f <= sofTransport; ++f) FieldEdit(TOVSignalObjectField(f))->SetVisible(false);
  for (TPanel* panel : {ID2Panel, ParameterPanel, HorizonPanel}) panel->SetVisible(false);
  const uint8_t type = GetSignal()->SignalType;
  const std::optional<TTypeLayout> layout = LayoutOf(type);
  // Engine and item page signals have no layout and leave the parameter page empty.
  if (!layout) return;
  FieldEdit(layout->field)->SetVisible(true);
  // Replaces the "Site/Warehouse:" caption that SetupForType() gives these types.
  if (type >= 20 && type <= 22) IDLabel->SetCaption(QStringLiteral("Site:"));
  ID2Panel->SetVisible(layout->bucket);
  ParameterPanel->SetVisible(layout->minCaption != 0);
  HorizonPanel->SetVisible(layout->horizon);
}

// The signal's own page is the first one here. There is no way back to the category page, so the
// type of an existing signal can't be changed.
bool TOVSignalEditionForm::CanGoBack() { return CreatorPageControl->ActivePage() == SignalCommonTabSheet; }

// Returns to the page that SignalPage() names and keeps the values, since the controls still show
// them. Elsewhere, or without a signal, nothing happens.
void TOVSignalEditionForm::PreviousPage() {
  if (CreatorPageControl->ActivePage() != SignalCommonTabSheet || !GetSignal()) return;
  CreatorPageControl->SetActivePage(SignalPage());
  AdjustHeight();
}
