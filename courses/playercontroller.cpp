/*
 * Turns the vehicle's trigger contacts into points, damage or failure, chosen by the tag of the
 * object touched. A coin gives its sound, effect and pop-up at once, while its points and the
 * lowering of the pop-up follow later through a timed call and a routine. The health bar's x scale
 * is itself the health store, so there is no separate counter to keep in step with it.
 */
#include "courses/playercontroller.h"

#include "game/game_keys.h"
#include "game/level_control.h"
#include "game/scene_lookup.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(playercontroller);

namespace {
constexpr float kCoinDelay_s = 1.0f;
constexpr float kPopUpShown_s = 2.0f;
constexpr Vec3 kEmptyBar{0.0f, 1.0f, 1.0f};
// Squared distance, so scales within about 0.00001 of the empty bar count as equal despite
// rounding.
constexpr float kSameScaleSquared = 1e-10f;

// Ends the kinematic state so that physics moves the vehicle again; a vehicle without a body is
// left as it is.
void release_body(SceneObject& vehicle) {
    if (auto* body = vehicle.get<RigidBody>()) body->set_kinematic(false);
}
}  // namespace

void playercontroller::describe(Kind<playercontroller>& kind) {
    kind.wants(Callback::scene_start | Callback::trigger);
    kind.op("coinanim", &playercontroller::coinanim);
    kind.op("enablecar", &playercontroller::enablecar);
    kind.op("enablenextcar", &playercontroller::enablenextcar);
    kind.shared("coinscore", &coinscore);
    // Wired by the course interface of a level; a bus outside one goes without, and the steps
    // that use them say so.
    kind.field("coinstext", &playercontroller::coinstext).may_be_unset();
    kind.field("CoinsPopUpText", &playercontroller::CoinsPopUpText).may_be_unset();
    kind.field("CheckPointPopUpText", &playercontroller::CheckPointPopUpText).may_be_unset();
    kind.field("MineExplosionParticle", &playercontroller::MineExplosionParticle);
    kind.field("healthbar", &playercontroller::healthbar).may_be_unset();
}

// The score is a reference to SharedValues::coinscore, so this clears the points for everything
// that reads them there.
void playercontroller::on_start() { coinscore = 0.0f; }

void playercontroller::on_trigger_enter(Collider& other) {
    if (engine().services().play_over) return;  // nothing counts once the level has ended
    SceneObject& touched = other.object();
    if (touched.tag() == tags::kCoins) pick_coin(touched);
    if (touched.tag() == tags::kMine) hit_mine(touched);
    // The water piece puts this tag on its trigger box.
    if (touched.tag() == tags::kWater) if (LevelControl* level = level_control(engine())) level->fail(FailReason::water);
}

// The coin stays in the scene, its mesh and collider off and its pick-up effect (child 0) shown.
void playercontroller::pick_coin(SceneObject& coin) {
    play_named_sound(engine(), names::kCoinsPick);
    if (SceneObject* mesh = coin.child(1))
        if (auto* visual = mesh->get<Visual>()) visual->set_enabled(false);
    // With its collider off the coin cannot be picked twice, though the object stays for its
    // effect to play.
    if (auto* box = coin.get<Collider>()) box->set_enabled(false);
    if (SceneObject* effect = coin.child(0)) effect->show();
    set_pop_up(CoinsPopUpText, true, field_label(*this, &playercontroller::CoinsPopUpText));
    start(CoinTextPopReturn());
    // The name must match the op registered in describe. The points arrive after 1 s, the pop-up
    // goes down after 2 s.
    invoke("coinanim", kCoinDelay_s);
}

Routine playercontroller::CoinTextPopReturn() {
    co_await wait_seconds(kPopUpShown_s);
    set_pop_up(CoinsPopUpText, false, field_label(*this, &playercontroller::CoinsPopUpText));
    set_pop_up(CheckPointPopUpText, false, field_label(*this, &playercontroller::CheckPointPopUpText));
}

void playercontroller::set_pop_up(const Ref<>& pop_up, bool shown, const std::string& field) {
    SceneObject* object = pop_up.get();
    Animator* animator = object ? object->get<Animator>() : nullptr;
    if (!animator) {
        log_missing(field + " has no animator");
        return;
    }
    animator->set_bool(anim_flags::kIsCoin, shown);
}

void playercontroller::coinanim() {
    coinscore += kCoinPoints;
    if (UiText* text = coinstext.get()) text->text = format_float(coinscore);
    else log_missing("playercontroller.coinstext is not set");
    log_debug(format_float(coinscore));
}

// The mine goes at the end of the frame; a full bar of (1, 1, 1) is empty at the second mine.
void playercontroller::hit_mine(SceneObject& mine) {
    play_named_sound(engine(), names::kMineSound);
    SceneObject* bar = healthbar.get();
    // Two hits take x from 1 to 0.5 to 0, while y and z stay 1 and so match kEmptyBar.
    if (bar) bar->set_local_scale(bar->local_scale() - Vec3(kMineDamage, 0.0f, 0.0f));
    else log_missing("playercontroller.healthbar is not set");
    if (MineExplosionParticle) {
        if (SceneObject* blast = engine().instantiate(MineExplosionParticle)) {
            // The blast appears at the vehicle, not at the mine, and with no rotation.
            blast->set_position(object().position());
            blast->set_rotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    mine.destroy();
    if (bar) {
        const Vec3 difference = bar->local_scale() - kEmptyBar;
        // After the first mine the squared distance is 0.25, far above the tolerance; after the
        // second it is 0 and the level fails. Without a bar a mine still blows up but fails
        // nothing.
        if (glm::dot(difference, difference) < kSameScaleSquared) if (LevelControl* level = level_control(engine())) level->fail(FailReason::mine);
    }
}

void playercontroller::enablecar() { release_body(object()); }
void playercontroller::enablenextcar() { release_body(object()); }
