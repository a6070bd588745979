/*
 * Builds the exception that carries a script error's number, description and place, and holds the
 * fixed texts for error numbers. ScriptFail throws with no place; SetPlace later adds module and
 * line while the exception is on its way up. Constructor and SetPlace both finish in
 * UpdateMessage, which composes the message from the stored fields, so the message and the fields
 * agree. ScriptErrorText is a plain lookup that needs no exception object.
 */
#include "platform/script/ScriptError.h"

#include "platform/script/ScriptEngine.h"

// A line of 0, the default, means that the place is not known yet. The base class first gets the
// bare description; the fields must be set before UpdateMessage reads them to replace it.
EScriptError::EScriptError(int number, const QString& description, const QString& module, int line)
    : Exception(description), m_number(number), m_description(description), m_module(module), m_line(line) {
  UpdateMessage();
}

void EScriptError::SetPlace(const QString& module, int line) {
  if (m_line > 0) return;
  m_module = module;
  m_line = line;
  UpdateMessage();
}

void EScriptError::UpdateMessage() {
  // The line decides first: without one, a stored module is not shown either. A line with an empty
  // module is a normal state, as TokenizeScript throws with just a line.
  if (m_line <= 0)
    SetMessage(m_description);
  else if (m_module.isEmpty())
    SetMessage(QStringLiteral("%1 (line %2)").arg(m_description).arg(m_line));
  else
    SetMessage(QStringLiteral("%1 (module %2, line %3)").arg(m_description, m_module).arg(m_line));
}

// Leaves the line at 0, which is what lets SetPlace take effect later.
void ScriptFail(int number, const QString& description) { throw EScriptError(number, description); }

// Accepts any number. Not all ScriptErr constants have a case: ExpectedIdentifier (1010), for one,
// gets the default text, and the lexer passes its own description with it.
QString ScriptErrorText(int number) {
  switch (number) {
    case 7: return QStringLiteral("Out of memory");
    case ScriptErr::ArrayFixed: return QStringLiteral("This array is fixed or temporarily locked");
    // The same value as ScriptErr::OutOfStack; a second case using the constant would be a
    // duplicate label and not compile.
    case 28: return QStringLiteral("Out of stack space");
    case 35: return QStringLiteral("Sub or Function not defined");
    case 48: return QStringLiteral("Error in loading DLL");
    case 51: return QStringLiteral("Internal error");
    case 53: return QStringLiteral("File not found");
    case 57: return QStringLiteral("Device I/O error");
    case 58: return QStringLiteral("File already exists");
    case 61: return QStringLiteral("Disk full");
    case 67: return QStringLiteral("Too many files");
    case 70: return QStringLiteral("Permission denied");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case ScriptErr::ObjectNotSet: return QStringLiteral("Object variable not set");
    case 92: return QStringLiteral("For loop not initialized");
    case 322: return QStringLiteral("Can't create necessary temporary file");
    case 429: return QStringLiteral("ActiveX component can't create object");
    case 430: return QStringLiteral("Class doesn't support Automation");
    case 432: return QStringLiteral("File name or class name not found during Automation operation");
    case 440: return QStringLiteral("Automation error");
    case 445: return QStringLiteral("Object doesn't support this action");
    case 446: return QStringLiteral("Object doesn't support named arguments");
    case 447: return QStringLiteral("Object doesn't support current locale setting");
    case 448: return QStringLiteral("Named argument not found");
    case 449: return QStringLiteral("Argument not optional");
    case 451: return QStringLiteral("Object not a collection");
    case 453: return QStringLiteral("Specified DLL function not found");
    case 455: return QStringLiteral("Code resource lock error");
    case 457: return QStringLiteral("This key is already associated with an element of this collection");
    case 458: return QStringLiteral("Variable uses an Automation type not supported in VBScript");
    case 462: return QStringLiteral("The remote server machine does not exist or is unavailable");
    case 481: return QStringLiteral("Invalid picture");
    case 502: return QStringLiteral("Object not safe for scripting");
    case 503: return QStringLiteral("Object not safe for initializing");
    case 504: return QStringLiteral("Object not safe for creating");
    case 505: return QStringLiteral("Invalid or unqualified reference");
    case ScriptErr::ClassNotDefined: return QStringLiteral("Class not defined");
    case 507: return QStringLiteral("An exception occurred");
    case 5016: return QStringLiteral("Regular Expression object expected");
    case 5017: return QStringLiteral("Syntax error in regular expression");
    case 5018: return QStringLiteral("Unexpected quantifier");
    case 5019: return QStringLiteral("Expected ']' in regular expression");
    case 5020: return QStringLiteral("Expected ')' in regular expression");
    case 5021: return QStringLiteral("Invalid range in character set");
    // From here on the cases are not in numeric order (InvalidCall is 5, Overflow 6), so look
    // through these too before adding a low number.
    case ScriptErr::SyntaxError: return QStringLiteral("Syntax error");
    case ScriptErr::ParenthesesInSubCall: return QStringLiteral("Cannot use parentheses when calling a Sub");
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
