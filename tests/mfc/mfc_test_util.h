// Helpers of the MFC stand-in's tests.
#pragma once

#include <afx.h>

// Whether `f` throws an MFC exception of type E (deleting it, as a catcher must).
template <typename E, typename F>
bool ThrowsMfc(F f) {
  try {
    f();
  } catch (E* e) {
    e->Delete();
    return true;
  } catch (CException* e) {
    e->Delete();
  }
  return false;
}
