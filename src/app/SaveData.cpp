#include "app/SaveData.h"

void LoadSaveData() {}
void WriteSaveData() {}
