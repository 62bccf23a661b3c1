/*
 * Switches the map between its planets and keeps one progress bar in step with the scroll view on
 * show. onStart opens the planet of the next level through OnClickPlanet, which changes
 * background, views and highlights and then hands the new view to FollowScrollView. That method
 * moves the single listener across, so scrollView and scrollListener_ must change together.
 */
#include "menus/LevelSelectionHandler.h"

#include <algorithm>
#include <string>

#include "core/LevelNumbers.h"
#include "core/PlayerPreference.h"
#include "core/SceneIndex.h"
#include "level/DirectMoving.h"
#include "menus/MainMenuManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace nebula {

engine::Ref<LevelSelectionHandler> LevelSelectionHandler::instance;

void LevelSelectionHandler::onCreate() { instance = this; }

// Reads the balances again at each enabling, so coins or gems changed while the map was hidden
// show up correctly.
void LevelSelectionHandler::onEnable() {
    if (coins) coins->text = std::to_string(PlayerPreference::Coin());
    if (gems) gems->text = std::to_string(PlayerPreference::Gem());
}

void LevelSelectionHandler::onStart() {
    if (scrollView) FollowScrollView(scrollView.get());
    // Open on the planet that holds the next level to play (the last one once all are done).
    if (!planetScrollView.empty()) {
        const int last = static_cast<int>(planetScrollView.size()) - 1;
        // The clamp keeps the index inside the list: with five views, a planet number of 5 would
        // become 4.
        OnClickPlanet(std::clamp(planetOf(PlayerPreference::levelCleared()), 0, last));
    }
}

void LevelSelectionHandler::OnClickPlanet(int ID) {
    if (ID < 0 || static_cast<std::size_t>(ID) >= planetScrollView.size() ||
        !planetScrollView[static_cast<std::size_t>(ID)]) {
        engine::logError("The map has no planet " + std::to_string(ID) + " to show.");
        return;
    }
    if (DirectMoving* background = directMoving.get()) {
        // Switched off around the change, so the background is not running while its planet is
        // replaced.
        background->setEnabled(false);
        background->UpdateBackground(ID);
        background->setEnabled(true);
    } else {
        engine::logError("The map's moving background is not assigned.");
    }
    PlayerPreference::SetArrayActive(planetScrollView, ID, true);
    if (!planetHighlights.empty()) PlayerPreference::SetArrayActive(planetHighlights, ID, true);
    // The bar follows the planet on show.
    if (auto* view = planetScrollView[static_cast<std::size_t>(ID)]->getComponent<engine::ScrollRect>())
        FollowScrollView(view);
}

void LevelSelectionHandler::OnClickBack() {
    // In the gameplay scene the map is an overlay, so hiding it is enough; there is no menu screen
    // to return to.
    if (runtime().activeSceneIndex() == scenes::kGameplay) {
        object().setActive(false);
        return;
    }
    MainMenuManager* menu = MainMenuManager::instance.get();
    if (!menu) {
        engine::logError("No main menu to go back to from the level map.");
        return;
    }
    menu->OnPressBack();
}

void LevelSelectionHandler::OnScrollViewValueChanged(engine::Vec2 position) {
    if (!fillImage) {
        engine::logError("The map's progress bar is not assigned.");
        return;
    }
    // A scroll view can overshoot its ends while dragged; a position of 1.08 fills the bar to 1.
    fillImage->setFillAmount(std::clamp(position.y, 0.0f, 1.0f));
}

void LevelSelectionHandler::FollowScrollView(engine::ScrollRect* view) {
    // Without this removal the previous planet's view would go on driving the bar. The id is -1
    // until a first listener exists.
    if (scrollView && scrollListener_ >= 0) scrollView->onValueChanged.removeListener(scrollListener_);
    scrollView = view;
    engine::Ref<LevelSelectionHandler> self = this;
    scrollListener_ = view->onValueChanged.addListener(*this, [self](engine::Vec2 position) {
        if (self) self->OnScrollViewValueChanged(position);
    });
    // No change event has come from the new view yet, so the bar is set once by hand.
    if (fillImage) OnScrollViewValueChanged(view->normalizedPosition());
}

}  // namespace nebula
