// TVRRegistry on the Windows registry functions (HKEY_CURRENT_USER).
#include "TVRRegistry.h"

TVRRegistry::TVRRegistry() : m_bCreate(0)
{
}

TVRRegistry::~TVRRegistry()
{
}

int TVRRegistry::SetKey(const CString& strKey, int bCreate)
{
    m_strKey = strKey;
    m_bCreate = bCreate;
    if (m_strKey.IsEmpty())
        return 0;
    if (m_bCreate)
        return 1;
    // Not to be created: say whether it is there.
    HKEY hKey = NULL;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, m_strKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return 0;
    RegCloseKey(hKey);
    return 1;
}

int TVRRegistry::ReadInt(const CString& strName, int nDefault)
{
    if (m_strKey.IsEmpty())
        return nDefault;
    HKEY hKey = NULL;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, m_strKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return nDefault;
    DWORD dwType = REG_NONE;
    DWORD dwValue = 0;
    DWORD cbValue = sizeof dwValue;
    LONG lResult = RegQueryValueEx(hKey, strName, NULL, &dwType, reinterpret_cast<LPBYTE>(&dwValue), &cbValue);
    RegCloseKey(hKey);
    if (lResult != ERROR_SUCCESS || dwType != REG_DWORD || cbValue != sizeof dwValue)
        return nDefault;
    return static_cast<int>(dwValue);
}

int TVRRegistry::WriteInt(const CString& strName, int nValue)
{
    if (m_strKey.IsEmpty())
        return 0;
    HKEY hKey = NULL;
    LONG lResult = m_bCreate
        ? RegCreateKeyEx(HKEY_CURRENT_USER, m_strKey, 0, NULL, 0, KEY_WRITE, NULL, &hKey, NULL)
        : RegOpenKeyEx(HKEY_CURRENT_USER, m_strKey, 0, KEY_WRITE, &hKey);
    if (lResult != ERROR_SUCCESS)
        return 0;
    DWORD dwValue = static_cast<DWORD>(nValue);
    lResult = RegSetValueEx(hKey, strName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof dwValue);
    RegCloseKey(hKey);
    return lResult == ERROR_SUCCESS ? 1 : 0;
}
