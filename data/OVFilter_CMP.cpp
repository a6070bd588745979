// The filter tree.
//
// - `OVFilter_CMP`: the filter tree (`TOVFilter` and its field, index and logical nodes), grown to the left,
//   sub-trees on a stack. Names and texts reach the library through owned conversions. A string value without
//   ExactMatch is a wildcard pattern (`*`, `?`) sent as an unanchored expression (anchored with `Anchored`, as the
//   table's case-insensitive `Locate` sets it) with letters as `[lL]` classes and every other special character
//   escaped; the text sent follows ExactMatch when the condition is built. Stored as "Nodes" (a node record is a
//   list); a string node adds ExactMatch and ValueIsField after its text (a record without them reads as a
//   pattern), and `Assign` and `Equals` take both flags into account.

#include "data/OVFilter_CMP.h"

#include <memory>

#include "data/OVTableBase.h"
#include "foundation/OVDateConversion_UNT.h"
#include "platform/vcl/Filer.h"

namespace {

// Builds a tree of filter conditions, turns it into a condition handle of the data library and
// stores it through the form reader and writer. TOVFilter owns the tree through its root and the
// stack of trees set aside, inner nodes own their children, and a node being deleted first
// detaches itself from its parent or the root. A field node converts a value by its field type, so
// the name is set first, then the flags, then the value; copying and reading keep to this order.
// Conversion runs down from the root and joins the children's handles on the way back.
constexpr int32_t kStringType = OA_TYPE_STRING;

// A wildcard pattern as an unanchored regular expression: * any text, ? one
// character, letters in either case, every other character itself.
QString PatternToRegularExpression(const QString& pattern) {
  // These are the ASCII characters with a meaning in an expression, apart from * and ?, which the
  // loop handles before it looks here. The pattern "5.a*" becomes "5\.[aA].*".
  static const QString special = QStringLiteral("$()+.[\\]^{}|");
  QString expression;
  // Going by code points keeps a surrogate pair together as one character, so a letter outside the
  // 16-bit range gets one correct bracket class.
  for (const char32_t c : QStringView(pattern).toUcs4()) {
    const QString character = QString::fromUcs4(&c, 1);
    if (c == U'*') {
      expression += QStringLiteral(".*");
    } else if (c == U'?') {
      expression += u'.';
    } else if (c < 0x80 && special.contains(QChar(c))) {
      expression += u'\\' + character;
    } else {
      const char32_t lower = QChar::toLower(c), upper = QChar::toUpper(c);
      if (lower == upper) {
        expression += character;
      } else {
        expression += u'[' + QString::fromUcs4(&lower, 1) + QString::fromUcs4(&upper, 1);
        // A titlecase letter differs from both its lower and its upper form, so it is added as a
        // third member of the class.
        if (c != lower && c != upper) expression += character;
        expression += u']';
      }
    }
  }
  return expression;
}

// The type a field's description gives a condition.
int32_t TypeOfDescription(const OAFieldDescription* description) {
  // The two pseudo descriptions are compared by address before anything is read through the
  // pointer, since nothing lies where they point. An unknown field gives 0, a type for which a
  // node holds no value.
  if (description == COVIDFieldDescriptionP) return OA_TYPE_RECORD_ID;
  if (description == COVIndexCountFieldDescriptionP) return OA_TYPE_UNSIGNED_LONG;
  return IsLibraryFieldDescription(description) ? description->type : 0;
}

// Takes over the handle: the text is fetched while the condition still exists, then the condition
// is released, so the caller must not use the handle again.
QString ReleasedConditionText(OAHandle condition) {
  const QString text = ConvertAPIStringToWideString(OAGetConditionAsString(condition));
  if (condition != COVAPINullHandle) OAReleaseCondition(condition);
  return text;
}

// Compares shape as well as content: "a AND b" differs from "b AND a", and an absent node equals
// only another absent one. The class check up front is what makes the static casts below valid.
bool NodesEqual(const TOVFilterNode* a, const TOVFilterNode* b) {
  if (!a || !b) return a == b;
  if (a->ClassType() != b->ClassType()) return false;
  if (auto* x = dynamic_cast<const TOVFieldFilterNode*>(a)) {
    auto* y = static_cast<const TOVFieldFilterNode*>(b);
    return x->FieldName() == y->FieldName() && x->Operator == y->Operator && x->FieldValue() == y->FieldValue();
  }
  if (auto* x = dynamic_cast<const TOVIndexFilterNode*>(a)) {
    auto* y = static_cast<const TOVIndexFilterNode*>(b);
    return x->IndexName() == y->IndexName() && x->Operator == y->Operator && NodesEqual(x->SubFilter(), y->SubFilter());
  }
  auto* x = static_cast<const TOVLogicalFilterNode*>(a);
  auto* y = static_cast<const TOVLogicalFilterNode*>(b);
  return x->Operator == y->Operator && NodesEqual(x->Left(), y->Left()) && NodesEqual(x->Right(), y->Right());
}

}  // namespace

// ---- TOVFilterNode

TOVFilterNode::~TOVFilterNode() {
  // Clears the one pointer that leads to this node, so that neither a parent nor the filter is
  // left with a dangling one. A tree set aside on the stack has no parent and is not the root, so
  // nothing is changed for it.
  if (m_parent)
    m_parent->RemoveChild(this);
  else if (m_filter && m_filter->m_root == this)
    m_filter->m_root = nullptr;
}

// Puts the new node where this one hangs, under the old parent or at the root, and makes it this
// node's parent. The new node's own child slot is not filled here; the caller has to do that, or
// the tree is linked upwards only.
void TOVFilterNode::InsertParent(TOVFilterNode* node) {
  if (!node) return;
  if (TOVFilterNode* oldParent = m_parent) {
    oldParent->ReplaceChild(this, node);
  } else {
    node->SetParent(nullptr);
    if (m_filter && m_filter->m_root == this) m_filter->m_root = node;
  }
  m_parent = node;
}

QString TOVFilterNode::AsString() { return ReleasedConditionText(GetAsAPICondition()); }

// ---- TOVFieldFilterNode

TOVFieldFilterNode::TOVFieldFilterNode(TOVFilter* filter, TOVFilterNode* parent) : TOVFilterNode(filter, parent) {
  ClearFieldValue();
}

void TOVFieldFilterNode::SetFieldName(const QString& name) {
  if (name == m_fieldName) return;
  m_fieldName = name;
  TOVTableBase* table = Filter() ? Filter()->Table() : nullptr;
  // While the table is being loaded its descriptions are not consulted; ReadNode takes the type
  // from the stored record instead.
  if (table && table->IsStreaming()) return;
  SetFieldType(m_valueIsField ? kStringType : TypeOfDescription(table ? table->FindFieldDescription(name) : nullptr));
}

// A new type drops the value, since the old one was stored in another member of the union. The
// same type returns early and keeps it, so renaming to a field of equal type does not lose the
// value.
void TOVFieldFilterNode::SetFieldType(int32_t type) {
  if (type == m_fieldType) return;
  ClearFieldValue();
  m_fieldType = type;
  ResetToNull();
  if (type != kStringType) m_valueIsField = false;
}

void TOVFieldFilterNode::ClearFieldValue() {
  if (!m_isNull) ResetToNull();
}

// Gives m_value the null of its type, so it can be passed to the library even when no value was
// set. SetFieldValue relies on this for the signed integer types, where it compares the new number
// with the null left here.
void TOVFieldFilterNode::ResetToNull() {
  m_value = OAField{};
  m_value.type = m_fieldType;
  m_heldText.clear();
  m_valueText.clear();
  m_valueFieldName.clear();
  switch (m_fieldType) {
    case OA_TYPE_RECORD_ID:
    case OA_TYPE_REFERENCE:
      m_value.value.asInt = COVAPIInvalidRecordID;
      break;
    case OA_TYPE_DURATION:
      m_value.value.asInt = COVAPIInvalidDuration;
      break;
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY:
      m_value.value.asDouble = COVAPIInvalidDouble;
      break;
    case OA_TYPE_DATE_TIME:
      m_value.value.asInt64 = COVAPIInvalidDateTime;
      break;
    case kStringType:
      HoldText(QString());
      break;
    default:  // booleans (false), integers, enumerations and the unsigned types: 0
      break;
  }
  m_isNull = true;
}

// m_value keeps just a pointer to the characters, so the text must live in m_heldText for as long
// as m_value is used. Changing m_heldText in any other way would leave the pointer stale.
void TOVFieldFilterNode::HoldText(const QString& text) {
  m_heldText = text;
  m_value.value.asString = m_heldText.utf16();
}

OleVariant TOVFieldFilterNode::FieldValue() const {
  if (m_isNull) return OleVariant::Null();
  switch (m_fieldType) {
    case OA_TYPE_RECORD_ID:
    case OA_TYPE_INTEGER:
    case OA_TYPE_DURATION:
    case OA_TYPE_ENUMERATED:
    case OA_TYPE_REFERENCE:
      return OleVariant(m_value.value.asInt);
    case OA_TYPE_UNSIGNED:
    case OA_TYPE_UNSIGNED_LONG:
      // Widened to 64 bits so that a large unsigned value such as 3000000000 does not turn
      // negative.
      return OleVariant(int64_t(m_value.value.asUnsigned));
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY:
      return OleVariant(m_value.value.asDouble);
    case OA_TYPE_DATE_TIME:
      return OleVariant::FromDate(ConvertUTCToDateTime(int32_t(m_value.value.asInt64)));
    case OA_TYPE_BOOLEAN:
      return OleVariant(ConvertToBoolean(m_value.value.asInt));
    case kStringType:
      // Returns the text as it was set, not the expression in m_value; otherwise copying or
      // storing a node would turn an expression into a pattern a second time.
      return OleVariant(m_valueIsField ? m_valueFieldName : m_valueText);
    default:
      return OleVariant::Null();
  }
}

// Starts from null, so each early return and an unknown type leave the node without a value. The
// field type has to be set by now, as it picks both the conversion and the union member.
void TOVFieldFilterNode::SetFieldValue(const OleVariant& value) {
  ClearFieldValue();
  if (VarIsClear(value)) return;
  switch (m_fieldType) {
    case OA_TYPE_RECORD_ID:
    case OA_TYPE_REFERENCE:
    case OA_TYPE_INTEGER:
    case OA_TYPE_DURATION:
    case OA_TYPE_ENUMERATED: {
      const int32_t number = value.ToInteger();
      // ClearFieldValue has just put the type's null here. For an integer field that null is 0, so
      // setting 0 leaves the node null while m_value still carries 0 to the library.
      const int32_t null = m_value.value.asInt;
      m_value.value.asInt = number;
      m_isNull = number == null;
      break;
    }
    case OA_TYPE_UNSIGNED:
    case OA_TYPE_UNSIGNED_LONG:
      m_value.value.asUnsigned = uint32_t(value.ToInt64());
      m_isNull = m_value.value.asUnsigned == COVAPIInvalidUnsignedInteger;
      break;
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY:
      m_value.value.asDouble = value.ToDouble();
      m_isNull = m_value.value.asDouble == COVAPIInvalidDouble;
      break;
    case OA_TYPE_DATE_TIME:
      m_value.value.asInt64 = ConvertDateTimeToUTC(value.ToDate());
      m_isNull = m_value.value.asInt64 == COVAPIInvalidDateTime;
      break;
    case OA_TYPE_BOOLEAN:
      m_value.value.asInt = ConvertToAPIBoolean(value.ToBool());
      // Both false and true are real values, so a boolean that has been set is not taken for null.
      m_isNull = false;
      break;
    case kStringType: {
      const QString text = value.ToString();
      if (m_valueIsField) {
        m_valueFieldName = text;
        HoldText(text);
        m_isNull = false;
        CheckValueFieldName();
      } else {
        m_valueText = text;
        // An empty text counts as no value: the node stays null, as ClearFieldValue left it.
        if (text.isEmpty()) return;
        HoldText(ExactMatch ? text : PatternToRegularExpression(text));
        m_isNull = false;
      }
      break;
    }
    default:  // no value
      break;
  }
}

// Comparing with another field keeps that field's name as text, so the node takes the string type
// whatever its own field is, and a value of another type is dropped.
void TOVFieldFilterNode::SetValueIsField(bool valueIsField) {
  if (valueIsField == m_valueIsField) return;
  m_valueIsField = valueIsField;
  SetFieldType(kStringType);
  if (valueIsField) CheckValueFieldName();
}

void TOVFieldFilterNode::CheckValueFieldName() {
  TOVTableBase* table = Filter() ? Filter()->Table() : nullptr;
  if ((table && table->IsStreaming()) || !m_valueIsField || m_valueFieldName.isEmpty()) return;
  // A name the table does not know, or one that cannot be looked up without a table, is replaced
  // by an empty one. That call comes back here at most once, because an empty name ends at the
  // guard above.
  if (!table || !table->FindFieldDescription(m_valueFieldName)) SetFieldValue(QString());
}

OAHandle TOVFieldFilterNode::GetAsAPICondition() {
  int32_t against = ovapicmpaValue;
  // This case is tested first because such a node has the string type too, and the other field's
  // name must not be turned into a pattern.
  if (m_valueIsField) {
    against = ovapicmpaField;
  } else if (m_fieldType == kStringType) {
    // The text as ExactMatch says now, whenever it was set.
    if (!m_isNull)
      HoldText(ExactMatch ? m_valueText
                          : (Anchored ? u'^' + PatternToRegularExpression(m_valueText) + u'$'
                                      : PatternToRegularExpression(m_valueText)));
    if (!ExactMatch) against = ovapicmpaRegularExpression;
  }
  // The temporary that holds the converted name lives until the end of this statement, so Get()
  // must stay inside the call. Keeping its pointer in a variable would leave it dangling.
  return OAMakeNewCondition(TOVAPIString(m_fieldName).Get(), Operator, &m_value, against);
}

// ---- TOVIndexFilterNode

TOVIndexFilterNode::~TOVIndexFilterNode() { delete m_subFilter; }

// Takes ownership of the new sub-filter and deletes the old one. The new node is detached from its
// former parent first, so that it does not stay linked in two places or get deleted along with
// that parent.
void TOVIndexFilterNode::SetSubFilter(TOVFilterNode* subFilter) {
  if (subFilter == m_subFilter) return;
  if (subFilter && subFilter->Parent()) subFilter->Parent()->RemoveChild(subFilter);
  delete m_subFilter;
  m_subFilter = subFilter;
  if (subFilter) subFilter->SetParent(this);
}

// Without a sub-filter there is nothing to look for in the index, and the result is the null
// handle. The last argument negates the test for ovifoDoesNotContain.
OAHandle TOVIndexFilterNode::GetAsAPICondition() {
  if (!m_subFilter) return COVAPINullHandle;
  const OAHandle sub = m_subFilter->GetAsAPICondition();
  return OAMakeContainsFieldAsCondition(TOVAPIString(m_indexName).Get(), sub,
                                        ConvertToAPIBoolean(Operator == ovifoDoesNotContain));
}

void TOVIndexFilterNode::ReplaceChild(TOVFilterNode* oldChild, TOVFilterNode* newChild) {
  if (!oldChild || oldChild->Parent() != this) return;
  oldChild->SetParent(nullptr);
  // The slot is compared although the parent already matches: CopyNode and ReadNode create a
  // sub-filter with this node as its parent before it is put in the slot.
  if (m_subFilter == oldChild) m_subFilter = newChild;
  if (newChild) newChild->SetParent(this);
}

// ---- TOVLogicalFilterNode

TOVLogicalFilterNode::~TOVLogicalFilterNode() {
  // Each child calls RemoveChild on this node from its own destructor, so the children are deleted
  // here, while the node's members still exist.
  delete m_left;
  delete m_right;
}

OAHandle TOVLogicalFilterNode::GetAsAPICondition() {
  // Half a pair is not sent as a condition of its own: if either side is absent or the operator is
  // unknown, the whole node gives the null handle.
  if (!m_left || !m_right || (Operator != ovlfoAnd && Operator != ovlfoOr)) return COVAPINullHandle;
  // Two separate statements fix the order, right side before left. As arguments of a single call,
  // the order of the two conversions would be left to the compiler.
  const OAHandle right = m_right->GetAsAPICondition();
  const OAHandle left = m_left->GetAsAPICondition();
  return Operator == ovlfoAnd ? OAMakeANDConditions(left, right) : OAMakeORConditions(left, right);
}

// Former children are neither deleted nor detached, so the slots should be empty or their nodes
// already in the caller's hands.
void TOVLogicalFilterNode::SetChildren(TOVFilterNode* left, TOVFilterNode* right) {
  m_left = left;
  m_right = right;
  if (left) left->SetParent(this);
  if (right) right->SetParent(this);
}

// The old child is unlinked but not deleted; from then on it belongs to the caller. A node that is
// not a child of this one changes nothing.
void TOVLogicalFilterNode::ReplaceChild(TOVFilterNode* oldChild, TOVFilterNode* newChild) {
  if (!oldChild || oldChild->Parent() != this) return;
  oldChild->SetParent(nullptr);
  if (m_left == oldChild)
    m_left = newChild;
  else if (m_right == oldChild)
    m_right = newChild;
  if (newChild) newChild->SetParent(this);
}

// ---- TOVFilterNodeStack

TOVFilterNode* TOVFilterNodeStack::Pop() {
  if (m_nodes.empty()) throw EOVFilterNodeStackEmpty(QStringLiteral("The filter node stack is empty."));
  TOVFilterNode* node = m_nodes.front();
  m_nodes.erase(m_nodes.begin());
  return node;
}

// ---- TOVFilter

TOVFilter::~TOVFilter() { Clear(); }

void TOVFilter::SetRoot(TOVFilterNode* node) {
  m_root = node;
  if (node) node->SetParent(nullptr);
}

// The tree so far becomes the left side of a new logical node. Adding a, then b with AND, then c
// with OR gives (a AND b) OR c; another grouping needs SproutSubTree. For the first node the
// operator has no effect.
void TOVFilter::AppendNode(TOVFilterNode* node, TOVLogicalFilterOperator op) {
  if (!m_root) {
    m_root = node;
    return;
  }
  auto* logical = new TOVLogicalFilterNode(this, nullptr);
  logical->Operator = op;
  logical->m_left = m_root;
  logical->m_right = node;
  m_root->SetParent(logical);
  node->SetParent(logical);
  m_root = logical;
}

TOVFieldFilterNode* TOVFilter::Add(TOVLogicalFilterOperator op) {
  auto* node = new TOVFieldFilterNode(this, nullptr);
  AppendNode(node, op);
  return node;
}

TOVIndexFilterNode* TOVFilter::AddIndex(TOVLogicalFilterOperator op) {
  auto* node = new TOVIndexFilterNode(this, nullptr);
  AppendNode(node, op);
  return node;
}

// Sets the present tree aside and starts an empty one; the result is the nesting depth. An empty
// tree is pushed too, so that each sprout has its matching join.
int TOVFilter::SproutSubTree() {
  m_nodeStack.Push(m_root);
  m_root = nullptr;
  return m_nodeStack.Count();
}

// Adding a, sprouting, adding b and then c with OR, and joining with AND gives a AND (b OR c), and
// the depth returns from 1 to 0. If one of the two trees is empty, the other becomes the root and
// the operator is not used.
int TOVFilter::JoinSubTree(TOVLogicalFilterOperator op) {
  if (m_nodeStack.Count() == 0) {
    const QString name = m_table ? m_table->TableComponent().Name() : QString();
    throw EOVFilterExpAtTopNestingLvl(QStringLiteral("%1.Filter: Already at top level: can't JoinSubTree.").arg(name));
  }
  TOVFilterNode* pending = m_nodeStack.Pop();
  if (pending && m_root) {
    auto* logical = new TOVLogicalFilterNode(this, nullptr);
    logical->Operator = op;
    logical->m_left = pending;
    logical->m_right = m_root;
    pending->SetParent(logical);
    m_root->SetParent(logical);
    m_root = logical;
  } else if (pending) {
    m_root = pending;
  }
  return m_nodeStack.Count();
}

void TOVFilter::Clear() {
  delete m_root;
  while (m_nodeStack.Count() > 0) delete m_nodeStack.Pop();
  m_root = nullptr;
}

// Copies through the setters, so the field type comes from this filter's table and not from the
// source. Should a nested copy throw, the smart pointer deletes the part built so far.
TOVFilterNode* TOVFilter::CopyNode(const TOVFilterNode* source, TOVFilterNode* parent) {
  if (!source) return nullptr;
  if (auto* field = dynamic_cast<const TOVFieldFilterNode*>(source)) {
    auto node = std::make_unique<TOVFieldFilterNode>(this, parent);
    node->SetFieldName(field->FieldName());
    node->Operator = field->Operator;
    node->ExactMatch = field->ExactMatch;
    node->Anchored = field->Anchored;
    // The flag must be set before the value, because it decides whether SetFieldValue takes the
    // text as a field name or as a value.
    if (field->ValueIsField()) node->SetValueIsField(true);
    node->SetFieldValue(field->FieldValue());
    return node.release();
  }
  if (auto* index = dynamic_cast<const TOVIndexFilterNode*>(source)) {
    auto node = std::make_unique<TOVIndexFilterNode>(this, parent);
    node->SetIndexName(index->IndexName());
    node->Operator = index->Operator;
    node->SetSubFilter(CopyNode(index->SubFilter(), node.get()));
    return node.release();
  }
  auto* logical = static_cast<const TOVLogicalFilterNode*>(source);
  auto node = std::make_unique<TOVLogicalFilterNode>(this, parent);
  node->Operator = logical->Operator;
  node->m_left = CopyNode(logical->Left(), node.get());
  node->m_right = CopyNode(logical->Right(), node.get());
  return node.release();
}

void TOVFilter::Assign(const TPersistent* source) {
  auto* filter = dynamic_cast<const TOVFilter*>(source);
  if (!filter) {
    TPersistent::Assign(source);
    return;
  }
  // Checked before Clear, so a source with open sub-trees leaves this filter as it was.
  if (!filter->IsComplete())
    throw EOVFilterExpIncomplete(QStringLiteral("Source filter still contains unjoined sub-trees."));
  // Without this test, assigning a filter to itself would delete the very tree it is about to
  // copy.
  if (filter == this) return;
  Clear();
  m_root = CopyNode(filter->m_root, nullptr);
}

bool TOVFilter::Equals(const TPersistent* other) const {
  if (!IsComplete()) throw EOVFilterExpIncomplete(QStringLiteral("Filter still contains unjoined sub-trees."));
  auto* filter = dynamic_cast<const TOVFilter*>(other);
  if (!filter) return false;
  if (!filter->IsComplete())
    throw EOVFilterExpIncomplete(QStringLiteral("Comparison filter still contains unjoined sub-trees."));
  return NodesEqual(m_root, filter->m_root);
}

OAHandle TOVFilter::GetAsAPICondition() {
  if (!IsComplete())
    throw EOVFilterExpIncomplete(QStringLiteral("GetAsAPICondition: filter still contains unjoined sub-trees."));
  // An empty filter gives the null handle, which stands for no condition.
  return m_root ? m_root->GetAsAPICondition() : COVAPINullHandle;
}

QString TOVFilter::AsString() { return IsEmpty() ? QString() : ReleasedConditionText(GetAsAPICondition()); }

// ---- The stored form

void TOVFilter::DefineProperties(TFiler& filer) {
  filer.DefineProperty(
      QStringLiteral("Nodes"), [this](TReader& reader) { ReadNodes(reader); },
      [this](TWriter& writer) { WriteNodes(writer); }, !IsEmpty());
}

namespace {

// Each record is a list that opens with a flag for whether the node exists; an absent child is a
// list holding just false. Then come a leaf flag and an index flag, and "a AND b" is true, false,
// false, the operator and two nested lists. ReadNode reads the same sequence, so a change here
// needs the same change there.
void WriteNode(TWriter& writer, const TOVFilterNode* node) {
  writer.WriteListBegin();
  writer.WriteBoolean(node != nullptr);
  if (node) {
    auto* field = dynamic_cast<const TOVFieldFilterNode*>(node);
    auto* index = dynamic_cast<const TOVIndexFilterNode*>(node);
    writer.WriteBoolean(field || index);
    writer.WriteBoolean(index != nullptr);
    if (index) {
      writer.WriteString(index->IndexName());
      writer.WriteInteger(index->Operator);
      WriteNode(writer, index->SubFilter());
    } else if (field) {
      writer.WriteString(field->FieldName());
      writer.WriteInteger(field->Operator);
      // The null flag and the type come before the value because the reader needs both to know
      // whether a value follows and in which form.
      writer.WriteBoolean(field->IsNull());
      writer.WriteInteger(field->FieldType());
      if (!field->IsNull()) {
        const OleVariant value = field->FieldValue();
        switch (field->FieldType()) {
          case OA_TYPE_BOOLEAN:
            writer.WriteBoolean(value.ToBool());
            break;
          case OA_TYPE_DOUBLE:
          case OA_TYPE_CURRENCY:
          case OA_TYPE_DATE_TIME:
            writer.WriteFloat(value.ToDouble());
            break;
          case kStringType:
            // The two flags keep an exact or field-to-field condition what it is.
            writer.WriteString(value.ToString());
            writer.WriteBoolean(field->ExactMatch);
            writer.WriteBoolean(field->ValueIsField());
            break;
          case OA_TYPE_RECORD_ID:
          case OA_TYPE_INTEGER:
          case OA_TYPE_DURATION:
          case OA_TYPE_UNSIGNED:
          case OA_TYPE_UNSIGNED_LONG:
          case OA_TYPE_ENUMERATED:
          case OA_TYPE_REFERENCE:
            writer.WriteInteger(value.ToInt64());
            break;
          default:  // no value
            break;
        }
      }
    } else {
      auto* logical = static_cast<const TOVLogicalFilterNode*>(node);
      writer.WriteInteger(logical->Operator);
      WriteNode(writer, logical->Left());
      WriteNode(writer, logical->Right());
    }
  }
  writer.WriteListEnd();
}

}  // namespace

void TOVFilter::WriteNodes(TWriter& writer) const { WriteNode(writer, m_root); }

void TOVFilter::ReadNodes(TReader& reader) {
  Clear();
  m_root = ReadNode(reader, nullptr);
}

TOVFilterNode* TOVFilter::ReadNode(TReader& reader, TOVFilterNode* parent) {
  reader.ReadListBegin();
  if (!reader.ReadBoolean()) {
    reader.ReadListEnd();
    return nullptr;
  }
  const bool leaf = reader.ReadBoolean();
  const bool isIndex = reader.ReadBoolean();
  std::unique_ptr<TOVFilterNode> result;
  if (leaf && isIndex) {
    auto node = std::make_unique<TOVIndexFilterNode>(this, parent);
    node->SetIndexName(reader.ReadString());
    node->Operator = TOVIndexFilterOperator(reader.ReadInteger());
    node->SetSubFilter(ReadNode(reader, node.get()));
    result = std::move(node);
  } else if (leaf) {
    auto node = std::make_unique<TOVFieldFilterNode>(this, parent);
    node->SetFieldName(reader.ReadString());
    node->Operator = TOVAPIConditionOperator(reader.ReadInteger());
    const bool isNull = reader.ReadBoolean();
    // Set directly, not through SetFieldType, so that the stored type replaces whatever the name
    // lookup gave. ResetToNull must follow, to give m_value the null of this type.
    node->m_fieldType = reader.ReadInteger();
    if (node->m_fieldType != kStringType) node->m_valueIsField = false;
    node->ResetToNull();
    if (!isNull) {
      switch (node->m_fieldType) {
        case OA_TYPE_BOOLEAN:
          node->SetFieldValue(reader.ReadBoolean());
          break;
        case OA_TYPE_DOUBLE:
        case OA_TYPE_CURRENCY:
          node->SetFieldValue(reader.ReadFloat());
          break;
        case OA_TYPE_DATE_TIME:
          node->SetFieldValue(OleVariant::FromDate(reader.ReadFloat()));
          break;
        case kStringType: {
          const QString text = reader.ReadString();
          // Looks ahead without consuming anything: the flags are read if a boolean comes next,
          // otherwise the list ends here.
          const TValueType next = reader.NextValue();
          if (next == vaFalse || next == vaTrue) {
            node->ExactMatch = reader.ReadBoolean();
            node->SetValueIsField(reader.ReadBoolean());
          }
          // The text was read before the flags but is set after them, since they decide whether it
          // is a field name, an exact text or a pattern.
          node->SetFieldValue(text);
          break;
        }
        case OA_TYPE_RECORD_ID:
        case OA_TYPE_INTEGER:
        case OA_TYPE_DURATION:
        case OA_TYPE_UNSIGNED:
        case OA_TYPE_UNSIGNED_LONG:
        case OA_TYPE_ENUMERATED:
        case OA_TYPE_REFERENCE:
          node->SetFieldValue(reader.ReadInt64());
          break;
        default:  // no value
          break;
      }
    }
    result = std::move(node);
  } else {
    auto node = std::make_unique<TOVLogicalFilterNode>(this, parent);
    node->Operator = TOVLogicalFilterOperator(reader.ReadInteger());
    // Left is read before right, as WriteNode stored them. The new node is passed as parent, so
    // the children are linked upwards from the start.
    node->m_left = ReadNode(reader, node.get());
    node->m_right = ReadNode(reader, node.get());
    result = std::move(node);
  }
  // The node is released only after the list has been closed, so a reader that throws here does
  // not leak the tree.
  reader.ReadListEnd();
  return result.release();
}
