// CString in both widths: formatting, conversion, editing, buffers,
// CStringArray, and allocation failure.
#include <afx.h>

#include <gtest/gtest.h>

#include "mfc_test_util.h"

#include <climits>
#include <string>

namespace {

CString ByValue(CString s) {
  s += _T("!");
  return s;
}

}  // namespace

TEST(CString, FormatFollowsMicrosoftRulesInBothWidths) {
  CStringW w;
  w.Format(L"%s and %S, %d|%d", L"wide", "narrow", 5, 0);
  EXPECT_STREQ(L"wide and narrow, 5|0", w.GetString());
  CStringA a;
  a.Format("%s and %S", "narrow", L"wide");
  EXPECT_STREQ("narrow and wide", a.GetString());
  CString t;
  t.Format(_T("%s\\TVRTemp.3dm"), _T("C:\\Temp"));
  EXPECT_TRUE(t == _T("C:\\Temp\\TVRTemp.3dm"));
}

TEST(CString, FormatKeepsSeveralThousandCharactersWhole) {
  std::wstring wpath = L"C:\\" + std::wstring(6000, L'x') + L".skp";
  CStringW w;
  w.Format(L"Unable to create file %s", wpath.c_str());
  EXPECT_EQ(static_cast<int>(22 + wpath.size()), w.GetLength());
  EXPECT_EQ(0, w.Right(4).Compare(L".skp"));

  std::string apath(7000, 'y');
  CStringA a;
  a.Format("Unable to create file %s", apath.c_str());
  EXPECT_EQ(static_cast<int>(22 + apath.size()), a.GetLength());
  a.AppendFormat("%s", apath.c_str());
  EXPECT_EQ(static_cast<int>(22 + 2 * apath.size()), a.GetLength());
}

TEST(CString, ConvertsBetweenWidthsAsUtf8) {
  const wchar_t* text = L"Caf\u00e9 \u20ac \U0001F600";
  CStringA a(text);
  EXPECT_STREQ("Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", a.GetString());
  CStringW back(a);
  EXPECT_STREQ(text, back.GetString());
  CStringW fromNarrow("plain");
  EXPECT_STREQ(L"plain", fromNarrow.GetString());
  a = L"x\u00e9";
  EXPECT_EQ(3, a.GetLength());
  EXPECT_TRUE(CStringA(static_cast<const char*>(nullptr)).IsEmpty());
  EXPECT_STREQ("\xc3\xa9", static_cast<const char*>(CW2A(L"\u00e9")));
  EXPECT_STREQ(L"\u00e9", static_cast<const wchar_t*>(CA2W("\xc3\xa9")));
}

TEST(CString, ComparesWithAndWithoutCase) {
  CString s(_T("AcDbFace"));
  EXPECT_EQ(0, s.Compare(_T("AcDbFace")));
  EXPECT_NE(0, s.Compare(_T("acdbface")));
  EXPECT_EQ(0, s.CompareNoCase(_T("ACDBFACE")));
  EXPECT_LT(s.Compare(_T("AcDbFacf")), 0);
  EXPECT_GT(s.Compare(_T("AcDb")), 0);
  EXPECT_TRUE(s == _T("AcDbFace"));
  EXPECT_TRUE(_T("AcDbFace") == s);
  EXPECT_TRUE(s != CString(_T("AcDbLine")));
  EXPECT_EQ(1, s.Compare(nullptr));  // a null text is empty
}

TEST(CString, ExtractsAndSearchesWithinBounds) {
  const CString s(_T("Tessary.arx"));
  struct {
    CString got;
    const TCHAR* want;
  } cases[] = {
      {s.Left(7), _T("Tessary")},  {s.Left(-3), _T("")},     {s.Left(99), _T("Tessary.arx")},
      {s.Mid(8), _T("arx")},       {s.Mid(8, 99), _T("arx")}, {s.Mid(-2, 3), _T("Tes")},
      {s.Mid(40), _T("")},         {s.Right(3), _T("arx")},  {s.Right(99), _T("Tessary.arx")},
      {s.Right(-1), _T("")},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.want, c.got.GetString());
  EXPECT_EQ(7, s.Find(_T('.')));
  EXPECT_EQ(8, s.Find(_T("arx")));
  EXPECT_EQ(-1, s.Find(_T("ARX")));
  EXPECT_EQ(-1, s.Find(_T('s'), 99));
  EXPECT_EQ(3, s.ReverseFind(_T('s')));
  EXPECT_EQ(_T('T'), s[0]);
  EXPECT_EQ(_T('\0'), s.GetAt(s.GetLength()));
  EXPECT_TRUE(ThrowsMfc<CInvalidArgException>([&] { s.GetAt(s.GetLength() + 1); }));
}

TEST(CString, EditsInPlace) {
  CString s(_T("a.b.c"));
  EXPECT_EQ(2, s.Replace(_T("."), _T("::")));
  EXPECT_STREQ(_T("a::b::c"), s.GetString());
  CString grow(_T("aaa"));
  EXPECT_EQ(3, grow.Replace(_T("a"), _T("aa")));  // inserted text is not rescanned
  EXPECT_STREQ(_T("aaaaaa"), grow.GetString());
  EXPECT_EQ(0, grow.Replace(_T(""), _T("x")));
  EXPECT_EQ(6, grow.Replace(_T('a'), _T('b')));

  CString t(_T("  \tMixed Case \n"));
  t.Trim();
  EXPECT_STREQ(_T("Mixed Case"), t.GetString());
  t.MakeUpper();
  EXPECT_STREQ(_T("MIXED CASE"), t.GetString());
  t.MakeLower();
  EXPECT_STREQ(_T("mixed case"), t.GetString());
  EXPECT_TRUE(CString().IsEmpty());

  CString joined = CString(_T("a")) + _T("b") + CString(_T("c")) + _T('d');
  EXPECT_STREQ(_T("abcd"), joined.GetString());
  joined += _T("e");
  EXPECT_STREQ(_T("abcde!"), ByValue(joined).GetString());
  EXPECT_STREQ(_T("abcde"), joined.GetString());  // the copy was changed, not the original
}

TEST(CString, BufferKeepsWhatIsWrittenUpToTheLength) {
  CString s(_T("old"));
  TCHAR* buf = s.GetBuffer(260);
  _tcscpy(buf, _T("C:\\folder\\file.skp"));
  s.ReleaseBuffer();
  EXPECT_EQ(18, s.GetLength());
  EXPECT_STREQ(_T("C:\\folder\\file.skp"), s.GetString());
  s.GetBuffer(0);
  s.ReleaseBuffer(2);
  EXPECT_STREQ(_T("C:"), s.GetString());
  EXPECT_TRUE(ThrowsMfc<CInvalidArgException>([&] { s.ReleaseBuffer(99); }));
}

TEST(CString, AllocationFailureThrowsTheMemoryException) {
  for (int kind = 0; kind < 2; ++kind) {
    try {
      tvrmfc::Guard([&]() -> int {
        if (kind == 0) throw std::bad_alloc();
        throw std::length_error("too long");
      });
      FAIL() << "no exception";
    } catch (CMemoryException* e) {
      e->Delete();  // the preallocated object: Delete() must not free it
    }
  }
  // The same object every time, and still usable after Delete().
  CMemoryException* first = nullptr;
  CMemoryException* second = nullptr;
  try { AfxThrowMemoryException(); } catch (CMemoryException* e) { first = e; e->Delete(); }
  try { AfxThrowMemoryException(); } catch (CMemoryException* e) { second = e; e->Delete(); }
  EXPECT_EQ(first, second);
  if (sizeof(void*) == 4) {
    // A real request beyond the 32-bit address space.
    CStringW huge;
    EXPECT_TRUE(ThrowsMfc<CMemoryException>([&] { huge.GetBuffer(INT_MAX); }));
  }
}

TEST(CStringArray, GrowsAndIndexes) {
  CStringArray names;
  EXPECT_EQ(0, names.Add(_T("AcDbFace")));
  EXPECT_EQ(1, names.Add(CString(_T("AcDbPolyFaceMesh"))));
  names.SetAtGrow(3, _T("AcDbSolid"));
  ASSERT_EQ(4, names.GetSize());
  EXPECT_EQ(4, names.GetCount());
  EXPECT_TRUE(names[2].IsEmpty());
  EXPECT_STREQ(_T("AcDbSolid"), names.GetAt(3).GetString());
  names[2] = _T("AcDbPolygonMesh");
  EXPECT_STREQ(_T("AcDbPolygonMesh"), names.GetAt(2).GetString());
  EXPECT_TRUE(ThrowsMfc<CInvalidArgException>([&] { names.GetAt(4); }));
  names.RemoveAll();
  EXPECT_EQ(0, names.GetSize());
}
