#pragma once
// The applets of the demand management verbs that this version does not
// build in full. The five other demand grids are least grids on the grid base:
// a multi-select grid over their class with a delete navigator, reading the
// Demand Plan's item and committed-date filters, so that the Demand Plan's
// pages, contexts and filters work now. The other verbs open a data applet
// that says it is not available, so that each verb keeps its number, its
// place and its class name.

#include "plugins/demandmanagement/OVDemandPlanGridForm_FRM.h"

class TOVDBNavigator;
class TOVReportDBGrid;
class TOVTableSorter;
class TPanel;

inline const QString DemandManagementNotBuiltText = QStringLiteral("This window is not available in this version.");

// A least grid: its index, its class and its caption come from its form class.
class TOVDemandLeastGridForm : public TOVDemandPlanGridForm {
  OV_CLASS(TOVDemandLeastGridForm, TOVDemandPlanGridForm)
 public:
  TOVDemandLeastGridForm(const TOVContainedFormArgs& args, int gridIndex, const QString& className,
                         const QString& caption);
  void OpenGridTables() override;
  void CloseGridTables() override;
  // The protocol of a demand grid on the settled notification: filters,
  // master link, select all, then the tables opened.
  void Notified(IOVMasterData* master, bool stability) override;
  // The filter of the grid's table from the item and committed-date keys.
  void ReadFilterFields(IOVMasterData* master);

  TPanel* HeaderPnl = nullptr;
  TOVDBNavigator* Navigator = nullptr;
  TOVReportDBGrid* Grid = nullptr;
  TOVTable* Table = nullptr;
  TDataSource* Source = nullptr;
  TOVTableSorter* Sorter = nullptr;
  int OpenCount = 0;  // how often OpenGridTables ran
};

#define OV_DEMAND_LEAST_GRID(Name, Index, Class, Caption)                                       \
  class Name : public TOVDemandLeastGridForm {                                                  \
    OV_CLASS(Name, TOVDemandLeastGridForm)                                                      \
   public:                                                                                      \
    explicit Name(const TOVContainedFormArgs& args)                                            \
        : TOVDemandLeastGridForm(args, Index, QStringLiteral(Class), QStringLiteral(Caption)) {} \
  };

OV_DEMAND_LEAST_GRID(TOVProductionDepGridForm, 2, "BOSOStepDemandTransaction", "Production-Dependent Demand")
OV_DEMAND_LEAST_GRID(TOVDistributionDepGridForm, 3, "BOSOStepDemandTransaction", "Distribution-Dependent Demand")
OV_DEMAND_LEAST_GRID(TOVWarehouseOrderGridForm, 4, "BOWarehouseDemandOrder", "Warehouse Orders")
OV_DEMAND_LEAST_GRID(TOVReservationGridForm, 5, "BOReservation", "Reservations")
OV_DEMAND_LEAST_GRID(TOVSubstitutionDepGridForm, 6, "BOSOStepDemandTransaction", "Substitution-Dependent Demand")

#undef OV_DEMAND_LEAST_GRID

class TOVDemandManagementNotBuiltForm : public TOVDataAppletForm {
  OV_CLASS(TOVDemandManagementNotBuiltForm, TOVDataAppletForm)
 public:
  explicit TOVDemandManagementNotBuiltForm(const TOVContainedFormArgs& args);
};

#define OV_DEMAND_NOT_BUILT_FORM(Name)                                       \
  class Name : public TOVDemandManagementNotBuiltForm {                      \
    OV_CLASS(Name, TOVDemandManagementNotBuiltForm)                          \
   public:                                                                   \
    using TOVDemandManagementNotBuiltForm::TOVDemandManagementNotBuiltForm; \
  };

OV_DEMAND_NOT_BUILT_FORM(TOVCustomerOrderModalForm)

#undef OV_DEMAND_NOT_BUILT_FORM
