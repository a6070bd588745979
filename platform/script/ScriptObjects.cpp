/*
 * Implements the objects a script can hold: the regular expression object with its matches and
 * submatches, the error object and the echo object. Their constructors fill m_table with handlers
 * that capture this, and TScriptTableObject routes dispatch calls into that table and counts
 * references. A handler that fails with a script error number parks the error in t_pending before
 * it throws, and the base Invoke picks it up once the table has returned. The error object
 * overrides Invoke because its Raise must throw directly and its id 0 is not Item. The factory
 * functions hand the objects out as IDispatch.
 */
#include "platform/script/ScriptObjects.h"

#include <QtCore/QRegularExpression>
#include <optional>

#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptHost.h"

namespace {

// A script error raised inside a table handler: the table turns exceptions
// into DISP_E_EXCEPTION, Invoke raises it again with its number.
thread_local std::optional<EScriptError> t_pending;

// Call this from a handler that runs under TScriptTableObject::Invoke, since that is where
// t_pending is cleared before the call and raised afterwards. The Exception thrown here carries
// the text alone; the number travels in t_pending.
[[noreturn]] void RaisePending(int number, const QString& text) {
  t_pending.emplace(number, text);
  throw Exception(text);
}

// Indexes count from zero: with three items 0 to 2 are valid, while -1 and 3 raise InvalidCall. It
// reports through RaisePending, so it belongs inside a table handler.
OleVariant ItemAt(const std::vector<OleVariant>& items, const OleVariant& index) {
  const int32_t i = ScriptToLong(index);
  if (i < 0 || size_t(i) >= items.size()) RaisePending(ScriptErr::InvalidCall, ScriptErrorText(ScriptErr::InvalidCall));
  return items[size_t(i)];
}

class TSubMatches final : public TScriptTableObject, public TScriptCollection {
 public:
  explicit TSubMatches(std::vector<OleVariant> items) : m_items(std::move(items)) {
    // The handlers keep a pointer to this object. They live in its own m_table, so they go away
    // together with the data they read.
    m_table.Property(QStringLiteral("Item"), [this](TDispatchCall& c) { c.result = ItemAt(m_items, c.Arg(0)); })
        .Property(QStringLiteral("Count"), [this](TDispatchCall& c) { c.result = OleVariant(int32_t(m_items.size())); });
  }
  QString ScriptTypeName() const override { return QStringLiteral("ISubMatches"); }
  // Returns a copy of the vector, so a walk over the items does not depend on this object's own
  // storage.
  std::vector<OleVariant> ScriptItems() override { return m_items; }

 private:
  std::vector<OleVariant> m_items;
};

class TMatch final : public TScriptTableObject, public TScriptDefaultValue {
 public:
  // Copies text, position and groups out of the Qt match, so the script can keep the object after
  // the iterator in Execute has moved on.
  explicit TMatch(const QRegularExpressionMatch& m) {
    m_value = m.captured(0);
    m_first = int32_t(m.capturedStart(0));
    // Qt numbers groups from 1 and m_groups from 0, so SubMatches(0) is $1. A group that took no
    // part has start -1 and becomes Empty, which keeps it apart from a group that matched empty
    // text. For the pattern (a)|(b) on "b" the result is Empty, then "b".
    for (int g = 1; g <= m.regularExpression().captureCount(); ++g)
      m_groups.push_back(m.capturedStart(g) < 0 ? OleVariant() : OleVariant(m.captured(g)));
    m_table.Property(QStringLiteral("Value"), [this](TDispatchCall& c) { c.result = OleVariant(m_value); })
        .Property(QStringLiteral("FirstIndex"), [this](TDispatchCall& c) { c.result = OleVariant(m_first); })
        .Property(QStringLiteral("Length"), [this](TDispatchCall& c) { c.result = OleVariant(int32_t(m_value.size())); })
        .Property(QStringLiteral("SubMatches"), [this](TDispatchCall& c) {
          // m.SubMatches(i) is the collection's default member, Item(i).
          if (c.argCount > 0) c.result = ItemAt(m_groups, c.Arg(0));
          else c.result = OleVariant(ComPtr<IDispatch>(new TSubMatches(m_groups)));
        });
  }
  QString ScriptTypeName() const override { return QStringLiteral("IMatch2"); }
  // A match has no Item for id 0 to map to, so its text is offered as the default value through
  // this interface instead.
  bool ScriptDefaultValue(OleVariant& value) override {
    value = OleVariant(m_value);
    return true;
  }

 private:
  QString m_value;
  int32_t m_first = 0;
  std::vector<OleVariant> m_groups;
};

class TMatches final : public TScriptTableObject, public TScriptCollection {
 public:
  explicit TMatches(std::vector<OleVariant> items) : m_items(std::move(items)) {
    m_table.Property(QStringLiteral("Item"), [this](TDispatchCall& c) { c.result = ItemAt(m_items, c.Arg(0)); })
        .Property(QStringLiteral("Count"), [this](TDispatchCall& c) { c.result = OleVariant(int32_t(m_items.size())); });
  }
  QString ScriptTypeName() const override { return QStringLiteral("IMatchCollection2"); }
  std::vector<OleVariant> ScriptItems() override { return m_items; }

 private:
  std::vector<OleVariant> m_items;
};

// The language's replacement text: $1 to $99, $& the match, $` before it,
// $' after it, $$ a dollar sign; anything else is kept as written.
QString Expand(const QString& with, const QRegularExpressionMatch& m, const QString& subject) {
  QString out;
  for (qsizetype i = 0; i < with.size(); ++i) {
    const QChar c = with[i];
    // A dollar sign in last place has nothing to select and is copied like ordinary text.
    if (c != u'$' || i + 1 >= with.size()) {
      out += c;
      continue;
    }
    const QChar n = with[i + 1];
    // The extra ++i steps over the selector character; the loop's own ++i has then still to pass
    // the dollar sign.
    if (n == u'$') out += u'$', ++i;
    else if (n == u'&') out += m.captured(0), ++i;
    else if (n == u'`') out += subject.left(m.capturedStart(0)), ++i;
    else if (n == u'\'') out += subject.mid(m.capturedEnd(0)), ++i;
    else if (n.isDigit()) {
      const int groups = m.regularExpression().captureCount();
      int g = n.digitValue();
      qsizetype used = 1;
      // Two digits are taken only if that many groups exist. With 5 groups "$12" is group 1
      // followed by the text "2", with 12 groups it is group 12, and "$01" is group 1.
      if (i + 2 < with.size() && with[i + 2].isDigit() && g * 10 + with[i + 2].digitValue() <= groups) {
        g = g * 10 + with[i + 2].digitValue();
        used = 2;
      }
      if (g >= 1 && g <= groups) {
        out += m.captured(g);
        i += used;
      } else {
        // For $0, or a number above the group count, just the dollar sign is written here; the
        // digit follows as plain text in the next round.
        out += c;
      }
    } else {
      out += c;
    }
  }
  return out;
}

// The properties are plain fields read at the moment of a call. The expression is built anew for
// each Test, Execute or Replace, so a changed property takes effect with the next call.
class TRegExp final : public TScriptTableObject {
 public:
  TRegExp() {
    // In the setters the new value is the last argument of the call, hence argCount - 1.
    m_table
        .Property(QStringLiteral("Pattern"), [this](TDispatchCall& c) { c.result = OleVariant(m_pattern); },
                  [this](TDispatchCall& c) { m_pattern = ScriptToString(c.Arg(c.argCount - 1)); })
        .Property(QStringLiteral("IgnoreCase"), [this](TDispatchCall& c) { c.result = OleVariant(m_ignoreCase); },
                  [this](TDispatchCall& c) { m_ignoreCase = ScriptToBool(c.Arg(c.argCount - 1)); })
        .Property(QStringLiteral("Global"), [this](TDispatchCall& c) { c.result = OleVariant(m_global); },
                  [this](TDispatchCall& c) { m_global = ScriptToBool(c.Arg(c.argCount - 1)); })
        .Property(QStringLiteral("Multiline"), [this](TDispatchCall& c) { c.result = OleVariant(m_multiline); },
                  [this](TDispatchCall& c) { m_multiline = ScriptToBool(c.Arg(c.argCount - 1)); })
        .Method(QStringLiteral("Test"), [this](TDispatchCall& c) {
          c.result = OleVariant(Compiled().match(ScriptToString(c.Arg(0))).hasMatch());
        })
        .Method(QStringLiteral("Execute"), [this](TDispatchCall& c) {
          const QString subject = ScriptToString(c.Arg(0));
          std::vector<OleVariant> found;
          // The iterator finds matches one at a time, so leaving the loop after the first covers
          // the case where Global is false. It also moves past empty matches by itself, so a
          // pattern such as x* cannot loop forever.
          QRegularExpressionMatchIterator it = Compiled().globalMatch(subject);
          while (it.hasNext()) {
            found.push_back(OleVariant(ComPtr<IDispatch>(new TMatch(it.next()))));
            if (!m_global) break;
          }
          c.result = OleVariant(ComPtr<IDispatch>(new TMatches(std::move(found))));
        })
        .Method(QStringLiteral("Replace"), [this](TDispatchCall& c) {
          const QString subject = ScriptToString(c.Arg(0));
          const QString with = ScriptToString(c.Arg(1));
          QString out;
          // Marks the end of the subject text already dealt with. Replacing \d by # in "a1b2"
          // gives "a#b#" with Global and "a#b2" without.
          qsizetype last = 0;
          QRegularExpressionMatchIterator it = Compiled().globalMatch(subject);
          while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += subject.mid(last, m.capturedStart(0) - last);
            out += Expand(with, m, subject);
            last = m.capturedEnd(0);
            if (!m_global) break;
          }
          // Adds the text after the last replaced match; with no match last is still 0 and the
          // subject comes back unchanged.
          c.result = OleVariant(out + subject.mid(last));
        });
  }
  QString ScriptTypeName() const override { return QStringLiteral("IRegExp2"); }

 private:
  QRegularExpression Compiled() const {
    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    if (m_ignoreCase) options |= QRegularExpression::CaseInsensitiveOption;
    if (m_multiline) options |= QRegularExpression::MultilineOption;
    QRegularExpression re(m_pattern, options);
    // A bad pattern is not noticed when Pattern is set but here, at the first use. RaisePending
    // works because the callers are table handlers.
    if (!re.isValid()) RaisePending(5017, ScriptErrorText(5017));
    return re;
  }

  QString m_pattern;
  bool m_ignoreCase = false, m_global = false, m_multiline = false;
};

}  // namespace

HRESULT TScriptTableObject::QueryInterface(const TGUID& iid, void** obj) {
  // Just these two interfaces are answered. Success takes a reference that the caller must
  // release; otherwise *obj is set to null.
  if (iid == IUnknown::IID || iid == IDispatch::IID) {
    *obj = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

HRESULT TScriptTableObject::Invoke(int32_t id, const TGUID&, int32_t, uint16_t flags, OleVariant* args, int32_t count,
                                   OleVariant* result) {
  // Drops an error left from an earlier call, so that it cannot be mistaken for a failure of this
  // one.
  t_pending.reset();
  // The default member (id 0) is Item where there is one.
  if (id == 0) id = m_table.FindId(QStringLiteral("Item"));
  const HRESULT hr = m_table.Invoke(id, flags, args, count, result);
  // Without a parked error the failure code goes back to the caller as it is. With one, a C++
  // exception leaves this method, so callers must expect both ways of failing.
  if (hr == DISP_E_EXCEPTION && t_pending) {
    // The copy is made first because the reset destroys the stored error.
    EScriptError error = *t_pending;
    t_pending.reset();
    throw error;
  }
  return hr;
}

ComPtr<IDispatch> NewScriptRegExp() { return ComPtr<IDispatch>(new TRegExp); }

namespace {

// Err: Number, Description, Source, Clear and Raise. Number is the default
// member (id 0): Invoke answers from the table itself, without the Item
// default of the other objects.
class TErrObject final : public TScriptTableObject {
 public:
  TErrObject() {
    m_table
        .Property(QStringLiteral("Number"), [this](TDispatchCall& c) { c.result = OleVariant(int32_t(state.number)); },
                  [this](TDispatchCall& c) { state.number = ScriptToLong(c.Arg(c.argCount - 1)); }, 0)
        .Property(QStringLiteral("Description"), [this](TDispatchCall& c) { c.result = OleVariant(state.description); },
                  [this](TDispatchCall& c) { state.description = ScriptToString(c.Arg(c.argCount - 1)); })
        .Property(QStringLiteral("Source"), [this](TDispatchCall& c) { c.result = OleVariant(state.source); },
                  [this](TDispatchCall& c) { state.source = ScriptToString(c.Arg(c.argCount - 1)); })
        .Property(QStringLiteral("HelpFile"), [this](TDispatchCall& c) { c.result = OleVariant(state.helpFile); },
                  [this](TDispatchCall& c) { state.helpFile = ScriptToString(c.Arg(c.argCount - 1)); })
        .Property(QStringLiteral("HelpContext"), [this](TDispatchCall& c) { c.result = OleVariant(state.helpContext); },
                  [this](TDispatchCall& c) { state.helpContext = ScriptToLong(c.Arg(c.argCount - 1)); })
        .Method(QStringLiteral("Clear"), [this](TDispatchCall&) { state = {}; })
        // Raise is answered by Invoke itself: its error must reach the script as raised.
        .Method(QStringLiteral("Raise"), [](TDispatchCall&) {});
  }
  QString ScriptTypeName() const override { return QStringLiteral("Object"); }
  // Raise is recognised by name before the table runs. Its empty table entry is still needed, as
  // it gives the name an id for GetIDsOfNames and NameOf. The arguments are, in order, number,
  // source, description, help file and help context.
  HRESULT Invoke(int32_t id, const TGUID&, int32_t, uint16_t flags, OleVariant* args, int32_t count,
                 OleVariant* result) override {
    // Raise must reach the script as the raised error, not as a dispatch failure.
    if (m_table.NameOf(id) == QLatin1String("Raise")) {
      TDispatchCall call{flags, args, count, {}};
      const int number = ScriptToLong(call.Arg(0));
      // A description that is left out or empty falls back to the standard text of the number.
      // Raise 5, "Mod" therefore yields source "Mod" and the text for error 5.
      QString description = count > 2 ? ScriptToString(args[2]) : QString();
      if (description.isEmpty()) description = ScriptErrorText(number);
      // The state is filled before the throw, and the thrown error gets the same number,
      // description and source, so both agree.
      state.number = number;
      state.description = description;
      state.source = count > 1 && !args[1].IsEmpty() ? ScriptToString(args[1]) : QStringLiteral("Microsoft VBScript runtime error");
      state.helpFile = count > 3 && !args[3].IsEmpty() ? ScriptToString(args[3]) : QString();
      state.helpContext = count > 4 && !args[4].IsEmpty() ? ScriptToLong(args[4]) : 0;
      EScriptError error(number, description);
      error.SetSource(state.source);
      throw error;
    }
    return m_table.Invoke(id, flags, args, count, result);
  }

  TErrState state;
};

}  // namespace

ComPtr<IDispatch> NewScriptErr() { return ComPtr<IDispatch>(new TErrObject); }

// The cast is unchecked: err must come from NewScriptErr. The reference is valid as long as that
// object lives.
TErrState& ScriptErrState(IDispatch* err) { return static_cast<TErrObject*>(err)->state; }

namespace {

class TEchoObject final : public TScriptTableObject {
 public:
  explicit TEchoObject(std::function<void(const QString&)> print) : m_print(std::move(print)) {
    // Joins the arguments with single blanks, so Echo 1, Null, "a" prints "1 Null a" and Echo
    // without arguments prints an empty line. Null is spelled out here and does not go through
    // ScriptToString.
    m_table.Method(QStringLiteral("Echo"), [this](TDispatchCall& c) {
      QStringList parts;
      for (int32_t i = 0; i < c.argCount; ++i)
        parts << (c.args[i].IsNull() ? QStringLiteral("Null") : ScriptToString(c.args[i]));
      m_print(parts.join(u' '));
    });
  }
  QString ScriptTypeName() const override { return QStringLiteral("Object"); }

 private:
  std::function<void(const QString&)> m_print;
};

}  // namespace

// The callback is kept for the life of the object, so whatever it captures must live at least as
// long.
ComPtr<IDispatch> NewScriptEchoObject(std::function<void(const QString& line)> print) {
  return ComPtr<IDispatch>(new TEchoObject(std::move(print)));
}
