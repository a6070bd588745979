#pragma once
// A read-only report list of drag infos: the code as caption, the type text
// in the second column, the image type as image and the id in a
// TOVDragDropData the list frees with the item. A column click sorts by that
// column, the direction flipping with each click; Delete removes the
// selected items.

#include "controls/OVTreeView_CMP.h"

class OVORVANE20_EXPORT TOVDragDropData : public TObject {
  OV_CLASS(TOVDragDropData, TObject)
 public:
  explicit TOVDragDropData(int32_t id) : ID(id) {}
  int32_t ID;
};

class OVORVANE20_EXPORT TOVDragDropListView : public TOVListView {
  OV_CLASS(TOVDragDropListView, TOVListView)
 public:
  explicit TOVDragDropListView(TComponent* owner, QWidget* parent = nullptr);
  ~TOVDragDropListView() override;

  // False when an item of this id has this image type already.
  bool AddDragInfo(int32_t imageType, int32_t id, const QString& code, const QString& typeText);
  // Deletes every item of exactly this code; true when one was deleted.
  bool DeleteDragInfo(const QString& code);
  // Deletes the selected items; true when one was deleted.
  bool DeleteSelection();
  // -1 when none.
  int FindDragInfoIndexWithID(int32_t id) const;
  int32_t FindDragInfoIDWithCode(const QString& code) const;
  bool HaveDragInfoType(int32_t imageType) const { return CountDragInfoType(imageType) > 0; }
  int CountDragInfoType(int32_t imageType) const;
  int CountSelection() const { return SelCount(); }
  void ClearDragInfo();
  // -1 for an item without data.
  int32_t GetId(int index) const;

 protected:
  void MyOnColumnClick(TObject* sender, int column);
  void MyOnCompare(TObject* sender, QTreeWidgetItem* item1, QTreeWidgetItem* item2, int& compare);
  void MyOnKeyDown(TObject* sender, uint16_t& key, TShiftState shift);

 private:
  // Deletes the item at index with its data.
  void DeleteDragItem(int index);

  int m_sortColumn = 0;
  bool m_ascending = false;
};
