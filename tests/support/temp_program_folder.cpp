#include "support/temp_program_folder.h"

#include "platform/program_folder.h"

TempProgramFolder::TempProgramFolder()
    : previous_(platform::programFolder())
{
    platform::setProgramFolder(dir_.path());
}

TempProgramFolder::~TempProgramFolder()
{
    platform::setProgramFolder(previous_);
}
