// Fonts and image plugins need a QGuiApplication: one for the whole run, on
// the offscreen platform unless another is asked for, and destroyed at the
// end so that the font libraries are let go of as well.

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

class GuiApplication : public testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[25] = "pictures_generator_tests";
    char *argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

[[maybe_unused]] testing::Environment *const guiApplication = testing::AddGlobalTestEnvironment(new GuiApplication);

} // namespace
