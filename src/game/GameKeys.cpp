#include "game/GameKeys.h"

#include "screens/MenuUI.h"
#include "screens/UIManager.h"

namespace carom {

bool GameKeys::HandleKey(SDL_Keycode key) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return false;
    switch (key) {
        case SDLK_ESCAPE: return ui->Back();
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            if (!ui->IsOpening(MenuUI::NAME)) return false;
            if (MenuUI* menu = ui->GetUI<MenuUI>()) menu->StartGame();
            return true;
        default: return false;
    }
}

}  // namespace carom
