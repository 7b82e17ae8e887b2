#include "game/GameKeys.h"

#include "platform/publisher/PublisherSdk.h"
#include "screens/MenuUI.h"
#include "screens/UIManager.h"

namespace carom {

bool GameKeys::HandleKey(SDL_Keycode key) {
    // A full-screen ad or the rating dialog is in front of every screen: Esc is its back key and
    // no key reaches the screens under it.
    if (engine::PublisherSdk* sdk = engine::PublisherSdk::Find(); sdk && sdk->Overlay() != engine::PublisherSdk::EOverlay::None)
        return key == SDLK_ESCAPE && sdk->Back();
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
