// The Warehouse Detail applet over a copy of the small demo under a master
// the test writes: the warehouse shown, the calendar chooser limited to the
// warehouse's site, calendars cleared but never typed, and the same id not
// loaded again.

#include <QtTest/QTest>

#include "controls/OVDBButtonEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "data/OVFilter_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/multisite/OVMultiSiteProcessModelingPlugin_CO.h"
#include "plugins/multisite/OVWarehouseDetail_FRM.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/PlugInViewFixture.h"

namespace {

class TWarehouseServices : public TPlugInServicesDouble {
  OV_CLASS(TWarehouseServices, TPlugInServicesDouble)
 public:
  // Adds the plug-in's string table to the texts the base double already holds, so that the applet
  // finds its own texts by number.
  TWarehouseServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_MULTISITE_STRINGS))); }
};

class WarehouseDetailTest : public TPlugInViewFixture<TOVMultiSiteProcessModelingPlugin, TWarehouseServices> {
 protected:
  // When the applet does not open, the messages the services logged are reported as failures to
  // give the reason, and the result is null. The form is really shown, because isVisible is false
  // in Qt for a child of a hidden window.
  TOVWarehouseDetail* Open() {
    auto* form = dynamic_cast<TOVWarehouseDetail*>(Execute(WarehouseDetailVerbGUID));
    if (!form)
      for (const auto& logged : services->Logged) ADD_FAILURE() << logged.second.toStdString();
    if (form) {
      form->SetBounds(0, 0, 600, 360);
      form->Show();
    }
    QCoreApplication::processEvents();
    return form;
  }
  // Each call creates a new master with its own name, Master1, Master2 and so on, puts the id into
  // its data and notifies the form directly. A repeated id therefore comes from a different
  // master, and the form has to recognise it by its value.
  void Show(TOVWarehouseDetail* form, int32_t warehouse) {
    auto* master = TOVForm::Create<TDemoSitesApplet>(
        TOVContainedFormArgs{QStringLiteral("Master%1").arg(++m_masters), Container(view), plugIn, 1, {}});
    ComPtr<IOVMasterData> context = master->GetMasterInterface();
    context->Add(QStringLiteral("BOWarehouse.Id"), 0, OleVariant(warehouse));
    form->Notified(context.get(), true);
    QCoreApplication::processEvents();
  }
  // The ids of the class whose field holds the value, as the applet's transaction sees them.
  static QList<int32_t> Ids(TOVWarehouseDetail* form, const char* className, const char* field, const OleVariant& value) {
    TOVTable table(nullptr);
    table.SetTransaction(form->GetTopBRTriggerTransaction().get());
    table.SetTableName(QString::fromLatin1(className));
    // A null field means no filter, so the ids of the whole class come back and the value is
    // ignored. The filter is set before Open so that it applies to the rows loaded.
    if (field) AddOVFilter(table, QString::fromLatin1(field), ovapicoEqual, value);
    table.Open();
    QList<int32_t> ids;
    for (table.First(); !table.Eof(); table.Next()) ids << table.GetRecordID();
    return ids;
  }
  // Leaves the table at its end and not on the row it had, which does no harm for the chooser's
  // table but would for one whose current row is still needed.
  static QList<int32_t> Rows(TOVTable& table) {
    QList<int32_t> ids;
    for (table.First(); !table.Eof(); table.Next()) ids << table.GetRecordID();
    return ids;
  }

 private:
  int m_masters = 0;
};

TEST_F(WarehouseDetailTest, TheWarehouseShowsAndItsCalendarsComeFromItsSiteOnly) {
  TOVWarehouseDetail* form = Open();
  ASSERT_TRUE(form);
  const QList<int32_t> warehouses = Ids(form, "BOWarehouse", nullptr, {});
  ASSERT_FALSE(warehouses.isEmpty());
  const int32_t warehouse = warehouses.front();
  Show(form, warehouse);
  TOVTable& table = *form->WarehouseTable;
  ASSERT_TRUE(table.Active());
  EXPECT_EQ(table.GetRecordID(), warehouse);
  EXPECT_EQ(form->CodeEdit->Text(), table.FieldByName(QStringLiteral("code"))->AsString());
  EXPECT_EQ(form->SiteEdit->Text(), table.FieldByName(QStringLiteral("siteP.code"))->AsString());
  EXPECT_FALSE(form->SiteEdit->Text().isEmpty());
  EXPECT_TRUE(form->CodeEdit->ReadOnly());
  EXPECT_FALSE(form->DescriptionEdit->ReadOnly());
  EXPECT_TRUE(form->ShippingCalendarEdit->isVisible());
  EXPECT_TRUE(form->DefaultStorageEdit->isVisible());
  const OleVariant site = table.FieldByName(QStringLiteral("siteP"))->Value();
  const QList<int32_t> ofSite = Ids(form, "BOCalendar", "siteP", site);
  ASSERT_FALSE(ofSite.isEmpty());
  // Without calendars at other sites, a chooser with no filter would pass the comparison below as
  // well.
  EXPECT_LT(ofSite.size(), Ids(form, "BOCalendar", nullptr, {}).size()) << "other sites have calendars too";
  EXPECT_EQ(Rows(*form->LkpCalendarTable), ofSite);

  // The same id again loads nothing: the chooser keeps what it had.
  form->LkpCalendarTable->Close();
  // Takes the site restriction off by hand. Loading the warehouse again would put it back, so a
  // chooser that still lists every calendar after Show proves that nothing was loaded.
  form->LkpCalendarTable->Filter().Clear();
  form->LkpCalendarTable->Open();
  const QList<int32_t> all = Rows(*form->LkpCalendarTable);
  Show(form, warehouse);
  EXPECT_EQ(Rows(*form->LkpCalendarTable), all);
  // Another warehouse's site restricts it again.
  Show(form, warehouses.back());
  // The expected list is built from the site of the warehouse now shown. This needs at least two
  // warehouses in the demo: with one, back() is front() and the same id would not load again.
  EXPECT_EQ(Rows(*form->LkpCalendarTable),
            Ids(form, "BOCalendar", "siteP", form->WarehouseTable->FieldByName(QStringLiteral("siteP"))->Value()));

  // An id of another class shows nothing.
  Show(form, ofSite.front());
  // The id belongs to a calendar, so no warehouse matches it, and both tables must be closed
  // instead of keeping the previous rows.
  EXPECT_FALSE(form->WarehouseTable->Active());
  EXPECT_FALSE(form->LkpCalendarTable->Active());
}

TEST_F(WarehouseDetailTest, ACalendarIsClearedByEmptyingItsBoxAndNeverTyped) {
  TOVWarehouseDetail* form = Open();
  ASSERT_TRUE(form);
  int32_t warehouse = COVAPIInvalidRecordID;
  {
    TOVTable table(nullptr);
    table.SetTransaction(form->GetTopBRTriggerTransaction().get());
    table.SetTableName(QStringLiteral("BOWarehouse"));
    table.AddFieldByName(QStringLiteral("shippingCalendarP"));
    table.Open();
    // The invalid id doubles as the stop condition: the loop ends at the first warehouse that has
    // a shipping calendar, and the assertion below fails if there is none.
    for (table.First(); !table.Eof() && warehouse == COVAPIInvalidRecordID; table.Next())
      if (!table.FieldByName(QStringLiteral("shippingCalendarP"))->IsNull()) warehouse = table.GetRecordID();
  }
  ASSERT_NE(warehouse, COVAPIInvalidRecordID);
  Show(form, warehouse);
  TOVTable& table = *form->WarehouseTable;
  // The first field holds the reference to the calendar and the second the code read through it,
  // so clearing the reference must empty the code too.
  TField* pointer = table.FieldByName(QStringLiteral("shippingCalendarP"));
  TField* code = table.FieldByName(QStringLiteral("shippingCalendarP.code"));
  const QString before = code->AsString();
  ASSERT_FALSE(before.isEmpty());
  // Letters do not reach the box.
  TEdit* box = form->ShippingCalendarEdit->EditField();
  box->setFocus();
  // Puts the caret at the end without selecting, so letters that got through would be appended to
  // the text and show up in the comparison.
  box->end(false);
  QTest::keyClicks(box, QStringLiteral("xy"));
  EXPECT_EQ(box->text(), before);
  EXPECT_EQ(code->AsString(), before);
  // A text that is not empty is ignored; an empty one clears pointer and code.
  table.Edit();
  // The text goes straight to the field, past the box that blocks typing, to show that the field
  // itself also ignores it.
  code->SetText(QStringLiteral("OTHER"));
  EXPECT_EQ(code->AsString(), before);
  EXPECT_FALSE(pointer->IsNull());
  box->selectAll();
  // Backspace does reach the box, unlike the letters above, so emptying it is the one edit a user
  // can make here.
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_TRUE(box->text().isEmpty());
  code->SetText(QString());
  EXPECT_TRUE(pointer->IsNull());
  EXPECT_TRUE(code->AsString().isEmpty());
  table.Post();
  // Read again after Post, to show that the cleared reference outlives the edit.
  EXPECT_TRUE(table.FieldByName(QStringLiteral("shippingCalendarP"))->IsNull());
}

}  // namespace
