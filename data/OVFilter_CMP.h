#pragma once
// The filter of a table: a tree of conditions on fields (against a value, a
// pattern or another field), conditions on indexes (an index holds, or does
// not hold, members matching a sub-filter) and AND/OR combinations, which
// the cursor turns into one condition of the client library.
//
// The tree grows to the left: each new condition becomes the right child of
// a new logical node whose left child is the tree so far. A sub-tree is
// started with SproutSubTree and joined to the tree it interrupted with
// JoinSubTree. The filter owns its nodes; a node leaves its parent when it
// is freed. A condition handle built from a filter belongs to the caller.
//
// A string value without ExactMatch is a wildcard pattern (* any text, ?
// one character) sent as an unanchored regular expression in which letters
// match in either case and every other character matches itself.

#include <QtCore/QString>
#include <vector>

#include "data/OVAPI_UNT.h"
#include "ovosorvane20_export.h"
#include "platform/com/Variant.h"
#include "platform/vcl/Classes.h"

class TOVFilter;
class TOVTableBase;
class TReader;
class TWriter;

enum TOVIndexFilterOperator : uint8_t { ovifoContains, ovifoDoesNotContain };
enum TOVLogicalFilterOperator : uint8_t { ovlfoAnd, ovlfoOr };

OV_DECLARE_EXCEPTION(OVOSORVANE20_EXPORT, EOVFilterError, Exception)
OV_DECLARE_EXCEPTION(OVOSORVANE20_EXPORT, EOVFilterNodeStackEmpty, EOVFilterError)
OV_DECLARE_EXCEPTION(OVOSORVANE20_EXPORT, EOVFilterExpAtTopNestingLvl, EOVFilterError)
OV_DECLARE_EXCEPTION(OVOSORVANE20_EXPORT, EOVFilterExpIncomplete, EOVFilterError)

class OVOSORVANE20_EXPORT TOVFilterNode : public TPersistent {
  OV_CLASS(TOVFilterNode, TPersistent)
 public:
  TOVFilterNode(TOVFilter* filter, TOVFilterNode* parent) : m_filter(filter), m_parent(parent) {}
  // Leaves the parent, or, being the filter's root, leaves the filter empty.
  ~TOVFilterNode() override;
  TOVFilterNode(const TOVFilterNode&) = delete;
  TOVFilterNode& operator=(const TOVFilterNode&) = delete;

  TOVFilter* Filter() const { return m_filter; }
  TOVFilterNode* Parent() const { return m_parent; }
  void SetParent(TOVFilterNode* parent) { m_parent = parent; }

  // The node as a condition the caller owns; COVAPINullHandle when it makes none.
  virtual OAHandle GetAsAPICondition() = 0;
  // Puts newChild where oldChild is, when oldChild is a child of this node.
  virtual void ReplaceChild(TOVFilterNode* oldChild, TOVFilterNode* newChild) {}
  void RemoveChild(TOVFilterNode* child) { ReplaceChild(child, nullptr); }
  // Takes node in as this node's parent, in this node's place below the old
  // parent; the caller then makes this node a child of node.
  void InsertParent(TOVFilterNode* node);
  // The library's text of the node's condition.
  QString AsString();

 private:
  TOVFilter* m_filter;
  TOVFilterNode* m_parent;
};

class OVOSORVANE20_EXPORT TOVFieldFilterNode : public TOVFilterNode {
  OV_CLASS(TOVFieldFilterNode, TOVFilterNode)
 public:
  TOVFieldFilterNode(TOVFilter* filter, TOVFilterNode* parent);

  const QString& FieldName() const { return m_fieldName; }
  // The type follows the table's description of the field (not while the
  // table streams): 9 for a field-to-field condition, 0 for a field the
  // table does not know.
  void SetFieldName(const QString& name);
  int32_t FieldType() const { return m_fieldType; }
  // Another type clears the value.
  void SetFieldType(int32_t type);
  // Null for a null node; a local date-time for a date.
  OleVariant FieldValue() const;
  // A value equal to its type's null value (0, 0.0, -1 for ids, an empty
  // text) leaves the node null; a Boolean never does.
  void SetFieldValue(const OleVariant& value);
  void ClearFieldValue();
  bool ValueIsField() const { return m_valueIsField; }
  void SetValueIsField(bool valueIsField);
  // Empties a value field name the table does not know.
  void CheckValueFieldName();
  const OAField* GetAPIFieldValue() const { return &m_value; }
  bool IsNull() const { return m_isNull; }
  const QString& ValueText() const { return m_valueText; }
  const QString& ValueFieldName() const { return m_valueFieldName; }

  OAHandle GetAsAPICondition() override;

  TOVAPIConditionOperator Operator = ovapicoLess;
  bool ExactMatch = false;
  // A pattern (no ExactMatch) must match the whole text, not a part of it.
  bool Anchored = false;

 private:
  friend class TOVFilter;
  // The type's null value, whatever the node held.
  void ResetToNull();
  void HoldText(const QString& text);

  QString m_fieldName;
  int32_t m_fieldType = 0;
  OAField m_value{};
  QString m_heldText;  // the text m_value points to
  QString m_valueText;
  QString m_valueFieldName;
  bool m_isNull = false;
  bool m_valueIsField = false;
};

class OVOSORVANE20_EXPORT TOVIndexFilterNode : public TOVFilterNode {
  OV_CLASS(TOVIndexFilterNode, TOVFilterNode)
 public:
  using TOVFilterNode::TOVFilterNode;
  ~TOVIndexFilterNode() override;

  const QString& IndexName() const { return m_indexName; }
  void SetIndexName(const QString& name) { m_indexName = name; }
  TOVFilterNode* SubFilter() const { return m_subFilter; }
  // Takes subFilter from its parent.
  void SetSubFilter(TOVFilterNode* subFilter);

  // Without a sub-filter, none.
  OAHandle GetAsAPICondition() override;
  void ReplaceChild(TOVFilterNode* oldChild, TOVFilterNode* newChild) override;

  TOVIndexFilterOperator Operator = ovifoContains;

 private:
  QString m_indexName;
  TOVFilterNode* m_subFilter = nullptr;
};

class OVOSORVANE20_EXPORT TOVLogicalFilterNode : public TOVFilterNode {
  OV_CLASS(TOVLogicalFilterNode, TOVFilterNode)
 public:
  using TOVFilterNode::TOVFilterNode;
  ~TOVLogicalFilterNode() override;

  TOVFilterNode* Left() const { return m_left; }
  TOVFilterNode* Right() const { return m_right; }

  // Makes the two nodes its children (either may be none); each leaves its
  // former parent's slot in the tree as this node takes it.
  void SetChildren(TOVFilterNode* left, TOVFilterNode* right);
  // None unless both children exist and the operator is known.
  OAHandle GetAsAPICondition() override;
  void ReplaceChild(TOVFilterNode* oldChild, TOVFilterNode* newChild) override;

  TOVLogicalFilterOperator Operator = ovlfoAnd;

 private:
  friend class TOVFilter;
  TOVFilterNode* m_left = nullptr;
  TOVFilterNode* m_right = nullptr;
};

// The pending sub-trees, most recent first (an entry may be none).
class OVOSORVANE20_EXPORT TOVFilterNodeStack {
 public:
  void Push(TOVFilterNode* node) { m_nodes.insert(m_nodes.begin(), node); }
  // Raises EOVFilterNodeStackEmpty when empty.
  TOVFilterNode* Pop();
  int Count() const { return int(m_nodes.size()); }

 private:
  std::vector<TOVFilterNode*> m_nodes;
};

class OVOSORVANE20_EXPORT TOVFilter : public TPersistent {
  OV_CLASS(TOVFilter, TPersistent)
 public:
  // table: the owner, not owned; may be none.
  explicit TOVFilter(TOVTableBase* table) : m_table(table) {}
  ~TOVFilter() override;
  TOVFilter(const TOVFilter&) = delete;
  TOVFilter& operator=(const TOVFilter&) = delete;

  TOVTableBase* Table() const { return m_table; }
  TOVFilterNode* Root() const { return m_root; }
  // The tree becomes node's (its parent cleared); the former root is not freed.
  void SetRoot(TOVFilterNode* node);
  bool IsEmpty() const { return m_root == nullptr; }
  // No sub-tree waits to be joined.
  bool IsComplete() const { return m_nodeStack.Count() == 0; }

  // Appends a condition: the first becomes the tree (op unused), each further
  // one is joined to the tree so far with op.
  TOVFieldFilterNode* Add(TOVLogicalFilterOperator op = ovlfoAnd);
  TOVFieldFilterNode* AddWithOperator(TOVLogicalFilterOperator op) { return Add(op); }
  TOVIndexFilterNode* AddIndex(TOVLogicalFilterOperator op = ovlfoAnd);
  // Starts a nested sub-tree; answers the nesting depth.
  int SproutSubTree();
  // Joins the current sub-tree to the one it interrupted; answers the depth
  // left. Raises EOVFilterExpAtTopNestingLvl, naming the table, at top level.
  int JoinSubTree(TOVLogicalFilterOperator op);
  // Frees the tree and every pending sub-tree.
  void Clear();

  // A copy of another filter's tree, conditions named in this filter's
  // table; ExactMatch and ValueIsField are copied with the values. Raises
  // EOVFilterExpIncomplete for a source with pending sub-trees.
  void Assign(const TPersistent* source) override;
  // The same tree: node classes, names, operators, values and their kind
  // (ExactMatch, ValueIsField). Raises EOVFilterExpIncomplete when either
  // filter has pending sub-trees; another kind of object is not equal.
  bool Equals(const TPersistent* other) const;

  // The tree as one condition the caller owns; COVAPINullHandle when empty.
  // Raises EOVFilterExpIncomplete while sub-trees are pending.
  OAHandle GetAsAPICondition();
  // The library's text of the tree's condition; empty for an empty filter.
  QString AsString();

  // "Nodes": the tree as one node record, written when the filter is not empty.
  void DefineProperties(TFiler& filer) override;
  // A node record; reading replaces the tree.
  void WriteNodes(TWriter& writer) const;
  void ReadNodes(TReader& reader);

 private:
  friend class TOVFilterNode;
  void AppendNode(TOVFilterNode* node, TOVLogicalFilterOperator op);
  TOVFilterNode* CopyNode(const TOVFilterNode* source, TOVFilterNode* parent);
  TOVFilterNode* ReadNode(TReader& reader, TOVFilterNode* parent);

  TOVTableBase* m_table;
  TOVFilterNodeStack m_nodeStack;
  TOVFilterNode* m_root = nullptr;
};
