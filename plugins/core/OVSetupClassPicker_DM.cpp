/*
 * Prepares two read-only tables in two steps: the registered lambda makes and names them, and
 * Construct then adds the fields the selector reads. The lambda must have run before the fields
 * are added, because both pointers start out null.
 */
#include "plugins/core/OVSetupClassPicker_DM.h"

#include "data/OVDataSet_CMP.h"
#include "platform/vcl/Forms.h"

namespace {

const TFormResourceRegistration setupClassModuleResource(TOVSetupClassPickerDataModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVSetupClassPickerDataModule&>(instance);
  const auto table = [&module](const char* name, const char* className) {
    auto* made = MakeComponent<TOVTable>(module, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    made->SetReadOnly(true);
    made->SetUserDefinedFields(false);
    made->SetRecordCacheSize(500);
    return made;
  };
  module.SetupClassTable = table("SetupClassTable", "BOSetupClass");
  module.SetupValueTable = table("SetupValueTable", "BOSetupValue");
});

}  // namespace

void TOVSetupClassPickerDataModule::Construct() {
  TOVDataModule::Construct();
  // The selector's tree levels refer to these fields by name, so the texts must match there.
  for (const char* field : {"id", "code", "cls", "setupValuePV.Count()"})
    SetupClassTable->AddFieldByName(QString::fromLatin1(field));
  for (const char* field : {"id", "code", "cls", "startValuePV.Count()", "setupClassP"})
    SetupValueTable->AddFieldByName(QString::fromLatin1(field));
}
