#include "ui/PauseMenu.h"

void updatePauseMenu() {}
void togglePauseMenu() {}
