// The classes a form shows, walked from its tables' field paths over the
// small demo database's classes, and the fields the data applet classes of
// the browser's verbs require.

#include <gtest/gtest.h>

#include <QtCore/QMap>
#include <set>

#include "foundation/OVIntegerList_UNT.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "tests/osframework/AnsweringSession.h"
#include "tests/osframework/DataAppletFixture.h"

namespace {

// A set makes the comparisons independent of the list's order; it would also hide an id listed
// twice.
std::set<int32_t> Ids(const TOVSortedIntegerList& list) {
  std::set<int32_t> ids;
  for (int32_t i = 0; i < list.Count(); ++i) ids.insert(list.Items(i));
  return ids;
}

struct TTableSpec {
  const char* className;  // "" for a table of no class
  std::vector<const char*> fields;
};

class OSUtilsTest : public DataAppletFixture {
 protected:
  std::set<int32_t> IdsOf(const std::vector<const char*>& classNames) {
    std::set<int32_t> ids;
    for (const char* name : classNames) ids.insert(session->GetClassID(QString::fromLatin1(name)));
    return ids;
  }
  // An applet without tables of its own, with tables of these classes and fields in its transactions.
  TDemoDataApplet* AppletWith(const std::vector<TTableSpec>& tables) {
    // The applet owns the tables and fields made below, so nothing here frees them.
    auto* applet = Make<TDemoDataApplet>(QStringLiteral("Paths"), Intf(view).get());
    for (const TTableSpec& spec : tables) {
      auto* table = new TOVTable(applet);
      table->SetTableName(QString::fromLatin1(spec.className));
      table->SetTransaction(applet->BRTriggerTransaction.get());
      for (const char* name : spec.fields) {
        // The fields are made by hand and the tables are never opened: the walk needs only class
        // names and field paths, not data.
        auto* field = new TStringField(applet);
        field->SetFieldName(QString::fromLatin1(name));
        field->SetDataSet(table);
      }
    }
    return applet;
  }
};

// A segment adds the class it leads to only if the next segment is found there. With
// "siteP.siteGroupP.code", siteGroupP is found in BOSite and code in BOSiteGroup, so both join
// BOWarehouse. With "siteP.siteGroupP" nothing follows the last reference, so BOSiteGroup stays
// out.
TEST_F(OSUtilsTest, FieldPathsAddTheClassesInWhichALaterSegmentIsFound) {
  const struct {
    const char* name;
    std::vector<TTableSpec> tables;
    // Decides which of two related classes stays: the ancestor when false, the descendant when
    // true. Each is tried in both table orders, as the result must not depend on which comes
    // first.
    bool byDescendants;
    std::vector<const char*> expected;
  } cases[] = {
      {"two references", {{"BOWarehouse", {"siteP.siteGroupP.code"}}}, false, {"BOWarehouse", "BOSite", "BOSiteGroup"}},
      {"a reference alone", {{"BOWarehouse", {"siteP"}}}, false, {"BOWarehouse"}},
      {"a reference last", {{"BOWarehouse", {"siteP.siteGroupP"}}}, false, {"BOWarehouse", "BOSite"}},
      {"a bracketed class", {{"BOWarehouse", {"[BOItem].code"}}}, false, {"BOWarehouse", "BOItem"}},
      {"an unclosed bracket", {{"BOWarehouse", {"[BOItem.code"}}}, false, {"BOWarehouse"}},
      {"an unknown bracketed class", {{"BOWarehouse", {"[NoSuchClass].code"}}}, false, {"BOWarehouse"}},
      {"unknown and id segments", {{"BOWarehouse", {"siteP.noSuchField", "siteP.id"}}}, false, {"BOWarehouse"}},
      {"a table of no class", {{"", {"code"}}}, false, {}},
      {"a listed ancestor", {{"BOWarehouseItem", {}}, {"BOWarehouseSKUItem", {}}}, false, {"BOWarehouseItem"}},
      {"an ancestor after its descendant", {{"BOWarehouseSKUItem", {}}, {"BOWarehouseItem", {}}}, false,
       {"BOWarehouseItem"}},
      {"by descendants, a descendant after", {{"BOWarehouseItem", {}}, {"BOWarehouseSKUItem", {}}}, true,
       {"BOWarehouseSKUItem"}},
      {"by descendants, a listed descendant", {{"BOWarehouseSKUItem", {}}, {"BOWarehouseItem", {}}}, true,
       {"BOWarehouseSKUItem"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new applet and a new list, so no class is carried over from the case
    // before.
    TDemoDataApplet* applet = AppletWith(c.tables);
    TOVSortedIntegerList list;
    GetClassesUsedByForm(applet, document->Session.get(), list, false, c.byDescendants);
    EXPECT_EQ(Ids(list), IdsOf(c.expected));
  }
}

// BOSite is left out both as a table's class and as a step of a path. The path still goes on
// through it, as BOSiteGroup is reached only by way of BOSite.
TEST_F(OSUtilsTest, TransientClassesAreNeverAdded) {
  ComPtr<TAnsweringSession> answering =
      AnsweringSession(document->Session.get(), QString::fromLatin1(orvane::demo::kScenario));
  answering->Transient.insert(session->GetClassID(QStringLiteral("BOSite")));
  TDemoDataApplet* applet = AppletWith({{"BOWarehouse", {"siteP.siteGroupP.code"}}, {"BOSite", {"code"}}});
  TOVSortedIntegerList list;
  GetClassesUsedByForm(applet, static_cast<IOVSession*>(answering.get()), list, false, false);
  EXPECT_EQ(Ids(list), IdsOf({"BOWarehouse", "BOSiteGroup"}));
}

// Data applet classes that require fields, and a verb whose form class is overridden.
class TRequiringSitesApplet : public TDemoDataApplet {
  OV_CLASS(TRequiringSitesApplet, TDemoDataApplet)
 public:
  using TDemoDataApplet::TDemoDataApplet;
  // Static, so the fields can be asked for without creating an applet. The last two entries name
  // an unknown class and an unknown field, and neither may reach the result.
  static void RequiredFields(TOVRequiredFieldsList& list) {
    list.Add(OleVariant(QStringLiteral("BOSite")), QStringLiteral("code"), false);
    list.Add(OleVariant(ItemClassID), QStringLiteral("description"), true);  // by number
    list.Add(OleVariant(QStringLiteral("NoSuchClass")), QStringLiteral("code"), false);
    list.Add(OleVariant(QStringLiteral("BOSite")), QStringLiteral("noSuchField"), false);
  }
  // Known only once a session is open, so the test sets it before the fields are collected.
  static inline int32_t ItemClassID = 0;
};
// Repeats BOSite's code, which must not be listed twice, and adds a second field to BOItem, which
// the other class names by number.
class TRequiringStockApplet : public TDemoDataApplet {
  OV_CLASS(TRequiringStockApplet, TDemoDataApplet)
 public:
  using TDemoDataApplet::TDemoDataApplet;
  static void RequiredFields(TOVRequiredFieldsList& list) {
    list.Add(OleVariant(QStringLiteral("BOSite")), QStringLiteral("code"), false);
    list.Add(OleVariant(QStringLiteral("BOItem")), QStringLiteral("code"), false);
  }
};
// Its BOWarehouse entry must not appear: a verb with an overridden verb counts with the form class
// of that one.
class TOverriddenApplet : public TDemoDataApplet {
  OV_CLASS(TOverriddenApplet, TDemoDataApplet)
 public:
  using TDemoDataApplet::TDemoDataApplet;
  static void RequiredFields(TOVRequiredFieldsList& list) {
    list.Add(OleVariant(QStringLiteral("BOWarehouse")), QStringLiteral("code"), false);
  }
};
// Constructing these objects registers the classes; it happens at start-up, before a test can look
// them up.
const TOVDataAppletClassRegistration<TRequiringSitesApplet> requiringSitesOperations;
const TOVDataAppletClassRegistration<TRequiringStockApplet> requiringStockOperations;
const TOVDataAppletClassRegistration<TOverriddenApplet> overriddenOperations;

class TFormClassVerb : public TVerbDouble {
 public:
  // Without a second argument the verb overrides nothing and Get_OverriddenVerb returns null.
  TFormClassVerb(const TOVContainedFormClass& formClass, ComPtr<IOVPlugInVerb> overridden = {})
      : TVerbDouble(QString()), Overridden(std::move(overridden)) {
    FormClass = RegisterContainedFormClass(formClass);
  }
  ComPtr<IOVPlugInVerb> Get_OverriddenVerb() override { return Overridden; }
  ComPtr<IOVPlugInVerb> Overridden;
};

class TPlugInsBrowser : public TMDBrowser {
 public:
  using TMDBrowser::TMDBrowser;
  int32_t Get_PlugInCount() override { return int32_t(PlugIns.size()); }
  // An index out of range throws here, so a wrong loop over the plug-ins fails the test instead of
  // reading past the end.
  ComPtr<IOVPlugIn> Get_PlugIns(int32_t index) override { return PlugIns.at(size_t(index)); }
  std::vector<ComPtr<IOVPlugIn>> PlugIns;
};

template <class T>
ComPtr<IOVPlugInVerb> VerbOf(ComPtr<IOVPlugInVerb> overridden = {}) {
  return ComPtr<IOVPlugInVerb>(new TFormClassVerb(TOVContainedFormClass::Of<T>(), std::move(overridden)));
}

// Two plug-ins with four verbs cover a data applet, a form that is none, an overriding verb and a
// class whose fields overlap with the first one's.
TEST_F(OSUtilsTest, RequiredFieldsOfAllVerbsMakeOneEntryPerClassAndField) {
  TRequiringSitesApplet::ItemClassID = session->GetClassID(QStringLiteral("BOItem"));
  auto* first = new TPlugInDouble;
  // The raw pointer reaches the double's own members, while this reference keeps the object alive.
  ComPtr<IOVPlugIn> firstHold(static_cast<IOVPlugIn*>(first));
  first->Verbs = {VerbOf<TRequiringSitesApplet>(), VerbOf<TDataAppletView>()};  // the view is no data applet
  auto* second = new TPlugInDouble;
  ComPtr<IOVPlugIn> secondHold(static_cast<IOVPlugIn*>(second));
  second->Verbs = {VerbOf<TOverriddenApplet>(VerbOf<TRequiringSitesApplet>()), VerbOf<TRequiringStockApplet>()};
  auto* plugInsBrowser = new TPlugInsBrowser(services->GetUnknown());
  ComPtr<IOVBrowserForm> browserHold(static_cast<IOVBrowserForm*>(plugInsBrowser));
  plugInsBrowser->PlugIns = {firstHold, secondHold};

  // Each string is a class name, and the object beside it is the list of that class's field names.
  std::unique_ptr<TStringList> fields = GetAllRequiredFields(browserHold.get(), document->Session.get());
  QMap<QString, QStringList> found;
  for (int32_t i = 0; i < fields->Count(); ++i) {
    const auto* names = static_cast<TStringList*>(fields->Objects(i));
    // Names are appended, so a field listed twice for a class would show up as a second name and
    // fail the comparison.
    for (int32_t j = 0; j < names->Count(); ++j) found[fields->Strings(i)] << names->Strings(j);
  }
  // BOItem joins code, required by name, with description, required by number. BOSite's code is
  // required by three verbs, one of them through its overridden verb, and appears once.
  const QMap<QString, QStringList> expected{{QStringLiteral("BOItem"), {QStringLiteral("code"), QStringLiteral("description")}},
                                            {QStringLiteral("BOSite"), {QStringLiteral("code")}}};
  EXPECT_EQ(found, expected);
  // Takes the smart pointer by reference and leaves it null, so nothing is released a second time
  // at the end of the test.
  FreeRequiredFieldList(fields);
  EXPECT_FALSE(fields);
}

}  // namespace
