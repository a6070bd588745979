// Script Management over the real scripter service on a temporary Scripts
// folder: showing and mapping events, the script memo, user events and
// modules, the test button and the event shown last.

#include <QtCore/QCoreApplication>
#include <QtGui/QFocusEvent>

#include "controls/ColMemo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/application/OVScriptingForm_FRM.h"
#include "tests/plugins/ApplicationDialogsFixture.h"

namespace {

// Defined before Startup, whose text is built from it: within one source file such objects are
// initialised in the order they are written.
const QString PlanVerb = QStringLiteral("{5C7A0E11-1111-4000-8000-0000000000A1}");

// Opened and Saved both open the plan, so a run of either leaves a trace in the browser double.
// Other does nothing and is there to fill the procedure list.
const QByteArray Startup =
    "Sub Opened(formID)\r\n  Application.OpenApplet \"" + PlanVerb.toLatin1() + "\", \"\"\r\nEnd Sub\r\n"
    "Sub Other(formID)\r\nEnd Sub\r\n"
    "Sub Saved()\r\n  Application.OpenApplet \"" + PlanVerb.toLatin1() + "\", \"\"\r\nEnd Sub\r\n";
const QByteArray Reports = "Sub Printed(formID)\r\nEnd Sub\r\n";
// One event: a line with its name, one with its parameters, one with its description, then an
// empty line.
const QByteArray UserEvents = "OnPlanSaved\r\nPlanID\r\nA plan was saved.\r\n\r\n";

// Writes the script files, starts the real service on them and drives the form through its
// handlers. Most results are read back from the files, so the tests check what was saved as well
// as what is shown.
class ScriptingFormTest : public ApplicationDialogsFixture {
 protected:
  void SetUp() override {
    ApplicationDialogsFixture::SetUp();
    services->Texts.insert(ReadStringTable(QStringLiteral(OV_SCRIPTER_STRINGS)));
    auto* plugIn = new TListedPlugIn(QStringLiteral("{5C7A0E11-1111-4000-8000-0000000000A0}"), QStringLiteral("Plans"));
    plugIn->Add(PlanVerb, QStringLiteral("Plan"));
    browser->PlugIns.insert(browser->PlugIns.begin(), ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn)));
    WriteScript(QStringLiteral("Startup.vbs"), Startup);
    WriteScript(QStringLiteral("Reports.vbs"), Reports);
    WriteScript(QStringLiteral("_UserEvents.txt"), UserEvents);
    // A line is the event, the module and the procedure. OnAfterUserPreferencesChange is left
    // unmapped on purpose, and all four files are in place before the scripter starts.
    WriteScript(QStringLiteral("_EventMapping.txt"), "OnFormCreation Startup Opened\nOnPlanSaved Startup Saved\n");
    StartScripter();
  }
  TOVScriptingForm* Open() { return Execute<TOVScriptingForm>(ScriptingVerbGUID); }
  static QStringList Items(TComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->Items().Count(); ++i) items << box->Items().Strings(i);
    return items;
  }
  // Sets the index and then calls the change handler itself, as the form would get it from a
  // choice by the user. A name that is not in the box would select nothing, so a misspelt item
  // shows up in the checks that follow.
  static void Choose(TComboBox* box, const QString& item, const std::function<void()>& change) {
    box->SetItemIndex(box->Items().IndexOf(item));
    change();
  }
  // sendEvent delivers at once, so the handlers have finished when this returns, and no window has
  // to be active.
  static void Focus(QWidget* widget, bool in) {
    QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut);
    QCoreApplication::sendEvent(widget, &event);
  }
  // Read from the file each time, not from the form. Empty parts are dropped because the text ends
  // in a line break.
  QStringList Mapping() { return QString::fromLatin1(ReadScript(QStringLiteral("_EventMapping.txt"))).split(u'\n', Qt::SkipEmptyParts); }
};

}  // namespace

TEST_F(ScriptingFormTest, AMappedEventShowsItsModuleScriptAndProcedureWithObjectNamesInBlue) {
  TOVScriptingForm* form = Open();
  ASSERT_TRUE(form);
  // OnPlanSaved comes from the user events file; the other two are there without being listed in
  // it.
  EXPECT_EQ(Items(form->EventNameComboBox),
            (QStringList{QStringLiteral("OnAfterUserPreferencesChange"), QStringLiteral("OnFormCreation"),
                         QStringLiteral("OnPlanSaved")}));
  // The service lists its global module too.
  EXPECT_EQ(Items(form->ModuleComboBox),
            (QStringList{QStringLiteral("Global"), QStringLiteral("Reports"), QStringLiteral("Startup")}));
  Choose(form->EventNameComboBox, QStringLiteral("OnFormCreation"), [&] { form->EventNameComboBoxChange(form); });
  EXPECT_EQ(form->ModuleComboBox->Text(), QStringLiteral("Startup"));
  EXPECT_EQ(Items(form->ProcedureComboBox),
            (QStringList{QStringLiteral("Opened"), QStringLiteral("Other"), QStringLiteral("Saved")}));
  EXPECT_EQ(form->ProcedureComboBox->Text(), QStringLiteral("Opened"));
  EXPECT_FALSE(form->ScriptMemo->ReadOnly());
  EXPECT_TRUE(form->ScriptMemo->toPlainText().contains(QStringLiteral("Application.OpenApplet")));
  // The object name is blue wherever it stands as a word.
  const QString code = form->ScriptMemo->toPlainText();
  // Looked up in the memo's text and not in Startup, since the memo may count line breaks
  // differently from the file.
  const int at = int(code.indexOf(QStringLiteral("Application")));
  const std::vector<TKeyDescr> runs = form->ScriptMemo->ComputeRuns();
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs[0].StartPos, at);
  // EndPos is the last character of the word and not the one after it: "Application" has 11
  // letters, so it ends at its start plus 10.
  EXPECT_EQ(runs[0].EndPos, at + 10);
  EXPECT_EQ(runs[0].Color, clBlue);
  Choose(form->EventNameComboBox, QStringLiteral("OnPlanSaved"), [&] { form->EventNameComboBoxChange(form); });
  EXPECT_EQ(form->EventParametersEdit->Text(), QStringLiteral("PlanID"));
  EXPECT_EQ(form->EventDescriptionMemo->toPlainText(), QStringLiteral("A plan was saved."));
  EXPECT_EQ(form->ProcedureComboBox->Text(), QStringLiteral("Saved"));
  // An event without a module: nothing chosen, the memo empty and read-only.
  Choose(form->EventNameComboBox, QStringLiteral("OnAfterUserPreferencesChange"),
         [&] { form->EventNameComboBoxChange(form); });
  // The module of the event shown before must not stay selected.
  EXPECT_EQ(form->ModuleComboBox->ItemIndex(), -1);
  EXPECT_TRUE(form->ScriptMemo->toPlainText().isEmpty());
  EXPECT_TRUE(form->ScriptMemo->ReadOnly());
  EXPECT_EQ(Dialogs, QStringList());
}

TEST_F(ScriptingFormTest, AnotherModuleUnmapsTheEventUntilOneOfItsProceduresIsChosen) {
  TOVScriptingForm* form = Open();
  Choose(form->EventNameComboBox, QStringLiteral("OnFormCreation"), [&] { form->EventNameComboBoxChange(form); });
  Choose(form->ModuleComboBox, QStringLiteral("Reports"), [&] { form->ModuleComboBoxChange(form); });
  // The old mapping goes as soon as the module changes, before a procedure is chosen, and the line
  // of the other event is left alone.
  EXPECT_EQ(Mapping(), QStringList{QStringLiteral("OnPlanSaved Startup Saved")});
  EXPECT_EQ(form->ProcedureComboBox->ItemIndex(), -1);
  // The list already belongs to the new module although nothing in it is selected.
  EXPECT_EQ(Items(form->ProcedureComboBox), QStringList{QStringLiteral("Printed")});
  Choose(form->ProcedureComboBox, QStringLiteral("Printed"), [&] { form->ProcedureComboBoxChange(form); });
  // The event mapped last stands first in the file again, ahead of OnPlanSaved.
  EXPECT_EQ(Mapping(), (QStringList{QStringLiteral("OnFormCreation Reports Printed"), QStringLiteral("OnPlanSaved Startup Saved")}));
  // Unmap Event clears the module.
  form->PMUnmapEvent->Click();
  EXPECT_EQ(Mapping(), QStringList{QStringLiteral("OnPlanSaved Startup Saved")});
  EXPECT_TRUE(form->ScriptMemo->ReadOnly());
  EXPECT_EQ(Dialogs, QStringList());
}

TEST_F(ScriptingFormTest, LeavingTheMemoSavesTheModuleOnlyAfterTypingAndOnlyOnce) {
  TOVScriptingForm* form = Open();
  Choose(form->EventNameComboBox, QStringLiteral("OnFormCreation"), [&] { form->EventNameComboBoxChange(form); });
  // A text the form knows nothing about. If it is still in the file after the memo loses focus,
  // the form did not write; if it is gone, the form saved its own text over it.
  const QByteArray marker = "' written outside\r\n";
  WriteScript(QStringLiteral("Startup.vbs"), marker);
  Focus(form->ScriptMemo, true);
  Focus(form->ScriptMemo, false);
  EXPECT_EQ(ReadScript(QStringLiteral("Startup.vbs")), marker);
  Focus(form->ScriptMemo, true);
  // Changing the text between the two focus events stands for typing.
  form->ScriptMemo->setPlainText(form->ScriptMemo->toPlainText() + QStringLiteral("Sub Typed()\r\nEnd Sub"));
  Focus(form->ScriptMemo, false);
  EXPECT_TRUE(ReadScript(QStringLiteral("Startup.vbs")).contains("Sub Typed()"));
  // The typed text has been saved by now, so leaving once more without a change must not write
  // over the marker.
  WriteScript(QStringLiteral("Startup.vbs"), marker);
  Focus(form->ScriptMemo, false);
  EXPECT_EQ(ReadScript(QStringLiteral("Startup.vbs")), marker);
  // The procedure list is rebuilt when it opens.
  WriteScript(QStringLiteral("Startup.vbs"), Startup);
  // Later is new to the module, so it can be in the box only if the list was built again after
  // this change.
  form->ScriptMemo->setPlainText(QString::fromLatin1(Startup) + QStringLiteral("Sub Later()\r\nEnd Sub"));
  Focus(form->ScriptMemo, false);
  form->ProcedureComboBoxDropDown(form->ProcedureComboBox);
  EXPECT_TRUE(Items(form->ProcedureComboBox).contains(QStringLiteral("Later")));
  // Rebuilding the list keeps the procedure that was selected.
  EXPECT_EQ(form->ProcedureComboBox->Text(), QStringLiteral("Opened"));
}

TEST_F(ScriptingFormTest, DeletingAsksWithTheNameAndNoChangesNothing) {
  TOVScriptingForm* form = Open();
  Choose(form->EventNameComboBox, QStringLiteral("OnPlanSaved"), [&] { form->EventNameComboBoxChange(form); });
  // The button that the next confirmations are answered with.
  Answer = mrNo;
  form->PMDeleteEvent->Click();
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("Are you sure you want to delete <OnPlanSaved>?")});
  EXPECT_TRUE(Items(form->EventNameComboBox).contains(QStringLiteral("OnPlanSaved")));
  Answer = mrYes;
  form->PMDeleteEvent->Click();
  EXPECT_FALSE(Items(form->EventNameComboBox).contains(QStringLiteral("OnPlanSaved")));
  // It was the only user event, so the file stays but is empty.
  EXPECT_EQ(ReadScript(QStringLiteral("_UserEvents.txt")), QByteArray());

  // Both questions about the event are in the list by now; it is emptied so that the next
  // comparison sees just the one about the module.
  Dialogs.clear();
  Choose(form->EventNameComboBox, QStringLiteral("OnFormCreation"), [&] { form->EventNameComboBoxChange(form); });
  Answer = mrNo;
  form->PMDeleteModule->Click();
  // The same event is shown, but this command asks about the module it is mapped to.
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("Are you sure you want to delete <Startup>?")});
  EXPECT_TRUE(QFile::exists(Scripts() + QStringLiteral("/Startup.vbs")));
  Answer = mrYes;
  form->PMDeleteModule->Click();
  EXPECT_FALSE(QFile::exists(Scripts() + QStringLiteral("/Startup.vbs")));
  EXPECT_EQ(Items(form->ModuleComboBox), (QStringList{QStringLiteral("Global"), QStringLiteral("Reports")}));
  // The event shown before is shown again, now without a module.
  EXPECT_EQ(form->EventNameComboBox->Text(), QStringLiteral("OnFormCreation"));
  EXPECT_EQ(form->ModuleComboBox->ItemIndex(), -1);
}

TEST_F(ScriptingFormTest, ANewEventNeedsEveryFieldAndANewModuleItsName) {
  TOVScriptingForm* form = Open();
  Choose(form->EventNameComboBox, QStringLiteral("OnPlanSaved"), [&] { form->EventNameComboBoxChange(form); });
  std::vector<QString> focused, captions;
  // Plays the user inside each dialog that the form opens: it fills in the fields, presses the
  // buttons and returns a modal result. For a window it does not know it returns -1.
  OnDialog = [&](TForm* window) -> int {
    if (auto* dialog = dynamic_cast<TOVNewScripterUserEventForm*>(window)) {
      captions.push_back(dialog->Caption());
      dialog->NameEdit->SetText(QStringLiteral("OnItemMoved"));
      dialog->ParametersEdit->SetText(QStringLiteral("ItemID"));
      // Only spaces, which must count as no value: the first OK is refused.
      dialog->DescriptionMemo->setPlainText(QStringLiteral("  "));
      dialog->OVModalButtonBarModalButtonClick(dialog, ovmbOk);
      // Noted straight after the refused OK, because the second OK is accepted and the dialog is
      // then finished.
      focused.push_back(dialog->focusWidget() == dialog->DescriptionMemo ? QStringLiteral("description")
                                                                                 : QStringLiteral("elsewhere"));
      // Still 0, so the refusal left the dialog open.
      EXPECT_EQ(dialog->ModalResultCode, 0);
      dialog->DescriptionMemo->setPlainText(QStringLiteral("An item moved."));
      dialog->OVModalButtonBarModalButtonClick(dialog, ovmbOk);
      return mrNone;
    }
    if (auto* dialog = dynamic_cast<TOVNewScripterModuleForm*>(window)) {
      captions.push_back(dialog->Caption());
      // Pressed while the name is still empty, to bring up the second message that is counted
      // below.
      dialog->OVModalButtonBarModalButtonClick(dialog, ovmbOk);
      dialog->NameEdit->SetText(QStringLiteral("Moves"));
      dialog->OVModalButtonBarModalButtonClick(dialog, ovmbOk);
      return mrNone;
    }
    return -1;
  };
  form->PMNewEvent->Click();
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("Please provide a value.")});
  EXPECT_EQ(focused, std::vector<QString>{QStringLiteral("description")});
  EXPECT_TRUE(Items(form->EventNameComboBox).contains(QStringLiteral("OnItemMoved")));
  // The new event has the same three lines as the one in the fixture, here with plain line feeds.
  EXPECT_TRUE(ReadScript(QStringLiteral("_UserEvents.txt")).contains("OnItemMoved\nItemID\nAn item moved.\n"));
  // The new event is added to the list but not selected; the one shown before stays.
  EXPECT_EQ(form->EventNameComboBox->Text(), QStringLiteral("OnPlanSaved"));
  form->PMNewModule->Click();
  EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("New User Event"), QStringLiteral("New Script Module")}));
  // One refusal from each of the two dialogs.
  EXPECT_EQ(Dialogs.size(), 2);
  EXPECT_TRUE(QFile::exists(Scripts() + QStringLiteral("/Moves.vbs")));
  EXPECT_TRUE(Items(form->ModuleComboBox).contains(QStringLiteral("Moves")));
}

TEST_F(ScriptingFormTest, TestEventRunsTheMappedProcedureOnce) {
  TOVScriptingForm* form = Open();
  Choose(form->EventNameComboBox, QStringLiteral("OnPlanSaved"), [&] { form->EventNameComboBoxChange(form); });
  // OnFormCreation is mapped to a procedure that opens the same verb, so anything noted up to here
  // is dropped before the test run is counted.
  browser->IntoDocument.clear();
  // In this form the Cancel button of the bar is the one that tests the event shown.
  form->OVModalButtonBarModalButtonClick(form, ovmbCancel);
  // Exactly one entry: Saved was run, and run once.
  EXPECT_EQ(browser->IntoDocument, QStringList{PlanVerb});
  EXPECT_EQ(Dialogs, QStringList());
}

TEST_F(ScriptingFormTest, TheEventShownWhenClosedIsShownAgainOnReopening) {
  TOVScriptingForm* form = Open();
  Choose(form->EventNameComboBox, QStringLiteral("OnPlanSaved"), [&] { form->EventNameComboBoxChange(form); });
  form->OVModalButtonBarModalButtonClick(form, ovmbOk);
  // Delivers what closing the form has left in the event queue, before the form is opened again.
  QCoreApplication::sendPostedEvents();
  TOVScriptingForm* again = Open();
  ASSERT_TRUE(again);
  // The name has to be kept outside the form, as it was closed in between. The parameters checked
  // next show that the event's details were loaded too, not just its name put in the box.
  EXPECT_EQ(again->EventNameComboBox->Text(), QStringLiteral("OnPlanSaved"));
  EXPECT_EQ(again->EventParametersEdit->Text(), QStringLiteral("PlanID"));
}
