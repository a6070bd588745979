/*
 * Builds a data applet with two buttons above a grid that shows a single table. The constructor
 * creates the controls, links them and attaches the click handlers; only those handlers open or
 * close the table here.
 */
#include "plugins/osdemo/OVMemTestSingleDatasetForm_FRM.h"

#include "data/OVDataSet_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"

namespace {
const TFormResourceRegistration datasetResource(TOVMemTestSingleDatasetForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVMemTestSingleDatasetForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 560, 360);
});
}  // namespace

TOVMemTestSingleDatasetForm::TOVMemTestSingleDatasetForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  TopPanel = MakeControl<TPanel>(this, this, QStringLiteral("TopPanel"));
  TopPanel->SetAlign(alTop);
  TopPanel->SetHeight(33);
  TopPanel->SetBevelOuter(bvNone);
  OpenTableButton = MakeControl<TButton>(this, TopPanel, QStringLiteral("OpenTableButton"), 8, 4, 90, 25);
  OpenTableButton->SetCaption(QStringLiteral("Open Table"));
  CloseTableButton = MakeControl<TButton>(this, TopPanel, QStringLiteral("CloseTableButton"), 106, 4, 90, 25);
  CloseTableButton->SetCaption(QStringLiteral("Close Table"));

  // Grid, data source and table form a chain: the grid reads from the source and the source from
  // the table. The handlers therefore act on the table alone, and the grid follows.
  OVTable1 = MakeComponent<TOVTable>(*this, QStringLiteral("OVTable1"));
  OVTable1->SetTableName(QStringLiteral("BOWarehouseItem"));
  DataSource1 = MakeComponent<TDataSource>(*this, QStringLiteral("DataSource1"));
  DataSource1->SetDataSet(OVTable1);
  OVDBGrid1 = MakeControl<TOVDBGrid>(this, this, QStringLiteral("OVDBGrid1"));
  // The grid takes the space that the top-aligned panel leaves free.
  OVDBGrid1->SetAlign(alClient);
  OVDBGrid1->SetDataSource(DataSource1);
  OVDBGrid1->SetAllowDragDrop(false);
  OVDBGrid1->SetMultiDepthSortKey(ovmkCTRL);
  OVDBGrid1->SetModifierKey(ovmkSHIFT);

  OpenTableButton->OnClick = [this](TObject*) { OVTable1->Open(); };
  CloseTableButton->OnClick = [this](TObject*) { OVTable1->Close(); };
}
