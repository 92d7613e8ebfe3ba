#include "graphics/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

Camera camera;

glm::mat3 HudProjection()
{
    glm::mat3 s(1.0f);
    s[0][0] = 2.0f / camera.viewSize.x;
    s[1][1] = 2.0f / camera.viewSize.y;
    return s;
}

void SetCameraPosition(int claim, float x, float y) {}
void MoveCameraTo(float x, float y, float lerp) {}
void SetCameraRotation(float angle) {}
void RotateCameraTo(float angle, float lerp) {}
void SetCameraZoom(float zx, float zy) {}
void ZoomCameraTo(float zx, float zy, float lerp) {}
void UpdateCamera(float dt) {}
void UpdateCullRect(float width, float height, float cx, float cy) {}
void UpdateProjection() {}
