// Window objects, window records and the thin control classes.
#include "tvr_windows.h"

#include <afxcmn.h>

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace tvrmfc {
namespace {

struct Registry {
  std::set<Window*> windows;
  std::map<HWND, CWnd*> permanent;  // attached objects
  std::map<HWND, CWnd*> made;       // objects made by FromHandle
};

Registry& R() {
  static Registry* r = new Registry;  // used from other statics' destructors
  return *r;
}

}  // namespace

Window* WindowOf(HWND hWnd) {
  Window* w = reinterpret_cast<Window*>(hWnd);
  return R().windows.count(w) ? w : nullptr;
}

Window* WindowOf(const CWnd* wnd) { return wnd ? WindowOf(wnd->m_hWnd) : nullptr; }

Window* NewWindow(Window* parent) {
  Window* w = new Window;
  w->parent = parent;
  if (parent) parent->children.push_back(w);
  R().windows.insert(w);
  return w;
}

void DestroyWindowTree(Window* w) {
  if (!w) return;
  for (Window* c : w->children) {
    c->parent = nullptr;
    DestroyWindowTree(c);
  }
  w->children.clear();
  if (w->parent) {
    auto& siblings = w->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
  }
  HWND h = w->Handle();
  auto made = R().made.find(h);
  if (made != R().made.end()) {
    CWnd* obj = made->second;
    R().made.erase(made);
    obj->m_hWnd = nullptr;
    delete obj;
  }
  auto attached = R().permanent.find(h);
  if (attached != R().permanent.end()) {
    attached->second->m_hWnd = nullptr;
    R().permanent.erase(attached);
  }
  R().windows.erase(w);
  delete w;
}

Kind KindOfClass(const std::string& c) {
  if (strcasecmp(c.c_str(), "Button") == 0) return Kind::Button;
  if (strcasecmp(c.c_str(), "Static") == 0) return Kind::Static;
  if (strcasecmp(c.c_str(), "Edit") == 0 || strcasecmp(c.c_str(), "RichEdit20W") == 0) return Kind::Edit;
  if (strcasecmp(c.c_str(), "ComboBox") == 0) return Kind::ComboBox;
  if (strcasecmp(c.c_str(), "ListBox") == 0) return Kind::ListBox;
  if (strcasecmp(c.c_str(), "msctls_trackbar32") == 0) return Kind::Trackbar;
  return Kind::Other;
}

Window* Child(Window* parent, int id) {
  if (!parent) return nullptr;
  for (Window* c : parent->children)
    if (c->id == id) return c;
  return nullptr;
}

int ComboAdd(Window* w, const std::wstring& text) {
  bool sorted = (w->kind == Kind::ComboBox && (w->style & CBS_SORT)) ||
                (w->kind == Kind::ListBox && (w->style & LBS_SORT));
  size_t at = w->items.size();
  if (sorted) {
    at = 0;
    while (at < w->items.size() && wcscasecmp(w->items[at].c_str(), text.c_str()) <= 0) ++at;
  }
  w->items.insert(w->items.begin() + static_cast<long>(at), text);
  if (w->selection >= static_cast<int>(at)) ++w->selection;
  return static_cast<int>(at);
}

int ComboSetSel(Window* w, int index) {
  if (index < 0 || index >= static_cast<int>(w->items.size())) {
    w->selection = -1;
    if (w->kind == Kind::ComboBox) w->text.clear();
    return CB_ERR;
  }
  w->selection = index;
  if (w->kind == Kind::ComboBox) w->text = w->items[static_cast<size_t>(index)];
  return index;
}

void TrackbarSetPos(Window* w, int pos) { w->position = std::min(std::max(pos, w->rangeMin), w->rangeMax); }

void TrackbarSetRange(Window* w, int lo, int hi) {
  w->rangeMin = lo;
  w->rangeMax = hi;
  TrackbarSetPos(w, w->position);
}

std::wstring ToWide(LPCTSTR text) {
  if (!text) return std::wstring();
#ifdef UNICODE
  return text;
#else
  return TvrUtf8ToWide(text);
#endif
}

CString FromWide(const std::wstring& text) { return CString(CStringW(text.c_str())); }

std::string HandleText(HWND h) {
  if (!h) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", static_cast<void*>(h));
  return buf;
}

}  // namespace tvrmfc

using tvrmfc::Kind;
using tvrmfc::Window;
using tvrmfc::WindowOf;

// ------------------------------------------------------------------- CCmdTarget
CCmdTarget::CCmdTarget() {}
CCmdTarget::~CCmdTarget() {}

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, static_cast<AFX_PMSG>(nullptr)}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode) {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e)
      if (e->nMessage == WM_COMMAND && e->nCode == static_cast<UINT>(nCode) && nID >= e->nID &&
          nID <= e->nLastID) {
        (this->*(e->pfn))();
        return TRUE;
      }
  return FALSE;
}

// ------------------------------------------------------------------------ CWnd
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() : m_hWnd(nullptr) {}

CWnd::~CWnd() {
  if (m_hWnd) {
    auto& perm = tvrmfc::R().permanent;
    auto it = perm.find(m_hWnd);
    if (it != perm.end() && it->second == this) perm.erase(it);
    auto& made = tvrmfc::R().made;
    auto m = made.find(m_hWnd);
    if (m != made.end() && m->second == this) made.erase(m);
  }
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
  auto it = tvrmfc::R().permanent.find(hWnd);
  return it == tvrmfc::R().permanent.end() ? nullptr : it->second;
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  if (CWnd* p = FromHandlePermanent(hWnd)) return p;
  auto& made = tvrmfc::R().made;
  auto it = made.find(hWnd);
  if (it != made.end()) return it->second;
  // A control gets the object of its class, so that casts such as
  // (CComboBox*)GetDlgItem(id) hold.
  CWnd* obj;
  Window* w = WindowOf(hWnd);
  switch (w ? w->kind : Kind::Other) {
    case Kind::Button: obj = new CButton; break;
    case Kind::Static: obj = new CStatic; break;
    case Kind::Edit: obj = new CEdit; break;
    case Kind::ComboBox: obj = new CComboBox; break;
    case Kind::ListBox: obj = new CListBox; break;
    case Kind::Trackbar: obj = new CSliderCtrl; break;
    default: obj = new CWnd; break;
  }
  obj->m_hWnd = hWnd;
  made[hWnd] = obj;
  return obj;
}

BOOL CWnd::Attach(HWND hWndNew) {
  if (!hWndNew || m_hWnd) return FALSE;
  m_hWnd = hWndNew;
  tvrmfc::R().permanent[hWndNew] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h) {
    auto& perm = tvrmfc::R().permanent;
    auto it = perm.find(h);
    if (it != perm.end() && it->second == this) perm.erase(it);
  }
  m_hWnd = nullptr;
  return h;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  Window* c = pParent ? tvrmfc::Child(WindowOf(pParent), static_cast<int>(nID)) : nullptr;
  return c ? Attach(c->Handle()) : FALSE;
}

CWnd* CWnd::GetDlgItem(int nID) const {
  Window* c = tvrmfc::Child(WindowOf(this), nID);
  return c ? FromHandle(c->Handle()) : nullptr;
}

int CWnd::GetDlgCtrlID() const {
  Window* w = WindowOf(this);
  return w ? w->id : 0;
}

CWnd* CWnd::GetParent() const {
  Window* w = WindowOf(this);
  return w && w->parent ? FromHandle(w->parent->Handle()) : nullptr;
}

DWORD CWnd::GetStyle() const {
  Window* w = WindowOf(this);
  return w ? w->style : 0;
}

DWORD CWnd::GetExStyle() const {
  Window* w = WindowOf(this);
  return w ? w->exStyle : 0;
}

void CWnd::SetWindowText(LPCTSTR lpszString) {
  if (Window* w = WindowOf(this)) w->text = tvrmfc::ToWide(lpszString);
}

void CWnd::GetWindowText(CString& rString) const {
  Window* w = WindowOf(this);
  rString = w ? tvrmfc::FromWide(w->text) : CString();
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
  if (!lpszStringBuf || nMaxCount <= 0) return 0;
  CString s;
  GetWindowText(s);
  int n = std::min(s.GetLength(), nMaxCount - 1);
  for (int i = 0; i < n; ++i) lpszStringBuf[i] = s[i];
  lpszStringBuf[n] = 0;
  return n;
}

int CWnd::GetWindowTextLength() const {
  CString s;
  GetWindowText(s);
  return s.GetLength();
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
  Window* w = WindowOf(this);
  if (!w) return FALSE;
  BOOL wasDisabled = !w->enabled;
  w->enabled = bEnable != FALSE;
  if (bEnable) w->style &= ~static_cast<DWORD>(WS_DISABLED);
  else w->style |= WS_DISABLED;
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
  Window* w = WindowOf(this);
  return w && w->enabled;
}

BOOL CWnd::ShowWindow(int nCmdShow) {
  Window* w = WindowOf(this);
  if (!w) return FALSE;
  BOOL was = w->visible;
  w->visible = nCmdShow != SW_HIDE;
  return was;
}

BOOL CWnd::IsWindowVisible() const {
  Window* w = WindowOf(this);
  return w && w->visible;
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) {
  if (CWnd* c = GetDlgItem(nID)) c->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  rString.Empty();
  if (CWnd* c = GetDlgItem(nID)) c->GetWindowText(rString);
  return rString.GetLength();
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
  if (Window* c = tvrmfc::Child(WindowOf(this), nIDButton)) c->check = static_cast<int>(nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
  Window* c = tvrmfc::Child(WindowOf(this), nIDButton);
  return c ? static_cast<UINT>(c->check) : 0;
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  if (!lpszCaption) lpszCaption = AfxGetAppName();
  return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

BOOL CWnd::DestroyWindow() {
  Window* w = WindowOf(this);
  if (!w) return FALSE;
  HWND h = m_hWnd;
  bool attached = FromHandlePermanent(h) == this;
  tvrmfc::DestroyWindowTree(w);
  if (attached) m_hWnd = nullptr;
  return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// --------------------------------------------------------------------- controls
int CButton::GetCheck() const {
  Window* w = WindowOf(this);
  return w ? w->check : 0;
}

void CButton::SetCheck(int nCheck) {
  if (Window* w = WindowOf(this)) w->check = nCheck;
}

void CEdit::LimitText(int) {}

namespace {
Window* ListOf(const CWnd* wnd) {
  Window* w = WindowOf(wnd);
  return w && (w->kind == Kind::ComboBox || w->kind == Kind::ListBox) ? w : nullptr;
}
}  // namespace

int CComboBox::GetCount() const {
  Window* w = ListOf(this);
  return w ? static_cast<int>(w->items.size()) : CB_ERR;
}

int CComboBox::GetCurSel() const {
  Window* w = ListOf(this);
  return w ? w->selection : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect) {
  Window* w = ListOf(this);
  return w ? tvrmfc::ComboSetSel(w, nSelect) : CB_ERR;
}

int CComboBox::AddString(LPCTSTR lpszString) {
  Window* w = ListOf(this);
  return w ? tvrmfc::ComboAdd(w, tvrmfc::ToWide(lpszString)) : CB_ERR;
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString) {
  Window* w = ListOf(this);
  if (!w || nIndex > static_cast<int>(w->items.size())) return CB_ERR;
  if (nIndex < 0) nIndex = static_cast<int>(w->items.size());
  w->items.insert(w->items.begin() + nIndex, tvrmfc::ToWide(lpszString));
  if (w->selection >= nIndex) ++w->selection;
  return nIndex;
}

int CComboBox::DeleteString(UINT nIndex) {
  Window* w = ListOf(this);
  if (!w || nIndex >= w->items.size()) return CB_ERR;
  w->items.erase(w->items.begin() + nIndex);
  if (w->selection == static_cast<int>(nIndex)) w->selection = -1;
  else if (w->selection > static_cast<int>(nIndex)) --w->selection;
  return static_cast<int>(w->items.size());
}

void CComboBox::ResetContent() {
  if (Window* w = ListOf(this)) {
    w->items.clear();
    w->selection = -1;
  }
}

int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const {
  Window* w = ListOf(this);
  if (!w || nIndex < 0 || nIndex >= static_cast<int>(w->items.size()) || !lpszText) return CB_ERR;
  CString s = tvrmfc::FromWide(w->items[static_cast<size_t>(nIndex)]);
  for (int i = 0; i <= s.GetLength(); ++i) lpszText[i] = s.GetString()[i];
  return s.GetLength();
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  Window* w = ListOf(this);
  if (!w || nIndex < 0 || nIndex >= static_cast<int>(w->items.size())) {
    rString.Empty();
    return;
  }
  rString = tvrmfc::FromWide(w->items[static_cast<size_t>(nIndex)]);
}

int CComboBox::GetLBTextLen(int nIndex) const {
  CString s;
  Window* w = ListOf(this);
  if (!w || nIndex < 0 || nIndex >= static_cast<int>(w->items.size())) return CB_ERR;
  GetLBText(nIndex, s);
  return s.GetLength();
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
  Window* w = ListOf(this);
  if (!w) return CB_ERR;
  std::wstring want = tvrmfc::ToWide(lpszFind);
  int n = static_cast<int>(w->items.size());
  for (int k = 1; k <= n; ++k) {
    int i = ((nIndexStart < 0 ? -1 : nIndexStart) + k) % n;
    if (wcscasecmp(w->items[static_cast<size_t>(i)].c_str(), want.c_str()) == 0) return i;
  }
  return CB_ERR;
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString) {
  Window* w = ListOf(this);
  if (!w) return CB_ERR;
  std::wstring want = tvrmfc::ToWide(lpszString);
  int n = static_cast<int>(w->items.size());
  for (int k = 1; k <= n; ++k) {
    int i = ((nStartAfter < 0 ? -1 : nStartAfter) + k) % n;
    if (wcsncasecmp(w->items[static_cast<size_t>(i)].c_str(), want.c_str(), want.size()) == 0)
      return tvrmfc::ComboSetSel(w, i);
  }
  return CB_ERR;
}

int CListBox::GetCount() const {
  Window* w = ListOf(this);
  return w ? static_cast<int>(w->items.size()) : LB_ERR;
}

int CListBox::GetCurSel() const {
  Window* w = ListOf(this);
  return w ? w->selection : LB_ERR;
}

int CListBox::SetCurSel(int nSelect) {
  Window* w = ListOf(this);
  return w ? tvrmfc::ComboSetSel(w, nSelect) : LB_ERR;
}

int CListBox::AddString(LPCTSTR lpszItem) {
  Window* w = ListOf(this);
  return w ? tvrmfc::ComboAdd(w, tvrmfc::ToWide(lpszItem)) : LB_ERR;
}

void CListBox::ResetContent() {
  if (Window* w = ListOf(this)) {
    w->items.clear();
    w->selection = -1;
  }
}

void CListBox::GetText(int nIndex, CString& rString) const {
  Window* w = ListOf(this);
  if (!w || nIndex < 0 || nIndex >= static_cast<int>(w->items.size())) {
    rString.Empty();
    return;
  }
  rString = tvrmfc::FromWide(w->items[static_cast<size_t>(nIndex)]);
}

namespace {
Window* TrackbarOf(const CWnd* wnd) {
  Window* w = WindowOf(wnd);
  return w && w->kind == Kind::Trackbar ? w : nullptr;
}
}  // namespace

int CSliderCtrl::GetPos() const {
  Window* w = TrackbarOf(this);
  return w ? w->position : 0;
}

void CSliderCtrl::SetPos(int nPos) {
  if (Window* w = TrackbarOf(this)) tvrmfc::TrackbarSetPos(w, nPos);
}

void CSliderCtrl::GetRange(int& nMin, int& nMax) const {
  Window* w = TrackbarOf(this);
  nMin = w ? w->rangeMin : 0;
  nMax = w ? w->rangeMax : 0;
}

int CSliderCtrl::GetRangeMin() const {
  Window* w = TrackbarOf(this);
  return w ? w->rangeMin : 0;
}

int CSliderCtrl::GetRangeMax() const {
  Window* w = TrackbarOf(this);
  return w ? w->rangeMax : 0;
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL) {
  if (Window* w = TrackbarOf(this)) tvrmfc::TrackbarSetRange(w, nMin, nMax);
}

void CSliderCtrl::SetRangeMin(int nMin, BOOL) {
  if (Window* w = TrackbarOf(this)) tvrmfc::TrackbarSetRange(w, nMin, w->rangeMax);
}

void CSliderCtrl::SetRangeMax(int nMax, BOOL) {
  if (Window* w = TrackbarOf(this)) tvrmfc::TrackbarSetRange(w, w->rangeMin, nMax);
}

void CSliderCtrl::SetTicFreq(int nFreq) {
  if (Window* w = TrackbarOf(this)) w->ticFrequency = nFreq;
}

int CSliderCtrl::SetPageSize(int nSize) {
  Window* w = TrackbarOf(this);
  if (!w) return 0;
  int old = w->pageSize;
  w->pageSize = nSize;
  return old;
}

int CSliderCtrl::GetPageSize() const {
  Window* w = TrackbarOf(this);
  return w ? w->pageSize : 0;
}

int CSliderCtrl::SetLineSize(int nSize) {
  Window* w = TrackbarOf(this);
  if (!w) return 0;
  int old = w->lineSize;
  w->lineSize = nSize;
  return old;
}

int CSliderCtrl::GetLineSize() const {
  Window* w = TrackbarOf(this);
  return w ? w->lineSize : 0;
}
