// A small program on the framework for end-to-end tests: it takes over later
// starts of itself, records every command line it is handed in
// \Temp\demo.txt, and shows a background colour that command lines and keys
// change ("red", "green", "blue"; Enter cycles; "quit" ends it). Started
// "stubborn", it refuses to close when asked, as a hung program would.

#include <cstdlib>
#include <string>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/input/KeyCode.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/io/TextFileWriter.h"
#include "framework/foundation/program/SingleInstance.h"
#include "framework/platform/launcher/Launcher.h"

using namespace foundation;

namespace {

constexpr const char16_t* kName = u"OstrelDemo";

struct Colour {
    const char16_t* name;
    uint8_t r, g, b;
};
constexpr Colour kColours[] = {{u"red", 255, 0, 0}, {u"green", 0, 255, 0}, {u"blue", 0, 0, 255}};

class DemoController : public ApplicationListener {
public:
    explicit DemoController(Application& app) : app_(app) { app_.listener = this; }
    ~DemoController() override { app_.listener = nullptr; }

    void on_other_instance_started(const WString& command_line) override {
        record(command_line);
        if (command_line == u"quit") {
            app_.quit();
            return;
        }
        for (size_t i = 0; i < std::size(kColours); ++i) {
            if (command_line == kColours[i].name) {
                show(i);
            }
        }
        ApplicationListener::on_other_instance_started(command_line);
    }

    bool can_close() override { return !stubborn; }

    bool on_key(const KeyEvent& event) override {
        if (event.down && event.code == KeyCode::Enter) {
            show((colour_ + 1) % std::size(kColours));
            return true;
        }
        return false;
    }

    void show(size_t colour) {
        colour_ = colour;
        app_.background[0] = kColours[colour].r;
        app_.background[1] = kColours[colour].g;
        app_.background[2] = kColours[colour].b;
        app_.set_redraw();
    }

private:
    void record(const WString& command_line) {
        TextFileWriter out(u"\\Temp\\demo.txt", 2);
        const WString line = command_line + u"\n";
        out.write(line.data(), line.data() + line.size());
    }

public:
    bool stubborn{false};

private:
    Application& app_;
    size_t colour_{0};
};

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("OSTREL_APP")) {
        set_app_path(u"\\Program Files\\Ostrel\\OstrelDemo\\OstrelDemo.exe");
    }
    const WString command_line = platform::command_line_from_main(argc, argv);
    if (SingleInstance::show_running_instance_open_bracket(command_line, kName)) {
        return 0;
    }
    Application app(kName);
    DemoController controller(app);
    controller.stubborn = command_line == u"stubborn";
    app.set_gx_input(false);
    app.set_windowed(false);
    app.set_fullscreen(get_screen_info().orientation);
    if (command_line == u"windowed") {
        app.set_windowed(true);
    }
    return app.run();
}
