// TVRAcadUtils: Yes/No and keyword questions on the command line, and the
// string-list lookup the class filters use. The questions never touch the
// last-error text.
#include "TVRAcadUtils.h"

namespace {

// Holds the keyword the host returns: at most 19 characters.
const size_t kKeywordBufferLength = 20;

}  // namespace

int TVRAcadUtils::AskYesNo(const CString& prompt, int& answer)
{
    if (acedInitGet(0, _T("Yes No")) != RTNORM)
        return 0;

    CString text;
    text.Format(_T("%s [Yes/No] <%s>: "), (LPCTSTR)prompt, answer != 0 ? _T("Yes") : _T("No"));

    ACHAR keyword[kKeywordBufferLength] = { 0 };
    int result = acedGetKword(text, keyword, kKeywordBufferLength);
    if (result == RTNONE)
        return 1;  // Enter: the default stands
    if (result != RTNORM)
        return 0;

    CString word(keyword);
    if (word == _T("Yes") || word == _T("YES") || word == _T("Y"))
    {
        answer = 1;
        return 1;
    }
    if (word == _T("No") || word == _T("NO") || word == _T("N"))
    {
        answer = 0;
        return 1;
    }
    return 0;
}

int TVRAcadUtils::AskKeyword(const CString& prompt, const CString& keywords, CString& result,
                             const CString& defaultKeyword)
{
    if (acedInitGet(0, keywords) != RTNORM)
        return 0;

    CString shown = keywords;
    shown.Replace(_T(" "), _T("/"));

    CString text;
    text.Format(_T("%s [%s] "), (LPCTSTR)prompt, (LPCTSTR)shown);
    if (!defaultKeyword.IsEmpty())
    {
        CString withDefault;
        withDefault.Format(_T("%s<%s>"), (LPCTSTR)text, (LPCTSTR)defaultKeyword);
        text = withDefault;
    }
    text += _T(": ");

    ACHAR keyword[kKeywordBufferLength] = { 0 };
    int status = acedGetKword(text, keyword, kKeywordBufferLength);
    if (status == RTNONE)
    {
        if (defaultKeyword.IsEmpty())
            return 0;
        result = defaultKeyword;
        return 1;
    }
    // A keyword too long for the buffer (RTINPUTTRUNCATED) fails too.
    if (status != RTNORM)
        return 0;
    result = keyword;
    return 1;
}

int TVRAcadUtils::FindString(const CStringArray& strings, CString text)
{
    for (INT_PTR i = 0; i < strings.GetSize(); i++)
    {
        if (strings[i].Compare(text) == 0)
            return (int)i;
    }
    return -1;
}
