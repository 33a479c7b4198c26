#pragma once
// The valet zone and the hand-over. The zone's box collider is off until the hotel objective
// dialog is confirmed; then a "parkingboy" collider entering it opens the valet dialog. Accepting
// the dialog plays the hand-over through its own camera: the businessman holds out his key, 1.2 s
// later the valet holds it, and 3 s after the acceptance the normal camera returns with the valet
// and the path to the final bay. From the acceptance on, neither this zone nor the hotel bay
// reacts to anything.
//
//   t        characters, businessman's key and hand-over camera shown; dialog, standing valet,
//            walking player, valet path, arrow and normal camera hidden; both colliders off
//   t + 1.2  keychange: the key passes to the valet
//   t + 3    parkingboyscripthandler: normal camera back, characters gone, valet and final path
#include "platform/behaviour.h"
#include "platform/routine.h"

class ParkingboyScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "ParkingboyScript";
    static void describe(Kind<ParkingboyScript>& kind);
    void on_trigger_enter(Collider& other) override;

    void parkingboyokbuttonclicked();
    void parkingboyscripthandler();

    // Filled in by the level template.
    Ref<> fakeparkingboy;         // the valet standing at the hotel before the hand-over
    Ref<> parkingboyoriginal;     // the valet shown after the hand-over
    Ref<> myplayer;               // the walking player
    Ref<> parkingboydialouge;     // the valet dialog
    Ref<> parkingboycamerapivot;  // kept for the template; no step uses it
    Ref<> parkingboypath;         // the path to the valet
    Ref<> finalparkingpath;       // the path to the final bay
    Ref<> parkingboyoriginalcom;  // kept for the template; no step uses it
    Ref<> arrow;                  // the marker over the valet
    Ref<> parkingcharacters;      // the hand-over scene's characters
    Ref<> parkingcamera;          // the hand-over scene's camera
    Ref<> maincamerahandle;       // the normal camera rig
    Ref<> businessmankey;         // the key in the businessman's hand
    Ref<> valletboykey;           // the key in the valet's hand

private:
    Routine keychange();
};
