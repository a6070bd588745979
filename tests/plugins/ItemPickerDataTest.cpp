// The item selector's data module over the small demo database: its tables,
// the trees of its views, the item filters and the re-pointing of levels.

#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "tests/plugins/ItemPickerDataFixture.h"

namespace {

const TFormResourceRegistration itemModuleHostResource(TItemModuleHost::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration itemModuleOwnerResource(TItemModuleOwner::StaticClass(), [](TComponent&) {});

using ItemPickerDataTest = ItemPickerDataFixture;

TEST_F(ItemPickerDataTest, EveryTableOpensReadOnlyWithItsFields) {
  int tables = 0;
  for (int i = 0; i < module->ComponentCount(); ++i) {
    auto* table = dynamic_cast<TOVTable*>(module->Components(i));
    if (!table) continue;
    ++tables;
    SCOPED_TRACE(table->Name().toStdString());
    ASSERT_NO_THROW(table->Open());
    EXPECT_TRUE(table->ReadOnly());
    EXPECT_FALSE(table->UserDefinedFields());
    EXPECT_FALSE(table->IsEmpty());
    for (int f = 0; f < table->FieldCount(); ++f) EXPECT_NO_THROW(table->Fields()[f]->Value()) << f;
  }
  EXPECT_EQ(tables, 19);
}

}  // namespace
