/*
 * The dinosaur's two events switch the arrows on and off, and LateUpdate does the work in between.
 * The ride's start makes one hidden copy per entry of LevelOutcome's enemy list. From then on,
 * position in the list is the only link between an arrow and its enemy, so that list must keep its
 * order during the level. Each frame Place hides an arrow or moves it to the edge.
 */
#include "game/flow/MonsterArrows.h"

#include "game/levels/LevelOutcome.h"
#include "game/monsters/Dino.h"
#include "game/monsters/Monster.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dt {

void MonsterArrows::Reflect(Fields<MonsterArrows>& f) {
    f.Field("arrow", &MonsterArrows::arrow)
        .Field("edgeInset", &MonsterArrows::edgeInset)
        .Field("topInset", &MonsterArrows::topInset)
        .Field("aimHeight", &MonsterArrows::aimHeight);
}

void MonsterArrows::Awake() {
    // Stops at the nearest Canvas, starting with this object. With none found the insets count as
    // plain pixels.
    for (Transform* t = &transform(); t && !canvas; t = t->parent()) canvas = t->gameObject().GetComponent<Canvas>();
}

void MonsterArrows::OnEnable() {
    // Each handler added here is removed in OnDisable, so a disabled component gets no calls from
    // the events.
    Dino::RideStarted.Add<&MonsterArrows::OnRideStarted>(this);
    Dino::Celebrating.Add<&MonsterArrows::OnLastEnemyDown>(this);
}

void MonsterArrows::OnDisable() {
    Dino::RideStarted.Remove<&MonsterArrows::OnRideStarted>(this);
    Dino::Celebrating.Remove<&MonsterArrows::OnLastEnemyDown>(this);
}

GameObject* MonsterArrows::ArrowFor(const GameObject& enemy) const {
    const LevelOutcome* outcome = LevelOutcome::Instance();
    if (!outcome) return nullptr;
    // Both sizes are checked, since before the ride there are no arrows although the enemies are
    // already listed.
    for (size_t i = 0; i < arrows.size() && i < outcome->enemies.size(); ++i)
        if (outcome->enemies[i].Get() == &enemy) return arrows[i].Get();
    return nullptr;
}

void MonsterArrows::OnRideStarted() {
    riding = true;
    const LevelOutcome* outcome = LevelOutcome::Instance();
    // Copies are made once; a second ride start reuses them, and LateUpdate shows them again as
    // needed.
    if (!arrow || !outcome || !arrows.empty()) return;
    arrows.reserve(outcome->enemies.size());
    for (size_t i = 0; i < outcome->enemies.size(); ++i) {
        GameObject* copy = Instantiate(*arrow, &transform());
        copy->SetActive(false);
        arrows.push_back(copy);
    }
}

void MonsterArrows::OnLastEnemyDown() {
    riding = false;
    for (const Ref<GameObject>& a : arrows)
        if (a) Show(*a, false);
}

void MonsterArrows::LateUpdate() {
    const LevelOutcome* outcome = LevelOutcome::Instance();
    if (!riding || !outcome) return;
    for (size_t i = 0; i < arrows.size() && i < outcome->enemies.size(); ++i) {
        GameObject* pointer = arrows[i].Get();
        const GameObject* enemy = outcome->enemies[i].Get();
        if (!pointer) continue;
        const Monster* monster = enemy ? enemy->GetComponent<Monster>() : nullptr;
        // Covers a missing enemy as well as a dead or inactive one: a null enemy gives a null
        // monster, so Place is reached only with a real object.
        if (!monster || monster->Dead() || !enemy->activeInHierarchy())
            Show(*pointer, false);
        else
            Place(*pointer, *enemy);
    }
}

// Hidden while the enemy is on screen; else on the edge, towards it.
void MonsterArrows::Place(GameObject& pointer, const GameObject& enemy) const {
    const Camera* camera = Camera::main();
    if (!camera) {
        Show(pointer, false);
        return;
    }
    const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
    const Vec3 aim = enemy.transform().position() + Vec3(0.0f, aimHeight, 0.0f);
    const Vec3 seen = camera->WorldToScreenPoint(aim);
    // The depth test is needed because a point behind the camera can still project inside the
    // screen's rectangle.
    if (seen.z > 0.0f && seen.x >= 0.0f && seen.x <= width && seen.y >= 0.0f && seen.y <= height) {
        Show(pointer, false);
        return;
    }
    // The way to the enemy across the screen: its offset along the camera's
    // right and up, which holds for an enemy behind the camera too.
    const Transform& eye = camera->transform();
    const Vec3 offset = aim - eye.position();
    Vec2 way(glm::dot(offset, eye.right()), glm::dot(offset, eye.up()));
    // An enemy almost exactly on the camera's axis gives no direction, and normalizing a zero
    // vector would give NaN. Straight down is used instead.
    if (glm::dot(way, way) < 1e-8f) way = Vec2(0.0f, -1.0f);
    way = glm::normalize(way);

    const Vec4 margins = Screen::safeAreaMargins();
    const float scale = canvas ? canvas->ScaleFor(Vec2(width, height)) : 1.0f;
    const float inset = edgeInset * scale;
    const Vec2 low(margins.x + inset, margins.y + inset);
    const Vec2 high(width - margins.z - inset, height - margins.w - topInset * scale);
    const Vec2 centre(width * 0.5f, height * 0.5f);
    // Finds how far the line can run from the centre before it meets the first edge. With a 1080
    // by 1920 screen, no margins and insets of 80 pixels, the centre is (540, 960) and the far
    // corner (1000, 1840). For a way of (0.6, 0.8) the x edge allows 460 / 0.6 = 767 and the y
    // edge 880 / 0.8 = 1100, so 767 wins and the arrow sits near (1000, 1573).
    float reach = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 2; ++axis) {
        if (way[axis] > 0.0f) reach = std::min(reach, (high[axis] - centre[axis]) / way[axis]);
        if (way[axis] < 0.0f) reach = std::min(reach, (low[axis] - centre[axis]) / way[axis]);
    }
    // Insets larger than half the screen would make the reach negative and put the arrow on the
    // wrong side; it stays at the centre instead.
    const Vec2 at = centre + way * std::max(reach, 0.0f);
    Show(pointer, true);
    pointer.transform().SetPosition(Vec3(at, 0.0f));
    // The angle is measured from the right, the way the model arrow points: straight up gives 90
    // degrees.
    pointer.transform().SetRotation(math::AngleAxis(glm::degrees(std::atan2(way.y, way.x)), Vec3(0.0f, 0.0f, 1.0f)));
}

void MonsterArrows::Show(GameObject& pointer, bool on) {
    if (pointer.activeSelf() != on) pointer.SetActive(on);
}

DT_COMPONENT(MonsterArrows);

}  // namespace dt
