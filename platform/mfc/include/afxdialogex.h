// MFC stand-in: CDialogEx behaves as CDialog here.
#pragma once

#include "afxwin.h"

class CDialogEx : public CDialog {
 public:
  CDialogEx() {}
  explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = NULL) : CDialog(nIDTemplate, pParentWnd) {}
  explicit CDialogEx(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL)
      : CDialog(lpszTemplateName, pParentWnd) {}
};
