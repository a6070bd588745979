// The demo plug-in loaded by the main window from its plug-in list: its
// verbs and menu group, and its test applets driven offscreen.

#include <QtCore/QMimeData>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "framework/OVExtDefs_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVViewForm_FRM.h"
#include "platform/com/Variant.h"
#include "platform/os/OVOleDataTransfer_O.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/RzSplitter.h"
#include "controls/OVRadioGroup_CMP.h"
#include "plugins/demo/OVAppletCreationTestForm_FRM.h"
#include "plugins/demo/OVAppletToolbarTestForm_FRM.h"
#include "plugins/demo/OVCompoundAppletTestForm_FRM.h"
#include "plugins/demo/OVDemoPlugIn_CO.h"
#include "plugins/demo/OVEmptyTestForm_FRM.h"
#include "plugins/demo/OVIntlTestForm_FRM.h"
#include "plugins/demo/OVPelno4Form_FRM.h"
#include "plugins/demo/OVTraceTestForm_FRM.h"
#include "tests/shell/PlugInsTestSupport.h"

namespace {

// The two test forms have no layout of their own, so they are registered with a function that sets
// nothing. This happens during static initialisation, before a test makes either form.
const TFormResourceRegistration plugInTestBrowserResource(TPlugInTestBrowserForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration plugInTestDocumentResource(TPlugInTestDocumentForm::StaticClass(), [](TComponent&) {});

// Waits the given time, then delivers events in three rounds, because a handler run in one round
// may post an event that the next has to deliver.
void Settle(int ms = 0) {
  QTest::qWait(ms);
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// Answers true for a 16 by 16 bitmap of this name in the loaded OVDemoPlugIn module. A module that
// is not loaded, another size, or a resource that cannot be loaded all give false, so callers can
// also check that a bitmap is absent.
bool HasBitmap(const QString& name) {
  for (HMODULE module : EnumModules())
    if (ModuleName(module) == u"OVDemoPlugIn") {
      try {
        return LoadBitmapResource(module, name).size() == QSize(16, 16);
      } catch (const std::exception&) {
        return false;
      }
    }
  return false;
}

// The intl service: FmtMsg answers the number, the parameter's type and its value.
class TIntlServiceDouble : public TImplements<TOVFormInnerObject, IOVIntlService> {
  OV_CLASS(TIntlServiceDouble, TOVFormInnerObject)
 public:
  using TImplements::TImplements;
  // Apart from FmtMsg, the methods answer with empty texts or zeros. They are there because the
  // interface requires them, and these tests do not look at their results.
  QString GetResMsg(int32_t) override { return {}; }
  QString FmtMsg(int32_t id, const OleVariant& params) override {
    // Takes the first element alone, so the caller must pass an array with at least one. The
    // variant type in the answer lets a test tell a text 12 from a number 12.
    const OleVariant value = params.GetElement(0);
    return QStringLiteral("%1 %2 %3").arg(id).arg(value.VarType()).arg(value.ToString());
  }
  double ConvertUTCToDateTime(int32_t) override { return 0; }
  int32_t ConvertDateTimeToUTC(double) override { return 0; }
  double RoundUpToWholeDays(double, double) override { return 0; }
  int32_t SecondsBetween(double, double) override { return 0; }
  double AddSeconds(double, int32_t) override { return 0; }
  QString FmtStr(const QString&, const OleVariant&) override { return {}; }
};

// Starts the main window with the demo plug-in in its list and one open document. Tests open an
// applet into that document by its verb and then work on the form directly.
class DemoPlugInTest : public PlugInsFixture {
 protected:
  void SetUp() override {
    PlugInsFixture::SetUp();
    using TDllRegisterServer = HRESULT (*)();
    // Registers the plug-in's module first, because the list names it by ProgID and the main
    // window can create it only once that is registered. If this fails, the test framework does
    // not run the test body.
    ASSERT_EQ(reinterpret_cast<TDllRegisterServer>(
                  LoadComModuleEntry(QString::fromUtf8(OV_DEMO_PLUGIN_MODULE), "DllRegisterServer"))(),
              S_OK);
    ListPlugIns({DemoPlugInProgID});
    Start();
    // Needs the form controller of the started window, so it comes after Start, and it has to be
    // there before an applet asks for the service.
    new TIntlServiceDouble(browser->FormControler());
    ASSERT_TRUE(browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
    document = browser->OpenDocument(QStringLiteral("Plan"), false, {});
    Settle();
  }
  void TearDown() override {
    // Gives up the document before the base class takes the window down, so that no reference to
    // it is left over.
    document.Reset();
    PlugInsFixture::TearDown();
  }
  // Runs the verb into the fixture's document, settles, and returns the applet's form as a plain
  // pointer. The interface reference ends with this call, so the pointer must not be used once the
  // applet has closed, and callers check it for null first.
  template <class T>
  T* Open(const QString& verb) {
    ComPtr<IUnknown> applet = Intf()->ExecutePlugInVerbIntoDocument(verb, document.get()).ToUnknown();
    Settle();
    return FormOf<T>(applet.get());
  }
  // Does nothing in an ordinary run. With OV_SHOTS_DIR set, it saves a picture of the whole window
  // that holds the widget, not of the widget alone.
  static void Shot(QWidget* widget, const char* name) {
    if (!qEnvironmentVariableIsEmpty("OV_SHOTS_DIR"))
      widget->window()->grab().save(qEnvironmentVariable("OV_SHOTS_DIR") + u'/' + QLatin1String(name) + ".png");
  }
  // The splitter that placed the applet, nearest first.
  static TRzSplitter* SplitterOf(QWidget* applet) {
    for (QWidget* w = applet->parentWidget(); w; w = w->parentWidget())
      if (auto* splitter = dynamic_cast<TRzSplitter*>(w)) return splitter;
    return nullptr;
  }
  ComPtr<IOVDocumentForm> document;
};

TEST_F(DemoPlugInTest, NineVerbsInTableOrderInTheDemoGroupWithSeparators) {
  ComPtr<IOVPlugIn> plugIn = Intf()->FindPlugInByGUID(DemoPlugInGUID);
  ASSERT_TRUE(plugIn);
  EXPECT_TRUE(plugIn.Query<IOVDemoPlugIn>());
  EXPECT_EQ(plugIn->Get_Name(), QStringLiteral("Demo"));
  EXPECT_EQ(plugIn->Get_Hint(), QStringLiteral("Demonstration plug-in"));
  const QStringList names = {"Applet Creation Test", "Internationalization Test", "Trace Test",
                             "Compound Applet Test", "PELNO 4 Emulator",           "Toolbar Test",
                             "Empty Test Form",      "Applet Mem Test",            "M/D Applet Mem Test"};
  ASSERT_EQ(plugIn->Get_VerbCount(), 9);
  // The plug-in counts its verbs from 1 while the list of names starts at 0, hence n - 1.
  for (int32_t n = 1; n <= 9; ++n) {
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(n);
    EXPECT_EQ(verb->Get_Name(), names[n - 1]);
    EXPECT_EQ(verb->Get_VerbType(), VerbTypeApplet);
    // Works in both directions: verbs 1 to 6 must have a bitmap named by their GUID, and verbs 7
    // to 9 must have none.
    EXPECT_EQ(HasBitmap(verb->Get_GUID()), n <= 6) << names[n - 1].toStdString();
  }
  EXPECT_EQ(plugIn->Get_Verbs(5)->Get_Hint(), QStringLiteral("PELNO 4 Emulator")) << "a Null hint is the name";
  EXPECT_EQ(plugIn->Get_Verbs(9)->Get_Hint(), QStringLiteral("Empty master/detail applet used to verify memory leaks."));
  EXPECT_TRUE(HasBitmap(DemoPlugInGUID));
  EXPECT_TRUE(HasBitmap(ToolbarTestBitmapName));

  TMenuItem* group = Child(Item(QStringLiteral("MFileModules")), QStringLiteral("Demo"));
  ASSERT_TRUE(group);
  // Nine verbs and three separators make twelve entries. The separators follow the fourth, fifth
  // and seventh verbs.
  const QStringList expected = {"Applet Creation Test", "Internationalization Test", "Trace Test",
                                "Compound Applet Test", "-",          "PELNO 4 Emulator",
                                "-",                    "Toolbar Test", "Empty Test Form",
                                "-",                    "Applet Mem Test", "M/D Applet Mem Test"};
  EXPECT_EQ(Captions(group), expected);
}

TEST_F(DemoPlugInTest, TheLoadTestTracesTenThousandAndOneLinesThenSaysFinished) {
  auto* applet = Open<TOVTraceTestForm>(TraceTestVerbGUID);
  ASSERT_TRUE(applet);
  applet->Edit1->SetText(QStringLiteral("hello"));
  applet->TraceKindRadioGroup->SetItemIndex(1);
  applet->TraceButton->Click();
  // The line starts with the trace kind, which is one more than the radio index: index 1 gives 2,
  // and index 3 below gives 4.
  EXPECT_EQ(services->Traced, QStringList{"2 hello"});
  // Forgets the single line traced above, so that the count below belongs to the load test alone.
  services->Traced.clear();
  applet->TraceKindRadioGroup->SetItemIndex(3);
  applet->LoadTestButton->Click();
  EXPECT_EQ(services->Traced.size(), 10001);
  // The filter keeps lines containing the text. Together with the total above, it shows that each
  // of the 10001 lines has the right kind and text.
  EXPECT_EQ(services->Traced.filter(QStringLiteral("4 hello")).size(), 10001);
  EXPECT_EQ(Messages(), QStringList{"Finished!"});
  Shot(applet, "trace-test");
}

TEST_F(DemoPlugInTest, AKeyOnAnyControlShowsShiftAltCtrlThenTheCharacter) {
  auto* applet = Open<TOVTraceTestForm>(TraceTestVerbGUID);
  ASSERT_TRUE(applet);
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* shown;
  };
  // The first case gives its modifiers as Ctrl then Shift and still expects Shift in front, so the
  // order shown is fixed and does not follow the order of pressing. Without modifiers the
  // character stands alone.
  for (const Case& c : {Case{Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "Shift + Ctrl + A"},
                        Case{Qt::Key_Z, Qt::AltModifier | Qt::ControlModifier, "Alt + Ctrl + Z"},
                        Case{Qt::Key_7, Qt::NoModifier, "7"}}) {
    // Emptied in each round, so that a character found there afterwards can come only from this
    // key.
    applet->Edit1->SetText(QString());
    QTest::keyClick(applet->Edit1, c.key, c.modifiers);
    EXPECT_EQ(applet->Edit2->Text(), QLatin1String(c.shown));
    EXPECT_EQ(applet->Edit1->Text(), QString()) << "the form consumes the key";
  }
}

// Splits twice: first with a percentage typed in, then from the new applet with none, to show that
// the 30 is not carried over to the next split.
TEST_F(DemoPlugInTest, UpWithAPercentageUsesItForThatSplitOnly) {
  auto* first = Open<TOVAppletCreationTestForm>(AppletCreationTestVerbGUID);
  ASSERT_TRUE(first);
  // Holds the forms already seen. The lambda below returns one that is not in the set and adds it,
  // so it must be called once after each creation; it gives null if nothing new was made.
  QSet<TOVAppletCreationTestForm*> before{first};
  auto created = [&] {
    for (auto* form : browser->findChildren<TOVAppletCreationTestForm*>())
      if (!before.contains(form)) {
        before.insert(form);
        return form;
      }
    return static_cast<TOVAppletCreationTestForm*>(nullptr);
  };
  first->PercentageEdit->SetText(QStringLiteral("30"));
  first->UpButton->Click();
  Settle();
  TOVAppletCreationTestForm* second = created();
  ASSERT_TRUE(second);
  TRzSplitter* split = SplitterOf(second);
  ASSERT_TRUE(split);
  // The split's upper part must contain the new applet, perhaps several levels down, so ancestry
  // is checked and not the direct parent.
  EXPECT_TRUE(split->UpperLeft()->isAncestorOf(second)) << "Up puts the new applet above";
  EXPECT_EQ(split->Percent(), 30);
  second->UpButton->Click();  // no percentage: the default split
  Settle();
  TOVAppletCreationTestForm* third = created();
  ASSERT_TRUE(third);
  // Splits nest, and the search goes upwards from the applet, so this finds the split made for the
  // third form and not the one at 30 percent around it.
  EXPECT_EQ(SplitterOf(third)->Percent(), 50);
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
  Shot(first, "applet-creation-test");
}

TEST_F(DemoPlugInTest, AnUnavailableVerbIsSaidAndNothingOpens) {
  auto* applet = Open<TOVAppletCreationTestForm>(AppletCreationTestVerbGUID);
  ASSERT_TRUE(applet);
  // Denied after the first applet is open, so there is a button to press for the same verb.
  TPlugInTestBrowserForm::DeniedVerbs = {AppletCreationTestVerbGUID};
  // Drops the rights the browser has already looked up, so that the denial is taken into account
  // at the next request.
  browser->VerbAccessRights.clear();
  applet->RightButton->Click();
  Settle();
  EXPECT_EQ(Messages(), QStringList{"Verb is unavailable!"});
  // The one form left is the applet opened at the start.
  EXPECT_EQ(browser->findChildren<TOVAppletCreationTestForm*>().size(), 1);
}

TEST_F(DemoPlugInTest, GoFormatsTheParameterAsTheKindChosen) {
  auto* applet = Open<TOVIntlTestForm>(IntlTestVerbGUID);
  ASSERT_TRUE(applet);
  // As a date, 2.5 is noon on 1 January 1900: two days after the zero day and half a day more.
  const OleVariant date = OleVariant::FromDate(2.5);
  struct Case {
    int kind;
    const char* parameter;
    QString shown;
  };
  // The expected type numbers come from variants made here, not from written constants. Kinds 3
  // and 4 both send a date, and kinds 2 and 5 both send a floating-point number, so each pair
  // expects the same type.
  for (const Case& c : {Case{0, "12", QStringLiteral("4930 %1 12").arg(OleVariant(QString()).VarType())},
                        Case{1, "12", QStringLiteral("4930 %1 12").arg(OleVariant(int32_t(0)).VarType())},
                        Case{2, "1.5", QStringLiteral("4930 %1 1.5").arg(OleVariant(0.0).VarType())},
                        Case{3, "2.5", QStringLiteral("4930 %1 %2").arg(date.VarType()).arg(date.ToString())},
                        Case{4, "2.5", QStringLiteral("4930 %1 %2").arg(date.VarType()).arg(date.ToString())},
                        Case{5, "2.25", QStringLiteral("4930 %1 2.25").arg(OleVariant(0.0).VarType())}}) {
    applet->MessageNumberEdit->SetText(QStringLiteral("4930"));
    applet->ParameterEdit->SetText(QLatin1String(c.parameter));
    applet->SendParameterAsRadioGroup->SetItemIndex(c.kind);
    applet->GoButton->Click();
    // The memo must hold exactly one line, so each Go replaces the previous answer and does not
    // add to it.
    EXPECT_EQ(applet->MsgMemo->Lines(), QStringList{c.shown}) << c.kind;
  }
  // Texts that do not convert raise; an empty number does nothing.
  applet->MsgMemo->SetLines({});
  applet->SendParameterAsRadioGroup->SetItemIndex(1);
  applet->ParameterEdit->SetText(QStringLiteral("twelve"));
  // Calls the handler directly, so that the exception arrives in this test and not in the code
  // behind a button click.
  EXPECT_THROW(applet->GoButtonClick(), EConvertError);
  // The parameter is made valid again first, so the next exception can come only from the message
  // number.
  applet->ParameterEdit->SetText(QStringLiteral("12"));
  applet->MessageNumberEdit->SetText(QStringLiteral("x"));
  EXPECT_THROW(applet->GoButtonClick(), EConvertError);
  applet->MessageNumberEdit->SetText(QString());
  // An empty number ends quietly. The memo was emptied before the three calls, so the check below
  // also shows that the two that threw wrote nothing.
  applet->GoButtonClick();
  EXPECT_TRUE(applet->MsgMemo->Lines().isEmpty());
  Shot(applet, "intl-test");
}

TEST_F(DemoPlugInTest, TheIntlTestKeepsItsEditsAndChoiceForTheNextOpening) {
  auto* applet = Open<TOVIntlTestForm>(IntlTestVerbGUID);
  ASSERT_TRUE(applet);
  EXPECT_EQ(applet->SendParameterAsRadioGroup->ItemIndex(), 0) << "String at first";
  applet->MessageNumberEdit->SetText(QStringLiteral("4931"));
  applet->ParameterEdit->SetText(QStringLiteral("3.5"));
  applet->SendParameterAsRadioGroup->SetItemIndex(4);
  // Becomes null when the form is destroyed, which is how the test knows that it is really gone.
  QPointer<TOVIntlTestForm> closed(applet);
  ASSERT_EQ(applet->ContainedInterface()->Close(), S_OK);
  Settle();
  // Qt holds back deferred deletions while events are processed outside a running event loop, so
  // they are sent here explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The values read further down must come from what was stored, so the old form may no longer
  // exist when the next one opens.
  ASSERT_FALSE(closed);
  auto* again = Open<TOVIntlTestForm>(IntlTestVerbGUID);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->MessageNumberEdit->Text(), QStringLiteral("4931"));
  EXPECT_EQ(again->ParameterEdit->Text(), QStringLiteral("3.5"));
  EXPECT_EQ(again->SendParameterAsRadioGroup->ItemIndex(), 4);
}

TEST_F(DemoPlugInTest, ANonNumericThemeRaisesAndAddsNoButton) {
  auto* applet = Open<TOVAppletToolbarTestForm>(ToolbarTestVerbGUID);
  ASSERT_TRUE(applet);
  // Counts the speed buttons in the whole main window, not just this applet's, so the checks below
  // compare with the starting number.
  auto buttons = [&] { return browser->findChildren<TOVAppletSpeedButton*>().size(); };
  const qsizetype built = buttons();
  EXPECT_GE(built, 5) << "the five buttons of the constructor";
  const int32_t current = applet->CurrentButton;
  EXPECT_NE(current, 0);
  applet->HintEdit->SetText(QStringLiteral("Mine"));
  applet->ThemeEdit->SetText(QStringLiteral("x"));
  // The theme has to be converted before a button is made: after the failure both the number of
  // buttons and the current button are as before.
  EXPECT_THROW(applet->NewButtonClick(), EConvertError);
  EXPECT_EQ(buttons(), built);
  EXPECT_EQ(applet->CurrentButton, current);
  // The same call with a number adds one button, makes it the current one and gives it the hint
  // typed earlier.
  applet->ThemeEdit->SetText(QStringLiteral("7"));
  applet->NewButtonClick();
  EXPECT_EQ(buttons(), built + 1);
  EXPECT_NE(applet->CurrentButton, current);
  EXPECT_EQ(applet->GetToolbarButtonHint(applet->CurrentButton), QStringLiteral("Mine"));
  // Toggle Visible hides the current button and shows it again.
  applet->ToggleVisibleClick();
  EXPECT_FALSE(applet->GetToolbarButtonVisibleState(applet->CurrentButton));
  applet->ToggleVisibleClick();
  EXPECT_TRUE(applet->GetToolbarButtonVisibleState(applet->CurrentButton));
  Shot(applet, "toolbar-test");
}

TEST_F(DemoPlugInTest, DropsOnTheMemoAppendTheTextAndTheCustomFormat) {
  auto* applet = Open<TOVEmptyTestForm>(EmptyTestFormVerbGUID);
  ASSERT_TRUE(applet);
  ASSERT_EQ(applet->OleDropTargets.size(), 1u);
  TOVDropTarget* target = applet->OleDropTargets[0].get();
  // Plays one drag through its three steps and reports whether the memo offered to take it.
  auto drop = [&](const QMimeData& mime) {
    ComPtr<IDataObject> data = DataObjectOfMimeData(&mime);
    uint32_t effect = DROPEFFECT_COPY;
    target->DragEnter(data.get(), MK_LBUTTON, {2, 2}, effect);
    target->DragOver(MK_LBUTTON, {3, 3}, effect);
    // Read before Drop, which also receives the effect by reference and could change it.
    const bool accepted = effect != DROPEFFECT_NONE;
    // Called even when the data was refused, so the last part of the test can show that nothing is
    // appended then.
    target->Drop(data.get(), MK_LBUTTON, {3, 3}, effect);
    return accepted;
  };
  QMimeData text;
  text.setText(QStringLiteral("plain"));
  EXPECT_TRUE(drop(text));
  EXPECT_EQ(applet->DragTestMemo->Lines(), QStringList{"plain"});

  QMimeData both;
  both.setText(QStringLiteral("first"));
  // The custom format is found by its registered name, turned into a MIME type. With both formats
  // present the memo takes both, the text first and the custom data after it.
  both.setData(ClipboardFormatMimeType(RegisterClipboardFormat(CustomClipboardFormatName)), "second");
  EXPECT_TRUE(drop(both));
  EXPECT_EQ(applet->DragTestMemo->Lines(), (QStringList{"plain", "first", "second"}));

  QMimeData other;
  other.setData(QStringLiteral("application/x-other"), "nothing");
  EXPECT_FALSE(drop(other));
  EXPECT_EQ(applet->DragTestMemo->Lines().size(), 3);
}

TEST_F(DemoPlugInTest, CompoundAppletsNestInEachOthersPanel) {
  auto* outer = Open<TOVCompoundAppletTestForm>(CompoundAppletTestVerbGUID);
  ASSERT_TRUE(outer);
  // The search goes through all levels below the panel, so it must run before the applet found has
  // one of its own; otherwise either could be returned. It gives null when the panel is empty.
  auto inside = [](TOVCompoundAppletTestForm* host) {
    for (auto* form : host->OVAppletHostPanel->findChildren<TOVCompoundAppletTestForm*>())
      if (form != host) return form;
    return static_cast<TOVCompoundAppletTestForm*>(nullptr);
  };
  outer->CreateInnerAppletButton->Click();
  Settle();
  // An applet that has filled its panel cannot fill it again. The inner one has its own button and
  // its own panel, so its button is still enabled.
  EXPECT_FALSE(outer->CreateInnerAppletButton->isEnabled());
  TOVCompoundAppletTestForm* inner = inside(outer);
  ASSERT_TRUE(inner);
  EXPECT_TRUE(inner->CreateInnerAppletButton->isEnabled());
  inner->CreateInnerAppletButton->Click();
  Settle();
  TOVCompoundAppletTestForm* innermost = inside(inner);
  ASSERT_TRUE(innermost);
  EXPECT_NE(innermost, inner);
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
  Shot(outer, "compound-applet-test");
}

TEST_F(DemoPlugInTest, TheScriptsMainReceivesSalutAndSeesOnlyTheFacade) {
  auto* applet = Open<TOVEmptyTestForm>(EmptyTestFormVerbGUID);
  ASSERT_TRUE(applet);
  applet->ScriptMemo->SetLines({QStringLiteral("Sub Main(Text)"),
                                QStringLiteral("  BrowserForm.Trace Text & \" from \" & PlugInName(\"") + DemoPlugInGUID +
                                    QStringLiteral("\")"),
                                QStringLiteral("End Sub")});
  services->Traced.clear();
  applet->RunScriptButtonClick();
  // The text comes from three places: 4 is the trace kind, Salut is the argument that the button
  // hands to Main, and Demo is the plug-in's name, found by the script through its GUID.
  EXPECT_EQ(services->Traced, QStringList{"4 Salut from Demo"});
  // The default script shows its argument.
  applet->ScriptMemo->SetLines({QStringLiteral("Sub Main(Text)"), QStringLiteral("  MsgBox Text"), QStringLiteral("End Sub")});
  applet->RunScriptButtonClick();
  EXPECT_EQ(Messages(), QStringList{"Salut"});
  // The main window's own members are not there.
  applet->ScriptMemo->SetLines({QStringLiteral("Sub Main(Text)"), QStringLiteral("  BrowserForm.KillApplication"),
                                QStringLiteral("End Sub")});
  // The object the script sees under this name does not offer the call, so running it raises an
  // error. The check below shows that the window was not ended.
  EXPECT_ANY_THROW(applet->RunScriptButtonClick());
  EXPECT_EQ(browser->Terminated, 0);
  try {
    // The arguments must come as an array even when there is just one, so a plain text is refused
    // with a message of its own.
    applet->RunScriptProcedure(QStringLiteral("Main"), OleVariant(QStringLiteral("Salut")));
    // Reached only if the call above did not throw, which is then the failure.
    ADD_FAILURE() << "a single value is no argument array";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Variant is not an array!"));
  }
  Shot(applet, "empty-test-form");
}

TEST_F(DemoPlugInTest, ADoubleClickSwapsTheBitmapAndTheJpeg) {
  auto* applet = Open<TOVPelno4Form>(Pelno4VerbGUID);
  ASSERT_TRUE(applet);
  // Both pictures are loaded from the start with the same size, so a double click has to change no
  // more than which one is visible.
  EXPECT_EQ(applet->Image1->Picture().size(), QSize(320, 240));
  EXPECT_EQ(applet->Image2->Picture().size(), QSize(320, 240));
  EXPECT_TRUE(applet->Image1->isVisibleTo(applet));
  EXPECT_FALSE(applet->Image2->isVisibleTo(applet));
  QTest::mouseDClick(applet->Image1, Qt::LeftButton);
  EXPECT_FALSE(applet->Image1->isVisibleTo(applet));
  EXPECT_TRUE(applet->Image2->isVisibleTo(applet));
  // Sent to the second image, as that is the one now showing, so both images have to react to a
  // double click.
  QTest::mouseDClick(applet->Image2, Qt::LeftButton);
  EXPECT_TRUE(applet->Image1->isVisibleTo(applet));
  Shot(applet, "pelno4");
}

}  // namespace
