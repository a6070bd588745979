/*
 * Checks which controls of a contained form become OLE drop targets and drag sources, and what a
 * drag from each kind of control offers. The fixture builds a chain in which each part needs the
 * one before: services double, browser double, host form, contained form. TDragServices plays the
 * drag manager: the form asks it which controls may be dragged, and at the start of a drag asks it
 * for data and formats. StartDrag runs the form's handler on a fresh drag object and returns what
 * was put on it, while the manager's Calls show what the form passed in.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <tuple>

#include "controls/OVCustomTreeView_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "framework/OVOleDragService_TLB.h"
#include "tests/framework/ContainedFormDoubles.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace contained_form_ole_drag_test {

// The number is handed out at run time, so the tests compare with this constant and not with a
// literal.
const uint16_t LinkFormat = RegisterClipboardFormat(QStringLiteral("ContainedFormOleDragTestLink"));

// One GetDragData call. It is filled by position, so the order of the members matters: handle and
// value stand last here, although the call takes the handle third.
struct TDragDataCall {
  QString controlName, className, tableName, fieldName, text;
  int32_t handle;
  OleVariant value;
};

// A drag manager that accepts the class names given and adds a link text
// after the text, as the top-tier extension does.
class TDragServices : public TImplements<TFormServicesDouble, IOVOleDragService, IOVOleDragManager> {
  OV_CLASS(TDragServices, TFormServicesDouble)
 public:
  bool CanDrag(const QString& controlName, const QString& className) override {
    // Throws before the control is noted, so a failing manager leaves Asked as it was.
    if (Failing) throw Exception(QStringLiteral("no extensions"));
    Asked << controlName;
    // Matches the exact class name: listing TEdit does not let a TDBEdit through.
    return Draggable.contains(className);
  }
  void GetDragData(const QString& controlName, const QString& className, int32_t handle, const QString& tableName,
                   const QString& fieldName, const OleVariant& value, const QString& text, OleVariant& data,
                   OleVariant& formats) override {
    // Noted before the failure, the other way round from CanDrag, so a test can tell that the form
    // did ask and then coped with the exception.
    Calls.push_back({controlName, className, tableName, fieldName, text, handle, value});
    if (Failing) throw Exception(QStringLiteral("extension failed"));
    // Two parallel arrays: element i of formats describes element i of data. For the control Units
    // with the text "12" they are {"12", "link:Units"} and {CF_TEXT, LinkFormat}.
    data = VarArrayOf({OleVariant(text), OleVariant(QStringLiteral("link:") + controlName)});
    formats = VarArrayOf({OleVariant(int32_t(CF_TEXT)), OleVariant(int32_t(LinkFormat))});
  }
  bool Get_Enabled() override { return Enabled; }
  void Set_Enabled(bool value) override { Enabled = value; }
  void RegisterExtension(IOVOleDragExtension*) override {}
  void UnregisterExtension(IOVOleDragExtension*) override {}

  QStringList Draggable, Asked;
  bool Enabled = true, Failing = false;
  std::vector<TDragDataCall> Calls;
};

// The host is created with nothing but an owner, so it finds its browser here. It must be set
// before the host is made, and is released after the host is freed.
ComPtr<IOVBrowserForm> g_browser;

class TDragHost : public TOVContainerForm {
  OV_CLASS(TDragHost, TOVContainerForm)
 public:
  // The pointer to the inner object is not kept; SetUp later gets the container interface by
  // asking the controler.
  explicit TDragHost(TComponent* owner) : TOVContainerForm(owner) { new TOVContainerFormInnerObject(FormControler()); }
  // Contained forms are placed directly on the host, whatever type of window is asked for.
  TWinControl* GetContainedFormWinControlByType(int32_t) override { return this; }
  QString GetHistoryRegistryKey() override { return QStringLiteral("\\Software\\Fennmoor\\Test\\DragHost"); }
  ComPtr<IOVBrowserForm> GetBrowserForm() override { return g_browser; }
};
// Registered during static initialisation, before a test creates the form. The loader is empty
// because the constructor does the set-up.
const TFormResourceRegistration hostResource(TDragHost::StaticClass(), [](TComponent&) {});

class TDragForm : public TOVContainedForm {
  OV_CLASS(TDragForm, TOVContainedForm)
 public:
  // Members are initialised in the order of their declaration, so the controls are created as
  // Edit, DBEdit, Grid, Tree, Units. The form is their owner, hence the plain pointers. Changing
  // the order may change the list of sources a test below expects.
  explicit TDragForm(const TOVContainedFormArgs& args)
      : TOVContainedForm(args),
        Data(new TTestDataSet(this)),
        Source(new TDataSource(this)),
        Edit(new TEdit(this, this)),
        DBEdit(new TDBEdit(this, this)),
        Grid(new TOVDBGrid(this, this)),
        Tree(new TOVCustomTreeView(this, this)),
        Units(new TOVUnitEdit(this, this)) {
    Edit->SetName(QStringLiteral("Edit"));
    DBEdit->SetName(QStringLiteral("DBEdit"));
    Grid->SetName(QStringLiteral("Grid"));
    Tree->SetName(QStringLiteral("Tree"));
    Units->SetName(QStringLiteral("Units"));
    // The single row supplies the "Bolt M8" that the edit and the grid drag.
    Data->AddRow({7, QStringLiteral("Bolt M8")});
    Data->Open();
    Source->SetDataSet(Data);
    DBEdit->SetDataSource(Source);
    DBEdit->SetDataField(QStringLiteral("Name"));
    Grid->SetDataSource(Source);
  }
  void CreateInnerObjects() override { new TOVContainedFormInnerObject(FormControler()); }

  TTestDataSet* Data;
  TDataSource* Source;
  TEdit* Edit;
  TDBEdit* DBEdit;
  TOVDBGrid* Grid;
  TOVCustomTreeView* Tree;
  TOVUnitEdit* Units;
};
const TFormResourceRegistration dragResource(TDragForm::StaticClass(), [](TComponent&) {});

class ContainedFormOleDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid());
    // Set before the first form is created and unset after the last is freed, so that it covers
    // their whole life.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TDragServices;
    // This reference keeps the plain services pointer valid until the fixture is destroyed, also
    // after g_browser is released.
    m_servicesHold = services->GetUnknown();
    g_browser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(new TFormBrowserDouble(services->GetUnknown())));
    host = TOVForm::Create<TDragHost>(nullptr);
    form = TOVForm::Create<TDragForm>(
        TOVContainedFormArgs{QStringLiteral("Drag"), QueryTo<IOVContainerForm>(host->FormControler()->GetUnknown())});
  }
  void TearDown() override {
    form->ContainedInterface()->Close();
    // Delivers the events that closing has posted while the host they may concern still exists.
    QCoreApplication::sendPostedEvents();
    host->Free();
    g_browser.Reset();
    qunsetenv("OV_REGISTRY_DIR");
  }
  // What a drag of control puts on the drag object: (format, text) in order.
  std::vector<std::pair<uint16_t, QString>> StartDrag(TWinControl* control) {
    // Declared before the drag object, which holds a pointer to it, and so destroyed after it.
    TOVDropSource source(control, {});
    TOVOleDragObject object(&source);
    // Passed as the base type: the handler has to find out for itself that this is an OLE drag
    // object. The last test passes one that is not.
    TDragObject* dragObject = &object;
    form->AutoRegisterOleStartDrag(control, dragObject);
    std::vector<std::pair<uint16_t, QString>> offered;
    for (const TOVDataValueInfos& value : source.Values()) offered.emplace_back(value.Format, value.Value.ToString());
    return offered;
  }

  TDragServices* services = nullptr;
  TDragHost* host = nullptr;
  TDragForm* form = nullptr;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
};

TEST_F(ContainedFormOleDragTest, AControlHasOneTargetAndOneSource) {
  form->RegisterOleDropTarget(form->Edit, {ovdeCopy});
  // The first registration wins: after copy and then move, one target with the copy effect is
  // left.
  form->RegisterOleDropTarget(form->Edit, {ovdeMove});
  form->RegisterOleDropSource(form->Edit, {});
  form->RegisterOleDropSource(form->Edit, {});
  ASSERT_EQ(form->OleDropTargets.size(), 1u);
  EXPECT_EQ(form->OleDropTargets[0]->Effects(), TOVDropEffects{ovdeCopy});
  EXPECT_TRUE(form->OleDropTargets[0]->Registered());
  EXPECT_EQ(form->OleDropSources.size(), 1u);
  form->UnregisterOleDropSource(form->Edit);
  // Unregistering a control that is no longer registered must do nothing.
  form->UnregisterOleDropSource(form->Edit);
  EXPECT_TRUE(form->OleDropSources.empty());
}

// The entries stay in both lists, but their control reads as null. Code that walks the lists has
// to expect that.
TEST_F(ContainedFormOleDragTest, AControlFreedBeforeItsFormLeavesItsTargetAndSourceWithoutIt) {
  auto* edit = new TEdit(form, form);
  form->RegisterOleDropTarget(edit, {ovdeCopy});
  form->RegisterOleDropSource(edit, {});
  ASSERT_EQ(form->OleDropSources.size(), 1u);
  edit->Free();
  EXPECT_EQ(form->OleDropTargets[0]->GetDropObject(), nullptr);
  EXPECT_EQ(form->OleDropSources[0]->GetDropObject(), nullptr);
  form->OleDropSources.clear();  // gives nothing back to the freed control
}

TEST_F(ContainedFormOleDragTest, TheControlsTheManagerAcceptsBecomeSourcesOnceTheFormIsVisible) {
  services->Draggable = {QStringLiteral("TEdit"), QStringLiteral("TOVCustomTreeView")};
  services->Enabled = false;
  form->AfterFormIsVisible();
  EXPECT_TRUE(form->OleDropSources.empty());  // dragging switched off: not even asked
  EXPECT_TRUE(services->Asked.isEmpty());

  services->Enabled = true;
  // A second call picks up the changed setting, so the first one has not fixed the result.
  form->AfterFormIsVisible();
  std::vector<TWinControl*> sources;
  for (const auto& source : form->OleDropSources) sources.push_back(source->GetDropObject());
  EXPECT_EQ(sources, (std::vector<TWinControl*>{form->Edit, form->Tree}));
  // Units was asked about and refused, so its absence from the sources is the manager's decision.
  EXPECT_TRUE(services->Asked.contains(QStringLiteral("Units")));

  // A failing manager makes no sources and raises nothing.
  form->OleDropSources.clear();
  services->Failing = true;
  EXPECT_NO_THROW(form->AfterFormIsVisible());
  EXPECT_TRUE(form->OleDropSources.empty());
}

TEST_F(ContainedFormOleDragTest, TheStartDragHandlerTakesValuesAndTextsByKindOfControl) {
  // Column 1 shows the Name field, so the grid drags the same text as the edit.
  form->Grid->SetSelectedIndex(1);
  TOVTreeNode* node = form->Tree->Items()->Add(nullptr, QStringLiteral("Plant A"));
  form->Tree->SetSelection(node);
  form->Units->SetIntegersOnly(true);
  form->Units->SetValue(12);
  struct Case {
    const char* name;
    TWinControl* control;
    const char* fieldName;
    OleVariant value;
    const char* text;
  };
  const Case cases[] = {
      {"data-aware edit", form->DBEdit, "Name", OleVariant(QStringLiteral("Bolt M8")), "Bolt M8"},
      {"grid with a selected field", form->Grid, "Name", OleVariant(QStringLiteral("Bolt M8")), "Bolt M8"},
      {"tree node", form->Tree, "", OleVariant(QStringLiteral("Plant A")), "Plant A"},
      {"integer unit edit", form->Units, "", OleVariant(QStringLiteral("12")), "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that Calls[0] belongs to this drag.
    services->Calls.clear();
    const auto offered = StartDrag(c.control);
    ASSERT_EQ(services->Calls.size(), 1u);
    const TDragDataCall& call = services->Calls[0];
    EXPECT_EQ(call.controlName, c.control->Name());
    EXPECT_EQ(call.className, c.control->ClassName());
    EXPECT_EQ(call.handle, int32_t(c.control->Handle()));
    // No table name is passed, not even for the data-aware controls.
    EXPECT_EQ(call.tableName, QString());
    EXPECT_EQ(call.fieldName, QLatin1String(c.fieldName));
    // Compared as texts, so the type inside the variant is not checked.
    EXPECT_EQ(call.value.ToString(), c.value.ToString());
    EXPECT_EQ(call.text, QLatin1String(c.text));
    // The manager's formats in its order, the text first.
    EXPECT_EQ(offered, (std::vector<std::pair<uint16_t, QString>>{
                           {CF_TEXT, QLatin1String(c.text)}, {LinkFormat, QStringLiteral("link:") + c.control->Name()}}));
  }

  // A decimal unit edit drags its value as the locale's floating-point text.
  form->Units->SetIntegersOnly(false);
  form->Units->SetDecimals(2);
  form->Units->SetMax(form->Units->Min());  // no range
  // The decimal separator follows the locale, but thousands are not grouped: 1234567.25 becomes
  // "1234567,25" in German, not "1.234.567,25".
  const std::tuple<const char*, double, const char*> decimals[] = {
      {"en_US", 12.5, "12.5"},
      {"en_US", 1234567.25, "1234567.25"},
      {"de_DE", 12.5, "12,5"},
      {"de_DE", 1234567.25, "1234567,25"},
  };
  for (const auto& [locale, value, text] : decimals) {
    // Holds for one round of the loop, so it covers both setting the value and the drag that turns
    // it into text.
    TFormatSettingsScope settings(TFormatSettings::FromLocale(QLocale(QLatin1String(locale))));
    form->Units->SetValue(value);
    services->Calls.clear();
    StartDrag(form->Units);
    EXPECT_EQ(services->Calls.at(0).text, QLatin1String(text)) << locale << " " << value;
  }

  // A grid without a selected field: its dataset but no field, an empty text and no value.
  form->Grid->SetSelectedIndex(-1);
  services->Calls.clear();
  StartDrag(form->Grid);
  EXPECT_EQ(services->Calls.at(0).fieldName, QString());
  EXPECT_EQ(services->Calls.at(0).text, QString());
  EXPECT_TRUE(services->Calls.at(0).value.IsNull());
}

TEST_F(ContainedFormOleDragTest, ManagerFailuresAndPlatformDragObjectsLeaveTheDragEmpty) {
  services->Failing = true;
  EXPECT_TRUE(StartDrag(form->Edit).empty());
  // The manager was asked once and failed; the drag went on with nothing to offer.
  EXPECT_EQ(services->Calls.size(), 1u);

  services->Failing = false;
  services->Calls.clear();
  TDragControlObject platformObject(form->Edit);
  TDragObject* dragObject = &platformObject;
  // The platform's own drag object cannot carry OLE data, so the manager is not asked and the
  // object stays in place.
  form->AutoRegisterOleStartDrag(form->Edit, dragObject);
  EXPECT_TRUE(services->Calls.empty());
  EXPECT_EQ(dragObject, &platformObject);
}

}  // namespace contained_form_ole_drag_test
