/*
 * Builds one tab page per framework behaviour in the constructor and wires the controls to small
 * handlers on the form. Some handlers share state: the drop handlers use the clipboard format that
 * AfterConstruction registers, the progress handlers pass one ProgressCookie, and the list box
 * handler pairs its StartBusy with the EndBusy of BusyTimer. The scripting page keeps one script
 * control and hands it a facade object that forwards two calls to the browser form.
 */
#include "plugins/demo/OVEmptyTestForm_FRM.h"

#include <QtWidgets/QApplication>
#include <chrono>

#include "controls/OVAppletTool_CMP.h"
#include "controls/OVCustomTreeView_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVTreeView_CMP.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVOleDragDrop_O.h"
#include "platform/com/DispatchTable.h"
#include "platform/script/ScriptControl.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TrackBar.h"

namespace {

const TFormResourceRegistration emptyTestResource(TOVEmptyTestForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(480, 360);
});

constexpr uint16_t TextClipboardFormat = 1;  // CF_TEXT

// Scripts reach the two methods by name through IDispatch: GetIDsOfNames and Invoke both go to the
// same dispatch table, so the ids that one gives out are the ids the other understands. The
// table's lambdas capture this, which holds because the table is a member and dies with the
// object.
class TScriptBrowserFacade final : public TImplements<TInterfacedObject, IDispatch> {
  OV_CLASS(TScriptBrowserFacade, TInterfacedObject)
 public:
  explicit TScriptBrowserFacade(const ComPtr<IOVBrowserForm>& browser) : m_browser(browser) {
    m_table
        .Method(QStringLiteral("Trace"),
                [this](TDispatchCall& c) {
                  // The service is queried at each call, and a browser without one makes Trace do
                  // nothing. The 4 is the value the trace test form sends for its ovtkLog choice,
                  // index 3 plus 1.
                  if (ComPtr<IOVTraceService> trace = QueryTo<IOVTraceService>(m_browser.get()))
                    trace->Trace(4, c.Arg(0).ToString());
                })
        .Method(QStringLiteral("PlugInName"), [this](TDispatchCall& c) {
          // Without a browser, or with a GUID that matches no plug-in, the script gets an empty
          // text and no error.
          ComPtr<IOVPlugIn> plugIn = m_browser ? m_browser->FindPlugInByGUID(c.Arg(0).ToString()) : nullptr;
          c.result = OleVariant(plugIn ? plugIn->Get_Name() : QString());
        });
  }
  HRESULT GetIDsOfNames(const TGUID&, const QString* names, int32_t count, int32_t, int32_t* ids) override {
    return m_table.GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(int32_t id, const TGUID&, int32_t, uint16_t flags, OleVariant* args, int32_t count,
                 OleVariant* result) override {
    return m_table.Invoke(id, flags, args, count, result);
  }

 private:
  ComPtr<IOVBrowserForm> m_browser;
  TDispatchTable m_table;
};

// The form owns the sheet, while SetPageControl puts it into the tabs, so the order of the
// MakePage calls is the order of the pages.
TTabSheet* MakePage(TOVEmptyTestForm* form, TPageControl* pages, const char* name, const char* caption) {
  auto* sheet = new TTabSheet(form);
  sheet->SetName(QLatin1String(name));
  sheet->SetCaption(QLatin1String(caption));
  sheet->SetPageControl(pages);
  return sheet;
}

TButton* MakePageButton(TComponent* owner, QWidget* parent, const char* name, const char* caption, int left, int top) {
  auto* button = MakeControl<TButton>(owner, parent, QLatin1String(name), left, top, 110, 25);
  button->SetCaption(QLatin1String(caption));
  return button;
}

}  // namespace

ComPtr<IDispatch> MakeScriptBrowserFacade(const ComPtr<IOVBrowserForm>& browser) {
  return ComPtr<IDispatch>(static_cast<IDispatch*>(new TScriptBrowserFacade(browser)));
}

TOVEmptyTestForm::TOVEmptyTestForm(const TOVContainedFormArgs& args) : TOVMasterDetailAppletForm(args) {
  OVAppletTool1 = MakeControl<TOVAppletTool>(this, this, QStringLiteral("OVAppletTool1"));
  OVAppletTool1->SetAlign(alBottom);
  OVAppletTool1->SetHeight(60);
  OVAppletTool1->SetSizeable(true);
  PageControl = MakeControl<TPageControl>(this, this, QStringLiteral("PageControl"));
  PageControl->SetAlign(alClient);

  TTabSheet* autoNav = MakePage(this, PageControl, "AutoNavTabSheet", "AutoNav");
  AutoNavPanel = MakeControl<TPanel>(this, autoNav, QStringLiteral("AutoNavPanel"), 8, 8, 200, 60);
  AutoNavPanel->SetCaption(QStringLiteral("AutoNav Test"));
  AutoNavPopupMenu = new TPopupMenu(this);
  AutoNavPopupMenu->SetName(QStringLiteral("AutoNavPopupMenu"));
  auto* testItem = new TMenuItem(this);
  testItem->SetCaption(QStringLiteral("test"));
  AutoNavPopupMenu->Items()->Add(testItem);
  // The handlers capture this and belong to components that the form owns, so they rely on the
  // form being alive when they run.
  AutoNavPopupMenu->OnPopup = [this](TObject*) { AutoNavPopupMenuPopup(); };
  AutoNavPanel->SetPopupMenu(AutoNavPopupMenu);
  Button1 = MakePageButton(this, autoNav, "Button1", "Button1", 8, 80);
  Button1->OnClick = [this](TObject*) { Button1Click(); };

  TTabSheet* drag = MakePage(this, PageControl, "OleDragDropTabSheet", "Ole Drag Drop");
  DragTestMemo = MakeControl<TMemo>(this, drag, QStringLiteral("DragTestMemo"));
  DragTestMemo->SetAlign(alClient);
  DragTestMemo->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
    DragTestMemoDragOver(source, accept);
  };
  DragTestMemo->OnDragDrop = [this](TObject*, TObject* source, int, int) { DragTestMemoDragDrop(source); };

  TTabSheet* scripting = MakePage(this, PageControl, "ScriptingTabSheet", "Scripting");
  RunScriptButton = MakePageButton(this, scripting, "RunScriptButton", "Run Script", 8, 8);
  RunScriptButton->OnClick = [this](TObject*) { RunScriptButtonClick(); };
  ScriptMemo = MakeControl<TMemo>(this, scripting, QStringLiteral("ScriptMemo"), 8, 40, 440, 180);
  // The starting script has a Main with one parameter because RunScriptButtonClick calls Main with
  // exactly one argument. A script typed in its place has to keep that shape.
  ScriptMemo->SetLines({QStringLiteral("Sub Main(Text)"), QStringLiteral("  MsgBox Text"), QStringLiteral("End Sub")});

  TTabSheet* progress = MakePage(this, PageControl, "ProgressTabSheet", "Progress");
  CaptureButton = MakePageButton(this, progress, "CaptureButton", "Capture", 8, 8);
  CaptureButton->OnClick = [this](TObject*) { CaptureButtonClick(); };
  ReleaseButton = MakePageButton(this, progress, "ReleaseButton", "Release", 128, 8);
  ReleaseButton->OnClick = [this](TObject*) { ReleaseButtonClick(); };
  ProgressTrackBar = MakeControl<TTrackBar>(this, progress, QStringLiteral("ProgressTrackBar"), 8, 40, 230, 30);
  ProgressTrackBar->SetMax(100);
  ProgressTrackBar->OnChange = [this](TObject*) { ProgressTrackBarChange(); };
  auto* captionLabel = MakeControl<TLabel>(this, progress, QStringLiteral("ProgressCaptionLabel"), 8, 84, 100, 13);
  captionLabel->SetCaption(QStringLiteral("Progress caption"));
  ProgressCaptionEdit = MakeControl<TEdit>(this, progress, QStringLiteral("ProgressCaptionEdit"), 112, 80, 126, 21);
  ProgressCaptionEdit->SetText(QStringLiteral("Test"));
  // Qt reports mouse moves without a pressed button only when tracking is on; without this line
  // the beep would need a drag inside the edit.
  ProgressCaptionEdit->setMouseTracking(true);
  ProgressCaptionEdit->OnMouseMove = [](TObject*, TShiftState, int, int) { QApplication::beep(); };

  TTabSheet* leaks = MakePage(this, PageControl, "LeaksTabSheet", "Leaks");
  OVIntlButton1 = MakeControl<TOVIntlButton>(this, leaks, QStringLiteral("OVIntlButton1"), 8, 8, 75, 25);
  OVIntlButton1->OnClick = [this](TObject*) { OVIntlButton1Click(); };
  Button4 = MakePageButton(this, leaks, "Button4", "Button4", 96, 8);
  Button4->OnClick = [this](TObject*) { Button4Click(); };
  TreeView = MakeControl<TOVTreeView>(this, leaks, QStringLiteral("TreeView"), 8, 40, 300, 180);
  // OVIntlButton1Click adds its node relative to the first node, and this root gives it one.
  TreeView->Items()->Add(nullptr, QStringLiteral("Root"));

  TTabSheet* alloc = MakePage(this, PageControl, "AllocPerfTabSheet", "Alloc Perf");
  AllocCountEdit = MakeControl<TEdit>(this, alloc, QStringLiteral("AllocCountEdit"), 8, 8, 121, 21);
  AllocCountEdit->SetText(QStringLiteral("1000000"));
  MakeAllocButton = MakePageButton(this, alloc, "MakeAllocButton", "Make those alloc", 136, 6);
  MakeAllocButton->OnClick = [this](TObject*) { MakeAllocButtonClick(); };
  AllocTimeEdit = MakeControl<TEdit>(this, alloc, QStringLiteral("AllocTimeEdit"), 8, 40, 121, 21);

  TTabSheet* busy = MakePage(this, PageControl, "BusyMouseUpTabSheet", "Busy/Mouse Up");
  BusyListBox = MakeControl<TListBox>(this, busy, QStringLiteral("BusyListBox"), 8, 8, 120, 200);
  for (char letter = 'a'; letter <= 'z'; ++letter) BusyListBox->Items().Add(QString(QLatin1Char(letter)));
  BusyListBox->OnClick = [this](TObject*) { BusyListBoxClick(); };
  BusyListBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { BusyListBoxMouseUp(); };
  BusyTimer = new TTimer(this);
  BusyTimer->SetName(QStringLiteral("BusyTimer"));
  // The timer stays off until a click in the list starts it; its interval is then the length of
  // the busy period, 1000 ms.
  BusyTimer->SetEnabled(false);
  BusyTimer->SetInterval(1000);
  BusyTimer->SetOnTimer([this](TObject*) { BusyTimerTimer(); });
  PageControl->SetActivePage(autoNav);
}

TOVEmptyTestForm::~TOVEmptyTestForm() = default;

void TOVEmptyTestForm::AfterConstruction() {
  TOVMasterDetailAppletForm::AfterConstruction();
  // DragTestMemoDragOver and DragTestMemoDragDrop compare against this id, so it is registered
  // before the memo becomes a drop target. Until then the field is 0.
  CustomClipboardFormat = RegisterClipboardFormat(CustomClipboardFormatName);
  RegisterOleDropTarget(DragTestMemo, {ovdeCopy});
}

void TOVEmptyTestForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVMasterDetailAppletForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("BOResourceGroup")), false, false);
}

// The tool is hidden again at each load of the class context, after the base has done its part;
// Button1 is what brings it back.
void TOVEmptyTestForm::LoadClassContext() {
  TOVMasterDetailAppletForm::LoadClassContext();
  OVAppletTool1->SetVisible(false);
}

// Runs each time the menu opens and rebuilds the context from nothing, so that keys of an earlier
// opening do not pile up. Three keys go into the context with id 0, but the key list given to the
// menu names BOCustomerOrder.Id alone. OleCheck raises on a failed call, which leaves the menu
// unfilled.
void TOVEmptyTestForm::AutoNavPopupMenuPopup() {
  ComPtr<IOVMasterData> context = GetMasterInterface();
  OleCheck(context->Clear());
  for (const char* key : {"BOSupplyOrder.Id", "BOCustomerOrder.Id", "BOItem.Id"})
    OleCheck(context->Add(QLatin1String(key), 0, OleVariant(int32_t(0))));
  const QStringList keys{QStringLiteral("BOCustomerOrder.Id")};
  FillAutoNavPopupMenu(AutoNavPopupMenu, nullptr, false, &keys, nullptr);
}

void TOVEmptyTestForm::Button1Click() { OVAppletTool1->SetVisible(!OVAppletTool1->Visible()); }

void TOVEmptyTestForm::DragTestMemoDragOver(TObject* source, bool& accept) {
  // A drag from inside the application is not an OLE drag object; it leaves the pointer null and
  // is refused. The cast is valid only after this check.
  auto* drag = IsOleDragObject(source) ? static_cast<TOVOleDragObject*>(source) : nullptr;
  accept = drag && (drag->HasFormat(TextClipboardFormat) || drag->HasFormat(CustomClipboardFormat));
}

void TOVEmptyTestForm::DragTestMemoDragDrop(TObject* source) {
  if (!IsOleDragObject(source)) return;
  auto* drag = static_cast<TOVOleDragObject*>(source);
  QStringList lines = DragTestMemo->Lines();
  // Each format present adds its own text below the existing lines, so a drag that carries both
  // adds two entries, the plain text first.
  for (uint16_t format : {TextClipboardFormat, CustomClipboardFormat})
    if (drag->HasFormat(format)) lines << drag->GetText(format);
  DragTestMemo->SetLines(lines);
}

void TOVEmptyTestForm::RunScriptButtonClick() {
  // The control is made on the first click and kept for later ones, so the message box handler is
  // set just once.
  if (!m_scriptControl) {
    m_scriptControl = std::make_unique<TScriptControl>();
    m_scriptControl->SetMessageBoxHandler([](const QString& prompt, int buttons, const QString& title) {
      return LocApplicationMessageBox(prompt, title, buttons);
    });
  }
  m_scriptControl->SetLanguage(QStringLiteral("VBScript"));
  // Each run adds the BrowserForm object and the code again, so the reset has to come before both.
  m_scriptControl->Reset();
  m_scriptControl->AddObject(QStringLiteral("BrowserForm"), MakeScriptBrowserFacade(GetBrowserForm()), true);
  m_scriptControl->AddCode(ScriptMemo->Lines().join(u'\n'));
  RunScriptProcedure(QStringLiteral("Main"), VarArrayOf({OleVariant(QStringLiteral("Salut"))}));
}

// Copies the variant array into the vector that Run takes. It uses the script control without
// creating it, so RunScriptButtonClick must have made one first.
void TOVEmptyTestForm::RunScriptProcedure(const QString& procedure, const OleVariant& arguments) {
  if (!arguments.IsArray()) throw Exception(QStringLiteral("Variant is not an array!"));
  std::vector<OleVariant> args;
  // The bounds come from the array itself and the upper one is inclusive: bounds 0 to 0 give one
  // argument, and an upper bound below the lower one gives none.
  for (int32_t i = arguments.ArrayLowBound(); i <= arguments.ArrayHighBound(); ++i) args.push_back(arguments.GetElement(i));
  m_scriptControl->GlobalModule().Run(procedure, args);
}

void TOVEmptyTestForm::CaptureButtonClick() {
  CaptureProgressBar(ProgressCookie, false);
  // Sends the current position and caption right after the capture, so the display does not wait
  // for the first move of the track bar.
  ProgressTrackBarChange();
}

void TOVEmptyTestForm::ReleaseButtonClick() { ReleaseProgressBar(ProgressCookie); }

void TOVEmptyTestForm::ProgressTrackBarChange() {
  // The caption is read only here, so an edit to its text shows at the next track bar move or
  // capture.
  SetProgress(ProgressCookie, ProgressTrackBar->Position(), ProgressCaptionEdit->Text());
}

void TOVEmptyTestForm::OVIntlButton1Click() {
  auto object = std::make_unique<TObject>();
  TOVTreeNode* node = TreeView->Items()->AddObject(TreeView->Items()->GetFirstNode(), QStringLiteral("Test"), object.get());
  // Asks for painting at once; a delayed update would come after this handler, when the node is
  // already deleted.
  TreeView->repaint();
  object.reset();
  TreeView->Items()->Delete(node);
}

void TOVEmptyTestForm::Button4Click() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  // Without a browser, or when the Windows tool is not open, the pointer is null and the click
  // does nothing.
  if (ComPtr<IOVContainedForm> windows = browser ? browser->FindContained(WindowsToolVerbGUID) : nullptr)
    OleCheck(windows->Close());
}

void TOVEmptyTestForm::MakeAllocButtonClick() {
  // A text that is not a number raises here, before the clock starts. Zero or a negative count
  // skips the loop and shows the bare timing overhead.
  const int32_t count = StrToInt(AllocCountEdit->Text());
  const auto start = std::chrono::steady_clock::now();
  for (int32_t i = 0; i < count; ++i) {
    // The volatile pointer makes the compiler store and reload each address, which keeps it from
    // dropping the pair. Each block is freed before the next is taken, so 1000000 rounds hold at
    // most 1024 bytes at a time.
    void* volatile block = ::operator new(1024);
    ::operator delete(block);
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  // The time is shown in seconds with a fraction: 250 ms appears as 0.25.
  AllocTimeEdit->SetText(FloatToStr(elapsed.count()));
}

// Busy for a second from the first click; clicks meanwhile do not nest (the timer ends one level).
void TOVEmptyTestForm::BusyListBoxClick() {
  if (BusyTimer->Enabled()) return;
  StartBusy();
  BusyTimer->SetEnabled(true);
}

void TOVEmptyTestForm::BusyListBoxMouseUp() {
  if (GetBusy()) LocMessageDlg(QStringLiteral("Received mouse up while busy."), mtInformation, {mbOK}, 0);
}

void TOVEmptyTestForm::BusyTimerTimer() {
  // The timer repeats by nature; switching it off first makes it fire once per click, so EndBusy
  // runs once for the one StartBusy.
  BusyTimer->SetEnabled(false);
  EndBusy();
}
