// TVRAcadUtils: reading and setting system variables. Each call makes one
// result buffer of its type, makes one host call and releases the buffer.
#include "TVRAcadUtils.h"

int TVRAcadUtils::GetSysVar(const CString& name, double& value)
{
    struct resbuf* rb = acutNewRb(RTREAL);
    int result = acedGetVar(name, rb);
    if (result == RTNORM)
        value = rb->resval.rreal;
    acutRelRb(rb);
    return result == RTNORM ? 1 : 0;
}

int TVRAcadUtils::GetSysVar(const CString& name, int& value)
{
    struct resbuf* rb = acutNewRb(RTSHORT);
    int result = acedGetVar(name, rb);
    if (result == RTNORM)
        value = rb->resval.rint;  // 16 bits, sign-extended
    acutRelRb(rb);
    return result == RTNORM ? 1 : 0;
}

int TVRAcadUtils::GetSysVar(const CString& name, CString& value)
{
    struct resbuf* rb = acutNewRb(RTSTR);
    int result = acedGetVar(name, rb);
    if (result == RTNORM)
        value = rb->resval.rstring;
    acutRelRb(rb);
    return result == RTNORM ? 1 : 0;
}

int TVRAcadUtils::SetSysVar(const CString& name, double value)
{
    struct resbuf* rb = acutNewRb(RTREAL);
    rb->resval.rreal = value;
    int result = acedSetVar(name, rb);
    acutRelRb(rb);
    return result == RTNORM ? 1 : 0;
}

int TVRAcadUtils::SetSysVar(const CString& name, int value)
{
    struct resbuf* rb = acutNewRb(RTSHORT);
    rb->resval.rint = static_cast<short>(value & 0xFFFF);  // the low 16 bits
    int result = acedSetVar(name, rb);
    acutRelRb(rb);
    return result == RTNORM ? 1 : 0;
}

int TVRAcadUtils::SetSysVar(const CString& name, const CString& value)
{
    struct resbuf* rb = acutNewRb(RTSTR);
    // The buffer owns its copy; acutRelRb frees it.
    rb->resval.rstring = _wcsdup(value);
    int result = acedSetVar(name, rb);
    acutRelRb(rb);
    return result == RTNORM ? 1 : 0;
}
