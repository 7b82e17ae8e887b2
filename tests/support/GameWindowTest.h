#pragma once
// The set-up every windowed GUI test shares: a private Xvfb display, a fresh save directory named
// after the test and the process, and the game window over both (not yet started). `scale` maps
// the 1080 x 1920 reference layout to window pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/GameWindow.h"
#include "support/Xvfb.h"

namespace testsupport {

class GameWindowTest : public ::testing::Test {
protected:
    // `name` names the save directory (carom-<name>-<pid> under the temporary directory).
    GameWindowTest(std::string name, int width, int height, float scale)
        : _name(std::move(name)), _width(width), _height(height), _scale(scale) {}

    void SetUp() override {
        ASSERT_TRUE(display.Ok()) << display.Error();
        save = std::filesystem::temp_directory_path() / ("carom-" + _name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(save);
        std::filesystem::create_directories(save);
        window = std::make_unique<GameWindow>(save, _width, _height);
    }
    void TearDown() override {
        window.reset();
        std::filesystem::remove_all(save);
    }
    // A click at reference pixels from the window's top-left corner.
    void Tap(float refX, float refY) { window->Tap(static_cast<int>(refX * _scale), static_cast<int>(refY * _scale)); }

    Xvfb display;
    std::filesystem::path save;
    std::unique_ptr<GameWindow> window;

private:
    std::string _name;
    int _width, _height;
    float _scale;
};

}  // namespace testsupport
