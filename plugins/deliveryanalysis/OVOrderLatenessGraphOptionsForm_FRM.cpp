#include "plugins/deliveryanalysis/OVOrderLatenessGraphOptionsForm_FRM.h"

#include "plugins/core/OVCorePlugIn_CO.h"

namespace {

const TFormResourceRegistration optionsResource(TOVOrderLatenessAnalysisGraphOptionsForm::StaticClass(),
                                                [](TComponent& form) { static_cast<TForm&>(form).resize(440, 380); });

}  // namespace

void TOVOrderLatenessAnalysisGraphOptionsForm::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  list << HorizonOptionsPageVerbGUID << ColorOptionsPageVerbGUID;
}
