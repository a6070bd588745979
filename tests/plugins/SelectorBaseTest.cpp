// The selector applet base: its neutral answers through IOVPickerAppletForm,
// the forwarding of each method, the invalid-cast failure of a controller
// whose form is no selector, and the structure check, over the small demo
// database.

#include <gtest/gtest.h>

#include "foundation/OVLookupDataSet_UNT.h"
#include "pickers/OVTreeViewPickerStructure_CMP.h"
#include "platform/com/Exceptions.h"
#include "plugins/core/OVPickerAppletForm_FRM.h"
#include "tests/osframework/DataAppletFixture.h"
#include "tests/plugins/ClerkSession.h"

namespace {

// A selector that overrides nothing.
class TBareSelector : public TOVPickerAppletForm {
  OV_CLASS(TBareSelector, TOVPickerAppletForm)
 public:
  using TOVPickerAppletForm::TOVPickerAppletForm;
};

// A selector that writes down every operation it is asked, with its arguments.
class TRecordingSelector : public TOVPickerAppletForm {
  OV_CLASS(TRecordingSelector, TOVPickerAppletForm)
 public:
  using TOVPickerAppletForm::TOVPickerAppletForm;

  // A bool goes through arg as an integer, so true is logged as "1" and false as "0".
  void SetDragEnabled(bool value) override { Log << QStringLiteral("SetDragEnabled %1").arg(value); }
  void SetMultiSelect(bool value) override { Log << QStringLiteral("SetMultiSelect %1").arg(value); }
  // Fixed answers, whatever was set before. The getters return different numbers, 7 and 3, so a
  // call that reached the wrong method would show.
  bool GetMultiSelect() override { return true; }
  void SetSelectorFlag(bool value) override { Log << QStringLiteral("SetSelectorFlag %1").arg(value); }
  int32_t GetSelectedCount() override { return 7; }
  int32_t GetSelectedView() override { return 3; }
  void SetSelectedView(int32_t viewNumber) override {
    // Throws before writing to the log, so a refused call leaves no entry. This is the one
    // operation here that can fail.
    if (viewNumber < 0) throw Exception(QStringLiteral("No view %1").arg(viewNumber));
    Log << QStringLiteral("SetSelectedView %1").arg(viewNumber);
  }
  void NodeAdded(const QString& parentToken, int32_t parentID, const QString& token, int32_t recordID,
                 const QString& text) override {
    // The arg calls are chained, so a text holding a marker such as "%5" would be filled in by a
    // later call. Tokens and texts used with this log must contain no percent markers.
    Log << QStringLiteral("NodeAdded %1 %2 %3 %4 %5").arg(parentToken).arg(parentID).arg(token).arg(recordID).arg(text);
  }
  void AddView(const QString& viewName) override { Log << QStringLiteral("AddView ") + viewName; }
  void NodeDeleted(const QString& token, int32_t recordID) override {
    Log << QStringLiteral("NodeDeleted %1 %2").arg(token).arg(recordID);
  }
  void RemoveViewByNumber(int32_t viewNumber) override { Log << QStringLiteral("RemoveViewByNumber %1").arg(viewNumber); }
  void RemoveView(const QString& viewName) override { Log << QStringLiteral("RemoveView ") + viewName; }
  void ClearViews() override { Log << QStringLiteral("ClearViews"); }
  void LocateNode(const QString& token, int32_t recordID) override {
    Log << QStringLiteral("LocateNode %1 %2").arg(token).arg(recordID);
  }
  void NodeModified(const QString& token, int32_t recordID, const QString& text) override {
    Log << QStringLiteral("NodeModified %1 %2 %3").arg(token).arg(recordID).arg(text);
  }
  void NodeMoved(const QString& token, int32_t recordID, const QString& newParentToken, int32_t newParentID) override {
    Log << QStringLiteral("NodeMoved %1 %2 %3 %4").arg(token).arg(recordID).arg(newParentToken).arg(newParentID);
  }

  // One line per call in the order of arrival, so comparing it checks both the sequence and the
  // arguments.
  QStringList Log;
};

// A form class needs a registered resource before it can be created. These selectors have no
// controls, so the function that would build them does nothing.
const TFormResourceRegistration bareResource(TBareSelector::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration recordingResource(TRecordingSelector::StaticClass(), [](TComponent&) {});

class SelectorBaseTest : public DataAppletFixture {
 protected:
  template <class T>
  T* MakeSelector() {
    // Template on the form class, so that the bare and the recording selector are created in the
    // same way and returned with their own type.
    return Make<T>(QStringLiteral("Selector"), Intf(view).get());
  }
  // The tests call through this interface instead of the C++ object, so the conversion of
  // Booleans, strings and exceptions is part of what they check.
  static ComPtr<IOVPickerAppletForm> Picker(TOVContainerForm* form) { return Intf<IOVPickerAppletForm>(form); }

  // A structure of one level per data set.
  TOVTreeViewPickerStructure* Structure(TComponent* owner, std::initializer_list<TDataSet*> dataSets) {
    // Structure, data sources and levels are built for the given owner; the tests pass the
    // selector, so nothing is deleted by hand.
    auto* structure = new TOVTreeViewPickerStructure(owner);
    int n = 0;
    for (TDataSet* dataSet : dataSets) {
      // Each level gets its own data source even when two levels name the same data set, as in the
      // "lookup levels only" case.
      auto* source = new TDataSource(owner);
      source->SetDataSet(dataSet);
      TOVPickerLevel* level = structure->Structure().Add();
      // Numbering starts at 1, so the parent "0" is no level's ID and all levels stand side by
      // side at the top. Three data sets give the IDs 1, 2 and 3.
      level->ID = QString::number(++n);
      level->ParentID = QStringLiteral("0");
      level->Datasource = source;
    }
    return structure;
  }
  // The table is only named, not opened. An empty class name is allowed and gives the table
  // without a class that one case needs.
  static TOVTable* Table(TComponent* owner, const QString& className) {
    auto* table = new TOVTable(owner);
    table->SetTableName(className);
    return table;
  }
};

TEST_F(SelectorBaseTest, ASelectorThatOverridesNothingAnswersTheNeutralDefaultsWhateverItIsTold) {
  TBareSelector* selector = MakeSelector<TBareSelector>();
  ComPtr<IOVPickerAppletForm> picker = Picker(selector);
  ASSERT_TRUE(picker);
  // Run before and after the calls, so the same expectations show that none of them left a trace.
  auto expectNeutral = [&] {
    EXPECT_EQ(picker->Get_DragEnabled(), OleFalse);
    EXPECT_EQ(picker->Get_IsDragAttempted(), OleFalse);
    EXPECT_EQ(picker->Get_MultiSelect(), OleFalse);
    // The one Boolean whose default is True; the others start as False.
    EXPECT_EQ(picker->Get_SelectorFlag(), OleTrue);
    EXPECT_EQ(picker->Get_SelectedCount(), 0);
    // -1 stands for no view, since 0 would be a valid view number.
    EXPECT_EQ(picker->Get_SelectedView(), -1);
  };
  expectNeutral();
  picker->Set_DragEnabled(OleTrue);
  picker->Set_MultiSelect(OleTrue);
  picker->Set_SelectorFlag(OleFalse);  // the flag stays True
  picker->Set_SelectedView(2);
  picker->AddView(QStringLiteral("All Items"));
  // An empty token with the id -1 is passed where a node has no parent.
  picker->NodeAdded({}, -1, QStringLiteral("BOSite.Id"), 5, {});
  picker->NodeModified(QStringLiteral("BOSite.Id"), 5, QStringLiteral("S"));
  picker->NodeMoved(QStringLiteral("BOSite.Id"), 5, {}, -1);
  picker->NodeDeleted(QStringLiteral("BOSite.Id"), 5);
  picker->LocateNode(QStringLiteral("BOSite.Id"), 5);
  picker->RemoveView(QStringLiteral("All Items"));
  picker->RemoveViewByNumber(0);
  picker->ClearViews();
  expectNeutral();
}

TEST_F(SelectorBaseTest, EveryMethodForwardsItsArgumentsInOrderAndBooleansAreTrueWhenNonZero) {
  TRecordingSelector* selector = MakeSelector<TRecordingSelector>();
  ComPtr<IOVPickerAppletForm> picker = Picker(selector);
  // An OLE Boolean is a 16-bit number, and callers may send any non-zero value for true. -32768
  // has only its top bit set, so a test of the low byte would take it for false, and a comparison
  // with -1 would miss 1, 2 and 0x7fff.
  for (TOleBool value : {TOleBool(1), TOleBool(-1), TOleBool(2), TOleBool(0x7fff), TOleBool(-32768)})
    picker->Set_MultiSelect(value);
  picker->Set_MultiSelect(0);
  // 5 is neither 1 nor -1, yet it has to arrive as true and be logged as 1.
  picker->Set_DragEnabled(5);
  picker->Set_SelectorFlag(0);
  picker->Set_SelectedView(4);
  // Every argument has a value of its own, so two swapped arguments would change the logged line.
  picker->NodeAdded(QStringLiteral("P"), 1, QStringLiteral("T"), 2, QStringLiteral("text"));
  picker->NodeModified(QStringLiteral("T"), 2, QStringLiteral("new"));
  picker->NodeMoved(QStringLiteral("T"), 2, QStringLiteral("Q"), 3);
  picker->NodeDeleted(QStringLiteral("T"), 2);
  picker->LocateNode(QStringLiteral("T"), 9);
  picker->AddView(QStringLiteral("Family/Warehouse"));
  picker->RemoveView(QStringLiteral("Item/Warehouse"));
  picker->RemoveViewByNumber(6);
  picker->ClearViews();
  // The five non-zero values give five lines with 1 and the single zero gives the line with 0. The
  // other calls follow once each, in the order made.
  EXPECT_EQ(selector->Log,
            QStringList({"SetMultiSelect 1", "SetMultiSelect 1", "SetMultiSelect 1", "SetMultiSelect 1",
                         "SetMultiSelect 1", "SetMultiSelect 0", "SetDragEnabled 1", "SetSelectorFlag 0",
                         "SetSelectedView 4", "NodeAdded P 1 T 2 text", "NodeModified T 2 new", "NodeMoved T 2 Q 3",
                         "NodeDeleted T 2", "LocateNode T 9", "AddView Family/Warehouse", "RemoveView Item/Warehouse",
                         "RemoveViewByNumber 6", "ClearViews"}));
  // Outgoing Booleans are -1 exactly; numbers pass unchanged.
  EXPECT_EQ(picker->Get_MultiSelect(), -1);
  EXPECT_EQ(picker->Get_SelectedCount(), 7);
  EXPECT_EQ(picker->Get_SelectedView(), 3);
}

TEST_F(SelectorBaseTest, AnExceptionOfAnOperationReachesTheCallerAsTheCallsError) {
  TRecordingSelector* selector = MakeSelector<TRecordingSelector>();
  try {
    // The selector throws an ordinary Exception. It crosses the interface as a failure code with
    // its text, and the calling side raises it again as an EOleException.
    Picker(selector)->Set_SelectedView(-3);
    FAIL() << "the operation's exception was swallowed";
  } catch (const EOleException& e) {
    // The code is the general one for exceptions that carry no code of their own; the message is
    // what tells the caller the reason.
    EXPECT_EQ(e.ErrorCode(), E_UNEXPECTED);
    EXPECT_EQ(e.Message(), QStringLiteral("No view -3"));
  }
  EXPECT_TRUE(selector->Log.isEmpty());
}

TEST_F(SelectorBaseTest, AControllerWhoseFormIsNoSelectorFailsEveryCallWithTheInvalidCastError) {
  TDemoSitesApplet* sites = Sites(QStringLiteral("Sites"));
  // Gives the controller of an ordinary applet the selector interface although its form is no
  // selector. The object joins the controller it is passed, so the pointer is not kept here.
  new TOVPickerAppletFormInnerObject(sites->FormControler());
  ComPtr<IOVPickerAppletForm> picker = Picker(sites);
  // Asking for the interface still succeeds; the mismatch comes to light only when a method needs
  // the form.
  ASSERT_TRUE(picker);
  // A sample of the different shapes: reading, setting, passing several arguments, and passing
  // none.
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"Get_SelectorFlag", [&] { picker->Get_SelectorFlag(); }},
      {"Set_MultiSelect", [&] { picker->Set_MultiSelect(OleTrue); }},
      {"Get_SelectedCount", [&] { picker->Get_SelectedCount(); }},
      {"NodeAdded", [&] { picker->NodeAdded({}, -1, QStringLiteral("BOSite.Id"), 1, {}); }},
      {"ClearViews", [&] { picker->ClearViews(); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    try {
      call();
      // ADD_FAILURE records the failure and goes on, so the remaining calls are still tried; FAIL
      // would leave the test.
      ADD_FAILURE() << "the call succeeded";
    } catch (const EOleException& e) {
      EXPECT_EQ(e.ErrorCode(), E_UNEXPECTED);
      // The same code as for other exceptions, so the message is what identifies the failed cast.
      EXPECT_EQ(e.Message(), QStringLiteral("Invalid class typecast"));
    }
  }
}

TEST_F(SelectorBaseTest, AStructureIsAvailableWhenTheUserMayReadTheClassOfEveryTableLevel) {
  // The clerk's session has to be in place before the selector is made, because availability is
  // judged by the rights of this user.
  document->Session = ClerkSession(database.get(), kDemoAdminPassword);
  TBareSelector* selector = MakeSelector<TBareSelector>();

  auto* lookup = new TOVLookupDataSet(selector);
  TOVTable* sites = Table(selector, QStringLiteral("BOSite"));
  TOVTable* warehouses = Table(selector, QStringLiteral("BOWarehouse"));
  TOVTable* buyers = Table(selector, QStringLiteral("BOBuyerPlanner"));
  TOVTable* unnamed = Table(selector, {});
  // A missing structure is unavailable, while one without levels passes because nothing in it is
  // refused. Lookup levels need no right. With {sites, buyers} the first table is readable and the
  // second is not, so the answer is false: one refused level is enough, wherever it stands.
  const struct {
    const char* name;
    TOVTreeViewPickerStructure* structure;
    bool available;
  } cases[] = {
      {"none", nullptr, false},
      {"no levels", Structure(selector, {}), true},
      {"lookup levels only", Structure(selector, {lookup, lookup}), true},
      {"readable tables and a lookup", Structure(selector, {sites, lookup, warehouses}), true},
      {"a table of a class the clerk may not read", Structure(selector, {sites, buyers}), false},
      {"a table without a class", Structure(selector, {lookup, unnamed}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(selector->IsStructureAvailable(c.structure), c.available);
  }
}

}  // namespace
