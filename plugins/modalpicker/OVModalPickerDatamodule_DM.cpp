/*
 * Registers the step that builds the lookup table of the picker's data module. The table starts
 * read-only, with no class name and no fields, because the form's ReadSelection sets both for one
 * pick and frees the fields afterwards.
 */
#include "plugins/modalpicker/OVModalPickerDatamodule_DM.h"

#include "data/OVDataSet_CMP.h"
#include "platform/vcl/Forms.h"

namespace {

const TFormResourceRegistration modalPickerModuleResource(TOVModalPickerDataModule::StaticClass(),
                                                          [](TComponent& instance) {
                                                            auto& module = static_cast<TOVModalPickerDataModule&>(instance);
                                                            module.LookupTable = MakeComponent<TOVTable>(
                                                                module, QStringLiteral("LookupTable"));
                                                            module.LookupTable->SetReadOnly(true);
                                                          });

}  // namespace
