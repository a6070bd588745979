/*
 * Shows the installed modules and their applets as a tree, lets the user gather applets into
 * custom modules, and opens an applet on a double click. Each node carries a TOVAppletNodeInfos,
 * whose Kind decides what the drag, menu and edit handlers allow. The tree is built once, from the
 * browser's plug-ins and then from the persistent properties. Later changes to custom modules are
 * made in the tree first and then written back by StoreCustomModule or RemoveCustomModuleEntry.
 * The pane at the bottom describes the selected node and its module.
 */
#include "plugins/application/OVAppletToolForm_FRM.h"

#include <QtCore/QUuid>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "platform/com/HandleTable.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"

namespace {

constexpr int32_t SNewModule = 12060;
constexpr int32_t SNewModuleName = 12061;
constexpr int32_t SNewModuleDescription = 12062;

// The node's text completes the property name, so the state belongs to a caption and not to an id:
// two top-level nodes with the same text share one state.
const QString NodeStatePrefix = QStringLiteral("NodeState: ");
const QString AppletInfosShrinkedProperty = QStringLiteral("AppletInfosShrinked");

const TFormResourceRegistration appletToolFormResource(TOVAppletToolForm::StaticClass(), [](TComponent& instance) {
  static_cast<TOVAppletToolForm&>(instance).resize(200, 420);
});

// The item belongs to the menu's owner, here the form. The separator is made with an empty name
// and no click handler.
TMenuItem* MakeMenuItem(TPopupMenu* menu, const QString& name, const QString& caption,
                        std::function<void(TObject*)> click) {
  auto* item = new TMenuItem(menu->Owner());
  if (!name.isEmpty()) item->SetName(name);
  item->SetCaption(caption);
  item->OnClick = std::move(click);
  menu->Items()->Add(item);
  return item;
}

// Id 0 stands for no bitmap, and an id that the handle table does not know as a bitmap gives null
// too. The image stays the table's; callers must not delete it.
const QImage* BitmapOf(int32_t id) {
  return id ? THandleTable::Global().FindAs<QImage>(uint32_t(id), HandleKindBitmap) : nullptr;
}

}  // namespace

// ---- the stored format

QList<TOVCustomModuleEntry> ParseCustomModules(const QString& list) {
  // Entries are parted by ^ and their fields by the first two commas. "{A},Tools,Small,
  // handy^{B},Misc" gives {A} with the name Tools and the description "Small, handy", then {B}
  // with the name Misc and no description.
  QList<TOVCustomModuleEntry> entries;
  if (list.isEmpty()) return entries;
  for (const QString& text : list.split(QLatin1Char('^'))) {
    const qsizetype firstComma = text.indexOf(QLatin1Char(','));
    const qsizetype secondComma = firstComma < 0 ? -1 : text.indexOf(QLatin1Char(','), firstComma + 1);
    TOVCustomModuleEntry entry;
    entry.Id = text.left(firstComma < 0 ? text.size() : firstComma);
    // A length of -1 takes the rest of the text, for an entry that ends after its name.
    if (firstComma >= 0) entry.Name = text.mid(firstComma + 1, secondComma < 0 ? -1 : secondComma - firstComma - 1);
    if (secondComma >= 0) entry.Description = text.mid(secondComma + 1);
    entries << entry;
  }
  return entries;
}

// Drops the first entry with this id and keeps the others as they are written; an unknown id gives
// the same list back. For an empty piece between two ^ the parser returns nothing, and value(0)
// then supplies an entry with an empty id instead of reading past the end.
QString WithoutCustomModuleEntry(const QString& list, const QString& id) {
  QStringList entries = list.isEmpty() ? QStringList() : list.split(QLatin1Char('^'));
  for (qsizetype i = 0; i < entries.size(); ++i)
    if (ParseCustomModules(entries[i]).value(0).Id == id) {
      entries.removeAt(i);
      break;
    }
  return entries.join(QLatin1Char('^'));
}

// Both separators must go, since a comma in the name would push its rest into the description:
// "Cut, paste" is kept as "Cut  paste".
QString CleanCustomModuleName(QString name) {
  return name.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char('^'), QLatin1Char(' '));
}

// Commas may stay here, because the description is the last field and the parser takes all that
// follows the second comma.
QString CleanCustomModuleDescription(QString description) {
  return description.replace(QLatin1Char('^'), QLatin1Char(' '));
}

// ---- the form

TOVAppletToolForm::TOVAppletToolForm(const TOVContainedFormArgs& args) : TOVCommonToolForm(args) {
  // BuildTree needs the tree view, the image list and the OnDeletion handler in place, so the
  // controls come first.
  CreateControls();
  BuildTree();
}

void TOVAppletToolForm::CreateControls() {
  MenuPanel = MakeControl<TPanel>(this, this, QStringLiteral("MenuPanel"));
  MenuPanel->SetAlign(alTop);
  MenuPanel->SetCaption(QString());
  MenuPanel->SetVisible(false);
  MenuPanel->OnResize = [this](TObject* sender) { MenuPanelResize(sender); };

  ImageList = new TImageList(this);
  ImageList->SetName(QStringLiteral("ImageList"));

  PopupMenu = new TPopupMenu(this);
  PopupMenu->SetName(QStringLiteral("PopupMenu"));
  PopupMenu->OnPopup = [this](TObject* sender) { PopupMenuPopup(sender); };
  PMAddVirtualPlugIn =
      MakeMenuItem(PopupMenu, QStringLiteral("PMAddVirtualPlugIn"), QStringLiteral("Add Custom Module"),
                   [this](TObject* s) { PMAddVirtualPlugInClick(s); });
  PMDeleteVirtualPlugIn = MakeMenuItem(PopupMenu, QStringLiteral("PMDeleteVirtualPlugIn"),
                                       QStringLiteral("Delete Custom Module"),
                                       [this](TObject* s) { PMDeleteVirtualPlugInClick(s); });
  PMRenameVirtualPlugIn = MakeMenuItem(PopupMenu, QStringLiteral("PMRenameVirtualPlugIn"),
                                       QStringLiteral("Rename Custom Module"),
                                       [this](TObject* s) { PMRenameVirtualPlugInClick(s); });
  MakeMenuItem(PopupMenu, QString(), QStringLiteral("-"), nullptr);
  PMDeleteVirtualVerb = MakeMenuItem(PopupMenu, QStringLiteral("PMDeleteVirtualVerb"),
                                     QStringLiteral("Delete Custom Applet"),
                                     [this](TObject* s) { PMDeleteVirtualVerbClick(s); });
  PMMoveNodeUp = MakeMenuItem(PopupMenu, QStringLiteral("PMMoveNodeUp"), QStringLiteral("Move Custom Applet Up"),
                              [this](TObject* s) { PMMoveNodeUpClick(s); });
  PMMoveNodeDown = MakeMenuItem(PopupMenu, QStringLiteral("PMMoveNodeDown"), QStringLiteral("Move Custom Applet Down"),
                                [this](TObject* s) { PMMoveNodeDownClick(s); });

  AppletInfosShrinkPanel = MakeControl<TOVShrinkPanel>(this, this, QStringLiteral("AppletInfosShrinkPanel"));
  AppletInfosShrinkPanel->SetAlign(alBottom);
  AppletInfosShrinkPanel->SetBounds(0, height() - 165, width(), 165);
  AppletInfosShrinkPanel->SetTitle(QStringLiteral("Module/Applet Description"));
  AppletInfosScrollBox = MakeControl<TScrollBox>(this, AppletInfosShrinkPanel, QStringLiteral("AppletInfosScrollBox"));
  AppletInfosScrollBox->SetAlign(alClient);
  QWidget* area = AppletInfosScrollBox->Client()->Widget();
  // The viewport and the client area in it both get the info colour, so that no strip of another
  // colour shows around the controls. ShowDescription reads it back from the client area's palette
  // as the ground for its images.
  for (QWidget* background : {static_cast<QWidget*>(AppletInfosScrollBox->viewport()), area}) {
    QPalette palette = background->palette();
    palette.setColor(QPalette::Window, ColorToQColor(clInfoBk));
    background->setPalette(palette);
    background->setAutoFillBackground(true);
  }
  // The box's own resize comes before its viewport takes the new size.
  AppletInfosScrollBox->viewport()->installEventFilter(this);

  // Images take x 8 to 40, and names and hints start at 48. The width of 120 is provisional:
  // AppletInfosScrollBoxResize stretches the texts to the viewport.
  auto makeImage = [&](const QString& name, int top) {
    auto* image = MakeControl<TImage>(this, area, name);
    image->SetBounds(8, top, 32, 32);
    return image;
  };
  auto makeName = [&](const QString& name, const QString& caption, int top) {
    auto* label = MakeControl<TLabel>(this, area, name);
    label->SetCaption(caption);
    label->SetBounds(48, top, 120, 16);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
  };
  auto makeHint = [&](const QString& name, const QString& text, int top) {
    auto* hint = MakeControl<TOVRichEdit>(this, area, name);
    hint->SetText(text);
    hint->setReadOnly(true);
    hint->SetColor(clInfoBk);
    hint->setFrameShape(QFrame::NoFrame);
    hint->SetBounds(48, top, 120, 44);
    return hint;
  };
  VerbImage = makeImage(QStringLiteral("VerbImage"), 8);
  VerbNameLabel = makeName(QStringLiteral("VerbNameLabel"), QStringLiteral("Applet name"), 8);
  VerbHintLabel = makeHint(QStringLiteral("VerbHintLabel"), QStringLiteral("Applet Description"), 26);
  PlugInImage = makeImage(QStringLiteral("PlugInImage"), 76);
  PlugInNameLabel = makeName(QStringLiteral("PlugInNameLabel"), QStringLiteral("Module name"), 76);
  PlugInHintLabel = makeHint(QStringLiteral("PlugInHintLabel"), QStringLiteral("Module Description"), 94);
  // Nothing is selected yet; AppletToolTreeViewChange brings these up as needed.
  for (QWidget* control : std::initializer_list<QWidget*>{VerbImage, VerbNameLabel, VerbHintLabel, PlugInImage,
                                                          PlugInNameLabel, PlugInHintLabel})
    control->setVisible(false);

  AppletToolTreeView = MakeControl<TOVTreeView>(this, this, QStringLiteral("AppletToolTreeView"));
  AppletToolTreeView->SetAlign(alClient);
  AppletToolTreeView->SetIndent(21);
  // The tree starts drags by itself, so OnStartDrag is the place to stop one.
  AppletToolTreeView->SetDragMode(dmAutomatic);
  AppletToolTreeView->SetImages(ImageList);
  AppletToolTreeView->SetUserPopupMenu(PopupMenu);
  AppletToolTreeView->SetOwnerForm(ComPtr<IUnknown>(GetFormControlerInterface()));
  AppletToolTreeView->OnChange = [this](TObject* s, TOVTreeNode* node) { AppletToolTreeViewChange(s, node); };
  AppletToolTreeView->OnStartDrag = [this](TObject* s, TDragObject*& drag) { AppletToolTreeViewStartDrag(s, drag); };
  AppletToolTreeView->OnDragOver = [this](TObject* s, TObject* source, int x, int y, TDragState state, bool& accept) {
    AppletToolTreeViewDragOver(s, source, x, y, state, accept);
  };
  AppletToolTreeView->OnDragDrop = [this](TObject* s, TObject* source, int x, int y) {
    AppletToolTreeViewDragDrop(s, source, x, y);
  };
  AppletToolTreeView->OnMouseDown = [this](TObject* s, TMouseButton button, TShiftState shift, int x, int y) {
    AppletToolTreeViewMouseDown(s, button, shift, x, y);
  };
  AppletToolTreeView->OnEditing = [this](TObject* s, TOVTreeNode* node, bool& allow) {
    AppletToolTreeViewEditing(s, node, allow);
  };
  AppletToolTreeView->OnEdited = [this](TObject* s, TOVTreeNode* node, QString& text) {
    AppletToolTreeViewEdited(s, node, text);
  };
  // Each node's data goes with it, also when the tree goes with the form.
  AppletToolTreeView->OnDeletion = [](TObject*, TOVTreeNode* node) {
    delete InfosOf(node);
    node->SetData(nullptr);
  };
  // The double click is taken from the viewport's own events, since they carry the pointer's
  // position.
  AppletToolTreeView->viewport()->installEventFilter(this);
}

bool TOVAppletToolForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == AppletToolTreeView->viewport() && event->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // The position must be kept before the handler runs, as the handler gets a sender but no
    // coordinates. The event is still passed on to the base class afterwards.
    m_doubleClickAt = static_cast<QMouseEvent*>(event)->position().toPoint();
    AppletToolTreeViewDblClick(AppletToolTreeView);
  } else if (watched == AppletInfosScrollBox->viewport() && event->type() == QEvent::Resize)
    AppletInfosScrollBoxResize(AppletInfosScrollBox);
  return TOVCommonToolForm::eventFilter(watched, event);
}

void TOVAppletToolForm::CreateInnerObjects() { new TOVAppletToolFormInnerObject(FormControler()); }

// ---- the tree

TOVAppletNodeInfos* TOVAppletToolForm::InfosOf(const TOVTreeNode* node) {
  return node ? static_cast<TOVAppletNodeInfos*>(node->Data()) : nullptr;
}

// Returns the index in the image list, or -1 when there is no bitmap; AddNode takes that -1 as a
// node without an image.
int TOVAppletToolForm::AddBitmap(int32_t bitmapId) {
  const QImage* bitmap = BitmapOf(bitmapId);
  return bitmap ? ::AddImageToList(ImageList, bitmap, nullptr, -1) : -1;
}

TOVTreeNode* TOVAppletToolForm::AddNode(TOVTreeNode* parent, const QString& text, const TOVAppletNodeInfos& infos,
                                         int image) {
  TOVTreeNodes* items = AppletToolTreeView->Items();
  // The node gets its own heap copy, which OnDeletion frees, so the caller's infos may be a local
  // variable.
  auto* data = new TOVAppletNodeInfos(infos);
  TOVTreeNode* node = parent ? items->AddChildObject(parent, text, data) : items->AddObject(nullptr, text, data);
  node->SetImageIndex(image);
  // The same index for both states keeps the icon from changing when the node is selected.
  node->SetSelectedIndex(image);
  return node;
}

// Without a browser form the tree stays empty, custom modules included. The plug-ins must come
// before the custom modules, which find their applets among the nodes already made.
void TOVAppletToolForm::BuildTree() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return;
  TOVTreeNodes* items = AppletToolTreeView->Items();
  items->BeginUpdate();
  try {
    const int32_t count = browser->Get_PlugInCount();
    for (int32_t i = 0; i < count; ++i)
      if (ComPtr<IOVPlugIn> plugIn = browser->Get_PlugIns(i); plugIn) AddPlugIn(plugIn.get());
    AddCustomModules();
  } catch (...) {
    // BeginUpdate must be matched on the way out through an exception too, or the tree would stay
    // in its update state.
    items->EndUpdate();
    throw;
  }
  items->EndUpdate();
}

void TOVAppletToolForm::AddPlugIn(IOVPlugIn* plugIn) {
  if (plugIn->Get_IsApplicationPlugIn() || !plugIn->Get_Visible()) return;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  const QString name = plugIn->Get_Name();
  const QString plugInGUID = plugIn->Get_GUID();
  // Modules are told apart by name: a second plug-in with the same name adds its applets to the
  // first one's node, which keeps the first one's id, hint and image.
  TOVTreeNode* module = FindNode(ankModule, name, QString());
  if (!module) {
    TOVAppletNodeInfos infos;
    infos.Kind = ankModule;
    infos.Id = plugInGUID;
    infos.Name = name;
    infos.Hint = plugIn->Get_Hint();
    module = AddNode(nullptr, name, infos, AddBitmap(plugIn->Get_Image()));
  }
  const int32_t verbCount = plugIn->Get_VerbCount();
  // Verbs are numbered from 1, unlike the plug-ins, which BuildTree counts from 0.
  for (int32_t number = 1; number <= verbCount; ++number) {
    ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(number);
    if (!verb || verb->Get_VerbType() != VerbTypeApplet) continue;
    const QString verbGUID = verb->Get_GUID();
    ComPtr<IOVPlugIn> owner = browser->FindPlugInByVerbGUID(verbGUID);
    if (!owner || owner->Get_GUID() != plugInGUID) continue;  // listed under the plug-in that overrides it
    // An applet left out here has no node, so a custom module that refers to it does not show it
    // either.
    if (!verb->Get_Visible() || browser->GetVerbGlobalAccessRight(verbGUID) == 2) continue;
    TOVAppletNodeInfos infos;
    infos.Kind = ankApplet;
    infos.VerbNumber = number;
    infos.VerbGUID = verbGUID;
    infos.VerbName = verb->Get_Name();
    infos.VerbHint = verb->Get_Hint();
    AddNode(module, infos.VerbName, infos, AddBitmap(verb->Get_Image()));
  }
  // The module node is made before its verbs are known, so one for which no applet passed the
  // tests is taken away again.
  if (module->Count() == 0) DeleteNode(module);
}

TOVTreeNode* TOVAppletToolForm::FindNode(TOVAppletNodeKind kind, const QString& text, const QString& verbGUID) const {
  // Walks the whole tree, children included, and returns the first match. Modules are compared by
  // name and other kinds by verb GUID; callers leave the argument that does not count empty.
  // Asking for ankApplet passes over the copies in custom modules, as those have a kind of their
  // own.
  for (TOVTreeNode* node = AppletToolTreeView->Items()->GetFirstNode(); node; node = node->GetNext()) {
    const TOVAppletNodeInfos* infos = InfosOf(node);
    if (!infos || infos->Kind != kind) continue;
    if (kind == ankModule ? infos->Name == text : infos->VerbGUID == verbGUID) return node;
  }
  return nullptr;
}

TOVTreeNode* TOVAppletToolForm::InsertCustomModule(const TOVCustomModuleEntry& entry) {
  auto* data = new TOVAppletNodeInfos{ankCustomModule, 0, entry.Id, entry.Name, entry.Description, {}, {}, {}};
  // Each custom module goes in at the top, so a stored list of A and then B shows B above A, and
  // both above the plug-ins' modules.
  TOVTreeNode* node = AppletToolTreeView->Items()->AddObjectFirst(nullptr, entry.Name, data);
  node->SetImageIndex(0);
  node->SetSelectedIndex(0);
  return node;
}

TOVTreeNode* TOVAppletToolForm::AddCustomApplet(TOVTreeNode* module, const TOVTreeNode* applet) {
  // The source may be an installed applet or a copy in a custom module. Everything but the kind is
  // taken over, so the copy opens the same verb and shows the same description.
  TOVAppletNodeInfos infos = *InfosOf(applet);
  infos.Kind = ankCustomApplet;
  TOVTreeNode* node = AddNode(module, applet->Text(), infos, applet->ImageIndex());
  node->SetSelectedIndex(applet->SelectedIndex());
  return node;
}

void TOVAppletToolForm::AddCustomModules() {
  const QString list = ReadPersistentPropertyWithDefault(CustomModulesProperty, QString()).ToString();
  for (const TOVCustomModuleEntry& entry : ParseCustomModules(list)) {
    TOVTreeNode* module = InsertCustomModule(entry);
    const QString verbs =
        ReadPersistentPropertyWithDefault(CustomModulePropertyPrefix + entry.Id, QString()).ToString();
    // A GUID without an applet node is passed over but stays in the property until
    // StoreCustomModule next rewrites it from the nodes. Empty parts are skipped, so an empty
    // property gives an empty module.
    for (const QString& verbGUID : verbs.split(QLatin1Char(','), Qt::SkipEmptyParts))
      if (TOVTreeNode* applet = FindNode(ankApplet, QString(), verbGUID)) AddCustomApplet(module, applet);
  }
}

// Deleting also frees the node's infos through OnDeletion, so a pointer from InfosOf must not be
// used after this call. Copy what is still needed first.
void TOVAppletToolForm::DeleteNode(TOVTreeNode* node) { node->Delete(); }

TOVTreeNode* TOVAppletToolForm::SelectedNode() const { return AppletToolTreeView->GetSelection(); }

// With no selection any is false and the kind returned means nothing; callers must test any first.
TOVAppletNodeKind TOVAppletToolForm::SelectedKind(bool& any) const {
  const TOVAppletNodeInfos* infos = InfosOf(SelectedNode());
  any = infos != nullptr;
  return infos ? infos->Kind : ankModule;
}

// An empty result means that no applet is selected. The double click and the drag handlers use it
// as that test.
QString TOVAppletToolForm::SelectedVerbGUID() const {
  const TOVAppletNodeInfos* infos = InfosOf(SelectedNode());
  return infos && (infos->Kind == ankApplet || infos->Kind == ankCustomApplet) ? infos->VerbGUID : QString();
}

// The point is in viewport coordinates. A hit that is not on the item itself counts as no node,
// even when it lies in the item's row.
TOVTreeNode* TOVAppletToolForm::NodeOnItemAt(QPoint point) const {
  if (!AppletToolTreeView->GetHitTestInfoAt(point.x(), point.y()).Contains(htOnItem)) return nullptr;
  return AppletToolTreeView->GetNodeAt(point.x(), point.y());
}

// ---- storing custom modules

void TOVAppletToolForm::StoreCustomModule(TOVTreeNode* module) {
  // Writes two things: the module's entry in the common list, and its applets' GUIDs, in node
  // order, under a property of its own. An entry whose id is already listed is left untouched, so
  // a new name reaches the list only if the old entry is removed first, as
  // AppletToolTreeViewEdited does.
  const TOVAppletNodeInfos* infos = InfosOf(module);
  QString list = ReadPersistentPropertyWithDefault(CustomModulesProperty, QString()).ToString();
  const QList<TOVCustomModuleEntry> entries = ParseCustomModules(list);
  if (std::none_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry.Id == infos->Id; })) {
    if (!list.isEmpty()) list += QLatin1Char('^');
    list += infos->Id + QLatin1Char(',') + infos->Name + QLatin1Char(',') + infos->Hint;
    WritePersistentProperty(CustomModulesProperty, list);
  }
  QStringList verbs;
  // The GUIDs are rewritten whole from the child nodes, so the tree must have its final order
  // before this runs. A module without children stores an empty text.
  for (TOVTreeNode* child = module->GetFirstChild(); child; child = child->GetNextSibling())
    verbs << InfosOf(child)->VerbGUID;
  WritePersistentProperty(CustomModulePropertyPrefix + infos->Id, verbs.join(QLatin1Char(',')));
}

// Takes out the list entry but leaves the module's own property with its applets, which a rename
// still needs.
void TOVAppletToolForm::RemoveCustomModuleEntry(const QString& id) {
  const QString list = ReadPersistentPropertyWithDefault(CustomModulesProperty, QString()).ToString();
  WritePersistentProperty(CustomModulesProperty, WithoutCustomModuleEntry(list, id));
}

// ---- context

void TOVAppletToolForm::LoadClassContext() {
  TOVCommonToolForm::LoadClassContext();
  // Walks the top-level nodes alone, as GetNextSibling does not go down into children. The tree
  // must have been built before, which the constructor sees to. A module with no stored state is
  // shown collapsed.
  for (TOVTreeNode* node = AppletToolTreeView->Items()->GetFirstNode(); node; node = node->GetNextSibling()) {
    const bool expanded = ReadPersistentPropertyWithDefault(NodeStatePrefix + node->Text(), false).ToBool();
    if (expanded) node->Expand(false);
    else node->Collapse(false);
  }
  AppletInfosShrinkPanel->SetShrinked(ReadPersistentPropertyWithDefault(AppletInfosShrinkedProperty, false).ToBool());
}

void TOVAppletToolForm::SaveClassContext() {
  TOVCommonToolForm::SaveClassContext();
  for (TOVTreeNode* node = AppletToolTreeView->Items()->GetFirstNode(); node; node = node->GetNextSibling())
    WritePersistentProperty(NodeStatePrefix + node->Text(), node->Expanded());
  WritePersistentProperty(AppletInfosShrinkedProperty, AppletInfosShrinkPanel->Shrinked());
}

// ---- the description pane

void TOVAppletToolForm::ShowDescription(TImage* image, TLabel* name, TOVRichEdit* hint, const TOVTreeNode* node,
                                        const QString& title, const QString& text) {
  // The image is drawn over the pane's colour, so its transparent parts blend in. A node without a
  // valid image index leaves a plain square in that colour. The result is scaled to the size of
  // the control.
  QImage bitmap(ImageList->Width(), ImageList->Height(), QImage::Format_ARGB32);
  bitmap.fill(AppletInfosScrollBox->Client()->Widget()->palette().color(QPalette::Window));
  if (node->ImageIndex() >= 0 && node->ImageIndex() < ImageList->Count()) {
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, ImageList->Image(node->ImageIndex()));
  }
  image->SetPicture(bitmap.scaled(image->width(), image->height()));
  name->SetCaption(title);
  hint->SetText(text);
  for (QWidget* control : std::initializer_list<QWidget*>{image, name, hint}) control->setVisible(true);
}

void TOVAppletToolForm::AppletToolTreeViewChange(TObject*, TOVTreeNode* node) {
  const TOVAppletNodeInfos* infos = InfosOf(node);
  const bool applet = infos && (infos->Kind == ankApplet || infos->Kind == ankCustomApplet);
  // The applet part is hidden first, and shown again below if the node is an applet. So a move
  // from an applet to a module leaves no old applet text behind.
  for (QWidget* control : std::initializer_list<QWidget*>{VerbImage, VerbNameLabel, VerbHintLabel})
    control->setVisible(false);
  if (!infos) {
    for (QWidget* control : std::initializer_list<QWidget*>{PlugInImage, PlugInNameLabel, PlugInHintLabel})
      control->setVisible(false);
    return;
  }
  TOVTreeNode* module = node;
  if (applet) {
    ShowDescription(VerbImage, VerbNameLabel, VerbHintLabel, node, infos->VerbName, infos->VerbHint);
    // For an applet the lower part describes the parent, which is the custom module when the
    // applet is a copy in one.
    module = node->GetParent();
  }
  if (const TOVAppletNodeInfos* moduleInfos = InfosOf(module))
    ShowDescription(PlugInImage, PlugInNameLabel, PlugInHintLabel, module, moduleInfos->Name, moduleInfos->Hint);
}

void TOVAppletToolForm::AppletInfosScrollBoxResize(TObject*) {
  // Leaves a margin of 8 at the right: in a viewport 200 wide, a text at x 48 becomes 144 wide. In
  // a very narrow pane the width stops at 0.
  const int right = AppletInfosScrollBox->viewport()->width() - 8;
  for (QWidget* control : std::initializer_list<QWidget*>{VerbNameLabel, VerbHintLabel, PlugInNameLabel,
                                                          PlugInHintLabel})
    control->resize(std::max(0, right - control->x()), control->height());
}

// ---- opening and dragging

void TOVAppletToolForm::AppletToolTreeViewDblClick(TObject*) {
  // The click must lie on the selected applet itself. A double click on a module or on empty space
  // opens nothing.
  if (SelectedVerbGUID().isEmpty() || NodeOnItemAt(m_doubleClickAt) != SelectedNode()) return;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return;
  StartBusy();
  try {
    browser->ExecutePlugInVerbIntoDocument(SelectedVerbGUID(), nullptr);
  } catch (...) {
    // Both ways out call EndBusy once, so a verb that fails does not leave the form busy.
    EndBusy();
    throw;
  }
  EndBusy();
}

void TOVAppletToolForm::AppletToolTreeViewStartDrag(TObject*, TDragObject*&) {
  // EAbort is the VCL's silent exception: it stops the drag of a module, or of nothing, without an
  // error message.
  if (SelectedVerbGUID().isEmpty()) throw EAbort();
}

void TOVAppletToolForm::AppletToolTreeViewDragOver(TObject*, TObject* source, int x, int y, TDragState,
                                                   bool& accept) {
  // The event's coordinates are the tree's, while the hit test works in the viewport's.
  const QPoint at = AppletToolTreeView->viewport()->mapFrom(AppletToolTreeView, QPoint(x, y));
  const TOVAppletNodeInfos* target = InfosOf(NodeOnItemAt(at));
  // The target must be the custom module's own node; an applet inside the module does not accept
  // the drop.
  accept = source == AppletToolTreeView && !SelectedVerbGUID().isEmpty() && target &&
           target->Kind == ankCustomModule;
}

void TOVAppletToolForm::AppletToolTreeViewDragDrop(TObject*, TObject*, int x, int y) {
  const QPoint at = AppletToolTreeView->viewport()->mapFrom(AppletToolTreeView, QPoint(x, y));
  TOVTreeNode* module = NodeOnItemAt(at);
  TOVTreeNode* dragged = SelectedNode();
  const TOVAppletNodeInfos* target = InfosOf(module);
  if (!target || target->Kind != ankCustomModule || SelectedVerbGUID().isEmpty()) return;
  // The copy is made before the original is deleted, as it is read from that node. Dragging a onto
  // its own module of a, b, c gives a, b, c, a and then b, c, a. An applet from any other module
  // stays there too.
  AddCustomApplet(module, dragged);
  module->Expand(false);
  if (dragged->GetParent() == module) DeleteNode(dragged);  // a move to the end
  // Stored last, so that the original of a move is no longer among the children.
  StoreCustomModule(module);
}

void TOVAppletToolForm::AppletToolTreeViewMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
  if (button != mbRight) return;
  const QPoint at = AppletToolTreeView->viewport()->mapFrom(AppletToolTreeView, QPoint(x, y));
  // The menu's commands work on the selection, so a right click first selects the node under the
  // pointer. Off the items the selection stays as it was.
  if (TOVTreeNode* node = NodeOnItemAt(at)) AppletToolTreeView->SetSelection(node);
}

// ---- the context menu and editing

void TOVAppletToolForm::PopupMenuPopup(TObject*) {
  // Runs just before the menu shows and sets each command for the selected kind. The click
  // handlers that need a certain kind check it again themselves.
  bool any = false;
  const TOVAppletNodeKind kind = SelectedKind(any);
  PMAddVirtualPlugIn->SetEnabled(true);
  PMDeleteVirtualPlugIn->SetEnabled(any && kind == ankCustomModule);
  PMRenameVirtualPlugIn->SetEnabled(any && kind == ankCustomModule);
  for (TMenuItem* item : {PMDeleteVirtualVerb, PMMoveNodeUp, PMMoveNodeDown})
    item->SetEnabled(any && kind == ankCustomApplet);
}

void TOVAppletToolForm::PMAddVirtualPlugInClick(TObject*) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  auto text = [&](int32_t id) { return intl ? intl->GetResMsg(id) : GetResMsg(id); };
  QString name, description;
  // Cancelling either question leaves the tree and the stored list unchanged, since nothing is
  // made until both are answered.
  if (!InputQuery(text(SNewModule), text(SNewModuleName), name)) return;
  if (!InputQuery(text(SNewModule), text(SNewModuleDescription), description)) return;
  // The new id is a GUID in braces, which holds neither a comma nor a ^, so it needs no cleaning
  // for the list.
  const TOVCustomModuleEntry entry{QUuid::createUuid().toString(QUuid::WithBraces).toUpper(),
                                   CleanCustomModuleName(name), CleanCustomModuleDescription(description)};
  StoreCustomModule(InsertCustomModule(entry));
}

void TOVAppletToolForm::PMDeleteVirtualPlugInClick(TObject*) {
  TOVTreeNode* module = SelectedNode();
  const TOVAppletNodeInfos* infos = InfosOf(module);
  if (!infos || infos->Kind != ankCustomModule) return;
  // The id is copied because DeleteNode frees infos, and both stored properties are still to be
  // cleared by it.
  const QString id = infos->Id;
  DeleteNode(module);
  RemoveCustomModuleEntry(id);
  ClearPersistentProperty(CustomModulePropertyPrefix + id, false);
}

void TOVAppletToolForm::PMRenameVirtualPlugInClick(TObject*) {
  TOVTreeNode* module = SelectedNode();
  if (const TOVAppletNodeInfos* infos = InfosOf(module); infos && infos->Kind == ankCustomModule) module->EditText();
}

void TOVAppletToolForm::AppletToolTreeViewEditing(TObject*, TOVTreeNode* node, bool& allowEdit) {
  const TOVAppletNodeInfos* infos = InfosOf(node);
  // Limits editing to custom modules however it is started, from the menu or in the tree itself.
  allowEdit = infos && infos->Kind == ankCustomModule;
}

void TOVAppletToolForm::AppletToolTreeViewEdited(TObject*, TOVTreeNode* node, QString& text) {
  TOVAppletNodeInfos* infos = InfosOf(node);
  if (!infos || infos->Kind != ankCustomModule) return;
  // The text is passed by reference, so the tree takes over the cleaned name, the same one that is
  // stored.
  text = CleanCustomModuleName(text);
  infos->Name = text;
  // The old entry must go first, or StoreCustomModule would find the id and keep the old name. The
  // new entry is added at the end, so the module stands first when the tree is next built.
  RemoveCustomModuleEntry(infos->Id);
  StoreCustomModule(node);
}

void TOVAppletToolForm::PMDeleteVirtualVerbClick(TObject*) {
  TOVTreeNode* applet = SelectedNode();
  const TOVAppletNodeInfos* infos = InfosOf(applet);
  if (!infos || infos->Kind != ankCustomApplet) return;
  // The parent must be fetched before the applet's node is deleted.
  TOVTreeNode* module = applet->GetParent();
  DeleteNode(applet);
  StoreCustomModule(module);
}

void TOVAppletToolForm::PMMoveNodeUpClick(TObject*) {
  TOVTreeNode* applet = SelectedNode();
  const TOVAppletNodeInfos* infos = InfosOf(applet);
  if (!infos || infos->Kind != ankCustomApplet) return;
  // naInsert puts the node in front of the given one. The first applet has no previous sibling and
  // stays where it is.
  if (TOVTreeNode* previous = applet->GetPrevSibling()) applet->MoveTo(previous, naInsert);
  StoreCustomModule(applet->GetParent());
}

void TOVAppletToolForm::PMMoveNodeDownClick(TObject*) {
  TOVTreeNode* applet = SelectedNode();
  const TOVAppletNodeInfos* infos = InfosOf(applet);
  if (!infos || infos->Kind != ankCustomApplet) return;
  // Moves the next applet in front of this one instead: with a selected in a, b, c, b goes before
  // a and the order becomes b, a, c.
  if (TOVTreeNode* next = applet->GetNextSibling()) next->MoveTo(applet, naInsert);
  StoreCustomModule(applet->GetParent());
}

// ---- the COM face

QString TOVAppletToolFormInnerObject::Get_SelectedVerbGUID() {
  // The cast gives null when there is no contained form or it is of another type, and the caller
  // then gets an empty text, the same as when no applet is selected.
  auto* tool = dynamic_cast<TOVAppletToolForm*>(GetContainedForm());
  return tool ? tool->SelectedVerbGUID() : QString();
}
