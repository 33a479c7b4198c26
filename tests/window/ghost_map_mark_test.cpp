// The ghost on the minimap, as the window draws it: a second pointer in the ghost's own colour
// where the ghost stands, turned its way, there only while the ghost is shown.
#include <gtest/gtest.h>

#include <imgui.h>

#include "game/kept_ghosts.h"
#include "platform/window/ui_draw.h"
#include "platform/window/ui_layout.h"
#include "tests/flow/ghost_fixture.h"

namespace {

class GhostMapMark : public GhostTest {
protected:
    GhostMapMark() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {1280, 720};
        io.IniFilename = nullptr;  // nothing written beside the tests
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~GhostMapMark() override { ImGui::DestroyContext(); }

    // The points drawn in the ghost mark's colour on the minimap this frame, from the map's middle
    // (the bus) in reference pixels.
    std::vector<Vec2> ghost_mark_points() {
        ImGui::NewFrame();
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        const UiLayout layout = UiLayout::for_window({1280, 720});
        const UiMap& map = *object("MiniMap").get<UiMap>();
        const ScreenRect rect = layout.place(map.rect);
        draw_map(list, engine, layout, map, rect);
        const ImU32 mark = to_imgui(object("Ghost Bus 1").get<MapMark>()->colour);
        std::vector<Vec2> points;
        for (const ImDrawVert& vertex : list.VtxBuffer)
            if (vertex.col == mark) points.push_back((Vec2(vertex.pos.x, vertex.pos.y) - rect.centre()) / layout.scale);
        ImGui::EndFrame();
        return points;
    }
};

TEST_F(GhostMapMark, IsASecondPointerWhereTheGhostStandsWhileItIsShown) {
    start_level(0);
    const SceneObject& bus = object("Bus 1");
    // Kept: a run that stands 40 m north of the bus's start, facing east.
    PoseTrack ahead;
    ahead.add({0.0f, bus.position() + Vec3(0.0f, 0.0f, 40.0f), quat_from_euler_deg({0.0f, 90.0f, 0.0f})});
    kept_ghosts(engine).keep(1, completed_run(1), ahead);
    start_level(0);
    confirm_objective();
    step_frames(engine, 2, kDt_s);

    const std::vector<Vec2> drawn = ghost_mark_points();
    ASSERT_FALSE(drawn.empty()) << "the ghost has its mark";
    Vec2 middle(0.0f), east_most(-1e9f);
    for (const Vec2& point : drawn) {
        middle += point / float(drawn.size());
        if (point.x > east_most.x) east_most = point;
    }
    const UiMap& map = *object("MiniMap").get<UiMap>();
    const float north_px = 40.0f * map.rect.size.x / map.view_m;
    EXPECT_NEAR(middle.y, -north_px, 6.0f) << "up the map by the ghost's 40 m";
    EXPECT_NEAR(middle.x, 0.0f, 6.0f);
    EXPECT_GT(east_most.x, middle.x + 8.0f) << "its nose points east";

    press("PauseButton");
    press("GhostButton");
    step_frames(engine, 1, kDt_s);
    EXPECT_TRUE(ghost_mark_points().empty()) << "switched off, gone from the map too";
}

}  // namespace
