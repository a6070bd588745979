#pragma once
// The dispatch list: the planned operation steps of the plan, grouped by site
// and by resource within the site, with their planned and due dates, item,
// quantity and supply order, limited by the options to a site, a resource,
// an item and a range of planned start dates.

#include "plugins/reports/OVReportDefinitionForm_FRM.h"

class TOVTable;
class TQRDBText;

class TOVDispatchListReportDefinitionForm : public TOVReportDefinitionForm {
  OV_CLASS(TOVDispatchListReportDefinitionForm, TOVReportDefinitionForm)
 public:
  explicit TOVDispatchListReportDefinitionForm(TComponent* owner);

  TOVTable* OperationStepTable = nullptr;
  TQRCustomBand* HeaderBand = nullptr;
  TQRLabel* SiteValueLabel = nullptr;
  TQRLabel* ResourceValueLabel = nullptr;
  TQRLabel* ItemValueLabel = nullptr;
  TQRLabel* PlannedDateValueLabel = nullptr;
  TQRCustomBand* ColumnHeaderBand = nullptr;
  TQRCustomBand* SiteGroupBand = nullptr;
  TQRCustomBand* SiteGroupFooterBand = nullptr;
  TQRCustomBand* ResourceGroupBand = nullptr;
  TQRCustomBand* ResourceGroupFooterBand = nullptr;
  TQRCustomBand* DetailBand = nullptr;

  // Filters the steps by the options and opens them; raises the report's
  // messages for bad options and for no rows.
  bool PrepareData() override;

 private:
  TQRDBText* DataText(TQRCustomBand* band, const QString& name, const QString& field, int left, int width);
  QString FieldText(const QString& field) const;

  bool m_fieldsAdded = false;
};
