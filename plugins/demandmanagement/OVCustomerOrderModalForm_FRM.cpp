// The customer order dialog.
//
// - `TOVCustomerOrderModalForm` (`OVCustomerOrderModalForm_FRM`, verb {AC9F67D4-D593-11D2-BCFA-00805F53AE3F}): a
//   read-only stay-on-top data modal form over `BOCustomerOrder` (code, sell-to customer, site, synchronized
//   shipment, line count, totals), first centred at 324 x 335, then where the user left it; on each settled
//   notification it shows the order of its master's one "BOCustomerOrder.Id", nothing for none, two or an unknown
//   id.

#include "plugins/demandmanagement/OVCustomerOrderModalForm_FRM.h"

#include "controls/OVDBCheckBox_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVOneLineGroupBox_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Fallback size for LoadClassContext, used for a width or height that has no stored value.
constexpr int DefaultWidth = 324, DefaultHeight = 335;

// The cast is unchecked, so this lambda may only be registered for a class that derives from
// TForm. resize takes the width first, giving 389 wide by 324 high; the SetBounds call in
// LoadClassContext later replaces that size.
const TFormResourceRegistration customerOrderResource(TOVCustomerOrderModalForm::StaticClass(), [](TComponent& instance) {
  static_cast<TForm&>(instance).resize(389, 324);
});

// The table's fields, all read-only: path and whether required.
struct TOrderField {
  // A dotted path follows a reference from the order to another object, so "siteP.code" is the
  // code of the order's site.
  const char* Path;
  bool Required;
};
// Every field bound to a control in the constructor must appear here with the same spelling, since
// these are the fields Notified adds to the table. "id" and "siteP" are in the table without a
// control of their own.
const TOrderField OrderFields[] = {{"code", true},
                                   {"id", false},
                                   {"sellToCustomerP.code", false},
                                   {"synchronizeShipment", false},
                                   {"customerOrderLinePV.Count()", false},
                                   {"totalProfit", false},
                                   {"totalRevenue", false},
                                   {"totalValue", false},
                                   {"siteP.code", false},
                                   {"siteP", true}};

}  // namespace

// Builds the controls and binds them to a table that is still closed and has no fields; Notified
// adds the fields and opens it once there is an order to show.
TOVCustomerOrderModalForm::TOVCustomerOrderModalForm(const TOVContainedFormArgs& args) : TOVDataModalForm(args) {
  SetCaption(QStringLiteral("Customer Order"));
  CustomerOrderTable_ = new TOVTable(this);
  CustomerOrderTable_->SetName(QStringLiteral("CustomerOrderTable_"));
  CustomerOrderTable_->SetTableName(QStringLiteral("BOCustomerOrder"));
  CustomerOrderTable_->SetReadOnly(true);
  CustomerOrderDataSource = new TDataSource(this);
  CustomerOrderDataSource->SetName(QStringLiteral("CustomerOrderDataSource"));
  CustomerOrderDataSource->SetDataSet(CustomerOrderTable_);

  ModalButtonBar = MakeControl<TOVModalButtonBar>(this, this, QStringLiteral("ModalButtonBar"));
  ModalButtonBar->SetButtons({ovmbOk});
  TStringList names;
  names.Add(QStringLiteral("Close"));
  ModalButtonBar->SetButtonNames(names);
  // The button travels as an int, which the handler compares with int(ovmbOk).
  ModalButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    ModalButtonBarModalButtonClick(sender, int(button));
  };
  FormScrollBox = MakeControl<TScrollBox>(this, this, QStringLiteral("FormScrollBox"));
  FormScrollBox->SetAlign(alClient);
  FormScrollBox->setFrameShape(QFrame::NoFrame);
  // Makes one caption and edit pair and returns the edit. The top is relative to the parent, so
  // rows in the group box start again at 22; rows are 28 apart, and the last one there ends at 106
  // + 21 = 127, inside the box height of 136.
  auto edit = [this](QWidget* parent, const char* name, const char* caption, const char* field, int top) {
    // The label's name comes from the edit's: "CodeDBEdit" gives "CodeLabel". An edit name without
    // "DBEdit" would give both components the same name.
    auto* label = MakeControl<TLabel>(this, parent, QString::fromLatin1(name).replace(QStringLiteral("DBEdit"), QStringLiteral("Label")),
                                      10, top + 3, 110, 17);
    label->SetCaption(QString::fromLatin1(caption));
    auto* control = MakeControl<TOVDBEdit>(this, parent, QString::fromLatin1(name), 124, top, 170, 21);
    control->SetDataSource(CustomerOrderDataSource);
    control->SetDataField(QString::fromLatin1(field));
    control->SetReadOnly(true);
    return control;
  };
  CodeDBEdit = edit(FormScrollBox, "CodeDBEdit", "Code:", "code", 10);
  SellToCustomerDBEdit = edit(FormScrollBox, "SellToCustomerDBEdit", "Sell-to Customer:", "sellToCustomerP.code", 38);
  SiteDBEdit = edit(FormScrollBox, "SiteDBEdit", "Site:", "siteP.code", 66);
  SyncShipmentDBCheckBox = MakeControl<TOVDBCheckBox>(this, FormScrollBox, QStringLiteral("SyncShipmentDBCheckBox"), 10, 96, 284, 21);
  SyncShipmentDBCheckBox->SetCaption(QStringLiteral("Synchronize Shipment"));
  SyncShipmentDBCheckBox->SetAlignment(taLeftJustify);
  SyncShipmentDBCheckBox->SetDataSource(CustomerOrderDataSource);
  SyncShipmentDBCheckBox->SetDataField(QStringLiteral("synchronizeShipment"));
  SyncShipmentDBCheckBox->SetReadOnly(true);
  FinancialGroupBox = MakeControl<TOVOneLineGroupBox>(this, FormScrollBox, QStringLiteral("FinancialGroupBox"), 4, 124, 296, 136);
  FinancialGroupBox->SetCaption(QStringLiteral("Financial"));
  COLineCountDBEdit = edit(FinancialGroupBox, "COLineCountDBEdit", "CO Line Count:", "customerOrderLinePV.Count()", 22);
  TotalValueDBEdit = edit(FinancialGroupBox, "TotalValueDBEdit", "Total Value:", "totalValue", 50);
  TotalRevenueDBEdit = edit(FinancialGroupBox, "TotalRevenueDBEdit", "Total Revenue:", "totalRevenue", 78);
  TotalProfitDBEdit = edit(FinancialGroupBox, "TotalProfitDBEdit", "Total Profit:", "totalProfit", 106);

  SetFormStyle(fsStayOnTop);
  // Ticks the menu item so that it agrees with the form style set just above.
  PMStayOnTop->SetChecked(true);
}

// Closes the table while the form's own members still exist, before the base destructors run.
TOVCustomerOrderModalForm::~TOVCustomerOrderModalForm() { CustomerOrderTable_->Close(); }

// The customer and site classes are listed beside the order because the table's paths reach
// through sellToCustomerP and siteP.
void TOVCustomerOrderModalForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataModalForm::RequiredClasses(list);
  for (const char* name : {"BOCustomerOrder", "BOCustomer", "BOSite"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
}

void TOVCustomerOrderModalForm::LoadClassContext() {
  TOVDataModalForm::LoadClassContext();
  const QString name = Name();
  // Keys are the form's name plus a suffix and must match those written by SaveClassContext. Each
  // value falls back on its own, so a stored size can be combined with a centred position.
  const auto read = [&](const char* suffix, int fallback) {
    return ReadPersistentPropertyWithDefault(name + QLatin1String(suffix), OleVariant(fallback)).ToInteger();
  };
  // The size is read before the position because centring depends on it. On a 1920 x 1080 screen
  // the defaults give left (1920 - 324) / 2 = 798 and top 372.5, rounded to 373.
  const int width = read("_Width", DefaultWidth), height = read("_Height", DefaultHeight);
  const int left = read("_Left", qRound((Screen().Width() - width) / 2.0));
  const int top = read("_Top", qRound((Screen().Height() - height) / 2.0));
  SetBounds(left, top, width, height);
}

void TOVCustomerOrderModalForm::SaveClassContext() {
  const QString name = Name();
  const QRect bounds(Left(), Top(), Width(), Height());
  WritePersistentProperty(name + QStringLiteral("_Left"), OleVariant(bounds.left()));
  WritePersistentProperty(name + QStringLiteral("_Top"), OleVariant(bounds.top()));
  WritePersistentProperty(name + QStringLiteral("_Width"), OleVariant(bounds.width()));
  WritePersistentProperty(name + QStringLiteral("_Height"), OleVariant(bounds.height()));
  TOVDataModalForm::SaveClassContext();
}

// The base class sees every notification, but the order changes only on a settled one.
void TOVCustomerOrderModalForm::Notified(IOVMasterData* master, bool stability) {
  TOVDataModalForm::Notified(master, stability);
  if (!stability) return;
  // Stands for "no order" until exactly one usable key has been read.
  int32_t order = COVAPIInvalidRecordID;
  int32_t count = 0;
  // The tests run in this order so that a null master is never called and the count is looked at
  // only after the call has succeeded.
  if (master && master->Get_KeyCount(QStringLiteral("BOCustomerOrder.Id"), count) >= 0 && count == 1) {
    OleVariant value;
    master->Get_ValueForKey(QStringLiteral("BOCustomerOrder.Id"), 0, value);
    // A null or empty value leaves the invalid id in place and so ends like a missing key.
    if (!value.IsNull() && !value.IsEmpty()) order = value.ToInteger();
  }
  if (order == COVAPIInvalidRecordID) {
    CustomerOrderTable_->Close();
    return;
  }
  if (!CustomerOrderTable_->Active()) {
    // The table is closed and opened again as orders come and go, so the fields are added only the
    // first time, before the first Open. Adding them on each opening would duplicate them.
    if (CustomerOrderTable_->FieldCount() == 0)
      for (const TOrderField& spec : OrderFields) {
        TField* field = CustomerOrderTable_->AddFieldByName(QString::fromLatin1(spec.Path));
        field->SetReadOnly(true);
        field->SetRequired(spec.Required);
      }
    CustomerOrderTable_->Open();
  }
  // Moves the table to the order, which the bound controls then show. If the id isn't found,
  // closing keeps the previous order from staying on display; the next valid id opens the table
  // again.
  if (!CustomerOrderTable_->FindRecordID(order)) CustomerOrderTable_->Close();
}

// Any button other than OK is ignored.
void TOVCustomerOrderModalForm::ModalButtonBarModalButtonClick(TObject*, int button) {
  if (button == int(ovmbOk)) SetModalResult(mrOk);
}
