// The command table: one record per command, made known to the framework
// through the array of pointers in the module section "ARXCOMMA", whose
// order is the order the commands are added in.
#include "acrxEntryPoint.h"
#include "TessaryCommands.h"

void TessaryCommand()
{
    BuildProductCaption();
    ExportSelectionToSKP();
}

void TessaryHelpCommand()
{
    ShowTessaryHelp();
}

void TessaryAboutCommand()
{
    ShowTessaryAbout();
}

static const CommandTableEntry s_tessaryEntry = {
    _T("TVR_Tessary"), _T("_Tessary"), _T("Tessary"), ACRX_CMD_TRANSPARENT,
    TessaryCommand, NULL, static_cast<UINT>(-1), NULL, NULL};

static const CommandTableEntry s_tessaryHelpEntry = {
    _T("TVR_Tessary"), _T("_TessaryHelp"), _T("TessaryHelp"), ACRX_CMD_TRANSPARENT,
    TessaryHelpCommand, NULL, static_cast<UINT>(-1), NULL, NULL};

static const CommandTableEntry s_tessaryAboutEntry = {
    _T("TVR_Tessary"), _T("_TessaryAbout"), _T("TessaryAbout"), ACRX_CMD_TRANSPARENT,
    TessaryAboutCommand, NULL, static_cast<UINT>(-1), NULL, NULL};

ACRX_COMMAND_SECTION static const CommandTableEntry* const s_commandTable[] = {
    &s_tessaryEntry,
    &s_tessaryHelpEntry,
    &s_tessaryAboutEntry,
};
