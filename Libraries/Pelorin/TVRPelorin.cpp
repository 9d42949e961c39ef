// The class holds no data: construction, destruction and assignment do nothing.
#include "TVRPelorin.h"

TVRPelorin::TVRPelorin()
{
}

TVRPelorin::~TVRPelorin()
{
}

TVRPelorin& TVRPelorin::operator=(const TVRPelorin&)
{
    return *this;
}
