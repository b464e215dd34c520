// The row of the held transition's button: it releases "Transisi3" from its wait.
#include "shell/ButtonRoutes.h"
#include "state/DataGame.h"

namespace {

const ButtonRoutes::Rows s_transitionRows{
    {"bNextStageTiga", [](const ButtonClick&) { ButtonRoutes::playClick(); DataGame::cekTransisiFadeOut = true; }},
};

}  // namespace
