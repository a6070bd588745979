#pragma once
// The Signals applet: every signal of the session with an LED of its
// priority and state; adds, edits, deletes, pauses, resumes and evaluates
// signals, stops the LEDs blinking, and shows the result rows of the focused
// signal, whose object it publishes to its details.

#include <functional>
#include <map>
#include <memory>

#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/signaladministration/OVSignalAdministratorDatamodule_DM.h"
#include "plugins/signaladministration/OVSignalReference.h"
#include "plugins/signaladministration/OVSignals.h"

class QTreeWidgetItem;
class TImageList;
class TLabel;
class TListView;
class TOVColumnChooserDialog;
class TOVDBGrid;
class TPopupMenu;
class TPageControl;
class TPanel;
class TSplitter;
class TTabSheet;
class TTimer;
struct IOVSignal;

class TOVSignalAdministrator : public TOVDataAppletForm {
  OV_CLASS(TOVSignalAdministrator, TOVDataAppletForm)
 public:
  // Columns of the list.
  enum : int { LedColumn, NameColumn, ObjectColumn, MinimumColumn, MaximumColumn, HorizonColumn, IntervalColumn,
               CommentColumn };

  explicit TOVSignalAdministrator(const TOVContainedFormArgs& args);
  ~TOVSignalAdministrator() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredGUIDs(QStringList& list);
  // Refused outside the actual plan.
  static OleVariant GetClassInfos(const QString& key, const OleVariant& param, int32_t& messageID);

  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void UserPreferencesChange() override;
  void TransactionBeforeRefreshed() override;
  void TransactionRefreshed() override;
  void SignalRaised(int32_t signalID) override;
  void SignalChanged(int32_t signalID) override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  void BeforeClose() override;

  void RefreshSignalList();
  int GetLedImageIndex(TOVSADSignal& signal);
  void FlashingLedTimerTimer();
  void SignalListViewClick();
  void SignalListViewColumnClick(int column);
  void AddNewSignal();
  void EditSelectedSignal();
  void DeleteSelectedSignals();
  void PauseSelectedSignals() { SetSelectedPaused(true); }
  void ResumeSelectedSignals() { SetSelectedPaused(false); }
  void EvaluateSelectedSignals();
  void StopAllBlinking();
  void UpdateSignalButtons();
  void RefreshSignalDetail();
  void PublishDetailContext();

  // The signal an item shows; nullptr for none.
  TOVSADSignal* SignalOf(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* FindSignalItem(int32_t serverID) const;
  // The server's signal of that id: its delete code, COVAPIUndefined when it is gone.
  int32_t DeleteServerSignal(int32_t serverID);
  // The server's name of a signal and its texts, read through the applet.
  std::unique_ptr<TOVSADSignal> ReadSignal(IOVSignal& server);
  // Makes the signal on the server; false when the server has none after it (a type without a name).
  bool CreateSignal(TOVSADSignal& signal);

  // The dialogs and the question, replaceable (the tests answer them). A
  // dialog verb gets the signal holder; its result is the modal result.
  std::function<int(const QString& verbGUID, IOVSignalReference* reference)> RunSignalDialog;
  std::function<bool(const QString& question)> Ask;
  std::function<void(const QString& text)> ShowError;
  std::function<void(const QString& text)> ShowUnknownSignal;

  // ---- state
  bool SignalsReadOnly = false;
  int32_t AddButton = -1, DeleteButton = -1, StopBlinkingButton = -1, EditButton = -1, PauseButton = -1,
          ResumeButton = -1, EvaluateButton = -1;
  int BlinkPhase = 1;
  QTreeWidgetItem* LastClickedItem = nullptr;
  bool SortAscending = true;
  int SortColumn = 0;    // the sort code of the column (Interval 7, Comment 6)
  int SortedColumn = 0;  // the column whose order the list has
  TOVSignalAdministratorDatamodule* DataModule = nullptr;
  QList<int32_t> SavedSelection, SavedBlinking;
  int32_t SavedFocusedID = -1;
  int SplitterProportion = 50;
  int32_t HelpContext = 8035;

  // ---- the form's components
  TPanel* MainPanel = nullptr;
  TListView* SignalListView = nullptr;
  TSplitter* MainSplitter = nullptr;
  TPageControl* SignalDetailPageControl = nullptr;
  TTabSheet *SignalDetailTabSheet = nullptr, *NoDetailTabSheet = nullptr;
  TOVDBGrid* SignalDetailDBGrid = nullptr;
  TDataSource* SignalDetailDataSource = nullptr;
  TPopupMenu* DetailPopupMenu = nullptr;
  TOVColumnChooserDialog* DetailColumnChooserDialog = nullptr;
  TImageList* SmallImageList = nullptr;
  TTimer* FlashingLedTimer = nullptr;
  TTimer* RefreshOnRaisedTimer = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  QString Message(int32_t id);
  void AddSignalItem(std::unique_ptr<TOVSADSignal> signal);
  void SetItemTexts(QTreeWidgetItem* item, TOVSADSignal& signal);
  void ClearSignalList();
  void RemoveItem(QTreeWidgetItem* item);
  QString LimitText(TOVSADSignal& signal, bool minimum);
  QString DurationText(double seconds);
  void BuildLedImages();
  void SetSelectedPaused(bool paused);
  // The selected items, last to first.
  QList<QTreeWidgetItem*> SelectedFromLast() const;
  void SortList();
  void ResetDetailColumns(std::initializer_list<int> visible);
  // The navigation entries and the masters and details of the framework.
  void DetailPopupMenuPopup();
  void SaveSelection();
  void RestoreSelection();
  void SaveBlinkingSignals();
  void RestoreBlinkingSignals();

  std::map<const QTreeWidgetItem*, std::unique_ptr<TOVSADSignal>> m_signals;
  QSet<QString> m_unknownShown;
  bool m_loading = true;
};
