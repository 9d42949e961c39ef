// The stand-in's window records: dialogs and their controls.
#pragma once

#include <afxwin.h>

#include <string>
#include <vector>

namespace tvrmfc {

enum class Kind { Other, Button, Static, Edit, ComboBox, ListBox, Trackbar };

struct Window {
  Window* parent = nullptr;
  std::vector<Window*> children;
  Kind kind = Kind::Other;
  std::string className;  // as the template gives it
  int id = 0;
  std::wstring text;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  DWORD style = 0, exStyle = 0;
  bool enabled = true, visible = true;
  // combo and list boxes
  std::vector<std::wstring> items;
  int selection = -1;
  // trackbars
  int rangeMin = 0, rangeMax = 100, position = 0, pageSize = 20, lineSize = 1, ticFrequency = 1;
  // check boxes and radio buttons
  int check = 0;

  HWND Handle() { return reinterpret_cast<HWND>(this); }
};

// The record behind a handle, or null for a handle the stand-in did not make.
Window* WindowOf(HWND hWnd);
Window* WindowOf(const CWnd* wnd);
Window* NewWindow(Window* parent);
// Destroys a window and its children, and their window objects made by
// FromHandle (attached objects are detached instead).
void DestroyWindowTree(Window* w);
Kind KindOfClass(const std::string& className);
Window* Child(Window* parent, int id);

// Control operations shared by the control classes, DDX and the answers.
int ComboAdd(Window* w, const std::wstring& text);
int ComboSetSel(Window* w, int index);  // CB_ERR when the index is not an item
void TrackbarSetPos(Window* w, int pos);
void TrackbarSetRange(Window* w, int lo, int hi);

std::wstring ToWide(LPCTSTR text);
CString FromWide(const std::wstring& text);

// A handle as the transcript shows it: "null" or its address.
std::string HandleText(HWND h);

}  // namespace tvrmfc
