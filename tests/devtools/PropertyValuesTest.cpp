// The values of the workbench's property panel, the panel's drop-downs, and
// the table's two schema commands with their information boxes.

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVDataSet_CMP_Proxy.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVDataSet_CMP_Transaction.h"
#include "devtools/OVPropertyPanel_FRM.h"
#include "devtools/OVPropertyValues.h"
#include "devtools/OVTableCommands.h"
#include "devtools/OVWorkbench_FRM.h"
#include "foundation/OVDateFunc_UNT.h"
#include "pickers/OVDBGridPicker_CMP.h"
#include "platform/os/OVLocaleInfo_O.h"
#include "platform/vcl/DBLinks.h"
#include "tests/devtools/DevToolsFixture.h"

namespace {

// Records the message boxes shown while it lives ("caption: text") and closes each.
class BoxRecorder {
 public:
  // The lambda captures this and writes to shown and allWithIcon, so a recorder has to stay at one
  // address while its hook is installed.
  BoxRecorder()
      : m_hook([this](const TModalDialog& dialog) {
          // A dialog window that is not a TMessageForm gives null here and counts as a box without
          // an icon.
          auto* form = dynamic_cast<TMessageForm*>(dialog.Window);
          shown << dialog.Caption + QStringLiteral(": ") + dialog.Text;
          // The flag only ever goes from true to false, so one box without an icon is remembered.
          // With no boxes at all it stays true, which is why the tests also compare the list of
          // shown texts.
          if (!form || !form->FindComponent(QStringLiteral("Image"))) allWithIcon = false;
          return mrOk;
        }) {}
  QStringList shown;
  bool allWithIcon = true;

 private:
  // Declared last so that it is built after the two members its callback writes to and destroyed
  // before them.
  TModalDialogHookScope m_hook;
};

// Reads the entries as they stand, without opening the box. Use this for a list filled when the
// component is selected, and OpenedItems for one filled on opening.
QStringList ListedItems(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// Opens the drop-down (which reads the values) and closes it again.
QStringList OpenedItems(QComboBox* box) {
  box->showPopup();
  box->hidePopup();
  return ListedItems(box);
}

// Returns the message of a raised Exception, or an empty string if the action completes.
// Exceptions of other types pass through and fail the test.
QString ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& error) {
    return error.Message();
  }
  return QString();
}

class PropertyValuesTest : public DevToolsFixture {
 protected:
  void SetUp() override {
    DevToolsFixture::SetUp();
    // A fatal assertion inside a helper leaves only that helper. The wrapper turns it into a fatal
    // failure of SetUp itself, so the test body does not run on a half-prepared fixture.
    ASSERT_NO_FATAL_FAILURE(UseDefaults());
  }
  // A table of the workbench over DevRecord with persistent fields.
  TOVTable* RecordTable(TOVWorkbenchForm& form, const QStringList& fields) {
    // The fixed name Records matters to callers: error texts and the lookup of the data source
    // RecordsSource depend on it.
    TOVTable* table = form.AddTable(QStringLiteral("DevRecord"), QStringLiteral("Records"));
    for (const QString& path : fields) table->AddFieldByName(path);
    return table;
  }
  // Links a new detail table to its master in a fixed order: source, field, then index. The index
  // is resolved through the master and its field, so it comes last; a field changed afterwards can
  // leave the index without a match, as the table name test shows.
  static TOVTable* Detail(TOVWorkbenchForm& form, TOVTable* master, const QString& className,
                          const QString& masterField, const QString& indexName) {
    TOVTable* detail = form.AddTable(className);
    // The form keeps a data source beside each table, named after the table plus "Source". The
    // master therefore needs its final name before it is passed in.
    detail->SetMasterSource(dynamic_cast<TDataSource*>(form.Module().FindComponent(master->Name() + "Source")));
    detail->SetMasterField(masterField);
    detail->SetIndexName(indexName);
    return detail;
  }
};

// ---- Table commands

TEST_F(PropertyValuesTest, TableCommandsRaiseForATableWithoutClassBeforeAnyBox) {
  TOVWorkbenchForm form;
  // An empty class name gives the table without TableName that both commands must reject.
  form.SelectComponent(form.AddTable(QString()));
  BoxRecorder boxes;
  // Both commands are member functions of the form with the same signature, so one loop runs them
  // through member pointers on the selected component. Each must raise before it gets as far as
  // showing a box.
  for (const auto& command : {&TOVWorkbenchForm::SynchronizeFieldLengths,
                              &TOVWorkbenchForm::SetIndirectFieldsNonMandatory})
    EXPECT_EQ(ErrorOf([&] { (form.*command)(); }), QStringLiteral("TableName not set."));
  EXPECT_TRUE(boxes.shown.empty());
  // Another kind of component: nothing at all.
  TOVSignal* signal = form.AddSignal(QString());
  // Called directly with a component that is no table, the commands answer false, meaning nothing
  // was modified, and raise no error.
  EXPECT_FALSE(OVSynchronizeFieldLengthsCommand(signal));
  EXPECT_FALSE(OVSetIndirectFieldsNonMandatoryCommand(signal));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(form.Command(QStringLiteral("Synchronize field lengths with schema")));
  EXPECT_TRUE(form.Command(QStringLiteral("Set indirect fields as non-mandatory")));
}

TEST_F(PropertyValuesTest, SynchronizingFieldLengthsTellsWhetherASizeChanged) {
  TOVWorkbenchForm form;
  TOVTable* table = RecordTable(form, {QStringLiteral("code"), QStringLiteral("note")});
  auto* code = dynamic_cast<TStringField*>(table->FindField(QStringLiteral("code")));
  ASSERT_TRUE(code);
  // Any size other than the described 50 will do. It gives the first run something to change, so
  // that the second run can show the unchanged case.
  code->SetSize(3);
  BoxRecorder boxes;
  // The answer tells the workbench whether to mark its components modified.
  EXPECT_TRUE(OVSynchronizeFieldLengthsCommand(table));
  EXPECT_EQ(code->Size(), 50);
  EXPECT_FALSE(OVSynchronizeFieldLengthsCommand(table)) << "sizes as described";
  // The menu command takes no argument and works on the selected component, so the table has to be
  // selected first. This is the third run, and the sizes already match, hence the second "No field
  // lengths" text from it.
  form.SelectComponent(table);
  form.Command(QStringLiteral("Synchronize field lengths with schema"))->trigger();
  EXPECT_EQ(boxes.shown, (QStringList{"Field Length Synchronization: Field lengths were synchronized.",
                                       "Field Length Synchronization: No field lengths needed to be synchronized.",
                                       "Field Length Synchronization: No field lengths needed to be synchronized."}));
  EXPECT_TRUE(boxes.allWithIcon);
}

TEST_F(PropertyValuesTest, IndirectFieldsThatAreRequiredAndWritableBecomeOptional) {
  TOVWorkbenchForm form;
  TOVTable* table = RecordTable(form, {QStringLiteral("code"), QStringLiteral("partP.name"),
                                       QStringLiteral("parentP.code"), QStringLiteral("[Sub].Field")});
  TField* direct = table->FindField(QStringLiteral("code"));
  TField* writable = table->FindField(QStringLiteral("partP.name"));
  TField* readOnly = table->FindField(QStringLiteral("parentP.code"));
  TField* downcast = table->FindField(QStringLiteral("[Sub].Field"));
  // All four fields start out required and writable, so the only differences left are the form of
  // the path and the read-only flag set below.
  for (TField* field : {direct, writable, readOnly, downcast}) {
    ASSERT_TRUE(field);
    field->SetRequired(true);
    field->SetReadOnly(false);
  }
  // Has to follow the loop, which would otherwise reset the flag to false.
  readOnly->SetReadOnly(true);
  BoxRecorder boxes;
  // Only partP.name meets all the conditions: it leads through a reference, is required and can be
  // written. One changed field is enough for the answer true.
  EXPECT_TRUE(OVSetIndirectFieldsNonMandatoryCommand(table));
  EXPECT_FALSE(writable->Required());
  EXPECT_TRUE(direct->Required()) << "not a path";
  EXPECT_TRUE(readOnly->Required()) << "read-only";
  EXPECT_TRUE(downcast->Required()) << "a downcast alone is no path";
  // The direct call has already made partP.name optional, so the same command run from the menu
  // finds nothing left to do and reports that.
  form.SelectComponent(table);
  form.Command(QStringLiteral("Set indirect fields as non-mandatory"))->trigger();
  EXPECT_EQ(boxes.shown, (QStringList{"Mandatory Field Check: Some indirect fields were set to non-mandatory.",
                                       "Mandatory Field Check: No fields were modified."}));
  EXPECT_TRUE(boxes.allWithIcon);
}

// ---- Texts of ordinal settings

TEST(PropertyTextsTest, DurationTextsAndValues) {
  EXPECT_EQ(OVDurationText(COVAPIInvalidDuration), QString());
  // Expected texts come from DurationToStr with the same arguments, so the test fixes the
  // precision and unit choice without repeating the wording.
  EXPECT_EQ(OVDurationText(900), DurationToStr(900, 2, ovduAuto));
  EXPECT_EQ(OVDurationText(0), DurationToStr(0, 2, ovduAuto));
  // A plain number counts seconds and fractions are cut off, not rounded: 2.7 gives 2, and 1.5 min
  // gives 1.5 * 60 = 90. Whatever ends up as zero is stored as the invalid duration, so 0.4 is
  // treated like 0 or an empty text.
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"", COVAPIInvalidDuration}, {"  ", COVAPIInvalidDuration}, {"0", COVAPIInvalidDuration},
               {"0 min", COVAPIInvalidDuration}, {"0.4", COVAPIInvalidDuration}, {"90", 90},
               {"1.5 min", 90}, {"2.7", 2}, {"2 h", 7200}};
  for (const auto& c : cases) EXPECT_EQ(OVDurationValue(QString::fromLatin1(c.text)), c.value) << c.text;
  // Text that is no duration raises an error instead of quietly becoming the invalid duration,
  // which is kept for empty and zero input.
  EXPECT_THROW(OVDurationValue(QStringLiteral("soon")), EOVDateFuncException);
  // A text read back gives the value it shows.
  EXPECT_EQ(OVDurationValue(OVDurationText(5400)), 5400);
}

TEST(PropertyTextsTest, ScenarioVisibilityNamesAndValues) {
  // The position in this list equals the stored value, with the empty entry at 0 and ovsvPublic at
  // 3. The panel test relies on this when it picks entry 3 and expects the value 3.
  EXPECT_EQ(OVScenarioVisibilityValues(),
            (QStringList{QString(), "ovsvPrivate", "ovsvProtected", "ovsvPublic"}));
  const struct {
    // Values outside 1 to 3, such as 7, show as empty text like 0 does.
    int32_t value;
    const char* text;
  } shown[] = {{0, ""}, {1, "ovsvPrivate"}, {2, "ovsvProtected"}, {3, "ovsvPublic"}, {7, ""}};
  for (const auto& c : shown) EXPECT_EQ(OVScenarioVisibilityText(c.value), QString::fromLatin1(c.text)) << c.value;
  // Case is ignored, but the whole name must match: without its prefix, or with a leading space,
  // the text gives 0.
  const struct {
    const char* text;
    int32_t value;
  } entered[] = {{"ovsvPublic", 3}, {"OVSVPUBLIC", 3}, {"ovsvprivate", 1}, {"ovsvProtected", 2},
                 {"public", 0}, {"", 0}, {" ovsvPublic", 0}};
  for (const auto& c : entered) EXPECT_EQ(OVScenarioVisibilityValue(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(PropertyTextsTest, LocaleIdsShowDefaultsAndLanguageNames) {
  TOVLocaleIDValues locales;
  // Kept as a reference so that the later call can be compared by address, which shows that the
  // list is not rebuilt.
  const std::vector<int32_t>& ids = locales.LocaleIDs();
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.front(), 1033) << "in enumeration order";
  EXPECT_NE(std::find(ids.begin(), ids.end(), 1031), ids.end());
  EXPECT_EQ(&locales.LocaleIDs(), &ids) << "built once";
  const struct {
    int32_t id;
    const char* text;
  } shown[] = {{1024, "(User Default)"}, {2048, "(System Default)"}, {1031, "German (Germany)"},
               {3079, "German (Austria)"}, {1033, "English (United States)"}};
  for (const auto& c : shown) EXPECT_EQ(locales.Text(c.id), QString::fromLatin1(c.text)) << c.id;
  const QStringList values = locales.Values();
  // The two default entries come before the languages, so the language at position i of the ids
  // stands at i + 2 in the values. The first id, 1033, is thus the third value, English (United
  // States).
  ASSERT_EQ(values.size(), qsizetype(ids.size()) + 2);
  EXPECT_EQ(values.mid(0, 3), (QStringList{"(System Default)", "(User Default)", "English (United States)"}));
  // Matching ignores case. Text that names no known locale, the empty text included, falls back to
  // 1024, the user default, and raises no error.
  const struct {
    const char* text;
    int32_t id;
  } entered[] = {{"(system default)", 2048}, {"(USER DEFAULT)", 1024}, {"german (germany)", 1031},
                 {"French (Canada)", 3084}, {"Klingon (Qo'noS)", 1024}, {"", 1024}};
  for (const auto& c : entered) EXPECT_EQ(locales.Value(QString::fromLatin1(c.text)), c.id) << c.text;
}

// ---- Names the server reports

TEST_F(PropertyValuesTest, ServerNamesFollowTheComponentsProxies) {
  TComponent module(nullptr);
  module.SetDesigning(true);
  auto* schema = new TOVSchema(&module);
  EXPECT_TRUE(OVSchemaVersionValues(schema).isEmpty()) << "no SchemaName";
  OVSetSchemaName(*schema, kDevSchemaName);
  EXPECT_TRUE(OVSchemaNameValues(schema).contains(kDevSchemaName));
  const QStringList versions = OVSchemaVersionValues(schema);
  ASSERT_FALSE(versions.isEmpty());
  EXPECT_TRUE(versions.contains(QStringLiteral("2_008")));
  EXPECT_EQ(schema->Version(), versions.front()) << "setting the name sets the first version";
  // Chosen explicitly so that the check below can tell a kept version from a newly set one: an
  // unknown schema name has no versions to take the first from, and the old value stays.
  schema->SetVersion(QStringLiteral("2_008"));
  OVSetSchemaName(*schema, QStringLiteral("NoSuchSchema"));
  EXPECT_EQ(schema->SchemaName(), QStringLiteral("NoSuchSchema"));
  EXPECT_TRUE(OVSchemaVersionValues(schema).isEmpty());
  EXPECT_EQ(schema->Version(), QStringLiteral("2_008")) << "kept without versions";

  auto* database = new TOVDatabase(&module);
  EXPECT_TRUE(OVDatabaseNameValues(database).contains(QStringLiteral("devtools")));
  auto* session = new TOVSession(&module);
  // The session's database is the default one.
  const ComPtr<IOVStringList> roots = GetDefaultDatabase()->Get_RootTransactionNames();
  QStringList rootNames;
  for (int32_t i = 0; i < roots->Get_Count(); ++i) rootNames << roots->Get_Strings(i);
  EXPECT_EQ(OVRootTransactionNameValues(session), rootNames);
  EXPECT_TRUE(OVRootTransactionNameValues(database).isEmpty()) << "not a session";
  auto* signal = new TOVSignal(&module);
  const QStringList signalNames = OVSignalNameValues(signal);
  EXPECT_TRUE(signalNames.contains(QStringLiteral("any supply order by item late")));
  auto* service = new TOVDBService(&module);
  const QStringList serviceNames = OVDBServiceNameValues(service);
  EXPECT_TRUE(serviceNames.contains(QStringLiteral("Demo: Count objects")));

  // The wrong kind of component, or components without the chain, give nothing.
  EXPECT_TRUE(OVDatabaseNameValues(schema).isEmpty());
  // Null is accepted like a component of the wrong type and gives an empty list.
  EXPECT_TRUE(OVSignalNameValues(nullptr).isEmpty());
  TOVDBService loose(nullptr);
  EXPECT_TRUE(OVDBServiceNameValues(&loose).isEmpty());
  TOVDatabase looseDatabase(nullptr);
  EXPECT_TRUE(OVDatabaseNameValues(&looseDatabase).isEmpty());
}

// ---- What a table may follow

TEST_F(PropertyValuesTest, MasterFieldsAreTheRecordIdAndForeignKeysOfTheMaster) {
  TOVWorkbenchForm form;
  // Offered fields keep the order of the master's persistent fields. A path such as ownerP.code is
  // left out although it begins with a foreign key, since its value is the code and not the
  // reference.
  const struct {
    QStringList masterFields;
    QStringList offered;
  } cases[] = {
      {{"id", "name", "ownerP", "emptyP"}, {"id", "ownerP", "emptyP"}},
      {{"name", "id"}, {"id"}},
      {{"name"}, {}},
      {{}, {}},
      {{"ownerP.code", "parentPartP"}, {"parentPartP"}},
  };
  for (const auto& c : cases) {
    TOVTable* master = form.AddTable(QStringLiteral("DevPart"));
    for (const QString& path : c.masterFields) master->AddFieldByName(path);
    // Field and index stay empty because the offered list depends on the master source alone.
    TOVTable* detail = Detail(form, master, QStringLiteral("DevRecord"), QString(), QString());
    EXPECT_EQ(OVMasterFieldValues(detail), c.offered) << c.masterFields.join(u',').toStdString();
  }
  EXPECT_TRUE(OVMasterFieldValues(form.AddTable(QStringLiteral("DevRecord"))).isEmpty()) << "no master";
  // A master field its class does not describe makes the list fail.
  TOVTable* master = form.AddTable(QStringLiteral("DevPart"), QStringLiteral("Parts"));
  // Built by hand and attached through SetDataSet, to get a persistent field that DevPart does not
  // have. The error names the master, Parts, and not the detail being edited.
  auto* bogus = new TOVStringField(master);
  bogus->SetFieldName(QStringLiteral("bogus"));
  bogus->SetDataSet(master);
  TOVTable* detail = Detail(form, master, QStringLiteral("DevRecord"), QString(), QString());
  EXPECT_EQ(ErrorOf([&] { OVMasterFieldValues(detail); }), QStringLiteral("Parts: Unknown field 'bogus'"));
}

TEST_F(PropertyValuesTest, TableNamesOfADetailDescendFromTheClassItsIndexLeadsTo) {
  TOVWorkbenchForm form;
  // Without a master nothing restricts the choice, so this table's list serves as the reference
  // for the unrestricted cases.
  TOVTable* free = form.AddTable(QStringLiteral("DevRecord"));
  const QStringList all = OVTableNameValues(free);
  ASSERT_TRUE(all.contains(QStringLiteral("DevRecord")));
  ASSERT_TRUE(all.contains(QStringLiteral("DevPart")));
  ASSERT_GT(all.size(), 10);
  TOVTable* records = form.AddTable(QStringLiteral("DevRecord"), QStringLiteral("Records"));
  TOVTable* parts = form.AddTable(QStringLiteral("DevPart"), QStringLiteral("Parts"));
  parts->AddFieldByName(QStringLiteral("ownerP"));
  // The index is looked up in the class that the master field refers to, or in the master's own
  // class if the field is empty or id. With parts and ownerP, childrenPV is found in the owner's
  // class DevRecord, so DevRecord, Sub and Sub2 are offered. With records and an empty index,
  // every class is.
  const struct {
    TOVTable* master;
    const char* detailClass;
    const char* index;
    const char* masterField;
    QStringList offered;  // empty: every class
  } cases[] = {
      {records, "DevPart", "Ops", "", {"DevPart"}},
      {records, "Sub", "childrenPV", "id", {"DevRecord", "Sub", "Sub2"}},
      {records, "DevPart", "", "", {}},
      {parts, "DevRecord", "childrenPV", "ownerP", {"DevRecord", "Sub", "Sub2"}},
      {parts, "DevPart", "subPartsPV", "", {"DevPart"}},
  };
  for (const auto& c : cases) {
    TOVTable* detail = form.AddTable(QString::fromLatin1(c.detailClass));
    // Same order as in Detail, written out so that a refused index name stops the test at its own
    // case.
    detail->SetMasterSource(dynamic_cast<TDataSource*>(form.Module().FindComponent(c.master->Name() + "Source")));
    detail->SetMasterField(QString::fromLatin1(c.masterField));
    ASSERT_NO_THROW(detail->SetIndexName(QString::fromLatin1(c.index))) << c.index;
    QStringList offered = OVTableNameValues(detail);
    if (c.offered.isEmpty()) {
      // Compared unsorted, so an unrestricted detail must also list the classes in the same order
      // as a free table. Restricted lists are sorted first, as only their contents matter.
      EXPECT_EQ(offered, all) << c.index;
    } else {
      offered.sort();
      EXPECT_EQ(offered, c.offered) << c.index;
    }
  }
  // A master field set after the index: the master class then lacks the index, which restricts nothing.
  TOVTable* detail = Detail(form, records, QStringLiteral("DevPart"), QString(), QStringLiteral("Ops"));
  ASSERT_EQ(OVTableNameValues(detail), QStringList{"DevPart"});
  // The index Ops is now looked up in the class partP refers to, which has none of that name. The
  // result is the full list, neither an error nor an empty one.
  detail->SetMasterField(QStringLiteral("partP"));
  EXPECT_EQ(OVTableNameValues(detail), all);
  EXPECT_TRUE(OVTableNameValues(form.AddNetGraph()).isEmpty());
  // A table without a transaction raises the table's error.
  TOVTable loose(nullptr);
  EXPECT_EQ(ErrorOf([&] { OVTableNameValues(&loose); }), QStringLiteral("Transaction is not set"));
}

TEST_F(PropertyValuesTest, GridPickerKeyFieldsAreTheDataSetsFieldsSorted) {
  TOVWorkbenchForm form;
  RecordTable(form, {QStringLiteral("code"), QStringLiteral("active"), QStringLiteral("due")});
  // Declared after the form, so it is destroyed before the module that was passed to it as owner.
  TOVDBGridPicker picker(&form.Module());
  EXPECT_TRUE(OVGridPickerKeyFieldValues(&picker).isEmpty()) << "no data source";
  picker.SetDatasource(dynamic_cast<TDataSource*>(form.Module().FindComponent(QStringLiteral("RecordsSource"))));
  // The fields were added as code, active, due; the offered list is in alphabetical order.
  EXPECT_EQ(OVGridPickerKeyFieldValues(&picker), (QStringList{"active", "code", "due"}));
  // Without persistent fields: the definitions of the class.
  TOVTable* bare = form.AddTable(QStringLiteral("DevPart"), QStringLiteral("Bare"));
  picker.SetDatasource(dynamic_cast<TDataSource*>(form.Module().FindComponent(QStringLiteral("BareSource"))));
  const QStringList defs = OVGridPickerKeyFieldValues(&picker);
  EXPECT_TRUE(defs.contains(QStringLiteral("name")));
  EXPECT_TRUE(defs.contains(QStringLiteral("ownerP")));
  QStringList sorted = defs;
  // The expected order ignores case; a plain sort would put all capital letters before the small
  // ones.
  sorted.sort(Qt::CaseInsensitive);
  EXPECT_EQ(defs, sorted);
  // Reading the field definitions must not open the table as a side effect.
  EXPECT_FALSE(bare->Active());
}

TEST_F(PropertyValuesTest, LinksOfferedCannotCloseACycle) {
  TOVWorkbenchForm form;
  TOVTable* a = form.AddTable(QStringLiteral("DevRecord"), QStringLiteral("A"));
  TOVTable* b = form.AddTable(QStringLiteral("DevRecord"), QStringLiteral("B"));
  TOVTable* c = form.AddTable(QStringLiteral("DevRecord"), QStringLiteral("C"));
  // B now follows A. A may then choose neither its own source nor B's, which leaves CSource, while
  // B may still choose A or C.
  b->SetMasterSource(dynamic_cast<TDataSource*>(form.Module().FindComponent(QStringLiteral("ASource"))));
  EXPECT_EQ(OVMasterSourceValues(form.Module(), {a}), (QStringList{"CSource"}));
  EXPECT_EQ(OVMasterSourceValues(form.Module(), {b}), (QStringList{"ASource", "CSource"}));
  // With several tables edited at once, a source is offered only if it suits each of them: ASource
  // and CSource belong to the edited tables, and BSource would close a cycle for A.
  EXPECT_EQ(OVMasterSourceValues(form.Module(), {a, c}), QStringList{}) << "any edited table linked";

  auto* child = new TOVTransaction(&form.Module());
  child->SetName(QStringLiteral("Child"));
  // Child hangs below the form's transaction, so that transaction may not choose Child as its
  // parent. Child itself may keep its present parent or move to the root.
  child->SetParentTransaction_(form.Transaction());
  EXPECT_EQ(OVParentTransactionValues(form.Module(), {form.Transaction()}), (QStringList{"RootTransaction"}));
  EXPECT_EQ(OVParentTransactionValues(form.Module(), {child}), (QStringList{"RootTransaction", "Transaction"}));
}

// ---- The panel

TEST_F(PropertyValuesTest, ThePanelOffersDropDownsAndStoresWhatIsPicked) {
  TComponent module(nullptr);
  module.SetDesigning(true);
  // Declared before the panel, whose callbacks hold references to both variables, so that they
  // outlive it.
  QStringList errors;
  int modified = 0;
  TOVPropertyPanel panel(
      module,
      [&](const std::function<void()>& action) {
        // The panel passes its actions through this function. Errors are collected here instead of
        // leaving the signal handler, so the test can count them and then check what the panel
        // shows.
        try {
          action();
        } catch (const Exception& error) {
          errors << error.Message();
        }
      },
      [&] { ++modified; });
  panel.show();
  auto* signal = new TOVSignal(&module);
  signal->SetName(QStringLiteral("Signal1"));
  panel.SetComponent(signal);
  auto* names = qobject_cast<TOVValueListBox*>(panel.Editor(QStringLiteral("SignalName")));
  auto* interval = qobject_cast<QLineEdit*>(panel.Editor(QStringLiteral("CheckInterval")));
  ASSERT_TRUE(names && interval);
  EXPECT_EQ(interval->text(), OVDurationText(900));
  const QStringList signalNames = OpenedItems(names);
  ASSERT_FALSE(signalNames.isEmpty());
  EXPECT_EQ(signalNames, OVSignalNameValues(signal));
  // Entry 1 is picked by emitting the signal a user's choice would send.
  emit names->activated(1);
  EXPECT_EQ(signal->SignalName(), signalNames[1]);
  interval->setText(QStringLiteral("0 min"));
  // setText clears the modified flag, which typing would set. It is set by hand so that the edit
  // counts as the user's when editingFinished arrives.
  interval->setModified(true);
  emit interval->editingFinished();
  EXPECT_EQ(signal->CheckInterval(), COVAPIInvalidDuration);
  EXPECT_EQ(interval->text(), QString()) << "shown again";
  // One for the picked signal name and one for the interval.
  EXPECT_EQ(modified, 2);
  interval->setText(QStringLiteral("later"));
  interval->setModified(true);
  emit interval->editingFinished();
  // The text cannot be read as a duration, so the action raises before anything is stored.
  EXPECT_EQ(errors.size(), 1);
  EXPECT_EQ(signal->CheckInterval(), COVAPIInvalidDuration) << "unchanged";

  auto* session = new TOVSession(&module);
  panel.SetComponent(session);
  auto* locale = qobject_cast<TOVValueListBox*>(panel.Editor(QStringLiteral("LocaleID")));
  ASSERT_TRUE(locale);
  session->SetLocaleID(1024);
  // The locale was set on the session directly, behind the panel's back. Selecting the component
  // again makes the panel read the new value.
  panel.SetComponent(session);
  EXPECT_EQ(locale = qobject_cast<TOVValueListBox*>(panel.Editor(QStringLiteral("LocaleID"))), locale);
  EXPECT_EQ(locale->Value(), QStringLiteral("(User Default)"));
  EXPECT_EQ(OpenedItems(locale).mid(0, 2), (QStringList{"(System Default)", "(User Default)"}));
  locale->lineEdit()->setText(QStringLiteral("(system default)"));
  locale->lineEdit()->setModified(true);
  emit locale->lineEdit()->editingFinished();
  EXPECT_EQ(session->LocaleID(), 2048);
  EXPECT_TRUE(panel.Editor(QStringLiteral("RootTransactionName")));

  // Schema: picking a name sets its first version, shown at once.
  auto* schema = new TOVSchema(&module);
  panel.SetComponent(schema);
  auto* schemaName = qobject_cast<TOVValueListBox*>(panel.Editor(QStringLiteral("SchemaName")));
  auto* version = qobject_cast<TOVValueListBox*>(panel.Editor(QStringLiteral("Version")));
  ASSERT_TRUE(schemaName && version);
  const int devSchema = int(OpenedItems(schemaName).indexOf(kDevSchemaName));
  ASSERT_GE(devSchema, 0);
  // Changing the index in code does not emit activated, which Qt sends only for a user's choice,
  // so the signal follows separately. The position is searched for because it depends on the
  // schemas the server reports.
  schemaName->setCurrentIndex(devSchema);
  emit schemaName->activated(devSchema);
  EXPECT_EQ(schema->SchemaName(), kDevSchemaName);
  EXPECT_FALSE(version->Value().isEmpty());
  // The version box was not touched itself, so this shows that storing one property refreshes the
  // editors of the others.
  EXPECT_EQ(version->Value(), schema->Version());
  EXPECT_EQ(OpenedItems(version), OVSchemaVersionValues(schema));

  // A typed parent that would close a cycle is refused.
  auto* root = new TOVRootTransaction(&module);
  root->SetName(QStringLiteral("Root"));
  auto* parent = new TOVTransaction(&module);
  parent->SetName(QStringLiteral("Parent"));
  // The chain is Root, Parent, Child from the top down. For Parent the list therefore holds only
  // Root, after an empty entry that stands for no parent.
  parent->SetParentTransaction_(root);
  auto* child = new TOVTransaction(&module);
  child->SetName(QStringLiteral("Child"));
  child->SetParentTransaction_(parent);
  panel.SetComponent(parent);
  auto* parentBox = qobject_cast<TOVValueListBox*>(panel.Editor(QStringLiteral("ParentTransaction_")));
  ASSERT_TRUE(parentBox);
  EXPECT_EQ(parentBox->Value(), QStringLiteral("Root"));
  EXPECT_EQ(OpenedItems(parentBox), (QStringList{QString(), "Root"}));
  errors.clear();
  // Typing gets around the list, which does not contain Child, so the refusal has to come when the
  // value is stored.
  parentBox->lineEdit()->setText(QStringLiteral("Child"));
  parentBox->lineEdit()->setModified(true);
  emit parentBox->lineEdit()->editingFinished();
  EXPECT_EQ(errors.size(), 1);
  EXPECT_EQ(parent->ParentTransaction_(), root);
  EXPECT_EQ(parentBox->Value(), QStringLiteral("Root")) << "shown again";

  auto* scenario = new TOVScenario(&module);
  panel.SetComponent(scenario);
  auto* visibility = qobject_cast<TOVValueListBox*>(panel.Editor(QStringLiteral("Visibility")));
  ASSERT_TRUE(visibility);
  EXPECT_EQ(OpenedItems(visibility), OVScenarioVisibilityValues());
  // Entry 3 is ovsvPublic, and positions equal stored values in this list.
  emit visibility->activated(3);
  EXPECT_EQ(scenario->Visibility(), 3);
  EXPECT_TRUE(panel.Editor(QStringLiteral("ParentTransaction_")));

  // With no component selected the panel has no editors, and looking one up gives null.
  panel.SetComponent(nullptr);
  EXPECT_FALSE(panel.Editor(QStringLiteral("Visibility")));
}

TEST_F(PropertyValuesTest, TheWorkbenchListsTableNamesMasterSourcesAndMasterFields) {
  TOVWorkbenchForm form;
  form.show();
  TOVTable* parts = form.AddTable(QStringLiteral("DevPart"), QStringLiteral("Parts"));
  parts->AddFieldByName(QStringLiteral("id"));
  parts->AddFieldByName(QStringLiteral("name"));
  parts->AddFieldByName(QStringLiteral("ownerP"));
  TOVTable* records = form.AddTable(QStringLiteral("DevRecord"), QStringLiteral("Records"));
  form.SelectComponent(records);
  EXPECT_EQ(OpenedItems(form.TableNameBox()), OVTableNameValues(records));
  // This list is already filled when the component is selected, so it is read without opening. The
  // table's own RecordsSource is missing from it.
  EXPECT_EQ(ListedItems(form.MasterSourceBox()), (QStringList{QString(), "PartsSource"}));
  // Here the change of index alone stores the link, with no activated signal, unlike the master
  // field box below.
  form.MasterSourceBox()->setCurrentIndex(1);
  EXPECT_EQ(records->MasterSource()->Name(), QStringLiteral("PartsSource"));
  // Of the three persistent fields of Parts, name is left out as it is neither the record id nor a
  // foreign key. Entry 1 is therefore ownerP.
  EXPECT_EQ(OpenedItems(form.MasterFieldBox()), (QStringList{"id", "ownerP"}));
  emit form.MasterFieldBox()->activated(1);
  EXPECT_EQ(records->MasterField(), QStringLiteral("ownerP"));
  form.SelectComponent(parts);
  // Linking Records to Parts has made RecordsSource a cycle for Parts, so only the empty entry
  // remains.
  EXPECT_EQ(ListedItems(form.MasterSourceBox()), (QStringList{QString()})) << "Records follows Parts";
  form.SelectComponent(form.Transaction());
  EXPECT_TRUE(form.PropertyPanel()->Editor(QStringLiteral("ParentTransaction_")));
}

}  // namespace
