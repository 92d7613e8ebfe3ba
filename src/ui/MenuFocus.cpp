#include "ui/MenuFocus.h"

#include <algorithm>
#include <cmath>

#include "app/GameFlow.h"
#include "graphics/Camera.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "ui/ButtonBehavior.h"
#include "ui/ConfirmationWindow.h"
#include "ui/PauseMenu.h"
#include "ui/RemapPrompt.h"

MenuFocusShared menuFocus;

namespace
{
// Buttons whose centres lie this close in height read as one row.
constexpr float kRowTolerance = 30.0f;
// Half the picture, in world units: a button whose centre lies beyond it is off screen (a credits
// page still rising into view).
constexpr float kHalfWidth = 960.0f;
constexpr float kHalfHeight = 508.5f;

struct Placed
{
    GameObject* obj = nullptr;
    glm::vec2 at{0.0f, 0.0f};  // on screen, about its centre, y up
};

// Where the button is drawn on screen: HUD objects sit about the screen's centre, the rest about
// the camera's.
glm::vec2 ScreenPosition(const Transform& t)
{
    return t.isHUD ? t.position : t.position - camera.position;
}

bool FocusLive()
{
    const iLevel* state = StateManager::current;
    if (!state)
        return false;
    return !state->pausable || frameLoop.paused || frameLoop.confirmationOpen;
}

// The buttons on screen in rows, top row first, each row left to right.
std::vector<std::vector<Placed>> Rows()
{
    std::vector<Placed> placed;
    if (!FocusLive())
        return {};
    // An open menu is all there is to choose from; a confirmation window lets only its own
    // buttons through (the modal check).
    const bool menuOnly = !frameLoop.confirmationOpen && !menuShared.menuObjects.empty();
    for (GameObject* obj : ObjectManager::objects)
    {
        if (!obj || obj->destroy || !obj->GetComponent<ButtonBehavior>(CtBehavior) || !PassesModalCheck(obj))
            continue;
        const auto* t = obj->GetComponent<Transform>(CtTransform);
        if (!t)
            continue;
        if (menuOnly && std::find(menuShared.menuObjects.begin(), menuShared.menuObjects.end(), obj) ==
                            menuShared.menuObjects.end())
            continue;
        const glm::vec2 at = ScreenPosition(*t);
        if (std::abs(at.x) > kHalfWidth || std::abs(at.y) > kHalfHeight)
            continue;
        placed.push_back({obj, at});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.at.y > b.at.y; });
    std::vector<std::vector<Placed>> rows;
    for (const Placed& p : placed)
    {
        if (rows.empty() || rows.back().front().at.y - p.at.y > kRowTolerance)
            rows.emplace_back();
        rows.back().push_back(p);
    }
    for (auto& row : rows)
        std::stable_sort(row.begin(), row.end(), [](const Placed& a, const Placed& b) { return a.at.x < b.at.x; });
    return rows;
}

// Row and column of the focused button, false when it is not among them.
bool FindFocus(const std::vector<std::vector<Placed>>& rows, size_t* row, size_t* column)
{
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c].obj == menuFocus.focused)
            {
                *row = r;
                *column = c;
                return true;
            }
    return false;
}

// The button of row `r` nearest across to x.
GameObject* NearestIn(const std::vector<Placed>& row, float x)
{
    const auto best = std::min_element(row.begin(), row.end(), [x](const Placed& a, const Placed& b) {
        return std::abs(a.at.x - x) < std::abs(b.at.x - x);
    });
    return best->obj;
}

// Up and Down go to the nearest button of the row above or below, round from the last row to the
// first; Left and Right step through reading order, round from the last button to the first, so
// Right alone reaches every button.
GameObject* Moved(const std::vector<std::vector<Placed>>& rows, size_t r, size_t c, MenuAction action)
{
    const size_t count = rows.size();
    const float x = rows[r][c].at.x;
    switch (action)
    {
    case MenuAction::Up:
        return NearestIn(rows[(r + count - 1) % count], x);
    case MenuAction::Down:
        return NearestIn(rows[(r + 1) % count], x);
    case MenuAction::Right:
        if (c + 1 < rows[r].size())
            return rows[r][c + 1].obj;
        return rows[(r + 1) % count].front().obj;
    case MenuAction::Left:
        if (c > 0)
            return rows[r][c - 1].obj;
        return rows[(r + count - 1) % count].back().obj;
    default:
        return rows[r][c].obj;
    }
}

void Carry(MenuAction action)
{
    const auto rows = Rows();
    if (rows.empty())
        return;
    size_t r = 0;
    size_t c = 0;
    const bool found = FindFocus(rows, &r, &c);
    // The first key after the mouse (or on a new screen) shows where the focus is, and does
    // nothing else: a press the player cannot see would go wherever the focus happened to be.
    if (!menuFocus.keysLast || !found)
    {
        menuFocus.keysLast = true;
        if (!found)
            menuFocus.focused = rows.front().front().obj;
        return;
    }
    GameObject* obj = menuFocus.focused;
    auto* button = obj->GetComponent<ButtonBehavior>(CtBehavior);
    if (action == MenuAction::Confirm)
    {
        ButtonBehavior::Press(obj);
        return;
    }
    if ((action == MenuAction::Left || action == MenuAction::Right) && button->nudge)
    {
        button->nudge(obj, action == MenuAction::Left ? -1 : 1);
        return;
    }
    menuFocus.focused = Moved(rows, r, c, action);
}
}

void FeedMenuAction(MenuAction action)
{
    if (action == MenuAction::Back)
    {
        // In play a pad's back button is no pause key (start is); in a menu it is Escape.
        if (FocusLive())
            StepBack();
        return;
    }
    menuFocus.pending.push_back(action);
}

void StepBack()
{
    const iLevel* state = StateManager::current;
    if (!state || state->pausable)
    {
        togglePauseMenu();
        return;
    }
    if (remapShared.remapIndex >= 0)
        closeRemapPrompt();
    else if (frameLoop.confirmationOpen)
        closeConfirmation(nullptr);
    else if (!menuShared.currentMenu.empty() && !menuShared.menuStack.empty())
    {
        closeMenu();
        openMenu(menuShared.menuStack.back());
        menuShared.menuStack.pop_back();
    }
}

void PointerUsed()
{
    menuFocus.keysLast = false;
}

void UpdateMenuFocus()
{
    std::vector<MenuAction> actions;
    actions.swap(menuFocus.pending);
    // One press acts on the screen it was made on: once a press has switched the state or
    // opened a window, the moves after it in the same frame wait for no one.
    for (MenuAction action : actions)
    {
        if (StateManager::switchPending)
            break;
        Carry(action);
    }
    const auto rows = Rows();
    size_t r = 0;
    size_t c = 0;
    if (!FindFocus(rows, &r, &c))
        // A new screen, window or menu: with the keys in use the focus starts on its first button.
        menuFocus.focused = menuFocus.keysLast && !rows.empty() ? rows.front().front().obj : nullptr;
}

std::vector<GameObject*> FocusableButtons()
{
    std::vector<GameObject*> order;
    for (const auto& row : Rows())
        for (const Placed& p : row)
            order.push_back(p.obj);
    return order;
}

bool ShowsFocus(const GameObject* obj)
{
    return menuFocus.keysLast && obj && obj == menuFocus.focused;
}
