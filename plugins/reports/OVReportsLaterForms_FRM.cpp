/*
 * Builds the centred notice that fills an unavailable report's options applet, and makes its
 * definition form raise the same text when data is prepared.
 */
#include "plugins/reports/OVReportsLaterForms_FRM.h"

#include "platform/vcl/StdCtrls.h"

namespace {

// Adds nothing: the constructor makes the label.
const TFormResourceBuilder InheritedReport = [](TComponent&) {};

const TFormResourceRegistration notBuiltReportResource(TOVReportNotBuiltOptionsForm::StaticClass(), InheritedReport);
const TFormResourceRegistration latenessResource(TOVComparedLatenessOptionForm::StaticClass(), InheritedReport);

}  // namespace

TOVReportNotBuiltOptionsForm::TOVReportNotBuiltOptionsForm(const TOVContainedFormArgs& args)
    : TOVReportOptionsForm(args) {
  auto* notice = new TLabel(this, this);
  notice->SetName(QStringLiteral("NotBuiltLabel"));
  notice->SetCaption(ReportNotBuiltText);
  notice->SetWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->SetAlign(alClient);
}

bool TOVReportNotBuiltDefinitionForm::PrepareData() {
  // The base preparation runs first; the throw then always follows, so no caller receives a
  // result.
  TOVReportDefinitionForm::PrepareData();
  throw Exception(ReportNotBuiltText);
}
