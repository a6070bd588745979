/*
 * Shows records handed in through a COM-style interface and turns the selected row into the
 * applet's master context. The inner object forwards interface calls to the form, which collects
 * key arrays between BeginUpdate and EndUpdate and then draws them in one go. Whether the grid is
 * enabled doubles as the mark that real records are shown: while it is disabled, SelectRecord
 * publishes an empty context. Key fields must be set before BeginUpdate or EndUpdate, since
 * setting them does not redraw the header.
 */
#include "plugins/application/OVTopTierDataBrowserForm_FRM.h"

#include "framework/OVUtils_UNT.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Menus.h"

namespace {

const TFormResourceRegistration topTierDataBrowserResource(TOVTopTierDataBrowserForm::StaticClass(),
                                                           [](TComponent& form) {
                                                             static_cast<TForm&>(form).resize(400, 250);
                                                           });

// The grid tells its form of a click on a cell.
class TTopTierGrid : public TStringGrid {
  OV_CLASS(TTopTierGrid, TStringGrid)
 public:
  using TStringGrid::TStringGrid;
  std::function<void()> OnCellClick;

 protected:
  // Stands in for the inherited Click, which is not called from here.
  void Click() override {
    if (OnCellClick) OnCellClick();
  }
};

}  // namespace

TOVTopTierDataBrowserForm::TOVTopTierDataBrowserForm(const TOVContainedFormArgs& args)
    : TOVMasterDetailAppletForm(args) {
  // Details always open as applets of their own.
  AllowDrillDownInto = false;
  auto* grid = MakeControl<TTopTierGrid>(this, this, QStringLiteral("StringGrid"));
  grid->SetAlign(alClient);
  grid->SetFixedRows(1);
  grid->SetFixedCols(0);
  grid->SetDefaultRowHeight(18);
  grid->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect});
  grid->OnCellClick = [this] { SelectRecord(); };
  StringGrid = grid;
  NavPopupMenu = new TPopupMenu(this);
  NavPopupMenu->SetName(QStringLiteral("NavPopupMenu"));
  // The menu is filled anew at each popup, so no navigation entries are prepared here.
  NavPopupMenu->OnPopup = [this](TObject*) { FillAutoNavPopupMenu(NavPopupMenu, nullptr, false, nullptr, nullptr); };
  StringGrid->SetPopupMenu(NavPopupMenu);
}

TOVTopTierDataBrowserForm::~TOVTopTierDataBrowserForm() = default;

void TOVTopTierDataBrowserForm::AfterConstruction() {
  TOVMasterDetailAppletForm::AfterConstruction();
  ShowHeader();
}

void TOVTopTierDataBrowserForm::CreateExtraInnerObjects() {
  TOVMasterDetailAppletForm::CreateExtraInnerObjects();
  new TOVTopTierDataBrowserInnerObject(FormControler());
}

void TOVTopTierDataBrowserForm::SetTableName(const QString& value) {
  m_tableName = value;
  AddToCompoundAppletCaption(value);
}

// Drops the old records and shows the empty grid at once, so details lose their master keys before
// new records arrive.
void TOVTopTierDataBrowserForm::BeginUpdate() {
  m_records.clear();
  ShowHeader();
}

void TOVTopTierDataBrowserForm::EndUpdate() { ShowRecords(); }

QStringList TOVTopTierDataBrowserForm::KeyFieldNames() const {
  QStringList names;
  if (!m_keyFields.IsArray()) return names;
  // Walks from the array's own low bound, so arrays based at 0 or 1 both work.
  for (int32_t i = m_keyFields.ArrayLowBound(); i <= m_keyFields.ArrayHighBound(); ++i)
    names << m_keyFields.GetElement(i).ToString();
  return names;
}

void TOVTopTierDataBrowserForm::ShowHeader() {
  QStringList names = KeyFieldNames();
  // Without key fields one untitled column remains.
  if (names.isEmpty()) names << QString();
  StringGrid->SetColCount(int(names.size()));
  StringGrid->SetRowCount(2);
  StringGrid->SetRows(0, names);
  StringGrid->SetRows(1, {});
  AutoSizeGridCols(StringGrid);
  StringGrid->SetRow(1);
  // Must come before SelectRecord: the blank row 1 is selected, and only the disabled state marks
  // it as no record.
  StringGrid->setEnabled(false);
  SelectRecord();
}

void TOVTopTierDataBrowserForm::ShowRecords() {
  ShowHeader();
  if (!m_records.empty()) {
    // One row more than the records, for the header: three records give four rows, and record 0
    // lands in row 1.
    StringGrid->SetRowCount(int(m_records.size()) + 1);
    for (size_t r = 0; r < m_records.size(); ++r) {
      const OleVariant& keys = m_records[r];
      QStringList texts;
      // A record that is no array still takes a row, left blank, so that row numbers and record
      // indexes stay in step.
      if (keys.IsArray())
        for (int32_t i = keys.ArrayLowBound(); i <= keys.ArrayHighBound(); ++i) texts << keys.GetElement(i).ToString();
      StringGrid->SetRows(int(r) + 1, texts);
    }
    StringGrid->SetRow(1);
    StringGrid->setEnabled(true);
  }
  AutoSizeGridCols(StringGrid);
  SelectRecord();
}

void TOVTopTierDataBrowserForm::SelectRecord() {
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master) return;
  // Cleared first, so an empty selection also reaches the details, as a context without keys.
  OleCheck(master->Clear());
  const int row = StringGrid->Row() - 1;
  if (StringGrid->isEnabled() && row >= 0 && size_t(row) < m_records.size()) {
    const OleVariant& keys = m_records[size_t(row)];
    const QStringList names = KeyFieldNames();
    // Pairs names and values by position and stops at the shorter list. With names A and B and a
    // key array from 1 to 2, n = 0 gives A element 1 and n = 1 gives B element 2.
    if (keys.IsArray())
      for (int32_t n = 0; n < names.size() && keys.ArrayLowBound() + n <= keys.ArrayHighBound(); ++n)
        OleCheck(master->Add(m_tableName + u'.' + names[n], 0, keys.GetElement(keys.ArrayLowBound() + n)));
  }
  NotifyAllDetails();
}

// The form is looked up again on each call, so no pointer to it is kept. The return type is
// deduced, so this definition must stand above the methods that use it.
template <class F>
auto TOVTopTierDataBrowserInnerObject::WithForm(F&& body) {
  return SafeCall([&] {
    auto* form = Controler() ? dynamic_cast<TOVTopTierDataBrowserForm*>(Controler()->ControledForm()) : nullptr;
    if (!form) throw Exception(QStringLiteral("The data browser is gone."));
    return body(form);
  });
}

QString TOVTopTierDataBrowserInnerObject::Get_TableName() {
  return WithForm([](TOVTopTierDataBrowserForm* f) { return f->TableName(); });
}
void TOVTopTierDataBrowserInnerObject::Set_TableName(const QString& value) {
  WithForm([&](TOVTopTierDataBrowserForm* f) { f->SetTableName(value); });
}
OleVariant TOVTopTierDataBrowserInnerObject::Get_KeyFields() {
  return WithForm([](TOVTopTierDataBrowserForm* f) { return f->KeyFields(); });
}
void TOVTopTierDataBrowserInnerObject::Set_KeyFields(const OleVariant& value) {
  WithForm([&](TOVTopTierDataBrowserForm* f) { f->SetKeyFields(value); });
}
void TOVTopTierDataBrowserInnerObject::BeginUpdate() {
  WithForm([](TOVTopTierDataBrowserForm* f) { f->BeginUpdate(); });
}
void TOVTopTierDataBrowserInnerObject::AddRecord(const OleVariant& keys) {
  WithForm([&](TOVTopTierDataBrowserForm* f) { f->AddRecord(keys); });
}
void TOVTopTierDataBrowserInnerObject::EndUpdate() {
  WithForm([](TOVTopTierDataBrowserForm* f) { f->EndUpdate(); });
}
QString TOVTopTierDataBrowserInnerObject::Get_ComponentID() {
  return WithForm([](TOVTopTierDataBrowserForm* f) { return f->ComponentID(); });
}
void TOVTopTierDataBrowserInnerObject::Set_ComponentID(const QString& value) {
  WithForm([&](TOVTopTierDataBrowserForm* f) { f->SetComponentID(value); });
}
