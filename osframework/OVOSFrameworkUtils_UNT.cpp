// Classes used by a form, required fields, the transaction error dialog's entry.
//
// - `OVOSFrameworkUtils_UNT`: `GetClassesUsedByForm` walks the form's components (data modules recursively) and
//   adds each table's class, then walks each field name as a path: a segment is a field of the pending class (the
//   table's when none), "[Class]" makes that class pending, a reference or index field makes its related class
//   pending; a pending class is added only when a later segment is a real field of it (not "id" or "Count()").
//   Transient classes are never added; without `byDescendants` a class whose ancestor is listed is skipped and its
//   listed descendants go (with it the other way round). `GetAllRequiredFields` walks the browser's plug-ins and
//   their verbs (from 1, overridden verbs skipped), finds each verb's form class in the contained-form class
//   registry by its `Get_FormClass` id (never a cast of the number) and its data applet class operations
//   (`FindDataAppletClass`), and answers a sorted list without duplicates of class names, each owning the sorted
//   list of its field names (`std::unique_ptr<TStringList>`; unknown classes and fields left out).
//   `RequiredClassID` turns a required-item entry's class (name or number) into an id.
//
// - `ViewTransactionErrors` (`OVOSFrameworkUtils_UNT`) makes a `TOVErrorDialog` of the container with the caption
//   as its name, adds every element of the array (each must answer `IOVReadWriteTransaction`, else `EInvalidCast`
//   and the dialog goes unshown) and shows it modally; it frees itself when closed.

#include "osframework/OVOSFrameworkUtils_UNT.h"

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "foundation/OVIntegerList_UNT.h"
#include "framework/OVContainedForm_FRM.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"
#include "osframework/OVErrorDialog_FRM.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"

int32_t ConvertDBTraceLevel(int32_t level) {
  switch (level) {
    case ovdbtelWarning:
      return 3;
    case ovdbtelError:
      return 2;
    case ovdbtelFatal:
      return 1;
    default:
      return 4;
  }
}

bool IsDurationTableField(TField* field) {
  if (!dynamic_cast<TIntegerField*>(field) || field->FieldKind() != fkData) return false;
  auto* table = dynamic_cast<TOVTable*>(field->DataSet());
  if (!table) return false;
  try {
    const OAFieldDescription* description = table->FindFieldDescription(field->FieldName());
    return IsLibraryFieldDescription(description) && description->type == OA_TYPE_DURATION;
  } catch (...) {
    return false;
  }
}

// ---- the data forms' own components

void BindDataFormComponents(TOVContainedForm* form, const TNotifyEvent& onStateChange) {
  for (int i = 0; i < form->ComponentCount(); ++i) {
    TComponent* component = form->Components(i);
    if (auto* source = dynamic_cast<TDataSource*>(component)) {
      if (!source->OnStateChange) source->OnStateChange = onStateChange;
    } else if (auto* field = dynamic_cast<TField*>(component);
               field && !field->OnGetText && IsDurationTableField(field)) {
      field->OnGetText = [form](TField* sender, QString& text, bool displayText) {
        form->DurationFieldGetText(sender, text, displayText);
      };
    }
  }
}

// ---- The transaction error dialog

void ViewTransactionErrors(const QString& caption, IOVContainerForm* container, const OleVariant& transactions) {
  auto* dialog =
      TOVForm::Create<TOVErrorDialog>(TOVContainedFormArgs{caption, ComPtr<IOVContainerForm>(container), {}, 0, {}});
  try {
    for (int32_t i = transactions.ArrayLowBound(1); i <= transactions.ArrayHighBound(1); ++i) {
      const ComPtr<IOVReadWriteTransaction> transaction =
          transactions.GetElement(i).ToUnknown().Query<IOVReadWriteTransaction>();
      if (!transaction) throw EInvalidCast(QStringLiteral("Interface not supported"));
      dialog->AddTransaction(transaction.get());
    }
  } catch (...) {
    dialog->Free();
    throw;
  }
  ShowModalAndFree(dialog);
}

// ---- classes a form shows, fields the verbs' applets require

namespace {

class TClassesUsedCollector {
 public:
  TClassesUsedCollector(IOVSession* session, TOVSortedIntegerList& list, bool byDescendants)
      : m_session(session), m_list(list), m_byDescendants(byDescendants) {}

  void AddTablesOf(TComponent* owner) {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
      TComponent* component = owner->Components(i);
      if (auto* module = dynamic_cast<TOVDataModule*>(component)) {
        AddTablesOf(module);
      } else if (auto* table = dynamic_cast<TOVTable*>(component)) {
        const int32_t classID = table->GetClassID();
        if (classID == COVAPIInvalidClassID) continue;
        AddClass(classID);
        for (int f = 0; f < table->FieldCount(); ++f) AddPath(classID, table->Fields()[f]->FieldName());
      }
    }
  }

 private:
  bool Listed(int32_t classID) const { return m_list.IndexOf(classID) >= 0; }

  // Each segment is a field of the pending class (the table's without one),
  // or "[Class]", which makes that class pending.
  void AddPath(int32_t tableClassID, QString path) {
    int32_t pending = COVAPIInvalidClassID;
    while (!path.isEmpty()) {
      const qsizetype dot = path.indexOf(u'.');
      const QString segment = dot < 0 ? path : path.left(dot);
      path = dot < 0 ? QString() : path.mid(dot + 1);
      if (segment.startsWith(u'[')) {
        if (segment.endsWith(u']')) pending = m_session->GetClassID(segment.mid(1, segment.size() - 2));
        continue;
      }
      const int32_t owner = pending != COVAPIInvalidClassID ? pending : tableClassID;
      const OAFieldDescription* description = m_session->GetFieldDescription(owner, segment, false);
      if (!IsRealFieldDescription(description)) continue;
      if (pending != COVAPIInvalidClassID) {
        AddClass(pending);
        pending = COVAPIInvalidClassID;
      }
      if (description->type == OA_TYPE_REFERENCE || description->type == OA_TYPE_INDEX)
        pending = m_session->GetClassID(ConvertAPIStringToWideString(description->relatedClass));
    }
  }

  void AddClass(int32_t classID) {
    if (classID == COVAPIInvalidClassID || m_session->GetClassIsTransient(classID) || Listed(classID)) return;
    if (m_byDescendants) {
      const ComPtr<IOVStringList> descendants = m_session->GetDescendentNames(classID, false);
      for (int32_t i = 0; i < descendants->Get_Count(); ++i)
        if (Listed(m_session->GetClassID(descendants->Get_Strings(i)))) return;
    } else {
      for (int32_t parent = m_session->GetParentClassID(classID); parent != COVAPIInvalidClassID;
           parent = m_session->GetParentClassID(parent))
        if (Listed(parent)) return;
    }
    // IsSubClassOf(a, b): b is a or descends from it.
    for (int32_t i = m_list.Count() - 1; i >= 0; --i) {
      const int32_t listed = m_list.Items(i);
      if (m_byDescendants ? m_session->IsSubClassOf(listed, classID) : m_session->IsSubClassOf(classID, listed))
        m_list.Delete(i);
    }
    m_list.Add(classID);
  }

  IOVSession* m_session;
  TOVSortedIntegerList& m_list;
  bool m_byDescendants;
};

std::unique_ptr<TStringList> SortedNameList() {
  auto list = std::make_unique<TStringList>(true);
  list->SetDuplicates(dupIgnore);
  list->SetSorted(true);
  return list;
}

}  // namespace

void GetClassesUsedByForm(TOVContainedForm* form, IOVSession* session, TOVSortedIntegerList& list, bool,
                          bool byDescendants) {
  if (!session) throw Exception(QStringLiteral("The form's classes need an object-server session."));
  TClassesUsedCollector(session, list, byDescendants).AddTablesOf(form);
}

int32_t RequiredClassID(IOVSession* session, const OleVariant& classRef) {
  return classRef.VarType() == varOleStr || classRef.VarType() == varString ? session->GetClassID(classRef.ToString())
                                                                               : classRef.ToInteger();
}

std::unique_ptr<TStringList> GetAllRequiredFields(IOVBrowserForm* browser, IOVSession* session) {
  std::unique_ptr<TStringList> result = SortedNameList();
  for (int32_t p = 0; p < browser->Get_PlugInCount(); ++p) {
    const ComPtr<IOVPlugIn> plugIn = browser->Get_PlugIns(p);
    for (int32_t v = 1; v <= plugIn->Get_VerbCount(); ++v) {
      const ComPtr<IOVPlugInVerb> verb = plugIn->Get_Verbs(v);
      if (verb->Get_OverriddenVerb()) continue;
      // The verb's form class comes from the class registry by its id.
      const TOVDataAppletClassOperations operations =
          FindDataAppletClass(FindContainedFormClass(verb->Get_FormClass()).ClassType());
      if (!operations.RequiredFields) continue;
      TOVRequiredFieldsList fields;
      operations.RequiredFields(fields);
      for (int i = 0; i < fields.Count(); ++i) {
        const TOVRequiredFieldInfos& entry = fields.GetFieldInfos(i);
        const int32_t classID = RequiredClassID(session, entry.ClassRef);
        if (classID == COVAPIInvalidClassID || !session->GetFieldDescription(classID, entry.FieldName, false)) continue;
        const QString className = session->GetClassName(classID);
        int32_t index = 0;
        if (!result->Find(className, index)) index = result->AddObject(className, SortedNameList().release());
        static_cast<TStringList*>(result->Objects(index))->Add(entry.FieldName);
      }
    }
  }
  return result;
}

void FreeRequiredFieldList(std::unique_ptr<TStringList>& list) { list.reset(); }
