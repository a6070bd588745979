#include "platform/script/ScriptEngine.h"

#include <atomic>
#include <cmath>

#include "platform/com/DispatchTable.h"
#include "platform/com/Exceptions.h"
#include "platform/com/SafeCall.h"
#include "platform/script/ScriptParser.h"

void ScriptFail(int number, const QString& description) { throw EScriptError(number, description); }

QString ScriptErrorText(int number) {
  switch (number) {
    case ScriptErr::InvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case ScriptErr::Overflow: return QStringLiteral("Overflow");
    case ScriptErr::SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case ScriptErr::DivisionByZero: return QStringLiteral("Division by zero");
    case ScriptErr::TypeMismatch: return QStringLiteral("Type mismatch");
    case ScriptErr::InvalidUseOfNull: return QStringLiteral("Invalid use of Null");
    case ScriptErr::ObjectRequired: return QStringLiteral("Object required");
    case ScriptErr::NotSupported: return QStringLiteral("Object doesn't support this property or method");
    case ScriptErr::WrongArgCount: return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case ScriptErr::Undefined: return QStringLiteral("Variable is undefined");
    case ScriptErr::IllegalAssignment: return QStringLiteral("Illegal assignment");
    default: return QStringLiteral("Unknown runtime error");
  }
}

namespace {

QString Key(const QString& name) { return name.toLower(); }

// Err: Number, Description, Source, Clear and Raise.
class TErrObject final : public IDispatch {
 public:
  TErrObject() {
    m_table
        .Property(QStringLiteral("Number"), [this](TDispatchCall& c) { c.result = OleVariant(int32_t(state.number)); },
                  [this](TDispatchCall& c) { state.number = ScriptToLong(c.Arg(c.argCount - 1)); }, 0)
        .Property(QStringLiteral("Description"), [this](TDispatchCall& c) { c.result = OleVariant(state.description); },
                  [this](TDispatchCall& c) { state.description = ScriptToString(c.Arg(c.argCount - 1)); })
        .Property(QStringLiteral("Source"), [this](TDispatchCall& c) { c.result = OleVariant(state.source); },
                  [this](TDispatchCall& c) { state.source = ScriptToString(c.Arg(c.argCount - 1)); })
        .Method(QStringLiteral("Clear"), [this](TDispatchCall&) { state = {}; })
        // Raise is answered by Invoke itself: its error must reach the script as raised.
        .Method(QStringLiteral("Raise"), [](TDispatchCall&) {});
  }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid == IID_IUnknown_ || iid == IDispatch::IID) {
      *obj = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *obj = nullptr;
    return E_NOINTERFACE;
  }
  int32_t AddRef() override { return ++m_refs; }
  int32_t Release() override {
    const int32_t n = --m_refs;
    if (n == 0) delete this;
    return n;
  }
  HRESULT GetIDsOfNames(const TGUID&, const QString* names, int32_t count, int32_t, int32_t* ids) override {
    return m_table.GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(int32_t id, const TGUID&, int32_t, uint16_t flags, OleVariant* args, int32_t count,
                 OleVariant* result) override {
    // Raise must reach the script as the raised error, not as a dispatch failure.
    if (m_table.NameOf(id) == QLatin1String("Raise")) {
      TDispatchCall call{flags, args, count, {}};
      const int number = ScriptToLong(call.Arg(0));
      QString description = count > 2 ? ScriptToString(args[2]) : QString();
      if (description.isEmpty()) description = ScriptErrorText(number);
      state.number = number;
      state.description = description;
      state.source = count > 1 ? ScriptToString(args[1]) : QString();
      throw EScriptError(number, description);
    }
    return m_table.Invoke(id, flags, args, count, result);
  }

  TErrState state;

 private:
  static constexpr TGUID IID_IUnknown_ = IUnknown::IID;
  std::atomic<int32_t> m_refs{0};
  TDispatchTable m_table;
};

}  // namespace

TErrState& ScriptErrState(IDispatch* err) { return static_cast<TErrObject*>(err)->state; }

// ---------------------------------------------------------------------------
// Conversions.

bool IsObjectVariant(const OleVariant& v) { return v.VarType() == varDispatch || v.VarType() == varUnknown; }

bool IsNumericVariant(const OleVariant& v) {
  switch (v.VarType()) {
    case varEmpty: case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency:
    case varDate: case varBoolean: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
    case varUInt64:
      return true;
    case varOleStr: case varString: {
      double d;
      return VariantLocaleHooks().strToFloat(v.ToString().trimmed(), d);
    }
    default: return false;
  }
}

namespace {

// Runs a conversion of the variant layer, giving its failures VBScript's numbers.
template <class F>
auto Convert(F f) -> decltype(f()) {
  try {
    return f();
  } catch (const EVariantOverflowError&) {
    ScriptFail(ScriptErr::Overflow, ScriptErrorText(ScriptErr::Overflow));
  } catch (const EVariantError&) {
    ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  } catch (const EConvertError&) {
    ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  }
}

void RequireNotNull(const OleVariant& v) {
  if (v.IsNull()) ScriptFail(ScriptErr::InvalidUseOfNull, ScriptErrorText(ScriptErr::InvalidUseOfNull));
}

}  // namespace

double ScriptToDouble(const OleVariant& v) {
  RequireNotNull(v);
  if (IsObjectVariant(v) || v.IsArray()) ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  return Convert([&] { return v.ToDouble(); });
}

int32_t ScriptToLong(const OleVariant& v) {
  RequireNotNull(v);
  if (IsObjectVariant(v) || v.IsArray()) ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  return Convert([&] { return v.ToInteger(); });
}

QString ScriptToString(const OleVariant& v) {
  RequireNotNull(v);
  if (IsObjectVariant(v) || v.IsArray()) ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  return Convert([&] { return v.ToString(); });
}

bool ScriptToBool(const OleVariant& v) {
  if (v.IsNull()) return false;
  if (IsObjectVariant(v) || v.IsArray()) ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  return Convert([&] { return v.ToBool(); });
}

// ---------------------------------------------------------------------------
// Operators.

namespace {

bool IsText(const OleVariant& v) { return v.VarType() == varOleStr || v.VarType() == varString; }

// Integer kinds rank 2 (Integer) and 3 (Long); 5 is Double, 7 Date.
struct TNum {
  int rank;
  int64_t i = 0;
  double d = 0;
  bool IsInt() const { return rank <= 3; }
  double AsDouble() const { return IsInt() ? double(i) : d; }
};

[[noreturn]] void TypeMismatch() { ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch)); }

TNum ToNum(const OleVariant& v) {
  switch (v.VarType()) {
    case varEmpty: return {2, 0};
    case varBoolean: return {2, v.ToBool() ? -1 : 0};
    case varSmallint: case varShortInt: case varByte: return {2, v.ToInt64()};
    case varInteger: case varWord: case varLongWord: case varInt64: case varUInt64: return {3, v.ToInt64()};
    case varSingle: case varDouble: case varCurrency: return {5, 0, v.ToDouble()};
    case varDate: return {7, 0, v.ToDate()};
    case varOleStr: case varString: {
      double d;
      if (!VariantLocaleHooks().strToFloat(v.ToString().trimmed(), d)) TypeMismatch();
      return {5, 0, d};
    }
    default: TypeMismatch();
  }
}

OleVariant FromInt(int64_t value, int rank) {
  if (rank <= 2 && value >= -32768 && value <= 32767) return OleVariant(int16_t(value));
  if (value >= INT32_MIN && value <= INT32_MAX) return OleVariant(int32_t(value));
  return OleVariant(double(value));
}

OleVariant FromDouble(double value, int rank) {
  if (!std::isfinite(value)) ScriptFail(ScriptErr::Overflow, ScriptErrorText(ScriptErr::Overflow));
  return rank == 7 ? OleVariant::FromDate(value) : OleVariant(value);
}

OleVariant Arith(const QString& op, const OleVariant& a, const OleVariant& b) {
  if (a.IsNull() || b.IsNull()) return OleVariant::Null();
  if (op == u"+" && IsText(a) && IsText(b)) return OleVariant(a.ToString() + b.ToString());
  if (op == u"+" && ((IsText(a) && b.IsEmpty()) || (a.IsEmpty() && IsText(b)))) return OleVariant(a.ToString() + b.ToString());
  const TNum x = ToNum(a), y = ToNum(b);
  const int rank = std::max(x.rank, y.rank);
  if (op == u"+" || op == u"-" || op == u"*") {
    if (x.IsInt() && y.IsInt()) {
      const int64_t r = op == u"+" ? x.i + y.i : op == u"-" ? x.i - y.i : x.i * y.i;
      return FromInt(r, rank);
    }
    const double r = op == u"+" ? x.AsDouble() + y.AsDouble() : op == u"-" ? x.AsDouble() - y.AsDouble()
                                                                            : x.AsDouble() * y.AsDouble();
    // A date minus a date is a number of days.
    const bool dateResult = rank == 7 && op != u"*" && !(op == u"-" && x.rank == 7 && y.rank == 7);
    return FromDouble(r, dateResult ? 7 : 5);
  }
  if (op == u"/") {
    if (y.AsDouble() == 0) ScriptFail(ScriptErr::DivisionByZero, ScriptErrorText(ScriptErr::DivisionByZero));
    return FromDouble(x.AsDouble() / y.AsDouble(), 5);
  }
  if (op == u"^") return FromDouble(std::pow(x.AsDouble(), y.AsDouble()), 5);
  // \ and Mod work on rounded integers.
  auto toInt = [](const TNum& n) -> int64_t {
    if (n.IsInt()) return n.i;
    const double r = std::nearbyint(n.d);
    if (r < INT32_MIN || r > INT32_MAX) ScriptFail(ScriptErr::Overflow, ScriptErrorText(ScriptErr::Overflow));
    return int64_t(r);
  };
  const int64_t p = toInt(x), q = toInt(y);
  if (q == 0) ScriptFail(ScriptErr::DivisionByZero, ScriptErrorText(ScriptErr::DivisionByZero));
  const int intRank = x.IsInt() && y.IsInt() ? std::max(x.rank, y.rank) : 3;
  return FromInt(op == u"\\" ? p / q : p % q, intRank);
}

// -1, 0 or 1; a number is less than any text.
int Compare(const OleVariant& a, const OleVariant& b) {
  const bool ta = IsText(a), tb = IsText(b);
  if (ta && tb) {
    const int c = a.ToString().compare(b.ToString());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  if (ta || tb) {
    const OleVariant& other = ta ? b : a;
    if (other.IsEmpty()) {
      const int c = a.ToString().compare(b.ToString());
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (IsObjectVariant(other) || other.IsArray()) TypeMismatch();
    return ta ? 1 : -1;
  }
  if (IsObjectVariant(a) || IsObjectVariant(b) || a.IsArray() || b.IsArray()) TypeMismatch();
  const TNum x = ToNum(a), y = ToNum(b);
  if (x.IsInt() && y.IsInt()) return x.i < y.i ? -1 : x.i > y.i ? 1 : 0;
  const double p = x.AsDouble(), q = y.AsDouble();
  return p < q ? -1 : p > q ? 1 : 0;
}

// Not, And, Or, Xor, Eqv and Imp: Booleans stay Booleans, numbers work bitwise.
int32_t LogicalInt(const OleVariant& v) {
  if (v.VarType() == varBoolean) return v.ToBool() ? -1 : 0;
  const TNum n = ToNum(v);
  if (n.IsInt()) return int32_t(n.i);
  return ScriptToLong(OleVariant(n.d));
}

OleVariant Logical(const QString& op, const OleVariant& a, const OleVariant& b) {
  if (a.IsNull() || b.IsNull()) {
    // Null is unknown: the result is Null unless the other side decides it.
    const OleVariant& other = a.IsNull() ? b : a;
    if (!other.IsNull()) {
      const int32_t o = LogicalInt(other);
      if (op == u"and" && o == 0) return OleVariant(other.VarType() == varBoolean ? OleVariant(false) : FromInt(0, 3));
      if (op == u"or" && o == -1) return other;
      if (op == u"imp" && ((a.IsNull() && o == -1) || (b.IsNull() && o == 0))) return OleVariant(true);
    }
    return OleVariant::Null();
  }
  const int32_t x = LogicalInt(a), y = LogicalInt(b);
  int32_t r;
  if (op == u"and") r = x & y;
  else if (op == u"or") r = x | y;
  else if (op == u"xor") r = x ^ y;
  else if (op == u"eqv") r = ~(x ^ y);
  else r = ~x | y;
  if (a.VarType() == varBoolean && b.VarType() == varBoolean) return OleVariant(r != 0);
  return FromInt(r, std::max(ToNum(a).rank, ToNum(b).rank) <= 2 ? 2 : 3);
}

bool SameObject(const OleVariant& a, const OleVariant& b) {
  if (!IsObjectVariant(a) || !IsObjectVariant(b))
    ScriptFail(ScriptErr::ObjectRequired, ScriptErrorText(ScriptErr::ObjectRequired));
  return IdentityOf(a.ToUnknown().get()) == IdentityOf(b.ToUnknown().get());
}

}  // namespace

// ---------------------------------------------------------------------------
// The evaluator.

enum class TFlow { Normal, ExitSub, ExitFunction, ExitFor, ExitDo };

struct TFrame {
  TModuleData* module;
  const TProcedure* procedure;
  QHash<QString, TCell> locals;
  QHash<QString, OleVariant> constants;
  bool resumeNext = false;
};

// What a name stands for where it is used.
struct TBinding {
  enum class Kind { None, Cell, Constant, Procedure, Object, ObjectMember, Builtin };
  Kind kind = Kind::None;
  TCell cell;
  OleVariant value;  // Constant, Object
  TModuleData* module = nullptr;
  std::shared_ptr<TProcedure> procedure;
  ComPtr<IDispatch> object;  // ObjectMember
  int32_t dispId = 0;
};

struct TEvaluator {
  TScriptEngine& engine;

  TModuleData& GlobalData() { return engine.m_modules.front()->Data(); }

  TBinding Resolve(TFrame& frame, const QString& name) {
    const QString key = Key(name);
    TBinding b;
    if (auto it = frame.locals.find(key); it != frame.locals.end()) {
      b.kind = TBinding::Kind::Cell;
      b.cell = *it;
      return b;
    }
    if (auto it = frame.constants.find(key); it != frame.constants.end()) {
      b.kind = TBinding::Kind::Constant;
      b.value = *it;
      return b;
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
        return b;
      }
      if (auto it = m->procedures.find(key); it != m->procedures.end()) {
        b.kind = TBinding::Kind::Procedure;
        b.module = m;
        b.procedure = *it;
        return b;
      }
      if (m == &GlobalData()) break;
    }
    for (const TNamedObject& o : engine.m_objects) {
      if (o.name.compare(name, Qt::CaseInsensitive) == 0) {
        b.kind = TBinding::Kind::Object;
        b.value = OleVariant(o.object);
        return b;
      }
    }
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
      case TBinding::Kind::ObjectMember: return nullptr;
      case TBinding::Kind::None: {
        if (frame.module->optionExplicit) Undefined(name);
        TCell cell = std::make_shared<OleVariant>();
        frame.locals.insert(Key(name), cell);
        return cell;
      }
      default: ScriptFail(ScriptErr::IllegalAssignment, QStringLiteral("Illegal assignment: '%1'").arg(name));
    }
  }

  OleVariant Invoke(const ComPtr<IDispatch>& object, const QString& member, int32_t dispId, uint16_t flags,
                    std::vector<OleVariant>& args) {
    if (!object) ScriptFail(ScriptErr::ObjectRequired, QStringLiteral("Object required: '%1'").arg(member));
    if (dispId == DISPID_UNKNOWN && object->GetIDsOfNames(GUID_NULL, &member, 1, 0, &dispId) != S_OK)
      ScriptFail(ScriptErr::NotSupported,
                 QStringLiteral("Object doesn't support this property or method: '%1'").arg(member));
    OleVariant result;
    TakeErrorInfo();
    const HRESULT hr = object->Invoke(dispId, GUID_NULL, 0, flags, args.data(), int32_t(args.size()), &result);
    if (hr == DISP_E_MEMBERNOTFOUND)
      ScriptFail(ScriptErr::NotSupported,
                 QStringLiteral("Object doesn't support this property or method: '%1'").arg(member));
    if (hr == DISP_E_BADPARAMCOUNT) ScriptFail(ScriptErr::WrongArgCount, ScriptErrorText(ScriptErr::WrongArgCount));
    if (hr < 0) {
      const std::optional<TErrorInfo> info = TakeErrorInfo();
      throw EScriptError(hr, info && !info->description.isEmpty() ? info->description : HResultToText(hr));
    }
    return result;
  }

  // Evaluated arguments, with the variables that ByRef may write back into.
  struct TArgs {
    std::vector<OleVariant> values;
    std::vector<TCell> cells;  // null where the argument is not a plain variable
    void WriteBack() {
      for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i]) *cells[i] = values[i];
    }
  };

  TArgs EvalArgs(TFrame& frame, const std::vector<TExprPtr>& exprs) {
    TArgs args;
    for (const TExprPtr& e : exprs) {
      TCell cell;
      if (e->kind == TExpr::Kind::Name) {
        TBinding b = Resolve(frame, e->name);
        if (b.kind == TBinding::Kind::Cell) cell = b.cell;
      }
      args.values.push_back(cell ? *cell : Eval(frame, *e));
      args.cells.push_back(cell);
    }
    return args;
  }

  OleVariant Index(const OleVariant& array, const std::vector<OleVariant>& indexes) {
    if (!array.IsArray()) TypeMismatch();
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

  OleVariant CallName(TFrame& frame, const QString& name, const std::vector<TExprPtr>& argExprs, bool hasArgs) {
    TBinding b = Resolve(frame, name);
    // Inside a function its name is the result variable, and with arguments a recursive call.
    if (hasArgs && b.kind == TBinding::Kind::Cell && frame.procedure && frame.procedure->isFunction &&
        frame.procedure->name.compare(name, Qt::CaseInsensitive) == 0) {
      TArgs args = EvalArgs(frame, argExprs);
      return CallProcedure(*frame.module, *frame.procedure, args);
    }
    switch (b.kind) {
      case TBinding::Kind::Cell:
      case TBinding::Kind::Constant: {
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
        return CallProcedure(*b.module, *b.procedure, args);
      }
      case TBinding::Kind::ObjectMember: {
        TArgs args = EvalArgs(frame, argExprs);
        OleVariant r = Invoke(b.object, name, b.dispId, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args.values);
        args.WriteBack();
        return r;
      }
      case TBinding::Kind::Builtin: {
        TArgs args = EvalArgs(frame, argExprs);
        return CallBuiltinFunction(engine, Key(name), args.values);
      }
      case TBinding::Kind::None:
        if (frame.module->optionExplicit || hasArgs) {
          if (hasArgs) ScriptFail(ScriptErr::TypeMismatch, QStringLiteral("Type mismatch: '%1'").arg(name));
          Undefined(name);
        }
        return {};
    }
    return {};
  }

  OleVariant Eval(TFrame& frame, const TExpr& e) {
    switch (e.kind) {
      case TExpr::Kind::Literal: return e.value;
      case TExpr::Kind::Name: return CallName(frame, e.name, {}, false);
      case TExpr::Kind::Member: {
        const OleVariant object = Eval(frame, *e.left);
        std::vector<OleVariant> none;
        return Invoke(ObjectOf(object, e.name), e.name, DISPID_UNKNOWN, DISPATCH_METHOD | DISPATCH_PROPERTYGET, none);
      }
      case TExpr::Kind::Call: return EvalCall(frame, e);
      case TExpr::Kind::Unary: {
        const OleVariant v = Eval(frame, *e.left);
        if (v.IsNull()) return v;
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
          if (a.IsNull() && b.IsNull()) return OleVariant::Null();
          return OleVariant((a.IsNull() ? QString() : ScriptToString(a)) + (b.IsNull() ? QString() : ScriptToString(b)));
        }
        if (op == u"is") return OleVariant(SameObject(a, b));
        if (op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=") {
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

  ComPtr<IDispatch> ObjectOf(const OleVariant& v, const QString& member) {
    if (!IsObjectVariant(v)) ScriptFail(ScriptErr::ObjectRequired, QStringLiteral("Object required: '%1'").arg(member));
    ComPtr<IDispatch> d = v.ToDispatch();
    if (!d) ScriptFail(ScriptErr::ObjectRequired, QStringLiteral("Object required: '%1'").arg(member));
    return d;
  }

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
    return Index(base, args.values);
  }

  void Assign(TFrame& frame, const TExpr& target, const OleVariant& value, bool isSet) {
    const uint16_t putFlag = isSet ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    if (target.kind == TExpr::Kind::Name) {
      TBinding b;
      TCell cell = AssignableCell(frame, target.name, b);
      if (!cell) {
        std::vector<OleVariant> args{value};
        Invoke(b.object, target.name, b.dispId, putFlag, args);
        return;
      }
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
        if (b.kind == TBinding::Kind::ObjectMember) {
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

  OleVariant CallProcedure(TModuleData& module, const TProcedure& proc, TArgs& args) {
    if (args.values.size() != proc.params.size())
      ScriptFail(ScriptErr::WrongArgCount,
                 QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(proc.name));
    if (engine.m_depth >= 200) ScriptFail(ScriptErr::OutOfStack, QStringLiteral("Out of stack space: '%1'").arg(proc.name));
    TFrame frame{&module, &proc, {}, {}, false};
    for (size_t i = 0; i < proc.params.size(); ++i) {
      TCell cell = proc.params[i].byRef && args.cells[i] ? args.cells[i] : std::make_shared<OleVariant>(args.values[i]);
      frame.locals.insert(Key(proc.params[i].name), cell);
    }
    TCell result;
    if (proc.isFunction) {
      result = std::make_shared<OleVariant>();
      frame.locals.insert(Key(proc.name), result);
    }
    ++engine.m_depth;
    struct TDepthGuard {
      int& depth;
      ~TDepthGuard() { --depth; }
    } guard{engine.m_depth};
    ExecBlock(frame, proc.body);
    // ByRef parameters bound to a copy still write back to a dispatch caller.
    for (size_t i = 0; i < proc.params.size(); ++i)
      if (proc.params[i].byRef && !args.cells[i]) args.values[i] = *frame.locals.value(Key(proc.params[i].name));
    return result ? *result : OleVariant();
  }

  void Count(TFrame& frame, int line) {
    if (++engine.m_executed > engine.budget)
      throw EScriptBudgetExceeded(
          ScriptErr::BudgetExceeded,
          QStringLiteral("Script stopped: more than %1 statements were run").arg(engine.budget), frame.module->name,
          line);
  }

  TFlow ExecBlock(TFrame& frame, const TBlock& block) {
    for (const auto& stmt : block) {
      TFlow flow = TFlow::Normal;
      try {
        flow = Exec(frame, *stmt);
      } catch (const EScriptBudgetExceeded&) {
        throw;
      } catch (EScriptError& e) {
        e.SetPlace(frame.module->name, stmt->line);
        if (!frame.resumeNext) throw;
        SetErr(e.Number(), e.Description());
      } catch (const Exception& e) {
        EScriptError error = Translate(e);
        error.SetPlace(frame.module->name, stmt->line);
        if (!frame.resumeNext) throw error;
        SetErr(error.Number(), error.Description());
      }
      if (flow != TFlow::Normal) return flow;
    }
    return TFlow::Normal;
  }

  static EScriptError Translate(const Exception& e) {
    if (dynamic_cast<const EVariantOverflowError*>(&e))
      return EScriptError(ScriptErr::Overflow, ScriptErrorText(ScriptErr::Overflow));
    if (dynamic_cast<const EVariantBadIndexError*>(&e))
      return EScriptError(ScriptErr::SubscriptOutOfRange, ScriptErrorText(ScriptErr::SubscriptOutOfRange));
    if (dynamic_cast<const EVariantError*>(&e) || dynamic_cast<const EConvertError*>(&e))
      return EScriptError(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
    return EScriptError(ScriptErr::InvalidCall, e.Message());
  }

  void SetErr(int number, const QString& description) {
    TErrState& err = ScriptErrState(engine.m_err.get());
    err.number = number;
    err.description = description;
  }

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
      }
      table.insert(key, std::make_shared<OleVariant>(initial));
    }
  }

  OleVariant MakeArray(TFrame* frame, const std::vector<TExprPtr>& bounds, bool evaluate) {
    if (bounds.empty()) return VarArrayCreate({0, -1}, varVariant);
    if (bounds.size() > 2) ScriptFail(ScriptErr::SubscriptOutOfRange, ScriptErrorText(ScriptErr::SubscriptOutOfRange));
    std::vector<TVarArrayBound> b;
    for (const TExprPtr& e : bounds) {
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
      OleVariant fresh = MakeArray(&frame, item.bounds, true);
      if (s.preserve && cell->IsArray()) {
        if (cell->ArrayDimCount() != fresh.ArrayDimCount()) 
          ScriptFail(ScriptErr::SubscriptOutOfRange, ScriptErrorText(ScriptErr::SubscriptOutOfRange));
        OleVariant kept = *cell;
        kept.ArrayRedim(fresh.ArrayHighBound(fresh.ArrayDimCount()));
        *cell = kept;
      } else {
        *cell = fresh;
      }
    }
  }

  std::vector<OleVariant> Elements(const OleVariant& group) {
    if (!group.IsArray()) {
      if (IsObjectVariant(group))
        ScriptFail(ScriptErr::NotSupported, ScriptErrorText(ScriptErr::NotSupported));
      TypeMismatch();
    }
    std::vector<OleVariant> items;
    if (group.ArrayDimCount() == 1) {
      for (int32_t i = group.ArrayLowBound(1); i <= group.ArrayHighBound(1); ++i) items.push_back(group.GetElement(i));
    } else {
      for (int32_t j = group.ArrayLowBound(2); j <= group.ArrayHighBound(2); ++j)
        for (int32_t i = group.ArrayLowBound(1); i <= group.ArrayHighBound(1); ++i)
          items.push_back(group.GetElement(i, j));
    }
    return items;
  }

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
      case TStmt::Kind::Dim: DeclareDims(&frame, *frame.module, s.dims, true); return TFlow::Normal;
      case TStmt::Kind::ReDim: ReDim(frame, s); return TFlow::Normal;
      case TStmt::Kind::Const: frame.constants.insert(Key(s.constName), Eval(frame, *s.value)); return TFlow::Normal;
      case TStmt::Kind::If:
        for (const auto& [cond, body] : s.branches)
          if (ScriptToBool(Eval(frame, *cond))) return ExecBlock(frame, body);
        return s.hasElse ? ExecBlock(frame, s.elseBody) : TFlow::Normal;
      case TStmt::Kind::Select: {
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
          if (s.value && !s.conditionAtEnd && ScriptToBool(Eval(frame, *s.value)) == s.untilCondition) break;
          const TFlow flow = ExecBlock(frame, s.body);
          if (isDo && flow == TFlow::ExitDo) break;
          if (flow != TFlow::Normal) return flow;
          if (s.value && s.conditionAtEnd && ScriptToBool(Eval(frame, *s.value)) == s.untilCondition) break;
        }
        return TFlow::Normal;
      }
      case TStmt::Kind::Exit:
        switch (s.exitKind) {
          case TStmt::ExitKind::Sub:
            if (!frame.procedure || frame.procedure->isFunction) ScriptFail(ScriptErr::SyntaxError, QStringLiteral("Invalid 'exit' statement"));
            return TFlow::ExitSub;
          case TStmt::ExitKind::Function:
            if (!frame.procedure || !frame.procedure->isFunction) ScriptFail(ScriptErr::SyntaxError, QStringLiteral("Invalid 'exit' statement"));
            return TFlow::ExitFunction;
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

  TFlow ExecFor(TFrame& frame, const TStmt& s) {
    const OleVariant start = Eval(frame, *s.value);
    const OleVariant limit = Eval(frame, *s.limit);
    const OleVariant step = s.step ? Eval(frame, *s.step) : OleVariant(int16_t(1));
    const TNum a = ToNum(start), b = ToNum(limit), c = ToNum(step);
    const bool integral = a.IsInt() && b.IsInt() && c.IsInt();
    const int rank = std::max({a.rank, b.rank, c.rank});
    const double stepValue = c.AsDouble(), end = b.AsDouble();
    OleVariant counter = integral ? FromInt(a.i, rank) : FromDouble(a.AsDouble(), 5);
    for (;;) {
      Assign(frame, *s.target, counter, false);
      const double current = ScriptToDouble(counter);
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

TScriptModule::TScriptModule(TScriptEngine& engine, const QString& name)
    : m_engine(engine), m_data(std::make_unique<TModuleData>()) {
  m_data->name = name;
}
TScriptModule::~TScriptModule() = default;

const QString& TScriptModule::Name() const { return m_data->name; }
void TScriptModule::AddCode(const QString& code) { m_engine.AddCode(*m_data, code); }
int TScriptModule::ProcedureCount() const { return int(m_data->procedureOrder.size()); }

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

TScriptEngine::TScriptEngine() : m_err(new TErrObject) { Reset(); }
TScriptEngine::~TScriptEngine() = default;

void TScriptEngine::Reset() {
  m_modules.clear();
  m_objects.clear();
  ScriptErrState(m_err.get()) = {};
  m_modules.push_back(std::unique_ptr<TScriptModule>(new TScriptModule(*this, QLatin1String(TScriptControl::GlobalModuleName))));
}

TScriptModule& TScriptEngine::AddModule(const QString& name) {
  for (const auto& m : m_modules)
    if (m->Name().compare(name, Qt::CaseInsensitive) == 0)
      throw EInvalidArgument(QStringLiteral("Module <%1> already exists").arg(name));
  m_modules.push_back(std::unique_ptr<TScriptModule>(new TScriptModule(*this, name)));
  return *m_modules.back();
}

void TScriptEngine::AddObject(const QString& name, const ComPtr<IDispatch>& object, bool membersVisible) {
  for (TNamedObject& o : m_objects)
    if (o.name.compare(name, Qt::CaseInsensitive) == 0)
      throw EInvalidArgument(QStringLiteral("Object <%1> already exists").arg(name));
  m_objects.push_back({name, object, membersVisible});
}

void TScriptEngine::AddCode(TModuleData& module, const QString& code) {
  TParsedCode parsed;
  try {
    parsed = ParseScript(code);
  } catch (EScriptError& e) {
    throw EScriptError(e.Number(), e.Description(), module.name, e.Line());
  }
  // Declared names must be new; procedures may replace earlier ones.
  TModuleData staged = module;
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
    if (!staged.procedures.contains(key)) staged.procedureOrder.push_back(key);
    staged.procedures.insert(key, proc);
  }
  module = std::move(staged);
}

OleVariant TScriptEngine::Run(TModuleData& module, const QString& procedure, std::vector<OleVariant>& args) {
  const std::shared_ptr<TProcedure> proc = module.procedures.value(Key(procedure));
  if (!proc)
    throw EScriptError(ScriptErr::TypeMismatch, QStringLiteral("Procedure <%1> not found").arg(procedure), module.name);
  const bool outermost = m_depth == 0;
  if (outermost) m_executed = 0;
  TEvaluator evaluator{*this};
  TEvaluator::TArgs callArgs{args, std::vector<TCell>(args.size())};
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
  m_language = QStringLiteral("VBScript");
}

void TScriptControl::Reset() { m_engine->Reset(); }
void TScriptControl::AddCode(const QString& code) { GlobalModule().AddCode(code); }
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

void TScriptControl::SetStatementBudget(int64_t budget) { m_engine->budget = budget; }
int64_t TScriptControl::StatementBudget() const { return m_engine->budget; }
void TScriptControl::SetMessageBoxHandler(TScriptMessageBoxHandler handler) { m_engine->messageBox = std::move(handler); }
