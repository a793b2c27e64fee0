// The renderer's per-world part. In the Render stage it draws the shadow map of the frame's
// shadow-casting light, then every camera in depth order that a later one does not paint over
// (the depth of large meshes, opaque meshes, outlines, see-through meshes, sprites) at the
// quality level's resolution scale, then runs the image
// passes of the behaviours on each camera's object and scales the picture up to the screen. In the Present stage it
// runs the immediate-mode moments (so they draw on top of the interface widgets, which draw in Overlay) and flushes the
// 2D canvas. Without a GL context (headless) nothing is drawn, but cameras, image-pass and immediate-mode moments still
// run so game logic behaves the same.
#pragma once

#include <memory>
#include <vector>

#include "core/World.h"
#include "engine/render/Graphics.h"

namespace hw {

class Camera;
class Light;
class Mesh;
class MeshRenderer;
class SpriteRenderer;
class Outline;
class Canvas2D;

class RenderSystem : public WorldSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;

  void stage(FrameStage s) override;
  void sceneSwitched() override;

  // The platform calls attachGraphics once its context is current and detachGraphics just
  // before the context goes; between them frames are drawn.
  void attachGraphics(int drawableWidth, int drawableHeight);
  void detachGraphics();
  bool hasGraphics() const;
  // Builds the next of the programs a 3D scene's frames all use (the canvas, the copy that
  // scales the picture up, the depth), while the first scene still loads: the first frame
  // then starts without the shader compiler's own start-up. False once none is left.
  bool warmUpStep();

  void setScreenSize(int width, int height);
  int screenWidth() const { return world().screen().width; }
  int screenHeight() const { return world().screen().height; }

  RenderSettings settings;
  void setQualityLevel(int level);
  int qualityLevel() const { return quality_; }
  int maxLightsPerObject() const;
  // The share of the screen's width and height the 3D picture is drawn at before it is
  // scaled up (the interface is always drawn at full size).
  float resolutionScale() const;
  // The side of each face of the shadow map in pixels; 0 draws no shadows.
  int shadowMapSize() const;

  Canvas2D& canvas();

  // Renderers whose box was hidden behind the opaque depth of the frame before are left out
  // (asked again each frame until they show). Off, everything in view is drawn.
  bool occlusionCulling = true;

  // What the last rendered frame drew, for tests and the benchmark.
  struct Stats {
    int cameras = 0;
    int drawCalls = 0;
    int lights = 0;
    int outlines = 0;
    int litDraws = 0, objectLights = 0;  // lit draws and the lights they took, summed
    long triangles = 0;                  // drawn in the cameras' passes
    int shadowCasters = 0;               // draws into the shadow map, all faces
    int shadowReused = 0;                // 1 when the shadow map of the frame before still held
    int occlusionTests = 0;              // boxes asked whether any of their pixels shows (not in drawCalls)
    int occlusionQueries = 0;            // queries they were asked in (neighbours hidden before share one)
    int occluded = 0;                    // renderers and pieces left out: their box was hidden
    Light* shadowLight = nullptr;
  };
  const Stats& lastFrame() const { return stats_; }

  // Components join while enabled on an active object.
  void add(Camera* c) { cameras_.push_back(c); }
  void remove(Camera* c) { std::erase(cameras_, c); }
  void add(Light* l) { lights_.push_back(l); }
  void remove(Light* l) { std::erase(lights_, l); }
  void add(MeshRenderer* m) { meshes_.push_back(m); }
  void remove(MeshRenderer* m) { std::erase(meshes_, m); }
  void add(SpriteRenderer* s) { sprites_.push_back(s); }
  void remove(SpriteRenderer* s) { std::erase(sprites_, s); }
  void add(Outline* o) { outlines_.push_back(o); }
  void remove(Outline* o) { std::erase(outlines_, o); }
  const std::vector<Camera*>& cameras() const { return cameras_; }

  struct Impl;
  Impl& internals() { return *impl_; }

 private:
  struct CameraView;

  // The Render stage, pass by pass (RenderSystem.cpp keeps them in this order).
  void render();
  void sortCameras();
  void dropHiddenCameras();
  void gatherLights();
  void renderShadows();
  bool screenCovered();
  void clearScreen();
  void drawCamera(Camera& camera);
  CameraView beginCamera(Camera& camera);
  void clearCamera(const CameraView& view);
  void beginScene(CameraView& view);
  void drawOpaque(CameraView& view);
  void askOcclusion(CameraView& view);
  void drawOutlines(CameraView& view);
  void beginBlending();
  void drawSeeThrough(CameraView& view);
  void drawSprites(CameraView& view);
  void endScene(CameraView& view);
  void runImagePasses(Camera& camera, bool drawn);
  void scaleUp(CameraView& view);
  void present();

  int quality_ = 1;
  Stats stats_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<Outline*> outlines_;
  std::vector<Camera*> sortedCameras_;
  struct OpaqueDraw {
    float depth;
    MeshRenderer* renderer;
    const Mesh* mesh;
    Matrix4x4 model;
    Vector3 centre;
    float radius;
    int shown;  // where its pieces' flags (seen and not hidden) start in Impl::shown, or -1
  };
  std::vector<const OpaqueDraw*> blended_;
  std::vector<OpaqueDraw> opaque_;
  std::vector<Light*> frameLightSources_;  // the Light of each frame light
  uint64_t viewStamp_ = 0;                 // counts camera views, for programs' view uniforms
  std::unique_ptr<Impl> impl_;
};

}  // namespace hw
