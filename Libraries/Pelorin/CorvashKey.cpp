// The access key is a setting, not a constant compiled into the library, so
// that it can change with the converter; its default is the converter's own.
#include "CorvashKey.h"

#include <tchar.h>

#include "corvash_key.h"

CString GetCorvashAccessKey()
{
    LPCTSTR pszKey = _tgetenv(_T(CORVASH_KEY_VARIABLE));
    if (pszKey != NULL && pszKey[0] != 0)
        return CString(pszKey);
    return CString(_T(CORVASH_DEFAULT_KEY));
}
