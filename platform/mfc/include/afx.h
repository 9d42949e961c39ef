// MFC stand-in: the core (objects, exceptions, CString, CStringArray).
// See platform/mfc/README.md for what it does and does not do.
#pragma once

#include <windows.h>
#include <tchar.h>

#include <cstdarg>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#define AFXAPI
#define AFX_CDECL
#define AFX_STATIC static
#define AFX_DATA
#define AFX_EXT_CLASS
#define AFX_EXT_API
#define AFX_EXT_DATA
#define AFX_CORE_DATA
#define AFX_INLINE inline
#define AFX_NOVTABLE
#ifndef PASCAL
#define PASCAL
#endif
#define afx_msg
#define AFX_STACK_DATA
#ifndef ASSERT
#define ASSERT(f) ((void)0)
#endif
#ifndef VERIFY
#define VERIFY(f) ((void)(f))
#endif
#ifndef ASSERT_VALID
#define ASSERT_VALID(p) ((void)0)
#endif
#ifndef TRACE
#define TRACE(...) ((void)0)
#endif

// ----------------------------------------------------------------- objects
class CObject;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CRuntimeClass* m_pBaseClass;
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)
#define DECLARE_DYNAMIC(class_name)                   \
 public:                                              \
  static CRuntimeClass class##class_name;             \
  virtual CRuntimeClass* GetRuntimeClass() const override;
#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                          \
  CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class class_name), 0xFFFF, \
                                                 RUNTIME_CLASS(base_class_name)};               \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }
#define DECLARE_DYNCREATE(class_name) DECLARE_DYNAMIC(class_name)
#define IMPLEMENT_DYNCREATE(class_name, base_class_name) IMPLEMENT_DYNAMIC(class_name, base_class_name)

class CObject {
 public:
  static CRuntimeClass classCObject;
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject();
  BOOL IsKindOf(const CRuntimeClass* pClass) const;

 protected:
  CObject();

 private:
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

// -------------------------------------------------------------- exceptions
// Thrown as pointers, as MFC does; the catcher calls Delete().
class CException : public CObject {
 public:
  DECLARE_DYNAMIC(CException)
  explicit CException(BOOL bAutoDelete = TRUE);
  ~CException() override;
  void Delete();
  virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) const;
  BOOL m_bAutoDelete;
};

class CSimpleException : public CException {
 public:
  DECLARE_DYNAMIC(CSimpleException)
  explicit CSimpleException(BOOL bAutoDelete = TRUE) : CException(bAutoDelete) {}
};

class CMemoryException : public CSimpleException {
 public:
  DECLARE_DYNAMIC(CMemoryException)
  explicit CMemoryException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) const override;
};

class CInvalidArgException : public CSimpleException {
 public:
  DECLARE_DYNAMIC(CInvalidArgException)
  explicit CInvalidArgException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}
};

class CNotSupportedException : public CSimpleException {
 public:
  DECLARE_DYNAMIC(CNotSupportedException)
  explicit CNotSupportedException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}
};

// Ends a data exchange that failed validation (see CDataExchange::Fail).
class CUserException : public CSimpleException {
 public:
  DECLARE_DYNAMIC(CUserException)
  explicit CUserException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}
};

// The memory exception is one preallocated object (allocation has just
// failed): Delete() on it does nothing.
[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowUserException();
[[noreturn]] void AFXAPI AfxThrowInvalidArgException();
[[noreturn]] void AFXAPI AfxThrowNotSupportedException();

#define TRY try {
#define CATCH(class_name, e) \
  }                          \
  catch (class_name * e) {
#define AND_CATCH(class_name, e) \
  }                              \
  catch (class_name * e) {
#define END_CATCH }
#define CATCH_ALL(e) \
  }                  \
  catch (CException * e) {
#define AND_CATCH_ALL(e) \
  }                      \
  catch (CException * e) {
#define END_CATCH_ALL }
#define THROW(e) throw e
#define THROW_LAST() throw

// ----------------------------------------------------------------- strings
// The resource functions first: their names are macros (LoadString), so
// CString's members must be declared after them, as with Windows' headers.
#include "tvr_resource.h"
#include "tvr_cstring.h"

// ------------------------------------------------------------- collections
#include "afxcoll.h"
