#pragma once
// The police stop's on-screen parts: the stop-car button (hidden until the bus comes up to a car)
// with its icon image, and the ticket dialog (hidden until the bus pulls over) with its close button.
#include <string>

#include "platform/components.h"
#include "platform/scene_object.h"

class Engine;

class ChallanPositionScript;
class TrafficStop;

// The button `name` ("StopCarButton" for the police stop's own) bound to `stop`'s StopCarClicked;
// returns its icon image.
UiImage& build_stop_car_button(Engine& engine, SceneObject& parent, TrafficStop& stop, const std::string& name);
// The ticket "ChallanDialog": offence, fine and a close button "TicketCloseButton" bound to
// `challan`'s DialougeBoxFalse.
SceneObject& build_ticket_dialog(Engine& engine, SceneObject& parent, ChallanPositionScript& challan);
