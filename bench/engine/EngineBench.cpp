// Engine benchmarks; each figure is a ratio to a baseline measured in the same run.
//   ratio frame_cost_500_sprites_20_labels  engine update + draw per frame / plain SDL2 loop drawing the
//                                           same 500 textures, both on the software renderer
//   ratio idle_advance_one_hour             an hour of a 30-node scene with 3 interval timers through
//                                           the test driver / the same number of empty loop iterations
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "engine/backend/SdlRenderer.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/testing/Driver.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSprites = 500;
constexpr int kLabels = 20;
constexpr int kFrames = 300;
constexpr int kWidth = 640;
constexpr int kHeight = 1136;
constexpr int kPicture = 64;

Image picture() {
    Image image(kPicture, kPicture);
    for (int y = 0; y < kPicture; ++y)
        for (int x = 0; x < kPicture; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 4);
            p[1] = static_cast<std::uint8_t>(y * 4);
            p[2] = 128;
            p[3] = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 900 ? 255 : 0;
        }
    return image;
}

Vec2 spot(int i) {
    return Vec2(float(16 + (i * 37) % 288), float(16 + (i * 53) % 536));
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The same pictures drawn with nothing but SDL: one copy per sprite per frame.
double plainSdlLoop() {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    Image image = picture();
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), kPicture, kPicture, 32,
                                                             kPicture * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pixels);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    auto start = Clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < kSprites; ++i) {
            Vec2 p = spot(i) + Vec2(float(frame % 20), 0);
            SDL_FRect dest{p.x * 2 - kPicture / 2.f, kHeight - p.y * 2 - kPicture / 2.f, kPicture, kPicture};
            SDL_SetTextureAlphaMod(texture, 200);
            SDL_RenderCopyF(renderer, texture, nullptr, &dest);
        }
        SDL_RenderFlush(renderer);
    }
    double spent = seconds(Clock::now() - start);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(pixels);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    return spent;
}

double engineFrames() {
    testing::Driver driver;
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    RefPtr<Texture> texture(Texture::create(picture()));
    for (int i = 0; i < kSprites; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture.get());
        sprite->setPosition(spot(i));
        sprite->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.3f, Vec2(20, 0)), MoveBy::create(0.3f, Vec2(-20, 0)), nullptr)));
        sprite->runAction(FadeTo::create(100, 200));
        layer->addChild(sprite);
    }
    for (int i = 0; i < kLabels; ++i) {
        Label* label = Label::createWithSystemFont("ハネ " + std::to_string(i * 100), "Helvetica", 14);
        label->setPosition(60 + (i % 4) * 70, 40 + (i / 4) * 25);
        layer->addChild(label, 10);
    }
    driver.runScene(scene);
    auto renderer = SdlRenderer::createOffscreen(kWidth, kHeight);
    Director& director = Director::instance();
    director.mainLoop(1.0f / 60, renderer.get());
    auto start = Clock::now();
    for (int frame = 0; frame < kFrames; ++frame) director.mainLoop(1.0f / 60, renderer.get());
    return seconds(Clock::now() - start);
}

double idleHour() {
    testing::Driver driver;
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < 29; ++i) {
        Node* node = Node::create();
        node->setPosition(spot(i));
        layer->addChild(node, i % 5, i + 1);
    }
    int ticks = 0;
    layer->schedule([&ticks](float) { ++ticks; }, 0.5f, "birdUpdate");
    layer->schedule([&ticks](float) { ++ticks; }, 3.0f, "birdReturnUpdate");
    layer->schedule([&ticks](float) { ++ticks; }, 30.0f, "birdComeUpdate");
    driver.runScene(scene);
    auto start = Clock::now();
    driver.advance(3600);
    double spent = seconds(Clock::now() - start);
    if (ticks != 7200 + 1200 + 120) std::fprintf(stderr, "idle hour: %d timer calls\n", ticks);
    return spent;
}

// One call through a function object per frame: the least a frame loop can do.
double emptyIterations(int count) {
    volatile int sink = 0;
    std::function<void(float)> step = [&sink](float) { sink = sink + 1; };
    auto start = Clock::now();
    for (int i = 0; i < count; ++i) step(1.0f / 60);
    return seconds(Clock::now() - start);
}

}  // namespace

int main() {
    double plain = plainSdlLoop();
    double engine = engineFrames();
    std::printf("# frame cost: engine %.3f ms, plain SDL2 %.3f ms per frame\n", engine * 1000 / kFrames,
                plain * 1000 / kFrames);
    std::printf("ratio frame_cost_500_sprites_20_labels %.3f\n", engine / plain);

    double idle = idleHour();
    double empty = emptyIterations(3600 * 60);
    std::printf("# idle hour: engine %.1f ms, empty loop %.3f ms\n", idle * 1000, empty * 1000);
    std::printf("ratio idle_advance_one_hour %.1f\n", idle / empty);
    Director::instance().reset();
    return 0;
}
