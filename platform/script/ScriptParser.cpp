/*
 * Turns script source into a syntax tree by recursive descent over the token list. ParseModule
 * sorts the top level into declarations and statements, ParseStatement picks a method by the first
 * word, and ParseBlock collects bodies up to a closing word that its caller then reads.
 * Expressions go down a ladder of methods, one per precedence level, from ParseLogical to
 * ParsePrimary and ParsePostfix. The methods share the token vector and the position m_pos, which
 * moves forward except for two places that look ahead and go back. The first error throws
 * EScriptError and ends the parse; there is no recovery.
 */
#include "platform/script/ScriptParser.h"

#include "platform/script/ScriptError.h"
#include "platform/script/ScriptLexer.h"

namespace {

// Words that cannot name a variable or procedure.
const char* const kReserved[] = {
    "and", "byref", "byval", "call", "case", "const", "dim", "do", "each", "else", "elseif", "empty", "end",
    "eqv", "exit", "false", "for", "function", "if", "imp", "in", "is", "loop", "mod", "next", "not", "nothing",
    "null", "on", "option", "or", "preserve", "private", "public", "redim", "select", "set", "step", "sub",
    "then", "to", "true", "until", "wend", "while", "xor", "class", "new", "with", "me", "let", "goto", "stop"};

// Words that are not listed, such as property, default, erase or error, stay usable as names; they
// are special just where a method looks for them.
bool IsReserved(const QString& name) {
  for (const char* word : kReserved)
    if (name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Serves one parse of one source. The token list must not be empty and must end in an EndOfFile
// token, as Peek and the end tests rely on it.
class TParser {
 public:
  explicit TParser(std::vector<TScriptToken> tokens) : m_tokens(std::move(tokens)) {}

  // With statements, the module-level statements are kept to be run in
  // order (Dim and Const among them); procedures and classes are declared.
  TParsedCode ParseModule(bool statements) {
    // The flag decides where things go: with statements, a plain Dim or Const becomes a statement
    // and keeps its place in the order; without it, they land in code.variables and
    // code.constants, and executable code is an error.
    TParsedCode code;
    SkipEnds();
    while (!AtEnd()) {
      const TScriptToken& t = Peek();
      const int line = t.line;
      if (t.Is("option")) {
        Next();
        ExpectKeyword("explicit");
        code.optionExplicit = true;
      } else if (t.Is("class")) {
        code.classes.push_back(ParseClass());
      } else if (t.Is("dim") || t.Is("public") || t.Is("private")) {
        // Dim and Public both count as public. The reference t still names this first word after
        // Next, because Next moves the position and not the tokens.
        const bool isPublic = !Next().Is("private");
        // The comma expression reads the word default only if it is there, and makes the condition
        // true.
        const bool isDefault = !t.Is("dim") && Peek().Is("default") && (Next(), true);
        if (Peek().Is("sub") || Peek().Is("function")) {
          auto proc = ParseProcedure();
          proc->isPublic = isPublic;
          proc->isDefault = isDefault;
          code.procedures.push_back(proc);
        } else if (Peek().Is("const")) {
          // A Const after Public or Private is declared in code.constants even with statements
          // set; a Const standing alone then goes through ParseStatement.
          Next();
          ParseConstList([&](QString name, TExprPtr value) { code.constants.emplace_back(name, std::move(value)); });
        } else if (statements) {
          auto s = NewStmt(TStmt::Kind::Dim, line);
          s->dims = ParseDimList(false);
          code.statements.push_back(std::move(s));
        } else {
          for (TDimItem& item : ParseDimList(false)) code.variables.push_back(std::move(item));
        }
      } else if (t.Is("const") && !statements) {
        Next();
        ParseConstList([&](QString name, TExprPtr value) { code.constants.emplace_back(name, std::move(value)); });
      } else if (t.Is("sub") || t.Is("function")) {
        code.procedures.push_back(ParseProcedure());
      } else if (statements) {
        // Property is not a reserved word, so without this test it would be read as the name of
        // something to call.
        if (t.Is("property")) Expected(QStringLiteral("statement"), ScriptErr::ExpectedStatement);
        code.statements.push_back(ParseStatement());
      } else {
        Fail(ScriptErr::OutsideProcedure, QStringLiteral("Executable statement outside a procedure is not allowed"));
      }
      // Two declarations cannot share a line without ':' between them. ExpectEndOfStatement takes
      // one end, SkipEnds the blank lines after it.
      ExpectEndOfStatement();
      SkipEnds();
    }
    return code;
  }

  // The source must hold one expression and nothing else: "1 + 2" passes, "1 + 2 3" fails at the
  // 3.
  TExprPtr ParseLoneExpression() {
    SkipEnds();
    TExprPtr e = ParseExpression();
    SkipEnds();
    if (!AtEnd()) Expected(QStringLiteral("end of statement"), ScriptErr::ExpectedEndOfStatement);
    return e;
  }

 private:
  const TScriptToken& Peek(int ahead = 0) const {
    // Looking past the end gives the last token again, so Peek(1) needs no bounds test by the
    // caller.
    const size_t i = std::min(m_pos + ahead, m_tokens.size() - 1);
    return m_tokens[i];
  }
  // Returns the token just read, and stays put on the last one. The reference remains valid
  // because m_tokens is not changed during the parse.
  const TScriptToken& Next() {
    const TScriptToken& t = Peek();
    if (m_pos < m_tokens.size() - 1) ++m_pos;
    return t;
  }
  bool AtEnd() const { return Peek().kind == TTokenKind::EndOfFile; }
  bool AtStatementEnd() const {
    return Peek().kind == TTokenKind::EndOfStatement || Peek().kind == TTokenKind::EndOfFile;
  }
  void SkipEnds() {
    while (Peek().kind == TTokenKind::EndOfStatement) Next();
  }

  // The line reported is that of the next unread token. Code that wants the line where a construct
  // began saves it and throws EScriptError itself.
  [[noreturn]] void Fail(int number, const QString& text) const { throw EScriptError(number, text, {}, Peek().line); }
  // "Expected ..." with the language's number for what is missing.
  [[noreturn]] void Expected(const QString& what, int number = 0) const {
    // Without a number the text itself selects one and must equal a table entry, letter case
    // included: "'Loop'" gives 1019. Texts starting with "'End " share 1014, and the rest count as
    // a syntax error.
    if (number == 0) {
      static const std::pair<const char*, int> numbers[] = {
          {"'('", 1005}, {"')'", 1006}, {"identifier", 1010}, {"'='", 1011}, {"'To'", 1013}, {"'Then'", 1017},
          {"'Wend'", 1018}, {"'Loop'", 1019}, {"'Next'", 1020}, {"'Case'", 1021}, {"expression", 1023},
          {"statement", 1024}, {"end of statement", 1025}, {"'In'", 1046}, {"literal constant", 1045},
          {"'Get', 'Let' or 'Set'", 1049}};
      number = what.startsWith(QLatin1String("'End ")) ? 1014 : ScriptErr::SyntaxError;
      for (const auto& [text, n] : numbers)
        if (what == QLatin1String(text)) number = n;
    }
    Fail(number, QStringLiteral("Expected %1").arg(what));
  }

  void ExpectKeyword(const char* word) {
    if (!Peek().Is(word)) Expected(QStringLiteral("'%1'").arg(QLatin1String(word)));
    Next();
  }
  void ExpectOp(const char* op) {
    if (!Peek().IsOp(op)) Expected(QStringLiteral("'%1'").arg(QLatin1String(op)));
    Next();
  }
  // Reads the operator only if it is next, which makes it the condition of the comma loops below.
  bool AcceptOp(const char* op) {
    if (!Peek().IsOp(op)) return false;
    Next();
    return true;
  }
  void ExpectEndOfStatement() {
    // The end of the file counts too, so the last line needs no line break.
    if (!AtStatementEnd()) Expected(QStringLiteral("end of statement"), ScriptErr::ExpectedEndOfStatement);
    if (Peek().kind == TTokenKind::EndOfStatement) Next();
  }
  QString ExpectName() {
    // Reserved words are refused here. Member names after a dot do not come through this method.
    if (Peek().kind != TTokenKind::Name || IsReserved(Peek().text))
      Expected(QStringLiteral("identifier"), ScriptErr::ExpectedIdentifier);
    return Next().text;
  }

  // Class Name ... End Class: fields (Public, Private, Dim) and procedures.
  std::shared_ptr<TClassDef> ParseClass() {
    auto cls = std::make_shared<TClassDef>();
    cls->line = Next().line;
    cls->name = ExpectName();
    ExpectEndOfStatement();
    SkipEnds();
    // Two tokens are needed to see the end, since End alone could belong to something else.
    while (!(Peek().Is("end") && Peek(1).Is("class"))) {
      if (AtEnd() || Peek().Is("class")) Expected(QStringLiteral("'End Class'"));
      bool isPublic = true, isDefault = false, field = false;
      if (Peek().Is("public") || Peek().Is("private")) {
        isPublic = Next().Is("public");
        // Default is looked for after Public alone.
        if (isPublic && Peek().Is("default")) {
          Next();
          isDefault = true;
        }
        field = true;
      } else if (Peek().Is("dim")) {
        Next();
        field = true;
      }
      if (Peek().Is("sub") || Peek().Is("function") || Peek().Is("property")) {
        auto proc = ParseProcedure();
        proc->isPublic = isPublic;
        proc->isDefault = isDefault;
        // Default fits a Function, a Property Get or a Sub; Property Let and Set are refused.
        if (isDefault && proc->kind != TProcedure::Kind::Function && proc->kind != TProcedure::Kind::PropertyGet &&
            proc->kind != TProcedure::Kind::Sub)
          Fail(ScriptErr::SyntaxError, QStringLiteral("Syntax error"));
        cls->procedures.push_back(proc);
      } else if (field && !isDefault) {
        // Items are added one by one and compared with the fields so far, so "Dim a, A" fails as
        // well as a repeat on a later line.
        for (TDimItem& item : ParseDimList(false)) {
          for (const TDimItem& other : cls->fields)
            if (other.name.compare(item.name, Qt::CaseInsensitive) == 0)
              Fail(ScriptErr::NameRedefined, QStringLiteral("Name redefined"));
          cls->fields.push_back(std::move(item));
          // Runs parallel to fields: index n in both describes the same field, so they must grow
          // together.
          cls->fieldIsPublic.push_back(isPublic);
        }
      } else {
        Expected(QStringLiteral("'End Class'"));
      }
      ExpectEndOfStatement();
      SkipEnds();
    }
    Next();
    Next();
    return cls;
  }

  // Reads a Sub, Function or Property from its keyword to its End line. A Public, Private or
  // Default before it was read by the caller, who sets those flags afterwards.
  std::shared_ptr<TProcedure> ParseProcedure() {
    auto proc = std::make_shared<TProcedure>();
    proc->line = Peek().line;
    const TScriptToken& head = Next();
    // These two must change together: closing is the word that ends the body, expected the text of
    // the error if it is missing.
    const char* closing = "sub";
    const char* expected = "'End Sub'";
    if (head.Is("function")) {
      proc->kind = TProcedure::Kind::Function;
      proc->isFunction = true;
      closing = "function";
      expected = "'End Function'";
    } else if (head.Is("property")) {
      if (Peek().Is("get")) proc->kind = TProcedure::Kind::PropertyGet;
      else if (Peek().Is("let")) proc->kind = TProcedure::Kind::PropertyLet;
      else if (Peek().Is("set")) proc->kind = TProcedure::Kind::PropertySet;
      else Expected(QStringLiteral("'Get', 'Let' or 'Set'"));
      Next();
      // Property Get returns a value and so counts as a function; Let and Set do not.
      proc->isFunction = proc->kind == TProcedure::Kind::PropertyGet;
      closing = "property";
      expected = "'End Property'";
    }
    proc->name = ExpectName();
    if (AcceptOp("(")) {
      if (!Peek().IsOp(")")) {
        do {
          TParam param;
          if (Peek().Is("byval")) {
            Next();
            // ByVal alone changes the parameter. ByRef is read and leaves the field at its initial
            // value, as does a parameter with neither word.
            param.byRef = false;
          } else if (Peek().Is("byref")) {
            Next();
          }
          param.name = ExpectName();
          // The empty parentheses of an array parameter, "a()", are read and leave no trace in the
          // tree.
          if (AcceptOp("(")) ExpectOp(")");
          for (const TParam& other : proc->params)
            if (other.name.compare(param.name, Qt::CaseInsensitive) == 0)
              Fail(ScriptErr::NameRedefined, QStringLiteral("Name redefined"));
          proc->params.push_back(param);
        } while (AcceptOp(","));
      }
      ExpectOp(")");
    }
    // Let and Set receive the assigned value as a parameter, so an empty list cannot work.
    if ((proc->kind == TProcedure::Kind::PropertyLet || proc->kind == TProcedure::Kind::PropertySet) &&
        proc->params.empty())
      Fail(ScriptErr::SyntaxError, QStringLiteral("Property Let or Set must have at least one argument"));
    ExpectEndOfStatement();
    // A Function closed by End Sub does not match closing, and ParseBlock then reports the missing
    // 'End Function'.
    proc->body = ParseBlock([&] { return Peek().Is("end") && Peek(1).Is(closing); }, expected);
    Next();
    Next();
    return proc;
  }

  // Statements up to the token for which isEnd is true (left unread).
  template <class IsEnd>
  TBlock ParseBlock(IsEnd isEnd, const char* expected) {
    TBlock block;
    SkipEnds();
    while (!isEnd()) {
      // isEnd was tested first, so the block's own closing word never gets here. A word that
      // starts or ends a procedure or class means that the closing word is missing: an If left
      // open in a Sub is reported as 'End If' at the End Sub.
      if (AtEnd() || Peek().Is("sub") || Peek().Is("function") || Peek().Is("class") ||
          (Peek().Is("end") && (Peek(1).Is("sub") || Peek(1).Is("function") || Peek(1).Is("property") ||
                                Peek(1).Is("class"))))
        Expected(QLatin1String(expected));
      block.push_back(ParseStatement());
      if (!AtStatementEnd()) Expected(QStringLiteral("end of statement"), ScriptErr::ExpectedEndOfStatement);
      SkipEnds();
    }
    return block;
  }

  std::vector<TDimItem> ParseDimList(bool redim) {
    std::vector<TDimItem> items;
    do {
      TDimItem item;
      item.line = Peek().line;
      item.name = ExpectName();
      if (AcceptOp("(")) {
        item.isArray = true;
        if (!Peek().IsOp(")")) {
          // Dim takes literal bounds, ReDim any expression. "Dim a(2, 3)" yields two bounds; "Dim
          // a()" is an array with none.
          do item.bounds.push_back(redim ? ParseExpression() : ParseConstant());
          while (AcceptOp(","));
        }
        ExpectOp(")");
      }
      // "ReDim a" and "ReDim a()" both end here, because a new size is the point of the statement.
      if (redim && item.bounds.empty()) Expected(QStringLiteral("'('"));
      items.push_back(std::move(item));
    } while (AcceptOp(","));
    return items;
  }

  // Hands each name and value to the callback, so the same loop can fill the module's constants or
  // those of one statement.
  template <class Add>
  void ParseConstList(Add add) {
    do {
      const QString name = ExpectName();
      ExpectOp("=");
      add(name, ParseConstant());
    } while (AcceptOp(","));
  }

  // A literal, signed numbers included: what Const values and Dim bounds take.
  TExprPtr ParseConstant() {
    const int line = Peek().line;
    bool negate = false;
    while (Peek().IsOp("-") || Peek().IsOp("+")) negate ^= Next().IsOp("-");
    TExprPtr e = ParsePrimary();
    // ParsePrimary may read more than a literal, so the kind is checked afterwards: "(5)" passes,
    // "(1 + 2)" and a name do not. The saved line keeps the error at the start of the value.
    if (e->kind != TExpr::Kind::Literal) {
      throw EScriptError(ScriptErr::ExpectedLiteral, QStringLiteral("Expected literal constant"), {}, line);
    }
    if (negate) {
      // Negation keeps the smaller integer type where the result fits. 32768 was read as a 32-bit
      // value, yet -32768 fits 16 bits. -5 becomes 32-bit first and is narrowed below, while
      // -40000 stays 32-bit. A sign before text or a Boolean is refused.
      const OleVariant& v = e->value;
      if (v.VarType() == varSmallint || v.VarType() == varInteger)
        e->value = v.ToInt64() == 32768 ? OleVariant(int16_t(-32768)) : OleVariant(int32_t(-v.ToInt64()));
      else if (v.VarType() == varDouble)
        e->value = OleVariant(-v.ToDouble());
      else
        throw EScriptError(ScriptErr::ExpectedLiteral, QStringLiteral("Expected literal constant"), {}, line);
      if (e->value.VarType() == varInteger && e->value.ToInt64() >= -32768) e->value = OleVariant(int16_t(e->value.ToInt64()));
    }
    return e;
  }

  std::unique_ptr<TStmt> NewStmt(TStmt::Kind kind, int line) {
    auto s = std::make_unique<TStmt>();
    s->kind = kind;
    s->line = line;
    return s;
  }

  // Reads one statement and leaves its line end or ':' unread, since the callers check what
  // follows. The order of the tests matters: words with a meaning of their own come before the
  // reserved word test near the end.
  std::unique_ptr<TStmt> ParseStatement() {
    const TScriptToken& t = Peek();
    const int line = t.line;
    if (t.IsOp(".")) return ParseAssignOrCall();  // a member of the With object
    if (t.kind != TTokenKind::Name) Expected(QStringLiteral("statement"), ScriptErr::ExpectedStatement);
    if (t.Is("let")) {
      Next();
      return ParseAssignOrCall();
    }
    // Me is reserved, so it has to be let through before the general test below would reject it.
    if (t.Is("me")) return ParseAssignOrCall();
    if (t.Is("with")) {
      Next();
      auto s = NewStmt(TStmt::Kind::With, line);
      s->expr = ParseExpression();
      ExpectEndOfStatement();
      s->body = ParseBlock([&] { return Peek().Is("end") && Peek(1).Is("with"); }, "'End With'");
      Next();
      Next();
      return s;
    }
    if (t.Is("erase")) {
      Next();
      auto s = NewStmt(TStmt::Kind::Erase, line);
      // Takes plain names, so members and array elements cannot be erased.
      do s->targets.push_back(NameExpr(ExpectName(), line));
      while (AcceptOp(","));
      return s;
    }
    if (t.Is("randomize")) {
      Next();
      auto s = NewStmt(TStmt::Kind::Randomize, line);
      // The seed is optional. Else is tested because in "If c Then Randomize Else x = 1" it ends
      // the statement without a line end.
      if (!AtStatementEnd() && !Peek().Is("else")) s->expr = ParseExpression();
      return s;
    }
    // Keeps Stop as a statement of kind Nothing, with its line.
    if (t.Is("stop")) {
      Next();
      return NewStmt(TStmt::Kind::Nothing, line);
    }
    if (t.Is("dim")) {
      Next();
      auto s = NewStmt(TStmt::Kind::Dim, line);
      s->dims = ParseDimList(false);
      return s;
    }
    if (t.Is("redim")) {
      Next();
      auto s = NewStmt(TStmt::Kind::ReDim, line);
      if (Peek().Is("preserve")) {
        Next();
        s->preserve = true;
      }
      s->dims = ParseDimList(true);
      return s;
    }
    if (t.Is("const")) {
      Next();
      auto s = NewStmt(TStmt::Kind::Const, line);
      ParseConstList([&](QString name, TExprPtr value) { s->constants.emplace_back(name, std::move(value)); });
      return s;
    }
    if (t.Is("set")) {
      Next();
      auto s = NewStmt(TStmt::Kind::SetAssign, line);
      s->target = ParseTarget();
      ExpectOp("=");
      s->value = ParseExpression();
      return s;
    }
    if (t.Is("if")) return ParseIf();
    if (t.Is("select")) return ParseSelect();
    if (t.Is("for")) return ParseFor();
    if (t.Is("do")) return ParseDo();
    if (t.Is("while")) {
      Next();
      auto s = NewStmt(TStmt::Kind::While, line);
      s->value = ParseExpression();
      ExpectEndOfStatement();
      s->body = ParseBlock([&] { return Peek().Is("wend"); }, "'Wend'");
      Next();
      return s;
    }
    if (t.Is("exit")) {
      Next();
      auto s = NewStmt(TStmt::Kind::Exit, line);
      if (Peek().Is("sub")) s->exitKind = TStmt::ExitKind::Sub;
      else if (Peek().Is("function")) s->exitKind = TStmt::ExitKind::Function;
      else if (Peek().Is("for")) s->exitKind = TStmt::ExitKind::For;
      else if (Peek().Is("do")) s->exitKind = TStmt::ExitKind::Do;
      else if (Peek().Is("property")) s->exitKind = TStmt::ExitKind::Property;
      else Expected(QStringLiteral("'Do', 'For', 'Function', 'Property' or 'Sub'"));
      Next();
      return s;
    }
    if (t.Is("on")) {
      Next();
      ExpectKeyword("error");
      if (Peek().Is("resume")) {
        Next();
        ExpectKeyword("next");
        return NewStmt(TStmt::Kind::OnErrorResumeNext, line);
      }
      ExpectKeyword("goto");
      // The label must be the integer literal 0; another number or a name is an error.
      if (Peek().kind != TTokenKind::Integer || Peek().number != 0) Expected(QStringLiteral("'0'"));
      Next();
      return NewStmt(TStmt::Kind::OnErrorGoto0, line);
    }
    if (t.Is("call")) {
      Next();
      auto s = NewStmt(TStmt::Kind::Call, line);
      // After Call the parentheses are the argument list, so "Call Foo(1, 2)" is valid with two
      // arguments and none is marked as parenthesised. "Call Foo" gets an empty list.
      TExprPtr callee = ParsePostfix();
      if (callee->kind != TExpr::Kind::Call) callee = MakeCall(std::move(callee), {}, line);
      s->expr = std::move(callee);
      return s;
    }
    // Catches words that are out of place here, such as Loop, Then or a stray End.
    if (IsReserved(t.text)) Expected(QStringLiteral("statement"), ScriptErr::ExpectedStatement);
    return ParseAssignOrCall();
  }

  TExprPtr ParseTarget() {
    TExprPtr target = ParsePostfix();
    if (target->kind == TExpr::Kind::Literal) Fail(ScriptErr::IllegalAssignment, QStringLiteral("Illegal assignment"));
    return target;
  }

  // One node kind serves both calls and array indexing, because "a(1)" looks the same for either;
  // the parser does not know which it is.
  static TExprPtr MakeCall(TExprPtr callee, std::vector<TExprPtr> args, int line) {
    auto call = std::make_unique<TExpr>();
    call->kind = TExpr::Kind::Call;
    call->line = line;
    call->left = std::move(callee);
    call->args = std::move(args);
    return call;
  }

  // Tells "x.y = 1" from "x.y 1" by reading the chain first and looking at the token after it. If
  // arguments follow without parentheses, the chain is dropped and read a second time; that is
  // possible because reading changes nothing but m_pos.
  std::unique_ptr<TStmt> ParseAssignOrCall() {
    const int line = Peek().line;
    const size_t start = m_pos;
    TExprPtr chain = ParsePostfix();
    // The first "=" assigns and later ones compare: "x = y = 2" stores the result of y = 2 in x.
    // The target may be a Call node, as in "a(1) = 5".
    if (Peek().IsOp("=")) {
      Next();
      auto s = NewStmt(TStmt::Kind::Assign, line);
      s->target = std::move(chain);
      s->value = ParseExpression();
      return s;
    }
    auto s = NewStmt(TStmt::Kind::Call, line);
    // Else ends the statement as well, for the one-line If.
    if (AtStatementEnd() || Peek().Is("else")) {
      if (chain->kind == TExpr::Kind::Call) {
        // "S (x)" passes x by value; "S(x, y)" is not a call statement.
        if (chain->args.size() >= 2)
          throw EScriptError(ScriptErr::ParenthesesInSubCall, QStringLiteral("Cannot use parentheses when calling a Sub"),
                             {}, line);
        if (chain->args.size() == 1) chain->args[0]->parens = true;
      }
      // A bare name or member such as "Foo" is wrapped in a call without arguments, so a Call
      // statement holds a Call node in either case.
      s->expr = chain->kind == TExpr::Kind::Call ? std::move(chain) : MakeCall(std::move(chain), {}, line);
      return s;
    }
    // "Foo a, b" or "Foo (a) & b": the callee is the chain without a
    // trailing parenthesised part; the rest is the argument list.
    m_pos = start;
    // For "Foo (a) & b" the first reading took Foo(a) and met "&". This one stops after Foo, so
    // "(a) & b" becomes a single argument.
    TExprPtr callee = ParsePostfix(true);
    std::vector<TExprPtr> args;
    do args.push_back(ParseArgument());
    while (AcceptOp(","));
    s->expr = MakeCall(std::move(callee), std::move(args), line);
    return s;
  }

  std::unique_ptr<TStmt> ParseIf() {
    const int line = Next().line;
    auto s = NewStmt(TStmt::Kind::If, line);
    TExprPtr cond = ParseExpression();
    ExpectKeyword("then");
    // What follows Then chooses the form: a statement end means a block closed by End If, anything
    // else the one-line form, which has no End If.
    if (!AtStatementEnd()) {
      // One-line form: If c Then a : b Else d : e
      TBlock thenBody = ParseLineStatements();
      s->branches.emplace_back(std::move(cond), std::move(thenBody));
      // In "If a Then If b Then x Else y" the inner If reads the Else first, so it belongs to the
      // nearest If.
      if (Peek().Is("else")) {
        Next();
        s->hasElse = true;
        s->elseBody = ParseLineStatements();
      }
      return s;
    }
    ExpectEndOfStatement();
    auto branchEnd = [&] { return Peek().Is("elseif") || Peek().Is("else") || (Peek().Is("end") && Peek(1).Is("if")); };
    s->branches.emplace_back(std::move(cond), ParseBlock(branchEnd, "'End If'"));
    while (Peek().Is("elseif")) {
      Next();
      TExprPtr c = ParseExpression();
      ExpectKeyword("then");
      ExpectEndOfStatement();
      s->branches.emplace_back(std::move(c), ParseBlock(branchEnd, "'End If'"));
    }
    if (Peek().Is("else")) {
      Next();
      s->hasElse = true;
      // The last block ends at End If alone, so a second Else or an ElseIf after Else is an error.
      s->elseBody = ParseBlock([&] { return Peek().Is("end") && Peek(1).Is("if"); }, "'End If'");
    }
    // ParseBlock returns only at a closing word and the Else and ElseIf forms are used up, so the
    // next two tokens are certain to be End and If.
    Next();
    Next();
    return s;
  }

  // Statements of one line, separated by ':', up to the line end or an Else.
  TBlock ParseLineStatements() {
    TBlock body;
    // At least one statement is required, so an Else with nothing after it on the line fails.
    body.push_back(ParseStatement());
    while (IsColon() && !Peek(1).Is("else") && Peek(1).kind != TTokenKind::EndOfFile) {
      Next();
      body.push_back(ParseStatement());
    }
    // Drops the colon in "x = 1 : Else y = 2", so that the caller finds the Else next.
    if (IsColon() && Peek(1).Is("else")) Next();
    return body;
  }
  // A line break and a colon share one token kind, and the text tells them apart. The one-line If
  // depends on this, as a line break ends it and a colon does not.
  bool IsColon() const { return Peek().kind == TTokenKind::EndOfStatement && Peek().text == u":"; }

  std::unique_ptr<TStmt> ParseSelect() {
    const int line = Next().line;
    ExpectKeyword("case");
    auto s = NewStmt(TStmt::Kind::Select, line);
    s->value = ParseExpression();
    ExpectEndOfStatement();
    SkipEnds();
    auto caseEnd = [&] { return Peek().Is("case") || (Peek().Is("end") && Peek(1).Is("select")); };
    while (Peek().Is("case")) {
      Next();
      if (Peek().Is("else")) {
        Next();
        // The end is optional, so "Case Else x = 1" on one line works as well as a colon or a new
        // line.
        AcceptStatementEnd();
        s->hasElse = true;
        // This block stops at End Select and not at Case, which makes Case Else the last one; a
        // Case after it is refused as a statement.
        s->elseBody = ParseBlock([&] { return Peek().Is("end") && Peek(1).Is("select"); }, "'End Select'");
        break;
      }
      TCaseClause clause;
      // One clause can list several values, as in "Case 1, 2, 3".
      do clause.values.push_back(ParseExpression());
      while (AcceptOp(","));
      AcceptStatementEnd();
      clause.body = ParseBlock(caseEnd, "'End Select'");
      s->cases.push_back(std::move(clause));
    }
    // Reached with another token if something other than Case follows the Select line.
    if (!(Peek().Is("end") && Peek(1).Is("select"))) Expected(QStringLiteral("'End Select'"));
    Next();
    Next();
    return s;
  }

  void AcceptStatementEnd() {
    if (Peek().kind == TTokenKind::EndOfStatement) Next();
  }

  TExprPtr NameExpr(const QString& name, int line) {
    auto e = std::make_unique<TExpr>();
    e->kind = TExpr::Kind::Name;
    e->name = name;
    e->line = line;
    return e;
  }

  std::unique_ptr<TStmt> ParseFor() {
    const int line = Next().line;
    if (Peek().Is("each")) {
      Next();
      auto s = NewStmt(TStmt::Kind::ForEach, line);
      // The loop variable is a plain name; a member or an array element is not accepted.
      s->target = NameExpr(ExpectName(), line);
      ExpectKeyword("in");
      s->value = ParseExpression();
      ExpectEndOfStatement();
      s->body = ParseBlock([&] { return Peek().Is("next"); }, "'Next'");
      Next();
      return s;
    }
    auto s = NewStmt(TStmt::Kind::For, line);
    s->target = NameExpr(ExpectName(), line);
    ExpectOp("=");
    s->value = ParseExpression();
    ExpectKeyword("to");
    s->limit = ParseExpression();
    // step stays null when the word is left out, so the code that runs the loop must supply the
    // default.
    if (Peek().Is("step")) {
      Next();
      s->step = ParseExpression();
    }
    ExpectEndOfStatement();
    s->body = ParseBlock([&] { return Peek().Is("next"); }, "'Next'");
    Next();
    // The optional name is read and dropped, without comparing it with the loop variable. Reserved
    // words are left alone, since they may belong to what follows, such as an Else.
    if (Peek().kind == TTokenKind::Name && !IsReserved(Peek().text)) Next();  // Next i
    return s;
  }

  std::unique_ptr<TStmt> ParseDo() {
    const int line = Next().line;
    auto s = NewStmt(TStmt::Kind::Do, line);
    // The condition may stand at Do or at Loop. With neither, value stays null and the loop has no
    // condition of its own.
    if (Peek().Is("while") || Peek().Is("until")) {
      s->untilCondition = Next().Is("until");
      s->value = ParseExpression();
    }
    ExpectEndOfStatement();
    s->body = ParseBlock([&] { return Peek().Is("loop"); }, "'Loop'");
    Next();
    if (Peek().Is("while") || Peek().Is("until")) {
      // A value already set means that Do had a condition, and a second one is refused.
      if (s->value) Expected(QStringLiteral("end of statement"), ScriptErr::ExpectedEndOfStatement);
      s->untilCondition = Next().Is("until");
      s->conditionAtEnd = true;
      s->value = ParseExpression();
    }
    return s;
  }

  // Expressions, lowest precedence first.
  TExprPtr Binary(const QString& op, TExprPtr l, TExprPtr r, int line) {
    auto e = std::make_unique<TExpr>();
    e->kind = TExpr::Kind::Binary;
    e->name = op;
    e->line = line;
    e->left = std::move(l);
    e->right = std::move(r);
    return e;
  }

  TExprPtr ParseExpression() { return ParseLogical(0); }

  // The level is an index into ops, from the weakest operator to the strongest, and level 5 goes
  // on to Not. "a Or b And c" becomes a Or (b And c), as And is at level 4 and Or at 3. The node
  // gets the spelling of the table, so AND in the source is stored as "and".
  TExprPtr ParseLogical(int level) {
    static const char* const ops[] = {"imp", "eqv", "xor", "or", "and"};
    if (level == 5) return ParseNot();
    TExprPtr left = ParseLogical(level + 1);
    while (Peek().Is(ops[level])) {
      const int line = Next().line;
      left = Binary(QLatin1String(ops[level]), std::move(left), ParseLogical(level + 1), line);
    }
    return left;
  }

  TExprPtr ParseNot() {
    // Not is weaker than the comparisons: "Not a = b" means Not (a = b). The recursion allows "Not
    // Not a".
    if (Peek().Is("not")) {
      const int line = Next().line;
      auto e = std::make_unique<TExpr>();
      e->kind = TExpr::Kind::Unary;
      e->name = QStringLiteral("not");
      e->line = line;
      e->left = ParseNot();
      return e;
    }
    return ParseComparison();
  }

  TExprPtr ParseComparison() {
    TExprPtr left = ParseConcat();
    // Comparisons group from the left, so "a = b = c" compares the result of a = b with c.
    for (;;) {
      const TScriptToken& t = Peek();
      if (t.Is("is")) {
        const int line = Next().line;
        left = Binary(QStringLiteral("is"), std::move(left), ParseConcat(), line);
      } else if (t.kind == TTokenKind::Operator &&
                 (t.text == u"=" || t.text == u"<>" || t.text == u"<" || t.text == u">" || t.text == u"<=" ||
                  t.text == u">=")) {
        const QString op = t.text;
        const int line = Next().line;
        left = Binary(op, std::move(left), ParseConcat(), line);
      } else {
        return left;
      }
    }
  }

  // Joining text is weaker than arithmetic: "n" & 1 + 2 joins "n" and 3.
  TExprPtr ParseConcat() {
    TExprPtr left = ParseAdditive();
    while (Peek().IsOp("&")) {
      const int line = Next().line;
      left = Binary(QStringLiteral("&"), std::move(left), ParseAdditive(), line);
    }
    return left;
  }

  // Building onto left in the loop groups from the left: 10 - 3 - 2 is 5, not 9.
  TExprPtr ParseAdditive() {
    TExprPtr left = ParseMod();
    while (Peek().IsOp("+") || Peek().IsOp("-")) {
      const QString op = Peek().text;
      const int line = Next().line;
      left = Binary(op, std::move(left), ParseMod(), line);
    }
    return left;
  }

  // Mod has a level of its own below the divisions: 10 Mod 3 * 2 is 10 Mod 6, that is 4.
  TExprPtr ParseMod() {
    TExprPtr left = ParseIntDiv();
    while (Peek().Is("mod")) {
      const int line = Next().line;
      left = Binary(QStringLiteral("mod"), std::move(left), ParseIntDiv(), line);
    }
    return left;
  }

  TExprPtr ParseIntDiv() {
    TExprPtr left = ParseMultiplicative();
    while (Peek().IsOp("\\")) {
      const int line = Next().line;
      left = Binary(QStringLiteral("\\"), std::move(left), ParseMultiplicative(), line);
    }
    return left;
  }

  TExprPtr ParseMultiplicative() {
    TExprPtr left = ParseUnary();
    while (Peek().IsOp("*") || Peek().IsOp("/")) {
      const QString op = Peek().text;
      const int line = Next().line;
      left = Binary(op, std::move(left), ParseUnary(), line);
    }
    return left;
  }

  // A sign is weaker than a power and stronger than a product: -2 ^ 2 is -(2 ^ 2), that is -4. A
  // plus also gets a node.
  TExprPtr ParseUnary() {
    if (Peek().IsOp("-") || Peek().IsOp("+")) {
      const QString op = Peek().text;
      const int line = Next().line;
      auto e = std::make_unique<TExpr>();
      e->kind = TExpr::Kind::Unary;
      e->name = op;
      e->line = line;
      e->left = ParseUnary();
      return e;
    }
    return ParsePower();
  }

  // Powers group from the left: 2 ^ 3 ^ 2 is 8 ^ 2, that is 64.
  TExprPtr ParsePower() {
    TExprPtr left = ParsePrimary();
    while (Peek().IsOp("^")) {
      const int line = Next().line;
      TExprPtr right;
      // A signed exponent needs ParseUnary, as ParsePrimary takes no sign. It also takes in a
      // power that follows, so 2 ^ -2 ^ 2 is 2 ^ -(2 ^ 2).
      if (Peek().IsOp("-") || Peek().IsOp("+")) right = ParseUnary();
      else right = ParsePrimary();
      left = Binary(QStringLiteral("^"), std::move(left), std::move(right), line);
    }
    return left;
  }

  TExprPtr Literal(const OleVariant& value, int line) {
    auto e = std::make_unique<TExpr>();
    e->kind = TExpr::Kind::Literal;
    e->value = value;
    e->line = line;
    return e;
  }

  TExprPtr ParsePrimary() {
    const TScriptToken& t = Peek();
    const int line = t.line;
    switch (t.kind) {
      case TTokenKind::Integer: {
        // The smallest fitting type is chosen: 32767 is 16-bit, 32768 is 32-bit. The cast relies
        // on the lexer using Integer just for numbers within 32 bits.
        const double v = Next().number;
        if (v >= -32768 && v <= 32767) return Literal(OleVariant(int16_t(v)), line);
        return Literal(OleVariant(int32_t(v)), line);
      }
      case TTokenKind::Float: return Literal(OleVariant(Next().number), line);
      case TTokenKind::String: return Literal(OleVariant(Next().text), line);
      case TTokenKind::Date: return Literal(OleVariant::FromDate(Next().number), line);
      case TTokenKind::Operator:
        if (t.IsOp("(")) {
          Next();
          TExprPtr inner = ParseExpression();
          ExpectOp(")");
          // No node is added for parentheses; the mark on the inner expression is what remains of
          // them, and ParseAssignOrCall sets the same mark for "S (x)".
          inner->parens = true;
          return inner;
        }
        if (t.IsOp(".")) return ParsePostfix();
        Expected(QStringLiteral("expression"));
      case TTokenKind::Name:
        if (t.Is("true")) return Next(), Literal(OleVariant(true), line);
        if (t.Is("false")) return Next(), Literal(OleVariant(false), line);
        if (t.Is("empty")) return Next(), Literal(OleVariant(), line);
        if (t.Is("null")) return Next(), Literal(OleVariant::Null(), line);
        // Nothing is an object value with a null pointer, which keeps it distinct from Empty and
        // Null above.
        if (t.Is("nothing")) return Next(), Literal(OleVariant(static_cast<IDispatch*>(nullptr)), line);
        if (t.Is("me")) return ParsePostfix();
        // Reads the class name and stops, so no argument list or member can follow directly.
        if (t.Is("new")) {
          Next();
          auto e = std::make_unique<TExpr>();
          e->kind = TExpr::Kind::New;
          e->line = line;
          e->name = ExpectName();
          return e;
        }
        if (IsReserved(t.text)) Expected(QStringLiteral("expression"));
        return ParsePostfix();
      default: Expected(QStringLiteral("expression"));
    }
  }

  // A name followed by members and argument lists. With stopBeforeArgs, a
  // parenthesised part that is followed by more than an end of statement is
  // left unread (it starts the arguments of a statement call).
  TExprPtr ParsePostfix(bool stopBeforeArgs = false) {
    const int line = Peek().line;
    TExprPtr e;
    // For a leading dot the With object gets a node of its own and the dot stays unread, so the
    // loop below reads it as an ordinary member access. Me is a word and has to be read here.
    if (Peek().IsOp(".") || Peek().Is("me")) {
      e = std::make_unique<TExpr>();
      e->kind = Peek().IsOp(".") ? TExpr::Kind::WithObject : TExpr::Kind::Me;
      e->line = line;
      if (e->kind == TExpr::Kind::Me) Next();
    } else {
      e = NameExpr(ExpectName(), line);
    }
    // Each round wraps e in one more node, so "a.b(1).c" becomes member c of a call with argument
    // 1 on member b of a.
    for (;;) {
      // "a.b" is a member of a; "Echo .b" passes a member of the With object.
      if (Peek().IsOp(".") && (!Peek().blankBefore || e->kind == TExpr::Kind::WithObject)) {
        // The With object is exempt from the blank test because its dot usually follows
        // indentation or a blank. After this round e is a Member, so the exemption covers the
        // first dot alone.
        Next();
        auto m = std::make_unique<TExpr>();
        m->kind = TExpr::Kind::Member;
        m->line = Peek().line;
        // Reserved words are allowed after a dot, so members named End or Select can be reached.
        if (Peek().kind != TTokenKind::Name) Expected(QStringLiteral("identifier"), ScriptErr::ExpectedIdentifier);
        m->name = Next().text;
        m->left = std::move(e);
        e = std::move(m);
      } else if (Peek().IsOp("(")) {
        if (stopBeforeArgs) {
          // Looks behind the parentheses and goes back. In "list(3).Add x" a dot follows, so (3)
          // belongs to the chain; in "Foo (1), 2" a comma follows, so (1) starts the arguments.
          const size_t save = m_pos;
          SkipParens();
          const bool chainGoesOn = Peek().IsOp(".") || Peek().IsOp("(");
          m_pos = save;
          if (!chainGoesOn) return e;
        }
        Next();
        std::vector<TExprPtr> args;
        if (!Peek().IsOp(")")) {
          do args.push_back(ParseArgument());
          while (AcceptOp(","));
        }
        ExpectOp(")");
        e = MakeCall(std::move(e), std::move(args), line);
      } else {
        return e;
      }
    }
  }

  // An argument; one left out ("F(1, , 3)") is Empty.
  TExprPtr ParseArgument() {
    // Also covers a leading gap in a statement call, as in "Foo , 2". A comma at the end of the
    // line still fails, because an expression is expected there.
    if (Peek().IsOp(",") || Peek().IsOp(")")) return Literal(OleVariant(), Peek().line);
    return ParseExpression();
  }

  // Must start at an opening parenthesis. Nested pairs are counted, and an unclosed one stops at
  // the statement end, leaving the error to the real parse.
  void SkipParens() {
    int depth = 0;
    do {
      if (Peek().IsOp("(")) ++depth;
      else if (Peek().IsOp(")")) --depth;
      else if (AtStatementEnd()) return;
      Next();
    } while (depth > 0);
  }

  std::vector<TScriptToken> m_tokens;
  // Index of the next unread token. ParseAssignOrCall and ParsePostfix save it and set it back to
  // read a part again.
  size_t m_pos = 0;
};

}  // namespace

// The whole source is split into tokens first, so an unterminated string on the last line is
// reported before a syntax error on the first.
TParsedCode ParseScript(const QString& source, bool statements) {
  return TParser(TokenizeScript(source)).ParseModule(statements);
}

TExprPtr ParseScriptExpression(const QString& source) { return TParser(TokenizeScript(source)).ParseLoneExpression(); }
