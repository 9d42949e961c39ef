// The formatter: Microsoft's %s/%S rules in both widths, C printf otherwise,
// and nothing cut.
#include <windows.h>
#include <tchar.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string A(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = TvrFormatA(fmt, ap);
  va_end(ap);
  return s;
}

std::wstring W(const wchar_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::wstring s = TvrFormatW(fmt, ap);
  va_end(ap);
  return s;
}

TEST(Format, WideFormatTakesWideForPercentSAndNarrowForPercentCapitalS) {
  EXPECT_EQ(L"wide narrow", W(L"%s %S", L"wide", "narrow"));
  EXPECT_EQ(L"narrow wide", W(L"%hs %ls", "narrow", L"wide"));
  EXPECT_EQ(L"wide", W(L"%ws", L"wide"));
  EXPECT_EQ(L"a-b-c", W(L"%c-%C-%hc", L'a', 'b', 'c'));
  // Text outside ASCII crosses widths as UTF-8.
  EXPECT_EQ(L"\u00e9t\u00e9", W(L"%S", "\xc3\xa9t\xc3\xa9"));
}

TEST(Format, NarrowFormatTakesNarrowForPercentSAndWideForPercentCapitalS) {
  EXPECT_EQ("narrow wide", A("%s %S", "narrow", L"wide"));
  EXPECT_EQ("narrow wide", A("%hs %ls", "narrow", L"wide"));
  EXPECT_EQ("a-b", A("%c-%C", 'a', L'b'));
  EXPECT_EQ("\xc3\xa9t\xc3\xa9", A("%S", L"\u00e9t\u00e9"));
}

TEST(Format, WidthPrecisionAndNullStrings) {
  EXPECT_EQ(L"[   ab][ab   ][abc]", W(L"[%5s][%-5S][%.3s]", L"ab", "ab", L"abcdef"));
  EXPECT_EQ("[  abc][ab]", A("[%*s][%.*S]", 5, "abc", 2, L"abcdef"));
  EXPECT_EQ(L"(null)", W(L"%s", static_cast<const wchar_t*>(nullptr)));
  EXPECT_EQ("(null)", A("%s", static_cast<const char*>(nullptr)));
  // A precision never splits a UTF-8 character.
  EXPECT_EQ("a", A("%.2s", "a\xc3\xa9"));
}

TEST(Format, NumbersFollowTheCLibrary) {
  LONG negative = -42;
  DWORD big = 0xFFFFFFFFu;
  EXPECT_EQ(L"1 -42 4294967295 ff 0X1F 3.14 1.500000e+00", W(L"%d %ld %lu %x %#X %.2f %e", 1, negative, big, 255, 31, 3.14159, 1.5));
  EXPECT_EQ("12345678901 -7 %", A("%I64d %lld %%", 12345678901LL, -7LL));
  EXPECT_EQ("00042|42   |+42", A("%05d|%-5d|%+d", 42, 42, 42));
  EXPECT_EQ("Tessary for AutoCAD 2010 version 1.0", A("%s %s version %d.%d", "Tessary for", "AutoCAD 2010", 1, 0));
}

TEST(Format, PercentNWritesNothingAndUnknownConversionsStay) {
  int target = 1234;
  EXPECT_EQ("ab", A("a%nb", &target));
  EXPECT_EQ(1234, target);
  EXPECT_EQ("%y", A("%y"));
}

TEST(Format, LongTextIsKeptWhole) {
  std::wstring longWide(5000, L'x');
  longWide += L"END";
  std::wstring w = W(L"<%s|%S>", longWide.c_str(), std::string(4000, 'y').c_str());
  ASSERT_EQ(2u + 5003u + 1u + 4000u, w.size());
  EXPECT_EQ(L"END|", w.substr(5001, 4));
  std::string a = A("%s%d", std::string(9000, 'z').c_str(), 7);
  EXPECT_EQ(9001u, a.size());
  EXPECT_EQ('7', a.back());
}

TEST(Format, CrtEntryPoints) {
  wchar_t buf[64];
  EXPECT_EQ(9, _swprintf(buf, L"%s=%d", L"Version", 3));
  EXPECT_STREQ(L"Version=3", buf);

  // Count-limited: -1 and no terminator when cut.
  wchar_t small[5];
  wmemset(small, L'#', 5);
  EXPECT_EQ(-1, _snwprintf(small, 4, L"%s", L"abcdef"));
  EXPECT_EQ(0, wmemcmp(small, L"abcd#", 5));

  // Secure: emptied buffer, -1, when the result does not fit.
  wchar_t secure[4] = L"zz";
  EXPECT_EQ(-1, swprintf_s(secure, 4, L"%s", L"abcd"));
  EXPECT_EQ(L'\0', secure[0]);
  char narrow[8];
  EXPECT_EQ(3, sprintf_s(narrow, "%S", L"abc"));
  EXPECT_STREQ("abc", narrow);
  EXPECT_EQ(6, _scwprintf(L"%s%S", L"abc", "def"));

  TCHAR t[32];
  _stprintf(t, _T("%s-%d"), _T("caption"), 2);
  EXPECT_EQ(0, _tcscmp(t, _T("caption-2")));
  EXPECT_EQ(9u, _tcslen(t));
}

}  // namespace
