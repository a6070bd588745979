/*
 * Carries out parsed VBScript by walking its trees, and backs the public control and module
 * classes with one engine. Code is parsed first, then declared into a module's tables; bodies and
 * statements run afterwards, each call in a frame of its own. Names are looked up from that frame
 * outward to the module, the global module, the named objects and the built-ins. Call depth,
 * statement count and the current Me live in the engine, so nested calls share them. Objects made
 * by scripts call back into the evaluator until the engine is reset or destroyed.
 */
#include "platform/script/ScriptEngine.h"

#include <QtCore/QTime>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/com/Exceptions.h"
#include "platform/com/SafeCall.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/ScriptOperators.h"
#include "platform/script/ScriptParser.h"

namespace {

// Script names ignore letter case, so the hash tables here are keyed by the lower-case form: Foo,
// FOO and foo share the entry foo. A lookup with the name as written could miss.
QString Key(const QString& name) { return name.toLower(); }

}  // namespace

// ---------------------------------------------------------------------------
// The evaluator.

enum class TFlow { Normal, ExitSub, ExitFunction, ExitFor, ExitDo, ExitProperty };

class TClassInstance;

// What one running procedure, or one run of module-level statements, owns. It lives on the C++
// stack of the code that starts the run, so its locals go with it, except cells a caller shares
// through ByRef. Text run by Execute uses the frame of its caller and so sees and adds to the same
// locals.
struct TFrame {
  TFrame(TModuleData* module, const TProcedure* procedure) : module(module), procedure(procedure) {}
  TModuleData* module;
  const TProcedure* procedure;
  // Cells are shared pointers: a ByRef parameter holds the caller's own cell, so writing it
  // changes the caller's variable at once. A function's result sits here too, under the function's
  // name.
  QHash<QString, TCell> locals;
  QHash<QString, OleVariant> constants;
  // Belongs to this frame alone. A called procedure starts with it off, so its error comes up to
  // the calling statement, where the caller's setting decides.
  bool resumeNext = false;
  TClassInstance* me = nullptr;  // inside a class's procedure
  bool global = false;           // module-level code: Dim and Const declare in the module
  // Lower-case names of locals dimensioned with bounds. ReDim refuses them, and Erase empties
  // their elements but keeps the bounds. Dim a() is not entered.
  QSet<QString> fixedArrays;
  std::vector<OleVariant> with;  // the objects of the With statements under way
};

// An object of a script's class: its fields, and its procedures run with Me.
class TClassInstance final : public IDispatch, public TScriptTypeNamed, public TScriptDefaultValue {
 public:
  // Builds the table of dispatch ids: fields first, then procedure names, each once, since a
  // Property Get and Let share a name. With fields x and y and a Get/Let pair Size, the table is
  // x, y, Size and the ids are 1, 2, 3. The field cells are made afterwards, by NewObject.
  TClassInstance(TScriptEngine& engine, std::shared_ptr<TClassDef> cls, TModuleData& module)
      : engine(&engine), alive(engine.alive), cls(std::move(cls)), module(&module) {
    for (const TDimItem& f : this->cls->fields) names.push_back(f.name);
    for (const auto& p : this->cls->procedures) {
      bool known = false;
      for (const QString& n : names) known = known || n.compare(p->name, Qt::CaseInsensitive) == 0;
      if (!known) names.push_back(p->name);
    }
  }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid == IUnknown::IID || iid == IDispatch::IID) {
      *obj = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *obj = nullptr;
    return E_NOINTERFACE;
  }
  int32_t AddRef() override { return ++refs; }
  int32_t Release() override;
  // Goes on past an unknown name, which gets DISPID_UNKNOWN and makes the whole call answer
  // DISP_E_UNKNOWNNAME, while the known ones still get their ids. Private members have ids as
  // well; access is decided in Invoke.
  HRESULT GetIDsOfNames(const TGUID&, const QString* asked, int32_t count, int32_t, int32_t* ids) override {
    HRESULT hr = S_OK;
    for (int32_t i = 0; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
      // Ids start at 1 because 0 stands for the default member.
      for (size_t k = 0; k < names.size(); ++k)
        if (names[k].compare(asked[i], Qt::CaseInsensitive) == 0) ids[i] = int32_t(k) + 1;
      if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }
  HRESULT Invoke(int32_t id, const TGUID&, int32_t, uint16_t flags, OleVariant* args, int32_t count,
                 OleVariant* result) override;
  QString ScriptTypeName() const override { return cls->name; }
  bool ScriptDefaultValue(OleVariant& value) override;

  TScriptEngine* engine;
  // Expires when the engine is reset or destroyed. The raw engine and module pointers may be
  // followed only while it has not expired, since a host can keep the object longer than both.
  std::weak_ptr<int> alive;
  // Shared, so an instance keeps the class it was made from when later code declares another class
  // of that name.
  std::shared_ptr<TClassDef> cls;
  TModuleData* module;
  QHash<QString, TCell> fields;  // by lower-case name
  std::vector<QString> names;    // dispatch id - 1
  // Starts at zero; the first ComPtr that takes the object brings it to one.
  std::atomic<int32_t> refs{0};
};

// GetRef: a procedure as an object that calls it.
class TProcRef final : public TScriptTableObject {
 public:
  TProcRef(TScriptEngine& engine, TModuleData& module, std::shared_ptr<TProcedure> proc)
      : engine(&engine), alive(engine.alive), module(&module), proc(std::move(proc)) {}
  QString ScriptTypeName() const override { return QStringLiteral("Object"); }
  HRESULT Invoke(int32_t id, const TGUID&, int32_t, uint16_t flags, OleVariant* args, int32_t count,
                 OleVariant* result) override;

  TScriptEngine* engine;
  std::weak_ptr<int> alive;
  TModuleData* module;
  // The procedure itself and not its name: code added later that replaces the name does not change
  // what this reference calls.
  std::shared_ptr<TProcedure> proc;
};

// What a name stands for where it is used.
struct TBinding {
  enum class Kind { None, Cell, Constant, Procedure, Object, ObjectMember, Builtin, MeMember };
  Kind kind = Kind::None;
  // Set for a variable dimensioned with bounds, so that ReDim and Erase can tell it from a dynamic
  // array.
  bool fixedArray = false;
  TCell cell;
  OleVariant value;  // Constant, Object
  // The module the procedure was found in. Its body resolves names there, not in the module of the
  // caller.
  TModuleData* module = nullptr;
  std::shared_ptr<TProcedure> procedure;
  ComPtr<IDispatch> object;  // ObjectMember
  int32_t dispId = 0;
};

// Keeps no state besides the engine reference, so one is made on the spot wherever script code is
// entered: by the engine, by a class instance or by a GetRef object. What must last between calls
// belongs in the engine or in a frame.
struct TEvaluator {
  TScriptEngine& engine;

  // The global module is the first in the list; Reset puts it there before other modules can be
  // added.
  TModuleData& GlobalData() { return engine.m_modules.front()->Data(); }

  // Searches from the inside out and stops at the first hit, with constants and built-in functions
  // of the language last, so a script's own declaration hides a built-in of the same name. Kind
  // None means nothing was found; the callers decide whether that is an error, an Empty value or a
  // new variable.
  TBinding Resolve(TFrame& frame, const QString& name) {
    const QString key = Key(name);
    TBinding b;
    if (auto it = frame.locals.find(key); it != frame.locals.end()) {
      b.kind = TBinding::Kind::Cell;
      b.cell = *it;
      b.fixedArray = frame.fixedArrays.contains(key);
      return b;
    }
    if (auto it = frame.constants.find(key); it != frame.constants.end()) {
      b.kind = TBinding::Kind::Constant;
      b.value = *it;
      return b;
    }
    if (frame.me) {
      if (auto it = frame.me->fields.find(key); it != frame.me->fields.end()) {
        b.kind = TBinding::Kind::Cell;
        b.cell = *it;
        return b;
      }
      // Only the fact that the class has such a procedure is settled here. The id stays unknown,
      // and the call goes through the object by name, where the flags choose among Get, Let, Set
      // and Sub.
      for (const auto& p : frame.me->cls->procedures)
        if (p->name.compare(name, Qt::CaseInsensitive) == 0) {
          b.kind = TBinding::Kind::MeMember;
          b.object = ComPtr<IDispatch>(frame.me);
          b.dispId = DISPID_UNKNOWN;
          return b;
        }
    }
    for (TModuleData* m : {frame.module, &GlobalData()}) {
      if (auto it = m->constants.find(key); it != m->constants.end()) {
        b.kind = TBinding::Kind::Constant;
        b.value = *it;
        return b;
      }
      if (auto it = m->variables.find(key); it != m->variables.end()) {
        b.kind = TBinding::Kind::Cell;
        b.cell = *it;
        b.fixedArray = m->fixedArrays.contains(key);
        return b;
      }
      if (auto it = m->procedures.find(key); it != m->procedures.end()) {
        b.kind = TBinding::Kind::Procedure;
        b.module = m;
        b.procedure = *it;
        return b;
      }
      // When the frame already runs in the global module, a second round would search the same
      // tables again.
      if (m == &GlobalData()) break;
    }
    for (const TNamedObject& o : engine.m_objects) {
      if (o.name.compare(name, Qt::CaseInsensitive) == 0) {
        b.kind = TBinding::Kind::Object;
        b.value = OleVariant(o.object);
        return b;
      }
    }
    // The names of all objects are tried before any object is asked for its members. A name not
    // found so far, even that of a built-in function, costs a GetIDsOfNames on each visible object
    // until one knows it.
    for (const TNamedObject& o : engine.m_objects) {
      int32_t id = DISPID_UNKNOWN;
      if (o.membersVisible && o.object && o.object->GetIDsOfNames(GUID_NULL, &name, 1, 0, &id) == S_OK) {
        b.kind = TBinding::Kind::ObjectMember;
        b.object = o.object;
        b.dispId = id;
        return b;
      }
    }
    if (key == u"err") {
      b.kind = TBinding::Kind::Object;
      b.value = OleVariant(engine.m_err);
      return b;
    }
    if (FindBuiltinConstant(key, b.value)) {
      b.kind = TBinding::Kind::Constant;
      return b;
    }
    if (IsBuiltinFunction(key)) b.kind = TBinding::Kind::Builtin;
    return b;
  }

  [[noreturn]] void Undefined(const QString& name) {
    ScriptFail(ScriptErr::Undefined, QStringLiteral("Variable is undefined: '%1'").arg(name));
  }

  // The variable a name assigns to; an undeclared one is created unless
  // Option Explicit holds. Nullptr when the name is a member of a named object.
  TCell AssignableCell(TFrame& frame, const QString& name, TBinding& binding) {
    binding = Resolve(frame, name);
    switch (binding.kind) {
      case TBinding::Kind::Cell: return binding.cell;
      case TBinding::Kind::ObjectMember:
      case TBinding::Kind::MeMember: return nullptr;
      case TBinding::Kind::None: {
        if (frame.module->optionExplicit) Undefined(name);
        // Module-level code creates the variable in the module, where it outlasts the run; inside
        // a procedure it becomes a local and goes with the frame.
        TCell cell = std::make_shared<OleVariant>();
        (frame.global ? frame.module->variables : frame.locals).insert(Key(name), cell);
        return cell;
      }
      // Constants, procedures, named objects and built-in functions end here. A local Dim of the
      // same name is found earlier by Resolve and makes it a plain variable.
      default: ScriptFail(ScriptErr::IllegalAssignment, QStringLiteral("Illegal assignment: '%1'").arg(name));
    }
  }

  // The way from script code to an automation object. Arguments stand in written order, with the
  // new value last for a property put, and the object may change them in place. DISPID_UNKNOWN has
  // the id looked up from the member name; id 0 reaches the default member, for which the name may
  // be empty. Other failures become an EScriptError with the HRESULT as its number.
  OleVariant Invoke(const ComPtr<IDispatch>& object, const QString& member, int32_t dispId, uint16_t flags,
                    std::vector<OleVariant>& args) {
    if (!object) ScriptFail(ScriptErr::ObjectRequired, QStringLiteral("Object required: '%1'").arg(member));
    if (dispId == DISPID_UNKNOWN && object->GetIDsOfNames(GUID_NULL, &member, 1, 0, &dispId) != S_OK)
      ScriptFail(ScriptErr::NotSupported,
                 QStringLiteral("Object doesn't support this property or method: '%1'").arg(member));
    OleVariant result;
    // Drops error information left by an earlier call, so that what is read after a failure
    // belongs to this one.
    TakeErrorInfo();
    const HRESULT hr = object->Invoke(dispId, GUID_NULL, 0, flags, args.data(), int32_t(args.size()), &result);
    if (hr == DISP_E_MEMBERNOTFOUND)
      ScriptFail(ScriptErr::NotSupported,
                 QStringLiteral("Object doesn't support this property or method: '%1'").arg(member));
    if (hr == DISP_E_BADPARAMCOUNT) ScriptFail(ScriptErr::WrongArgCount, ScriptErrorText(ScriptErr::WrongArgCount));
    if (hr < 0) {
      const std::optional<TErrorInfo> info = TakeErrorInfo();
      EScriptError error(hr, info && !info->description.isEmpty() ? info->description : HResultToText(hr));
      if (info && !info->source.isEmpty()) error.SetSource(info->source);  // Err.Source: the object's own
      throw error;
    }
    return result;
  }

  // Evaluated arguments, with the variables that ByRef may write back into.
  struct TArgs {
    // Runs parallel to cells: entry i of both belongs to argument i.
    std::vector<OleVariant> values;
    std::vector<TCell> cells;  // null where the argument is not a plain variable or array element
    std::vector<std::function<void()>> elementWrites;  // array elements passed by reference
    // After a call that took copies: the variables get the values back.
    void WriteBack() {
      // The cells must come first. For an array element the cell is a temporary, and the element
      // write that follows copies from it into the array; in the other order the array would get
      // its old value again. If one variable is passed twice, the later argument's value stays.
      for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i]) *cells[i] = values[i];
      WriteElements();
    }
    // Enough after CallProcedure, which binds ByRef parameters to the cells themselves, so only
    // array elements still need copying. If a(2) is 5 and the callee adds 1, the temporary holds 6
    // and this puts 6 into a(2).
    void WriteElements() {
      for (auto& write : elementWrites) write();
    }
  };

  // A variable, or an array element, goes by reference; anything in
  // parentheses of its own, or any other expression, by value.
  TArgs EvalArgs(TFrame& frame, const std::vector<TExprPtr>& exprs) {
    // Arguments are evaluated from left to right. Each adds one entry to values and one to cells,
    // a null cell where there is nothing to write back to. CallProcedure indexes cells by
    // parameter number and relies on the equal length.
    TArgs args;
    for (const TExprPtr& e : exprs) {
      TCell cell;
      if (e->kind == TExpr::Kind::Name && !e->parens) {
        TBinding b = Resolve(frame, e->name);
        if (b.kind == TBinding::Kind::Cell) cell = b.cell;
      } else if (e->kind == TExpr::Kind::Call && !e->parens && e->left->kind == TExpr::Kind::Name && !e->args.empty()) {
        TBinding b = Resolve(frame, e->left->name);
        if (b.kind == TBinding::Kind::Cell && b.cell->IsArray()) {
          std::vector<OleVariant> indexes;
          for (const TExprPtr& i : e->args) indexes.push_back(Eval(frame, *i));
          // The closure shares the cell, so the array is still there when the write happens. It
          // also keeps the index values: for a(i) the element written is the one that was read,
          // even if the callee changed i.
          TCell array = b.cell;
          cell = std::make_shared<OleVariant>(Index(*array, indexes));
          args.elementWrites.push_back([this, array, indexes, cell] {
            // The callee may have put something else into the variable meanwhile; then there is no
            // element left to write.
            if (array->IsArray()) PutIndex(*array, indexes, *cell);
          });
        }
      }
      args.values.push_back(cell ? *cell : Eval(frame, *e));
      args.cells.push_back(cell);
    }
    return args;
  }

  // Reads one element of an array with one or two dimensions. There must be as many indexes as
  // dimensions, each within its bounds: after Dim a(5) the indexes 0 to 5 are accepted and 6
  // raises SubscriptOutOfRange. An array not yet sized by ReDim raises the same error for every
  // index.
  OleVariant Index(const OleVariant& array, const std::vector<OleVariant>& indexes) {
    if (!array.IsArray()) TypeMismatch();
    if (IsUnallocatedArray(array)) ScriptFail(ScriptErr::SubscriptOutOfRange, ScriptErrorText(ScriptErr::SubscriptOutOfRange));
    if (int(indexes.size()) != array.ArrayDimCount())
      ScriptFail(ScriptErr::SubscriptOutOfRange, ScriptErrorText(ScriptErr::SubscriptOutOfRange));
    std::vector<int32_t> at;
    for (int d = 0; d < int(indexes.size()); ++d) {
      const int32_t i = ScriptToLong(indexes[d]);
      if (i < array.ArrayLowBound(d + 1) || i > array.ArrayHighBound(d + 1))
        ScriptFail(ScriptErr::SubscriptOutOfRange, ScriptErrorText(ScriptErr::SubscriptOutOfRange));
      at.push_back(i);
    }
    return at.size() == 1 ? array.GetElement(at[0]) : array.GetElement(at[0], at[1]);
  }

  void PutIndex(OleVariant& array, const std::vector<OleVariant>& indexes, const OleVariant& value) {
    Index(array, indexes);  // checks type and bounds
    if (indexes.size() == 1) array.PutElement(ScriptToLong(indexes[0]), value);
    else array.PutElement(ScriptToLong(indexes[0]), ScriptToLong(indexes[1]), value);
  }

  // Gives a name its value in an expression or a call. hasArgs is true for f() as well as f(1),
  // which matters inside a function: there F reads the result so far, while F(n - 1) calls it
  // again. A variable with arguments is an array element or, if it holds an object, a call of its
  // default member.
  OleVariant CallName(TFrame& frame, const QString& name, const std::vector<TExprPtr>& argExprs, bool hasArgs) {
    TBinding b = Resolve(frame, name);
    // Inside a function its name is the result variable, and with arguments a recursive call.
    if (hasArgs && b.kind == TBinding::Kind::Cell && frame.procedure && frame.procedure->isFunction &&
        frame.procedure->name.compare(name, Qt::CaseInsensitive) == 0) {
      TArgs args = EvalArgs(frame, argExprs);
      // Me is passed on, so a method that calls itself keeps its object.
      OleVariant r = CallProcedure(*frame.module, *frame.procedure, args, frame.me);
      args.WriteElements();
      return r;
    }
    // These four need the frame of the caller, which CallBuiltinFunction is not given. They are
    // reached only when the script has not declared the name for itself.
    if (b.kind == TBinding::Kind::None || b.kind == TBinding::Kind::Builtin) {
      const QString key = Key(name);
      if (key == u"eval" || key == u"execute" || key == u"executeglobal" || key == u"getref")
        return CallInterpreterFunction(frame, key, argExprs);
    }
    switch (b.kind) {
      case TBinding::Kind::Cell:
      case TBinding::Kind::Constant: {
        // Copied before the arguments are evaluated, since evaluating them may assign to the same
        // variable.
        const OleVariant value = b.kind == TBinding::Kind::Cell ? *b.cell : b.value;
        if (!hasArgs) return value;
        TArgs args = EvalArgs(frame, argExprs);
        if (IsObjectVariant(value)) return Invoke(value.ToDispatch(), QString(), 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args.values);
        return Index(value, args.values);
      }
      case TBinding::Kind::Object:
        if (hasArgs) TypeMismatch();
        return b.value;
      case TBinding::Kind::Procedure: {
        TArgs args = EvalArgs(frame, argExprs);
        OleVariant r = CallProcedure(*b.module, *b.procedure, args);
        args.WriteElements();
        return r;
      }
      case TBinding::Kind::ObjectMember:
      case TBinding::Kind::MeMember: {
        TArgs args = EvalArgs(frame, argExprs);
        OleVariant r = Invoke(b.object, name, b.kind == TBinding::Kind::MeMember ? DISPID_UNKNOWN : b.dispId,
                              DISPATCH_METHOD | DISPATCH_PROPERTYGET, args.values);
        args.WriteBack();
        return r;
      }
      case TBinding::Kind::Builtin: {
        TArgs args = EvalArgs(frame, argExprs);
        return CallBuiltinFunction(engine, Key(name), args.values);
      }
      case TBinding::Kind::None:
        // Without Option Explicit a bare unknown name reads as Empty. With arguments it would have
        // to be a call or an array, so that raises Type mismatch whether Option Explicit holds or
        // not.
        if (frame.module->optionExplicit || hasArgs) {
          if (hasArgs) ScriptFail(ScriptErr::TypeMismatch, QStringLiteral("Type mismatch: '%1'").arg(name));
          Undefined(name);
        }
        return {};
    }
    return {};
  }

  // Evaluates a tree recursively. Both operands of a binary operator are evaluated before the
  // operator is looked at, so And and Or do not short-circuit: with x set to Nothing, the right
  // side of a test such as Not x Is Nothing And x.Ready still runs and raises Object required.
  OleVariant Eval(TFrame& frame, const TExpr& e) {
    switch (e.kind) {
      case TExpr::Kind::Literal: return e.value;
      case TExpr::Kind::Name: return CallName(frame, e.name, {}, false);
      case TExpr::Kind::Me:
        if (!frame.me) ScriptFail(ScriptErr::ObjectRequired, QStringLiteral("Object required: 'Me'"));
        return OleVariant(ComPtr<IDispatch>(frame.me));
      // A leading dot means the innermost With of this frame. A procedure called from inside the
      // block starts without one.
      case TExpr::Kind::WithObject:
        if (frame.with.empty()) ScriptFail(505, ScriptErrorText(505));
        return frame.with.back();
      case TExpr::Kind::New: return NewObject(frame, e.name);
      case TExpr::Kind::Member: {
        const OleVariant object = Eval(frame, *e.left);
        std::vector<OleVariant> none;
        return Invoke(ObjectOf(object, e.name), e.name, DISPID_UNKNOWN, DISPATCH_METHOD | DISPATCH_PROPERTYGET, none);
      }
      case TExpr::Kind::Call: return EvalCall(frame, e);
      case TExpr::Kind::Unary: {
        const OleVariant v = Eval(frame, *e.left);
        // Null passes through a unary operator unchanged.
        if (v.IsNull()) return v;
        // Not is logical for a Boolean and works on the bits of other values: Not True is False,
        // but Not 5 is -6, which still counts as true in a condition.
        if (e.name == u"not") {
          if (v.VarType() == varBoolean) return OleVariant(!v.ToBool());
          return FromInt(~LogicalInt(v), ToNum(v).rank <= 2 ? 2 : 3);
        }
        if (e.name == u"+") return v;
        const TNum n = ToNum(v);
        return n.IsInt() ? FromInt(-n.i, n.rank) : FromDouble(-n.d, n.rank);
      }
      case TExpr::Kind::Binary: {
        const OleVariant a = Eval(frame, *e.left);
        const OleVariant b = Eval(frame, *e.right);
        const QString& op = e.name;
        if (op == u"&") {
          // Two Nulls give Null, while a single Null adds no text: Null joined with "ab" is "ab".
          if (a.IsNull() && b.IsNull()) return OleVariant::Null();
          return OleVariant((a.IsNull() ? QString() : ScriptToString(a)) + (b.IsNull() ? QString() : ScriptToString(b)));
        }
        if (op == u"is") return OleVariant(SameObject(a, b));
        if (op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=") {
          // A comparison with Null on either side gives Null and not False, even for Null = Null.
          if (a.IsNull() || b.IsNull()) return OleVariant::Null();
          const int c = Compare(a, b);
          const bool r = op == u"=" ? c == 0 : op == u"<>" ? c != 0 : op == u"<" ? c < 0 : op == u">" ? c > 0
                       : op == u"<=" ? c <= 0 : c >= 0;
          return OleVariant(r);
        }
        if (op == u"and" || op == u"or" || op == u"xor" || op == u"eqv" || op == u"imp") return Logical(op, a, b);
        return Arith(op, a, b);
      }
    }
    return {};
  }

  // Two cases raise Object required here: a value that is no object at all, and an object variable
  // that holds Nothing. The pointer returned keeps the object alive during the call, even if the
  // script clears the variable it came from.
  ComPtr<IDispatch> ObjectOf(const OleVariant& v, const QString& member) {
    if (!IsObjectVariant(v)) ScriptFail(ScriptErr::ObjectRequired, QStringLiteral("Object required: '%1'").arg(member));
    ComPtr<IDispatch> d = v.ToDispatch();
    if (!d) ScriptFail(ScriptErr::ObjectRequired, QStringLiteral("Object required: '%1'").arg(member));
    return d;
  }

  // Sorts calls by what stands before the parentheses. A member is invoked with its name and
  // arguments together, so obj.Item(3) is one call and not a read followed by an index. Anything
  // that is neither name nor member, as in f(1)(2), is evaluated first; its value is then indexed,
  // or its default member called.
  OleVariant EvalCall(TFrame& frame, const TExpr& e) {
    const TExpr& callee = *e.left;
    if (callee.kind == TExpr::Kind::Name) return CallName(frame, callee.name, e.args, true);
    if (callee.kind == TExpr::Kind::Member) {
      const OleVariant object = Eval(frame, *callee.left);
      const ComPtr<IDispatch> d = ObjectOf(object, callee.name);
      TArgs args = EvalArgs(frame, e.args);
      OleVariant r = Invoke(d, callee.name, DISPID_UNKNOWN, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args.values);
      args.WriteBack();
      return r;
    }
    const OleVariant base = Eval(frame, callee);
    TArgs args = EvalArgs(frame, e.args);
    if (IsObjectVariant(base)) return Invoke(ObjectOf(base, QString()), QString(), 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args.values);
    return Index(base, args.values);
  }

  // The frame's module is searched before the global one, and the built-in RegExp comes last, so a
  // script class of that name hides it. The instance remembers the module its class was found in,
  // and its procedures resolve names there.
  OleVariant NewObject(TFrame& frame, const QString& name) {
    const QString key = Key(name);
    for (TModuleData* m : {frame.module, &GlobalData()}) {
      if (auto it = m->classes.find(key); it != m->classes.end()) {
        // The ComPtr must hold the object before Class_Initialize runs. CallProcedure takes and
        // drops a reference of its own, which would otherwise bring the count back to zero and
        // delete the object.
        ComPtr<IDispatch> object(new TClassInstance(engine, *it, *m));
        auto* instance = static_cast<TClassInstance*>(object.get());
        // The fields exist before Class_Initialize, which may use them. Array bounds are taken as
        // literal values, since there is no frame here to evaluate them in.
        for (size_t i = 0; i < (*it)->fields.size(); ++i) {
          const TDimItem& f = (*it)->fields[i];
          instance->fields.insert(Key(f.name), std::make_shared<OleVariant>(f.isArray ? MakeArray(nullptr, f.bounds, false)
                                                                                       : OleVariant()));
        }
        if (const TProcedure* init = (*it)->Find(QStringLiteral("class_initialize"), TProcedure::Kind::Sub)) {
          TArgs none;
          CallProcedure(*m, *init, none, instance);
        }
        return OleVariant(object);
      }
    }
    if (key == u"regexp") return OleVariant(NewScriptRegExp());
    ScriptFail(ScriptErr::ClassNotDefined, QStringLiteral("Class not defined: '%1'").arg(name));
  }

  // Eval, Execute, ExecuteGlobal and GetRef: the running code's own scope.
  OleVariant CallInterpreterFunction(TFrame& frame, const QString& key, const std::vector<TExprPtr>& argExprs) {
    TArgs args = EvalArgs(frame, argExprs);
    if (args.values.size() != 1)
      ScriptFail(ScriptErr::WrongArgCount,
                 QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(key));
    const QString text = ScriptToString(args.values[0]);
    // Code that evaluates or executes itself ends as deep recursion does.
    if (engine.m_depth >= 200) ScriptFail(ScriptErr::OutOfStack, ScriptErrorText(ScriptErr::OutOfStack));
    // Counts as one call level until this function is left, by an exception too. Procedure calls
    // use the same counter, so a mix of both also ends at 200 levels.
    ++engine.m_depth;
    struct TDepthGuard {
      int& depth;
      ~TDepthGuard() { --depth; }
    } guard{engine.m_depth};
    if (key == u"getref") {
      const QString name = Key(text);
      for (TModuleData* m : {frame.module, &GlobalData()})
        if (auto it = m->procedures.find(name); it != m->procedures.end())
          return OleVariant(ComPtr<IDispatch>(new TProcRef(engine, *m, *it)));
      ScriptFail(ScriptErr::InvalidCall, ScriptErrorText(ScriptErr::InvalidCall));
    }
    if (key == u"eval") {
      TExprPtr expr = ParseCompiled([&] { return ParseScriptExpression(text); });
      return Eval(frame, *expr);
    }
    TParsedCode parsed = ParseCompiled([&] { return ParseScript(text, true); });
    // Procedures and classes of the text go into the module before its statements run, so the
    // statements may call them wherever they stand in the text.
    engine.Declare(*frame.module, parsed);
    if (key == u"executeglobal") {
      // ExecuteGlobal gets a fresh module-level frame: no locals, no Me and no Resume Next of the
      // caller, and its Dim and Const declare in the caller's module. Execute runs in the caller's
      // frame and shares all of these.
      TFrame global(frame.module, nullptr);
      global.global = true;
      RunBlock(global, parsed.statements);
    } else {
      RunBlock(frame, parsed.statements);
    }
    return {};
  }

  // A syntax error of code given to Eval or Execute is a run-time error of the caller.
  template <class F>
  static auto ParseCompiled(F parse) -> decltype(parse()) {
    try {
      return parse();
    } catch (const EScriptError& e) {
      // Built anew without the line inside the text, so that ExecBlock can give it the place of
      // the calling statement.
      EScriptError error(e.Number(), e.Description());
      error.SetSource(QStringLiteral("Microsoft VBScript compilation error"));
      throw error;
    }
  }

  // Statements that keep their own lines: an error names the line inside the code.
  void RunBlock(TFrame& frame, const TBlock& block) {
    // The flow is dropped, so an Exit statement in the text ends the text and not the procedure
    // that called Execute.
    const TFlow flow = ExecBlock(frame, block);
    (void)flow;
  }

  // Stores a value through a name, a member, or either of them with arguments. Exec has evaluated
  // the value already, so its side effects come before those of the target's own expressions. A
  // property put gets the indexes first and the value last: d.Item(k) = v sends k, v.
  void Assign(TFrame& frame, const TExpr& target, const OleVariant& value, bool isSet) {
    const uint16_t putFlag = isSet ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    if (target.kind == TExpr::Kind::Name) {
      TBinding b;
      TCell cell = AssignableCell(frame, target.name, b);
      // No cell means the name belongs to Me or to an object with visible members, so the
      // assignment becomes a property put.
      if (!cell) {
        std::vector<OleVariant> args{value};
        Invoke(b.object, target.name, b.dispId, putFlag, args);
        return;
      }
      // The old value goes only after the assignment: its Class_Terminate may run script code.
      const OleVariant old = std::move(*cell);
      *cell = value;
      return;
    }
    if (target.kind == TExpr::Kind::Member) {
      const ComPtr<IDispatch> d = ObjectOf(Eval(frame, *target.left), target.name);
      std::vector<OleVariant> args{value};
      Invoke(d, target.name, DISPID_UNKNOWN, putFlag, args);
      return;
    }
    if (target.kind == TExpr::Kind::Call) {
      const TExpr& callee = *target.left;
      if (callee.kind == TExpr::Kind::Member) {
        const ComPtr<IDispatch> d = ObjectOf(Eval(frame, *callee.left), callee.name);
        TArgs args = EvalArgs(frame, target.args);
        args.values.push_back(value);
        Invoke(d, callee.name, DISPID_UNKNOWN, putFlag, args.values);
        return;
      }
      if (callee.kind == TExpr::Kind::Name) {
        TBinding b = Resolve(frame, callee.name);
        TArgs args = EvalArgs(frame, target.args);
        if (b.kind == TBinding::Kind::Cell) {
          PutIndex(*b.cell, args.values, value);
          return;
        }
        if (b.kind == TBinding::Kind::ObjectMember || b.kind == TBinding::Kind::MeMember) {
          args.values.push_back(value);
          Invoke(b.object, callee.name, b.dispId, putFlag, args.values);
          return;
        }
        if (b.kind == TBinding::Kind::None && frame.module->optionExplicit) Undefined(callee.name);
        TypeMismatch();
      }
    }
    ScriptFail(ScriptErr::IllegalAssignment, ScriptErrorText(ScriptErr::IllegalAssignment));
  }

  // Runs a body in a new frame. The argument count must match exactly; no parameter is optional.
  // ByRef results reach the caller in one of two ways: a parameter with a cell in args is that
  // very cell, while without one the final value is copied into args.values, for callers such as
  // Run or a dispatch Invoke. If the body throws, that copy is not made.
  OleVariant CallProcedure(TModuleData& module, const TProcedure& proc, TArgs& args, TClassInstance* me = nullptr) {
    if (args.values.size() != proc.params.size())
      ScriptFail(ScriptErr::WrongArgCount,
                 QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(proc.name));
    if (engine.m_depth >= 200) ScriptFail(ScriptErr::OutOfStack, QStringLiteral("Out of stack space: '%1'").arg(proc.name));
    TFrame frame(&module, &proc);
    frame.me = me;
    // Keeps Me alive while its procedure runs (Set x = Nothing inside it).
    const ComPtr<IDispatch> keep(me);
    // m_currentMe is what grants access to private members, so it must be put back on a return and
    // on an exception alike. A plain procedure sets it to null: called from a method, it does not
    // inherit the method's access.
    struct TMeGuard {
      TClassInstance*& current;
      TClassInstance* saved;
      ~TMeGuard() { current = saved; }
    } meGuard{engine.m_currentMe, engine.m_currentMe};
    engine.m_currentMe = me;
    for (size_t i = 0; i < proc.params.size(); ++i) {
      // A ByVal parameter gets a new cell, so writing to it stays inside the procedure. One
      // variable passed to two ByRef parameters makes both the same cell.
      TCell cell = proc.params[i].byRef && args.cells[i] ? args.cells[i] : std::make_shared<OleVariant>(args.values[i]);
      frame.locals.insert(Key(proc.params[i].name), cell);
    }
    TCell result;
    if (proc.isFunction) {
      // Starts as Empty, which is also what a function returns that does not assign to its own
      // name.
      result = std::make_shared<OleVariant>();
      frame.locals.insert(Key(proc.name), result);
    }
    // Raised after the checks above and lowered by the guard on every way out. A depth above zero
    // also tells Run, ExecuteStatement and Evaluate that a procedure is under way, so they do not
    // restart the statement count.
    ++engine.m_depth;
    struct TDepthGuard {
      int& depth;
      ~TDepthGuard() { --depth; }
    } guard{engine.m_depth};
    // The flow returned has done its work once the body is left, since Exit Sub, Exit Function and
    // Exit Property reach no further than this call.
    ExecBlock(frame, proc.body);
    // ByRef parameters bound to a copy still write back to a dispatch caller.
    for (size_t i = 0; i < proc.params.size(); ++i)
      if (proc.params[i].byRef && !args.cells[i]) args.values[i] = *frame.locals.value(Key(proc.params[i].name));
    return result ? *result : OleVariant();
  }

  // Called for each statement and again for each loop round, so that a loop with an empty body
  // ends as well. For i = 1 To 3 with one plain statement inside costs 1 + 3 + 3 = 7. A budget of
  // 7 lets it finish, as only a count above the budget raises the error.
  void Count(TFrame& frame, int line) {
    if (++engine.m_executed > engine.budget)
      throw EScriptBudgetExceeded(
          ScriptErr::BudgetExceeded,
          QStringLiteral("Script stopped: more than %1 statements were run").arg(engine.budget), frame.module->name,
          line);
  }

  // Runs statements until one returns a flow other than Normal and hands that up; blocks around it
  // do the same until a loop or the procedure call takes it. Errors are caught for each statement,
  // so Resume Next goes on within the innermost block: after an error in the body of an If the
  // body continues, while an error in its condition skips the whole If.
  TFlow ExecBlock(TFrame& frame, const TBlock& block) {
    for (const auto& stmt : block) {
      TFlow flow = TFlow::Normal;
      try {
        flow = Exec(frame, *stmt);
      } catch (const EScriptBudgetExceeded&) {
        // Passed on before Resume Next is looked at; otherwise a script with On Error Resume Next
        // could run on past its budget.
        throw;
      } catch (EScriptError& e) {
        e.SetPlace(frame.module->name, stmt->line);
        if (!frame.resumeNext) throw;
        SetErr(e.Number(), e.Description(), e.Source());
      } catch (const Exception& e) {
        // Errors of the variant and conversion code get a script error number here, so that
        // Err.Number means the same whichever layer raised the error.
        EScriptError error = Translate(e);
        error.SetPlace(frame.module->name, stmt->line);
        if (!frame.resumeNext) throw error;
        SetErr(error.Number(), error.Description(), error.Source());
      }
      if (flow != TFlow::Normal) return flow;
    }
    return TFlow::Normal;
  }

  // Overflow and bad index are tested before the general variant error, so that they keep numbers
  // of their own. Other variant and conversion errors become Type mismatch; the rest become
  // InvalidCall with their own message.
  static EScriptError Translate(const Exception& e) {
    if (dynamic_cast<const EVariantOverflowError*>(&e))
      return EScriptError(ScriptErr::Overflow, ScriptErrorText(ScriptErr::Overflow));
    if (dynamic_cast<const EVariantBadIndexError*>(&e))
      return EScriptError(ScriptErr::SubscriptOutOfRange, ScriptErrorText(ScriptErr::SubscriptOutOfRange));
    if (dynamic_cast<const EVariantError*>(&e) || dynamic_cast<const EConvertError*>(&e))
      return EScriptError(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
    return EScriptError(ScriptErr::InvalidCall, e.Message());
  }

  // Err after an error that On Error Resume Next went past: the language's
  // text without the name the message adds, and where it came from.
  void SetErr(int number, const QString& description, const QString& source) {
    TErrState& err = ScriptErrState(engine.m_err.get());
    err.number = number;
    const QString text = ScriptErrorText(number);
    err.description = description.startsWith(text + QStringLiteral(": '")) ? text : description;
    err.source = !source.isEmpty() ? source : QStringLiteral("Microsoft VBScript runtime error");
  }

  // Dim at module level: a variable of the module (a second Dim of it is refused).
  void DeclareGlobalDims(TFrame& frame, const std::vector<TDimItem>& dims) {
    TModuleData& module = *frame.module;
    for (const TDimItem& item : dims) {
      const QString key = Key(item.name);
      if (module.constants.contains(key) || module.variables.contains(key))
        throw EScriptError(ScriptErr::NameRedefined, QStringLiteral("Name redefined: '%1'").arg(item.name), module.name,
                           item.line);
      OleVariant initial;
      if (item.isArray) {
        // The bounds may be expressions here, evaluated in this frame as the statement is reached.
        initial = MakeArray(&frame, item.bounds, true);
        if (!item.bounds.empty()) module.fixedArrays.insert(key);
      }
      module.variables.insert(key, std::make_shared<OleVariant>(initial));
    }
  }

  // Serves two callers. Exec passes a frame, and the names become locals with bounds evaluated in
  // it. Declare passes none, and the names go into the module's tables with evaluate off, so
  // bounds are read as literals and no script code runs while declaring.
  void DeclareDims(TFrame* frame, TModuleData& module, const std::vector<TDimItem>& dims, bool evaluate) {
    for (const TDimItem& item : dims) {
      const QString key = Key(item.name);
      auto& table = frame ? frame->locals : module.variables;
      if (table.contains(key) || (frame ? frame->constants.contains(key) : module.constants.contains(key)))
        throw EScriptError(ScriptErr::NameRedefined, QStringLiteral("Name redefined: '%1'").arg(item.name),
                           module.name, item.line);
      OleVariant initial;
      if (item.isArray) {
        initial = MakeArray(frame, item.bounds, evaluate);
        // Dim a(3) is fixed from here on; Dim a() has no bounds, stays dynamic and may be sized by
        // ReDim.
        if (!item.bounds.empty()) (frame ? frame->fixedArrays : module.fixedArrays).insert(key);
      }
      table.insert(key, std::make_shared<OleVariant>(initial));
    }
  }

  // A bound is the highest index and not the count: Dim a(5) becomes {0, 6}, six elements from 0
  // to 5. A bound of -1 gives an array without elements. Lower bounds, or more than two
  // dimensions, raise SubscriptOutOfRange. No bounds at all give an unallocated array.
  OleVariant MakeArray(TFrame* frame, const std::vector<TExprPtr>& bounds, bool evaluate) {
    if (bounds.empty()) return UnallocatedArray();
    if (bounds.size() > 2) ScriptFail(ScriptErr::SubscriptOutOfRange, ScriptErrorText(ScriptErr::SubscriptOutOfRange));
    std::vector<TVarArrayBound> b;
    for (const TExprPtr& e : bounds) {
      // The frame may be null only when evaluate is off; the value then comes straight from the
      // literal in the tree.
      const int32_t high = ScriptToLong(evaluate ? Eval(*frame, *e) : e->value);
      if (high < -1) ScriptFail(ScriptErr::SubscriptOutOfRange, ScriptErrorText(ScriptErr::SubscriptOutOfRange));
      b.push_back({0, high + 1});
    }
    return VarArrayCreate(b, varVariant);
  }

  void ReDim(TFrame& frame, const TStmt& s) {
    for (const TDimItem& item : s.dims) {
      TBinding binding;
      TCell cell = AssignableCell(frame, item.name, binding);
      if (!cell) TypeMismatch();
      if (binding.fixedArray) ScriptFail(ScriptErr::ArrayFixed, ScriptErrorText(ScriptErr::ArrayFixed));
      // Built for Preserve as well, where it serves only to supply the new bounds.
      OleVariant fresh = MakeArray(&frame, item.bounds, true);
      if (s.preserve && cell->IsArray() && !IsUnallocatedArray(*cell)) {
        if (cell->ArrayDimCount() != fresh.ArrayDimCount()) 
          ScriptFail(ScriptErr::SubscriptOutOfRange, ScriptErrorText(ScriptErr::SubscriptOutOfRange));
        // Only the last dimension changes: ReDim Preserve a(2, 9) on an array a(2, 4) keeps the
        // first bound at 2. The work is done on a copy, so a resize that fails leaves the variable
        // as it was.
        OleVariant kept = *cell;
        kept.ArrayRedim(fresh.ArrayHighBound(fresh.ArrayDimCount()));
        *cell = kept;
      } else {
        *cell = fresh;
      }
    }
  }

  // Copies the elements out before For Each starts, so a body that changes or resizes the array
  // does not disturb the loop. An object qualifies only if it implements TScriptCollection;
  // anything else raises error 451.
  std::vector<OleVariant> Elements(const OleVariant& group) {
    if (!group.IsArray()) {
      if (IsObjectVariant(group)) {
        if (auto* c = dynamic_cast<TScriptCollection*>(group.ToDispatch().get())) return c->ScriptItems();
      }
      ScriptFail(451, ScriptErrorText(451));
    }
    std::vector<OleVariant> items;
    if (group.ArrayDimCount() == 1) {
      for (int32_t i = group.ArrayLowBound(1); i <= group.ArrayHighBound(1); ++i) items.push_back(group.GetElement(i));
    } else {
      // The first index runs fastest: a 2 by 2 array is visited as (0,0), (1,0), (0,1), (1,1).
      for (int32_t j = group.ArrayLowBound(2); j <= group.ArrayHighBound(2); ++j)
        for (int32_t i = group.ArrayLowBound(1); i <= group.ArrayHighBound(1); ++i)
          items.push_back(group.GetElement(i, j));
    }
    return items;
  }

  // Runs one statement and tells the block how to go on. Counting comes first, so the statement
  // that exceeds the budget has no effect.
  TFlow Exec(TFrame& frame, const TStmt& s) {
    Count(frame, s.line);
    switch (s.kind) {
      case TStmt::Kind::Assign: Assign(frame, *s.target, Eval(frame, *s.value), false); return TFlow::Normal;
      case TStmt::Kind::SetAssign: {
        const OleVariant v = Eval(frame, *s.value);
        if (!IsObjectVariant(v)) ScriptFail(ScriptErr::ObjectRequired, ScriptErrorText(ScriptErr::ObjectRequired));
        Assign(frame, *s.target, v, true);
        return TFlow::Normal;
      }
      case TStmt::Kind::Call: Eval(frame, *s.expr); return TFlow::Normal;
      case TStmt::Kind::Dim:
        if (frame.global) DeclareGlobalDims(frame, s.dims);
        else DeclareDims(&frame, *frame.module, s.dims, true);
        return TFlow::Normal;
      case TStmt::Kind::ReDim: ReDim(frame, s); return TFlow::Normal;
      case TStmt::Kind::Const:
        for (const auto& [name, value] : s.constants)
          (frame.global ? frame.module->constants : frame.constants).insert(Key(name), Eval(frame, *value));
        return TFlow::Normal;
      case TStmt::Kind::With: {
        const OleVariant object = Eval(frame, *s.expr);
        if (!IsObjectVariant(object) || !object.ToDispatch())
          ScriptFail(ScriptErr::ObjectRequired, ScriptErrorText(ScriptErr::ObjectRequired));
        frame.with.push_back(object);
        // Pops on an exception or an Exit out of the block as well; otherwise a leading dot
        // further on would still reach this object.
        struct TPop {
          std::vector<OleVariant>& with;
          ~TPop() { with.pop_back(); }
        } pop{frame.with};
        return ExecBlock(frame, s.body);
      }
      case TStmt::Kind::Erase:
        for (const TExprPtr& target : s.targets) {
          TBinding b = Resolve(frame, target->name);
          if (b.kind != TBinding::Kind::Cell || !b.cell->IsArray()) TypeMismatch();
          if (!b.fixedArray) {
            *b.cell = UnallocatedArray();
          } else {
            // A fixed array keeps its bounds; its elements become Empty.
            OleVariant& a = *b.cell;
            std::vector<TVarArrayBound> bounds;
            // VarArrayCreate takes a low bound and a count, hence high - low + 1: bounds 0 to 5
            // give a count of 6.
            for (int d = 1; d <= a.ArrayDimCount(); ++d)
              bounds.push_back({a.ArrayLowBound(d), a.ArrayHighBound(d) - a.ArrayLowBound(d) + 1});
            a = VarArrayCreate(bounds, varVariant);
          }
        }
        return TFlow::Normal;
      case TStmt::Kind::Randomize: {
        // As the language: the seed's bytes mixed into the middle of the state.
        const double seed = s.expr ? ScriptToDouble(Eval(frame, *s.expr))
                                   : double(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0;
        uint64_t bits;
        std::memcpy(&bits, &seed, sizeof bits);
        // Folds the upper 32 bits of the double to 16 and puts them into bits 8 to 23 of the
        // state, whose low byte stays. Seed 1.0 has the upper bits 3FF00000 in hex; the fold gives
        // 3FF0, and with a low byte of 12 the new state is 3FF012. As that byte survives, the
        // sequence after Randomize also depends on the state before it.
        const uint32_t mixed = uint32_t(bits >> 32) ^ uint32_t(bits >> 48);
        engine.rndSeed = (engine.rndSeed & 0xFF0000FFu) | ((mixed & 0xFFFF) << 8);
        engine.rndSeed &= 0xFFFFFF;
        return TFlow::Normal;
      }
      case TStmt::Kind::Nothing: return TFlow::Normal;
      case TStmt::Kind::If:
        for (const auto& [cond, body] : s.branches)
          if (ScriptToBool(Eval(frame, *cond))) return ExecBlock(frame, body);
        return s.hasElse ? ExecBlock(frame, s.elseBody) : TFlow::Normal;
      case TStmt::Kind::Select: {
        // Evaluated once. The case values are evaluated in order until one matches, and those
        // after it are not run. Null matches nothing, not even a Null in a Case, and goes to Case
        // Else.
        const OleVariant v = Eval(frame, *s.value);
        for (const TCaseClause& clause : s.cases)
          for (const TExprPtr& candidate : clause.values) {
            const OleVariant c = Eval(frame, *candidate);
            if (!v.IsNull() && !c.IsNull() && Compare(v, c) == 0) return ExecBlock(frame, clause.body);
          }
        return s.hasElse ? ExecBlock(frame, s.elseBody) : TFlow::Normal;
      }
      case TStmt::Kind::For: return ExecFor(frame, s);
      case TStmt::Kind::ForEach: {
        for (const OleVariant& item : Elements(Eval(frame, *s.value))) {
          Count(frame, s.line);
          Assign(frame, *s.target, item, false);
          const TFlow flow = ExecBlock(frame, s.body);
          if (flow == TFlow::ExitFor) break;
          if (flow != TFlow::Normal) return flow;
        }
        return TFlow::Normal;
      }
      case TStmt::Kind::Do:
      case TStmt::Kind::While: {
        const bool isDo = s.kind == TStmt::Kind::Do;
        for (;;) {
          Count(frame, s.line);
          // untilCondition is the value that ends the loop: if it is false, the loop stops as soon
          // as the condition gives False, if true, as soon as it gives True. Without a condition
          // only an Exit, an error or the budget ends the loop. The round is counted before the
          // test, so the last, failing test counts too.
          if (s.value && !s.conditionAtEnd && ScriptToBool(Eval(frame, *s.value)) == s.untilCondition) break;
          const TFlow flow = ExecBlock(frame, s.body);
          // In a While loop Exit Do is not taken here but goes up to the enclosing Do.
          if (isDo && flow == TFlow::ExitDo) break;
          if (flow != TFlow::Normal) return flow;
          if (s.value && s.conditionAtEnd && ScriptToBool(Eval(frame, *s.value)) == s.untilCondition) break;
        }
        return TFlow::Normal;
      }
      case TStmt::Kind::Exit:
        switch (s.exitKind) {
          case TStmt::ExitKind::Sub:
            // Checked as the statement runs: the procedure of the frame must be of the matching
            // kind, and module-level code has none. Leaving this way also clears Err, as the On
            // Error statements do; reaching the end of the body does not.
            if (!frame.procedure || frame.procedure->kind != TProcedure::Kind::Sub) ScriptFail(1039, QStringLiteral("Invalid 'exit' statement"));
            ScriptErrState(engine.m_err.get()) = {};
            return TFlow::ExitSub;
          case TStmt::ExitKind::Function:
            if (!frame.procedure || frame.procedure->kind != TProcedure::Kind::Function) ScriptFail(1039, QStringLiteral("Invalid 'exit' statement"));
            ScriptErrState(engine.m_err.get()) = {};
            return TFlow::ExitFunction;
          case TStmt::ExitKind::Property:
            if (!frame.procedure || (frame.procedure->kind != TProcedure::Kind::PropertyGet &&
                                     frame.procedure->kind != TProcedure::Kind::PropertyLet &&
                                     frame.procedure->kind != TProcedure::Kind::PropertySet))
              ScriptFail(1039, QStringLiteral("Invalid 'exit' statement"));
            ScriptErrState(engine.m_err.get()) = {};
            return TFlow::ExitProperty;
          case TStmt::ExitKind::For: return TFlow::ExitFor;
          case TStmt::ExitKind::Do: return TFlow::ExitDo;
        }
        return TFlow::Normal;
      case TStmt::Kind::OnErrorResumeNext:
        frame.resumeNext = true;
        ScriptErrState(engine.m_err.get()) = {};
        return TFlow::Normal;
      case TStmt::Kind::OnErrorGoto0:
        frame.resumeNext = false;
        ScriptErrState(engine.m_err.get()) = {};
        return TFlow::Normal;
    }
    return TFlow::Normal;
  }

  // Start, limit and step are evaluated once. The counter is assigned before it is tested, so
  // after For i = 1 To 3 the variable holds 4: the rounds see 1, 2 and 3, then 4 is stored and
  // found past the limit. A start already past the limit is stored too, without a round. With Step
  // 0 and a start within the limit, only an Exit, an error, the budget or a body that moves the
  // counter ends the loop.
  TFlow ExecFor(TFrame& frame, const TStmt& s) {
    const OleVariant start = Eval(frame, *s.value);
    const OleVariant limit = Eval(frame, *s.limit);
    const OleVariant step = s.step ? Eval(frame, *s.step) : OleVariant(int16_t(1));
    const TNum a = ToNum(start), b = ToNum(limit), c = ToNum(step);
    // The counter starts as an integer only if all three values are integers; a Step of 0.5 makes
    // it floating point from the first round, even with a whole start.
    const bool integral = a.IsInt() && b.IsInt() && c.IsInt();
    const int rank = std::max({a.rank, b.rank, c.rank});
    const double stepValue = c.AsDouble(), end = b.AsDouble();
    OleVariant counter = integral ? FromInt(a.i, rank) : FromDouble(a.AsDouble(), 5);
    for (;;) {
      Assign(frame, *s.target, counter, false);
      const double current = ScriptToDouble(counter);
      // The sign of the step gives the direction: with Step -1 the loop ends once the counter is
      // below the limit.
      if (stepValue >= 0 ? current > end : current < end) break;
      Count(frame, s.line);
      const TFlow flow = ExecBlock(frame, s.body);
      if (flow == TFlow::ExitFor) break;
      if (flow != TFlow::Normal) return flow;
      // The body may change the counter; the next round goes on from it.
      TBinding binding;
      const OleVariant now = *AssignableCell(frame, s.target->name, binding);
      counter = Arith(QStringLiteral("+"), now, step);
    }
    return TFlow::Normal;
  }
};

// ---------------------------------------------------------------------------
// Objects of the scripts' classes, and GetRef.

namespace {

[[noreturn]] void NoSuchMember(const QString& name) {
  ScriptFail(ScriptErr::NotSupported, QStringLiteral("Object doesn't support this property or method: '%1'").arg(name));
}

}  // namespace

// The last reference runs Class_Terminate and then deletes the object. If the engine was reset or
// destroyed, the token has expired and the object goes without running script code, since module
// and engine may no longer exist.
int32_t TClassInstance::Release() {
  const int32_t n = --refs;
  if (n > 0) return n;
  if (!alive.expired()) {
    if (const TProcedure* terminate = cls->Find(QStringLiteral("class_terminate"), TProcedure::Kind::Sub)) {
      // CallProcedure takes and drops a reference to Me; starting from zero, that drop would enter
      // this branch again and delete the object during its own Class_Terminate.
      refs = 1;  // Me stays valid while Class_Terminate runs
      try {
        TEvaluator evaluator{*engine};
        TEvaluator::TArgs none;
        evaluator.CallProcedure(*module, *terminate, none, this);
      } catch (const Exception&) {
        // An error inside Class_Terminate ends it; the object goes anyway.
      }
      if (--refs > 0) return refs;  // Class_Terminate kept Me somewhere
    }
  }
  delete this;
  return 0;
}

// Where scripts and hosts reach fields and procedures of an instance. Fields are tried first; with
// arguments they are indexed as arrays. A missing or inaccessible member is thrown as a script
// error, not returned as an HRESULT, so it reaches the calling statement with its number and the
// member's name.
HRESULT TClassInstance::Invoke(int32_t id, const TGUID&, int32_t, uint16_t flags, OleVariant* args, int32_t count,
                               OleVariant* result) {
  if (alive.expired()) return E_UNEXPECTED;
  TEvaluator evaluator{*engine};
  // Compares the class and not the object, so a method may use private members of another instance
  // of its class.
  const bool inside = engine->m_currentMe && engine->m_currentMe->cls == cls;
  QString name;
  if (id == 0) {
    const TProcedure* d = cls->DefaultMember();
    if (!d) NoSuchMember(QString());
    name = d->name;
  } else if (id >= 1 && size_t(id) <= names.size()) {
    name = names[size_t(id) - 1];
  } else {
    return DISP_E_MEMBERNOTFOUND;
  }
  const QString key = Key(name);
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  // For a put the last value is the one to assign and those before it are indexes.
  std::vector<OleVariant> values(args, args + count);
  for (size_t i = 0; i < cls->fields.size(); ++i) {
    if (cls->fields[i].name.compare(name, Qt::CaseInsensitive) != 0) continue;
    if (!cls->fieldIsPublic[i] && !inside) NoSuchMember(name);
    const TCell cell = fields.value(key);
    if (put) {
      const OleVariant value = values.back();
      values.pop_back();
      if (values.empty()) *cell = value;
      else evaluator.PutIndex(*cell, values, value);
      return S_OK;
    }
    OleVariant r = values.empty() ? *cell : evaluator.Index(*cell, values);
    if (result) *result = r;
    return S_OK;
  }
  const TProcedure* proc = nullptr;
  if (put) {
    // Set obj.P = x arrives as PROPERTYPUTREF and asks for a Property Set; a plain assignment asks
    // for a Property Let.
    const bool isSet = (flags & DISPATCH_PROPERTYPUTREF) != 0;
    proc = cls->Find(key, isSet ? TProcedure::Kind::PropertySet : TProcedure::Kind::PropertyLet);
  } else {
    proc = cls->FindReadable(key);
  }
  if (!proc || (!proc->isPublic && !inside)) NoSuchMember(name);
  // There are no cells across a dispatch call, so ByRef results come back in values and are copied
  // to args below.
  TEvaluator::TArgs callArgs{values, std::vector<TCell>(values.size()), {}};
  OleVariant r = evaluator.CallProcedure(*module, *proc, callArgs, this);
  for (int32_t i = 0; i < count; ++i) args[i] = callArgs.values[size_t(i)];
  if (result) *result = r;
  return S_OK;
}

// Answers false, with value untouched, if the class has no default member, if that member takes
// parameters, or if the engine is gone.
bool TClassInstance::ScriptDefaultValue(OleVariant& value) {
  const TProcedure* d = cls->DefaultMember();
  if (!d || !d->params.empty() || alive.expired()) return false;
  TEvaluator evaluator{*engine};
  TEvaluator::TArgs none;
  value = evaluator.CallProcedure(*module, *d, none, this);
  return true;
}

// Ignores the id and the flags: however the object is invoked, its procedure runs, and without a
// Me.
HRESULT TProcRef::Invoke(int32_t, const TGUID&, int32_t, uint16_t, OleVariant* args, int32_t count, OleVariant* result) {
  if (alive.expired()) return E_UNEXPECTED;
  TEvaluator evaluator{*engine};
  std::vector<OleVariant> values(args, args + count);
  TEvaluator::TArgs callArgs{values, std::vector<TCell>(values.size()), {}};
  OleVariant r = evaluator.CallProcedure(*module, *proc, callArgs);
  for (int32_t i = 0; i < count; ++i) args[i] = callArgs.values[size_t(i)];
  if (result) *result = r;
  return S_OK;
}

QString ScriptObjectTypeName(const OleVariant& v) {
  const ComPtr<IDispatch> d = v.ToDispatch();
  if (!d) return QStringLiteral("Nothing");
  if (auto* named = dynamic_cast<TScriptTypeNamed*>(d.get())) return named->ScriptTypeName();
  return QStringLiteral("Object");
}

// ---------------------------------------------------------------------------

TScriptModule::TScriptModule(TScriptEngine& engine, const QString& name)
    : m_engine(engine), m_data(std::make_unique<TModuleData>()) {
  m_data->name = name;
}
// Defined here because unique_ptr needs the full TModuleData to delete it, and the public header
// only declares that type.
TScriptModule::~TScriptModule() = default;

const QString& TScriptModule::Name() const { return m_data->name; }
void TScriptModule::AddCode(const QString& code) { m_engine.AddCode(*m_data, code); }
int TScriptModule::ProcedureCount() const { return int(m_data->procedureOrder.size()); }

// procedureOrder holds lower-case keys, so the name is taken from the procedure itself, as its
// latest declaration spells it.
QString TScriptModule::ProcedureName(int index) const {
  if (index < 1 || index > ProcedureCount())
    throw EInvalidArgument(QStringLiteral("Procedure index out of range: %1").arg(index));
  return m_data->procedures.value(m_data->procedureOrder[index - 1])->name;
}

bool TScriptModule::ProcedureIsFunction(int index) const {
  ProcedureName(index);  // checks the index
  return m_data->procedures.value(m_data->procedureOrder[index - 1])->isFunction;
}

int TScriptModule::ProcedureParameterCount(int index) const {
  ProcedureName(index);
  return int(m_data->procedures.value(m_data->procedureOrder[index - 1])->params.size());
}

bool TScriptModule::HasProcedure(const QString& name) const { return m_data->procedures.contains(Key(name)); }

OleVariant TScriptModule::Run(const QString& procedure, std::vector<OleVariant>& args) {
  return m_engine.Run(*m_data, procedure, args);
}

// The Err object is made once; Reset clears its state but keeps the object.
TScriptEngine::TScriptEngine() : m_err(NewScriptErr()) { Reset(); }
TScriptEngine::~TScriptEngine() {
  // Objects that outlive their scripts run nothing more.
  alive.reset();
  m_modules.clear();
}

void TScriptEngine::Reset() {
  // Replacing the token first expires the one that existing objects hold, so those released by the
  // clearing below skip Class_Terminate. In the other order script code would run while its
  // modules are being taken apart.
  alive = std::make_shared<int>(0);
  // References to modules handed out earlier are invalid from here on, the one to the global
  // module included.
  m_modules.clear();
  m_objects.clear();
  ScriptErrState(m_err.get()) = {};
  m_modules.push_back(std::unique_ptr<TScriptModule>(new TScriptModule(*this, QLatin1String(TScriptControl::GlobalModuleName))));
}

// The variables stay declared and only lose their values; constants, procedures and classes are
// not touched.
void TScriptEngine::ClearVariables() {
  for (auto& m : m_modules) {
    // Taken out first: a Class_Terminate that runs may read or set variables.
    QHash<QString, TCell> variables = m->Data().variables;
    for (TCell& cell : variables) {
      // The cell gets its new value before old goes out of scope, so a Class_Terminate set off
      // here reads Empty from the variable and not the object being destroyed.
      const OleVariant old = std::move(*cell);
      *cell = OleVariant();
    }
  }
}

// The list holds pointers, so the reference returned stays valid while more modules are added,
// until Reset.
TScriptModule& TScriptEngine::AddModule(const QString& name) {
  for (const auto& m : m_modules)
    if (m->Name().compare(name, Qt::CaseInsensitive) == 0)
      throw EInvalidArgument(QStringLiteral("Module <%1> already exists").arg(name));
  m_modules.push_back(std::unique_ptr<TScriptModule>(new TScriptModule(*this, name)));
  return *m_modules.back();
}

// The order of adding counts: when two objects with visible members know the same name, Resolve
// takes the one added first.
void TScriptEngine::AddObject(const QString& name, const ComPtr<IDispatch>& object, bool membersVisible) {
  for (TNamedObject& o : m_objects)
    if (o.name.compare(name, Qt::CaseInsensitive) == 0)
      throw EInvalidArgument(QStringLiteral("Object <%1> already exists").arg(name));
  m_objects.push_back({name, object, membersVisible});
}

// The whole text is parsed before the module is touched. The error is rebuilt because the parser
// knows the line but not the module.
void TScriptEngine::AddCode(TModuleData& module, const QString& code) {
  TParsedCode parsed;
  try {
    parsed = ParseScript(code);
  } catch (EScriptError& e) {
    throw EScriptError(e.Number(), e.Description(), module.name, e.Line());
  }
  Declare(module, parsed);
}

void TScriptEngine::ExecuteStatement(TModuleData& module, const QString& code) {
  TParsedCode parsed;
  try {
    parsed = ParseScript(code, true);
  } catch (EScriptError& e) {
    EScriptError error(e.Number(), e.Description(), module.name, e.Line());
    error.SetSource(QStringLiteral("Microsoft VBScript compilation error"));
    throw error;
  }
  Declare(module, parsed);
  // Only an outermost run starts a new count. Code started while a procedure is under way goes on
  // with the count of that run, so nesting does not win a fresh budget.
  if (m_depth == 0) m_executed = 0;
  TEvaluator evaluator{*this};
  TFrame frame(&module, nullptr);
  frame.global = true;
  evaluator.ExecBlock(frame, parsed.statements);
}

OleVariant TScriptEngine::Evaluate(TModuleData& module, const QString& expression) {
  TExprPtr expr;
  try {
    expr = ParseScriptExpression(expression);
  } catch (EScriptError& e) {
    throw EScriptError(e.Number(), e.Description(), module.name, e.Line());
  }
  if (m_depth == 0) m_executed = 0;
  TEvaluator evaluator{*this};
  TFrame frame(&module, nullptr);
  frame.global = true;
  try {
    return evaluator.Eval(frame, *expr);
  } catch (EScriptError& e) {
    // No statement surrounds the expression here, so the place ExecBlock would supply is set from
    // the expression's own line.
    e.SetPlace(module.name, expr->line);
    throw;
  }
}

// All or nothing: names go into a copy, and a clash throws before the copy replaces the module.
// The copy shares the cells of existing variables, so their values carry over. The assignment at
// the end keeps the TModuleData at its address, which frames, class instances and GetRef objects
// point to.
void TScriptEngine::Declare(TModuleData& module, TParsedCode& parsed) {
  // Declared names must be new; procedures may replace earlier ones.
  TModuleData staged = module;
  // Once any piece of code has given Option Explicit, it holds for the whole module from then on.
  staged.optionExplicit = staged.optionExplicit || parsed.optionExplicit;
  TEvaluator evaluator{*this};
  evaluator.DeclareDims(nullptr, staged, parsed.variables, false);
  for (auto& [name, value] : parsed.constants) {
    const QString key = Key(name);
    if (staged.constants.contains(key) || staged.variables.contains(key))
      throw EScriptError(ScriptErr::NameRedefined, QStringLiteral("Name redefined: '%1'").arg(name), module.name,
                         value->line);
    staged.constants.insert(key, value->value);
  }
  for (const auto& proc : parsed.procedures) {
    const QString key = Key(proc->name);
    if (staged.variables.contains(key) || staged.constants.contains(key))
      throw EScriptError(ScriptErr::NameRedefined, QStringLiteral("Name redefined: '%1'").arg(proc->name),
                         module.name, proc->line);
    // A replaced procedure is not entered again, so it keeps its position and the index numbers of
    // the others do not shift.
    if (!staged.procedures.contains(key)) staged.procedureOrder.push_back(key);
    staged.procedures.insert(key, proc);
  }
  for (const auto& cls : parsed.classes) {
    const QString key = Key(cls->name);
    if (staged.variables.contains(key) || staged.constants.contains(key) || staged.procedures.contains(key))
      throw EScriptError(ScriptErr::NameRedefined, QStringLiteral("Name redefined: '%1'").arg(cls->name), module.name,
                         cls->line);
    staged.classes.insert(key, cls);
  }
  module = std::move(staged);
}

// Calls a procedure for the host. ByRef results come back in args, but only on success: the
// procedure works on a copy, so args is left as it was if the script raises an error.
OleVariant TScriptEngine::Run(TModuleData& module, const QString& procedure, std::vector<OleVariant>& args) {
  // Holding the shared pointer keeps the procedure alive during the run, even if the script
  // replaces its declaration through ExecuteGlobal.
  const std::shared_ptr<TProcedure> proc = module.procedures.value(Key(procedure));
  if (!proc)
    throw EScriptError(ScriptErr::TypeMismatch, QStringLiteral("Procedure <%1> not found").arg(procedure), module.name);
  const bool outermost = m_depth == 0;
  if (outermost) m_executed = 0;
  TEvaluator evaluator{*this};
  TEvaluator::TArgs callArgs{args, std::vector<TCell>(args.size()), {}};
  OleVariant result;
  try {
    result = evaluator.CallProcedure(module, *proc, callArgs);
  } catch (EScriptError& e) {
    e.SetPlace(module.name, proc->line);
    throw;
  }
  args = std::move(callArgs.values);
  return result;
}

// ---------------------------------------------------------------------------

TScriptControl::TScriptControl() : m_engine(std::make_unique<TScriptEngine>()) {}
TScriptControl::~TScriptControl() = default;

void TScriptControl::SetLanguage(const QString& language) {
  if (language.compare(QLatin1String("VBScript"), Qt::CaseInsensitive) != 0)
    throw EInvalidArgument(QStringLiteral("Unknown script language <%1>").arg(language));
  // Accepted in any letter case, but kept in one spelling.
  m_language = QStringLiteral("VBScript");
}

void TScriptControl::Reset() { m_engine->Reset(); }
void TScriptControl::ClearVariables() { m_engine->ClearVariables(); }
void TScriptControl::AddCode(const QString& code) { GlobalModule().AddCode(code); }
void TScriptControl::ExecuteStatement(const QString& code) { m_engine->ExecuteStatement(GlobalModule().Data(), code); }
OleVariant TScriptControl::Eval(const QString& expression) { return m_engine->Evaluate(GlobalModule().Data(), expression); }
TScriptModule& TScriptControl::AddModule(const QString& name) { return m_engine->AddModule(name); }
int TScriptControl::ModuleCount() const { return int(m_engine->Modules().size()); }

TScriptModule& TScriptControl::Module(int index) {
  if (index < 1 || index > ModuleCount()) throw EInvalidArgument(QStringLiteral("Module index out of range: %1").arg(index));
  return *m_engine->Modules()[index - 1];
}

TScriptModule* TScriptControl::FindModule(const QString& name, Qt::CaseSensitivity cs) {
  for (const auto& m : m_engine->Modules())
    if (m->Name().compare(name, cs) == 0) return m.get();
  return nullptr;
}

void TScriptControl::AddObject(const QString& name, const ComPtr<IDispatch>& object, bool membersVisible) {
  m_engine->AddObject(name, object, membersVisible);
}

// Count reads the budget each time, so a change made while a script runs applies from its next
// statement.
void TScriptControl::SetStatementBudget(int64_t budget) { m_engine->budget = budget; }
int64_t TScriptControl::StatementBudget() const { return m_engine->budget; }
void TScriptControl::SetMessageBoxHandler(TScriptMessageBoxHandler handler) { m_engine->messageBox = std::move(handler); }
