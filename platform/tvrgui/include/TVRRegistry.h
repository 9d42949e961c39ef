// TVRRegistry - integer settings under one key of HKEY_CURRENT_USER.
//
// Made on the stack for each use: SetKey names the key, then ReadInt and
// WriteInt work on values under it. Integers are stored as REG_DWORD.
#pragma once

#include <afx.h>
#include <windows.h>

class TVRRegistry
{
public:
    TVRRegistry();
    ~TVRRegistry();

    // Selects the key ("Software\Maker\Product") that later reads and writes
    // use. With bCreate nonzero a write creates the key when it is missing;
    // otherwise writes need an existing key. 1 when the key exists or may be
    // created, 0 for an empty path or a missing key that may not be created.
    int SetKey(const CString& strKey, int bCreate);

    // The stored integer, or nDefault when the key or value is missing or
    // does not hold an integer.
    int ReadInt(const CString& strName, int nDefault);

    // Stores nValue; 1 when written, 0 otherwise.
    int WriteInt(const CString& strName, int nValue);

private:
    TVRRegistry(const TVRRegistry&);
    TVRRegistry& operator=(const TVRRegistry&);

    CString m_strKey;
    int m_bCreate;
};
