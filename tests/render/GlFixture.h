// Tests that draw: an EGL context without a display, the renderer, and a
// small off-screen picture of the scene.
#pragma once

#include "platform/core/Screen.h"
#include "platform/render/gl/OffscreenContext.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/Renderer.h"
#include "tests/render/SceneFixture.h"

#include <memory>

namespace dt::test {

class GlTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        std::string error;
        context_ = OffscreenContext::Create(GlApi::Desktop33, error);
        ASSERT_TRUE(context_) << error;
        renderer_ = std::make_unique<Renderer>(GlApi::Desktop33);
        ASSERT_TRUE(renderer_->ok()) << renderer_->error();
    }
    void TearDown() override {
        DestroyEngine();
        target_.reset();
        renderer_.reset();
        context_.reset();
        Screen::SetSize(1080, 1920);
        SceneTest::TearDown();
    }
    // Draws the scene as it is now at width × height (the Screen takes that size).
    Texture Shot(int width, int height, int samples = 0) {
        Screen::SetSize(width, height);
        if (!target_) target_ = std::make_unique<RenderTarget>();
        EXPECT_TRUE(target_->Resize(width, height, samples));
        renderer_->Draw(target_->framebuffer(), width, height);
        Texture picture;
        target_->Read(picture);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return picture;
    }
    static Color Pixel(const Texture& t, int x, int y) {  // y from the top
        const uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }

    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderTarget> target_;
};

}  // namespace dt::test
