/*
 * Builds the form for one setup class: its code and default duration, the production resources
 * linked to it, and its setup times as a matrix or a list. The base form makes the controls and
 * applies the preferences; the derived form binds them to its data module in AfterConstruction.
 * After that, Notified takes in the selected class, opens the tables and lets ShowClass load it,
 * and RefreshContext publishes the shown class and resource to the details. Matrix edits stay in
 * the grid until SaveMatrix, so the methods that leave a class or save the data call it first.
 * ForceReload, Added and Deleted carry an addition or deletion over to the next refresh.
 */
#include "plugins/processmodeling/OVSetupClassDetail_FRM.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <cmath>

#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "framework/OVDragObject_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "pickers/OVSetupMatrixGrid_CMP.h"
#include "pickers/OVTableSorter_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/processmodeling/OVProcessModelingPlugin_CO.h"

namespace setup_detail {

// Message ids for Text: the first precedes the class code in the caption, the second is reported
// when no resource picker could be hosted.
constexpr int32_t SSetupClass = 12606, SResourceSelectorMissing = 12616;
// Preference ids read in UserPreferencesChange; each has a fallback there, so a missing
// preferences service still gives usable settings.
constexpr int32_t PrefDisplayPrecision = 3, PrefDisplayUnit = 4, PrefSetupView = 7, PrefSetupViewThreshold = 8;
// The class number an incoming id must belong to before Notified shows it.
constexpr int32_t kSetupClassClass = 36;
// Keys of the record ids in master data. The same keys serve for reading the incoming selection or
// a dragged resource and for publishing this form's own context, so both directions must agree on
// them.
const QString kClassToken = QStringLiteral("BOSetupClass.Id");
const QString kResourceToken = QStringLiteral("BOProductionResource.Id");
// Name of the persistent property with the picker's view index, written in FormCloseQuery and read
// back in HostSelector.
const QString kSelectedView = QStringLiteral("COVSelectedPickerView");

const TFormResourceRegistration setupDetailResource(TOVSetupDetailForm::StaticClass(), [](TComponent&) {});
// The callback receives the form as a plain component; the cast holds because the registration is
// made for this form's class.
const TFormResourceRegistration setupClassResource(TOVSetupClassDetailForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 620, 440);
  form.SetCaption(QStringLiteral("Setup Class Detail"));
});
const TOVDataAppletClassRegistration<TOVSetupClassDetailForm> setupClassOperations;

}  // namespace setup_detail

using namespace setup_detail;


// ---- shared

TTabSheet* TOVSetupDetailForm::AddPage(TComponent* owner, TPageControl* control, const char* name, const char* caption) {
  auto* sheet = new TTabSheet(owner);
  sheet->SetName(QString::fromLatin1(name));
  sheet->SetPageControl(control);
  sheet->SetCaption(QString::fromLatin1(caption));
  return sheet;
}

// The menu belongs to the owner passed in; it appears for a control only once that control is
// given it or Popup is called.
TPopupMenu* TOVSetupDetailForm::NewPopupMenu(TComponent* owner, const char* name) {
  auto* menu = new TPopupMenu(owner);
  menu->SetName(QString::fromLatin1(name));
  return menu;
}

TMenuItem* TOVSetupDetailForm::AddMenuItem(TComponent* owner, TPopupMenu* menu, const char* name, const char* caption,
                                           std::function<void()> click) {
  auto* item = new TMenuItem(owner);
  item->SetName(QString::fromLatin1(name));
  item->SetCaption(QString::fromLatin1(caption));
  // The sender is dropped, so a click handler works from the form's current row or cell, not from
  // the item clicked.
  item->OnClick = [click = std::move(click)](TObject*) { click(); };
  menu->Items()->Add(item);
  return item;
}

// True for a changed or a new record that is not yet posted. The pointer must not be null. Callers
// use it to avoid a second Edit, or to post or cancel what is pending.
bool TOVSetupDetailForm::Editing(TDataSet* dataSet) { return dataSet->State() == dsEdit || dataSet->State() == dsInsert; }

// The sources are made without a data set; the derived form attaches the tables once its data
// module exists. Controls can therefore be wired to the sources here and in the page builders
// beforehand.
TOVSetupDetailForm::TOVSetupDetailForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  auto source = [this](const char* name) { return MakeComponent<TDataSource>(*this, QString::fromLatin1(name)); };
  SetupClassDataSource = source("SetupClassDataSource");
  SetupValueDataSource = source("SetupValueDataSource");
  TransitionMatrixDataSource = source("ValueTransitionDataSource");
  SetupTimeTextDataSource = source("SetupTimeTextDataSource");
  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  // Under the current user's key, so each user keeps their own layout.
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
}

// Takes the text from the internationalization service when there is one, else from the resource
// messages.
QString TOVSetupDetailForm::Text(int32_t id) {
  if (ComPtr<IOVIntlService> intl = GetIntlService()) return intl->GetResMsg(id);
  return GetResMsg(id);
}

// Makes a strip at the left of the page with a panel that fills it. The panel is the parent of the
// hosted picker, which has to be resized along with it.
void TOVSetupDetailForm::BuildPickerTool(TTabSheet* sheet, const char* hostName) {
  PickerAppletTool = MakeControl<TPanel>(this, sheet, QStringLiteral("PickerAppletTool"), 0, 0, 200, 100);
  PickerAppletTool->SetAlign(alLeft);
  PickerAppletTool->SetCaption(QString());
  PickerHostPanel = MakeControl<TPanel>(this, PickerAppletTool, QString::fromLatin1(hostName));
  PickerHostPanel->SetAlign(alClient);
  PickerHostPanel->SetCaption(QString());
  PickerHostPanel->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
}

// Builds the matrix page and the list page over the same transitions. It must run before anything
// touches SetupMatrixGrid or the SetupTime controls, as it creates them.
void TOVSetupDetailForm::BuildSetupTimePage(TTabSheet* sheet) {
  SetupTimePageControl = MakeControl<TPageControl>(this, sheet, QStringLiteral("SetupTimePageControl"));
  SetupTimePageControl->SetAlign(alClient);
  SetupTimeMatrixTabSheet = AddPage(this, SetupTimePageControl, "SetupTimeMatrixTabSheet", "Matrix");
  SetupTimeTextTabSheet = AddPage(this, SetupTimePageControl, "SetupTimeTextTabSheet", "Text");
  // The tabs are hidden because SetSetupTimeTab picks the page from a preference. The list is made
  // active below, so a page is showing even when that method picks none.
  for (TTabSheet* page : {SetupTimeMatrixTabSheet, SetupTimeTextTabSheet}) page->SetTabVisible(false);
  SetupTimePageControl->SetActivePage(SetupTimeTextTabSheet);

  auto* to = MakeControl<TPanel>(this, SetupTimeMatrixTabSheet, QStringLiteral("ToPanel"), 0, 0, 100, 18);
  to->SetAlign(alTop);
  to->SetCaption(QStringLiteral("TO"));
  auto* from = MakeControl<TLabel>(this, SetupTimeMatrixTabSheet, QStringLiteral("FromLabel"), 0, 0, 16, 100);
  from->SetAlign(alLeft);
  from->SetCaption(QStringLiteral("F\nR\nO\nM"));
  from->setAlignment(Qt::AlignCenter);
  SetupMatrixGrid = MakeControl<TOVSetupMatrixGrid>(this, SetupTimeMatrixTabSheet, QStringLiteral("SetupMatrixGrid"));
  SetupMatrixGrid->SetAlign(alClient);
  // The grid finds its data by field name in three sources: the class for the overall default, the
  // values for their own from and to defaults, and the transitions for the single durations. Rows
  // are the values left, columns the values entered, as the FROM and TO labels say.
  TOVSetupMatrixGrid& g = *SetupMatrixGrid;
  g.SetupClassSource.DataSource = SetupClassDataSource;
  g.SetupClassSource.CodeField = QStringLiteral("code");
  g.SetupClassSource.DefaultDurationField = QStringLiteral("defaultDuration");
  g.SetupValueSource.DataSource = SetupValueDataSource;
  g.SetupValueSource.SetupClassPField = QStringLiteral("SetupClassP");
  g.SetupValueSource.CodeField = QStringLiteral("code");
  g.SetupValueSource.DefaultDurationFromField = QStringLiteral("defaultDurationFrom");
  g.SetupValueSource.DefaultDurationToField = QStringLiteral("defaultDurationTo");
  g.ValueTransitionSource.DataSource = TransitionMatrixDataSource;
  g.ValueTransitionSource.FromSetupValuePField = QStringLiteral("setupValueFromP");
  g.ValueTransitionSource.ToSetupValuePField = QStringLiteral("setupValueToP");
  g.ValueTransitionSource.FromSetupValueCodeField = QStringLiteral("setupValueFromP.code");
  g.ValueTransitionSource.ToSetupValueCodeField = QStringLiteral("setupValueToP.code");
  g.ValueTransitionSource.DurationField = QStringLiteral("duration");
  SetupTimeMatrixPopupMenu = NewPopupMenu(this, "SetupTimeMatrixPopupMenu");
  // The menu is opened by the mouse handler below instead, after the clicked cell has become
  // current and the menu item has been enabled or disabled for it.
  SetupTimeMatrixPopupMenu->SetAutoPopup(false);
  ClearDurationMenuItem =
      AddMenuItem(this, SetupTimeMatrixPopupMenu, "ClearDurationMenuItem", "Clear Duration", [this] { ClearDurationMenuClick(); });
  // The key "-" would make a negative duration.
  g.OnKeyPress = [](TObject*, QChar& key) {
    // A null character tells the control to ignore the key.
    if (key == u'-') key = QChar();
  };
  g.OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbRight) return;
    int col = -1, row = -1;
    SetupMatrixGrid->MouseToCell(x, y, col, row);
    SetupMatrixRightClick(col, row);
    // The mouse position is relative to the grid, while Popup takes screen coordinates.
    const QPoint at = SetupMatrixGrid->mapToGlobal(QPoint(x, y));
    SetupTimeMatrixPopupMenu->Popup(at.x(), at.y());
  };

  SetupTimeTextPanel = MakeControl<TPanel>(this, SetupTimeTextTabSheet, QStringLiteral("SetupTimeTextPanel"), 0, 0, 100, 26);
  SetupTimeTextPanel->SetAlign(alTop);
  SetupTimeTextPanel->SetCaption(QString());
  SetupTimeNavigator = MakeControl<TOVDBNavigator>(this, SetupTimeTextPanel, QStringLiteral("SetupTimeNavigator"), 2, 1, 100, 24);
  SetupTimeNavigator->SetDataSource(SetupTimeTextDataSource);
  SetupTimeNavigator->SetVisible(TNavButtonSet{nbInsert, nbDelete, nbPost, nbCancel});
  SetupTimeDBGrid = MakeControl<TOVDBGrid>(this, SetupTimeTextTabSheet, QStringLiteral("SetupTimeDBGrid"));
  SetupTimeDBGrid->SetAlign(alClient);
  SetupTimeDBGrid->SetDataSource(SetupTimeTextDataSource);
  // The first two columns show the lookups, which turn a typed code into a value id, not the key
  // fields themselves. They must stay first, because the state handler below locks columns 0 and 1
  // by index.
  for (const auto& [field, title] : {std::pair{"SetupValueFromLookup", "From"}, std::pair{"SetupValueToLookup", "To"},
                                     std::pair{"duration", "Duration"}}) {
    TColumn* column = SetupTimeDBGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(120);
  }
  // Marks the columns as set by hand, so the grid keeps these three instead of making one for each
  // field of the table.
  SetupTimeDBGrid->Columns().SetState(csCustomized);
  MakeComponent<TOVTableSorter>(*this, QStringLiteral("SetupTimeDBGridSorter"))->SetDBGrid(SetupTimeDBGrid);
  // Typed keys reach the duration only; a value is chosen by its code while a transition is new.
  SetupTimeDBGrid->OnKeyPress = [this](TObject*, QChar& key) {
    // Plus and minus are swallowed in every column, before the column is looked at.
    if (key == u'+' || key == u'-') {
      key = QChar();
      return;
    }
    TField* field = SetupTimeDBGrid->SelectedField();
    // True while a new transition is being entered and the current column is a lookup.
    const bool newKey = field && field->FieldKind() == fkLookup && SetupTimeTextDataSource->DataSet() &&
                        SetupTimeTextDataSource->DataSet()->State() == dsInsert;
    // Tag 1 marks a duration that can be typed. Typing "A" under From is swallowed on an existing
    // row, where the field is a lookup without that tag, but passes on a row being inserted. Keys
    // that print nothing, such as Backspace, pass in any column.
    if (key.isPrint() && (!field || (field->Tag() != 1 && !newKey))) key = QChar();
  };
  SetupTimeTextPopupMenu = NewPopupMenu(this, "SetupTimeTextPopupMenu");
  AddSetupTimeMenuItem = AddMenuItem(this, SetupTimeTextPopupMenu, "AddSetupTimeMenuItem", "&Add Setup Time", [this] {
    if (TDataSet* dataSet = SetupTimeTextDataSource->DataSet()) dataSet->Insert();
  });
  DeleteSetupTimeMenuItem = AddMenuItem(this, SetupTimeTextPopupMenu, "DeleteSetupTimeMenuItem", "&Delete Setup Time", [this] {
    TDataSet* dataSet = SetupTimeTextDataSource->DataSet();
    // Tests the table again although the popup already disables the item, since Delete needs a
    // current record.
    if (dataSet && dataSet->Active() && !dataSet->IsEmpty()) dataSet->Delete();
  });
  SetupTimeTextPopupMenu->OnPopup = [this](TObject*) { SetupTimeTextPopupMenuPopup(); };
  SetupTimeDBGrid->SetPopupMenu(SetupTimeTextPopupMenu);
  SetupTimeTextPanel->OnClick = [this](TObject*) { SetupTimeDBGrid->setFocus(); };
  // "From" and "To" are chosen only for a new transition.
  SetupTimeTextDataSource->OnStateChange = [this](TObject* sender) {
    // While the form is loading or being destroyed the grid and its columns cannot be relied on,
    // so the state change is ignored.
    if (ComponentState().testFlag(csLoading) || ComponentState().testFlag(csDestroying)) return;
    DataSourceStateChange(sender);
    TDataSet* dataSet = SetupTimeTextDataSource->DataSet();
    const bool inserting = dataSet && dataSet->State() == dsInsert;
    for (int i = 0; i < 2; ++i) SetupTimeDBGrid->Columns()[i]->SetReadOnly(!inserting);
  };
}

// Runs the verb through the browser with this form as the container and keeps the picker it
// returns. If the browser is absent, the verb is unavailable or the result is not a picker,
// HostedSelector stays empty and the user gets the message; the form works on without a picker.
void TOVSetupDetailForm::HostSelector(const QString& verbGUID, const QString& addedView, int32_t missingMessage) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (browser && browser->IsVerbAvailable(verbGUID, GetDocumentForm().get())) {
    ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    const OleVariant made = browser->ExecuteVerb(verbGUID, container.get());
    // The verb may return nothing, so the variant is tested before an interface is taken from it.
    ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
    HostedSelector = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
  }
  if (!HostedSelector) {
    LocMessageDlg(Text(missingMessage), mtError, {mbOK}, 0);
    return;
  }
  // The extra view is added before the stored index is applied, so that the index can refer to it.
  // Without a stored index, view 0 is selected.
  if (!addedView.isEmpty()) HostedSelector->AddView(addedView);
  HostedSelector->Set_SelectedView(ReadPersistentPropertyWithDefault(kSelectedView, OleVariant(0)).ToInteger());
}

// Reads the display settings and applies them to the page choice and the matrix. AfterConstruction
// calls it too, so a new form starts with the user's settings.
void TOVSetupDetailForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  ComPtr<IOVPreferencesService> preferences = QueryTo<IOVPreferencesService>(GetBrowserForm().get());
  auto preference = [&](int32_t id, const char* fallback) {
    QString value = QString::fromLatin1(fallback);
    // The value is both the default handed in and the place for the result; without the service
    // the fallback stays.
    if (preferences) preferences->GetPreferenceDef(OleVariant(id), value, value);
    return value.trimmed();
  };
  DisplayUnit = preference(PrefDisplayUnit, "b");
  // "b" (the caller's unit) is the automatic one here.
  if (DisplayUnit == QLatin1String("b")) DisplayUnit = QStringLiteral("a");
  // A number that cannot be read leaves the present setting alone: "50" sets the threshold to 50,
  // while "abc" makes ok false and changes nothing.
  bool ok = false;
  if (const int precision = preference(PrefDisplayPrecision, "2").toInt(&ok); ok) DisplayPrecision = precision;
  if (const int threshold = preference(PrefSetupViewThreshold, "50").toInt(&ok); ok) ViewThreshold = threshold;
  SetupTimeView = preference(PrefSetupView, "g");
  // The view and the threshold must both be read by now, since the page is chosen from them.
  SetSetupTimeTab();
  SetupMatrixGrid->SetPrecision(DisplayPrecision);
  SetupMatrixGrid->SetDurUnit(GetStrToDurUnit(DisplayUnit));
}

// Read-only hides the navigator and selects whole rows. ShowClass also asks for this when the
// class has no values, because there is then nothing a transition could run between.
void TOVSetupDetailForm::SetSetupTimeTextTab(bool readOnly) {
  SetupTimeTextPanel->SetVisible(!readOnly);
  SetupTimeDBGrid->SetReadOnly(readOnly);
  TDBGridOptions options{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                         dgConfirmDelete, dgCancelOnExit};
  if (readOnly) options.Include(dgRowSelect);
  SetupTimeDBGrid->SetOptions(options);
}

void TOVSetupDetailForm::SetupTimeTextPopupMenuPopup() {
  TDataSet* dataSet = SetupTimeTextDataSource->DataSet();
  DeleteSetupTimeMenuItem->SetEnabled(!GetReadOnlyApplet() && dataSet && dataSet->Active() && !dataSet->IsEmpty());
}

// Column 0 and row 0 hold the value codes, so only a click beyond both counts as a cell. A click
// at column 2, row 0 leaves the current cell where it was and disables Clear Duration.
void TOVSetupDetailForm::SetupMatrixRightClick(int col, int row) {
  const bool cell = col > 0 && row > 0;
  if (cell) {
    SetupMatrixGrid->SetCol(col);
    SetupMatrixGrid->SetRow(row);
  }
  ClearDurationMenuItem->SetEnabled(!GetReadOnlyApplet() && cell);
}

// Works on the current cell, which the right click has just set. The code in column 0 of its row
// is the value left and the code in row 0 of its column the value entered; the grid then puts back
// the default for that pair.
void TOVSetupDetailForm::ClearDurationMenuClick() {
  const int col = SetupMatrixGrid->Col(), row = SetupMatrixGrid->Row();
  if (col <= 0 || row <= 0) return;
  SetupMatrixGrid->RevertToDefaultValueTransition(SetupMatrixGrid->Cells(0, row), SetupMatrixGrid->Cells(col, 0));
}

void TOVSetupDetailForm::FormCloseQuery(TObject* sender, bool& canClose) {
  // The view index is stored before the base handles the query, and not when the form is already
  // closing.
  if (HostedSelector && !GetIsClosing())
    WritePersistentProperty(kSelectedView, OleVariant(HostedSelector->Get_SelectedView()));
  TOVDataAppletForm::FormCloseQuery(sender, canClose);
}

// Watches the duration edit installed in the derived constructor and passes focus changes to
// DurationEditEntered and DurationEditLeft.
bool TOVSetupDetailForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) DurationEditEntered(watched);
  if (event->type() == QEvent::FocusOut) {
    // The edit writes its text into the field first.
    watched->event(event);
    DurationEditLeft(watched);
    // The event has already been delivered by hand; true stops Qt from delivering it a second
    // time.
    return true;
  }
  return TOVDataAppletForm::eventFilter(watched, event);
}

// ---- the setup class detail

TOVSetupClassDetailForm::TOVSetupClassDetailForm(const TOVContainedFormArgs& args) : TOVSetupDetailForm(args) {
  SetupClassDetailDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("SetupClassDetailDataSource"));
  ApplicableResourceDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("ApplicableResourceDataSource"));
  SetupClassPageControl = MakeControl<TPageControl>(this, this, QStringLiteral("SetupClassPageControl"));
  SetupClassPageControl->SetAlign(alClient);
  DescriptionTabSheet = AddPage(this, SetupClassPageControl, "DescriptionTabSheet", "Description");
  ResourceTabSheet = AddPage(this, SetupClassPageControl, "ResourceTabSheet", "Resources");
  SetupTimeTabSheet = AddPage(this, SetupClassPageControl, "SetupTimeTabSheet", "Setup Time");
  SetupClassPageControl->SetActivePage(DescriptionTabSheet);

  auto* codeLabel = MakeControl<TLabel>(this, DescriptionTabSheet, QStringLiteral("CodeLabel"), 12, 19, 120, 13);
  codeLabel->SetCaption(QStringLiteral("Code:"));
  CodeDBEdit = MakeControl<TOVDBEdit>(this, DescriptionTabSheet, QStringLiteral("CodeDBEdit"), 140, 16, 220, 21);
  CodeDBEdit->SetDataSource(SetupClassDetailDataSource);
  CodeDBEdit->SetDataField(QStringLiteral("code"));
  // The code is shown for information; it is set when the container adds a class.
  CodeDBEdit->SetReadOnly(true);
  auto* durationLabel = MakeControl<TLabel>(this, DescriptionTabSheet, QStringLiteral("DurationLabel"), 12, 49, 120, 13);
  durationLabel->SetCaption(QStringLiteral("Default Duration:"));
  DurationDBEdit = MakeControl<TOVDBDurationEdit>(this, DescriptionTabSheet, QStringLiteral("DurationDBEdit"), 140, 46, 220, 21);
  // Precision and unit are fixed for this edit; the display preferences go to the matrix.
  DurationDBEdit->SetDurPrecision(0);
  DurationDBEdit->SetDurUnit(ovduAuto);
  DurationDBEdit->SetDataSource(SetupClassDetailDataSource);
  DurationDBEdit->SetDataField(QStringLiteral("defaultDuration"));
  // Focus changes reach eventFilter this way, which is how a changed default finds its way into
  // the matrix.
  DurationDBEdit->installEventFilter(this);

  BuildPickerTool(ResourceTabSheet, "ResourcePickerHostPanel");
  ResourceDBGrid = MakeControl<TOVDBGrid>(this, ResourceTabSheet, QStringLiteral("ResourceDBGrid"));
  ResourceDBGrid->SetAlign(alClient);
  ResourceDBGrid->SetDataSource(ApplicableResourceDataSource);
  // Editing is left out and rows are selected whole: the list changes by linking and unlinking
  // resources, not by typing.
  ResourceDBGrid->SetOptions(TDBGridOptions{dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                                            dgRowSelect, dgConfirmDelete, dgCancelOnExit});
  for (const auto& [field, title] :
       {std::pair{"code", "Code"}, std::pair{"siteP.code", "Site"}, std::pair{"description", "Description"}}) {
    TColumn* column = ResourceDBGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->Title().SetCaption(QString::fromLatin1(title));
    column->SetWidth(120);
    column->SetReadOnly(true);
  }
  ResourceDBGrid->Columns().SetState(csCustomized);
  ResourceDBGrid->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
    accept = ResourceDBGridDragOver(source);
  };
  ResourceDBGrid->OnDragDrop = [this](TObject*, TObject* source, int, int) { ResourceDBGridDragDrop(source); };
  ResourceDBGrid->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { ResourceDBGridKeyDown(key); };
  ResourcePopupMenu = NewPopupMenu(this, "ResourcePopupMenu");
  DeleteResourceLinkMenuItem = AddMenuItem(this, ResourcePopupMenu, "DeleteResourceLinkMenuItem", "&Delete Resource Link", [this] {
    TOVTable& resources = *DataModule->ApplicableResourceTable;
    // The link needs a current resource, so a closed or empty list does nothing.
    if (resources.Active() && !resources.IsEmpty()) DestroyResourceLink(ClassID(), resources.GetRecordID());
  });
  ResourcePopupMenu->OnPopup = [this](TObject*) { ResourcePopupMenuPopup(); };
  ResourceDBGrid->SetPopupMenu(ResourcePopupMenu);

  BuildSetupTimePage(SetupTimeTabSheet);
  // Set after BuildSetupTimePage, which creates the grid. The first handler copies the class
  // default back into the table, the second saves the matrix after any change.
  SetupMatrixGrid->OnDataChange = [this](TObject*, int col, int row) { SetupMatrixGridDataChange(col, row); };
  SetupMatrixGrid->OnModified = [this](TObject*) { SetupMatrixGridModified(); };

  // Each entry names a component, a property and its default. The defaults repeat what the
  // constructor sets: the description page and a picker 200 wide.
  for (const char* entry : {"SetupClassPageControl;ActivePage;DescriptionTabSheet;;;0;0",
                            "PickerAppletTool;Width;200;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(entry));
}

// The handlers are cleared first because they call methods of this class, and the controls outlive
// this destructor body. OnStateChange in particular must go before the sources lose their data
// sets, as that changes their state.
TOVSetupClassDetailForm::~TOVSetupClassDetailForm() {
  DurationDBEdit->removeEventFilter(this);
  SetupMatrixGrid->OnDataChange = nullptr;
  SetupMatrixGrid->OnModified = nullptr;
  SetupTimeTextDataSource->OnStateChange = nullptr;
  // The data module is made in AfterConstruction, so it can still be null here.
  if (DataModule) DataModule->ApplicableResourceTable->AfterScroll = nullptr;
  for (TDataSource* source : {SetupClassDetailDataSource, SetupClassDataSource, SetupValueDataSource,
                              TransitionMatrixDataSource, ApplicableResourceDataSource, SetupTimeTextDataSource})
    source->SetDataSet(nullptr);
  HostedSelector.Reset();
  SetupSelector.Reset();
}

// The order matters: the module must exist before the sources are bound, the picker is hosted
// before SetControlsReadOnly sets its dragging, and the preferences come after the module because
// the automatic view looks at the class table.
void TOVSetupClassDetailForm::AfterConstruction() {
  TOVSetupDetailForm::AfterConstruction();
  DataModule = TDataModule::Create<TSetupClassDetailDataModule>(this);
  TSetupClassDetailDataModule& m = *DataModule;
  const std::pair<TDataSource*, TDataSet*> bindings[] = {
      {SetupClassDetailDataSource, m.SetupClassDetailTable}, {SetupClassDataSource, m.SetupClassTable},
      {SetupValueDataSource, m.SetupValueTable},             {TransitionMatrixDataSource, m.ValueTransitionTable},
      {ApplicableResourceDataSource, m.ApplicableResourceTable}, {SetupTimeTextDataSource, m.SetupTimeTextTable}};
  for (const auto& [source, dataSet] : bindings) source->SetDataSet(dataSet);
  // Moving to another resource publishes it to the details at once.
  m.ApplicableResourceTable->AfterScroll = [this](TDataSet*) { RefreshContext(); };
  HostSelector(ResourcePickerVerbGUID, QStringLiteral("RP_Mode_ProductionOnly"), SResourceSelectorMissing);
  UserPreferencesChange();
  SetControlsReadOnly();
}

void TOVSetupClassDetailForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  // The flag is true for the classes and the transitions, whose durations are edited here; values,
  // resources and sites are listed with false.
  const std::pair<const char*, bool> classes[] = {{"BOSetupClass", true},
                                                  {"BOSetupValue", false},
                                                  {"BOValueTransition", true},
                                                  {"BOProductionResource", false},
                                                  {"BOSite", false}};
  for (const auto& [name, changed] : classes) list.Add(OleVariant(QString::fromLatin1(name)), changed, false);
}

void TOVSetupClassDetailForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << ResourcePickerVerbGUID;
}

// Tells the framework to place the picker in its panel. The comparison ignores case, as the same
// GUID may be written in either.
TWinControl* TOVSetupClassDetailForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid.compare(ResourcePickerVerbGUID, Qt::CaseInsensitive) == 0) return PickerHostPanel;
  return TOVSetupDetailForm::GetContainedFormWinControlByGUID(guid);
}

void TOVSetupClassDetailForm::SaveClassContext() {
  TOVSetupDetailForm::SaveClassContext();
  // LoadClassContext must go through the same grids, or a saved column layout would not be
  // restored.
  for (TOVDBGrid* grid : {ResourceDBGrid, SetupTimeDBGrid}) PersistGridColumnsInfo(this, grid);
}

void TOVSetupClassDetailForm::LoadClassContext() {
  TOVSetupDetailForm::LoadClassContext();
  for (TOVDBGrid* grid : {ResourceDBGrid, SetupTimeDBGrid}) RestoreGridColumnsInfo(this, grid);
}

// The id of the class shown, or the invalid id when there is no module, the table is closed or it
// is empty. Callers test for that id instead of looking at the table themselves.
int32_t TOVSetupClassDetailForm::ClassID() const {
  TOVTable* table = DataModule ? DataModule->SetupClassDetailTable : nullptr;
  return table && table->Active() && !table->IsEmpty() ? table->GetRecordID() : COVAPIInvalidRecordID;
}

// "m" picks the matrix, "g" the list and "a" decides by the number of values. Any other text, or
// "a" while the class table is closed, leaves the present page active.
void TOVSetupClassDetailForm::SetSetupTimeTab() {
  TTabSheet* page = nullptr;
  if (SetupTimeView == QLatin1String("m")) {
    page = SetupTimeMatrixTabSheet;
  } else if (SetupTimeView == QLatin1String("g")) {
    page = SetupTimeTextTabSheet;
  } else if (SetupTimeView == QLatin1String("a")) {
    if (!DataModule) {
      page = SetupTimeTextTabSheet;
    } else if (DataModule->SetupClassDetailTable->Active()) {
      TField* count = DataModule->SetupClassDetailTable->FindField(QStringLiteral("setupValuePV.Count()"));
      const int values = count && !DataModule->SetupClassDetailTable->IsEmpty() ? count->AsInteger() : 0;
      // With a threshold of 50, a class with 49 values gets the matrix and one with 50 the list.
      page = values < ViewThreshold ? SetupTimeMatrixTabSheet : SetupTimeTextTabSheet;
    }
  }
  if (page) SetupTimePageControl->SetActivePage(page);
}

// Brings all the controls in line with the applet's state; called once after construction and
// again whenever the transaction's read-only state changes.
void TOVSetupClassDetailForm::SetControlsReadOnly() {
  const bool readOnly = GetReadOnlyApplet();
  DurationDBEdit->SetReadOnly(readOnly);
  PickerAppletTool->SetVisible(!readOnly);
  SetupMatrixGrid->SetReadOnly(readOnly);
  SetSetupTimeTextTab(readOnly);
  if (HostedSelector) HostedSelector->Set_DragEnabled(!readOnly);
}

void TOVSetupClassDetailForm::TransactionReadOnlyChanged() {
  TOVSetupDetailForm::TransactionReadOnlyChanged();
  SetControlsReadOnly();
}

// Takes in a new selection. Unstable notifications are passed to the base and otherwise ignored,
// so the tables are not reloaded while the selection is still moving.
void TOVSetupClassDetailForm::Notified(IOVMasterData* master, bool stability) {
  TOVSetupDetailForm::Notified(master, stability);
  if (!stability || !master || !DataModule) return;
  StartBusy();
  // Ends the busy state and drops ForceReload however the method is left, also when an exception
  // passes through.
  struct TEnd {
    TOVSetupClassDetailForm& form;
    ~TEnd() {
      form.ForceReload = false;
      form.EndBusy();
    }
  } end{*this};
  TSetupClassDetailDataModule& m = *DataModule;
  // Read before any table closes or moves, since ClassID reports the current record; ShowClass
  // compares it with the new id.
  const int32_t previous = ClassID();
  // Edits still held by the matrix belong to the class shown so far, so they are saved before the
  // tables move on.
  if (SetupTimePageControl->ActivePage() == SetupTimeMatrixTabSheet && m.SetupClassTable->Active())
    SetupMatrixGrid->SaveMatrix();
  int32_t count = 0;
  master->Get_KeyCount(kClassToken, count);
  if (count == 0) {
    m.CloseTables();
  } else {
    OleVariant value;
    master->Get_ValueForKey(kClassToken, 0, value);
    // A missing value becomes the invalid id, leaving the class test below to decide between
    // showing and closing.
    const int32_t id = value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger();
    m.OpenTables();
    if (IDIsClass(id, kSetupClassClass))
      ShowClass(id, previous);
    else
      m.CloseTables();
  }
  // The text may just have been replaced by that of another class. Taking it as the new starting
  // text keeps DurationEditLeft from treating the difference as typed by the user.
  if (DurationDBEdit->hasFocus()) EntryText = DurationDBEdit->text();
  RefreshContext();
}

// Moves the tables to the class and reloads list and matrix. The tables must be open and the id
// that of a setup class.
void TOVSetupClassDetailForm::ShowClass(int32_t id, int32_t previous) {
  TSetupClassDetailDataModule& m = *DataModule;
  m.SetupClassDetailTable->FindRecordID(id);
  // For the class already shown, list and matrix stay as they are unless an addition or deletion
  // has set ForceReload.
  if (id == previous && !ForceReload) return;
  // A transition still being edited belongs to the previous class and is discarded before the list
  // changes.
  if (Editing(m.SetupTimeTextTable)) m.SetupTimeTextTable->Cancel();
  m.SetupClassTable->Close();
  m.SetupClassTable->Open();
  // The matrix reads its class from this second table, so it has to stand on the same record as
  // the detail table.
  m.SetupClassTable->FindRecordID(id);
  m.ShowSetupTimesOf(id);
  m.RefreshSetupTimeTextTables();
  SetSetupTimeTab();
  const int values = m.SetupClassDetailTable->FieldByName(QStringLiteral("setupValuePV.Count()"))->AsInteger();
  SetSetupTimeTextTab(GetReadOnlyApplet() || values == 0);
  // Loaded after its tables stand on the new class, as it is filled from them.
  SetupMatrixGrid->LoadMatrix();
  AddToCompoundAppletCaption(Text(SSetupClass) + QStringLiteral(" : ") +
                             m.SetupClassDetailTable->FieldByName(QStringLiteral("code"))->AsString());
}

// Rebuilds the master data this form offers to its details: nothing without a class, else the
// class and, if there is one, the current resource.
void TOVSetupClassDetailForm::RefreshContext() {
  ComPtr<IOVMasterData> own = GetMasterInterface();
  own->Clear();
  const int32_t id = ClassID();
  if (id != COVAPIInvalidRecordID) {
    own->Add(kClassToken, 0, OleVariant(id));
    TOVTable& resources = *DataModule->ApplicableResourceTable;
    if (resources.Active() && !resources.IsEmpty()) own->Add(kResourceToken, 0, OleVariant(resources.GetRecordID()));
  }
  // The selector hears of an addition or deletion here, with the id of the current record. The
  // flags are cleared right after, so a later refresh does not report it again.
  if (Added && SetupSelector) SetupSelector->NodeAdded(QString(), COVAPIInvalidRecordID, kClassToken, id, QString());
  if (Deleted && SetupSelector) SetupSelector->NodeDeleted(kClassToken, id);
  Added = Deleted = false;
  // Comes last, when the context is complete.
  NotifyAllDetails();
}

// Handles three messages: the selector's interface, the request to add a class and the request to
// delete the one shown.
void TOVSetupClassDetailForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVSetupDetailForm::NotificationFromContainer(id, params, passOn);
  if (id == SetupPickerNotification) {
    // An empty parameter lets go of the selector; RefreshContext then skips its reports.
    SetupSelector = params.IsEmpty() || params.IsNull() ? nullptr : QueryTo<IOVPickerAppletForm>(params.ToUnknown().get());
    return;
  }
  if (!DataModule) return;
  TSetupClassDetailDataModule& m = *DataModule;
  TOVTable& setupClass = *m.SetupClassDetailTable;
  if (id == QLatin1String("AddSetupClass")) {
    SetupClassPageControl->SetActivePage(DescriptionTabSheet);
    m.OpenTables();
    // A pending change to the class shown so far is stored before the new record begins.
    if (Editing(&setupClass)) setupClass.Post();
    setupClass.Insert();
    // The first parameter is the code of the new class; its default duration starts at 0.
    setupClass.FieldByName(QStringLiteral("code"))->SetAsString(params.GetElement(0).ToString());
    setupClass.FieldByName(QStringLiteral("defaultDuration"))->SetAsInteger(0);
    setupClass.Post();
    // The selector is told the new class, wherever the reopened table stands.
    const int32_t added = setupClass.GetRecordID();
    TriggerBusinessRules();
    // The tables are read again after the business rules have run. Reopening loses the position,
    // hence the search for the id kept above.
    m.CloseTables();
    m.OpenTables();
    setupClass.FindRecordID(added);
    ForceReload = Added = true;
    RefreshContext();
  } else if (id == QLatin1String("DeleteSetupClass")) {
    // Only the class shown goes, never the first one a reopened table stands on.
    if (ClassID() == COVAPIInvalidRecordID) return;
    m.OpenTables();
    ForceReload = Deleted = true;
    // Runs before Delete because it takes the id of the deleted node from the record that is still
    // current.
    RefreshContext();
    setupClass.Delete();
    TriggerBusinessRules();
    NotifyAllDetails();
  }
}

void TOVSetupClassDetailForm::DurationEditEntered(QObject* edit) {
  // Remembers the text at entry, so that leaving can tell whether it changed.
  if (edit == DurationDBEdit) EntryText = DurationDBEdit->text();
}

// Runs after the edit has handled the loss of focus, so the field already holds what was typed. It
// does nothing without a current class.
void TOVSetupClassDetailForm::DurationEditLeft(QObject* edit) {
  if (edit != DurationDBEdit || !DataModule) return;
  TOVTable& setupClass = *DataModule->SetupClassDetailTable;
  if (!setupClass.Active() || setupClass.IsEmpty()) return;
  TField* duration = setupClass.FieldByName(QStringLiteral("defaultDuration"));
  // A cleared edit means a duration of 0, not an empty field.
  if (DurationDBEdit->text().trimmed().isEmpty()) {
    if (!Editing(&setupClass)) setupClass.Edit();
    duration->SetAsInteger(0);
  }
  // Leaving with the text unchanged does not touch the matrix. Otherwise the new default goes to
  // its default-to-default entry.
  if (DurationDBEdit->text() != EntryText && !GetReadOnlyApplet())
    SetupMatrixGrid->AdjustValueTransition(COVDefault(), COVDefault(), duration->AsFloat());
}

// Cell 1, 1 stands for the default duration of the class; a change there is copied to the class
// record and posted. Other cells are left to the matrix's own saving.
void TOVSetupClassDetailForm::SetupMatrixGridDataChange(int col, int row) {
  if (col != 1 || row != 1 || !DataModule) return;
  TOVTable& setupClass = *DataModule->SetupClassDetailTable;
  if (!setupClass.Active() || setupClass.IsEmpty()) return;
  double seconds = 0;
  try {
    seconds = StrToDuration(SetupMatrixGrid->Cells(col, row), GetStrToDurUnit(DisplayUnit));
  } catch (const Exception&) {
    return;  // the grid tells of the bad text itself
  }
  if (!Editing(&setupClass)) setupClass.Edit();
  // The field takes whole seconds, so the fraction is cut off: 90.7 becomes 90.
  setupClass.FieldByName(QStringLiteral("defaultDuration"))->SetAsInteger(int32_t(std::trunc(seconds)));
  setupClass.Post();
}

void TOVSetupClassDetailForm::SetupMatrixGridModified() {
  DataModule->ApplicableResourceTable->NotifyDataChange();
  // The grid tells of a change before it makes it: the matrix is saved once it is made.
  QTimer::singleShot(0, this, [this] {
    // The call runs from the event loop, when the tables may have been closed since the change.
    // With the form as its context, the timer drops the call if the form is gone.
    if (!DataModule->SetupClassTable->Active()) return;
    SetupMatrixGrid->SaveMatrix();
    // A failing send leaves the matrix saved.
    try {
      Broadcast(SetupChangedChannel, OleVariant(true), false);
    } catch (const std::exception&) {
    }
  });
}

void TOVSetupClassDetailForm::SaveDataChanges() {
  TOVSetupDetailForm::SaveDataChanges();
  // The matrix keeps its edits to itself until told to save, so they are written here along with
  // the other changes.
  if (DataModule && DataModule->SetupClassTable->Active()) SetupMatrixGrid->SaveMatrix();
}

void TOVSetupClassDetailForm::TransactionRollbackCompleted() {
  TOVSetupDetailForm::TransactionRollbackCompleted();
  if (GetIsClosing() || !DataModule) return;
  TSetupClassDetailDataModule& m = *DataModule;
  // The matrix may still show durations that the rollback has undone. It is loaded again only if
  // all three of its tables are open.
  if (m.SetupClassTable->Active() && m.SetupValueTable->Active() && m.ValueTransitionTable->Active())
    SetupMatrixGrid->LoadMatrix();
}

// ---- production resources

bool TOVSetupClassDetailForm::ResourceDBGridDragOver(TObject* source) {
  // The class name is tested before the source is asked for its master data, since other controls
  // can be dragged over the grid too.
  if (!source || source->ClassName() != QLatin1String("TOVDragObject")) return false;
  try {
    ComPtr<IOVMasterData> master = DraggedMasterData(source);
    int32_t count = 0;
    // Accepts a drag that carries at least one production resource; an exception on the way counts
    // as a refusal.
    return master && master->Get_KeyCount(kResourceToken, count) == S_OK && count > 0;
  } catch (const std::exception&) {
    return false;
  }
}

void TOVSetupClassDetailForm::ResourceDBGridDragDrop(TObject* source) {
  // The test from the drag is repeated, as is the one for read-only, before anything is written.
  if (GetReadOnlyApplet() || !ResourceDBGridDragOver(source)) return;
  TSetupClassDetailDataModule& m = *DataModule;
  const int32_t setupClass = ClassID();
  if (setupClass == COVAPIInvalidRecordID) return;
  ComPtr<IOVMasterData> master = DraggedMasterData(source);
  OleVariant value;
  // Index 0 takes the first resource of the drag, and the link is made for that one.
  master->Get_ValueForKey(kResourceToken, 0, value);
  const int32_t resource = value.ToInteger();
  TOVTable& resources = *m.ApplicableResourceTable;
  // A resource already linked is not linked twice; Locate leaves the list standing on it.
  if (resources.Locate(QStringLiteral("id"), OleVariant(resource), {})) return;
  try {
    resources.CreateNNLink(resources.IndexName(), setupClass, resource);
    // Reopening brings the new link into the list but loses the positions. The class is found
    // again in both tables first, then the new resource in the list.
    m.CloseTables();
    m.OpenTables();
    m.SetupClassDetailTable->FindRecordID(setupClass);
    m.SetupClassTable->FindRecordID(setupClass);
    resources.FindRecordID(resource);
  } catch (const Exception& error) {
    LocMessageDlg(error.Message(), mtError, {mbOK}, 0);
  }
}

// Used by the popup item and the key handler, which both make sure there is a current resource.
// Only the resource list is reopened, after which the class is looked up again.
void TOVSetupClassDetailForm::DestroyResourceLink(int32_t setupClassID, int32_t resourceID) {
  TOVTable& resources = *DataModule->ApplicableResourceTable;
  resources.DestroyNNLink(resources.IndexName(), setupClassID, resourceID);
  resources.Close();
  resources.Open();
  DataModule->SetupClassDetailTable->FindRecordID(setupClassID);
}

void TOVSetupClassDetailForm::ResourceDBGridKeyDown(uint16_t& key) {
  // Key 46 does the same as the popup item; other keys pass on unchanged.
  if (key != 46 || GetReadOnlyApplet()) return;
  TOVTable& resources = *DataModule->ApplicableResourceTable;
  if (resources.Active() && !resources.IsEmpty()) DestroyResourceLink(ClassID(), resources.GetRecordID());
}

// Runs each time the menu opens, so the item follows the current list. The navigation entries are
// filled in here too, and both calls get the same list of verbs to leave out.
void TOVSetupClassDetailForm::ResourcePopupMenuPopup() {
  TOVTable& resources = *DataModule->ApplicableResourceTable;
  DeleteResourceLinkMenuItem->SetEnabled(resources.Active() && !resources.IsEmpty());
  const QStringList excluded = {SetupOptimizationRulesVerbGUID};
  FillAutoNavPopupMenu(ResourcePopupMenu, &excluded, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(ResourcePopupMenu, &excluded);
}
