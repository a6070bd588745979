// The presales utilities plug-in over the small demo: its verbs, the Data
// Browser's class selector, index box and statistics, its drill-down targets
// and modes, its options, and the spreadsheet export read back by an
// independent reader.

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtWidgets/QListWidget>

#include "controls/OVAppletTool_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "osframework/OVCustomDataBrowser_DM.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/plugins/PreSalesUtilitiesFixture.h"

namespace {

// Helpers drive the Data Browser through its own controls, so the handlers of the form run as they
// would for a user.
class PreSalesUtilitiesTest : public PreSalesUtilitiesFixture {
 protected:
  TOVDataBrowserForm* OpenBrowser() { return Open<TOVDataBrowserForm>(DataBrowserVerbGUID); }
  // Clicks the class's entry in the list.
  static void Choose(TOVDataBrowserForm* form, const QString& className) {
    // SelectInList only marks the entry; the click that follows makes the form take the class. A
    // failure here ends just this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(form->Picker->SelectInList(className)) << className.toStdString();
    form->Picker->ListBox->Click();
    QCoreApplication::processEvents();
  }
  static QStringList Items(TComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->Items().Count(); ++i) items << box->Items().Get(i);
    return items;
  }
  static int RecordCount(TOVDataBrowserForm* form) { return form->DataModule->DetailTable->RecordCount(); }
};

TEST_F(PreSalesUtilitiesTest, ThePlugInOffersItsTwoAppletsInOrder) {
  EXPECT_EQ(plugIn->Get_Name(), "Presales Utilities");
  EXPECT_EQ(plugIn->Get_GUID(), PreSalesUtilitiesPlugInGUID);
  ASSERT_EQ(plugIn->Get_VerbCount(), 2);
  const struct {
    QString guid, name, hint;
  } expected[] = {
      {DataBrowserVerbGUID, "Data Browser", "The Data Browser can be used to view/edit any table in the object server."},
      {SchemaBrowserVerbGUID, "Schema Browser", "The Schema Browser can be used to view the schema used by the object server."}};
  // Verbs are counted from 1 and the expected table from 0, so verb 1 is compared with
  // expected[0], the Data Browser.
  for (int n = 1; n <= 2; ++n) {
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(n);
    EXPECT_EQ(verb->Get_GUID(), expected[n - 1].guid);
    EXPECT_EQ(verb->Get_Name(), expected[n - 1].name);
    EXPECT_EQ(verb->Get_Hint(), expected[n - 1].hint);
    EXPECT_EQ(verb->Get_VerbType(), VerbTypeApplet);
    EXPECT_EQ(verb->Get_Menu(), QString());
  }
}

// The tree, the list and the class records are three views of the same classes, and this test
// holds them against each other.
TEST_F(PreSalesUtilitiesTest, TheSelectorShowsEveryClassWithItsStateAndSiblingsByNameWithoutCase) {
  TOVDataBrowserForm* form = OpenBrowser();
  ASSERT_TRUE(form);
  const TOVClassDetailsList* classes = form->ClassDetailsList();
  ASSERT_TRUE(classes);
  EXPECT_EQ(form->Picker->ListBox->count(), int(classes->Records().size()));
  // Every node under its parent class, with the class's state as image; siblings ordered without case.
  int nodes = 0;
  // The lambda walks siblings in its loop and recurses for children. It is kept in a std::function
  // because it has to call itself by name. Top-level nodes are expected to have an empty parent
  // class name.
  const std::function<void(TOVTreeNode*, const QString&)> walk = [&](TOVTreeNode* node, const QString& parent) {
    for (; node; node = node->GetNextSibling()) {
      ++nodes;
      auto* details = static_cast<TOVClassDetails*>(node->Data());
      EXPECT_EQ(details->ClassName, node->Text());
      EXPECT_EQ(details->ParentClassName, parent) << node->Text().toStdString();
      EXPECT_EQ(node->ImageIndex(), details->State);
      // Comparing each node with its next sibling is enough to prove the order of the whole level.
      // Zero is allowed, for names that differ only in case.
      if (TOVTreeNode* next = node->GetNextSibling())
        EXPECT_LE(node->Text().compare(next->Text(), Qt::CaseInsensitive), 0) << node->Text().toStdString();
      walk(node->GetFirstChild(), details->ClassName);
    }
  };
  walk(form->Picker->TreeView->Items()->GetFirstNode(), QString());
  // The walk checks the nodes it meets; the total shows that no class was left out of the tree.
  EXPECT_EQ(nodes, int(classes->Records().size()));
  // The list's entries carry the same images.
  for (const char* name : {"BOItem", "_DBTrnOperation"}) {
    QListWidgetItem* item = form->Picker->ListBox->findItems(QLatin1String(name), Qt::MatchExactly).value(0);
    ASSERT_TRUE(item) << name;
    const int state = form->FindClassDetailsByName(QLatin1String(name))->State;
    // QIcon has no comparison of its own, so both icons are drawn at 16 by 16 and their pixels are
    // compared.
    EXPECT_EQ(item->icon().pixmap(16, 16).toImage(), form->Picker->Images->Icon(state).pixmap(16, 16).toImage()) << name;
  }
  // An item has an index; the transaction operations are virtual without subclasses.
  EXPECT_EQ(form->FindClassDetailsByName(QStringLiteral("BOItem"))->State, 0);
  EXPECT_EQ(form->FindClassDetailsByName(QStringLiteral("_DBTrnOperation"))->State, 2);

  // The list mode shows the tree's class in the list.
  form->Picker->TreeView->SetSelection(form->Picker->TreeView->Items()->GetFirstNode());
  // Mode 1 is the list page. Switching to it must carry the tree's selection over to the list.
  form->Picker->SetMode(1);
  EXPECT_EQ(form->Picker->PageControl->ActivePageIndex(), 1);
  EXPECT_EQ(form->Picker->ListBox->currentItem()->text(), form->Picker->TreeView->GetSelection()->Text());
}

TEST_F(PreSalesUtilitiesTest, AClassShowsItsIndexesAndStatisticsAndANonBrowsableOneClearsThem) {
  TOVDataBrowserForm* form = OpenBrowser();
  ASSERT_TRUE(form);
  // Before a class is chosen there is nothing to count or export, so these controls start
  // disabled.
  EXPECT_FALSE(form->IndexComboBox->isEnabled());
  EXPECT_FALSE(form->RecordCountEdit->isEnabled());
  EXPECT_FALSE(form->GetToolbarButtonEnabledState(form->ExportButton));
  ASSERT_NO_FATAL_FAILURE(Choose(form, QStringLiteral("BOItem")));
  EXPECT_EQ(form->DataModule->DetailTable->TableName(), "BOItem");
  EXPECT_EQ(Items(form->IndexComboBox), QStringList{"primaryPV"});
  EXPECT_TRUE(form->IndexComboBox->isEnabled());
  // The first index is selected without any action of the user.
  EXPECT_EQ(form->IndexComboBox->ItemIndex(), 0);
  const int rows = RecordCount(form);
  EXPECT_GT(rows, 0);
  // The edit is compared with the count of the table itself, so the test does not depend on how
  // many items the demo holds.
  EXPECT_EQ(form->RecordCountEdit->Text(), QString::number(rows));
  EXPECT_EQ(form->FieldCountEdit->Text(), QString::number(form->DetailDBGrid->Columns().Count()));
  EXPECT_TRUE(form->GetToolbarButtonEnabledState(form->ExportButton));
  // Columns hidden: "Fields:" follows the grid.
  form->DetailDBGrid->Columns().Delete(form->DetailDBGrid->Columns().Count() - 1);
  // The handler is called directly, because the expectation is about what it computes: with one
  // column deleted, the field count must be one lower too.
  form->DetailStateChanged(form->DetailDataSource);
  EXPECT_EQ(form->FieldCountEdit->Text(), QString::number(form->DetailDBGrid->Columns().Count()));

  // The transaction operations are not browsable: the statistics and the index box are cleared.
  ASSERT_NO_FATAL_FAILURE(Choose(form, QStringLiteral("_DBTrnOperation")));
  // The empty table name shows that the table itself was let go, so the export cannot work on the
  // rows of the class chosen before.
  EXPECT_EQ(form->DataModule->DetailTable->TableName(), QString());
  EXPECT_EQ(form->RecordCountEdit->Text(), QString());
  EXPECT_FALSE(form->RecordCountEdit->isEnabled());
  EXPECT_FALSE(form->FieldCountLabel->isEnabled());
  EXPECT_EQ(form->IndexComboBox->Items().Count(), 0);
  EXPECT_FALSE(form->GetToolbarButtonEnabledState(form->ExportButton));
}

TEST_F(PreSalesUtilitiesTest, WithoutASpreadsheetProgramTheExportStaysDisabled) {
  // SetUp installed the desktop while its program was available. It is taken out and put back
  // around the change, so the form opened next meets a desktop without a program.
  SetSpreadsheetDesktop(nullptr);
  programAvailable = false;
  SetSpreadsheetDesktop(&desktop);
  TOVDataBrowserForm* form = OpenBrowser();
  ASSERT_TRUE(form);
  ASSERT_NO_FATAL_FAILURE(Choose(form, QStringLiteral("BOItem")));
  // Choosing BOItem enables the export when a program is present, so the missing program is the
  // one reason left for the disabled button.
  EXPECT_FALSE(form->GetToolbarButtonEnabledState(form->ExportButton));
  EXPECT_FALSE(form->GetToolbarButtonEnabledState(form->ImportButton));
}

TEST_F(PreSalesUtilitiesTest, EveryBrowsableClassAndOwnRelationIsADrillDownTarget) {
  TOVRequiredKeysList list(g_dataAppletBrowser.get());
  // The targets are asked of the class, with no browser form open.
  TOVDataBrowserForm::RequiredKeys(list);
  QStringList item, skuItem;
  for (int i = 0; i < list.Count(); ++i) {
    OleVariant caption;
    int32_t classType = 0, position = 0;
    QString index;
    // The variables start with the opposite of what is expected, so a call that returned true
    // without filling them would fail the checks below.
    bool byDefault = false, always = true;
    ASSERT_TRUE(list.GetImageInfos(i, caption, classType, index, position, byDefault, always));
    QString key;
    int32_t count = -1;
    ASSERT_TRUE(list.GetKeyInfos(i, 0, key, count));
    EXPECT_TRUE(key.endsWith(".id")) << key.toStdString();
    EXPECT_EQ(position, 5);
    EXPECT_TRUE(byDefault);
    EXPECT_FALSE(always);
    // Entries are gathered in list order, which makes the order part of the comparison. For the
    // key "BOItem.id", the caption "Data Browser: BOItem" and the index "primaryPV" give "Data
    // Browser: BOItem | primaryPV".
    if (key == "BOItem.id") item << caption.ToString() + " | " + index;
    if (key == "BOSKUItem.id") skuItem << caption.ToString() + " | " + index;
  }
  // The class's own entry comes first. A relation names the detail class, with the master class
  // and its index in brackets.
  EXPECT_EQ(item, QStringList({"Data Browser: BOItem | primaryPV",
                               "Data Browser: BOWarehouseItem (BOItem.warehouseItemPV) | warehouseItemPV",
                               "Data Browser: BOAlternativeItem (BOItem.alternativeOfWarehouseItemPV) | "
                               "alternativeOfWarehouseItemPV"}));
  // The subclass's own relation, none of the two it inherits.
  EXPECT_EQ(skuItem, QStringList({"Data Browser: BOSKUItem | primaryPV",
                                  "Data Browser: BOWarehouseSKUItem (BOSKUItem.warehouseSKUItemPV) | warehouseSKUItemPV"}));
}

TEST_F(PreSalesUtilitiesTest, ADrillDownIntoARelationBrowsesItsDetailsAndTheSecondIndexChangesThem) {
  TOVDataBrowserForm* form = OpenBrowser();
  ASSERT_TRUE(form);
  // A class is chosen and the selector is visible before the drill-down, so there is an earlier
  // state to hide and to bring back.
  ASSERT_NO_FATAL_FAILURE(Choose(form, QStringLiteral("BOItem")));
  form->Picker->SetMode(1);
  const int32_t warehouse = session->GetClassID(QStringLiteral("BOWarehouse"));
  // The class given is the master and the index names one of its relations. The detail class,
  // BOTransportResource, is derived from the two, and mode 2 stands for browsing such a relation.
  form->DrillDownContextSetting(nullptr, warehouse, QStringLiteral("transportResourcePV"));
  EXPECT_EQ(form->BrowseMode(), 2);
  EXPECT_FALSE(form->Picker->Tool->isVisible());
  EXPECT_FALSE(form->GetToolbarButtonEnabledState(form->ClassSelectorButton));
  TOVTable& detail = *form->DataModule->DetailTable;
  EXPECT_EQ(detail.TableName(), "BOTransportResource");
  EXPECT_EQ(detail.IndexName(), "transportResourcePV");
  EXPECT_EQ(form->DataModule->MasterTable->TableName(), "BOWarehouse");
  // The master's Index fields onto the detail class.
  EXPECT_EQ(Items(form->IndexComboBox), QStringList({"fromTransportResourcePV", "transportResourcePV"}));
  EXPECT_EQ(form->IndexComboBox->Text(), "transportResourcePV");

  // A warehouse whose resources arriving and leaving differ.
  TOVTable& master = *form->DataModule->MasterTable;
  QStringList to, from;
  bool differ = false;
  // For each warehouse the details are read once under each index, until the two lists of record
  // ids differ. A warehouse without resources gives two empty lists, which are equal, and is
  // passed over.
  for (master.First(); !master.Eof(); master.Next()) {
    form->IndexComboBox->SetItemIndex(1);
    form->IndexComboBox->Change();
    to.clear();
    for (detail.First(); !detail.Eof(); detail.Next()) to << QString::number(detail.GetRecordID());
    // The "from" index is read last on purpose: when the loop breaks it is still in force, and the
    // checks on the count and the index name rely on it.
    form->IndexComboBox->SetItemIndex(0);
    form->IndexComboBox->Change();
    from.clear();
    for (detail.First(); !detail.Eof(); detail.Next()) from << QString::number(detail.GetRecordID());
    differ = to != from;
    if (differ) break;
  }
  // Two equal lists would say nothing about the index box, so the test stops unless some warehouse
  // tells them apart.
  ASSERT_TRUE(differ) << "no warehouse of the demo has transport resources";
  EXPECT_EQ(form->RecordCountEdit->Text(), QString::number(from.size()));
  EXPECT_EQ(detail.IndexName(), "fromTransportResourcePV");
  EXPECT_EQ(form->GetBookmarkState(), "0");

  // The master goes: free browsing again, the selector back as it was, the applet's name restored.
  form->MasterConnectionClosing(nullptr);
  EXPECT_EQ(form->BrowseMode(), 0);
  EXPECT_TRUE(form->Picker->Tool->isVisible());
  EXPECT_TRUE(form->GetToolbarButtonEnabledState(form->ClassSelectorButton));
  EXPECT_EQ(form->GetCompoundAppletName(), "Data Browser");
}

TEST_F(PreSalesUtilitiesTest, ADrillDownIntoAClassBrowsesItAndANotifiedIdMovesTheGrid) {
  TOVDataBrowserForm* form = OpenBrowser();
  ASSERT_TRUE(form);
  // The selector is hidden first, so that the end of the drill-down has to restore a hidden state,
  // not merely show the selector again.
  form->ToolbarButtonClick(form->ClassSelectorButton, false);  // hidden by the user
  const int32_t item = session->GetClassID(QStringLiteral("BOItem"));
  // With the primary index the given class is browsed itself: mode 1, and no master source on the
  // table.
  form->DrillDownContextSetting(nullptr, item, QStringLiteral("primaryPV"));
  EXPECT_EQ(form->BrowseMode(), 1);
  EXPECT_EQ(form->DataModule->DetailTable->TableName(), "BOItem");
  EXPECT_EQ(form->DataModule->DetailTable->MasterSource(), nullptr);
  TOVTable& table = *form->DataModule->DetailTable;
  table.Last();
  // The last id is remembered and the table moved back to the first record, so arriving at it
  // later can only come from the notification.
  const int32_t last = table.GetRecordID();
  table.First();
  // Another browser's context as the master's: a null id first, then the last item.
  TOVDataBrowserForm* other = OpenBrowser();
  // The second browser serves just to lend its context; its grid plays no part.
  ASSERT_TRUE(other);
  ComPtr<IOVMasterData> master = other->GetMasterInterface();
  OleCheck(master->Clear());
  // The same key is added twice. If the search ended at the null entry, the grid would not move to
  // the last item.
  OleCheck(master->Add(QStringLiteral("BOItem.id"), 0, OleVariant::Null()));
  OleCheck(master->Add(QStringLiteral("BOItem.id"), 0, OleVariant(last)));
  form->Notified(master.get(), true);
  EXPECT_EQ(table.GetRecordID(), last);
  form->MasterConnectionClosing(nullptr);
  // Hidden before the drill-down, hidden after it.
  EXPECT_FALSE(form->Picker->Tool->isVisible());
  // Only the visibility is restored as hidden. The button must be usable again, or the user could
  // not bring the selector back.
  EXPECT_TRUE(form->GetToolbarButtonEnabledState(form->ClassSelectorButton));
}

TEST_F(PreSalesUtilitiesTest, ValidateOnPostIsTheTablesAutoCommitAndTheSelectorsVisibilityIsKept) {
  TOVDataBrowserForm* form = OpenBrowser();
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->DataModule->DetailTable->AutoCommit());
  auto* dialog = TOVForm::Create<TOVDataBrowserOptionsForm>(
      TOVContainedFormArgs{QStringLiteral("Options"), Container(view), {}, 0, {}});
  // The dialog works on the form's own options object: one call copies it into the check boxes,
  // the other writes the boxes back.
  dialog->Callback = form->Options.get();
  dialog->UpdateFormFromCallback();
  EXPECT_TRUE(dialog->ValidateOnPostCheckBox->Checked());
  EXPECT_FALSE(dialog->ShowUniqueCodeCheckBox->Checked());
  // Both boxes are turned away from their starting values, so options left unwritten would show in
  // the checks.
  dialog->ValidateOnPostCheckBox->SetChecked(false);
  dialog->ShowUniqueCodeCheckBox->SetChecked(true);
  dialog->UpdateCallbackFromForm();
  dialog->ContainedInterface()->Close();
  EXPECT_FALSE(form->Options->ValidateOnPost);
  EXPECT_TRUE(form->GetShowUniqueCode());
  // The changed option is handed to the table here, so that the option and the table agree when
  // the context is saved.
  form->DataModule->DetailTable->SetAutoCommit(form->Options->ValidateOnPost);

  // The selector hidden by its button: the remembered visibility stays.
  form->ToolbarButtonClick(form->ClassSelectorButton, false);
  EXPECT_FALSE(form->Picker->Tool->isVisible());
  form->SaveClassContext();
  // Each default is the opposite of the expected value. A property that was never stored would
  // return its default and fail.
  EXPECT_TRUE(form->ReadPersistentPropertyWithDefault(QStringLiteral("PickerVisible"), OleVariant(false)).ToBool());
  EXPECT_FALSE(form->ReadPersistentPropertyWithDefault(QStringLiteral("ValidateOnPost"), OleVariant(true)).ToBool());
  EXPECT_TRUE(form->ReadPersistentPropertyWithDefault(QStringLiteral("ShowUniqueCode"), OleVariant(false)).ToBool());
  form->LoadClassContext();
  EXPECT_FALSE(form->DataModule->DetailTable->AutoCommit());
  // Loading applies the remembered visibility, so the selector that the button had hidden comes
  // back.
  EXPECT_TRUE(form->Picker->Tool->isVisible());
}

TEST_F(PreSalesUtilitiesTest, TheExportKeepsTextsAsTextsAndTheGridOnItsRecord) {
  TOVDataBrowserForm* form = OpenBrowser();
  ASSERT_TRUE(form);
  ASSERT_NO_FATAL_FAILURE(Choose(form, QStringLiteral("BOWarehouseItem")));
  TOVTable& table = *form->DataModule->DetailTable;
  // Texts that a spreadsheet would take for numbers, dates and formulas.
  const QStringList codes{"007", "1/2", "=1+1", "<a & b>"};
  table.First();
  // One text goes into each of the first four records, in table order. Later, row r of the file is
  // expected to hold codes[r - 1].
  for (const QString& code : codes) {
    table.Edit();
    table.FieldByName(QStringLiteral("description"))->SetAsString(code);
    table.Post();
    table.Next();
  }
  table.First();
  // The second record is neither where the table starts nor where a run over all records ends, so
  // finding it current again proves that the export restored the position.
  table.Next();
  const int32_t current = table.GetRecordID();
  const QString path = form->ExportToExcel();
  ASSERT_FALSE(path.isEmpty());
  // The desktop double must have been asked exactly once, with the path that the export returned.
  EXPECT_EQ(opened, QStringList{path});
  EXPECT_EQ(table.GetRecordID(), current);
  // The file is named after the class and must be alone in its directory, with no helper files
  // left beside it.
  EXPECT_EQ(QFileInfo(path).dir().entryList(QDir::Files), QStringList{"BOWarehouseItem.xlsx"});

  // Read back: the header, then per record its cells by type.
  QStringList header;
  for (int i = 0; i < form->DetailDBGrid->Columns().Count(); ++i) header << form->DetailDBGrid->Columns()[i]->Title().Caption();
  QProcess reader;
  reader.start(QStringLiteral("python3"), {QStringLiteral(OV_XLSX_READER), path});
  // The wait fails both when the reader cannot start and when it runs longer than 30 seconds, so
  // the exit code is read only after a finished run.
  ASSERT_TRUE(reader.waitForFinished(30000));
  ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  // The reader prints a line per row with tabs between the cells. Skipping empty parts drops the
  // piece after the final line break, which would upset the row count.
  const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), RecordCount(form) + 1);
  const QStringList titles = lines[0].split(u'\t');
  EXPECT_EQ(titles.size(), header.size());
  // The prefix gives the cell type in the reader's output: "s:" for text, "n:" for a number and
  // "e:" for an empty cell.
  for (int c = 0; c < header.size() && c < titles.size(); ++c) EXPECT_EQ(titles[c], "s:" + header[c]);
  const int description = header.indexOf(form->DetailDBGrid->Columns()[0]->Title().Caption()) >= 0
                              ? [&] {
                                  // The column is found by its field name, as its title may read
                                  // differently. The grid's column index also serves as the cell
                                  // index, because the header is compared in that same order.
                                  for (int c = 0; c < form->DetailDBGrid->Columns().Count(); ++c)
                                    if (form->DetailDBGrid->Columns()[c]->FieldName() == u"description") return c;
                                  return -1;
                                }()
                              : -1;
  ASSERT_GE(description, 0);
  int idColumn = -1, itemColumn = -1;
  for (int c = 0; c < form->DetailDBGrid->Columns().Count(); ++c) {
    if (form->DetailDBGrid->Columns()[c]->FieldName() == u"id") idColumn = c;
    if (form->DetailDBGrid->Columns()[c]->FieldName().startsWith(u"itemP")) itemColumn = c;
  }
  // Without these columns the index would be -1, so the test stops before any cell is read with
  // it.
  ASSERT_GE(idColumn, 0);
  ASSERT_GE(itemColumn, 0);
  table.First();
  // Row 0 is the header, so r starts at 1 and the table moves on with it: row 1 belongs to the
  // first record.
  for (int r = 1; r < lines.size(); ++r, table.Next()) {
    const QStringList cells = lines[r].split(u'\t');
    ASSERT_EQ(cells.size(), header.size()) << lines[r].toStdString();
    // Only the first four rows carry the test texts. Row 3, for example, must read "s:=1+1": the
    // formula stays a text.
    if (r <= codes.size()) EXPECT_EQ(cells[description], "s:" + codes[r - 1]);
    // Ids must arrive as numbers, which shows that the export does not simply turn every value
    // into text.
    EXPECT_EQ(cells[idColumn], "n:" + QString::number(table.GetRecordID()));
    TField* item = table.FindField(form->DetailDBGrid->Columns()[itemColumn]->FieldName());
    ASSERT_TRUE(item);
    // A reference is exported as the text shown in the grid, not as its raw value, and a null one
    // leaves the cell empty.
    EXPECT_EQ(cells[itemColumn], item->IsNull() ? QString("e:") : "s:" + item->DisplayText());
  }
}

}  // namespace
