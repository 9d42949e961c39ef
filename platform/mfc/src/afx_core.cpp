// CObject, run-time classes, exceptions and CStringArray.
#include <afx.h>

#include <cstring>

CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr};

CObject::CObject() {}
CObject::~CObject() {}
CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
  return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == pBaseClass) return TRUE;
  return FALSE;
}

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CStringArray, CObject)

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
CException::~CException() {}

void CException::Delete() {
  if (m_bAutoDelete > 0) delete this;
}

namespace {
BOOL CopyMessage(const TCHAR* text, LPTSTR out, UINT max) {
  if (!out || max == 0) return FALSE;
  size_t n = 0;
  while (text[n] && n + 1 < max) {
    out[n] = text[n];
    ++n;
  }
  out[n] = 0;
  return TRUE;
}
}  // namespace

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (lpszError && nMaxError) *lpszError = 0;
  return FALSE;
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  return CopyMessage(_T("Out of memory."), lpszError, nMaxError);
}

namespace {
// Made when the library loads, before memory can run out; never deleted.
CMemoryException* TheMemoryException() {
  static CMemoryException* const preallocated = new CMemoryException(FALSE);
  return preallocated;
}
}  // namespace

void AFXAPI AfxThrowMemoryException() { throw TheMemoryException(); }

void AFXAPI AfxThrowUserException() { throw new CUserException(); }
void AFXAPI AfxThrowInvalidArgException() { throw new CInvalidArgException(); }
void AFXAPI AfxThrowNotSupportedException() { throw new CNotSupportedException(); }

namespace {
// Built with the library so that the memory exception exists before any
// allocation fails.
struct PreallocateMemoryException {
  PreallocateMemoryException() { TheMemoryException(); }
} preallocateMemoryException;
}  // namespace

// ---------------------------------------------------------------- CStringArray
CStringArray::~CStringArray() {}

void CStringArray::SetSize(INT_PTR nNewSize, INT_PTR) {
  if (nNewSize < 0) AfxThrowInvalidArgException();
  tvrmfc::Guard([&] { a_.resize(static_cast<size_t>(nNewSize)); return 0; });
}

void CStringArray::SetAtGrow(INT_PTR nIndex, const CString& newElement) {
  if (nIndex < 0) AfxThrowInvalidArgException();
  tvrmfc::Guard([&] {
    if (static_cast<size_t>(nIndex) >= a_.size()) a_.resize(static_cast<size_t>(nIndex) + 1);
    a_[static_cast<size_t>(nIndex)] = newElement;
    return 0;
  });
}

void CStringArray::SetAtGrow(INT_PTR nIndex, LPCTSTR newElement) { SetAtGrow(nIndex, CString(newElement)); }

INT_PTR CStringArray::Add(const CString& newElement) {
  return tvrmfc::Guard([&] {
    a_.push_back(newElement);
    return static_cast<INT_PTR>(a_.size() - 1);
  });
}

INT_PTR CStringArray::Add(LPCTSTR newElement) { return Add(CString(newElement)); }

INT_PTR CStringArray::Append(const CStringArray& src) {
  INT_PTR old = GetSize();
  if (&src == this) {
    std::vector<CString> copy(src.a_);
    tvrmfc::Guard([&] { a_.insert(a_.end(), copy.begin(), copy.end()); return 0; });
  } else {
    tvrmfc::Guard([&] { a_.insert(a_.end(), src.a_.begin(), src.a_.end()); return 0; });
  }
  return old;
}

void CStringArray::Copy(const CStringArray& src) {
  if (&src != this) tvrmfc::Guard([&] { a_ = src.a_; return 0; });
}

void CStringArray::InsertAt(INT_PTR nIndex, const CString& newElement, INT_PTR nCount) {
  if (nIndex < 0 || nCount < 0) AfxThrowInvalidArgException();
  tvrmfc::Guard([&] {
    if (static_cast<size_t>(nIndex) > a_.size()) a_.resize(static_cast<size_t>(nIndex));
    a_.insert(a_.begin() + nIndex, static_cast<size_t>(nCount), newElement);
    return 0;
  });
}

void CStringArray::InsertAt(INT_PTR nIndex, LPCTSTR newElement, INT_PTR nCount) {
  InsertAt(nIndex, CString(newElement), nCount);
}

void CStringArray::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
  if (nIndex < 0 || nCount < 0 || nIndex + nCount > GetSize()) AfxThrowInvalidArgException();
  a_.erase(a_.begin() + nIndex, a_.begin() + nIndex + nCount);
}
