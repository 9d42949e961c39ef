// The plug-in's commands, its caption, menu, help and about.
#pragma once

#include <windows.h>

// Product caption: title of the plug-in's boxes, text of the about box;
// rebuilt at the start of every command.
extern WCHAR g_szProductCaption[256];

// The module's own handle (stored by DllMain).
extern HINSTANCE _hdllInstance;

void BuildProductCaption();
void LoadTessaryMenu();
void ShowTessaryHelp();
void ShowTessaryAbout();

// The export: selection, file, options, conversion, SKP file. 1 when the
// file was written.
int ExportSelectionToSKP();

// Command handlers of the command table.
void TessaryCommand();
void TessaryHelpCommand();
void TessaryAboutCommand();
