// TVRGUIUtils - small dialogs of the maker's interface library.
#pragma once

#include <afx.h>
#include <windows.h>

class TVRGUIUtils
{
public:
    // The about box: the caption is its text; parent may be NULL. Returns
    // when the user closes the box.
    static void About(const CString& caption, const HWND* parent);

private:
    TVRGUIUtils();
};
