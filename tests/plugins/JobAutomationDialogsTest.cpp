/*
 * Tests the rule that turns on OK in the Add Event dialog, the dialog itself run modally, and the
 * saving and loading of event parameters through tables. For the parameters, NewEvent makes an
 * event with its rows, Parameters moves the tables to the event made last, and Rows reads the
 * outcome back. Arguments gives the code under test the type and the mandatory flag of an argument
 * by its number. The dialog is driven from the OnForm callback, which must be set before Execute,
 * as Execute returns only once the dialog has closed.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <map>

#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "data/OVBaseOSUtils_UNT.h"
#include "foundation/OVDateFunc_UNT.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/baseosapplication/OVAddEventModalForm_FRM.h"
#include "plugins/baseosapplication/OVServiceParametersModalForm_FRM.h"
#include "tests/osframework/DBServiceDouble.h"
#include "tests/plugins/BaseOSApplicationFixture.h"
#include "tests/plugins/ParametersEditorDouble.h"

// The Add Event dialog, and the storing of a service event's arguments
// between its "BOEventParameter" rows and a parameter editor.

namespace {

// Answers just the type and the mandatory flag it was made with. The other getters give empty,
// zero or null answers and the setters drop their input, so a value written to it cannot be read
// back.
class TArgumentDouble : public TImplements<TInterfacedObject, IOVArgument> {
 public:
  TArgumentDouble(int32_t type, bool mandatory) : Type(type), Mandatory(mandatory) {}
  int32_t Type;
  bool Mandatory;
  bool Get_IsMandatory() override { return Mandatory; }
  void AddValue(const OleVariant&) override {}
  QString Get_Description() override { return {}; }
  int32_t Get_FieldType() override { return Type; }
  bool Get_IsNull() override { return true; }
  void Clear() override {}
  bool Get_IsArray() override { return false; }
  OleVariant Get_ArrayValue(int32_t) override { return {}; }
  int32_t Get_ArrayCount() override { return 0; }
  OleVariant Get_Value() override { return {}; }
  void Set_Value(const OleVariant&) override {}
};

// Argument 0 a text, 1 a date-time, 2 a mandatory text, 3 an optional text.
class TArgumentsService : public TServiceDouble {
 public:
  TArgumentsService() {
    // The position in this list is the argument number, so a new entry belongs at the end; one put
    // in between would shift the numbers the tests rely on.
    for (auto [type, mandatory] : {std::pair{4, false}, std::pair{6, false}, std::pair{4, true}, std::pair{4, false}})
      Arguments.emplace_back(new TArgumentDouble(type, mandatory));
  }
  std::vector<ComPtr<TArgumentDouble>> Arguments;
  int32_t Get_ArgumentCount() override { return int32_t(Arguments.size()); }
  // Arguments.at throws for a number outside 0 to 3. A negative one becomes a huge index through
  // size_t and throws as well.
  ComPtr<IOVArgument> Get_Arguments(int32_t i) override {
    return ComPtr<IOVArgument>(static_cast<IOVArgument*>(Arguments.at(size_t(i)).get()));
  }
};

}  // namespace

// Calls the rule directly, without a window. Text of blanks counts as empty, and only the detail
// of the chosen kind matters: a shell event E1 with the service Svc but no command is refused,
// while a service event with a service and no command is accepted.
TEST(AddEventDialog, OkNeedsACodeAndTheKindsDetail) {
  struct Case {
    int32_t kind;
    const char *code, *service, *command;
    bool ok;
  } cases[] = {
      {NewEventGroup, "G1", "", "", true},       {NewEventGroup, "   ", "", "", false},
      {NewEventGroup, "", "Svc", "cmd", false},  {NewServiceEvent, "E1", "", "cmd", false},
      {NewServiceEvent, "E1", "  ", "", false},  {NewServiceEvent, "E1", "Demo: Progress", "", true},
      {NewShellEvent, "E1", "Svc", "", false},   {NewShellEvent, "E1", "", " \t", false},
      {NewShellEvent, " E1 ", "", "echo", true}, {NewServiceEvent, "\t", "Demo: Progress", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddEventAcceptable(c.kind, QString::fromLatin1(c.code), QString::fromLatin1(c.service),
                                 QString::fromLatin1(c.command)),
              c.ok)
        << c.kind << " '" << c.code << "' '" << c.service << "' '" << c.command << "'";
}

class JobAutomationDialogsTest : public BaseOSApplicationFixture {
 protected:
  // The caller frees the form after Execute. The service names are added before Execute, since the
  // combo box must list them when OnForm runs.
  TOVAddEventModalForm* MakeAddEvent() {
    auto* form = TOVForm::Create<TOVAddEventModalForm>(TOVContainedFormArgs{
        QStringLiteral("Add Event"), QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown()), {}, 0, {}});
    form->ServiceNames.Add(QStringLiteral("Demo: Progress"));
    form->ServiceNames.Add(QStringLiteral("Demo: Count objects"));
    return form;
  }
  static bool OkEnabled(TOVAddEventModalForm* form) {
    return form->OVModalButtonBar->EnabledButtons().Contains(ovmbOk);
  }
  // A new service event of the applet transaction with the rows given.
  int32_t NewEvent(const std::map<int32_t, QString>& rows) {
    // The tables are set up by the first call in a test. Later calls add a further event to the
    // same tables, which is how the loading test gets one event per case.
    if (!m_events) {
      m_events = &Table(QStringLiteral("BOServiceEvent"));
      for (const char* name : {"id", "code", "ServiceName"}) m_events->AddFieldByName(QLatin1String(name));
      m_events->Open();
      m_master.SetDataSet(m_events);
      m_parameters = &Table(QStringLiteral("BOEventParameter"));
      for (const char* name : {"id", "number", "value", "serviceEventP"})
        m_parameters->AddFieldByName(QLatin1String(name));
      // Ties the parameter rows to the current row of m_events. The table is then read without a
      // filter, so m_events has to stand on the right event first.
      m_parameters->SetMasterSource(&m_master);
      m_parameters->SetIndexName(QStringLiteral("eventParameterPV"));
      m_parameters->Open();
    }
    m_events->Insert();
    // The counter is raised before use, giving ARGS1, ARGS2 and so on, so events made in one test
    // have different codes.
    m_events->FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("ARGS%1").arg(++m_made));
    m_events->FieldByName(QStringLiteral("ServiceName"))->SetAsString(QStringLiteral("Demo: Progress"));
    m_events->Post();
    // Taken after Post, as the parameter rows below refer to the event by this id.
    m_event = m_events->GetRecordID();
    // Moves both tables to the new event before its rows are inserted.
    TOVTable& parameters = Parameters();
    for (const auto& [number, value] : rows) {
      parameters.Insert();
      parameters.FieldByName(QStringLiteral("serviceEventP"))->SetAsInteger(m_event);
      parameters.FieldByName(QStringLiteral("number"))->SetAsInteger(number);
      parameters.FieldByName(QStringLiteral("value"))->SetAsString(value);
      parameters.Post();
    }
    return m_event;
  }
  // The rows of the event made last.
  TOVTable& Parameters() {
    // Needs an earlier NewEvent, as m_events is null until then. The event is found first and the
    // parameter table refreshed after it, so that the rows belong to this event. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(m_events->FindRecordID(m_event));
    m_parameters->Refresh();
    return *m_parameters;
  }
  std::map<int32_t, QString> Rows() {
    std::map<int32_t, QString> rows;
    TOVTable& parameters = Parameters();
    for (parameters.First(); !parameters.Eof(); parameters.Next())
      rows[parameters.FieldByName(QStringLiteral("number"))->AsInteger()] =
          parameters.FieldByName(QStringLiteral("value"))->AsString();
    return rows;
  }
  TOVServiceArgumentQuery Arguments() {
    // The lambda keeps its own reference to the service, so the query stays usable for as long as
    // it is held.
    return [service = m_service](int32_t number) { return ServiceArgumentOf(service.get(), number); };
  }

  ComPtr<IOVDBService> m_service{static_cast<IOVDBService*>(new TArgumentsService)};
  TOVTable* m_events = nullptr;
  TOVTable* m_parameters = nullptr;
  TDataSource m_master{nullptr};
  int32_t m_event = -1;
  int m_made = 0;
};

TEST_F(JobAutomationDialogsTest, AddEventShowsTheKindsControlsAndReturnsTheCodeAsTyped) {
  LogOn(orvane::demo::kAdministrator);
  QString code = QStringLiteral("unchanged"), detail;
  int32_t kind = -1;
  // Runs while Execute is still waiting, so the locals it captures by reference are alive. It must
  // close the dialog itself by clicking a button.
  OnForm = [&](QWidget* window) {
    auto* form = dynamic_cast<TOVAddEventModalForm*>(window);
    EXPECT_FALSE(OkEnabled(form)) << "OK off at first";
    EXPECT_EQ(form->ServiceNameComboBox->Items().Count(), 2);
    EXPECT_FALSE(form->ServiceNameComboBox->isVisibleTo(form)) << "a group has no service";
    EXPECT_FALSE(form->CommandStringEdit->isVisibleTo(form));
    form->CodeEdit->SetText(QStringLiteral("  NEW "));
    EXPECT_TRUE(OkEnabled(form)) << "a group needs a code only";
    form->NewEventRadioGroup->SetItemIndex(NewShellEvent);
    EXPECT_TRUE(form->CommandStringEdit->isVisibleTo(form));
    EXPECT_FALSE(OkEnabled(form)) << "a shell event needs a command";
    form->NewEventRadioGroup->SetItemIndex(NewServiceEvent);
    EXPECT_TRUE(form->ServiceNameComboBox->isVisibleTo(form));
    EXPECT_FALSE(form->CommandStringEdit->isVisibleTo(form));
    // Index 1 is the second name added in MakeAddEvent, Demo: Count objects, which is expected
    // back in detail.
    form->ServiceNameComboBox->SetItemIndex(1);
    EXPECT_TRUE(OkEnabled(form));
    form->OVModalButtonBar->ModalButton(ovmbOk)->Click();
    return form->ModalResult();
  };
  auto* form = MakeAddEvent();
  EXPECT_EQ(form->Execute(code, kind, detail), mrOk);
  form->Free();
  // Blanks count only for the check of OK; the code comes back with the two in front and the one
  // behind.
  EXPECT_EQ(code, QStringLiteral("  NEW "));
  EXPECT_EQ(kind, NewServiceEvent);
  EXPECT_EQ(detail, QStringLiteral("Demo: Count objects"));

  // Cancel writes nothing; the kind chosen last comes back.
  code = QStringLiteral("unchanged");
  OnForm = [&](QWidget* window) {
    auto* form = dynamic_cast<TOVAddEventModalForm*>(window);
    EXPECT_EQ(form->NewEventRadioGroup->ItemIndex(), NewServiceEvent) << "kept from the last time";
    form->CodeEdit->SetText(QStringLiteral("OTHER"));
    form->OVModalButtonBar->ModalButton(ovmbCancel)->Click();
    return form->ModalResult();
  };
  // This is a new form, so the kind found in it was kept outside the first one.
  form = MakeAddEvent();
  EXPECT_EQ(form->Execute(code, kind, detail), mrCancel);
  form->Free();
  EXPECT_EQ(code, QStringLiteral("unchanged"));
}

TEST_F(JobAutomationDialogsTest, SavingKeepsValuesAndMandatoryArgumentsAndAddsRowZero) {
  // Rows 0 and 1 are absent to begin with. Number 4 lies beyond the service's four arguments, 0 to
  // 3, so a save has no argument for it and must leave the row alone.
  NewEvent({{2, QStringLiteral("old")}, {3, QStringLiteral("dropped")}, {4, QStringLiteral("not the editor's")}});
  const TDateTime date = EncodeDate(2026, 3, 15) + EncodeTime(10, 30, 0, 0);
  TEditorDouble editor;
  // Argument 1 has a date as text. Arguments 2 and 3 have no value, one as an empty variant and
  // one as Null; the first is mandatory and keeps its row, the second is optional and loses it.
  editor.Values = {{1, OleVariant(SysDateToStr(date))}, {2, OleVariant()}, {3, OleVariant::Null()}};
  SaveEventParameters(Parameters(), m_event, Arguments(), editor);
  const std::map<int32_t, QString> rows = Rows();
  ASSERT_EQ(rows.size(), 4u) << "0 added, 1 added, 2 kept, 3 removed, 4 untouched";
  EXPECT_EQ(rows.at(0), QString()) << "row 0 with an empty value";
  bool digits = false;
  rows.at(1).toLongLong(&digits);
  EXPECT_TRUE(digits) << "a date as UTC seconds: " << rows.at(1).toStdString();
  // Compared as text, the form in which the editor gave the date.
  EXPECT_EQ(SysDateToStr(UTCStringToDateTime(rows.at(1))), SysDateToStr(date));
  EXPECT_EQ(rows.at(2), QString()) << "mandatory: an empty row stays";
  EXPECT_EQ(rows.at(4), QStringLiteral("not the editor's"));

  // A second save changes nothing and adds no second row 0.
  SaveEventParameters(Parameters(), m_event, Arguments(), editor);
  EXPECT_EQ(Rows(), rows);
}

TEST_F(JobAutomationDialogsTest, LoadingShowsDatesAsDateTextsAndNoDateAsTheInvalidDate) {
  const TDateTime date = EncodeDate(2025, 12, 1) + EncodeTime(8, 0, 0, 0);
  // Both a stored 0 and an empty value mean no date, and both must show this text.
  const QString invalid = SysDateToStr(COVAPIInvalidDateTime);
  struct Case {
    QString stored, shown;
  } cases[] = {{QStringLiteral("0"), invalid}, {QString(), invalid}, {DateTimeToUTCString(date), SysDateToStr(date)}};
  for (const Case& c : cases) {
    // A new event for each case keeps the rows of the earlier cases out of the load. Argument 3 is
    // a text and shows that only date-times are converted.
    NewEvent({{1, c.stored}, {3, QStringLiteral("text")}});
    TEditorDouble editor;
    LoadEventParameters(Parameters(), Arguments(), editor);
    OleVariant value;
    bool found = false;
    editor.FindParameter(1, value, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(value.ToString(), c.shown) << "stored '" << c.stored.toStdString() << "'";
    editor.FindParameter(3, value, found);
    EXPECT_EQ(value.ToString(), QStringLiteral("text")) << "a text as stored";
  }
  // The event of the last case is still the current one, so there are rows for the editor to
  // refuse. The function lets the exception through to its caller.
  TEditorDouble refusing;
  refusing.Refuses = true;
  EXPECT_ANY_THROW(LoadEventParameters(Parameters(), Arguments(), refusing));
}
