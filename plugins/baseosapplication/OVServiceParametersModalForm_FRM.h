#pragma once
// The dialog that edits the arguments of a service event: it hosts the
// parameter editor registered for the service and keeps the event's
// "BOEventParameter" rows in step with it. Its edits go into a transaction
// of its own under the opener's: OK commits them into the opener's, Cancel
// drops them.

#include <functional>

#include "osframework/OVDataModalForm_FRM.h"
#include "plugins/core/OVCorePlugIn_TLB.h"

class TDataSet;
class TDataSource;
class TOVModalButtonBar;
class TOVTable;
class TScrollBox;
struct IOVDBService;

// The sys-infos key of a service's parameter editor verb ("Default" for every other service).
inline const QString ServiceParametersEditorKey = QStringLiteral("{0AA61069-D56B-11D2-9BE3-00805F4955AC}");

// What the parameters ask of a service's argument.
struct TOVServiceArgument {
  bool IsDateTime = false;
  bool IsMandatory = false;
};
using TOVServiceArgumentQuery = std::function<TOVServiceArgument(int32_t number)>;
// The argument of that number of the service; neither for one it lacks.
TOVServiceArgument ServiceArgumentOf(IOVDBService* service, int32_t number);

// The stored rows of an event (parameters holds them alone: a detail of the
// event) into the editor; date-times shown as system date texts. Raises on
// an unreadable row.
void LoadEventParameters(TDataSet& parameters, const TOVServiceArgumentQuery& argument, IOVParametersForm& editor);
// The editor's values into the event's rows: a value or a mandatory
// argument keeps a row (date-times as UTC seconds text), others lose theirs;
// a row 0 is added when there is none.
void SaveEventParameters(TDataSet& parameters, int32_t eventID, const TOVServiceArgumentQuery& argument,
                         IOVParametersForm& editor);

class TOVServiceParametersModalForm : public TOVDataModalForm {
  Q_OBJECT
  OV_CLASS(TOVServiceParametersModalForm, TOVDataModalForm)
 public:
  static constexpr int DefaultWidth = 580, DefaultHeight = 400;
  explicit TOVServiceParametersModalForm(const TOVContainedFormArgs& args);
  ~TOVServiceParametersModalForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  void LoadClassContext() override;
  void SaveClassContext() override;
  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  // Hosts the editor, then loads the stored rows into it and saves them back at once.
  void BeforeFormIsVisible() override;

  // A load failure clears the editor and warns once (15727).
  void LoadParameters();
  // Nothing when read-only or without an editor; an ordinary exception is shown.
  void SaveParameters();
  void ButtonClick(int button);
  TOVServiceArgument Argument(int32_t number);

  QString ServiceName;
  int32_t ServiceEventID = -1;
  bool ReadOnly = false;
  ComPtr<IOVParametersForm> Editor;
  ComPtr<IOVDBService> Service;  // asked about the arguments; made on the dialog's transaction when not set
  ComPtr<IOVTransaction> EditTransaction;
  bool Handling = false;

  TScrollBox* ParametersScrollBox = nullptr;
  TOVModalButtonBar* OVModalButtonBar = nullptr;
  TOVTable* ServiceEventTable = nullptr;
  TOVTable* EventParameterTable = nullptr;
  TDataSource* MServiceEventDataSource = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  bool OpenEvent();
};
