// The Item Detail applet over the small demo made under the schema "KTV",
// whose warehouse items lack the ERP item type and the ATP saving: no
// Inventory page, the constraint type shown as read-only text, and the
// controls of the missing fields hidden.

#include <gtest/gtest.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include "controls/OVDBCheckBox_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "platform/vcl/StdCtrls.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "tests/plugins/ItemDetailFixture.h"

namespace {

class ItemDetailKTVTest : public ItemDetailFixture {
 protected:
  void SetUp() override {
    static const bool added = [] {
      QFile builtin(QStringLiteral(":/orvane/schema/Orvane.json"));
      if (!builtin.open(QIODevice::ReadOnly)) return false;
      QJsonObject json = QJsonDocument::fromJson(builtin.readAll()).object();
      json[QStringLiteral("name")] = QStringLiteral("KTV");
      // Without the warehouse item's ERP item type and its saving of ATP answers.
      QJsonArray classes;
      for (const QJsonValue& value : json.value(u"classes").toArray()) {
        QJsonObject cls = value.toObject();
        if (cls.value(u"name").toString() == u"BOWarehouseItem") {
          QJsonArray fields;
          for (const QJsonValue& field : cls.value(u"fields").toArray())
            if (field.toObject().value(u"name").toString() != u"ERPItemType" &&
                field.toObject().value(u"name").toString() != u"saveATP")
              fields.append(field);
          cls[QStringLiteral("fields")] = fields;
        }
        classes.append(cls);
      }
      json[QStringLiteral("classes")] = classes;
      return orvane::EmbeddedServer::Instance().AddSchema(
          orvane::Schema::FromJson(QJsonDocument(json).toJson(QJsonDocument::Compact)));
    }();
    ASSERT_TRUE(added);
    ItemDetailFixture::SetUp();
  }
  QString DemoSchemaName() const override { return QStringLiteral("KTV"); }
};

TEST_F(ItemDetailKTVTest, NoInventoryPageAndTheConstraintTypeCannotBeChanged) {
  auto* detail = OpenDetail();
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->GetSchemaName(), QStringLiteral("KTV"));
  ShowItem(detail, FindItem("BOWarehouseSKUItem", {}));
  EXPECT_FALSE(detail->InventoryTabSheet->TabVisible());
  EXPECT_FALSE(detail->ConstraintTypeLookupComboBox->isVisibleTo(detail));
  EXPECT_TRUE(detail->ConstraintTypeDBEdit->isVisibleTo(detail));
  TOVTable& master = *detail->DataModule->MasterTable_;
  EXPECT_TRUE(master.FieldByName(QStringLiteral("constraintType"))->ReadOnly());
  EXPECT_TRUE(master.FieldByName(QStringLiteral("constraintTimeFence"))->ReadOnly());
  EXPECT_TRUE(detail->RecommendationsTabSheet->TabVisible());
  // Controls of fields the schema lacks are hidden.
  EXPECT_TRUE(detail->Edits[QStringLiteral("ERPItemTypeDBEdit")]->isHidden());
  EXPECT_TRUE(detail->Labels[QStringLiteral("ERPItemTypeLabel")]->isHidden());
  EXPECT_TRUE(detail->SaveATPCheckBox->isHidden());
  EXPECT_FALSE(detail->Edits[QStringLiteral("KTVIntegrationDBEdit")]->isHidden());
}

}  // namespace
