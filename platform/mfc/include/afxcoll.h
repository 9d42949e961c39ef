// MFC stand-in: CStringArray (included by <afx.h>).
#pragma once

#include "afx.h"

// An array of CString. Growing past what memory allows throws
// CMemoryException*; an index outside the array throws
// CInvalidArgException* where MFC would assert.
class CStringArray : public CObject {
 public:
  DECLARE_DYNAMIC(CStringArray)
  CStringArray() {}
  ~CStringArray() override;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(a_.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  BOOL IsEmpty() const { return a_.empty(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);

  const CString& GetAt(INT_PTR nIndex) const { return a_[Check(nIndex)]; }
  CString& ElementAt(INT_PTR nIndex) { return a_[Check(nIndex)]; }
  void SetAt(INT_PTR nIndex, LPCTSTR newElement) { a_[Check(nIndex)] = newElement; }
  void SetAt(INT_PTR nIndex, const CString& newElement) { a_[Check(nIndex)] = newElement; }
  const CString& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  CString& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
  const CString* GetData() const { return a_.empty() ? nullptr : a_.data(); }
  CString* GetData() { return a_.empty() ? nullptr : a_.data(); }

  // Grows the array as needed (new entries empty).
  void SetAtGrow(INT_PTR nIndex, LPCTSTR newElement);
  void SetAtGrow(INT_PTR nIndex, const CString& newElement);
  INT_PTR Add(LPCTSTR newElement);
  INT_PTR Add(const CString& newElement);
  INT_PTR Append(const CStringArray& src);
  void Copy(const CStringArray& src);
  void InsertAt(INT_PTR nIndex, LPCTSTR newElement, INT_PTR nCount = 1);
  void InsertAt(INT_PTR nIndex, const CString& newElement, INT_PTR nCount = 1);
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);
  void RemoveAll() { a_.clear(); }
  void FreeExtra() {}

 private:
  size_t Check(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= GetSize()) AfxThrowInvalidArgException();
    return static_cast<size_t>(nIndex);
  }
  std::vector<CString> a_;
};
