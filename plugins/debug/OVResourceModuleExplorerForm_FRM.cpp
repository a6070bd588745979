/*
 * Shows the modules of the resource manager in a picker and, for one of them, the file, version
 * and build data and the bitmaps, strings and data it contains. The picker or a module handle from
 * the master leads to ShowModule, which sets the identity edits and has the active page filled;
 * other pages are filled when the user turns to them. FillPage reads the module from m_shown, so
 * that is set first. The picker's records in m_items hold the module handle itself as Index and
 * the kind of module as image number.
 */
#include "plugins/debug/OVResourceModuleExplorerForm_FRM.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>

#include "controls/OVAppletTool_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVResourceModuleList_UNT.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "framework/OVUtils_UNT.h"
#include "platform/com/Variant.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration resourceModuleExplorerResource(TOVResourceModuleExplorerForm::StaticClass(),
                                                               [](TComponent& form) {
                                                                 static_cast<TForm&>(form).resize(600, 420);
                                                               });

// Style, caption, tool button and the saved bitmapsViewStyle share one index from 0 to 3. A change
// in the order here changes what a stored value means.
const TViewStyle ViewStyles[4] = {vsIcon, vsSmallIcon, vsList, vsReport};
const char* const ViewStyleCaptions[4] = {"Icons", "Small", "List", "Report"};

// A page's grid under the label that shows when the grid is hidden.
TStringGrid* MakeGrid(TComponent* owner, TTabSheet* page, const QString& name, const QString& empty, int columns) {
  // The label is made before the grid, so the grid, a later sibling that fills the page, covers
  // it. Hiding the grid is then enough to show the text, and no code has to switch the label.
  auto* label = MakeControl<TLabel>(owner, page, name + QStringLiteral("EmptyLabel"), 8, 8, 300, 16);
  label->SetCaption(empty);
  label->setEnabled(false);
  auto* grid = MakeControl<TStringGrid>(owner, page, name);
  grid->SetAlign(alClient);
  grid->SetColCount(columns);
  grid->SetFixedCols(0);
  // A fixed header row needs at least one row below it, so two is the smallest count that goes
  // with one fixed row.
  grid->SetRowCount(2);
  grid->SetFixedRows(1);
  grid->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect, goColSizing});
  return grid;
}

}  // namespace

TOVResourceModuleExplorerForm::TOVResourceModuleExplorerForm(const TOVContainedFormArgs& args)
    : TOVMasterDetailAppletForm(args) {
  ResourceModuleImageList = new TCustomImageList(this, 16, 16);
  ResourceModuleImageList->SetName(QStringLiteral("ResourceModuleImageList"));
  BitmapsImageList = new TCustomImageList(this, 16, 16);
  BitmapsImageList->SetName(QStringLiteral("BitmapsImageList"));
  BitmapsSmallImageList = new TCustomImageList(this, 16, 16);
  BitmapsSmallImageList->SetName(QStringLiteral("BitmapsSmallImageList"));

  const TOVExplorerPicker picker =
      MakeExplorerPicker(this, this, QStringLiteral("ResourceModulePickerAppletTool"),
                         QStringLiteral("ResourceModulePicker"), 170, ResourceModuleImageList);
  ResourceModulePickerAppletTool = picker.Tool;
  ResourceModulePicker = picker.List;
  ResourceModulePicker->OnClick = [this](TObject*) { ResourceModulePickerClick(); };
  ResourceModulePicker->OnGetListItemInfo = [this](TOVImageListBox*, int index, TOVListItemState&, int& image) {
    if (const TOVExplorerItem* item = ItemOf(ResourceModulePicker, index)) image = item->ImageIndex;
  };

  const TOVExplorerDetails details = MakeExplorerDetails(this, this, QStringLiteral("ResourceModuleDetailsPanel"),
                                                         QStringLiteral("ResourceModuleIdentityPanel"), 176);
  ResourceModuleDetailsPanel = details.Details;
  TPanel* identity = details.Identity;
  FileNameEdit = MakeDetailEdit(this, identity, QStringLiteral("FileNameEdit"), QStringLiteral("File:"), 8);
  VersionEdit = MakeDetailEdit(this, identity, QStringLiteral("VersionEdit"), QStringLiteral("Version:"), 36);
  auto* build = MakeControl<TLabel>(this, identity, QStringLiteral("BuildGroupLabel"), 8, 66, 100, 16);
  build->SetCaption(QStringLiteral("Build"));
  QFont bold = build->font();
  bold.setBold(true);
  build->setFont(bold);
  BuildNumberEdit = MakeDetailEdit(this, identity, QStringLiteral("BuildNumberEdit"), QStringLiteral("Date:"), 88);
  BuildHostEdit = MakeDetailEdit(this, identity, QStringLiteral("BuildHostEdit"), QStringLiteral("Computer:"), 116);
  BuildUserEdit = MakeDetailEdit(this, identity, QStringLiteral("BuildUserEdit"), QStringLiteral("User:"), 144);
  FitEditsToPanel(identity, {FileNameEdit, VersionEdit, BuildNumberEdit, BuildHostEdit, BuildUserEdit});

  ResourceModuleExtraDetailsPageControl =
      MakeControl<TPageControl>(this, ResourceModuleDetailsPanel, QStringLiteral("ResourceModuleExtraDetailsPageControl"));
  ResourceModuleExtraDetailsPageControl->SetAlign(alClient);
  auto page = [this](const char* name, const char* caption) {
    return AddExplorerPage(this, ResourceModuleExtraDetailsPageControl, name, caption);
  };
  BitmapsTabSheet = page("BitmapsTabSheet", "Bitmaps");
  auto* noBitmaps = MakeControl<TLabel>(this, BitmapsTabSheet, QStringLiteral("NoBitmapsLabel"), 8, 8, 300, 16);
  noBitmaps->SetCaption(QStringLiteral("(No bitmaps to display)"));
  noBitmaps->setEnabled(false);
  BitmapsPanel = MakeControl<TPanel>(this, BitmapsTabSheet, QStringLiteral("BitmapsPanel"));
  BitmapsPanel->SetAlign(alClient);
  BitmapsPanel->SetBevelOuter(bvNone);
  auto* toolBar = MakeControl<TPanel>(this, BitmapsPanel, QStringLiteral("BitmapsToolBarPanel"));
  toolBar->SetAlign(alTop);
  toolBar->SetHeight(26);
  toolBar->SetBevelOuter(bvNone);
  // The group keeps one button checked at a time, and its checkedId is the view style that
  // SaveClassContext stores.
  BitmapsToolBar = new QButtonGroup(this);
  BitmapsToolBar->setExclusive(true);
  for (int i = 0; i < 4; ++i) {
    // Each button is 54 wide in steps of 56, so the four start at 2, 58, 114 and 170 with a gap of
    // 2 between them.
    auto* button = MakeControl<TButton>(this, toolBar, QStringLiteral("BitmapsToolButton%1").arg(i + 1), 2 + 56 * i, 2,
                                        54, 22);
    button->SetCaption(QLatin1String(ViewStyleCaptions[i]));
    button->setCheckable(true);
    button->setFlat(true);
    BitmapsToolBar->addButton(button, i);
    BitmapsToolButtons[i] = button;
    QObject::connect(button, &QPushButton::clicked, this, [this, i] { BitmapsToolButtonClick(i); });
  }
  // Checking a button in code doesn't emit clicked, so BitmapsToolButtonClick doesn't run here,
  // where BitmapsListView has not been made yet. The list gets the matching icon style by hand
  // below.
  BitmapsToolButtons[0]->setChecked(true);
  BitmapsListView = MakeControl<TListView>(this, BitmapsPanel, QStringLiteral("BitmapsListView"));
  BitmapsListView->SetAlign(alClient);
  BitmapsListView->AddColumn(QStringLiteral("Name"), 200);
  BitmapsListView->SetColumnAutoSize(0, true);
  BitmapsListView->SetReadOnly(true);
  BitmapsListView->SetSmallImages(BitmapsImageList);
  BitmapsListView->SetViewStyle(vsIcon);
  StringsTabSheet = page("StringsTabSheet", "Strings");
  StringsGrid = MakeGrid(this, StringsTabSheet, QStringLiteral("StringsGrid"), QStringLiteral("(No strings to display)"), 2);
  DataTabSheet = page("DataTabSheet", "Data");
  DataGrid = MakeGrid(this, DataTabSheet, QStringLiteral("DataGrid"), QStringLiteral("(No data to display)"), 1);
  // Set before OnChange is assigned, so that choosing the first page doesn't call the handler
  // during construction.
  ResourceModuleExtraDetailsPageControl->SetActivePage(DataTabSheet);
  ResourceModuleExtraDetailsPageControl->OnChange = [this](TObject*) { ResourceModuleExtraDetailsPageControlChange(); };

  ResourceModuleExplorerPopupMenu = new TPopupMenu(this);
  ResourceModuleExplorerPopupMenu->SetName(QStringLiteral("ResourceModuleExplorerPopupMenu"));
  ResourceModuleExplorerPopupMenu->OnPopup = [this](TObject*) { ResourceModuleExplorerPopupMenuPopup(); };
  SetPopupMenu(ResourceModuleExplorerPopupMenu);

  // As a detail the form takes its module from the master and needs no picker.
  // MasterConnectionClosing shows it again.
  if (HasCreationFlag(COVDetailCreationFlag)) ResourceModulePickerAppletTool->SetVisible(false);
}

void TOVResourceModuleExplorerForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVMasterDetailAppletForm::RequiredKeys(list);
  RequireExplorerKey(list, ResourceModuleKey);
}

void TOVResourceModuleExplorerForm::SaveClassContext() {
  TOVMasterDetailAppletForm::SaveClassContext();
  SaveActiveExtraPage(*this, ResourceModuleExtraDetailsPageControl);
  WritePersistentProperty(QStringLiteral("bitmapsViewStyle"), OleVariant(int32_t(BitmapsToolBar->checkedId())));
}

void TOVResourceModuleExplorerForm::LoadClassContext() {
  TOVMasterDetailAppletForm::LoadClassContext();
  LoadActiveExtraPage(*this, ResourceModuleExtraDetailsPageControl);
  int32_t style = ReadPersistentPropertyWithDefault(QStringLiteral("bitmapsViewStyle"), OleVariant(int32_t(0))).ToInteger();
  // A stored value outside the four styles falls back to icons: 3 stays Report, 7 becomes 0.
  // Without this the array access below would run out of bounds.
  if (style < 0 || style > 3) style = 0;
  // A click, not just a check mark, because the click handler is what sets the view style and the
  // image list.
  BitmapsToolButtons[style]->click();
}

// The first match wins, so a plug-in whose file is a .bpl counts as plug-in, not as package. What
// matches nothing is a service. The .bpl test is case-sensitive and looks anywhere in the file
// name.
TOVModuleKind TOVResourceModuleExplorerForm::ModuleKind(HMODULE module, const std::vector<int32_t>& plugInModules) {
  if (module == MainInstance()) return mkProgram;
  if (std::find(plugInModules.begin(), plugInModules.end(), int32_t(module)) != plugInModules.end()) return mkPlugIn;
  if (GetModuleFileName(module).contains(QStringLiteral(".bpl"))) return mkPackage;
  return mkService;
}

QSize TOVResourceModuleExplorerForm::CellSize(const QSize& bitmap) {
  // A height of zero would divide by zero below, so such a size is returned as it is.
  if (bitmap.height() <= 0) return bitmap;
  // A bitmap at least twice as wide as high is taken as a strip of cells side by side. 64 x 16
  // gives n = 4 and a cell of 16 x 16; 40 x 16 gives n = 2 and 20 x 16; 16 x 16 gives n = 1 and
  // stays whole.
  const int n = bitmap.width() / bitmap.height();
  return n > 1 ? QSize(bitmap.width() / n, bitmap.height()) : bitmap;
}

void TOVResourceModuleExplorerForm::BeforeFormIsVisible() {
  TOVMasterDetailAppletForm::BeforeFormIsVisible();
  QImage program(16, 16, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it is cleared before the icon, which may be partly
  // transparent, is painted on it.
  program.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is handed to the image list.
    QPainter painter(&program);
    QApplication::windowIcon().paint(&painter, program.rect());
  }
  ::AddImageToList(ResourceModuleImageList, &program, nullptr, -1);
  // The kind of a module is used directly as its image number, so the images have to be added in
  // the order of the TOVModuleKind values: program first, then plug-in, service and package. A
  // bitmap that can't be added is replaced by an empty image, or those after it would move up by
  // one.
  for (const char* name :
       {"COVBMP_CMN_DEFAULT_PLUGIN_IMAGE", "COVBMP_DBG_DEFAULT_SERVICE_IMAGE", "COVBMP_DBG_DEFAULT_PACKAGE_IMAGE"})
    if (AddImageToList(ResourceModuleImageList, QLatin1String(name), nullptr) < 0)
      ResourceModuleImageList->Add(EmptyImage());
  StringsGrid->SetCells(0, 0, QStringLiteral("ID"));
  StringsGrid->SetCells(1, 0, QStringLiteral("Caption"));
  DataGrid->SetCells(0, 0, QStringLiteral("Name"));

  // Collected before the module loop, since ModuleKind recognises a plug-in by finding its module
  // in this list. Without a browser form the list is empty and no module counts as plug-in.
  std::vector<int32_t> plugInModules;
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm())
    for (int32_t i = 0; i < browser->Get_PlugInCount(); ++i)
      plugInModules.push_back(browser->Get_PlugIns(i)->Get_ResourceModule());
  ComPtr<IOVResourceManagerService> resources = GetResourceManagerService();
  std::vector<std::pair<QString, TOVExplorerItem*>> entries;
  for (int32_t i = 0; i < resources->Get_ModuleCount(); ++i) {
    const auto module = HMODULE(resources->Get_Modules(i));
    auto& item = m_items.emplace_back(std::make_unique<TOVExplorerItem>());
    // Index holds the module handle here, not a position, so a click can pass it straight to
    // ShowModule.
    item->Index = int32_t(module);
    item->ImageIndex = ModuleKind(module, plugInModules);
    entries.emplace_back(GetResourceModuleFileName(module), item.get());
  }
  AddSortedItems(ResourceModulePicker, std::move(entries));
  // Setting the index triggers the click handler, which shows the first module.
  if (ResourceModulePicker->Items().Count() > 0) ResourceModulePicker->SetItemIndex(0);
}

void TOVResourceModuleExplorerForm::Notified(IOVMasterData* master, bool stability) {
  TOVMasterDetailAppletForm::Notified(master, stability);
  OleVariant value;
  // Without the key in the master's context the module shown stays.
  if (!FirstKeyValue(master, ResourceModuleKey, value)) return;
  const auto module = HMODULE(value.ToInteger());
  // Only a module the resource manager lists is shown.
  ComPtr<IOVResourceManagerService> resources = GetResourceManagerService();
  // A handle that is not in the list leaves the display unchanged. The picker's selection is not
  // moved to the master's module.
  for (int32_t i = 0; i < resources->Get_ModuleCount(); ++i)
    if (HMODULE(resources->Get_Modules(i)) == module) return ShowModule(module);
}

void TOVResourceModuleExplorerForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVMasterDetailAppletForm::MasterConnectionClosing(master);
  ResourceModulePickerAppletTool->SetVisible(true);
}

void TOVResourceModuleExplorerForm::ResourceModulePickerClick() {
  if (const TOVExplorerItem* item = ItemOf(ResourceModulePicker, ResourceModulePicker->ItemIndex()))
    ShowModule(HMODULE(item->Index));
}

void TOVResourceModuleExplorerForm::ShowModule(HMODULE module) {
  // The separate flag lets the first call through even when the handle equals the value m_shown
  // starts with. Later calls with the module already shown do nothing, so its pages aren't
  // refilled.
  if (m_hasShown && module == m_shown) return;
  StartBusy();
  // Ends the busy state on each way out, also when reading the module raises.
  auto endBusy = qScopeGuard([this] { EndBusy(); });
  m_shown = module;
  m_hasShown = true;
  AddToCompoundAppletCaption(GetResourceModuleFileName(module));
  FileNameEdit->SetText(GetResourceModuleFileNameWithPath(module));
  VersionEdit->SetText(GetResourceModuleInfo(module, itFileVersion));
  BuildHostEdit->SetText(GetResourceModuleInfo(module, itBuildHostName));
  BuildUserEdit->SetText(GetResourceModuleInfo(module, itBuildUserName));
  const TDateTime date = GetResourceModuleBuildDate(module);
  // A build date of 0 means that none is known and leaves the edit blank, where formatting it
  // would show a made-up day.
  BuildNumberEdit->SetText(date == 0 ? QString() : SysDateToStr(date));
  // Puts the start of a long path in view instead of its end.
  for (TEdit* edit : {FileNameEdit, VersionEdit}) edit->setCursorPosition(0);
  // The pages still show the previous module, so their filled state is dropped before the active
  // page is filled again. The others follow when they are opened.
  m_pages.Clear();
  m_pages.FillActive(ResourceModuleExtraDetailsPageControl, [this](TTabSheet* page) { FillPage(page); });
}

void TOVResourceModuleExplorerForm::ResourceModuleExtraDetailsPageControlChange() {
  m_pages.FillActive(ResourceModuleExtraDetailsPageControl, [this](TTabSheet* page) { FillPage(page); });
}

void TOVResourceModuleExplorerForm::FillPage(TTabSheet* page) {
  // Turning pages before a module has been chosen must not read m_shown.
  if (!m_hasShown) return;
  // Counts each fill with a module, including those that end early because the module has nothing
  // for the page.
  ++PageFills;
  if (page == BitmapsTabSheet) {
    BitmapsListView->setUpdatesEnabled(false);
    // Repainting is switched on again by the guard, also on the early return for a module without
    // bitmaps.
    auto endUpdate = qScopeGuard([this] { BitmapsListView->setUpdatesEnabled(true); });
    BitmapsListView->clear();
    BitmapsImageList->Clear();
    BitmapsSmallImageList->Clear();
    std::unique_ptr<TStringList> names = GetResourceModuleResourceNames(m_shown, RT_BITMAP);
    if (!names || names->Count() == 0) {
      // Hiding the panel, with its tool bar and list, uncovers the "(No bitmaps to display)" label
      // that lies under it.
      BitmapsPanel->SetVisible(false);
      return;
    }
    ComPtr<IOVResourceManagerService> resources = GetResourceManagerService();
    std::vector<const QImage*> bitmaps;
    // Starts at 1 x 1 so that the image list gets a valid size even when none of the names yields
    // a bitmap.
    QSize large(1, 1);
    // Bitmaps are read in a first pass because the image list needs its final size before images
    // go in. The size is the largest cell in each direction: a 16 x 16 bitmap and a 96 x 32 strip,
    // whose cell is 32 x 32, give 32 x 32.
    for (int32_t i = 0; i < names->Count(); ++i) {
      const QImage* bitmap = BitmapOf(resources->GetModuleBitmap(names->Strings(i), int32_t(m_shown)));
      // A name without a bitmap is kept as null, so that place i in bitmaps still belongs to name
      // i in the second pass.
      bitmaps.push_back(bitmap);
      if (bitmap) large = large.expandedTo(CellSize(bitmap->size()));
    }
    BitmapsImageList->SetSize(large.width(), large.height());
    for (int32_t i = 0; i < names->Count(); ++i) {
      QTreeWidgetItem* item = BitmapsListView->AddItem(names->Strings(i));
      // The item keeps one image number, taken from the large list. The tool buttons switch
      // between the two lists beneath it, so the small list has to be filled in step, in the same
      // order.
      const int index = ::AddImageToList(BitmapsImageList, bitmaps[size_t(i)], nullptr, -1);
      ::AddImageToList(BitmapsSmallImageList, bitmaps[size_t(i)], nullptr, -1);
      BitmapsListView->SetItemImageIndex(item, index);
    }
    // Needed after a module without bitmaps, which left the panel hidden.
    BitmapsPanel->SetVisible(true);
  } else if (page == StringsTabSheet || page == DataTabSheet) {
    const bool strings = page == StringsTabSheet;
    TStringGrid* grid = strings ? StringsGrid : DataGrid;
    // Strings and data share this path. They differ in the resource type, the grid and the extra
    // ID column of the strings.
    std::unique_ptr<TStringList> names = GetResourceModuleResourceNames(m_shown, strings ? RT_STRING : RT_RCDATA);
    if (!names || names->Count() == 0) {
      // The hidden grid uncovers the label that MakeGrid placed under it. The old cells may stay,
      // as the grid is filled before it is shown again.
      grid->SetVisible(false);
      return;
    }
    // One row more than names, for the header: 12 names need 13 rows, and name 0 goes to row 1.
    // The header cells were set once in BeforeFormIsVisible and are not touched here.
    grid->SetRowCount(names->Count() + 1);
    for (int32_t k = 0; k < names->Count(); ++k) {
      if (strings) {
        // For string resources the list's text is the caption itself, and the number comes from
        // ResourceNameId for the same place in the list.
        grid->SetCells(0, k + 1, QString::number(ResourceNameId(*names, k)));
        grid->SetCells(1, k + 1, names->Strings(k));
      } else {
        grid->SetCells(0, k + 1, names->Strings(k));
      }
    }
    grid->SetVisible(true);
  }
}

void TOVResourceModuleExplorerForm::BitmapsToolButtonClick(int index) {
  // Keeps the button in step also when the method is called directly and not by a click.
  BitmapsToolButtons[index]->setChecked(true);
  BitmapsListView->SetViewStyle(ViewStyles[index]);
  // The list view draws from one image list in every style, so that list is exchanged: the large
  // images for icons at index 0, the 16 x 16 ones for the other three.
  BitmapsListView->SetSmallImages(index == 0 ? BitmapsImageList : BitmapsSmallImageList);
}

void TOVResourceModuleExplorerForm::ResourceModuleExplorerPopupMenuPopup() {
  // Filled on each opening, first with the navigations and then with the master-detail items, so
  // the menu reflects the state at that moment.
  FillAutoNavPopupMenu(ResourceModuleExplorerPopupMenu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(ResourceModuleExplorerPopupMenu, nullptr);
}
