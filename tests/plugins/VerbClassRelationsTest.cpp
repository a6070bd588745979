/*
 * Checks which classes an applet needs, and which applets need a class, in a dialog fed by fake
 * plug-ins. The form classes declare their needs in static RequiredClasses and RequiredGUIDs
 * functions, and the fake verbs carry those form classes into the plug-ins that SetUp hands to the
 * browser before it logs on and creates the dialog. From there a test selects an item in one list
 * and reads the dependent list, where an undimmed entry stands for writing and a dimmed one for
 * reading. One test needs no dialog and checks the merging of duplicate entries by itself.
 */
#include <gtest/gtest.h>

#include "controls/OVImageListBox_CMP.h"
#include "plugins/osapplication/OVVerbClassRelationsForm_FRM.h"
#include "tests/plugins/AdministrationFixture.h"

// The relations dialog between applets and the classes they require, over
// plug-ins of test verbs whose form classes require demo classes.

namespace {

// Each GUID serves twice, as the identity of a verb in a plug-in and as the target named in
// another form's RequiredGUIDs, so both places must use the same constant.
const QString VerbA = QStringLiteral("{A0000000-0000-0000-0000-00000000000A}");
const QString VerbB = QStringLiteral("{B0000000-0000-0000-0000-00000000000B}");
const QString VerbC = QStringLiteral("{C0000000-0000-0000-0000-00000000000C}");
const QString VerbD = QStringLiteral("{D0000000-0000-0000-0000-00000000000D}");

// A reads service events and calls B; B writes service events, reads steps and calls A back.
class TFormA : public TOVContainedForm {
  OV_CLASS(TFormA, TOVContainedForm)
 public:
  using TOVContainedForm::TOVContainedForm;
  // The second argument of Add tells writing from reading: false here, true where B adds the same
  // class.
  static void RequiredClasses(TOVRequiredClassesList& list) { list.Add(OleVariant(QStringLiteral("BOServiceEvent")), false, false); }
  static void RequiredGUIDs(QStringList& list) { list << VerbB; }
};
class TFormB : public TOVContainedForm {
  OV_CLASS(TFormB, TOVContainedForm)
 public:
  using TOVContainedForm::TOVContainedForm;
  static void RequiredClasses(TOVRequiredClassesList& list) {
    list.Add(OleVariant(QStringLiteral("BOServiceEvent")), true, false);
    list.Add(OleVariant(QStringLiteral("BOEventStep")), false, false);
  }
  // Closes the loop A to B to A, so following the required verbs ends only if those already
  // visited are remembered.
  static void RequiredGUIDs(QStringList& list) { list << VerbA; }
};
// C reads the base class of events only.
class TFormC : public TOVContainedForm {
  OV_CLASS(TFormC, TOVContainedForm)
 public:
  using TOVContainedForm::TOVContainedForm;
  static void RequiredClasses(TOVRequiredClassesList& list) { list.Add(OleVariant(QStringLiteral("BOEvent")), false, false); }
};

class TNamedVerb : public TVerbDouble {
 public:
  TNamedVerb(const QString& guid, const QString& name, const TOVContainedFormClass& form) : TVerbDouble(guid), Name(name) {
    // An empty form class is not registered and leaves FormClass at 0, which is how Action D comes
    // to have no form and so no required classes.
    FormClass = form ? RegisterContainedFormClass(form) : 0;
  }
  QString Get_Name() override { return Name; }
  QString Name;
};

class TRelationsPlugIn : public TPlugInDouble {
 public:
  explicit TRelationsPlugIn(const QString& guid) : GUID(guid) {}
  QString Get_GUID() override { return GUID; }
  void Add(const QString& verb, const QString& name, const TOVContainedFormClass& form) {
    // The new verb is held by the ComPtr in Verbs, so it lives as long as the plug-in keeps its
    // list.
    Verbs.push_back(ComPtr<IOVPlugInVerb>(static_cast<IOVPlugInVerb*>(new TNamedVerb(verb, name, form))));
  }
  QString GUID;
};

// Splits a list by its dimmed flag while keeping the order shown. An item without a TOVItemInfo
// object is left out of both halves, so tests that need the total use the item count instead.
QStringList Texts(TOVImageListBox* list, bool dimmed) {
  QStringList texts;
  for (int i = 0; i < list->Items().Count(); ++i) {
    auto* info = dynamic_cast<TOVItemInfo*>(list->Items().Objects(i));
    if (info && info->Dimmed == dimmed) texts << list->Items().Strings(i);
  }
  return texts;
}

class VerbClassRelationsTest : public AdministrationFixture {
 protected:
  void SetUp() override {
    AdministrationFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function only, so it has to be asked
    // for here before the code below relies on what the base prepared.
    if (HasFatalFailure()) return;
    auto* first = new TRelationsPlugIn(QStringLiteral("{11111111-0000-0000-0000-000000000001}"));
    first->Add(VerbA, QStringLiteral("Applet A"), TOVContainedFormClass::Of<TFormA>());
    // Deliberately wrong data for verb C: another name and A's form class. If the earlier plug-in
    // won, C would be listed as "Applet C old" and show A's classes.
    first->Add(VerbC, QStringLiteral("Applet C old"), TOVContainedFormClass::Of<TFormA>());
    auto* second = new TRelationsPlugIn(QStringLiteral("{22222222-0000-0000-0000-000000000002}"));
    second->Add(VerbB, QStringLiteral("Applet B"), TOVContainedFormClass::Of<TFormB>());
    // C is overridden by the later plug-in; D has no form.
    second->Add(VerbC, QStringLiteral("Applet C"), TOVContainedFormClass::Of<TFormC>());
    second->Add(VerbD, QStringLiteral("Action D"), TOVContainedFormClass());
    // The order decides which plug-in overrides the other: the second one's entry for verb C
    // replaces the first one's.
    browser->PlugIns = {ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(first)), ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(second))};
    browser->ListsPlugIns = true;
    LogOn(orvane::demo::kAdministrator);
    form = TOVForm::Create<TOVVerbClassRelationsForm>(TOVContainedFormArgs{
        QStringLiteral("Relations"), QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown()), {}, 0, {}});
    form->Show();
    form->AfterFormIsVisible();
  }
  void TearDown() override {
    // The form is still null when SetUp returned early. It is freed before the base fixture takes
    // down what the form was created on.
    if (form) form->Free();
    AdministrationFixture::TearDown();
  }
  // Selects by visible text. A missing text is a fatal failure, but it leaves only this helper, so
  // the calling test runs on. The callers read the dependent list straight afterwards, without
  // processing events.
  void Select(TOVImageListBox* list, const QString& text) {
    const int index = list->Items().IndexOf(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list->SetItemIndex(index);
  }
  TOVVerbClassRelationsForm* form = nullptr;
};

}  // namespace

TEST(VerbClassRelations, TheMergedFlagIsTheOrOfTheEntries) {
  // Each case lists the entries added and the result expected. False then true for class 5 gives
  // one entry with true, and true then false keeps it true. Adding 5, 6 and 5 again gives two
  // entries in the order first met, both false.
  const struct {
    std::vector<std::pair<int32_t, bool>> added;
    std::vector<std::pair<int32_t, bool>> merged;
  } cases[] = {
      {{{5, false}, {5, true}}, {{5, true}}},
      {{{5, true}, {5, false}}, {{5, true}}},
      {{{5, false}, {6, false}, {5, false}}, {{5, false}, {6, false}}},
  };
  for (const auto& c : cases) {
    std::vector<TOVMergedClass> merged;
    for (auto [id, flag] : c.added) MergeRequiredClass(merged, id, flag);
    std::vector<std::pair<int32_t, bool>> got;
    for (const TOVMergedClass& m : merged) got.emplace_back(m.ClassID, m.Flag);
    EXPECT_EQ(got, c.merged);
  }
}

TEST_F(VerbClassRelationsTest, OverriddenVerbsAreListedOnceAndClassesComeFromTheSession) {
  // The verbs were added as A, C, B, C, D and are expected sorted by name, which puts "Action D"
  // first. Verb C appears once, under the name from the later plug-in.
  EXPECT_EQ(Texts(form->VerbsListBox, false), (QStringList{"Action D", "Applet A", "Applet B", "Applet C"}));
  EXPECT_TRUE(form->ClassesListBox->Items().IndexOf(QStringLiteral("BOEvent")) >= 0);
  EXPECT_FALSE(form->VerbClassesListBox->isEnabled()) << "until a verb is selected";
}

TEST_F(VerbClassRelationsTest, AVerbShowsItsCalledVerbsClassesAndAncestorsThroughACycle) {
  QStringList visited;
  TOVRequiredClassesList required;
  // Visiting A adds one class and visiting B adds two, which makes 3. This list is not merged:
  // BOServiceEvent is in it twice, once read and once written.
  form->CollectRequiredClasses(VerbA, visited, required);
  EXPECT_EQ(visited, (QStringList{VerbA, VerbB})) << "B calls A back: visited once";
  EXPECT_EQ(required.Count(), 3);

  Select(form->VerbsListBox, QStringLiteral("Applet A"));
  EXPECT_TRUE(form->VerbClassesListBox->isEnabled());
  // Written by B, so not dimmed, and so is its base class; the step is only read.
  EXPECT_TRUE(Texts(form->VerbClassesListBox, false).contains(QStringLiteral("BOServiceEvent")));
  EXPECT_TRUE(Texts(form->VerbClassesListBox, false).contains(QStringLiteral("BOEvent")));
  EXPECT_TRUE(Texts(form->VerbClassesListBox, true).contains(QStringLiteral("BOEventStep")));
  Select(form->VerbsListBox, QStringLiteral("Applet C"));
  // C requires BOEvent itself and the dialog adds the ancestor DBLObj. Both are dimmed because C
  // only reads.
  EXPECT_EQ(Texts(form->VerbClassesListBox, true), (QStringList{"BOEvent", "DBLObj"})) << "with the root class";
  EXPECT_EQ(Texts(form->VerbClassesListBox, false), QStringList());
  Select(form->VerbsListBox, QStringLiteral("Action D"));
  EXPECT_EQ(form->VerbClassesListBox->Items().Count(), 0);
}

TEST_F(VerbClassRelationsTest, AClassListsTheVerbsRequiringItOrASubclass) {
  Select(form->ClassesListBox, QStringLiteral("BOServiceEvent"));
  EXPECT_TRUE(form->ClassVerbsListBox->isEnabled());
  // A itself only reads this class but is undimmed, because it calls B and B writes it.
  EXPECT_EQ(Texts(form->ClassVerbsListBox, false), (QStringList{"Applet A", "Applet B"}));
  EXPECT_EQ(Texts(form->ClassVerbsListBox, true), QStringList());
  Select(form->ClassesListBox, QStringLiteral("BOEvent"));
  // BOEvent is the base class, so A and B are listed through the subclass BOServiceEvent that B
  // writes. Applet C requires BOEvent directly and only reads it, so it is the dimmed one.
  EXPECT_EQ(Texts(form->ClassVerbsListBox, false), (QStringList{"Applet A", "Applet B"}));
  EXPECT_EQ(Texts(form->ClassVerbsListBox, true), QStringList{"Applet C"});
}
