#pragma once
// IOVChartSeries: what every series of the system answers besides being a
// chart series: points with an infinite flag and a record id, series and point
// selection, a user object, point sizes by date group. TOVChartSeriesImpl is
// the companion object that a series creates for itself (CreateIntfObject);
// its three value lists belong to the series and stay aligned with its points.

#include <functional>

#include "foundation/OVDateGroup_UNT.h"
#include "platform/chart/ChartSeries.h"
#include "platform/com/ComObject.h"
#include "platform/vcl/Types.h"

struct IOVChartSeries : IUnknown {
  OV_INTERFACE_ID("{A11318C1-8EDD-11D2-BC8B-0008C710586E}")
  virtual int AddXYInfinite(double x, double y, double z, double w, bool infinite, const QString& label,
                            TColor color) = 0;
  virtual int AddXYInfinite(double x, double y, bool infinite, const QString& label, TColor color) = 0;
  virtual bool GetIsInfinite(int index) = 0;
  virtual void SetIsInfinite(int index, bool infinite) = 0;
  virtual void AdjustInfiniteValues() = 0;
  virtual TChartValueList* GetInfiniteValues() = 0;
  virtual bool GetSelected() = 0;
  virtual void SetSelected(bool selected) = 0;
  virtual void ClearPointSelection() = 0;
  virtual void SelectAllPoints() = 0;
  virtual bool GetPointSelected(int index) = 0;
  virtual void SetPointSelected(int index, bool selected) = 0;
  virtual int SelectedPointCount() = 0;
  virtual bool GetCanSelect() = 0;
  virtual void SetCanSelect(bool canSelect) = 0;
  virtual int GetId(int index) = 0;
  virtual void SetId(int index, int id) = 0;
  virtual TPoint GetPointSize() = 0;
  virtual TObject* GetData() = 0;
  virtual void SetData(TObject* data) = 0;
  virtual void SetGroupDependentAttributes(TOVGroupMode mode) = 0;
  virtual TChartSeries* GetSeries() = 0;
};

class OVORVANE20_EXPORT TOVChartSeriesImpl : public TImplements<TInterfacedObject, IOVChartSeries> {
  OV_CLASS(TOVChartSeriesImpl, TInterfacedObject)
 public:
  explicit TOVChartSeriesImpl(TChartSeries* series);

  int AddXYInfinite(double x, double y, double z, double w, bool infinite, const QString& label,
                    TColor color) override;
  int AddXYInfinite(double x, double y, bool infinite, const QString& label, TColor color) override;
  bool GetIsInfinite(int index) override;
  void SetIsInfinite(int index, bool infinite) override;
  TChartValueList* GetInfiniteValues() override { return m_infinite; }
  void AdjustInfiniteValues() override;
  bool GetSelected() override { return m_selected; }
  void SetSelected(bool selected) override;
  void ClearPointSelection() override;
  void SelectAllPoints() override;
  bool GetPointSelected(int index) override;
  void SetPointSelected(int index, bool selected) override;
  int SelectedPointCount() override;
  bool GetCanSelect() override { return m_canSelect; }
  void SetCanSelect(bool canSelect) override { m_canSelect = canSelect; }
  TPoint GetPointSize() override { return {}; }
  TObject* GetData() override { return m_data; }
  void SetData(TObject* data) override { m_data = data; }
  void SetGroupDependentAttributes(TOVGroupMode mode) override {}
  int GetId(int index) final;
  void SetId(int index, int id) final;
  TChartSeries* GetSeries() final { return m_series; }

  // Set by the carrying series to its repaint.
  std::function<void(TOVChartSeriesImpl* sender)> OnSelectionChange;

 protected:
  TChartSeries* Series() const { return m_series; }
  TChartValueList* PointSelections() const { return m_pointSelections; }
  TChartValueList* RecordIds() const { return m_recordIds; }

 private:
  void SelectionChanged();
  void SetAllPoints(double value);

  TChartSeries* m_series;  // carries this object; not owned
  TChartValueList* m_pointSelections;
  TChartValueList* m_infinite;
  TChartValueList* m_recordIds;
  bool m_selected = false;
  bool m_canSelect = true;
  TObject* m_data = nullptr;  // the owner's; never freed here
};

// The series contract: creates the series' interface object, wires its
// selection changes to the series' repaint and registers it with the series,
// which keeps it for its life. Returns the interface.
template <class Impl = TOVChartSeriesImpl>
IOVChartSeries* CreateIntfObject(TChartSeries* series) {
  auto* impl = new Impl(series);
  impl->OnSelectionChange = [series](TOVChartSeriesImpl*) { series->Repaint(); };
  series->SetCompanion(static_cast<IOVChartSeries*>(impl));
  series->SetCursor(Qt::PointingHandCursor);
  return impl;
}
