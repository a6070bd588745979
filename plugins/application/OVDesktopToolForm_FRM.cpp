/*
 * Keeps a tree of open forms in step with the framework's broadcasts. The base tool connects its
 * form controller to the channels, finds the node of a form by COM identity, and renames, selects
 * or deletes it. The derived tools decide which nodes exist and where: one mirrors containers as
 * forms register, the other puts applets under those they were opened from. Clicks take the
 * opposite path, from the selected node to the main window. Each node owns a TOVNodeInfos, and
 * nodes with a verb's bitmap share the image list through the slots tracked in m_usedSlots.
 */
#include "plugins/application/OVDesktopToolForm_FRM.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVTreeView_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/com/HandleTable.h"
#include "platform/vcl/ImgList.h"

namespace {

// Slots 0 to 2 of the image list hold the drawn pictures and are not given back; slots from 3 on
// are reused for verb bitmaps.
constexpr int StoredImageCount = 3;

const TFormResourceRegistration desktopToolResource(TOVDesktopToolForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(200, 300);
});
const TFormResourceRegistration navigationToolResource(TOVNavigationToolForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(200, 300);
});
const TFormResourceRegistration historyToolResource(TOVHistoryToolForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(200, 300);
});

// The five channels, in the order the tool connects to them.
const QString* const DesktopChannels[] = {&COVFormRegistrationChannel, &COVFormCloseChannel,
                                          &COVFormNameChangedChannel, &COVFormReceivedFocusChannel,
                                          &COVDrillDownChannel};

// A null form or a failed call counts as FormTypeContained, which no caller here treats as a
// document, view or applet, so callers need no null check.
int32_t FormTypeOf(IOVContainedForm* form) {
  int32_t type = FormTypeContained;
  if (!form || Failed(form->Get_FormType(type))) return FormTypeContained;
  return type;
}

// Null in gives null out, but a failing call raises, unlike in FormTypeOf.
ComPtr<IOVContainerForm> ContainerOf(IOVContainedForm* form) {
  ComPtr<IOVContainerForm> container;
  if (form) OleCheck(form->Get_ContainerForm(container));
  return container;
}

// The container's own contained-form face (nil for the main window).
ComPtr<IOVContainedForm> ContainedOf(IUnknown* form) { return QueryTo<IOVContainedForm>(form); }

bool IsView(IOVContainerForm* container) { return FormTypeOf(ContainedOf(container).get()) == FormTypeView; }

// The form must not be null, and a failing call raises.
QString NameOf(IOVContainedForm* form) {
  QString name;
  OleCheck(form->Get_ContainedFormName(name));
  return name;
}

// The cookie under which container holds contained; 0 when it is no form of
// this process or does not hold it.
int32_t CookieAt(IOVContainerForm* container, IUnknown* contained) {
  // The controller arrives as a handle number, so the process-wide table has to turn it into the
  // object whose form knows the cookies.
  auto* controller = container ? THandleTable::Global().FindAs<TOVFormControler>(
                                     uint32_t(container->Get_FormControler()), HandleKindFormControler)
                               : nullptr;
  TOVContainerForm* form = controller ? controller->ControledForm() : nullptr;
  return form ? form->CookieOf(contained) : 0;
}

// The pictures of the stored images: an applet window, a document page and
// a view split in two.
QImage StoredImage(int kind) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setPen(QColor(40, 40, 40));
  if (kind == TOVDesktopToolForm::DocumentImage) {
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
    // Draws three lines of text, at y = 5, 8 and 11.
    for (int y = 5; y <= 11; y += 3) painter.drawLine(5, y, 11, y);
  } else {
    painter.setBrush(QColor(255, 255, 255));
    painter.drawRect(1, 2, 13, 11);
    // The title bar covers x 2 to 13 and y 3 to 5 inside the frame; a view's dividing line starts
    // right below it at y 6.
    painter.fillRect(2, 3, 12, 3, kind == TOVDesktopToolForm::ViewImage ? QColor(0, 128, 128) : QColor(0, 0, 160));
    if (kind == TOVDesktopToolForm::ViewImage) painter.drawLine(8, 6, 8, 12);
  }
  return image;
}

}  // namespace

// ---- the desktop tool

TOVDesktopToolForm::TOVDesktopToolForm(const TOVContainedFormArgs& args) : TOVCommonToolForm(args) {
  ImageList = new TImageList(this);
  ImageList->SetName(QStringLiteral("ImageList"));
  ImageList->SetSize(16, 16);
  // The pictures go into an empty list in order of kind, so a kind's value is also its image
  // index.
  for (int kind = 0; kind < StoredImageCount; ++kind) ImageList->Add(StoredImage(kind));
  m_usedSlots.assign(StoredImageCount, true);

  TreeView = MakeControl<TOVTreeView>(this, this, QStringLiteral("TreeView"));
  TreeView->SetAlign(alClient);
  TreeView->SetReadOnly(true);
  TreeView->SetHideSelection(false);
  TreeView->SetIndent(19);
  TreeView->SetImages(ImageList);
  // The tree holds only a raw pointer, so the infos and their form reference are released here.
  // Clearing the pointer makes InfosOf return null afterwards instead of a dangling address.
  TreeView->OnDeletion = [](TObject*, TOVTreeNode* node) {
    delete InfosOf(node);
    node->SetData(nullptr);
  };
  // Qt delivers a scroll area's mouse events to its viewport, so the filter has to sit there and
  // not on the tree.
  TreeView->viewport()->installEventFilter(this);
}

// Empties the tree while the deletion handler is still in place, so that the infos of the
// remaining nodes are freed.
TOVDesktopToolForm::~TOVDesktopToolForm() { TreeView->Items()->Clear(); }

// A left release counts only over a node, so clicking the empty area activates nothing.
// TreeViewClick itself acts on the selection, and the event still goes on to the base.
bool TOVDesktopToolForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TreeView->viewport() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      TreeView->GetNodeAt(static_cast<QMouseEvent*>(event)->position().toPoint().x(),
                          static_cast<QMouseEvent*>(event)->position().toPoint().y()))
    TreeViewClick(TreeView);
  return TOVCommonToolForm::eventFilter(watched, event);
}

TOVNodeInfos* TOVDesktopToolForm::InfosOf(const TOVTreeNode* node) {
  return node ? static_cast<TOVNodeInfos*>(node->Data()) : nullptr;
}

void TOVDesktopToolForm::AfterRegistrationWithContainer() {
  TOVCommonToolForm::AfterRegistrationWithContainer();
  ConnectChannels(true);
}

void TOVDesktopToolForm::BeforeUnregistrationFromContainer() {
  TOVCommonToolForm::BeforeUnregistrationFromContainer();
  ConnectChannels(false);
}

// Connects or disconnects using the same channel list and the same subscriber, the form's
// controller. Without a main window or broadcast service it does nothing.
void TOVDesktopToolForm::ConnectChannels(bool connecting) {
  if (!GetBrowserForm()) return;
  ComPtr<IOVBroadcastService> service = GetBroadcastService();
  if (!service) return;
  ComPtr<IOVBroadcastSubscriber> subscriber = QueryTo<IOVBroadcastSubscriber>(GetFormControlerInterface());
  for (const QString* channel : DesktopChannels)
    connecting ? service->ConnectToChannel(*channel, subscriber.get())
               : service->DisconnectFromChannel(*channel, subscriber.get());
}

// Two interface pointers to one object may differ, so both sides are reduced to their IUnknown
// identity before comparing. The walk covers child nodes too; a null form finds nothing, which
// callers use to mean the top level.
TOVTreeNode* TOVDesktopToolForm::FindNode(IUnknown* form) const {
  ComPtr<IUnknown> identity = IdentityOf(form);
  if (!identity) return nullptr;
  for (TOVTreeNode* node = TreeView->Items()->GetFirstNode(); node; node = node->GetNext())
    if (TOVNodeInfos* infos = InfosOf(node); infos && IdentityOf(infos->Form.get()) == identity) return node;
  return nullptr;
}

// Indexes below 3, negative ones included, and those beyond the vector are ignored. The picture
// stays in the list until its slot is used again.
void TOVDesktopToolForm::FreeImageSlot(int index) {
  if (index >= StoredImageCount && size_t(index) < m_usedSlots.size()) m_usedSlots[size_t(index)] = false;
}

void TOVDesktopToolForm::SetNodeImage(IOVContainedForm* form, TOVTreeNode* node) {
  FreeImageSlot(node->ImageIndex());  // a node given its image again keeps one slot
  // This picture remains if any step of the bitmap lookup below fails: no verb number, plug-in or
  // verb, no image, an unknown handle or a failed placement.
  int image = AppletImage;
  const int32_t type = FormTypeOf(form);
  if (type == FormTypeDocument) {
    image = DocumentImage;
  } else if (type == FormTypeView) {
    image = ViewImage;
  } else if (type == FormTypeApplet) {
    int32_t verbNumber = 0;
    ComPtr<IOVPlugIn> plugIn;
    if (Succeeded(form->Get_PlugInVerbNumber(verbNumber)) && verbNumber > 0 && Succeeded(form->Get_PlugIn(plugIn)) &&
        plugIn)
      if (ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(verbNumber))
        if (const int32_t bitmapId = verb->Get_Image())
          if (const QImage* bitmap = THandleTable::Global().FindAs<QImage>(uint32_t(bitmapId), HandleKindBitmap)) {
            // Takes the first free slot from 3 on: with 3 used and 4 free it becomes 4, and with
            // none free it stays -1.
            int slot = -1;
            for (size_t i = StoredImageCount; i < m_usedSlots.size(); ++i)
              if (!m_usedSlots[i]) {
                slot = int(i);
                break;
              }
            const int placed = ::AddImageToList(ImageList, bitmap, nullptr, slot);
            if (placed >= 0) {
              // The list may place the picture beyond the tracked slots: index 5 with five entries
              // grows the vector to six.
              if (size_t(placed) >= m_usedSlots.size()) m_usedSlots.resize(size_t(placed) + 1, false);
              m_usedSlots[size_t(placed)] = true;
              image = placed;
            }
          }
  }
  // Both indexes are set so that the picture stays the same when the node is selected.
  node->SetImageIndex(image);
  node->SetSelectedIndex(image);
}

// The node takes over the new infos, which the tree's deletion handler frees. A null parent adds
// the node at the top level.
TOVTreeNode* TOVDesktopToolForm::AddFormNode(TOVTreeNode* parent, IOVContainedForm* form, const QString& text) {
  auto* infos = new TOVNodeInfos{ComPtr<IOVContainedForm>(form)};
  TOVTreeNodes* items = TreeView->Items();
  TOVTreeNode* node = parent ? items->AddChildObject(parent, text, infos) : items->AddObject(nullptr, text, infos);
  node->MakeVisible();
  SetNodeImage(form, node);
  return node;
}

// A null parent makes the node a top-level one; its children move with it.
void TOVDesktopToolForm::MoveNodeUnder(TOVTreeNode* node, TOVTreeNode* parent) {
  node->MoveTo(parent, parent ? naAddChild : naAdd);
}

// Called by FormClosed before it checks for children. Nothing is moved here, so a tool that may
// delete a node with children has to override this.
void TOVDesktopToolForm::BeforeNodeDelete(TOVTreeNode*) {}

void TOVDesktopToolForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  TOVCommonToolForm::ReceiveBroadcast(channel, sender, data);
  if (channel == COVFormNameChangedChannel) {
    // This message carries the form and its new name, while the focus and close messages carry the
    // form alone.
    if (TOVTreeNode* node = FindNode(data.GetElement(0).ToUnknown().get()))
      node->SetText(data.GetElement(1).ToString());
  } else if (channel == COVFormReceivedFocusChannel) {
    // Activation hangs on the mouse filter, so selecting a node from here does not send the focus
    // back to the form.
    if (TOVTreeNode* node = FindNode(data.ToUnknown().get())) TreeView->SetSelection(node);
  } else if (channel == COVFormCloseChannel) {
    FormClosed(data.ToUnknown().get());
  }
}

// A form without a node is ignored. The hook runs first so that it can move children away; any
// left over raise an exception. The image slot is freed while the node can still be asked for it.
void TOVDesktopToolForm::FormClosed(IUnknown* form) {
  TOVTreeNode* node = FindNode(form);
  if (!node) return;
  BeforeNodeDelete(node);
  if (node->Count() > 0) throw Exception(QStringLiteral("Node has children error in desktop tool."));
  FreeImageSlot(node->ImageIndex());
  node->Delete();
}

void TOVDesktopToolForm::TreeViewClick(TObject*) {
  TOVNodeInfos* infos = InfosOf(TreeView->GetSelection());
  ComPtr<IOVBrowserForm> browser = infos ? GetBrowserForm() : nullptr;
  if (!browser) return;
  IOVContainedForm* form = infos->Form.get();
  ComPtr<IOVContainerForm> main = QueryTo<IOVContainerForm>(browser.get());
  switch (FormTypeOf(form)) {
    case FormTypeDocument:
      main->SelectContainedFormByCookie(CookieAt(main.get(), form));
      break;
    // Works from the outside in: the main window selects the view's container, then that container
    // selects the view.
    case FormTypeView: {
      ComPtr<IOVContainerForm> document = ContainerOf(form);
      main->SelectContainedFormByCookie(CookieAt(main.get(), document.get()));
      if (document) document->SelectContainedFormByCookie(CookieAt(document.get(), form));
      break;
    }
    case FormTypeApplet:
      if (ComPtr<IOVAppletForm> applet = QueryTo<IOVAppletForm>(form)) applet->ActivateApplet();
      browser->SetBrowserFocus(form);
      break;
    default:
      break;
  }
}

// ---- the Windows tool

void TOVNavigationToolForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  TOVDesktopToolForm::ReceiveBroadcast(channel, sender, data);
  if (channel != COVFormRegistrationChannel) return;
  ComPtr<IOVContainedForm> form = ContainedOf(data.GetElement(1).ToUnknown().get());
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(data.GetElement(0).ToUnknown().get());
  FormRegistration(container.get(), form.get(), data.GetElement(2).ToBool());
}

void TOVNavigationToolForm::FormRegistration(IOVContainerForm* container, IOVContainedForm* form, bool registered) {
  const int32_t type = FormTypeOf(form);
  if (type != FormTypeDocument && type != FormTypeView && type != FormTypeApplet) return;
  TOVTreeNode* node = FindNode(form);
  // The node is moved to the top level, not deleted, so the form can register elsewhere and keep
  // it. It also leaves its old parent free of this child when that parent closes.
  if (!registered) {
    if (node) MoveNodeUnder(node, nullptr);  // it goes when the form closes
    return;
  }
  if (type == FormTypeApplet && !IsView(ContainerOf(form).get())) return;  // applets in applets are not shown
  if (type == FormTypeDocument) {
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    // Documents get nodes only when the main window allows several; otherwise FindNode below finds
    // no parent and views land at the top level.
    if (!browser || !browser->Get_MultipleDocuments()) return;
  }
  TOVTreeNode* parent = FindNode(container);
  if (node) {
    // A form that registers again keeps its node, infos and children; only the place changes.
    MoveNodeUnder(node, parent);
    node->MakeVisible();
  } else {
    AddFormNode(parent, form, NameOf(form));
  }
}

// ---- the Navigation History tool

void TOVHistoryToolForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  TOVDesktopToolForm::ReceiveBroadcast(channel, sender, data);
  if (channel == COVFormRegistrationChannel) {
    ComPtr<IOVContainedForm> form = ContainedOf(data.GetElement(1).ToUnknown().get());
    // Only registering matters here: an applet that leaves its view keeps its place in the history
    // until it closes.
    if (data.GetElement(2).ToBool() && FormTypeOf(form.get()) == FormTypeApplet && IsView(ContainerOf(form.get()).get()))
      EnsureApplet(form.get());
  } else if (channel == COVDrillDownChannel) {
    ComPtr<IOVContainedForm> caller = ContainedOf(data.GetElement(0).ToUnknown().get());
    ComPtr<IOVContainedForm> applet = ContainedOf(data.GetElement(1).ToUnknown().get());
    if (caller && applet) DrillDown(caller.get(), applet.get());
  }
}

// Moves the opened applet under its caller. If caller A sits in compound applet B and B in a view,
// the walk stops at B, and the new applet goes under B's node.
void TOVHistoryToolForm::DrillDown(IOVContainedForm* caller, IOVContainedForm* applet) {
  // The caller, or the compound applet around it, that sits in a view.
  ComPtr<IOVContainedForm> outer(caller);
  while (outer && !IsView(ContainerOf(outer.get()).get())) outer = ContainedOf(ContainerOf(outer.get()).get());
  // The walk ran out of containers without meeting a view, so the tree is left as it is.
  if (!outer) return;
  TOVTreeNode* target = EnsureApplet(outer.get());
  TOVTreeNode* node = FindNode(applet);
  if (node) {
    MoveNodeUnder(node, target);
  } else {
    // An applet registered in a view already has its node. If none is found, the user is told and
    // one is added anyway.
    LocMessageDlg(QStringLiteral("Internal Error! Target node not found..."), mtInformation, {mbOK}, 0);
    node = TreeView->Items()->AddChildObject(target, NameOf(applet), new TOVNodeInfos{ComPtr<IOVContainedForm>(applet)});
  }
  node->MakeVisible();
  SetNodeImage(applet, node);
}

// Returns the applet's node, creating it when needed. Both callers pass an applet that sits
// directly in a view, which the climb below relies on.
TOVTreeNode* TOVHistoryToolForm::EnsureApplet(IOVContainedForm* applet) {
  if (TOVTreeNode* node = FindNode(applet)) return node;
  TOVTreeNode* parent = nullptr;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (browser && browser->Get_MultipleDocuments()) {
    // Climbs from the applet to its view and on to the view's container. The main window has no
    // contained-form face, so reaching it gives null and the applet goes to the top level.
    ComPtr<IOVContainedForm> document = ContainedOf(ContainerOf(ContainedOf(ContainerOf(applet).get()).get()).get());
    if (document) {
      parent = FindNode(document.get());
      // This tool adds no documents when they register, so a document's node is created with its
      // first applet.
      if (!parent) parent = AddFormNode(nullptr, document.get(), NameOf(document.get()));
    }
  }
  return AddFormNode(parent, applet, NameOf(applet));
}

// Moves the children to the nearest document above, or to the top level, so that FormClosed finds
// none left. With document D over A over B over C, closing B puts C under D, not under A.
void TOVHistoryToolForm::BeforeNodeDelete(TOVTreeNode* node) {
  TOVDesktopToolForm::BeforeNodeDelete(node);
  TOVTreeNode* document = node->GetParent();
  while (document && FormTypeOf(InfosOf(document) ? InfosOf(document)->Form.get() : nullptr) != FormTypeDocument)
    document = document->GetParent();
  while (TOVTreeNode* child = node->GetFirstChild()) MoveNodeUnder(child, document);
}
