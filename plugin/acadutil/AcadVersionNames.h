// The release names by release index (TVRAcadUtils::GetAcadVersion). Each
// unit that names releases keeps its own copy, built when the module loads:
//     static CString AcadVersionNames[ACAD_VERSION_NAME_COUNT] = ACAD_VERSION_NAMES;
#pragma once

#include <tchar.h>

#define ACAD_VERSION_NAME_COUNT 13

#define ACAD_VERSION_NAMES                                                                        \
    {                                                                                             \
        _T("AutoCAD ????"), _T("AutoCAD 2000"), _T("AutoCAD 2000i"), _T("AutoCAD 2002"),          \
            _T("AutoCAD 2004"), _T("AutoCAD 2005"), _T("AutoCAD 2006"), _T("AutoCAD 2007"),       \
            _T("AutoCAD 2008"), _T("AutoCAD 2009"), _T("AutoCAD 2010"), _T("AutoCAD 2011"),       \
            _T("AutoCAD 2012")                                                                    \
    }
