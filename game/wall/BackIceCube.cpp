/*
 * Tracks a wall with two lists: the free slots, taken from the front, and the laid cubes, added at
 * the back. At start it draws cubes from the ObjectPool and gives each one's BackCube a slot as
 * target; that component then flies the cube there. Knocking a cube out changes its physics, look
 * and parent but not the lists, so the caller has to take it off backCubePositions02 and give its
 * slot back first. The HUD fill is worked out from the list sizes after both operations.
 */
#include "game/wall/BackIceCube.h"

#include "game/flow/GameManager.h"
#include "game/player/ObjectPool.h"
#include "game/wall/BackCube.h"
#include "game/wall/MountainIce.h"
#include "platform/core/Random.h"
#include "platform/data/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace dt {

void BackIceCube::Reflect(Fields<BackIceCube>& f) {
    f.Field("AllbackCubePositions", &BackIceCube::AllbackCubePositions)
        .Field("backCubePositions", &BackIceCube::backCubePositions)
        .Field("backCubePositions02", &BackIceCube::backCubePositions02)
        .Field("tipArrow", &BackIceCube::tipArrow)
        .Field("tip", &BackIceCube::tip)
        .Field("force", &BackIceCube::force)
        .Field("index", &BackIceCube::index)
        .Field("countCube", &BackIceCube::countCube)
        .Field("once", &BackIceCube::once)
        .Op("MoveCube", &BackIceCube::MoveCube)
        .Op("FillAmountBlock", &BackIceCube::FillAmountBlock);
}

// Checks the slot rule on the level's data. With 10 slots and 3 cubes laid, backCubePositions must
// hold 7 entries, and its entry i must equal AllbackCubePositions[3 + i]. The sizes are compared
// first, which keeps that index in range.
void BackIceCube::Validate(DataProblems& problems) const {
    if (AllbackCubePositions.empty()) problems.push_back({"AllbackCubePositions", "a wall needs at least one slot"});
    if (backCubePositions.size() + backCubePositions02.size() != AllbackCubePositions.size())
        problems.push_back({"backCubePositions", "must list every slot of AllbackCubePositions, in the same order"});
    else
        for (size_t i = 0; i < backCubePositions.size(); ++i)
            if (!(backCubePositions[i] == AllbackCubePositions[backCubePositions02.size() + i])) {
                problems.push_back({"backCubePositions/" + std::to_string(i),
                                    "must be the slot at the same place in AllbackCubePositions"});
                break;
            }
    if (countCube < 0 || countCube > static_cast<int>(backCubePositions.size()))
        problems.push_back({"countCube", "must be between 0 and the number of free slots"});
}

void BackIceCube::Start() { MoveCube(); }

void BackIceCube::MoveCube() {
    ObjectPool* pool = ObjectPool::MyInstance();
    MountainIce* mountain = MountainIce::MyInstance();
    Transform* wallParent = mountain && mountain->wallParent ? &mountain->wallParent->transform() : nullptr;
    // Ends early when free slots or cubes run out. The lists change only once a cube is in hand,
    // so a slot that got no cube stays free.
    for (int k = 0; k < countCube && !backCubePositions.empty(); ++k) {
        GameObject* cube = pool ? pool->GetPooledObject() : nullptr;
        if (!cube) break;
        Ref<GameObject> slot = backCubePositions.front();
        cube->transform().SetParent(wallParent, true);
        if (slot) cube->transform().SetRotation(slot->transform().rotation());
        BackCube* laid = cube->GetComponent<BackCube>();
        if (laid) laid->target = slot;
        if (RigidBody* body = cube->GetComponent<RigidBody>()) body->SetUseGravity(false);
        if (laid) laid->move = true;
        if (BoxCollider* box = cube->GetComponent<BoxCollider>()) box->SetTrigger(false);
        if (MeshRenderer* look = cube->GetComponent<MeshRenderer>(); look && pool->iceMat) look->SetMaterial(pool->iceMat);
        // These two steps belong together: one more cube laid means one slot fewer free, which
        // keeps the slot rule.
        backCubePositions02.push_back(cube);
        backCubePositions.erase(backCubePositions.begin());
        cube->SetActive(true);
    }
    FillAmountBlock();
}

void BackIceCube::FillAmountBlock() {
    GameManager* gm = GameManager::Instance();
    if (!gm || AllbackCubePositions.empty()) return;
    // With 3 of 8 slots filled this is 0.375 and the text shows 38%; with 1 of 8 it is 0.125, and
    // 12.5 becomes 12%.
    float fill = static_cast<float>(backCubePositions02.size()) / static_cast<float>(AllbackCubePositions.size());
    if (gm->fillAmount) gm->fillAmount->fillAmount = fill;
    if (gm->percentText) {
        // Halves go to the even number, as the rounding mode of the maths library does.
        long percent = std::lrint(static_cast<double>(fill * 100.0f));
        char text[16];
        std::snprintf(text, sizeof text, "%ld%%", percent);
        gm->percentText->SetText(text);
    }
}

void BackIceCube::DestroyCubeOne(GameObject* backCubeObject) {
    if (!backCubeObject) return;
    if (RigidBody* body = backCubeObject->GetComponent<RigidBody>()) {
        // Kinematic mode goes off before the push, because a kinematic body does not respond to
        // forces.
        body->SetKinematic(false);
        float r = Random::Range(-0.5f, 0.5f);
        // With force 200 and r 0.25 the push is (50, 100, 200); r varies only the x part, by up to
        // half of force either way.
        body->AddForce(Vec3(r * force, 0.5f * force, force), ForceMode::Force);
        body->SetUseGravity(true);
    }
    if (BoxCollider* box = backCubeObject->GetComponent<BoxCollider>()) box->SetTrigger(false);
    if (BackCube* cube = backCubeObject->GetComponent<BackCube>()) cube->DisableCube();
    ObjectPool* pool = ObjectPool::MyInstance();
    if (MeshRenderer* look = backCubeObject->GetComponent<MeshRenderer>(); look && pool && pool->destroyedMat)
        look->SetMaterial(pool->destroyedMat);
    backCubeObject->transform().SetParent(nullptr, true);
    FillAmountBlock();
}

DT_COMPONENT(BackIceCube);

}  // namespace dt
