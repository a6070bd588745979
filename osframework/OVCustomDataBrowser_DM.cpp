#include "osframework/OVCustomDataBrowser_DM.h"

#include "platform/vcl/DBLinks.h"

namespace {

using M = TOVCustomDataBrowserDataModule;

const TFormResourceRegistration customDataBrowserModuleResource(M::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<M&>(instance);
  module.DetailTable = MakeComponent<TOVTable>(module, QStringLiteral("DetailTable"));
  module.DetailTable->SetRecordCacheSize(100);
  module.DetailTable->SetUserDefinedFields(true);
  module.DetailTable->SetAutoCommit(true);
  module.MasterTable = MakeComponent<TOVTable>(module, QStringLiteral("MasterTable"));
  module.MasterTable->SetReadOnly(true);
  module.MasterTable->SetUserDefinedFields(false);
  module.MasterDataSource = MakeComponent<TDataSource>(module, QStringLiteral("MasterDataSource"));
  module.MasterDataSource->SetDataSet(module.MasterTable);
  module.LookupTable = MakeComponent<TOVTable>(module, QStringLiteral("LookupTable"));
  module.LookupTable->SetReadOnly(true);
  module.LookupTable->SetRecordCacheSize(100);
  module.LookupTable->SetUserDefinedFields(false);
});

}  // namespace
