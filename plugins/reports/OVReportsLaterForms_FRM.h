#pragma once
// The reports this version does not build yet keep their verbs and the
// previewer: each options verb opens an options applet that says so, and each
// definition form is a report whose PrepareData refuses with that text.

#include "plugins/reports/OVReportDefinitionForm_FRM.h"
#include "plugins/reports/OVReportOptionsForm_FRM.h"

inline const QString ReportNotBuiltText = QStringLiteral("This report is not available in this version.");

class TOVReportNotBuiltOptionsForm : public TOVReportOptionsForm {
  OV_CLASS(TOVReportNotBuiltOptionsForm, TOVReportOptionsForm)
 public:
  explicit TOVReportNotBuiltOptionsForm(const TOVContainedFormArgs& args);
};

class TOVReportNotBuiltDefinitionForm : public TOVReportDefinitionForm {
  OV_CLASS(TOVReportNotBuiltDefinitionForm, TOVReportDefinitionForm)
 public:
  using TOVReportDefinitionForm::TOVReportDefinitionForm;
  // Raises ReportNotBuiltText.
  bool PrepareData() override;
};

#define OV_REPORT_NOT_BUILT_OPTIONS(Name)                                \
  class Name : public TOVReportNotBuiltOptionsForm {                     \
    OV_CLASS(Name, TOVReportNotBuiltOptionsForm)                         \
   public:                                                               \
    using TOVReportNotBuiltOptionsForm::TOVReportNotBuiltOptionsForm;    \
  };
#define OV_REPORT_NOT_BUILT_DEFINITION(Name)                                  \
  class Name : public TOVReportNotBuiltDefinitionForm {                       \
    OV_CLASS(Name, TOVReportNotBuiltDefinitionForm)                           \
   public:                                                                    \
    using TOVReportNotBuiltDefinitionForm::TOVReportNotBuiltDefinitionForm;   \
  };

OV_REPORT_NOT_BUILT_OPTIONS(TOVComparedLatenessOptionForm)

OV_REPORT_NOT_BUILT_DEFINITION(TOVComparedLatenessDefinitionForm)

#undef OV_REPORT_NOT_BUILT_OPTIONS
#undef OV_REPORT_NOT_BUILT_DEFINITION
