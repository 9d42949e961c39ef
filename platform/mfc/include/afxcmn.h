// MFC stand-in: common controls (the trackbar).
#pragma once

#include "afxwin.h"
#include <commctrl.h>

// Trackbar: range 0 to 100 until set; the position is always kept within it.
class CSliderCtrl : public CWnd {
 public:
  int GetPos() const;
  void SetPos(int nPos);
  void GetRange(int& nMin, int& nMax) const;
  int GetRangeMin() const;
  int GetRangeMax() const;
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
  void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
  void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
  void SetTicFreq(int nFreq);
  int SetPageSize(int nSize);
  int GetPageSize() const;
  int SetLineSize(int nSize);
  int GetLineSize() const;
};
