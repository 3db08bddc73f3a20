#pragma once

#include <functional>
#include <string>

#include "DialogTest.h"

// Opens either menu over a stand-in for the screen that opens it (the play layer or the map),
// with the sounds loaded as they are once the player has left the title.
class MenuTest : public DialogTest {
public:
    struct Menu {
        const char* name;
        const char* layoutRoot;
        // Creates the menu, sets its start position and returns it.
        std::function<engine::Layer*(engine::Vec2 start)> create;
        // Presses Close through its handler (a tap may miss a popup still moving).
        std::function<void(engine::Layer* menu)> pressClose;
        // The music the menu starts when music is turned back on.
        const char* tune;
        // The scale the popup grows from.
        float fromScale;
    };
    static const Menu& inGameMenu();
    static const Menu& mapMenu();

protected:
    // Where the layouts put the popup: the centre of the screen.
    static constexpr engine::Vec2 kHome{320, 568};

    // Launches (or relaunches, keeping the save) and opens the menu; the sounds asked for so
    // far are forgotten.
    void open(const Menu& menu, engine::Vec2 start = engine::Vec2(560, 1080));
    engine::Node* part(const std::string& path) const;
    template <typename T>
    T* partAs(const std::string& path) const {
        return dynamic_cast<T*>(part(path));
    }
    int effectsNamed(const std::string& file);

    engine::Layer* host_ = nullptr;
    engine::Layer* menu_ = nullptr;
    const Menu* kind_ = nullptr;
};
