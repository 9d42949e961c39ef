// The export's option values.
#include "TessaryExportOptions.h"

double TessaryFacetResolution(int nResolution)
{
    return static_cast<double>(nResolution) / 100.0 * 9.99 + 0.01;
}

int TessarySkpVersion(int nVersionIndex)
{
    if (nVersionIndex >= 0 && nVersionIndex <= 5)
        return nVersionIndex + 3;
    return -1;
}
