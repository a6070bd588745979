/*
 * Opens parameter editors inside a host applet and drives them through one interface: parameters
 * go in as number and value pairs, and the list read back is compared with the pairs expected and
 * with the controls. The default editor shows the behaviour of the base, while the integration and
 * bucket editors turn their controls into parameters and back. Saved parameters become persistent
 * properties that a newly opened editor starts from. One test hands the editor's list to the
 * service itself. The fixture keeps the interface of the editor opened last and closes all forms
 * before the host goes.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "controls/OVDateTimeEdit.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CO_Session.h"
#include "controls/OVRadioGroup_CMP.h"
#include "platform/vcl/Checks.h"
#include "plugins/core/OVServiceParameters_FRM.h"
#include "tests/plugins/ItemSelectorFixture.h"

// The service-parameter editors, each executed by its verb into a data applet
// of the small demo, as the service-parameter dialog does, and talked to
// through IOVParametersForm.

namespace {

// Builds the host's panel by hand. The panel must exist before a verb is executed, because the
// editor is placed in it and looked up among its children.
const TFormResourceRegistration selectorHostResource(TSelectorHost::StaticClass(), [](TComponent& instance) {
  auto& host = static_cast<TSelectorHost&>(instance);
  host.SetBounds(host.Left(), host.Top(), 380, 340);
  host.SelectorPanel = MakeControl<TPanel>(&host, &host, QStringLiteral("SelectorPanel"));
  // The panel fills the host, so resizing the host resizes the room for the editor.
  host.SelectorPanel->SetAlign(alClient);
});

using TParameters = std::vector<std::pair<int32_t, QString>>;

// A form whose container is no data form.
class TPlainHost : public TOVContainerForm {
  OV_CLASS(TPlainHost, TOVContainerForm)
 public:
  // The inner object lets the form answer as a container. It adds no data source, and that is
  // exactly what the editor will miss.
  explicit TPlainHost(TComponent* owner) : TOVContainerForm(owner) { new TOVContainerFormInnerObject(FormControler()); }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\PlainHost"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_dataAppletBrowser; }
};
const TFormResourceRegistration plainHostResource(TPlainHost::StaticClass(), [](TComponent&) {});

// Open replaces the current editor, and Set and ReadBack talk to whichever was opened last. Forms
// opened earlier stay in the host until they are closed.
class ServiceParametersTest : public ItemSelectorFixture {
 protected:
  // The editor of the verb in the host's panel.
  template <class T>
  T* Open(const QString& verb) {
    // The host is made on the first call and reused by later ones, so two editors of one test
    // share its container and its saved properties.
    if (!host) OpenHost();
    host->VerbGUID = verb;
    // No dialog is expected while an editor is opened or used. If one appears, its text is
    // reported and it is cancelled so that the test can go on. A test that expects a window sets
    // its own Answer after this call.
    Answer = [](const TModalDialog& d) { ADD_FAILURE() << d.Text.toStdString(); return int(mrCancel); };
    const OleVariant made = ExecuteIntoHost();
    // Assigning drops the interface of the previous editor, if there was one.
    editor = QueryTo<IOVParametersForm>(made.ToUnknown().get());
    EXPECT_TRUE(editor);
    // The loop does not stop at the first match. Children are listed in the order they were added,
    // so with two editors of the same type in the panel the newer one is returned.
    T* form = nullptr;
    for (QObject* child : host->SelectorPanel->children())
      if (auto* found = dynamic_cast<T*>(child); found && found->isVisible() != false) form = found;
    EXPECT_TRUE(form) << "the editor is not in the host's panel";
    // Kept for TearDown. The QPointer turns null when a form is destroyed, so a test may close its
    // editor earlier.
    if (form) m_editors.emplace_back(form);
    QCoreApplication::processEvents();
    return form;
  }
  void TearDown() override {
    for (QPointer<TOVContainedForm>& form : m_editors)
      if (form) Close(form);
    // Released after the forms are closed and before the base class takes the host down, so that
    // no interface outlives what it belongs to.
    editor.Reset();
    ItemSelectorFixture::TearDown();
  }
  // What a caller reads back, by index.
  TParameters ReadBack() {
    // Asks for the count and then for number and value at each index, as a caller of the dialog
    // would. Values are compared as text, whatever type the variant holds.
    TParameters read;
    // Starts at -1, so a failed call that leaves it unchanged makes the loop run zero times.
    int32_t count = -1;
    EXPECT_EQ(editor->Get_ParameterCount(count), S_OK);
    for (int32_t i = 0; i < count; ++i) {
      int32_t number = -1;
      OleVariant value;
      EXPECT_EQ(editor->Get_ParameterNumber(i, number), S_OK);
      EXPECT_EQ(editor->Get_ParameterValue(i, value), S_OK);
      read.emplace_back(number, value.ToString());
    }
    return read;
  }
  void Set(const TParameters& parameters) {
    // Sets the pairs in the given order and stops at the first one refused. Only this helper is
    // left then, not the test.
    for (const auto& [number, value] : parameters) ASSERT_EQ(editor->SetParameter(number, OleVariant(value)), S_OK);
  }

  // The record id of the demo's bucket series of that code; -1 when none.
  int32_t SeriesID(const QString& code) {
    TOVTable table(host);
    table.SetTableName(QStringLiteral("BOBucketType"));
    // Reads inside the host's transaction. Transaction and field are set before Open.
    table.SetTransaction(host->GetTopBRTriggerTransaction().get());
    table.AddFieldByName(QStringLiteral("code"));
    table.Open();
    // A plain walk over the records, compared by code. The ids are given by the database, so the
    // tests look them up instead of writing numbers down.
    for (table.First(); !table.Eof(); table.Next())
      if (table.FieldByName(QStringLiteral("code"))->AsString() == code) return table.GetRecordID();
    return -1;
  }

  ComPtr<IOVParametersForm> editor;

 private:
  std::vector<QPointer<TOVContainedForm>> m_editors;
};

}  // namespace

// ---- the base, through the default editor, which has no controls

TEST_F(ServiceParametersTest, TheDefaultEditorKeepsWhatIsSetInOrderOneParameterPerNumber) {
  ASSERT_TRUE(Open<TOVDefaultServiceParametersForm>(DefaultParametersVerbGUID));
  // The number 0 comes twice. Its second value replaces the first where it stands, so "again" is
  // in second place and not at the end.
  Set({{2, "b"}, {0, "a"}, {5, "x"}, {0, "again"}});
  EXPECT_EQ(ReadBack(), (TParameters{{2, "b"}, {0, "again"}, {5, "x"}}));

  // Both variables start with the opposite of what is expected: found has to be written as false,
  // while the value has to be left alone when the number is missing.
  OleVariant value(QStringLiteral("untouched"));
  bool found = true;
  ASSERT_EQ(editor->FindParameter(7, value, found), S_OK);
  EXPECT_FALSE(found);
  EXPECT_EQ(value.ToString(), QStringLiteral("untouched"));
  ASSERT_EQ(editor->FindParameter(5, value, found), S_OK);
  EXPECT_TRUE(found);
  EXPECT_EQ(value.ToString(), QStringLiteral("x"));

  // An index outside the list is a failure code, not a crash.
  int32_t number = 0;
  // Three parameters have the indexes 0 to 2, so 3 is the first one past the end; -1 tests the
  // other side.
  EXPECT_NE(editor->Get_ParameterNumber(3, number), S_OK);
  OleVariant outside;
  EXPECT_NE(editor->Get_ParameterValue(-1, outside), S_OK);

  ASSERT_EQ(editor->ClearParameters(), S_OK);
  EXPECT_EQ(ReadBack(), TParameters{});
}

TEST_F(ServiceParametersTest, SaveParametersWritesPrefixAndNumberAsPersistentProperties) {
  auto* form = Open<TOVDefaultServiceParametersForm>(DefaultParametersVerbGUID);
  ASSERT_TRUE(form);
  Set({{0, "first"}, {2, "third"}});
  // The property name is the prefix followed directly by the parameter's number, not its index:
  // "third" is second in the list but is saved as P2.
  ASSERT_EQ(editor->SaveParameters(QStringLiteral("P")), S_OK);
  EXPECT_EQ(form->ReadPersistentProperty(QStringLiteral("P0")).ToString(), QStringLiteral("first"));
  EXPECT_EQ(form->ReadPersistentProperty(QStringLiteral("P2")).ToString(), QStringLiteral("third"));
  // Number 1 was not set, and the gap is not filled with a property.
  EXPECT_TRUE(form->ReadPersistentProperty(QStringLiteral("P1")).IsEmpty());
}

TEST_F(ServiceParametersTest, TheEditorForwardsItsContainersTransactions) {
  ASSERT_TRUE(Open<TOVDefaultServiceParametersForm>(DefaultParametersVerbGUID));
  // The editor itself answers as a data source. It has to hand out the very transactions of its
  // container, so pointers are compared and not just success codes.
  ComPtr<IOVDataSource> own = QueryTo<IOVDataSource>(editor.get());
  ComPtr<IOVDataSource> container = Intf<IOVDataSource>(host);
  ASSERT_TRUE(own);
  ComPtr<IOVTransaction> mine, theirs;
  ASSERT_EQ(own->Get_BRTriggerTransaction(mine), S_OK);
  ASSERT_EQ(container->Get_BRTriggerTransaction(theirs), S_OK);
  EXPECT_TRUE(mine);
  EXPECT_EQ(mine.get(), theirs.get());
  ASSERT_EQ(own->Get_ChangeLogTransaction(mine), S_OK);
  ASSERT_EQ(container->Get_ChangeLogTransaction(theirs), S_OK);
  EXPECT_EQ(mine.get(), theirs.get());
}

TEST_F(ServiceParametersTest, AContainerThatIsNoDataFormGetsNoEditor) {
  // Created without an owner, so the test frees it itself at the end.
  auto* plain = TOVForm::Create<TPlainHost>(nullptr);
  ComPtr<IOVContainerForm> container = Intf<IOVContainerForm>(plain);
  // Created directly and not through a verb, because executing a verb does not pass a construction
  // failure on to its caller.
  EXPECT_THROW(TOVForm::Create<TOVDefaultServiceParametersForm>(
                   TOVContainedFormArgs{QStringLiteral("Editor"), container, {}, 0, {}}),
               Exception);
  // The interface reference has to go before the form behind it is freed.
  container.Reset();
  plain->Free();
}

// ---- the integration service editor

TEST_F(ServiceParametersTest, TheIntegrationEditorsDefaultsAndWhatItReadsBack) {
  auto* form = Open<TOVIntegrationServiceParametersForm>(IntegrationParametersVerbGUID);
  ASSERT_TRUE(form);
  // The online engine behaviours are the mapped strings from 211 on.
  ASSERT_EQ(form->OnLineEngineBehaviorRadioGroup->Items().Count(), 2);
  EXPECT_EQ(form->OnLineEngineBehaviorRadioGroup->Items().Strings(0), QStringLiteral("Keep the Online Engine Running"));
  // Both controls are disabled at this point, yet their values still appear in the list below as
  // parameters.
  EXPECT_FALSE(form->LockDBCheckBox->isEnabled());
  EXPECT_FALSE(form->OnLineEngineBehaviorRadioGroup->isEnabled());

  // Nothing handed in, nothing saved.
  EXPECT_EQ(form->ImportModeRadioGroup->ItemIndex(), 1);
  EXPECT_FALSE(form->LockDBCheckBox->Checked());
  EXPECT_EQ(form->OnLineEngineBehaviorRadioGroup->ItemIndex(), 0);
  EXPECT_TRUE(form->TransferTypeLookupComboBox->KeyValue().IsNull());
  // Number 0, the transfer type, is missing because nothing is chosen there. The unchecked box
  // gives "0" for number 2.
  EXPECT_EQ(ReadBack(), (TParameters{{1, "2"}, {2, "0"}, {3, "0"}}));
  // The list is what the controls give, not what was cleared.
  ASSERT_EQ(editor->ClearParameters(), S_OK);
  int32_t count = 0;
  ASSERT_EQ(editor->Get_ParameterCount(count), S_OK);
  // The default editor would answer 0 here. This one builds its list from the controls, which have
  // a state at any time.
  EXPECT_EQ(count, 3);
}

TEST_F(ServiceParametersTest, TheIntegrationEditorShowsWhatIsHandedInAndReadsItBack) {
  auto* form = Open<TOVIntegrationServiceParametersForm>(IntegrationParametersVerbGUID);
  ASSERT_TRUE(form);
  struct Case {
    TParameters given;
    TParameters read;
  };
  // The cases build on one another, as the editor is not reset between them. The third gives only
  // the import mode, so the transfer type 2 and both "1" values are still those of the second.
  const Case cases[] = {
      {{{1, "1"}}, {{1, "1"}, {2, "0"}, {3, "0"}}},                                  // "Regenerate Data"
      {{{0, "2"}, {2, "1"}, {3, "1"}}, {{0, "2"}, {1, "1"}, {2, "1"}, {3, "1"}}},    // a transfer type
      {{{1, "2"}}, {{0, "2"}, {1, "2"}, {2, "1"}, {3, "1"}}},                        // the rest stays
  };
  for (const Case& c : cases) {
    Set(c.given);
    EXPECT_EQ(ReadBack(), c.read);
  }
  // The last mode given was "2", which is index 1.
  EXPECT_EQ(form->ImportModeRadioGroup->ItemIndex(), 1);
  // The box holds the key as a number although it was handed in as text, and shows the name that
  // belongs to it.
  EXPECT_EQ(form->TransferTypeLookupComboBox->KeyValue().ToInteger(), 2);
  EXPECT_EQ(form->TransferTypeLookupComboBox->currentText(), QStringLiteral("Incremental Transfer"));
  // A value that is no number fails the call.
  EXPECT_NE(editor->SetParameter(1, OleVariant(QStringLiteral("regenerate"))), S_OK);
}

// The rows a service event keeps: number 0 is there with an empty value when no transfer type was chosen.
TEST_F(ServiceParametersTest, TheIntegrationEditorTakesAnEmptyTransferTypeAsNone) {
  auto* form = Open<TOVIntegrationServiceParametersForm>(IntegrationParametersVerbGUID);
  ASSERT_TRUE(form);
  // The empty text clears the transfer type instead of failing as a number would. Number 0 is then
  // left out when reading back, so four parameters go in and three come out.
  Set({{0, ""}, {1, "1"}, {2, "0"}, {3, "1"}});
  EXPECT_EQ(ReadBack(), (TParameters{{1, "1"}, {2, "0"}, {3, "1"}}));
  EXPECT_EQ(form->ImportModeRadioGroup->ItemIndex(), 0) << "Regenerate Data";
  EXPECT_TRUE(form->TransferTypeLookupComboBox->KeyValue().IsNull());
}

TEST_F(ServiceParametersTest, TheIntegrationEditorShowsTheValuesSavedLastTime) {
  ASSERT_TRUE(Open<TOVIntegrationServiceParametersForm>(IntegrationParametersVerbGUID));
  // Number 3 is left out on purpose, to see that it is still saved with the value its control
  // shows.
  Set({{1, "1"}, {2, "1"}});
  ASSERT_EQ(editor->SaveParameters(IntegrationServiceName), S_OK);
  // From here on the interface belongs to the second editor, so the list below comes from what it
  // loaded and not from the controls of the first.
  auto* again = Open<TOVIntegrationServiceParametersForm>(IntegrationParametersVerbGUID);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->ImportModeRadioGroup->ItemIndex(), 0);
  EXPECT_TRUE(again->LockDBCheckBox->Checked());
  EXPECT_EQ(ReadBack(), (TParameters{{1, "1"}, {2, "1"}, {3, "0"}}));
}

TEST_F(ServiceParametersTest, WithoutTheTypeStatusMapperTheIntegrationEditorIsNotMade) {
  // Set before the host and the editor exist, because the mapper is needed while the editor is
  // being constructed.
  static_cast<TSelectorServices*>(services)->WithoutMappers = true;
  // Open is not used, since it reports a missing editor as a failure, and here that is the
  // expected outcome.
  OpenHost();
  host->VerbGUID = IntegrationParametersVerbGUID;
  // The verb turns the construction failure into a logged failure and answers nothing.
  EXPECT_TRUE(ExecuteIntoHost().IsNull());
  QCoreApplication::processEvents();
  // Besides the empty answer, no half-made editor may be left in the panel.
  for (QObject* child : host->SelectorPanel->children())
    EXPECT_FALSE(dynamic_cast<TOVIntegrationServiceParametersForm*>(child));
}

// ---- the bucket periods editor

TEST_F(ServiceParametersTest, TheBucketEditorWithoutParametersShowsNowAndAllSeries) {
  // Taken before the editor is made, so the time it picks up cannot lie before it.
  const TDateTime before = Now();
  auto* form = Open<TOVGenerateBucketPeriodsServiceParametersForm>(GenerateBucketsParametersVerbGUID);
  ASSERT_TRUE(form);
  for (TOVDateTimeEdit* edit : {form->StartDateTimeEdit, form->EndDateTimeEdit}) {
    // A TDateTime counts days, so 1.0 / 1440 is one minute. That leaves room for an edit that does
    // not keep the seconds.
    EXPECT_GE(edit->GetDateTime(), before - 1.0 / 1440);
    EXPECT_LE(edit->GetDateTime(), Now() + 1.0 / 1440);
  }
  EXPECT_TRUE(form->AllBucketTypeRadioButton->Checked());
  EXPECT_FALSE(form->BucketTypeButtonEdit->isEnabled());
  // The dates are taken from the controls and not from the clock, as time moves on between opening
  // and reading. All series are written as "-1".
  EXPECT_EQ(ReadBack(), (TParameters{{0, SysDateToStr(form->StartDateTimeEdit->GetDateTime())},
                                     {1, SysDateToStr(form->EndDateTimeEdit->GetDateTime())},
                                     {2, "-1"}}));
}

TEST_F(ServiceParametersTest, TheBucketEditorShowsAHandedInSeriesAndDates) {
  auto* form = Open<TOVGenerateBucketPeriodsServiceParametersForm>(GenerateBucketsParametersVerbGUID);
  ASSERT_TRUE(form);
  const int32_t month = SeriesID(QStringLiteral("MONTH"));
  // SeriesID answers -1 for an unknown code, which would quietly select "all series" below.
  ASSERT_GT(month, 0);
  // Date and time are added: eight o'clock is 8 / 24 of a day. One date with a time and one
  // without show that both survive the way through text.
  const TDateTime start = EncodeDate(2026, 3, 2) + EncodeTime(8, 0, 0, 0);
  const TDateTime end = EncodeDate(2026, 6, 30);
  Set({{0, SysDateToStr(start)}, {1, SysDateToStr(end)}, {2, QString::number(month)}});
  // An id other than -1 switches the radio button by itself and so enables the box beside it.
  EXPECT_TRUE(form->SpecificBucketTypeRadioButton->Checked());
  EXPECT_TRUE(form->BucketTypeButtonEdit->isEnabled());
  // The id goes in and comes back, while the user sees the code of the series.
  EXPECT_EQ(form->BucketTypeButtonEdit->Text(), QStringLiteral("MONTH"));
  EXPECT_DOUBLE_EQ(form->StartDateTimeEdit->GetDateTime(), start);
  EXPECT_EQ(ReadBack(),
            (TParameters{{0, SysDateToStr(start)}, {1, SysDateToStr(end)}, {2, QString::number(month)}}));

  // "All Bucket Series" again: the invalid record id.
  Set({{2, "-1"}});
  EXPECT_TRUE(form->AllBucketTypeRadioButton->Checked());
  EXPECT_FALSE(form->BucketTypeButtonEdit->isEnabled());
  // The series has the highest number and is therefore the last entry.
  EXPECT_EQ(ReadBack().back(), (std::pair<int32_t, QString>{2, "-1"}));

  // A series that does not exist, or a date that does not read, fails the call.
  EXPECT_NE(editor->SetParameter(2, OleVariant(QStringLiteral("999999"))), S_OK);
  EXPECT_NE(editor->SetParameter(0, OleVariant(QStringLiteral("not a date"))), S_OK);
}

TEST_F(ServiceParametersTest, TheBucketEditorsDatesKeepTheirOrder) {
  auto* form = Open<TOVGenerateBucketPeriodsServiceParametersForm>(GenerateBucketsParametersVerbGUID);
  ASSERT_TRUE(form);
  const TDateTime start = EncodeDate(2026, 3, 10);
  const TDateTime end = EncodeDate(2026, 3, 20);
  // The starting point is 10 to 20 March. Moving the end to 5 March puts it before the start, so
  // both become 5 March; moving the start to 1 April then passes that end, so both become 1 April.
  Set({{0, SysDateToStr(start)}, {1, SysDateToStr(end)}});
  // An end moved before the start takes the start with it.
  form->EndDateTimeEdit->SetDateTime(EncodeDate(2026, 3, 5));
  EXPECT_DOUBLE_EQ(form->StartDateTimeEdit->GetDateTime(), EncodeDate(2026, 3, 5));
  // A start moved past the end takes the end with it.
  form->StartDateTimeEdit->SetDateTime(EncodeDate(2026, 4, 1));
  EXPECT_DOUBLE_EQ(form->EndDateTimeEdit->GetDateTime(), EncodeDate(2026, 4, 1));
}

TEST_F(ServiceParametersTest, TheBucketEditorSavesUnderTheServiceNameAndANewEditorReadsThem) {
  auto* form = Open<TOVGenerateBucketPeriodsServiceParametersForm>(GenerateBucketsParametersVerbGUID);
  ASSERT_TRUE(form);
  const int32_t week = SeriesID(QStringLiteral("WEEK"));
  // Without this check an unknown code would save "-1", and the test would no longer be about a
  // specific series.
  ASSERT_GT(week, 0);
  const QString start = SysDateToStr(EncodeDate(2026, 1, 5));
  const QString end = SysDateToStr(EncodeDate(2026, 2, 5));
  Set({{0, start}, {1, end}, {2, QString::number(week)}});
  ASSERT_EQ(editor->SaveParameters(GenerateBucketsServiceName), S_OK);
  // The prefix is the service's name, to which the number is added without a separator.
  EXPECT_EQ(form->ReadPersistentProperty(QStringLiteral("BR: Generate all buckets0")).ToString(), start);
  EXPECT_EQ(form->ReadPersistentProperty(QStringLiteral("BR: Generate all buckets2")).ToString(),
            QString::number(week));

  auto* again = Open<TOVGenerateBucketPeriodsServiceParametersForm>(GenerateBucketsParametersVerbGUID);
  ASSERT_TRUE(again);
  // Only the id was saved; the new editor finds the code for it again.
  EXPECT_EQ(again->BucketTypeButtonEdit->Text(), QStringLiteral("WEEK"));
  EXPECT_EQ(ReadBack(), (TParameters{{0, start}, {1, end}, {2, QString::number(week)}}));
}

// The editor's parameters started as the integration service on the demo
// database: each comes back in the service's text result.
TEST_F(ServiceParametersTest, TheIntegrationServiceAnswersTheEditorsParameters) {
  auto* form = Open<TOVIntegrationServiceParametersForm>(IntegrationParametersVerbGUID);
  ASSERT_TRUE(form);
  // Starts the service with the given parameters and waits for its end. Returns the final status,
  // or the code of a refused start, in which case the result text is left as it was.
  auto run = [&](const TParameters& parameters, QString& result) {
    ComPtr<TOVTransactionInterface> transaction(new TOVTransactionInterface);
    // The service works in a transaction of its own below the host's. The parent has to be set
    // before connecting.
    transaction->Set_ParentTransaction(host->GetTopBRTriggerTransaction().get());
    transaction->Connect();
    ComPtr<TOVDBServiceInterface> service(new TOVDBServiceInterface);
    service->Set_Name(QStringLiteral("Halvresk Integration Service"));
    service->Set_Transaction(transaction.get());
    // The transfer type goes in as a number and the others as text. Parameters missing from the
    // list are not set at all.
    for (const auto& [number, value] : parameters)
      service->Get_Arguments(number)->Set_Value(number == 0 ? OleVariant(value.toInt()) : OleVariant(value));
    const int32_t started = service->Start();
    // A service that did not start has no status to wait for, so the start code is returned at
    // once.
    if (started != 0) return started;
    int32_t status = 0;
    while ((status = service->Get_Status()) == OA_SERVICE_RUNNING) QThread::msleep(5);
    result = service->Get_ReturnValue()->Get_Value().ToString();
    return status;
  };
  // The first import mode, index 0, is read back as "1".
  form->ImportModeRadioGroup->SetItemIndex(0);
  const TParameters chosen = ReadBack();
  EXPECT_EQ(chosen, (TParameters{{1, "1"}, {2, "0"}, {3, "0"}}));
  QString result;
  EXPECT_EQ(run(chosen, result), OA_SERVICE_COMPLETED);
  // The transfer type was not set, and the service reports it as an empty value after "0=".
  EXPECT_EQ(result, QStringLiteral("0=\n1=1\n2=0\n3=0"));
  EXPECT_EQ(run({{0, "4"}, {1, "2"}, {2, "1"}, {3, "1"}}, result), OA_SERVICE_COMPLETED);
  EXPECT_EQ(result, QStringLiteral("0=4\n1=2\n2=1\n3=1"));
  // An import mode the service does not know: it cannot start, and the
  // applet's transaction error window opens on the refusal.
  QStringList windows;
  // Replaces the handler from Open, which would count this window as a failure. It notes the class
  // of the window and cancels it.
  Answer = [&](const TModalDialog& d) {
    auto* window = dynamic_cast<TObject*>(d.Window);
    windows << (window ? window->ClassName() : QStringLiteral("?"));
    return int(mrCancel);
  };
  EXPECT_EQ(run({{1, "7"}, {2, "0"}, {3, "0"}}, result), OA_SERVICE_CANNOT_START);
  // Lets the window triggered by the refusal open before the list is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(windows, QStringList{QStringLiteral("TOVErrorDialog")});
  Dialogs.clear();
}

TEST_F(ServiceParametersTest, Screenshots) {
  // Saved where OV_SHOT_DIR names, or into a folder of the test's own.
  QTemporaryDir own;
  // The environment variable wins if it is set. Otherwise the pictures go to the temporary folder,
  // which is deleted when the object goes out of scope.
  const QDir shots(qEnvironmentVariable("OV_SHOT_DIR", own.path()));
  {
    auto* form = Open<TOVGenerateBucketPeriodsServiceParametersForm>(GenerateBucketsParametersVerbGUID);
    ASSERT_TRUE(form);
    Set({{0, SysDateToStr(EncodeDate(2026, 1, 5))}, {1, SysDateToStr(EncodeDate(2026, 2, 5))},
         {2, QString::number(SeriesID(QStringLiteral("WEEK")))}});
    // The host is fitted to the size of this editor, and events are run so that the layout is done
    // before the picture is taken.
    host->SetBounds(host->Left(), host->Top(), 260, 230);
    QCoreApplication::processEvents();
    EXPECT_TRUE(host->grab().save(shots.filePath(QStringLiteral("bucket-editor.png"))));
    // Closed before the next editor opens, so the second picture shows that one alone.
    Close(form);
  }
  host->SetBounds(host->Left(), host->Top(), 380, 330);
  QCoreApplication::processEvents();
  auto* form = Open<TOVIntegrationServiceParametersForm>(IntegrationParametersVerbGUID);
  ASSERT_TRUE(form);
  // Chooses a transfer type, so that the picture shows a filled box instead of an empty one.
  Set({{0, "1"}});
  QCoreApplication::processEvents();
  EXPECT_TRUE(host->grab().save(shots.filePath(QStringLiteral("integration-editor.png"))));
}
