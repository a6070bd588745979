#pragma once
// The reports plug-in: eight reports, each a report verb whose applet is the
// report previewer, directly followed by its hidden options verb. Preparing a
// report verb's previewer embeds the options applet in it and gives it the
// report's definition form.

#include "framework/OVPlugIn_CO.h"
#include "plugins/reports/OVReportsPlugIn_TLB.h"

inline const QString ReportsPlugInGUID = QStringLiteral("{EE50FCC3-927E-11D1-BC55-00805F536E80}");
inline const QString DispatchListReportVerbGUID = QStringLiteral("{EE50FCC4-927E-11D1-BC55-00805F536E80}");
inline const QString DispatchListOptionsVerbGUID = QStringLiteral("{D935EB50-6843-11D2-BC7E-0008C710586E}");
inline const QString MasterPlanReportVerbGUID = QStringLiteral("{EE50FCC5-927E-11D1-BC55-00805F536E80}");
inline const QString MasterPlanOptionsVerbGUID = QStringLiteral("{D935EB51-6843-11D2-BC7E-0008C710586E}");
inline const QString RecommendationsReportVerbGUID = QStringLiteral("{BEE92801-F738-11D1-BC4B-0008C710586E}");
inline const QString RecommendationsOptionsVerbGUID = QStringLiteral("{D935EB52-6843-11D2-BC7E-0008C710586E}");
inline const QString IndentedBOMReportVerbGUID = QStringLiteral("{0D1518E1-0ACA-11D2-B75C-00805F0A9D5C}");
inline const QString IndentedBOMOptionsVerbGUID = QStringLiteral("{D935EB53-6843-11D2-BC7E-0008C710586E}");
inline const QString WhereUsedReportVerbGUID = QStringLiteral("{9F1A2B71-0F4E-11D2-B75C-00805F0A9D5C}");
inline const QString WhereUsedOptionsVerbGUID = QStringLiteral("{D935EB54-6843-11D2-BC7E-0008C710586E}");
inline const QString ShortagesReportVerbGUID = QStringLiteral("{A31D5B61-3EA7-11D2-BC61-0008C710586E}");
inline const QString ShortagesOptionsVerbGUID = QStringLiteral("{D935EB55-6843-11D2-BC7E-0008C710586E}");
inline const QString ComparedExcessReportVerbGUID = QStringLiteral("{10194002-D8C8-4530-9F73-6A8D06135569}");
inline const QString ComparedExcessOptionsVerbGUID = QStringLiteral("{107BF68A-40E4-44FF-9226-FF75C60BBA76}");
inline const QString ComparedLatenessReportVerbGUID = QStringLiteral("{E22AF463-BEB5-4C57-A565-8145B8189989}");
inline const QString ComparedLatenessOptionsVerbGUID = QStringLiteral("{6A45D11A-9575-46CE-A057-2B00184DF0DB}");

class TOVReportsPlugIn : public TImplements<TOVPlugIn, IOVReportsPlugIn> {
  OV_CLASS(TOVReportsPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
  // A report verb's previewer: its options applet into its options panel and
  // its definition form, which reads the options through the applet's master data.
  void PrepareVerbForm(int32_t verbNumber, TOVContainedForm* form) override;
};
