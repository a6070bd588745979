#pragma once
// The applets of the demand management verbs that this version does not
// build in full. The reservation grid is a least grid on the grid base:
// a multi-select grid over its class with a delete navigator, reading the
// Demand Plan's item and committed-date filters, so that the Demand Plan's
// pages, contexts and filters work now.

#include "plugins/demandmanagement/OVDemandPlanGridForm_FRM.h"

class TOVDBNavigator;
class TOVReportDBGrid;
class TOVTableSorter;
class TPanel;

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

OV_DEMAND_LEAST_GRID(TOVReservationGridForm, 5, "BOReservation", "Reservations")

#undef OV_DEMAND_LEAST_GRID

