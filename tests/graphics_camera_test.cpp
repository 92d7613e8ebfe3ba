/*
 * Checks the camera through the global camera object, the matrices built from it, and the fitting
 * of the viewport to a window. Instant and eased requests first change the state in camera;
 * UpdateCamera then applies them for a given time step, and UpdateProjection rebuilds
 * viewProjection from the result. That order matters, since a request alone leaves the matrices as
 * they were. ToDevice carries world points through a finished matrix, so expectations can be read
 * as screen edges at plus or minus 1. The cull rectangle and the viewport size are computed by
 * calls of their own and checked directly.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "graphics/Camera.h"
#include "graphics/Renderer.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"

namespace
{
class CameraTest : public ::testing::Test
{
protected:
    // The camera is global, so a mode or pending request left by one test would decide which
    // claims the next one may make.
    void SetUp() override { camera.Reset(); }
    void TearDown() override
    {
        camera.Reset();
        // Removes objects a test has listed, so that a leftover player cannot become the target of
        // a later follow.
        DestroyAll();
    }
};

glm::vec2 ToDevice(const glm::mat3& m, float x, float y)
{
    // The third coordinate of 1 lets the matrix's translation take effect; with 0 the camera
    // position would drop out.
    const glm::vec3 p = m * glm::vec3(x, y, 1.0f);
    return glm::vec2(p.x, p.y);
}

TEST_F(CameraTest, ViewProjectionMapsTheViewOntoDeviceCoordinates)
{
    camera.appliedPosition = {100.0f, 50.0f};
    // Writing appliedPosition directly bypasses UpdateCamera, so the flag has to be raised by hand
    // for the rebuild.
    camera.matricesDirty = true;
    UpdateProjection();
    EXPECT_FALSE(camera.matricesDirty);
    // The unzoomed view is 1920 x 1018, so its right edge lies at 100 + 960 = 1060 and its top
    // edge at 50 + 509 = 559.
    const glm::vec2 right = ToDevice(camera.viewProjection, 1060.0f, 50.0f);
    EXPECT_NEAR(right.x, 1.0f, 1e-6f);
    EXPECT_NEAR(right.y, 0.0f, 1e-6f);
    const glm::vec2 top = ToDevice(camera.viewProjection, 100.0f, 559.0f);
    EXPECT_NEAR(top.x, 0.0f, 1e-6f);
    EXPECT_NEAR(top.y, 1.0f, 1e-6f);
}

TEST_F(CameraTest, ARotatedCameraShowsTheWorldTurnedTheOtherWay)
{
    // SetCameraRotation(a) stores -a, so the world appears turned by +a.
    SetCameraRotation(static_cast<float>(M_PI / 2));
    UpdateCamera(0.0f);
    UpdateProjection();
    // A point right of the camera appears above the centre.
    const glm::vec2 p = ToDevice(camera.viewProjection, 509.0f, 0.0f);
    // 509 is half the view's height, so the quarter turn puts the point exactly on the top edge.
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
}

TEST_F(CameraTest, HudObjectsIgnoreThePositionButFollowTheZoom)
{
    GameObject obj;
    Transform* t = new Transform(&obj, 0.0f, 960.0f, 0.0f, 10.0f, 10.0f);
    t->isHUD = true;
    SetCameraPosition(Fixed, 5000.0f, -300.0f);
    UpdateCamera(0.0f);
    UpdateProjection();
    t->Update(0.0f);
    EXPECT_NEAR(ToDevice(t->world, 0.0f, 0.0f).x, 1.0f, 1e-6f);

    SetCameraZoom(2.0f, 2.0f);
    UpdateCamera(0.0f);
    UpdateProjection();
    // Only the camera has changed, not the transform, so it is marked by hand before its world
    // matrix is read again. The doubled view is 3840 wide, and 960 of its 1920 half width gives
    // 0.5.
    t->dirty = true;
    t->Update(0.0f);
    EXPECT_NEAR(ToDevice(t->world, 0.0f, 0.0f).x, 0.5f, 1e-6f);
}

TEST_F(CameraTest, AnEasedMoveClosesTheGapAtItsRateAndNeverEndsByItself)
{
    MoveCameraTo(100.0f, 0.0f, 0.0f);
    EXPECT_EQ(camera.mode, Animating);
    UpdateCamera(1.0f / 60.0f);
    // A lerp of 0 closes the whole gap per second: 100 / 60 = 1.6667 in the first frame. The step
    // shrinks with the gap, so after ten seconds about 0.004 still remains.
    EXPECT_NEAR(camera.position.x, 1.6667f, 1e-3f);
    EXPECT_EQ(camera.appliedPosition, camera.position);
    EXPECT_TRUE(camera.matricesDirty);
    for (int i = 0; i < 600; ++i)
        UpdateCamera(1.0f / 60.0f);
    EXPECT_LT(camera.position.x, 100.0f);
    EXPECT_EQ(camera.mode, Animating);
}

// Near a target of 100 the eased step drops below what a float can add long before the gap
// reaches the arrival threshold; the move then arrives instead of holding the camera forever.
TEST_F(CameraTest, AnEasedMoveArrivesOnceItsStepNoLongerChangesTheFloat)
{
    MoveCameraTo(100.0f, 0.0f, 0.0f);
    for (int i = 0; i < 60 * 60 && camera.mode == Animating; ++i)
        UpdateCamera(1.0f / 60.0f);
    EXPECT_EQ(camera.position.x, 100.0f);
    EXPECT_EQ(camera.mode, Idle);

    // Paused frames move nothing and end nothing.
    MoveCameraTo(200.0f, 0.0f, 0.0f);
    UpdateCamera(0.0f);
    EXPECT_EQ(camera.position.x, 100.0f);
    EXPECT_EQ(camera.mode, Animating);
}

TEST_F(CameraTest, ALerpOfNinetyIsTenTimesSlowerAndAHundredNeverMoves)
{
    MoveCameraTo(100.0f, 0.0f, 90.0f);
    UpdateCamera(0.5f);
    // A lerp of 90 leaves a tenth of the full rate: 100 * 0.1 * 0.5 s = 5.
    EXPECT_NEAR(camera.position.x, 5.0f, 1e-4f);
    camera.Reset();
    MoveCameraTo(100.0f, 0.0f, 100.0f);
    UpdateCamera(0.5f);
    EXPECT_EQ(camera.position.x, 0.0f);
}

TEST_F(CameraTest, InstantZoomsMultiplyTheViewSizeInForce)
{
    SetCameraZoom(2.0f, 2.0f);
    UpdateCamera(0.0f);
    SetCameraZoom(2.0f, 2.0f);
    UpdateCamera(0.0f);
    // Each applied zoom multiplies the size left by the one before: 1920 * 2 * 2 = 7680. Below,
    // two requests before a single update count once, because the second replaces the first,
    // giving 3840.
    EXPECT_EQ(camera.viewSize, glm::vec2(7680.0f, 4072.0f));
    EXPECT_EQ(camera.mode, Idle);

    camera.Reset();
    SetCameraZoom(2.0f, 2.0f);
    SetCameraZoom(2.0f, 2.0f);
    UpdateCamera(0.0f);
    EXPECT_EQ(camera.viewSize, glm::vec2(3840.0f, 2036.0f));
}

TEST_F(CameraTest, AnEasedZoomScalesTheViewSizeItStartedFrom)
{
    ZoomCameraTo(2.0f, 2.0f, 0.0f);
    EXPECT_EQ(camera.zoomBase, glm::vec2(1920.0f, 1018.0f));
    UpdateCamera(0.5f);
    // Half the gap from 1 to 2 closes in half a second. The size is base times zoom, 1920 * 1.5 =
    // 2880, rather than a product that grows frame by frame.
    EXPECT_NEAR(camera.zoom.x, 1.5f, 1e-6f);
    EXPECT_EQ(camera.viewSize, glm::vec2(2880.0f, 1527.0f));
    // A new target while the zoom is under way keeps the base.
    ZoomCameraTo(3.0f, 3.0f, 0.0f);
    EXPECT_EQ(camera.zoomBase, glm::vec2(1920.0f, 1018.0f));
}

TEST_F(CameraTest, AnAnimatingClaimRefusesEveryInstantRequest)
{
    MoveCameraTo(10.0f, 10.0f, 50.0f);
    for (int claim : {Fixed, Instant, CursorPan, FollowPlayer, Idle})
    {
        SetCameraPosition(claim, 500.0f, 500.0f);
        // The target is compared because a refused request must not redirect the move already
        // under way.
        EXPECT_EQ(camera.targetPosition, glm::vec2(10.0f, 10.0f)) << claim;
    }
    SetCameraRotation(1.0f);
    SetCameraZoom(3.0f, 3.0f);
    EXPECT_EQ(camera.mode, Animating);
    EXPECT_FALSE(camera.rotationPending);
    EXPECT_FALSE(camera.zoomPending);
    EXPECT_EQ(camera.targetZoom, glm::vec2(1.0f, 1.0f));
    // Only an equally strong claim gets through.
    SetCameraPosition(Animating, 7.0f, 8.0f);
    // No update runs in between, so a claim of this strength writes the position at once.
    EXPECT_EQ(camera.position, glm::vec2(7.0f, 8.0f));
}

TEST_F(CameraTest, ClaimsGiveWayOnlyToStrongerOnes)
{
    // Sets the claim directly: FollowPlayer is weaker and is refused, while an equal CursorPan
    // passes. Once applied, the claim lapses to Idle, which lets weaker requests in again.
    camera.mode = CursorPan;
    SetCameraPosition(FollowPlayer, 1.0f, 1.0f);
    EXPECT_FALSE(camera.positionPending);
    SetCameraPosition(CursorPan, 2.0f, 3.0f);
    EXPECT_TRUE(camera.positionPending);
    UpdateCamera(0.0f);
    EXPECT_EQ(camera.appliedPosition, glm::vec2(2.0f, 3.0f));
    EXPECT_EQ(camera.mode, Idle);
    EXPECT_FALSE(camera.positionPending);
}

TEST_F(CameraTest, TheFirstPartToArriveEndsTheAnimation)
{
    MoveCameraTo(100.0f, 0.0f, 0.0f);
    RotateCameraTo(1e-8f, 0.0f); // within the snap distance: arrives at once
    UpdateCamera(0.1f);
    EXPECT_EQ(camera.rotation, -1e-8f);
    EXPECT_EQ(camera.mode, Idle);
    const float x = camera.position.x;
    UpdateCamera(0.1f);
    // Position and rotation share one mode, so the finished rotation also stops the move far short
    // of 100.
    EXPECT_EQ(camera.position.x, x);
}

TEST_F(CameraTest, FollowingThePlayerSitsOnItAndStaysPutWithoutOne)
{
    camera.mode = FollowPlayer;
    camera.position = {3.0f, 4.0f};
    UpdateCamera(0.016f);
    EXPECT_EQ(camera.position, glm::vec2(3.0f, 4.0f));

    GameObject* player = new GameObject("PLAYER");
    new Transform(player, 0.0f, 250.0f, -75.0f, 10.0f, 10.0f);
    AddObject(player);
    UpdateCamera(0.016f);
    EXPECT_EQ(camera.appliedPosition, glm::vec2(250.0f, -75.0f));
    // Unlike an instant claim, following survives the update and so needs no new request per
    // frame.
    EXPECT_EQ(camera.mode, FollowPlayer);
    EXPECT_TRUE(camera.matricesDirty);
}

TEST_F(CameraTest, CullRectangleIsNegativeInsideAndPositiveOutside)
{
    UpdateCullRect(1920.0f, 1017.0f, 100.0f, 50.0f);
    for (const CullLine& line : camera.cullRect)
        EXPECT_LT(CullDistance(line, {100.0f, 50.0f}), 0.0f);
    // The half sizes are 960 and 508.5, so 961 and 509 fall just outside. A point exactly on a
    // line has distance 0 and does not count as outside, and one beyond a corner is outside two
    // lines.
    struct Case
    {
        glm::vec2 p;
        int outsideLines;
    } cases[] = {
        {{100.0f + 961.0f, 50.0f}, 1}, {{100.0f - 961.0f, 50.0f}, 1}, {{100.0f, 50.0f + 509.0f}, 1},
        {{100.0f, 50.0f - 509.0f}, 1}, {{100.0f + 960.0f, 50.0f}, 0}, {{2000.0f, 2000.0f}, 2},
    };
    for (const Case& c : cases)
    {
        int outside = 0;
        for (const CullLine& line : camera.cullRect)
            outside += CullDistance(line, c.p) > 0.0f ? 1 : 0;
        EXPECT_EQ(outside, c.outsideLines) << c.p.x << ", " << c.p.y;
    }
}

TEST(ViewportFit, TheViewportIsTheLargestRectangleOfTheReferenceAspect)
{
    // Sizes and offsets lose their fractions: 1080 * 1920 / 1017 = 2038.9 becomes 2038, and the
    // spare (1200 - 1017) / 2 = 91.5 becomes 91. A window of no size yields an empty viewport.
    struct Case
    {
        int w, h;
        glm::vec2 size, offset;
    } cases[] = {
        {2560, 1080, {2038, 1080}, {261, 0}},
        {1920, 1200, {1920, 1017}, {0, 91}},
        {1920, 1017, {1920, 1017}, {0, 0}},
        {0, 0, {0, 0}, {0, 0}},
    };
    ASSERT_FALSE(Renderer::Ready());
    for (const Case& c : cases)
    {
        // Cleared first, so that the flag found raised afterwards can only come from the resize.
        camera.matricesDirty = false;
        ResizeRenderer(c.w, c.h);
        EXPECT_EQ(Renderer::screenState.viewportSize, c.size) << c.w << " x " << c.h;
        EXPECT_EQ(Renderer::screenState.viewportOffset, c.offset) << c.w << " x " << c.h;
        EXPECT_TRUE(camera.matricesDirty);
    }
}
}
