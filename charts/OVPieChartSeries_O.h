#pragma once
// TOVPieSeries: a pie whose slices carry an id and an object (not owned),
// and whose selected slices are hatched.

#include "charts/OVChartSeriesIntf_UNT.h"

class OVORVANE20_EXPORT TOVPieSeries : public TPieSeries {
  OV_CLASS(TOVPieSeries, TPieSeries)
 public:
  explicit TOVPieSeries(TComponent* owner);

  IOVChartSeries* GetChartSeriesIntf() const { return m_intf.get(); }
  // Add, then the id at the new slice.
  int AddWithId(double value, double id, const QString& label = {}, TColor color = clTeeColor);
  double GetSliceId(int index) const { return m_ids->Value(index); }
  TObject* GetObject(int index) const { return m_data->Object(index); }
  void SetObject(int index, TObject* object) { m_data->SetObject(index, object); }

  void DrawPie(QPainter& painter, int index) override;
  // index: the drawn slice (of Slices).
  void DrawSelectedPie(QPainter& painter, int index);

 private:
  TChartObjectList* m_data;
  TChartValueList* m_ids;
  ComPtr<IOVChartSeries> m_intf;
};
