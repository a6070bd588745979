/*
 * Builds the parameters page, fills its controls and turns them back into a numbered parameter
 * list. WriteControls takes parameters 1 to 11 from the list or the saved property and falls back
 * to the scenario's values, while ReadControls writes 0 to 14. The order of DurationDefaults and
 * DurationEdits ties both directions together and must stay the same. The site list is filled from
 * one of two tables in the data module, and m_elements owns the objects its rows point to.
 * CreateControls runs in the constructor, but the tables can only be used once AfterConstruction
 * has created the data module.
 */
#include "plugins/synchronized_planning/OVPlanningEngineParameters_FRM.h"

#include "controls/OVCheckList_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/synchronized_planning/OVReqEngineParameters_FRM.h"
#include "plugins/synchronized_planning/OVSynchronizedPlanningPlugIn_CO.h"
#include "services/param/OVParamService_TLB.h"

namespace {

using PP = TOVPlanningEngineParametersForm;

// Parameters 1 to 6: the scenario parameter and the default in seconds.
constexpr std::pair<int32_t, int32_t> DurationDefaults[] = {{4102, 14400}, {4103, 86400}, {4106, 0},
                                                            {4104, 14400}, {4105, 0},     {4114, 1800}};
// These are positions in the radio groups, so they must follow the order in which CreateControls
// adds "Infinite" and "Finite".
constexpr int InfiniteItem = 0, FiniteItem = 1;

// Construct and UpdateSiteChoices use both tables without a null test, so this callback has to
// have created them before either runs.
const TFormResourceRegistration planningParametersModuleResource(
    TOVPlanningEngineParametersDatamodule::StaticClass(), [](TComponent& instance) {
      auto& module = static_cast<TOVPlanningEngineParametersDatamodule&>(instance);
      for (auto [member, name, className] :
           {std::tuple{&TOVPlanningEngineParametersDatamodule::SiteTable, "SiteTable", "BOSite"},
            std::tuple{&TOVPlanningEngineParametersDatamodule::SiteGroupTable, "SiteGroupTable", "BOSiteGroup"}}) {
        auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(name));
        table->SetTableName(QString::fromLatin1(className));
        table->SetUserDefinedFields(false);
        module.*member = table;
      }
    });

const TFormResourceRegistration planningParametersResource(PP::StaticClass(), [](TComponent& instance) {
  static_cast<TForm&>(instance).resize(511, 448);
});

// Accepts whole numbers only: " 7 " gives 7, while "1.5", other text, Null and Empty all give 0.
int32_t PlanningIntegerOf(const OleVariant& value) {
  if (value.IsEmpty() || value.IsNull()) return 0;
  bool ok = false;
  const int32_t number = value.ToString().trimmed().toInt(&ok);
  return ok ? number : 0;
}

QString PlanningFlag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

// FillSiteList looks up "id" and "code" by name, so both fields must be added here under exactly
// these names.
void TOVPlanningEngineParametersDatamodule::Construct() {
  TOVDataModule::Construct();
  for (TOVTable* table : {SiteTable, SiteGroupTable}) {
    table->AddFieldByName(QStringLiteral("id"))->SetReadOnly(true);
    table->AddFieldByName(QStringLiteral("code"))->SetRequired(true);
  }
}

TOVPlanningEngineParametersDatamodule::~TOVPlanningEngineParametersDatamodule() {
  // The pointers start as null and are set by the resource callback, hence the test before
  // closing.
  for (TOVTable* table : {SiteTable, SiteGroupTable})
    if (table) table->Close();
}

TOVPlanningEngineParametersForm::TOVPlanningEngineParametersForm(const TOVContainedFormArgs& args)
    : TOVParametersForm(args) {
  CreateControls();
}

// The members of this class are destroyed before its base class, so m_elements would go while the
// check list still pointed into it. Clearing the list first removes those pointers.
TOVPlanningEngineParametersForm::~TOVPlanningEngineParametersForm() { ClearSiteList(); }

void TOVPlanningEngineParametersForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVParametersForm::RequiredClasses(list);
  for (const char* name : {"BOSite", "BOSiteGroup"}) list.Add(QString::fromLatin1(name), false, false);
}

// Every edit, check box and radio group must exist when this returns, because the other methods
// use the pointers without testing them.
void TOVPlanningEngineParametersForm::CreateControls() {
  const auto group = [this](QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h) {
    auto* box = MakeControl<TGroupBox>(this, parent, QString::fromLatin1(name), x, y, w, h);
    box->SetCaption(QString::fromLatin1(caption));
    return box;
  };
  const auto duration = [this](QWidget* parent, const char* name, const char* caption, int y) {
    auto* label = MakeControl<TLabel>(this, parent, QString::fromLatin1(name) + QStringLiteral("Label"), 10, y + 3, 190, 16);
    label->SetCaption(QString::fromLatin1(caption));
    auto* edit = MakeControl<TOVDurationEdit>(this, parent, QString::fromLatin1(name), 204, y, 110, 21);
    // The edit shows hours, but its value is exchanged in seconds through AsSeconds and
    // SetAsSeconds: a default of 14400 is four hours.
    edit->SetDurUnit(ovduHour);
    edit->SetDurPrecision(2);
    return edit;
  };
  RelativeFactorsGroupBox = group(this, "RelativeFactorsGroupBox", "Relative Factors", 8, 4, 326, 100);
  ConsistentDispDurationEdit = duration(RelativeFactorsGroupBox, "ConsistentDispDurationEdit", "Consistent Dispatching:", 20);
  DueDateRespectDurationEdit = duration(RelativeFactorsGroupBox, "DueDateRespectDurationEdit", "Due Date Respect:", 46);
  SetupOptDurationEdit = duration(RelativeFactorsGroupBox, "SetupOptDurationEdit", "Setup Optimization:", 72);
  ParametersGroupBox = group(this, "ParametersGroupBox", "Parameters", 8, 108, 326, 180);
  GradationDurationEdit = duration(ParametersGroupBox, "GradationDurationEdit", "Gradation Weight:", 20);
  SetupLookupDurationEdit = duration(ParametersGroupBox, "SetupLookupDurationEdit", "Setup Grouping Period:", 46);
  ConstraintThresholdDurationEdit =
      duration(ParametersGroupBox, "ConstraintThresholdDurationEdit", "Constraint Threshold:", 72);
  auto* priorityLabel = MakeControl<TLabel>(this, ParametersGroupBox, QStringLiteral("PriorityFactorLabel"), 10, 101, 190, 16);
  priorityLabel->SetCaption(QStringLiteral("Priority Factor if Allocated to CO:"));
  PriorityFactorUnitEdit = MakeControl<TOVUnitEdit>(this, ParametersGroupBox, QStringLiteral("PriorityFactorUnitEdit"), 204, 98, 110, 21);
  PriorityFactorUnitEdit->SetIntegersOnly(false);
  PriorityFactorUnitEdit->SetDecimals(2);
  SynchronizePOCheckBox = MakeControl<TCheckBox>(this, ParametersGroupBox, QStringLiteral("SynchronizePOCheckBox"), 10, 128, 300, 17);
  SynchronizePOCheckBox->SetCaption(QStringLiteral("Synchronize Purchase Orders"));
  UseReqEngineCheckBox = MakeControl<TCheckBox>(this, ParametersGroupBox, QStringLiteral("UseReqEngineCheckBox"), 10, 152, 300, 17);
  UseReqEngineCheckBox->SetCaption(QStringLiteral("Use Requirements Engine"));

  const auto radios = [this](const char* name, const char* caption, int x) {
    auto* radio = MakeControl<TOVRadioGroup>(this, this, QString::fromLatin1(name), x, 292, 160, 64);
    radio->SetCaption(QString::fromLatin1(caption));
    radio->Items().Add(QStringLiteral("Infinite"));
    radio->Items().Add(QStringLiteral("Finite"));
    // Finite is also what LoadClassContext and WriteControls choose when nothing is stored.
    radio->SetItemIndex(FiniteItem);
    return radio;
  };
  MaterialRadioGroup = radios("MaterialRadioGroup", "Material", 8);
  CapacityRadioGroup = radios("CapacityRadioGroup", "Capacity", 174);

  SiteSelectionGroupBox = group(this, "SiteSelectionGroupBox", "Site Selection", 340, 4, 164, 436);
  const auto radio = [this](const char* name, const char* caption, int y) {
    auto* button = MakeControl<TRadioButton>(this, SiteSelectionGroupBox, QString::fromLatin1(name), 10, y, 150, 17);
    button->SetCaption(QString::fromLatin1(caption));
    return button;
  };
  AllSitesRadioButton = radio("AllSitesRadioButton", "All Sites", 20);
  SelectedSiteRadioButton = radio("SelectedSiteRadioButton", "Selected Sites", 42);
  SelectedSiteGroupRadioButton = radio("SelectedSiteGroupRadioButton", "Selected Site Groups", 64);
  // Checked before the click handlers are attached below, so SiteSelectionRadioButtonClick cannot
  // run while DataModule is still null. The check list starts disabled to match.
  AllSitesRadioButton->SetChecked(true);
  SiteCheckList = MakeControl<TOVCheckList>(this, SiteSelectionGroupBox, QStringLiteral("SiteCheckList"), 10, 88, 144, 338);
  SiteCheckList->setEnabled(false);
  SiteCheckList->OnChanged = [this](TObject* s) { SiteCheckListChanged(s); };
  for (TRadioButton* button : {AllSitesRadioButton, SelectedSiteRadioButton, SelectedSiteGroupRadioButton})
    button->OnClick = [this](TObject* s) { SiteSelectionRadioButtonClick(s); };
}

void TOVPlanningEngineParametersForm::AfterConstruction() {
  TOVParametersForm::AfterConstruction();
  resize(511, 448);
  // UpdateSiteChoices opens the module's tables, so the module has to be created first.
  DataModule = TDataModule::Create<TOVPlanningEngineParametersDatamodule>(this);
  UpdateSiteChoices();
  EnsureSiteChecked();
}

// This is the parameter order and not the order on screen: Setup Grouping Period is parameter 3
// and Setup Optimization is 4, although the latter stands higher on the page. Moving an entry
// means moving its pair in DurationDefaults too.
std::vector<TOVDurationEdit*> TOVPlanningEngineParametersForm::DurationEdits() const {
  return {ConsistentDispDurationEdit, DueDateRespectDurationEdit, SetupLookupDurationEdit,
          SetupOptDurationEdit,       GradationDurationEdit,      ConstraintThresholdDurationEdit};
}

// The fallback is returned when there is no browser, no parameter service or no transaction, and
// also when the service answers with Null or Empty. Callers can therefore convert the result
// without testing it.
OleVariant TOVPlanningEngineParametersForm::ScenarioParameter(int32_t number, const OleVariant& fallback) {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVParamService> params = browser ? QueryTo<IOVParamService>(browser.get()) : nullptr;
  if (!params || !BRTriggerTransaction) return fallback;
  const OleVariant value = params->GetParamWithDefault(BRTriggerTransaction.get(), number, fallback);
  return value.IsEmpty() || value.IsNull() ? fallback : value;
}

// ---- the parameter list

void TOVPlanningEngineParametersForm::ReadControls() {
  // Slot 0 is written as Null, so the values taken from the controls start at number 1.
  SetParameter(0, OleVariant::Null());
  const std::vector<TOVDurationEdit*> durations = DurationEdits();
  // Values are stored as text. Two hours in the second edit become "7200" in parameter 2.
  for (int32_t i = 0; i < 6; ++i) SetParameter(i + 1, OleVariant(QString::number(durations[size_t(i)]->AsSeconds())));
  SetParameter(7, OleVariant(QString::number(PriorityFactorUnitEdit->Value())));
  // The flag states "infinite", not "finite": item 0 gives "1" and item 1 gives "0". WriteControls
  // tests for 1 accordingly.
  SetParameter(8, OleVariant(PlanningFlag(MaterialRadioGroup->ItemIndex() == InfiniteItem)));
  SetParameter(9, OleVariant(PlanningFlag(CapacityRadioGroup->ItemIndex() == InfiniteItem)));
  SetParameter(10, OleVariant(PlanningFlag(SynchronizePOCheckBox->Checked())));
  SetParameter(11, OleVariant(PlanningFlag(UseReqEngineCheckBox->Checked())));
  // Parameters 12 and 13 have no control on the page. They are read from the scenario each time
  // the list is built, so a change there arrives with the next call.
  SetParameter(12, OleVariant(QString::number(ScenarioParameter(4341, OleVariant(3600.0)).ToDouble())));
  const OleVariant passed = ScenarioParameter(4340, OleVariant(false));
  // A boolean true is written as -1 and false as 0. A value of another type goes through
  // PlanningIntegerOf, so text that is not a whole number becomes 0.
  const int32_t passedValue = passed.VarType() == varBoolean ? (passed.ToBool() ? -1 : 0) : PlanningIntegerOf(passed);
  SetParameter(13, OleVariant(QString::number(passedValue)));
  SetParameter(14, JoinSiteIds());
}

OleVariant TOVPlanningEngineParametersForm::ReadParameterValue(int32_t number) {
  const OleVariant value = ParameterOrSaved(number, PlanningEngineParametersPrefix);
  // Null and empty text are turned into Empty, so callers need only one IsEmpty test to learn that
  // nothing was set.
  return value.IsEmpty() || value.IsNull() || value.ToString().isEmpty() ? OleVariant() : value;
}

void TOVPlanningEngineParametersForm::WriteControls() {
  const std::vector<TOVDurationEdit*> durations = DurationEdits();
  // Stops at 11 because 12 and 13 have no control to fill.
  for (int32_t number = 1; number <= 11; ++number) {
    const OleVariant value = ReadParameterValue(number);
    const bool found = !value.IsEmpty();
    if (number <= 6) {
      // For number 2 the pair is {4103, 86400}. A stored "7200" sets two hours; with nothing
      // stored, scenario parameter 4103 is used, and 24 hours if that has no value either.
      const auto [parameter, fallback] = DurationDefaults[number - 1];
      durations[size_t(number - 1)]->SetAsSeconds(
          found ? PlanningIntegerOf(value) : ScenarioParameter(parameter, OleVariant(fallback)).ToInteger());
    } else if (number == 7) {
      // The factor can have decimals, so it is converted as a double. PlanningIntegerOf would turn
      // "1.75" into 0.
      PriorityFactorUnitEdit->SetValue(found ? value.ToString().trimmed().toDouble()
                                             : ScenarioParameter(4115, OleVariant(1.5)).ToDouble());
    } else if (number <= 9) {
      // Only the value 1 means infinite; any other stored number selects finite.
      const bool infinite =
          found ? PlanningIntegerOf(value) == 1 : ScenarioParameter(number == 8 ? 4112 : 4111, OleVariant(false)).ToBool();
      (number == 8 ? MaterialRadioGroup : CapacityRadioGroup)->SetItemIndex(infinite ? InfiniteItem : FiniteItem);
    } else {
      // Here any number other than 0 switches the box on, so a stored -1 counts as on.
      const bool on = found ? PlanningIntegerOf(value) != 0 : ScenarioParameter(number == 10 ? 4124 : 4125, OleVariant(false)).ToBool();
      (number == 10 ? SynchronizePOCheckBox : UseReqEngineCheckBox)->SetChecked(on);
    }
  }
}

void TOVPlanningEngineParametersForm::LoadClassContext() {
  TOVParametersForm::LoadClassContext();
  const auto infinite = [this](const char* name) {
    return ReadPersistentPropertyWithDefault(QString::fromLatin1(name), OleVariant(false)).ToBool() ? InfiniteItem : FiniteItem;
  };
  // Only these two groups have a persistent property of their own. A property that was never
  // written reads as false and gives finite.
  CapacityRadioGroup->SetItemIndex(infinite("COVPlanningParamIsInfiniteCapacity"));
  MaterialRadioGroup->SetItemIndex(infinite("COVPlanningParamIsInfiniteMaterial"));
}

void TOVPlanningEngineParametersForm::SaveClassContext() {
  TOVParametersForm::SaveClassContext();
  // Inside the service dialog the numbered parameters are not saved under the page's prefix. The
  // two infinite flags below are written in both cases.
  const bool inServiceDialog =
      ContainerForm && ContainerForm->Get_ClassName() == QLatin1String("TOVServiceParametersModalForm");
  if (!inServiceDialog) SaveParameters(PlanningEngineParametersPrefix);
  WritePersistentProperty(QStringLiteral("COVPlanningParamIsInfiniteCapacity"),
                          OleVariant(CapacityRadioGroup->ItemIndex() == InfiniteItem));
  WritePersistentProperty(QStringLiteral("COVPlanningParamIsInfiniteMaterial"),
                          OleVariant(MaterialRadioGroup->ItemIndex() == InfiniteItem));
}

void TOVPlanningEngineParametersForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVParametersForm::NotificationFromContainer(id, params, passOn);
  // The payload is the blocked state: true locks the page and false unlocks it. Other ids are left
  // to the base class.
  if (id.compare(PlanningEngineParametersVerbGUID, Qt::CaseInsensitive) == 0) SetEditingDisabled(params.ToBool());
}

// ---- the site selection

void TOVPlanningEngineParametersForm::SetEditingDisabled(bool blocked) {
  for (TOVDurationEdit* edit : DurationEdits()) edit->setEnabled(!blocked);
  for (QWidget* control : std::initializer_list<QWidget*>{PriorityFactorUnitEdit, SynchronizePOCheckBox,
                                                          UseReqEngineCheckBox, MaterialRadioGroup,
                                                          CapacityRadioGroup, SiteSelectionGroupBox})
    control->setEnabled(!blocked);
  if (blocked) {
    for (TRadioButton* button : {AllSitesRadioButton, SelectedSiteRadioButton, SelectedSiteGroupRadioButton})
      button->setEnabled(false);
  } else {
    // All Sites becomes available at once, while the other two buttons depend on whether their
    // tables have rows. UpdateSiteChoices decides that and also moves the selection back to all
    // sites.
    AllSitesRadioButton->setEnabled(true);
    UpdateSiteChoices();
  }
}

void TOVPlanningEngineParametersForm::UpdateSiteChoices() {
  for (auto [table, button] : {std::pair{DataModule->SiteTable, SelectedSiteRadioButton},
                               std::pair{DataModule->SiteGroupTable, SelectedSiteGroupRadioButton}}) {
    // The table is open only long enough to see whether it has rows. FillSiteList opens and closes
    // it for itself, so neither method may rely on finding it open.
    table->Open();
    button->setEnabled(!table->IsEmpty());
    table->Close();
  }
  // Re-enabling the page falls back to all sites.
  for (TRadioButton* button : {SelectedSiteRadioButton, SelectedSiteGroupRadioButton})
    if (button->Checked()) AllSitesRadioButton->SetChecked(true);
}

// Keeps the rule that a selection by site or site group has at least one row checked, provided the
// list has rows. If the user clears the last check, row 0 is checked instead. Should that raise
// OnChanged again, the second pass finds row 0 checked and returns.
void TOVPlanningEngineParametersForm::EnsureSiteChecked() {
  if (AllSitesRadioButton->Checked() || SiteCheckList->Items().Count() == 0) return;
  for (int i = 0; i < SiteCheckList->Items().Count(); ++i)
    if (SiteCheckList->ItemChecked(i)) return;
  SiteCheckList->SetItemChecked(0, true);
}

// With ids 12 and 40 checked the result is "12;40". Once a click on All Sites has emptied the
// list, no id is found and the result is Null, not empty text.
OleVariant TOVPlanningEngineParametersForm::JoinSiteIds() {
  QStringList ids;
  for (int i = 0; i < SiteCheckList->Items().Count(); ++i)
    if (SiteCheckList->ItemChecked(i))
      if (auto* element = dynamic_cast<TOVSelectionElementData*>(SiteCheckList->Items().Objects(i)))
        ids << QString::number(element->Id);
  return ids.isEmpty() ? OleVariant::Null() : OleVariant(ids.join(u';'));
}

void TOVPlanningEngineParametersForm::ClearSiteList() {
  // The row pointers are cleared before m_elements frees the objects, so no row refers to a
  // destroyed element at any point.
  for (int i = 0; i < SiteCheckList->Items().Count(); ++i) SiteCheckList->Items().SetObjects(i, nullptr);
  SiteCheckList->Items().Clear();
  m_elements.clear();
}

void TOVPlanningEngineParametersForm::FillSiteList(TOVTable* table) {
  ClearSiteList();
  table->Open();
  for (table->First(); !table->Eof(); table->Next()) {
    const QString code = table->FieldByName(QStringLiteral("code"))->AsString();
    // The list receives a plain pointer and m_elements keeps ownership. Growth of the vector moves
    // only the unique_ptrs, so pointers already handed to rows stay valid.
    m_elements.push_back(
        std::make_unique<TOVSelectionElementData>(table->FieldByName(QStringLiteral("id"))->AsInteger(), code));
    SiteCheckList->Items().AddObject(code, m_elements.back().get());
  }
  table->Close();
}

// Each click rebuilds the list from its table, so earlier checks are lost. The new rows arrive
// unchecked, and EnsureSiteChecked then checks the first one.
void TOVPlanningEngineParametersForm::SiteSelectionRadioButtonClick(TObject*) {
  SiteCheckList->setEnabled(!AllSitesRadioButton->Checked());
  if (AllSitesRadioButton->Checked())
    ClearSiteList();
  else if (SelectedSiteRadioButton->Checked())
    FillSiteList(DataModule->SiteTable);
  else if (SelectedSiteGroupRadioButton->Checked())
    FillSiteList(DataModule->SiteGroupTable);
  EnsureSiteChecked();
}

void TOVPlanningEngineParametersForm::SiteCheckListChanged(TObject*) { EnsureSiteChecked(); }
