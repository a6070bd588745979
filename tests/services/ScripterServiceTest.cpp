// The scripter service over a temporary Scripts folder and a browser double.

#include <QtTest/QTest>

#include "services/scripter/OVScripterService_CO.h"
#include "tests/services/ScripterTestDoubles.h"

namespace {

// Chained arg calls fill the lowest marker still open, so the values must come in the order path,
// line, message, as ReadErrorText passes them.
const QString kReadError = QStringLiteral("An error occurred reading script file: %1\n\nLine number: %2\n\nError: %3");

class ScripterService : public ScripterFixture {
 protected:
  // The service has to be cleaned up and released while the manager, the browser double and the
  // dialog hook still exist, so the base TearDown runs last. The guard covers tests that have
  // already released the service themselves.
  void TearDown() override {
    if (Service) {
      Service->CleanUp();
      Service.Reset();
    }
    ScripterFixture::TearDown();
  }
  // Script files must be written before this call, because the tests read the result of the first
  // load as soon as it returns. A failed ServiceInit is recorded, yet the start goes on. A second
  // call replaces the held service without calling CleanUp, so a test that starts several times
  // cleans up between rounds.
  TOVScripterService* Start() {
    Service = new TOVScripterService;
    EXPECT_TRUE(Service->ServiceInit(Manager.get(), OleVariant::Null()));
    Service->AllServiceLoaded();
    return Service.get();
  }
  // The path is turned to native separators because the expected dialog text is compared as a
  // whole string.
  QString ReadErrorText(const QString& file, int line, const QString& error) const {
    return kReadError.arg(QDir::toNativeSeparators(Scripts() + u'/' + file)).arg(line).arg(error);
  }
  // Packs the four out values in a fixed order: 0 parameters, 1 description, 2 module, 3
  // procedure. Tests rely on these positions. An event without a mapping gives empty strings at 2
  // and 3, and an unknown name makes GetEventInfo throw.
  QStringList EventInfo(const QString& name) {
    QString parameters, description, module, procedure;
    Service->GetEventInfo(name, parameters, description, module, procedure);
    return {parameters, description, module, procedure};
  }
  void Fire(const QString& event, const OleVariant& parameters = OleVariant::Null()) {
    // Starting from true makes the check below meaningful: false can then come only from
    // FireEvent. It is expected for unknown events and failing scripts too, not just for
    // successful runs.
    bool value = true;
    Service->FireEvent(event, parameters, value);
    EXPECT_FALSE(value);
  }
  ComPtr<TOVScripterService> Service;
};

}  // namespace

TEST_F(ScripterService, StartsWithTheSystemEventsAndWatchesTheFolder) {
  Start();
  EXPECT_TRUE(QFileInfo(Scripts()).isDir());
  EXPECT_TRUE(Service->Loaded());
  // With no files in the folder just the two system events exist, so user events are counted from
  // index 2.
  ASSERT_EQ(Service->Get_EventCount(), 2);
  EXPECT_EQ(Service->Get_EventNames(0), QStringLiteral("OnAfterUserPreferencesChange"));
  EXPECT_EQ(Service->Get_EventNames(1), QStringLiteral("OnFormCreation"));
  // The name is given in lower case on purpose: event lookup ignores case. The last two entries
  // are empty because nothing is mapped yet.
  EXPECT_EQ(EventInfo(QStringLiteral("onformcreation")),
            (QStringList{QStringLiteral("FormID"),
                         QStringLiteral("A form has been created. This event is triggered just before the form is shown."),
                         QString(), QString()}));
  EXPECT_EQ(EventInfo(QStringLiteral("OnAfterUserPreferencesChange")).first(), QStringLiteral("None"));
  // The first channel leads to OnAfterUserPreferencesChange and the second to OnFormCreation, as
  // BroadcastsFireTheSystemEvents shows. The comparison also fixes the order of subscription.
  EXPECT_EQ(Manager->Browser->Channels,
            (QStringList{QStringLiteral("{DE9909A1-A14F-11D1-9BA2-00805F4955AC}"),
                         QStringLiteral("{621599D1-D0A7-11D2-9BE3-00805F4955AC}")}));
  EXPECT_EQ(Service->Get_ObjectCount(), 1);
  EXPECT_EQ(Service->Get_ObjectNames(0), QStringLiteral("Application"));
  EXPECT_TRUE(Service->Get_Objects(QStringLiteral("application")));
  EXPECT_FALSE(Service->Get_Objects(QStringLiteral("Other")));
  // Probes just outside the valid ranges: index 2 with two events, -1 for modules, index 1 with
  // one object, and a name that is not an event. All four must throw rather than return something
  // empty.
  for (auto call : std::initializer_list<std::function<void()>>{
           [&] { Service->Get_EventNames(2); }, [&] { Service->Get_ModuleNames(-1); },
           [&] { Service->Get_ObjectNames(1); }, [&] { EventInfo(QStringLiteral("Nope")); }})
    EXPECT_THROW(call(), Exception);
  // CleanUp must drop both subscriptions. The service is then released here so that TearDown does
  // not clean it up a second time.
  Service->CleanUp();
  EXPECT_TRUE(Manager->Browser->Channels.isEmpty());
  Service.Reset();
}

TEST_F(ScripterService, ReadsUserEventsAndMappings) {
  // The last record has no empty line after it; descriptions are trimmed and joined.
  Write(QStringLiteral("_UserEvents.txt"),
        "\n\nOnOrderSaved\nOrderID, Quantity\n   Called after an order   \n  is saved.  \n\n\nOnNight\nNone\nAt night.");
  // Fields are split on runs of spaces: event, module, procedure. Anything after the third field
  // is ignored, so the last line maps to Orders and Night, and "onnight" still finds OnNight.
  Write(QStringLiteral("_EventMapping.txt"), "  OnOrderSaved   Orders  Saved  \n\nonnight Orders Night extra words\n");
  Write(QStringLiteral("Orders.vbs"), "Sub Saved(id, qty)\nEnd Sub\nSub Night()\nEnd Sub\n");
  Start();
  EXPECT_TRUE(Service->Loaded());
  // Two system events plus the two records from the file.
  ASSERT_EQ(Service->Get_EventCount(), 4);
  EXPECT_EQ(EventInfo(QStringLiteral("OnOrderSaved")),
            (QStringList{QStringLiteral("OrderID, Quantity"), QStringLiteral("Called after an order is saved."),
                         QStringLiteral("Orders"), QStringLiteral("Saved")}));
  EXPECT_EQ(EventInfo(QStringLiteral("OnNight")),
            (QStringList{QStringLiteral("None"), QStringLiteral("At night."), QStringLiteral("Orders"),
                         QStringLiteral("Night")}));
  EXPECT_TRUE(Dialogs.isEmpty());
}

TEST_F(ScripterService, ReaderErrorsNameFileLineAndError) {
  struct TCase {
    const char* file;
    QByteArray text;
    int line;
    QString error;
  };
  const std::vector<TCase> cases = {
      {"_UserEvents.txt", "OnLonely", 1, QStringLiteral("Unexpected end-of-file.")},
      {"_UserEvents.txt", "\nOnA\n\nText\n", 3, QStringLiteral("Parameters line is empty.")},
      {"_UserEvents.txt", "OnA\nNone", 2, QStringLiteral("Unexpected end-of-file.")},
      {"_UserEvents.txt", "OnA\nNone\n\n", 3, QStringLiteral("Description is empty.")},
      {"_EventMapping.txt", "OnFormCreation Startup Go\n\nOnMissing Startup Go\n", 3,
       QStringLiteral("Event <OnMissing> does not exist.")},
      {"_EventMapping.txt", "OnFormCreation\n", 1, QStringLiteral("Missing module name.")},
      {"_EventMapping.txt", "OnFormCreation Startup\n", 1, QStringLiteral("Missing procedure name.")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    // A file left by the previous case would add its own error or hide the new one. Write creates
    // the folder again.
    QDir(Scripts()).removeRecursively();
    Write(QString::fromLatin1(c.file), c.text);
    // A valid module is present, so a module count of 1 below proves that the load stopped early
    // and not that there was nothing to load.
    Write(QStringLiteral("Startup.vbs"), "Sub Go()\nEnd Sub\n");
    Dialogs.clear();
    Start();
    EXPECT_FALSE(Service->Loaded());
    // The load stopped before the modules: none but the global one, no objects.
    EXPECT_EQ(Service->Get_ModuleCount(), 1);
    EXPECT_EQ(Service->Get_ObjectCount(), 0);
    // Comparing the whole list also checks that a failed load shows one dialog and no follow-up
    // errors.
    EXPECT_EQ(Dialogs, QStringList{ReadErrorText(QString::fromLatin1(c.file), c.line, c.error)});
    // While not loaded, changes stay in memory.
    const QByteArray before = Read(QStringLiteral("_UserEvents.txt"));
    Service->AddUserEvent(QStringLiteral("OnMemoryOnly"), QStringLiteral("None"), QStringLiteral("Kept in memory."));
    EXPECT_EQ(Read(QStringLiteral("_UserEvents.txt")), before);
    // Start would otherwise overwrite the pointer to a service that has not been cleaned up.
    Service->CleanUp();
    Service.Reset();
  }
}

TEST_F(ScripterService, MutatorsWriteTheFilesAndCheckTheirArguments) {
  Start();
  Service->AddUserEvent(QStringLiteral("OnA"), QStringLiteral("X"), QStringLiteral("First line.\nSecond line."));
  Service->AddUserEvent(QStringLiteral("OnB"), QStringLiteral("None"), QStringLiteral("B."));
  // The file is rewritten by the call itself, with no separate save. A description keeps its line
  // breaks, and an empty line closes each record, including the last, which is the form the reader
  // expects.
  EXPECT_EQ(Read(QStringLiteral("_UserEvents.txt")), "OnA\nX\nFirst line.\nSecond line.\n\nOnB\nNone\nB.\n\n");
  // Neither Mod nor Start exists as a module: a mapping may name a module that has not been
  // written yet.
  Service->SetEventMapping(QStringLiteral("OnB"), QStringLiteral("Mod"), QStringLiteral("Proc"));
  Service->SetEventMapping(QStringLiteral("OnFormCreation"), QStringLiteral("Start"), QStringLiteral("Go"));
  // OnFormCreation was mapped second but stands first, so the file does not follow the order of
  // the calls. OnA has no mapping and gets no line.
  EXPECT_EQ(Read(QStringLiteral("_EventMapping.txt")), "OnFormCreation Start Go\nOnB Mod Proc\n");

  // Compares the full message, so a call that fails for a different reason is reported as well. A
  // call that does not throw is recorded as a failure and the test goes on.
  auto failsWith = [](const std::function<void()>& call, const QString& text) {
    try {
      call();
      ADD_FAILURE() << "no error for " << text.toStdString();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), text);
    }
  };
  failsWith([&] { Service->SetEventMapping(QStringLiteral("OnB"), QStringLiteral("Mod"), QString()); },
            QStringLiteral("Both module and procedure must be specified."));
  // Module and procedure are both empty here, which does not raise the "must be specified" error;
  // the unknown event is what is reported.
  failsWith([&] { Service->SetEventMapping(QStringLiteral("OnZ"), QString(), QString()); },
            QStringLiteral("Event <OnZ> does not exist."));
  failsWith([&] { Service->DeleteUserEvent(QStringLiteral("OnFormCreation")); },
            QStringLiteral("Event <OnFormCreation> is not a user event."));
  failsWith([&] { Service->DeleteUserEvent(QStringLiteral("OnZ")); }, QStringLiteral("Event <OnZ> does not exist."));
  // Names with path parts or spaces are refused when creating and when saving. The name becomes a
  // file name in the Scripts folder, and a name with a space could not be read back from a mapping
  // line, whose fields are split on spaces.
  failsWith([&] { Service->CreateModule(QStringLiteral("../evil")); },
            QStringLiteral("Invalid script module name <../evil>."));
  failsWith([&] { Service->SaveModule(QStringLiteral("a b"), QString()); },
            QStringLiteral("Invalid script module name <a b>."));
  failsWith([&] { Service->DeleteModule(QStringLiteral("Nope")); },
            QStringLiteral("Script module <%1> does not exist.").arg(QDir::toNativeSeparators(Scripts() + QStringLiteral("/Nope.vbs"))));

  // Deleting ignores case and takes the event's mapping along, so both files change. A mapping
  // left behind would name a missing event and make the next load fail.
  Service->DeleteUserEvent(QStringLiteral("onb"));
  EXPECT_EQ(Read(QStringLiteral("_UserEvents.txt")), "OnA\nX\nFirst line.\nSecond line.\n\n");
  EXPECT_EQ(Read(QStringLiteral("_EventMapping.txt")), "OnFormCreation Start Go\n");

  // A read-only file is not overwritten.
  QFile(Scripts() + QStringLiteral("/_EventMapping.txt")).setPermissions(QFileDevice::ReadOwner);
  // Some accounts can write despite the permission bits, root for example. The refusal can then
  // not be provoked and the check is skipped.
  if (!QFileInfo(Scripts() + QStringLiteral("/_EventMapping.txt")).isWritable())
    failsWith([&] { Service->SetEventMapping(QStringLiteral("OnA"), QStringLiteral("M"), QStringLiteral("P")); },
              QStringLiteral("Script file <%1> is read-only. Script could not be saved.")
                  .arg(QDir::toNativeSeparators(Scripts() + QStringLiteral("/_EventMapping.txt"))));
  // Some platforms do not delete read-only files, so write access is given back before the
  // temporary folder is removed.
  QFile(Scripts() + QStringLiteral("/_EventMapping.txt")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(ScripterService, ModulesAreCreatedSavedListedAndDeleted) {
  Start();
  Service->CreateModule(QStringLiteral("Tools"));
  // Empty text proves that the file was created, since Read gives "<missing>" for an absent one.
  EXPECT_EQ(Read(QStringLiteral("Tools.vbs")), "");
  EXPECT_THROW(Service->CreateModule(QStringLiteral("Tools")), Exception);
  Service->SaveModule(QStringLiteral("Tools"), QStringLiteral("Sub One()\nEnd Sub\nFunction Two(x)\n Two = x\nEnd Function"));
  // The saved text had no final line break; one is added on writing.
  EXPECT_EQ(Read(QStringLiteral("Tools.vbs")), "Sub One()\nEnd Sub\nFunction Two(x)\n Two = x\nEnd Function\n");
  Service->SaveModule(QStringLiteral("Global"), QStringLiteral("Dim shared"));
  // Three names would be expected if Global.vbs became a module of its own next to the built-in
  // one.
  ASSERT_EQ(Service->Get_ModuleCount(), 2);  // Global.vbs fills the global module
  EXPECT_EQ(Service->Get_ModuleNames(0), QStringLiteral("Global"));
  EXPECT_EQ(Service->Get_ModuleNames(1), QStringLiteral("Tools"));

  QString code;
  OleVariant procedures;
  Service->GetModuleInfo(QStringLiteral("Tools"), code, procedures);
  EXPECT_TRUE(code.startsWith(QStringLiteral("Sub One()")));
  ASSERT_TRUE(procedures.IsArray());
  EXPECT_EQ(procedures.ArrayLowBound(1), 0);
  // The upper bound equals the number of procedures, not that number less one. One and Two fill
  // elements 0 and 1, and element 2 stays empty, so a loop over the whole array must expect an
  // empty last entry.
  EXPECT_EQ(procedures.ArrayHighBound(1), 2);
  EXPECT_EQ(procedures.GetElement(0).ToString(), QStringLiteral("One"));
  EXPECT_EQ(procedures.GetElement(1).ToString(), QStringLiteral("Two"));
  EXPECT_TRUE(procedures.GetElement(2).ToString().isEmpty());
  EXPECT_THROW(Service->GetModuleInfo(QStringLiteral("tools"), code, procedures), Exception);  // exact case

  // A syntax error reaches the caller of SaveModule.
  try {
    Service->SaveModule(QStringLiteral("Tools"), QStringLiteral("Sub Broken(\nEnd Sub"));
    ADD_FAILURE() << "no syntax error";
  } catch (const EScriptError& e) {
    EXPECT_EQ(e.Module(), QStringLiteral("Tools"));
    // The line is counted from 1 within the module's own text.
    EXPECT_EQ(e.Line(), 1);
  }

  Service->SetEventMapping(QStringLiteral("OnFormCreation"), QStringLiteral("Tools"), QStringLiteral("One"));
  // The lower-case module name is accepted as it stands. It is there to show below which mappings
  // DeleteModule takes away.
  Service->SetEventMapping(QStringLiteral("OnAfterUserPreferencesChange"), QStringLiteral("tools"), QStringLiteral("One"));
  Service->DeleteModule(QStringLiteral("Tools"));
  EXPECT_FALSE(QFileInfo::exists(Scripts() + QStringLiteral("/Tools.vbs")));
  // Only the mapping with the exact module name is removed.
  EXPECT_EQ(Read(QStringLiteral("_EventMapping.txt")), "OnAfterUserPreferencesChange tools One\n");
  // The mapping has gone from memory as well as from the file; index 2 is the module.
  EXPECT_EQ(EventInfo(QStringLiteral("OnFormCreation"))[2], QString());
}

TEST_F(ScripterService, FiringRunsTheMappedProcedureWithItsArguments) {
  // The variable lives in the global module, so the procedures in Log can append to it and Calls2
  // can read it back.
  Write(QStringLiteral("Global.vbs"), "Dim calls\n");
  Write(QStringLiteral("Log.vbs"),
        "Sub OneArg(a)\n calls = calls & \"[\" & a & \"]\"\nEnd Sub\n"
        "Sub NoArg()\n calls = calls & \"[none]\"\nEnd Sub\n"
        "Sub TwoArgs(a, b)\n calls = calls & \"[\" & a & b & \"]\"\nEnd Sub\n"
        "Function Calls2()\n Calls2 = calls\nEnd Function\n");
  Write(QStringLiteral("_UserEvents.txt"), "OnOne\nA\nOne.\n\nOnNone\nNone\nNone.\n\nOnTwo\nA, B\nTwo.\n");
  // The last mapping says "log" while the file is Log.vbs; firing finds the module all the same.
  Write(QStringLiteral("_EventMapping.txt"), "OnOne Log OneArg\nOnNone Log NoArg\nOnTwo log TwoArgs\n");
  Start();
  ASSERT_TRUE(Service->Loaded());
  // A plain value is passed as one argument. Empty and Null both mean no arguments, so NoArg runs
  // for each. An array is spread out, so "p" and "q" arrive as a and b. The log thus grows by [x],
  // [none], [none] and [pq].
  Fire(QStringLiteral("OnOne"), OleVariant("x"));
  Fire(QStringLiteral("ONNONE"), OleVariant());
  Fire(QStringLiteral("OnNone"), OleVariant::Null());
  Fire(QStringLiteral("OnTwo"), VarArrayOf({OleVariant("p"), OleVariant("q")}));
  std::vector<OleVariant> none;
  EXPECT_EQ(Service->ScriptControl().FindModule(QStringLiteral("Log"))->Run(QStringLiteral("Calls2"), none).ToString(),
            QStringLiteral("[x][none][none][pq]"));
  EXPECT_TRUE(Dialogs.isEmpty());
}

TEST_F(ScripterService, FiringProblemsWarnUntilTheUserSaysNo) {
  Write(QStringLiteral("Bad.vbs"), "Sub Go()\n x = 1 / 0\nEnd Sub\n");
  Write(QStringLiteral("Gone.vbs"), "Sub Go()\nEnd Sub\n");
  Write(QStringLiteral("_UserEvents.txt"), "OnBad\nNone\nBad.\n\nOnGone\nNone\nGone.\n");
  Write(QStringLiteral("_EventMapping.txt"), "OnBad Bad Go\nOnGone Gone Go\n");
  Start();
  ASSERT_TRUE(Service->Loaded());
  const QString warning = QStringLiteral("Scripter Service Warning:\n\n%1\n\nDo you want to see further warnings?");

  // An unknown event is no error for the caller: Fire returns normally and the problem shows up as
  // a dialog.
  Fire(QStringLiteral("OnUnknown"));
  Fire(QStringLiteral("OnBad"));
  ASSERT_EQ(Dialogs.size(), 2);
  EXPECT_EQ(Dialogs[0], warning.arg(QStringLiteral("Event <OnUnknown> does not exist.")));
  EXPECT_EQ(Dialogs[1], warning.arg(QStringLiteral("Script <OnBad> contains errors.\n\nError: Division by zero (module Bad, line 2)")));

  // A mapped module whose file went: one warning with the path, then silence until mapped again.
  const int loads = Service->LoadCount();
  ASSERT_TRUE(QFile::remove(Scripts() + QStringLiteral("/Gone.vbs")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Service->LoadCount() > loads; }, 5000));  // the watch reloaded
  Dialogs.clear();
  Fire(QStringLiteral("OnGone"));
  Fire(QStringLiteral("OnGone"));
  EXPECT_EQ(Dialogs, QStringList{warning.arg(QStringLiteral("Script module <%1> does not exist.")
                                                 .arg(QDir::toNativeSeparators(Scripts() + QStringLiteral("/Gone.vbs"))))});
  // Mapping the event again makes its warning due once more, although the file is still missing.
  // The next firing therefore adds the second dialog.
  Service->SetEventMapping(QStringLiteral("OnGone"), QStringLiteral("Gone"), QStringLiteral("Go"));
  Fire(QStringLiteral("OnGone"));
  EXPECT_EQ(Dialogs.size(), 2);

  // No: no further warnings for the rest of the run.
  Answer = mrNo;
  Fire(QStringLiteral("OnBad"));
  EXPECT_FALSE(Service->ShowWarnings());
  Fire(QStringLiteral("OnBad"));
  Fire(QStringLiteral("OnUnknown"));
  EXPECT_EQ(Dialogs.size(), 3);
}

TEST_F(ScripterService, BroadcastsFireTheSystemEvents) {
  Write(QStringLiteral("Startup.vbs"),
        "Dim seen\nSub Created(id)\n seen = seen & id & \";\"\nEnd Sub\nSub Prefs()\n seen = seen & \"prefs;\"\nEnd Sub\n"
        "Function Seen2()\n Seen2 = seen\nEnd Function\n");
  Write(QStringLiteral("_EventMapping.txt"), "OnFormCreation Startup Created\nOnAfterUserPreferencesChange Startup Prefs\n");
  Start();
  TScriptFormDouble* form = Manager->Browser->AddForm(QStringLiteral("{11111111-2222-3333-4444-555555555555}"), 2);
  // The broadcast carries the form as a bare IUnknown, so the service has to query it for what it
  // needs. The raw form pointer stays valid because the browser's map holds a reference.
  ComPtr<IUnknown> identity = IdentityOf(static_cast<IOVDocumentForm*>(form));
  // Created receives the form's instance GUID as its id, which is the value expected at the start
  // of the final text.
  Service->ReceiveBroadcast(QStringLiteral("{621599D1-D0A7-11D2-9BE3-00805F4955AC}"), nullptr, OleVariant(identity));
  Service->ReceiveBroadcast(QStringLiteral("{DE9909A1-A14F-11D1-9BA2-00805F4955AC}"), nullptr, OleVariant());
  Service->ReceiveBroadcast(QStringLiteral("{de9909a1-a14f-11d1-9ba2-00805f4955ac}"), nullptr, OleVariant());  // exact names only
  std::vector<OleVariant> none;
  EXPECT_EQ(Service->ScriptControl().FindModule(QStringLiteral("Startup"))->Run(QStringLiteral("Seen2"), none).ToString(),
            QStringLiteral("{11111111-2222-3333-4444-555555555555};prefs;"));
}

TEST_F(ScripterService, TheFolderWatchReloadsOnOutsideWritesOnly) {
  Start();
  const int loads = Service->LoadCount();
  Service->SaveModule(QStringLiteral("Mine"), QStringLiteral("Sub A()\nEnd Sub"));
  // The wait runs the event loop long enough for a pending reload to show. Checking at once would
  // pass even if the service reacted to its own write.
  QTest::qWait(1500);
  EXPECT_EQ(Service->LoadCount(), loads);  // its own write paused the watch
  Write(QStringLiteral("Outside.vbs"), "Sub B()\nEnd Sub\n");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Service->LoadCount() > loads; }, 5000));
  // Creating and filling a file can raise more than one change notice. The further wait shows that
  // they end in a single reload.
  QTest::qWait(1200);
  EXPECT_EQ(Service->LoadCount(), loads + 1);
  EXPECT_TRUE(Service->ScriptControl().FindModule(QStringLiteral("Outside")));
}
