// Running the converter Corvash once and judging its result by its output file.
#include "PelorinApp.h"
#include "CorvashKey.h"

namespace
{
// The command line's buffer: at most 1023 characters and the terminating zero.
const int kCommandLineSize = 1024;

// A double quote would end the quoted path early and let the rest of the
// path add switches of its own to the converter's command line.
bool IsQuotable(const CString& strPath)
{
    return strPath.Find(_T('"')) < 0;
}
}  // namespace

int TVRPelorin::CallCorvash(CString strInput, CString strOutput, CString strTask, CString strParameters)
{
    // The whole command line is built and checked before anything is deleted
    // or started, so a refused call leaves the output file as it was.
    CString strCommandLine;
    strCommandLine.Format(_T("Corvash.exe /I\"%s\" /O\"%s\" /T%s /K%s"),
                          (LPCTSTR)strInput, (LPCTSTR)strOutput, (LPCTSTR)strTask,
                          (LPCTSTR)GetCorvashAccessKey());
    if (strParameters != _T(""))
    {
        strCommandLine += _T(" /P");
        strCommandLine += strParameters;
    }
    if (!IsQuotable(strInput) || !IsQuotable(strOutput) ||
        strCommandLine.GetLength() > kCommandLineSize - 1)
    {
        SetError(_T("Unable to create process"));
        return 0;
    }

    // A file left from an earlier run must never count as this run's result.
    DeleteFile(strOutput);

    TCHAR szCommandLine[kCommandLineSize];
    memcpy(szCommandLine, (LPCTSTR)strCommandLine, (strCommandLine.GetLength() + 1) * sizeof(TCHAR));

    STARTUPINFO startupInfo;
    memset(&startupInfo, 0, sizeof(startupInfo));
    startupInfo.cb = sizeof(startupInfo);
    PROCESS_INFORMATION processInfo;
    memset(&processInfo, 0, sizeof(processInfo));

    // No application name: the program is found by the system's search order.
    if (!CreateProcess(NULL, szCommandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startupInfo, &processInfo))
    {
        SetError(_T("Unable to create process"));
        return 0;
    }

    WaitForSingleObject(processInfo.hProcess, INFINITE);
    CloseHandle(processInfo.hProcess);
    CloseHandle(processInfo.hThread);

    // The converter's exit code says nothing: only a readable output file counts.
    FILE* pFile = _tfopen(strOutput, _T("r"));
    if (pFile == NULL)
    {
        SetError(_T("Unable to create file %s"), (LPCTSTR)strOutput);
        return 0;
    }
    fclose(pFile);
    return 1;
}
