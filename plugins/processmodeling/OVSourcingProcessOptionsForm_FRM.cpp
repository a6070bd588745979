/*
 * Sets up a dialog whose one page is filled by another form: HasInnerOptionsForms asks for the
 * colour page by its GUID, and GetContainedFormWinControlByGUID gives it ColorTabSheet as its
 * parent.
 */
#include "plugins/processmodeling/OVSourcingProcessOptionsForm_FRM.h"

#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "plugins/core/OVCorePlugIn_CO.h"

namespace {

const TFormResourceRegistration optionsResource(TOVSourcingProcessOptionsForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(420, 360);
});

}  // namespace

TOVSourcingProcessOptionsForm::TOVSourcingProcessOptionsForm(const TOVContainedFormArgs& args)
    : TOVOptionsForm(args) {
  PageControl->SetBorderStyle(ovbsNone);
  ColorTabSheet = new TTabSheet(this);
  ColorTabSheet->SetName(QStringLiteral("ColorTabSheet"));
  ColorTabSheet->SetCaption(QStringLiteral("Colors"));
  ColorTabSheet->SetPageControl(PageControl);
  // With its tab hidden the page cannot be clicked, so it is made active in code.
  ColorTabSheet->SetTabVisible(false);
  PageControl->SetActivePage(ColorTabSheet);
}

TWinControl* TOVSourcingProcessOptionsForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid.compare(ColorOptionsPageVerbGUID, Qt::CaseInsensitive) == 0) return ColorTabSheet;
  return TOVOptionsForm::GetContainedFormWinControlByGUID(guid);
}

void TOVSourcingProcessOptionsForm::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  // Must be the GUID that GetContainedFormWinControlByGUID answers, or the colour page gets no
  // place here.
  list << ColorOptionsPageVerbGUID;
}
