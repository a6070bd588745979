/*
 * Shows the scenarios as a tree with a details panel and runs the open, create, delete, apply and
 * log actions on the selected one. Each node carries its record id; selecting it moves
 * ScenarioTable there, which feeds the details, while access levels are read through
 * ScenarioLookupTable. Server events arrive through the inner object and end in Refresh, which
 * reopens the tables, rebuilds the tree and restores the selection. Updating mutes those events
 * while the form itself changes scenarios, and Refreshing blocks a nested refresh.
 * AfterConstruction must open the tables before a node is selected.
 */
#include "plugins/osapplication/OVScenarioToolForm_FRM.h"

#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CO_Session.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "framework/OVModalForm_FRM.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/osapplication/OVModalViewLogForm_FRM.h"
#include "plugins/osapplication/OVNewScenarioModalForm_FRM.h"
#include "plugins/osapplication/OVScenarioDataModule_DM.h"
#include "plugins/osapplication/OVScenarioErrorModalForm_FRM.h"

namespace {

// Turns a negative result into an exception, so that CloseScenarioDocuments can chain several
// calls and handle their failures in one place. S_FALSE is not negative and passes as success.
void RaiseOnFailure(HRESULT result) {
  if (result < 0) throw EOleSysError(QStringLiteral("The document refused the request."), result);
}

constexpr int32_t SActualPlan = 15621, SCannotCloseDocuments = 15623, SCannotOpen = 15624, SInUseOpen = 15625,
                  SCreateCaption = 15626, SEntryNotLocated = 15627, SCannotCreate = 15628, SApplyQuestion = 15629,
                  SInUseApply = 15630, SDeleteQuestion = 15631, SInUseDelete = 15632, SCannotDelete = 15633,
                  SLogCaption = 15634, SCannotApply = 15651, SErrorCaption = 15665, SUserMissing = 15674,
                  SNoLogging = 15675;
constexpr int32_t UserClassID = 662;
// Both roles sit on column 0: the scenario's record id, by which nodes are found again after a
// rebuild, and the NodeImage index.
constexpr int IdRole = Qt::UserRole, ImageRole = Qt::UserRole + 1;
const QString ShowDetailsProperty = QStringLiteral("ShowDetails");

const TFormResourceRegistration scenarioToolResource(TOVScenarioToolForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(240, 420);
});

// Root, full, none, read: a disc in a colour each.
QIcon NodeImage(int index) {
  // There is no range check, so index must be 0 to 3, which is what FillTree computes.
  static const QColor colours[] = {QColor(0x1f, 0x5f, 0xbf), QColor(0x2e, 0x9d, 0x3a), QColor(0xc0, 0x30, 0x30),
                                   QColor(0xd9, 0x9a, 0x1a)};
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colours[index]);
  painter.setPen(colours[index].darker());
  painter.drawEllipse(2, 2, 12, 12);
  return QIcon(pixmap);
}

// The tool's data source and server events.
class TOVScenarioToolFormInnerObject
    : public TImplements<TOVCommonToolFormInnerObject, IOVDataSource, IOVProxyEventHandler> {
  OV_CLASS(TOVScenarioToolFormInnerObject, TOVCommonToolFormInnerObject)
 public:
  using TImplements::TImplements;
  // Null when the contained form is absent or of another class, so the callers test it first.
  TOVScenarioToolForm* Tool() const { return dynamic_cast<TOVScenarioToolForm*>(GetContainedForm()); }
  HRESULT Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) override {
    // Cleared before the guarded call, so the caller gets null rather than a stale pointer when
    // there is no tool.
    value.Reset();
    return Guard([&](TOVContainedForm*) {
      if (auto* tool = Tool()) value = tool->BRTriggerTransaction;
    });
  }
  HRESULT Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) override {
    value.Reset();
    return Guard([&](TOVContainedForm*) {
      if (auto* tool = Tool()) value = tool->ChangeLogTransaction;
    });
  }
  HRESULT OnUpdatesAvailable(IOVTransaction*) override { return S_OK; }
  HRESULT Get_ClassesUsed(OleVariant& value) override {
    value = OleVariant();
    return Guard([&](TOVContainedForm*) {
      auto* tool = Tool();
      if (!tool) return;
      TOVSortedIntegerList classes;
      // The ids are gathered in a sorted list first and then copied into a variant array. Without
      // a tool, value stays the empty variant set above.
      GetClassesUsedByForm(tool, tool->GetSession().get(), classes, false, false);
      std::vector<OleVariant> ids;
      for (int i = 0; i < classes.Count(); ++i) ids.push_back(OleVariant(int32_t(classes.Items(i))));
      value = VarArrayOf(ids);
    });
  }
  void ProxyEvent(IOVProxy*, int32_t eventType, OleVariant& params) override {
    auto* tool = Tool();
    if (!tool) return;
    switch (eventType) {
      case COVProxyEventAPIEvent: {
        // A database lock was released.
        const bool released = params.IsArray() && params.ArrayHighBound() >= 2 &&
                              params.GetElement(0).ToInteger() == 0 && params.GetElement(1).ToInteger() == 3 &&
                              params.GetElement(2).ToInteger() == 117;
        if (released) tool->ServerChanged();
        break;
      }
      case COVProxyEventClassNotification:
        // Here params is a plain class id. Notifications for classes other than the transaction
        // class do not concern the tree.
        if (params.ToInteger() == tool->TransactionClassID) tool->ServerChanged();
        break;
      default: break;
    }
  }
};

}  // namespace

TOVScenarioToolForm::TOVScenarioToolForm(const TOVContainedFormArgs& args) : TOVCommonToolForm(args) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  ToolBar = new QToolBar(this);
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(ToolBar);
  ScenarioTreeView = new QTreeWidget(this);
  ScenarioTreeView->setObjectName(QStringLiteral("ScenarioTreeView"));
  ScenarioTreeView->setHeaderHidden(true);
  ScenarioTreeView->setSelectionMode(QAbstractItemView::SingleSelection);
  ScenarioTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(ScenarioTreeView, 1);

  DetailsPanel = new TPanel(this, this);
  DetailsPanel->SetName(QStringLiteral("DetailsPanel"));
  DetailsPanel->setMinimumHeight(196);
  layout->addWidget(DetailsPanel);
  auto* title = new TLabel(DetailsPanel, DetailsPanel);
  title->SetCaption(QStringLiteral("Scenario Details"));
  title->SetBounds(6, 4, 200, 17);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  // Running position of the next row, advanced by 28 inside the row lambda, which captures it by
  // reference. The name row is at 24, the access row at 136 and the creation date at 164; that
  // last one ends at 185, within the panel's minimum height of 196.
  int top = 24;
  auto row = [&](const char* name, const char* caption) {
    auto* label = new TLabel(DetailsPanel, DetailsPanel);
    label->SetCaption(QLatin1String(caption));
    label->SetBounds(6, top + 3, 90, 17);
    auto* edit = new TEdit(DetailsPanel, DetailsPanel);
    edit->SetName(QLatin1String(name));
    edit->SetReadOnly(true);
    edit->SetBounds(98, top, 136, 21);
    top += 28;
    return edit;
  };
  NameEdit = row("NameEdit", "Name:");
  DescriptionEdit = row("DescriptionEdit", "Description:");
  ParentEdit = row("ParentEdit", "Parent Scenario:");
  OwnerEdit = row("OwnerEdit", "Owner:");
  auto* accessLabel = new TLabel(DetailsPanel, DetailsPanel);
  accessLabel->SetCaption(QStringLiteral("Access:"));
  accessLabel->SetBounds(6, top + 3, 90, 17);
  AccessCombo = new QComboBox(DetailsPanel);
  AccessCombo->setObjectName(QStringLiteral("AccessCombo"));
  // The order must follow VisibilityOf, because SelectNode uses the visibility minus 1 as the
  // index: 1 gives Private, 3 gives Public.
  AccessCombo->addItems({QStringLiteral("Private"), QStringLiteral("Restricted (only owner can edit)"),
                         QStringLiteral("Public")});
  AccessCombo->setEnabled(false);
  AccessCombo->setGeometry(98, top, 136, 21);
  top += 28;
  CreationDateEdit = row("CreationDateEdit", "Creation Date:");

  const auto action = [this](const char* caption, const char* hint, void (TOVScenarioToolForm::*run)()) {
    auto* a = new QAction(QLatin1String(caption), this);
    a->setToolTip(QLatin1String(hint));
    a->setStatusTip(QLatin1String(hint));
    QObject::connect(a, &QAction::triggered, this, [this, run] {
      (this->*run)();
      // An action may have changed the tree's current item or cleared CurrentNode, so the
      // selection is brought in line again. Refresh already ends with that step.
      if (run != &TOVScenarioToolForm::RefreshActionExecute) SelectCurrentNode();
    });
    return a;
  };
  RefreshAction = action("Refresh", "Refresh the contents of the scenario tool", &TOVScenarioToolForm::RefreshActionExecute);
  OpenScenarioAction = action("Open", "Open scenario", &TOVScenarioToolForm::OpenScenarioActionExecute);
  CreateScenarioAction =
      action("Create Scenario...", "Create a scenario", &TOVScenarioToolForm::CreateScenarioActionExecute);
  DeleteScenarioAction = action("Delete", "Delete scenario", &TOVScenarioToolForm::DeleteScenarioActionExecute);
  ApplyScenarioAction =
      action("Apply to Parent", "Apply to parent scenario", &TOVScenarioToolForm::ApplyScenarioActionExecute);
  ViewLogAction = action("View Log", "View log of operations", &TOVScenarioToolForm::ViewLogActionExecute);
  ToolBar->addAction(RefreshAction);
  ToolBar->addSeparator();
  for (QAction* a : {OpenScenarioAction, CreateScenarioAction, DeleteScenarioAction, ApplyScenarioAction})
    ToolBar->addAction(a);
  ToolBar->addSeparator();
  ToolBar->addAction(ViewLogAction);
  PopupMenu = new QMenu(this);
  // The menu shares its actions with the tool bar, so UpdateScenarioActions enables or disables
  // both in one go.
  for (QAction* a : {OpenScenarioAction, CreateScenarioAction, DeleteScenarioAction, ApplyScenarioAction, ViewLogAction})
    PopupMenu->addAction(a);
  QObject::connect(ScenarioTreeView, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Done before the menu appears, so that its entries carry the enabled state of the current
    // item. The position arrives in viewport coordinates, hence the mapping through the viewport.
    SelectCurrentNode();
    PopupMenu->popup(ScenarioTreeView->viewport()->mapToGlobal(at));
  });
  QObject::connect(ScenarioTreeView, &QTreeWidget::currentItemChanged, this, [this] { SelectCurrentNode(); });

}

void TOVScenarioToolForm::AfterConstruction() {
  TOVCommonToolForm::AfterConstruction();
  // This has to come first, because GetSession asks ConnectionService for the session. Without a
  // session, construction stops with an exception before a transaction or the data module exists.
  ConnectionService = QueryTo<IOVConnectionService>(GetBrowserForm().get());
  const ComPtr<IOVSession> session = GetSession();
  if (!session) throw Exception(QStringLiteral("The Scenarios tool needs an object-server session."));
  // Two read-only transactions are nested under the session's root: the change log one directly,
  // the trigger one inside it. The inner object hands both out.
  ChangeLogTransaction = ComPtr<IOVTransaction>(static_cast<IOVTransaction*>(new TOVTransactionInterface));
  ChangeLogTransaction->Set_ParentTransaction(session->Get_RootTransaction().get());
  ChangeLogTransaction->Set_ReadOnly(true);
  BRTriggerTransaction = ComPtr<IOVTransaction>(static_cast<IOVTransaction*>(new TOVTransactionInterface));
  BRTriggerTransaction->Set_ParentTransaction(ChangeLogTransaction.get());
  BRTriggerTransaction->Set_ReadOnly(true);
  DataModule = TDataModule::Create<TOVScenarioDataModule>(this);

  // The handler is kept in a member so that the destructor can unregister the same pointer.
  m_eventHandler = QueryTo<IOVProxyEventHandler>(FormControler()->GetUnknown());
  // Looked up before the subscription, which needs it, and kept because ProxyEvent compares each
  // class notification with it.
  TransactionClassID = session->GetClassID(QStringLiteral("_DBTransaction"));
  if (m_eventHandler) session->RegisterEventHandler(m_eventHandler.get());
  session->SubscribeToClassEvents(TransactionClassID, true, true, true, false);

  DataModule->OpenScenarioTables();
  // Puts the details and actions into their empty state before there is a tree.
  SelectNode(nullptr);
  FillTree();
  if (QTreeWidgetItem* root = RootNode()) ScenarioTreeView->setCurrentItem(root);
  // With a root present, the line above has already selected it through the change signal and this
  // call returns early. With an empty tree it clears the details once more.
  SelectCurrentNode();
}

TOVScenarioToolForm::~TOVScenarioToolForm() {
  // Events are cut off before anything they use is destroyed. The null tests also cover a form
  // whose AfterConstruction stopped early.
  if (const ComPtr<IOVSession> session = GetSession(); session && m_eventHandler)
    session->UnregisterEventHandler(m_eventHandler.get());
  delete DataModule;
  DataModule = nullptr;
  // Taken down in reverse order of creation: the trigger transaction is a child of the change log
  // one, so it is disconnected first.
  for (ComPtr<IOVTransaction>* t : {&BRTriggerTransaction, &ChangeLogTransaction})
    if (*t) {
      (*t)->Disconnect();
      t->Reset();
    }
}

void TOVScenarioToolForm::CreateInnerObjects() { new TOVScenarioToolFormInnerObject(FormControler()); }

void TOVScenarioToolForm::SaveClassContext() {
  TOVCommonToolForm::SaveClassContext();
  WritePersistentProperty(ShowDetailsProperty, OleVariant(DetailsPanel->isVisible()));
}

void TOVScenarioToolForm::LoadClassContext() {
  TOVCommonToolForm::LoadClassContext();
  // The panel starts out shown, so only a stored false needs action; with nothing stored the
  // default of true leaves it visible.
  if (!ReadPersistentPropertyWithDefault(ShowDetailsProperty, OleVariant(true)).ToBool()) DetailsPanel->hide();
}

void TOVScenarioToolForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVCommonToolForm::RequiredClasses(list);
  list.Add(QStringLiteral("_DBTransaction"), false, false);
  list.Add(QStringLiteral("_DBTrnOperation"), false, false);
}

QString TOVScenarioToolForm::Text(int32_t id, const QStringList& arguments) {
  std::vector<OleVariant> values;
  for (const QString& a : arguments) values.push_back(OleVariant(a));
  // With the international service, a message without arguments is fetched as it is and one with
  // arguments is formatted by the service.
  if (ComPtr<IOVIntlService> intl = GetIntlService())
    return arguments.isEmpty() ? intl->GetResMsg(id) : intl->FmtMsg(id, VarArrayOf(values));
  QString text = GetResMsg(id);
  // Each argument takes the first "%s" still left, so the order counts: "%s is used by %s" with A
  // and B becomes "A is used by B".
  for (const QString& a : arguments) text.replace(text.indexOf(QStringLiteral("%s")), 2, a);
  return text;
}

void TOVScenarioToolForm::Inform(const QString& text) { LocMessageDlg(text, mtInformation, {mbOK}, 0); }

bool TOVScenarioToolForm::Ask(const QString& text) {
  // Only Yes counts as consent; every other result is a refusal.
  return LocMessageDlg(text, mtInformation, {mbYes, mbNo}, 0) == mrYes;
}

ComPtr<IOVContainerForm> TOVScenarioToolForm::OwnContainer() {
  return QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
}

ComPtr<IOVSession> TOVScenarioToolForm::GetSession() {
  return ConnectionService ? ConnectionService->Get_Session() : ComPtr<IOVSession>();
}

QString TOVScenarioToolForm::DisplayName(const QString& stored) {
  // The top scenario is stored as "Root" but shown under a localized name. Code that gets a name
  // from the tree compares it with that same text, and a search in the tables has to turn it back
  // into "Root", as Refresh does.
  return stored == u"Root" ? Text(SActualPlan) : stored;
}

QTreeWidgetItem* TOVScenarioToolForm::RootNode() const { return ScenarioTreeView->topLevelItem(0); }

QTreeWidgetItem* TOVScenarioToolForm::FindNode(int32_t id) const {
  // Walks the tree at every depth; the result is null when no node has the id.
  for (QTreeWidgetItemIterator it(ScenarioTreeView); *it; ++it)
    if ((*it)->data(0, IdRole).toInt() == id) return *it;
  return nullptr;
}

void TOVScenarioToolForm::FillTree() {
  // The expanded nodes are remembered by record id, because clearing the tree destroys the items
  // themselves.
  QSet<int32_t> expanded;
  for (QTreeWidgetItemIterator it(ScenarioTreeView); *it; ++it)
    if ((*it)->isExpanded()) expanded << (*it)->data(0, IdRole).toInt();
  const bool first = ScenarioTreeView->topLevelItemCount() == 0;
  // Cleared before the items are deleted, so that it never points to a dead node. It also makes
  // the next SelectNode run in full.
  CurrentNode = nullptr;
  // Otherwise clearing and filling could run SelectCurrentNode on a half-built tree. Callers
  // therefore have to set the current item themselves afterwards.
  ScenarioTreeView->blockSignals(true);
  ScenarioTreeView->clear();
  TOVTable& table = *DataModule->ScenarioPickerTable;
  // Filled in two passes, because a child may come before its parent in the table. If a row with
  // id 5 and parent 2 precedes row 2, both nodes exist by the time the second pass links 5 under
  // 2.
  std::map<int32_t, QTreeWidgetItem*> nodes;
  std::vector<std::pair<QTreeWidgetItem*, int32_t>> parents;
  for (table.First(); !table.Eof(); table.Next()) {
    auto* node = new QTreeWidgetItem;
    const int32_t id = table.FieldByName(QStringLiteral("id"))->AsInteger();
    node->setText(0, DisplayName(table.FieldByName(QStringLiteral("Name"))->AsString()));
    node->setData(0, IdRole, id);
    nodes[id] = node;
    TField* parent = table.FieldByName(QStringLiteral("ParentP"));
    // A null parent becomes 0. When no scenario has the parent's id, the second pass puts the node
    // at the top level.
    parents.emplace_back(node, parent->IsNull() ? 0 : parent->AsInteger());
  }
  for (const auto& [node, parent] : parents) {
    auto it = nodes.find(parent);
    if (it != nodes.end())
      it->second->addChild(node);
    else
      ScenarioTreeView->addTopLevelItem(node);
  }
  // This needs the finished tree: RootNode is the first top-level item, and expanding takes effect
  // only on items that are already in the view.
  for (QTreeWidgetItemIterator it(ScenarioTreeView); *it; ++it) {
    // The root gets 0 without an access check. Of the rest, full access gives 1, none gives 2, and
    // any other level counts as read and gives 3.
    const int image = *it == RootNode() ? 0 : [&] {
      switch (GetNodeAccess(*it)) {
        case ScenarioAccessFull: return 1;
        case ScenarioAccessNone: return 2;
        default: return 3;
      }
    }();
    (*it)->setData(0, ImageRole, image);
    (*it)->setIcon(0, NodeImage(image));
    (*it)->setExpanded(first || expanded.contains((*it)->data(0, IdRole).toInt()));
  }
  ScenarioTreeView->blockSignals(false);
}

void TOVScenarioToolForm::SelectCurrentNode() { SelectNode(ScenarioTreeView->currentItem()); }

void TOVScenarioToolForm::SelectNode(QTreeWidgetItem* node) {
  // The same node again is skipped, but null is not: FillTree may already have set CurrentNode to
  // null while the details still show the old scenario.
  if (node && node == CurrentNode) return;
  CurrentNode = node;
  if (node) {
    // The record has to be found first, since the next line reads its visibility from the table.
    // Visibility 2 selects index 1, Restricted.
    DataModule->ScenarioTable->FindRecordID(node->data(0, IdRole).toInt());
    AccessCombo->setCurrentIndex(TOVScenarioDataModule::Visibility(*DataModule->ScenarioTable) - 1);
  } else {
    // Seeking the invalid id moves the table off the scenario that was selected before. A closed
    // table is left alone.
    if (DataModule->ScenarioTable->Active()) DataModule->ScenarioTable->FindRecordID(COVAPIInvalidRecordID);
    AccessCombo->setCurrentIndex(-1);
  }
  ShowDetails();
  UpdateScenarioActions();
}

void TOVScenarioToolForm::ShowDetails() {
  TOVTable& table = *DataModule->ScenarioTable;
  // The fields are shown only when the table really stands on the node's record. After a failed
  // search they are blank rather than showing another scenario's data.
  const bool on = CurrentNode && table.Active() && !table.IsEmpty() &&
                  table.GetRecordID() == CurrentNode->data(0, IdRole).toInt();
  const auto text = [&](const char* field) { return on ? table.FieldByName(QLatin1String(field))->AsString() : QString(); };
  NameEdit->SetText(on ? DisplayName(text("Name")) : QString());
  DescriptionEdit->SetText(text("Description"));
  // An empty parent name, as for a scenario without a parent, leaves the field blank.
  ParentEdit->SetText(on && !text("ParentP.Name").isEmpty() ? DisplayName(text("ParentP.Name")) : QString());
  OwnerEdit->SetText(text("UserName"));
  CreationDateEdit->SetText(text("StartDate"));
}

void TOVScenarioToolForm::UpdateScenarioActions() {
  // Everything starts disabled, so a node without access, or no node at all, leaves just Refresh.
  for (QAction* a : {OpenScenarioAction, CreateScenarioAction, DeleteScenarioAction, ApplyScenarioAction, ViewLogAction})
    a->setEnabled(false);
  RefreshAction->setEnabled(true);
  if (!CurrentNode) return;
  const int32_t access = GetNodeAccess(CurrentNode);
  if (access == ScenarioAccessRead) {
    OpenScenarioAction->setEnabled(true);
    ViewLogAction->setEnabled(true);
  } else if (access == ScenarioAccessFull) {
    for (QAction* a : {OpenScenarioAction, CreateScenarioAction, ViewLogAction}) a->setEnabled(true);
    // Delete and Apply need a scenario that is not the root and has no children. With B under A,
    // only B offers them until B is gone.
    const bool leaf = CurrentNode != RootNode() && CurrentNode->childCount() == 0;
    DeleteScenarioAction->setEnabled(leaf);
    ApplyScenarioAction->setEnabled(leaf);
  }
}

int32_t TOVScenarioToolForm::GetNodeAccess(QTreeWidgetItem* node) {
  // The root needs no lookup. A null node also counts as full access, so callers that treat it
  // differently test it before.
  if (!node || node == RootNode()) return ScenarioAccessFull;
  // Uses the lookup table, so that ScenarioTable stays on the selected record while FillTree asks
  // about every node.
  TOVTable& lookup = *DataModule->ScenarioLookupTable;
  if (!lookup.FindRecordID(node->data(0, IdRole).toInt())) return ScenarioAccessNone;
  // The visibility number doubles as the access level and is then raised to full for the owner or
  // an administrator. A record that can't be found counts as no access.
  int32_t access = TOVScenarioDataModule::Visibility(lookup);
  ApplyOwnerAccess(access, lookup.FieldByName(QStringLiteral("UserName"))->AsString());
  return access;
}

void TOVScenarioToolForm::ApplyOwnerAccess(int32_t& access, const QString& owner) {
  // The owner's name is compared exactly, including case. For anyone else, and without a
  // connection service, the level stays as it was.
  if (ConnectionService && (ConnectionService->Get_IsAdmin() || ConnectionService->Get_UserName() == owner))
    access = ScenarioAccessFull;
}

bool TOVScenarioToolForm::ScenarioExists(const QString& name) {
  // Expects the displayed name, under which the root always exists. Other names are looked for
  // under the root transaction first, then in the session.
  if (name == Text(SActualPlan)) return true;
  const ComPtr<IOVSession> session = GetSession();
  if (!session) return false;
  if (session->Get_RootTransaction()->FindTransaction(name)) return true;
  return session->TransactionExists(name);
}

ComPtr<IOVScenario> TOVScenarioToolForm::FindOrCreateScenario(const QString& name, const QString& parentName,
                                                              bool create, const QString& description,
                                                              int32_t visibility) {
  // Server events raised by the work below must not start a refresh in the middle of it. The
  // previous value is restored rather than false, so a caller that had already set the flag keeps
  // it.
  const bool wasUpdating = std::exchange(Updating, true);
  const auto restore = qScopeGuard([&] { Updating = wasUpdating; });
  const ComPtr<IOVSession> session = GetSession();
  const ComPtr<IOVBaseTransaction> root = session->Get_RootTransaction();
  ComPtr<IOVBaseTransaction> candidate;
  if (name == Text(SActualPlan)) {
    candidate = root;
  } else {
    candidate = root->FindTransaction(name);
    if (!candidate) {
      // Passes when the scenario exists in the session, or when it may be created and its parent
      // exists. With create false and an unknown name the result is null, which is how the actions
      // learn that a scenario has disappeared.
      if (!(create && ScenarioExists(parentName)) && !session->TransactionExists(name)) return {};
      ComPtr<IOVBaseTransaction> parent;
      if (parentName == Text(SActualPlan)) parent = root;
      if (!parent) parent = root->FindTransaction(parentName);
      // A parent not found under the root gets its own interface object, placed directly below the
      // root and identified by name.
      if (!parent) {
        ComPtr<TOVScenarioInterface> proxy = new TOVScenarioInterface;
        proxy->Set_ParentTransaction(root.get());
        proxy->Set_Name(parentName);
        parent = ComPtr<IOVBaseTransaction>(static_cast<IOVScenario*>(proxy.get()));
      }
      ComPtr<TOVScenarioInterface> scenario = new TOVScenarioInterface;
      scenario->Set_ParentTransaction(parent.get());
      scenario->Set_Name(name);
      // Before the description, which connects it: the visibility is given at its creation.
      scenario->Set_Visibility(visibility);
      if (!description.isEmpty()) scenario->Set_Description(description);
      candidate = ComPtr<IOVBaseTransaction>(static_cast<IOVScenario*>(scenario.get()));
    }
  }
  // A scenario that can't be connected is reported as null too, so callers need a single test.
  if (!candidate || !candidate->CheckConnected()) return {};
  return candidate.Query<IOVScenario>();
}

ComPtr<IOVContainedForm> TOVScenarioToolForm::FindScenarioDocument(const QString& name) {
  const ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return {};
  const OleVariant documents = browser->Get_Documents();
  if (!documents.IsArray()) return {};
  for (int32_t i = documents.ArrayLowBound(); i <= documents.ArrayHighBound(); ++i) {
    const ComPtr<IOVContainedForm> document = QueryTo<IOVContainedForm>(documents.GetElement(i).ToUnknown().get());
    QString documentName;
    // Documents are matched by name without regard to case. The result is null when none matches
    // or the browser gives no list.
    if (document && document->Get_ContainedFormName(documentName) == S_OK &&
        documentName.compare(name, Qt::CaseInsensitive) == 0)
      return document;
  }
  return {};
}

bool TOVScenarioToolForm::CloseScenarioDocuments(const QString& name, int32_t mode) {
  const ComPtr<IOVContainedForm> document = FindScenarioDocument(name);
  // No open document means nothing stands in the way, so that counts as success.
  if (!document) return true;
  try {
    // Mode 0, used for deleting, drops unsaved changes and answers yes to everything. Mode 1, used
    // for applying, leaves it to CloseQuery whether the document may close; if not, the result is
    // false and the caller stops.
    if (mode == 0) RaiseOnFailure(document->UnDirtyAll());
    bool yesToAll = mode == 0;
    bool canClose = false;
    RaiseOnFailure(document->CloseQuery(yesToAll, true, canClose));
    if (canClose) RaiseOnFailure(document->Close());
    return canClose;
  } catch (const std::exception& e) {
    // Failures raised by the calls above end here: the user is told and the caller gets false, so
    // the scenario is left as it is.
    Inform(Text(SCannotCloseDocuments, {name}) + QStringLiteral("\r\r") + QString::fromUtf8(e.what()));
    return false;
  }
}

void TOVScenarioToolForm::DeleteScenarioDocumentKeys(const QString& name) {
  // An empty name would leave the path at the Documents key itself, above the keys of the single
  // documents.
  if (name.isEmpty()) return;
  const ComPtr<IOVSysInfosService> sysInfos = GetSysInfosService();
  if (!sysInfos) return;
  QString base = sysInfos->Get_ClientRegistryKey();
  // The path below adds its own backslash, so one at the end of the base is dropped.
  if (base.endsWith(u'\\')) base.chop(1);
  // One key named by the whole name: a "\" in it reaches no other key.
  QString key = name;
  // The percent sign must go first, or the one in "%5C" would be escaped again. "A\B%" becomes
  // "A%5CB%25"; in the other order it would be "A%255CB%25".
  key.replace(u'%', QStringLiteral("%25")).replace(u'\\', QStringLiteral("%5C"));
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  registry.DeleteKey(base + QStringLiteral("\\Documents\\") + key);
}

void TOVScenarioToolForm::ServerChanged() {
  // A change that arrives while Updating is set is dropped, not queued, so the action that set the
  // flag has to bring the tree up to date itself.
  if (!Updating) Refresh();
}

void TOVScenarioToolForm::Refresh() {
  // A call made during a refresh, such as one from a server event, is ignored. The guard below
  // resets the flag and the busy state even if an exception leaves the method.
  if (Refreshing) return;
  Refreshing = true;
  StartBusy();
  const auto end = qScopeGuard([this] {
    EndBusy();
    Refreshing = false;
  });
  // The id and the shown name are taken before FillTree deletes the nodes.
  QTreeWidgetItem* focused = ScenarioTreeView->currentItem();
  const int32_t key = focused ? focused->data(0, IdRole).toInt() : COVAPIInvalidRecordID;
  const QString text = CurrentNode ? CurrentNode->text(0) : QString();
  DataModule->RefreshScenarioTables();
  FillTree();
  int32_t id = -1;
  if (key != COVAPIInvalidRecordID) {
    TOVTable& lookup = *DataModule->ScenarioLookupTable;
    // The id is tried first. If that record is gone, the name is searched without regard to case,
    // which still finds a scenario that now has another id. The root's shown name is turned into
    // its stored one for this.
    if (lookup.FindRecordID(key) && lookup.GetRecordID() == key)
      id = key;
    else if (!text.isEmpty() && lookup.Locate(QStringLiteral("Name"), OleVariant(text == Text(SActualPlan) ? QStringLiteral("Root") : text), {loCaseInsensitive}))
      id = lookup.GetRecordID();
  }
  ScenarioTreeView->setCurrentItem(id != -1 ? FindNode(id) : nullptr);
  // Setting a null current item on a fresh tree may emit no signal, so this call makes sure the
  // details and actions are cleared.
  SelectCurrentNode();
}

void TOVScenarioToolForm::RefreshActionExecute() { Refresh(); }

void TOVScenarioToolForm::CreateScenarioActionExecute() {
  if (!CurrentNode) return;
  const QString parentName = CurrentNode->text(0);
  // The parent may have been removed elsewhere since the tree was filled, so it is checked before
  // the user types anything.
  if (!ScenarioExists(parentName)) {
    Inform(Text(SCannotCreate));
    Refresh();
    return;
  }
  const ComPtr<IOVSession> session = GetSession();
  // Missing database logging only brings a warning; the scenario can still be created.
  if (!session->Get_IsDatabaseLoggingActive()) LocMessageDlg(Text(SNoLogging), mtWarning, {mbOK}, 0);
  TOVNewScenario scenario;
  scenario.ParentName = parentName;
  // Collects the names as shown, so the root is listed under its localized name.
  for (QTreeWidgetItemIterator it(ScenarioTreeView); *it; ++it) scenario.ExistingNames.Add((*it)->text(0));
  auto* dialog = TOVForm::Create<TOVNewScenarioModalForm>(
      TOVContainedFormArgs{Text(SCreateCaption), OwnContainer(), {}, 0, {}});
  dialog->SetScenario(&scenario);
  // The dialog is gone after this call. Its results are read from the local scenario object, which
  // it was given by pointer and which therefore has to outlive it.
  const int result = ShowModalAndFree(dialog);
  if (result != mrOk) return;
  const ComPtr<IOVScenario> made =
      FindOrCreateScenario(scenario.Name, parentName, true, scenario.Description, scenario.Visibility);
  if (!made) {
    Inform(Text(SCannotCreate));
    Refresh();
    return;
  }
  // FindOrCreateScenario has put the flag back by now, so it is set again while the tables and the
  // tree are rebuilt.
  const bool wasUpdating = std::exchange(Updating, true);
  DataModule->RefreshScenarioTables();
  FillTree();
  TOVTable& picker = *DataModule->ScenarioPickerTable;
  // The new scenario is found by name to get its record id, and setting the current item then
  // selects it through the signal.
  if (picker.Locate(QStringLiteral("Name"), OleVariant(scenario.Name), {}))
    ScenarioTreeView->setCurrentItem(FindNode(picker.GetRecordID()));
  else
    Inform(Text(SEntryNotLocated));
  Updating = wasUpdating;
}

void TOVScenarioToolForm::OpenScenarioActionExecute() {
  if (!CurrentNode) return;
  StartBusy();
  const auto end = qScopeGuard([this] { EndBusy(); });
  TOVTable& table = *DataModule->ScenarioTable;
  const QString name = DisplayName(table.FieldByName(QStringLiteral("Name"))->AsString());
  const QString parentName = DisplayName(table.FieldByName(QStringLiteral("ParentP.Name"))->AsString());
  int32_t access = TOVScenarioDataModule::Visibility(table);
  ApplyOwnerAccess(access, table.FieldByName(QStringLiteral("UserName"))->AsString());
  // The root is always opened with full access, whatever its record says about visibility and
  // owner.
  if (CurrentNode == RootNode()) access = ScenarioAccessFull;
  // The root's document has the fixed name "(Actual Plan)", not the localized one. A document that
  // is already open just gets the focus, and the checks below are skipped.
  if (const ComPtr<IOVContainedForm> open = FindScenarioDocument(name == Text(SActualPlan) ? QStringLiteral("(Actual Plan)") : name)) {
    open->SetFocus();
    return;
  }
  const ComPtr<IOVSession> session = GetSession();
  QString documentName;
  ComPtr<IOVBaseTransaction> scenario;
  if (name == Text(SActualPlan)) {
    documentName = QStringLiteral("(Actual Plan)");
    scenario = session->Get_RootTransaction();
  } else {
    documentName = name;
    // The name, parent and access were copied before this, so reopening the tables doesn't change
    // what is opened.
    DataModule->RefreshScenarioTables();
    const ComPtr<IOVScenario> found = FindOrCreateScenario(name, parentName, false, QString(), access);
    if (!found) {
      Inform(Text(SCannotOpen));
      Refresh();
      return;
    }
    if (!CanOpenScenario(found.get(), name)) return;
    const QString users = TOVScenarioDataModule::GetScenarioUsers(session.get(), name, QStringLiteral("\r"));
    // Other users on the scenario don't prevent opening it; they are listed and the user decides.
    // Applying and deleting are stricter.
    if (!users.isEmpty() && !Ask(Text(SInUseOpen, {name, users}))) return;
    scenario = ComPtr<IOVBaseTransaction>(static_cast<IOVBaseTransaction*>(found.get()));
  }
  // The scenario itself is asked whether it holds the session's user as an object of the user
  // class. If not, no document is opened.
  if (!scenario->IsA(UserClassID, ConnectionService->Get_UserID())) {
    Inform(Text(SUserMissing));
    return;
  }
  GetBrowserForm()->OpenDocument(documentName, access < ScenarioAccessFull);
}

bool TOVScenarioToolForm::CanOpenScenario(IOVScenario*, const QString&) { return true; }

void TOVScenarioToolForm::ApplyScenarioActionExecute() { ApplyOrDelete(true); }

void TOVScenarioToolForm::DeleteScenarioActionExecute() { ApplyOrDelete(false); }

void TOVScenarioToolForm::ApplyOrDelete(bool apply) {
  if (!CurrentNode) return;
  const int32_t failed = apply ? SCannotApply : SCannotDelete;
  TOVTable& table = *DataModule->ScenarioTable;
  // Names and id are copied now, because the tables are reopened and the node is deleted further
  // down. The name is the stored one, which equals the shown one for everything but the root, and
  // UpdateScenarioActions keeps the root out.
  const QString name = table.FieldByName(QStringLiteral("Name"))->AsString();
  const QString parentName = DisplayName(table.FieldByName(QStringLiteral("ParentP.Name"))->AsString());
  const int32_t id = table.GetRecordID();
  // Checked before the question, so the user isn't asked about a scenario that no longer exists.
  const ComPtr<IOVScenario> scenario = FindOrCreateScenario(name, parentName, false, QString(), 0);
  if (!scenario) {
    Inform(Text(failed));
    Refresh();
    return;
  }
  if (!Ask(Text(apply ? SApplyQuestion : SDeleteQuestion))) return;
  DataModule->RefreshScenarioTables();
  {
    const bool wasUpdating = std::exchange(Updating, true);
    const auto restore = qScopeGuard([&] { Updating = wasUpdating; });
    const QString users = TOVScenarioDataModule::GetScenarioUsers(GetSession().get(), name, QStringLiteral("\r"));
    // Unlike opening, this can't be confirmed away: anyone else on the scenario ends the action.
    if (!users.isEmpty()) {
      Inform(Text(apply ? SInUseApply : SInUseDelete, {name, users}));
      return;
    }
  }
  // The scenario's document has to be closed before the scenario goes. Applying can be stopped
  // here by a document that won't close, and nothing has been changed by then.
  if (!CloseScenarioDocuments(name, apply ? 1 : 0)) return;
  bool done = false;
  {
    const bool wasUpdating = std::exchange(Updating, true);
    const auto restore = qScopeGuard([&] { Updating = wasUpdating; });
    // Applying commits the scenario's transaction and deleting rolls it back; false from either
    // leads to the error dialog below.
    done = apply ? scenario->Commit(false, false) : scenario->Rollback(false);
    if (done) {
      if (QTreeWidgetItem* node = FindNode(id)) {
        // Cleared before the node is deleted, so that the signals this causes don't meet a
        // dangling pointer.
        if (node == CurrentNode) CurrentNode = nullptr;
        delete node;
      }
      // The stored document settings go only when the scenario is deleted, not when it is applied.
      if (!apply) DeleteScenarioDocumentKeys(name);
      SelectCurrentNode();
      UpdateScenarioActions();
    }
  }
  if (!done) {
    auto* dialog = TOVForm::Create<TOVScenarioErrorModalForm>(
        TOVContainedFormArgs{Text(SErrorCaption), OwnContainer(), {}, 0, {}});
    dialog->SetErrorText(Text(failed));
    // The dialog gets the failed transaction so that it can list its errors.
    dialog->Transaction = ComPtr<IUnknown>(static_cast<IOVScenario*>(scenario.get()));
    ShowModalAndFree(dialog);
  }
  // Runs after success and failure alike, once Updating is restored, and so picks up the server
  // changes that were muted meanwhile.
  Refresh();
}

void TOVScenarioToolForm::ViewLogActionExecute() {
  if (!CurrentNode) return;
  const QString name = CurrentNode->text(0);
  if (!ScenarioExists(name)) {
    Inform(Text(SCannotOpen));
    Refresh();
    return;
  }
  DataModule->OpenLogTables();
  // The log tables are open only while the dialog runs. The guard closes them even if creating or
  // showing it throws.
  const auto close = qScopeGuard([this] { DataModule->CloseLogTables(); });
  auto* dialog = TOVForm::Create<TOVModalViewLogForm>(
      TOVContainedFormArgs{Text(SLogCaption, {name}), OwnContainer(), {}, 0, {}});
  dialog->SetDataModule(DataModule);
  ShowModalAndFree(dialog);
}
