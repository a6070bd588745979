// The Item Detail applet over the small demo made under the schema "KTV":
// no Inventory page, and the constraint type shown as read-only text.

#include <gtest/gtest.h>

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include "controls/OVDBLookupComboBox.h"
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
}

}  // namespace
